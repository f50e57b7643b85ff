#pragma once
// The one way the formula manager opens the formula editor for a new or an existing formula: the
// indicator editor, unless a test puts another in its place. UI thread only.

#include "platform/core/CString.h"

#include <functional>

class CFormularContent;
class CWnd;

namespace pxr9::formulaui {

struct FormulaEditorRequest
{
    CWnd* parent = nullptr;
    // The formula to edit, or null for a new one.
    CFormularContent* formula = nullptr;
    CString name;
    // The group the editor starts with; empty when none is preset.
    CString group;
    // The number of common sub-chart indicators; the editor hands it back changed.
    int commonSubCharts = 0;
};

// Runs the editor; answers the resulting definition in the K-line store's working list on OK,
// else null.
using FormulaEditorLauncher = std::function<CFormularContent*(FormulaEditorRequest&)>;

// Replaces the editor for the object's lifetime; nestable.
class ScopedFormulaEditorLauncher final
{
public:
    explicit ScopedFormulaEditorLauncher(FormulaEditorLauncher launcher);
    ~ScopedFormulaEditorLauncher();
    ScopedFormulaEditorLauncher(const ScopedFormulaEditorLauncher&) = delete;
    ScopedFormulaEditorLauncher& operator=(const ScopedFormulaEditorLauncher&) = delete;

private:
    FormulaEditorLauncher m_previous;
};

[[nodiscard]] CFormularContent* RunFormulaEditor(FormulaEditorRequest& request);

} // namespace pxr9::formulaui
