#pragma once
// What fills the program's main view panes: the quote board and the K-line chart page. The shell
// library sits below these windows in the build order, so the program (and the tests that show a
// whole main view) link this maker beside it.

#include "workspace/PaneContent.h"

#include <memory>

class CDLGKeyAngel;
class CPageWnd;
class CReportView;

namespace pxr9::app {

// The quote board of the active pane; null when the active pane shows none.
[[nodiscard]] CReportView* ActiveQuoteBoard();
// The page strip of the active quote board, whose page texts a new block name may not take; null
// without one.
[[nodiscard]] const CPageWnd* ActiveQuoteBoardPages();

class ProgramPaneContents final : public pxr9::workspace::IPaneContentMaker
{
public:
    [[nodiscard]] std::unique_ptr<pxr9::workspace::IPaneContent> MakeContent(int kind, CWnd& pane,
                                                                             int chartNumber) override;
    bool RunCommand(UINT command, CWnd& owner) override;
    void OpenNewOrder(int codeId) override;
    void ShowSpecifications(int codeId, CWnd& owner) override;
    // One wizard for every page but the quote board (which opens its own): a chosen symbol shows in
    // the active pane, a formula on the active chart page, a hot-key command goes where the hot key
    // would.
    void OpenKeyWizard(wchar_t typed, CWnd& mainWindow) override;
    void ForgetChartTemplates() override;

    ProgramPaneContents();
    ~ProgramPaneContents() override;

private:
    std::unique_ptr<CDLGKeyAngel> m_keyWizard;
};

} // namespace pxr9::app
