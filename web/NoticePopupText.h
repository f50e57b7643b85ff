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
// "查看详情", or "查看詳情" in traditional characters.
[[nodiscard]] CString NoticeLinkLabel(bool traditional);
// The creation time up to its first space ("2026-12-16 09:30" gives "2026-12-16").
[[nodiscard]] CString NoticeDate(const CString& ctime);

// The body's lines as the pop-up draws them: at most three, each the text that fits the width
// (`fits` tells whether a text fits one line), leading line breaks skipped; the third line is cut to
// its first 20 characters (at its last space when that lies at 11..19) and ends with "...".
[[nodiscard]] std::vector<CString> NoticeBodyLines(const CString& body,
                                                   const std::function<bool(const CString&)>& fits);

} // namespace pxr9::web
