#pragma once
// What fills the program's main view panes: the quote board and the K-line chart page. The shell
// library sits below these windows in the build order, so the program (and the tests that show a
// whole main view) link this maker beside it.

#include "app/workspace/PaneContent.h"

namespace pxr9::app {

class ProgramPaneContents final : public pxr9::workspace::IPaneContentMaker
{
public:
    [[nodiscard]] std::unique_ptr<pxr9::workspace::IPaneContent> MakeContent(int kind, CWnd& pane,
                                                                             int chartNumber) override;
    bool RunCommand(UINT command, CWnd& owner) override;
    void OpenNewOrder(int codeId) override;
};

} // namespace pxr9::app
