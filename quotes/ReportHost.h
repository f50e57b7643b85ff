#pragma once
// What the quote board asks of the pane that hosts it. The board sits below the main view in the
// build order, so the program's pane content hands it a host that speaks to the main view.

#include "platform/core/CString.h"

class CMenu;
class CWnd;

namespace pxr9::quotes {

// A chart of a symbol the board asks for (the selected row, or the first row without a selection).
struct ChartPageRequest
{
    int codeId = 0;
    int categoryKey = 0;      // the page's key (three bytes)
    int chartMode = 0;        // 0 K-line, 2 tick
    bool listIsBlock = false; // the page is a watch-list block
    CString pageText;         // the page's caption, at most 29 characters
    // Show it in the linked chart pages of the page when there are any; otherwise (and always
    // without it) a chart page takes the board's place.
    bool apply = false;
};

class IReportHost
{
public:
    virtual ~IReportHost() = default;
    virtual void OpenChartPage(const ChartPageRequest& request) = 0;
    // The keyboard wizard's choices other than a symbol: a hot-key command (its index in the hot-key
    // table) runs as the hot key would; a formula goes on the active pane when that is a chart page.
    virtual void RunHotKeyCommand(int command) = 0;
    virtual void ShowIndicator(const CString& formula) = 0;
    // The keyboard wizard went away: the active pane takes the keyboard, and its window becomes the
    // active one when `activate`.
    virtual void FocusActivePane(bool activate) { static_cast<void>(activate); }
    // The keyboard wizard's symbol, shown on the board: the linked charts of the board's page take
    // it as well.
    virtual void ShowSymbolOnPage(int codeId) { static_cast<void>(codeId); }
    // The watch-list block commands of the board's menu, carried out by the main view: 32760 to
    // 32765 add the code to the block at that position of the watch list, 32766 makes a new block.
    virtual void EditBlock(UINT command, int codeId)
    {
        static_cast<void>(command);
        static_cast<void>(codeId);
    }
    // The pane that hosts the board fills the main view.
    [[nodiscard]] virtual bool IsMaximised() const { return false; }
    // The terminal is in full-screen mode, the only mode with a floating toolbar for the board
    // menu's hide-toolbar command to slide away.
    [[nodiscard]] virtual bool IsFullScreen() const { return false; }
    // The board menu's commands for the windows around it: a command posted to the main view, and
    // one posted to the active pane (none when no pane is active).
    virtual void PostMainViewCommand(UINT command) { static_cast<void>(command); }
    virtual void PostActivePaneCommand(UINT command) { static_cast<void>(command); }
    // The board's menus, built and about to show: the main view adds the hot-key texts to their
    // items.
    virtual void AddHotKeyTexts(CMenu& menu) { static_cast<void>(menu); }
    // A row or tile dragged out of the board may be dropped on a chart page among the child windows
    // of the drop area (null: nowhere); the chart page then shows the request's code.
    [[nodiscard]] virtual CWnd* GetDropArea() { return nullptr; }
    [[nodiscard]] virtual bool IsChartPage(CWnd& window) const
    {
        static_cast<void>(window);
        return false;
    }
    virtual void ShowOnChartPage(CWnd& chartPage, const ChartPageRequest& request)
    {
        static_cast<void>(chartPage);
        static_cast<void>(request);
    }
};

} // namespace pxr9::quotes
