#pragma once
// What the notice pop-up shows of a pushed notice, worked out without the window: the body text
// (the content's markup taken out, or the notice's link when it has one), the button's label, the
// date, and how the body is cut into the pop-up's three text lines. Plain logic, UI thread or any.

#include "platform/core/CString.h"

#include <functional>
#include <vector>

namespace pxr9::web {

// The content as plain text: line-break tags become line feeds, paragraph tags and images go, the
// first link element is unwrapped (its text stays); other tags stay as they are.
[[nodiscard]] CString NoticeContentText(const CString& content);
// The button's label in the interface language (0 simplified, 1 traditional Chinese, 2 English):
// "查看详情", "查看詳情" or "View details".
[[nodiscard]] CString NoticeLinkLabel(int languageType);
// The creation time up to its first space ("2026-12-16 09:30" gives "2026-12-16").
[[nodiscard]] CString NoticeDate(const CString& ctime);

// How many characters from the start of a text fit the width of a line (CDC::GetTextFitCount).
using TextFitCount = std::function<int(const CString& text)>;

// The body's lines as the pop-up draws them: at most three, each the text that fits the width,
// leading line breaks skipped; the third line is cut to its first 20 characters (at its last space
// when that lies at 11..19) and ends with "...". The text is measured in pieces that double in
// length, so the time grows with the text's length once, however many of its characters have no
// width.
[[nodiscard]] std::vector<CString> NoticeBodyLines(const CString& body, const TextFitCount& fitCount);
// The start of the title that its box can show: leading line breaks skipped, cut after what fits
// `fitCount`'s width (the caller gives twice the box's width: the word-broken first line and the
// word that may follow it); the rest never shows and is never laid out.
[[nodiscard]] CString NoticeTitleStart(const CString& title, const TextFitCount& fitCount);

} // namespace pxr9::web
