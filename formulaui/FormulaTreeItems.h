#pragma once
// How the formula tree shows a formula and the rules for the common mark, without windows: the
// item texts in group and list format, the item colours, what counts as a common sub-chart
// indicator, and the export path's extension. A common indicator is a formula whose favourite
// flag is set; the system keeps at least four common sub-chart indicators.

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

#include <vector>

class CFormularContent;

namespace pxr9::formulaui {

inline constexpr COLORREF kGroupNodeColor = RGB(20, 0, 100);
inline constexpr COLORREF kCommonFormulaColor = RGB(0, 0, 255);
inline constexpr COLORREF kFormulaColor = RGB(0, 0, 0);
// A common sub-chart mark may be taken away only while more than this many exist.
inline constexpr int kMinimumCommonSubCharts = 4;

// The view kinds of a fill, the manager's tab index.
enum class FormulaView
{
    Groups = 0,    // one node per group, the formulas under it
    All = 1,       // every formula at root level
    Common = 2,    // only the common indicators
    ShippedNot = 3 // only the trader's own formulas (built-in flag 0)
};

enum class ItemFormat
{
    Group, // name, " ", description
    List   // name, " (", group, ") ", description
};

[[nodiscard]] bool IsCommon(const CFormularContent& formula);
// A common indicator that draws in a sub-chart pane.
[[nodiscard]] bool IsCommonSubChart(const CFormularContent& formula);
// The item text; common formulas end with "（" + language text 15976 + "）" unless withoutMark.
[[nodiscard]] CString FormulaItemText(const CFormularContent& formula, ItemFormat format, bool withoutMark = false);
[[nodiscard]] COLORREF FormulaItemColor(const CFormularContent& formula);
// The format items of a tab use: group format on the groups tab, list format elsewhere.
[[nodiscard]] ItemFormat FormatOfView(int view);
// Whether the view lists the formula (the groups view lists every formula under its group).
[[nodiscard]] bool ViewShows(int view, const CFormularContent& formula);
// Number of common sub-chart indicators among the formulas.
[[nodiscard]] int CountCommonSubCharts(const std::vector<CFormularContent*>& formulas);
// Whether the formula's common mark may go, given the counter of common sub-chart indicators.
[[nodiscard]] bool MayDropCommonMark(const CFormularContent& formula, int commonSubCharts);
// An export path with ".xj" appended when the whole path holds no "." at all.
[[nodiscard]] CString ExportPathOf(const CString& chosen);

// The folder the formula file choosers start in: the program's folder, without a closing '/'.
[[nodiscard]] CString FormulaFileFolder();

// The tab last chosen in any formula manager; the formula editor reads it too.
extern int FormulaManagerLastTab;

} // namespace pxr9::formulaui
