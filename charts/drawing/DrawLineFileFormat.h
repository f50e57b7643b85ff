#pragma once
// The text of a drawing-line file: an XML declaration, then one empty "DrawLine" element per drawn
// line at the top level (no root element), each with the attributes type, text, font, color,
// begin_time, begin_offset, begin_price, end_time, end_offset, end_price and, in K-line files,
// pointX_offset. The same format serves the K-line, intraday and tick charts.
//
// The reader takes outside data: it reads at most kMaxDrawLineFileChars characters and
// kMaxDrawLinesPerFile lines, cuts a text to kMaxDrawLineTextChars characters and a face name to
// 31, and reads a number that does not parse, is not finite or lies beyond what the line can place
// as 0. Pure logic, no window.

#include "charts/drawing/DrawLineModel.h"
#include "platform/core/CString.h"

#include <cstdint>
#include <list>

namespace pxr9::drawing {

enum class DrawLineFileKind
{
    KLine,
    Intraday,
    Tick,
};

inline constexpr int kMaxDrawLineFileChars = 4 * 1024 * 1024;
inline constexpr int kMaxDrawLinesPerFile = 10000;
inline constexpr int kMaxDrawLineTextChars = 4096;
// An offset in bars (minutes) beyond this reads as 0: no chart holds that many positions.
inline constexpr double kMaxDrawLineOffset = 1.0e8;
// A first point further right of the last bar than this (pixels) reads as on the last bar.
inline constexpr int kMaxPointXOffset = 100000;

// The whole file text of the lines, in list order (an empty list gives the declaration alone).
[[nodiscard]] CString FormatDrawLines(const std::list<DrawLineItem>& lines, DrawLineFileKind kind);
// The lines of a file text. On the intraday and tick charts a text line shows its colour exclusive-or
// the theme background `background` (their painters blit it); elsewhere both colours are equal.
[[nodiscard]] std::list<DrawLineItem> ParseDrawLines(const CString& text, DrawLineFileKind kind, COLORREF background);

} // namespace pxr9::drawing
