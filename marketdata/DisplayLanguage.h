#pragma once
// The display language market data picks symbol names by: 0 simplified Chinese, 1 traditional
// Chinese, 2 English, 3 Vietnamese (English names); 9999 until the language object has read it.
// The language object sets it whenever the user's language changes. Thread-safe.

namespace pxr9::marketdata {

inline constexpr int kLanguageNotRead = 9999;

[[nodiscard]] int GetDisplayLanguage();
void SetDisplayLanguage(int language);

} // namespace pxr9::marketdata
