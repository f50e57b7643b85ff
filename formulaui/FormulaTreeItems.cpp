/*
 * Turns formula definitions into the texts and colours of the tree, and decides which formulas a
 * view lists and which may lose their common mark. The functions read the definition and change
 * nothing, so they need no order among themselves, except that MayDropCommonMark wants a current
 * count such as CountCommonSubCharts returns.
 */
#include "formulaui/FormulaTreeItems.h"

#include "formula/FormularContent.h"
#include "platform/core/Paths.h"
#include "ui/LangPublic.h"

namespace pxr9::formulaui {
namespace {

constexpr UINT kCommonText = 15976;

} // namespace

int FormulaManagerLastTab = 0;

bool IsCommon(const CFormularContent& formula)
{
    return formula.m_fixed.common != 0;
}

bool IsCommonSubChart(const CFormularContent& formula)
{
    return IsCommon(formula) && formula.m_fixed.mainChart == 0;
}

// A formula MA in category Trend with the description Average reads "MA Average" in group format
// and "MA (Trend) Average" in list format.
CString FormulaItemText(const CFormularContent& formula, ItemFormat format, bool withoutMark)
{
    CString text = formula.m_name;
    if (format == ItemFormat::Group) {
        text += L" " + formula.m_description;
    } else {
        text += L" (" + formula.m_category + L") " + formula.m_description;
    }
    if (IsCommon(formula) && !withoutMark) {
        text += L"（" + LoadLangText(kCommonText) + L"）";
    }
    return text;
}

COLORREF FormulaItemColor(const CFormularContent& formula)
{
    return IsCommon(formula) ? kCommonFormulaColor : kFormulaColor;
}

ItemFormat FormatOfView(int view)
{
    return view == static_cast<int>(FormulaView::Groups) ? ItemFormat::Group : ItemFormat::List;
}

bool ViewShows(int view, const CFormularContent& formula)
{
    switch (static_cast<FormulaView>(view)) {
    case FormulaView::Common:
        return IsCommon(formula);
    case FormulaView::ShippedNot:
        return formula.m_fixed.builtIn == 0;
    // Groups, All and any number outside the enum list every formula.
    default:
        return true;
    }
}

int CountCommonSubCharts(const std::vector<CFormularContent*>& formulas)
{
    int count = 0;
    for (const CFormularContent* formula : formulas) {
        count += IsCommonSubChart(*formula) ? 1 : 0;
    }
    return count;
}

bool MayDropCommonMark(const CFormularContent& formula, int commonSubCharts)
{
    // With a counter of 4 a common sub-chart formula keeps its mark, with 5 it may lose it. Other
    // formulas always pass, as dropping their mark does not lower the counter.
    return !IsCommonSubChart(formula) || commonSubCharts > kMinimumCommonSubCharts;
}

CString ExportPathOf(const CString& chosen)
{
    return chosen.Find(L'.') < 0 ? chosen + L".xj" : chosen;
}

CString FormulaFileFolder()
{
    CString folder = GetAppDir();
    // The length test keeps a bare "/" whole, which would otherwise become an empty path.
    if (folder.GetLength() > 1 && folder.Right(1) == L"/") {
        folder = folder.Left(folder.GetLength() - 1);
    }
    return folder;
}

} // namespace pxr9::formulaui
