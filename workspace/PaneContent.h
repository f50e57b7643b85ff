#pragma once
// What fills a pane of the main view. The workspace does not link the windows above it in the build
// order (the quote board, the chart page): the program's main hands the main view a maker that
// creates them as children of a pane, and the pane speaks to them through IPaneContent.

#include "workspace/PageRecords.h"

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class CWnd;

namespace pxr9::workspace {

// The list a quote board shows, which a chart page that follows the board steps through: a category
// (its three-byte key) or a watch-list block (its name).
struct SymbolList
{
    int categoryKey = 0;
    bool isBlock = false;
    CString blockName;
};

class IPaneContent
{
public:
    virtual ~IPaneContent() = default;

    // The content's window, a child of the pane that the pane moves over its client area.
    [[nodiscard]] virtual CWnd* Window() = 0;
    // The window that takes the keyboard when the pane becomes active; null leaves it with the pane.
    // A window that handles its own keys (the quote board's grid) keeps them from the pane, which
    // passes the main window's forwarded keys on to the content.
    [[nodiscard]] virtual CWnd* KeyboardWindow() { return nullptr; }
    // The content's saved state: a whole record that begins with a PaneStateHeader (the pane sets
    // the header's kind, sizes, maximised and linkage fields).
    [[nodiscard]] virtual std::vector<std::uint8_t> SaveState() = 0;
    // Restores a saved state of `state.size()` bytes (header first); a state that does not fit is
    // ignored.
    virtual void LoadState(std::span<const std::uint8_t> state) = 0;
    // The code the content shows; 0 when none.
    [[nodiscard]] virtual int GetCodeId() const { return 0; }
    // Shows a code chosen elsewhere (symbol linkage; the quote board selects its row).
    virtual void ShowSymbol(int codeId) {}
    // A chart page shows the code in one of its charts (0 K-line, 1 intraday, 2 tick) and, for a
    // K-line period above 0, in that period; other contents show the code as ShowSymbol does.
    virtual void ShowSymbolInChart(int codeId, int chartMode, int klinePeriod) { ShowSymbol(codeId); }
    // A chart page shows the code and from now on steps through the list given (its PageUp and
    // PageDown); other contents show the code as ShowSymbol does.
    virtual void ShowSymbolInList(int codeId, const SymbolList& list) { ShowSymbol(codeId); }
    // The list a quote board shows; none for other contents.
    [[nodiscard]] virtual std::optional<SymbolList> ShownList() const { return std::nullopt; }
    // The pane's caption button (or its hot key) was used: true when the content acts on it in
    // place of the pane's maximise or restore.
    virtual bool TakeCaptionCommand() { return false; }
    // Asks the feed again for what it shows.
    virtual void ReRequestData() {}
    // The back command: a chart page first goes back to the chart it showed before; false when the
    // content has no step of its own to go back, and the pane goes back.
    virtual bool StepBack() { return false; }
    // A trade event for the code the content shows (kind 0 gone, 1 position, 2 pending order).
    virtual void OnTradeEvent(int kind, int first, int second, int codeId) {}
    // The trade lines of the shown code are rebuilt from the trade store.
    virtual void ReloadTradeLines() {}
    // The theme or the rise/fall colour convention changed: the content paints with the new one.
    virtual void UpdateSkin() {}
    // The frame was hidden: a floating palette of the content (a chart page's drawing tools) hides
    // with it.
    virtual void HideFloatingPalettes() {}
    // A chart page's chart: 0 K-line, 1 intraday, 2 tick, 4 the full tick list; -1 for any other
    // content.
    [[nodiscard]] virtual int GetChartMode() const { return -1; }
    // The number of panes the chart shows (price pane and indicator panes); 0 without a chart.
    [[nodiscard]] virtual int GetPaneCount() const { return 0; }
    // The chart draws its indicators over one another in one pane.
    [[nodiscard]] virtual bool IsIndicatorOverlay() const { return false; }
    // The chart's K-lines scroll with the other linked K-line charts.
    [[nodiscard]] virtual bool IsKLineLinked() const { return false; }
    // Puts the formula of that name on the chart (an indicator item of the chart menus).
    virtual void SetIndicator(const CString& formulaName) {}
};

// Creates the content of a pane kind (kPaneQuoteBoard, kPaneChart) as a child of `pane`;
// `chartNumber` (1..4) selects a chart page's settings. Null when the kind has no content here or
// its window cannot be created.
class IPaneContentMaker
{
public:
    virtual ~IPaneContentMaker() = default;
    [[nodiscard]] virtual std::unique_ptr<IPaneContent> MakeContent(int kind, CWnd& pane, int chartNumber) = 0;
    // Runs a command of the windows above the shell (the chart dialogs of the main view's menu) with
    // `owner` as their parent; false when the maker has none for it.
    virtual bool RunCommand(UINT command, CWnd& owner) { return false; }
    // Opens the order dialog for a new order in the product (the main view's new-order command).
    virtual void OpenNewOrder(int codeId) {}
    // Shows the contract specification of the product over the owner (the main view's command).
    virtual void ShowSpecifications(int codeId, CWnd& owner) {}
    // Opens the keyboard wizard with the typed character at the bottom right of the main window.
    virtual void OpenKeyWizard(wchar_t typed, CWnd& mainWindow) {}
    // Forgets the states that a new chart copies from the chart changed last (K-line, intraday and
    // tick): the charts made next start from their defaults.
    virtual void ForgetChartTemplates() {}
};

} // namespace pxr9::workspace
