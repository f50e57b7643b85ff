#pragma once
// What the workspace tests share: a program folder with the language tables and a user's store,
// a host window for the main view, and pane contents that paint one colour per code and record
// what reaches them.

#include "workspace/MainView.h"

#include "testsupport/TempProgramFolder.h"
#include "platform/gui/DialogTypes.h"

#include <QImage>

#include <memory>
#include <optional>
#include <vector>

namespace pxr9::workspace::testing {

// A content window: filled with a colour of its code, it saves its code (and, for the quote
// board, its kind's 104-byte record).
class TestContent final : public IPaneContent, public CWnd
{
public:
    TestContent(int kind, int chartNumber) : m_kind(kind), m_chartNumber(chartNumber) {}

    CWnd* Window() override { return this; }
    std::vector<std::uint8_t> SaveState() override;
    void LoadState(std::span<const std::uint8_t> state) override;
    int GetCodeId() const override { return m_codeId; }
    void ShowSymbol(int codeId) override;
    void ShowSymbolInList(int codeId, const SymbolList& list) override
    {
        shownLists.push_back(list);
        ShowSymbol(codeId);
    }
    std::optional<SymbolList> ShownList() const override
    {
        return m_kind == kPaneQuoteBoard ? std::optional<SymbolList>(boardList) : std::nullopt;
    }
    void OnTradeEvent(int kind, int first, int second, int codeId) override { tradeEvents.push_back(codeId); }
    void ReloadTradeLines() override { ++tradeLineReloads; }
    int GetChartMode() const override { return m_kind == kPaneChart ? chartMode : -1; }
    int GetPaneCount() const override { return m_kind == kPaneChart ? paneCount : 0; }
    void SetIndicator(const CString& formulaName) override { indicators.push_back(formulaName); }

    [[nodiscard]] int Kind() const { return m_kind; }
    std::vector<int> tradeEvents;
    std::vector<int> shownCodes;        // every code ShowSymbol was given, in order
    std::vector<SymbolList> shownLists; // every list ShowSymbolInList was given, in order
    SymbolList boardList;               // the list a quote board shows
    int tradeLineReloads = 0;
    int chartMode = 0;
    int paneCount = 2;
    std::vector<CString> indicators; // formulas put on the chart, in order
    std::vector<WPARAM> notices;     // WM_DATA_NOTIFY kinds that reached the content window
    std::vector<UINT> commands;      // WM_COMMAND ids that reached the content window
    int pageReselects = 0;           // a quote board's page selected again (WM_PAGEWND_SELECT)

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }

private:
    int m_kind;
    int m_chartNumber;
    int m_codeId = 0;
};

class TestContentMaker final : public IPaneContentMaker
{
public:
    std::unique_ptr<IPaneContent> MakeContent(int kind, CWnd& pane, int chartNumber) override;
    int made = 0;
};

// The test content of a pane (null for an empty pane).
[[nodiscard]] TestContent* ContentOf(IBusinessWnd* pane);

// A program folder with Glossa, config and company; the account "alice" logged in and its store
// open; the run log written to log/.
class WorkspaceSandbox
{
public:
    WorkspaceSandbox();
    ~WorkspaceSandbox();
    WorkspaceSandbox(const WorkspaceSandbox&) = delete;
    WorkspaceSandbox& operator=(const WorkspaceSandbox&) = delete;

    // A main view of 1000 x 600 pixels in a shown top-level window.
    std::unique_ptr<CMainView> MakeView(IPaneContentMaker& maker);
    // The main view's picture after its pending messages are handled.
    QImage Picture(CMainView& view);
    [[nodiscard]] std::string RunLog() const;
    [[nodiscard]] const core::testing::TempProgramFolder& Folder() const { return m_folder; }
    [[nodiscard]] CWnd& Host() { return m_host; }
    // Prompts shown (text), answered with `answer`.
    std::vector<CString> prompts;
    int answer = IDOK;

private:
    core::testing::TempProgramFolder m_folder{"pxr9-workspace"};
    CWnd m_host;
};

// Saved state of a quote board or chart pane showing `codeId` (header included).
std::vector<std::uint8_t> PaneState(int kind, int codeId, int maximised = 0, int linkage = 0);
// A page blob of a split bar (mode, ratio) over two panes' states.
std::vector<std::uint8_t> SplitBlob(int mode, double ratio, const std::vector<std::uint8_t>& first,
                                    const std::vector<std::uint8_t>& second);
std::vector<std::uint8_t> PaneBlob(const std::vector<std::uint8_t>& state);

} // namespace pxr9::workspace::testing
