#include "formulaui/FormulaEditorLauncher.h"

#include <utility>

namespace pxr9::formulaui {
namespace {

FormulaEditorLauncher& CurrentLauncher()
{
    static FormulaEditorLauncher launcher;
    return launcher;
}

} // namespace

ScopedFormulaEditorLauncher::ScopedFormulaEditorLauncher(FormulaEditorLauncher launcher)
    : m_previous(std::exchange(CurrentLauncher(), std::move(launcher)))
{
}

ScopedFormulaEditorLauncher::~ScopedFormulaEditorLauncher()
{
    CurrentLauncher() = std::move(m_previous);
}

void SetFormulaEditorLauncher(FormulaEditorLauncher launcher)
{
    CurrentLauncher() = std::move(launcher);
}

CFormularContent* RunFormulaEditor(FormulaEditorRequest& request)
{
    return CurrentLauncher() ? CurrentLauncher()(request) : nullptr;
}

} // namespace pxr9::formulaui
