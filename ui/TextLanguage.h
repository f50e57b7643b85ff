#pragma once
// What counts as a text in the wrong language for the interface: Han characters in an English
// interface, an English word or phrase in a Chinese one. Symbol codes (XAUUSD, DJ30, USOil1501),
// indicator names (MACD, W&R), numbers, times and web addresses belong to no language and pass in
// both. Plain logic, any thread.

#include <string_view>

namespace pxr9::ui {

// The text holds a Han character.
[[nodiscard]] bool HasHanCharacter(std::u32string_view text);

// The text is English: it holds no Han character and at least one English word, a run of two or
// more Latin letters with a small letter among them and no digit joined to it. Runs of capitals
// (codes, indicator names, "OK") and runs joined to digits (contract names, "30ms") are no words;
// a text that holds a web address ("://", "www.") or a mail address ('@') is an address, not
// English.
[[nodiscard]] bool IsEnglishText(std::u32string_view text);

} // namespace pxr9::ui
