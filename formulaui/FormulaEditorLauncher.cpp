/*
 * Holds one replaceable function that opens the editor, the indicator dialog by default; a scoped
 * object swaps another in and puts the former one back.
 */
#include "formulaui/FormulaEditorLauncher.h"

#include "formulaui/FormulaTreeItems.h"
#include "formulaui/KlineDlgEditIndecator.h"

#include <utility>

namespace pxr9::formulaui {
namespace {

// The indicator editor over the request's parent, the manager's common tab telling it whether a
// new formula starts common.
CFormularContent* OpenIndicatorEditor(FormulaEditorRequest& request)
{
    CKlineDlgEditIndecator editor(request.parent);
    editor.m_strEditName = request.name;
    editor.m_strKind = request.group;
    editor.m_nCommonSubCount = request.commonSubCharts;
    editor.m_nPeriodKey = -1;
    editor.m_bCommonTabShown = FormulaManagerLastTab == static_cast<int>(FormulaView::Common);
    const INT_PTR result = editor.DoModal();
    // The count is handed back before the result is looked at, so the caller gets it after a
    // cancel too.
    request.commonSubCharts = editor.m_nCommonSubCount;
    return result == IDOK ? editor.Formula() : nullptr;
}

FormulaEditorLauncher& CurrentLauncher()
{
    static FormulaEditorLauncher launcher = OpenIndicatorEditor;
    return launcher;
}

} // namespace

ScopedFormulaEditorLauncher::ScopedFormulaEditorLauncher(FormulaEditorLauncher launcher)
    : m_previous(std::exchange(CurrentLauncher(), std::move(launcher)))
{
}

ScopedFormulaEditorLauncher::~ScopedFormulaEditorLauncher()
{
    // Scopes must end in the reverse order of their creation, else an older one puts its saved
    // launcher back over a newer one still in use.
    CurrentLauncher() = std::move(m_previous);
}

CFormularContent* RunFormulaEditor(FormulaEditorRequest& request)
{
    return CurrentLauncher()(request);
}

} // namespace pxr9::formulaui
