#pragma once
// Where the drawn lines of a pane are kept and how a pane's file is read and written: one XML file
// per user, symbol, pane and, on the K-line chart, period, below UserData/<account>/ in
// "DrawLineData" (K-line), "FenShi_DrawLineData" (intraday) or "TickDrawLineData" (tick).
// K-line files are "<code>_<period>.xml" for pane 0 and "<code>_<period>_<pane>.xml" for panes 1 to
// 4; intraday and tick files "<code>.xml" and "<code>_<pane>.xml". Only numbers and the account
// name (which must be one plain folder name) make a path. UI thread.

#include "charts/drawing/DrawLineFileFormat.h"

namespace pxr9::drawing {

// The chart kind's folder of the logged-in user; empty without a usable account.
[[nodiscard]] CString DrawLineFolder(DrawLineFileKind kind);
// The file of a pane (K-line: of a period too); creates the chart kind's folder when the user's
// folder exists. Empty without a usable account or for a pane outside 0..4.
[[nodiscard]] CString KLineDrawLineFile(int codeId, int kLineType, int pane);
[[nodiscard]] CString PaneDrawLineFile(DrawLineFileKind kind, int codeId, int pane);
// Rewrites the file whole; false when it cannot be written (the caller's lines stay as they are).
bool SaveDrawLineFile(const CString& path, const std::list<DrawLineItem>& lines, DrawLineFileKind kind);
// The lines of a file; empty when it is missing, unreadable or too large.
[[nodiscard]] std::list<DrawLineItem> LoadDrawLineFile(const CString& path, DrawLineFileKind kind, COLORREF background);

} // namespace pxr9::drawing
