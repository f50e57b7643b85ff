// The main view offscreen with test pane contents: pages saved and read back through a real store,
// the fallbacks that keep the view from going blank, the chart registries and the page factory.

#include "workspace/MainView.h"
#include "ui/ShellServices.h"
#include "testsupport/SourceTree.h"
#include "workspace/WorkspaceMessages.h"
#include "workspace/ToolsView.h"
#include "workspace/WorkspaceTexts.h"

#include "testsupport/WorkspaceTestSupport.h"

#include "foundation/UserSetting.h"
#include "marketdata/Data.h"
#include "marketdata/DataNotifyKinds.h"
#include "marketdata/ZiXuan.h"
#include "foundation/UserUsageHabit.h"
#include "outside/glossa/TextRes.h"
#include "outside/stashbook/Stashbook.h"
#include "platform/core/Utf16Field.h"
#include "platform/gui/DesktopFiles.h"
#include "platform/gui/MessagePump.h"

#include <QDir>
#include <QColor>
#include <QImage>
#include <QPalette>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>

namespace pxr9::workspace {
namespace {

using testing::ContentOf;
using testing::PaneBlob;
using testing::PaneState;
using testing::SplitBlob;

// The views made by the tests keep using the maker for their pane contents, so each view must end
// before the fixture does. Tests hold them in local variables, which go before the fixture's
// members.
class MainViewTest : public ::testing::Test
{
protected:
    std::list<IBusinessWnd*> Panes(CMainView& view, int kind) const
    {
        // Collects the panes of one kind from the root down. The pointers belong to the page and
        // are good only until a pane is replaced or another page is loaded, so tests ask again
        // after such a step.
        std::list<IBusinessWnd*> panes;
        view.CollectPanes(view.Root(), kind, panes);
        return panes;
    }

    // Stores a page blob and makes it the start page of the list.
    void StoreStartPage(const CString& name, const std::vector<std::uint8_t>& blob)
    {
        // The page itself and the list that names it are stored apart, and a start page needs
        // both. An ASSERT that fails here leaves only this helper, not the test that called it.
        ASSERT_EQ(1, CStashbook::GetInstance()->SavUserLayoutBlobInfo(DB_CONFIG_PAGE_LAYOUT, name, 1, 0, blob.data(),
                                                                      static_cast<int>(blob.size())));
        // The entry is the name, the id 1 under which the blob was saved, and the flag 1 that
        // marks the start page.
        std::list<_LayoutInfo> list{{name, 1, 1}};
        ASSERT_EQ(1, CStashbook::GetInstance()->SaveUserAllLayoutBlobInfo(DB_CONFIG_PAGE_LAYOUT, &list));
    }

    testing::WorkspaceSandbox sandbox;
    testing::TestContentMaker maker;
};

// The view's own prompt is the terminal's message dialog with the caller's flags as they stand:
// a question keeps its icon beside its buttons.
TEST_F(MainViewTest, ThePromptHandsTheDialogTheCallersFlagsWithTheIcon)
{
    std::vector<UINT> shown;
    const ui::ScopedMessageDialog dialog([&shown](const CString&, const CString&, UINT flags, HWND) {
        shown.push_back(flags);
        return 1;
    });
    CMainView view(&maker);
    for (const UINT flags : {UINT(MB_YESNO | MB_ICONQUESTION), UINT(MB_OKCANCEL | MB_ICONWARNING), UINT(MB_ICONERROR)})
        EXPECT_EQ(IDOK, view.ShowPrompt(L"question", L"caption", flags));
    EXPECT_EQ((std::vector<UINT>{MB_YESNO | MB_ICONQUESTION, MB_OKCANCEL | MB_ICONWARNING, MB_ICONERROR}), shown);
}

TEST_F(MainViewTest, ASavedPageComesBackPixelForPixelInANewView)
{
    // The picture outlives the block below. The first view does not, so the second one can get the
    // page only from the store.
    QImage before;
    {
        auto view = sandbox.MakeView(maker);
        ASSERT_NE(nullptr, view);
        view->LoadPageList();
        // A new page made into a quote board beside a chart, with a second chart below that one.
        view->SendMessage(WM_COMMAND, ID_PAGE_NEW, 0);
        // ChangePaneKind puts a new pane in the place of the old one and returns it. The old
        // pointer must not be used after that, so each later step works on the pane the step
        // before returned.
        IBusinessWnd* board = view->ChangePaneKind(view->Root()->AsPane(), kPaneQuoteBoard, nullptr);
        ASSERT_NE(nullptr, board);
        ContentOf(board)->ShowSymbol(5);
        // Direction 0 puts the new pane to the right of the given one; direction 1, used further
        // down, puts it below.
        IBusinessWnd* right = view->SplitPane(0, board);
        ASSERT_NE(nullptr, right);
        IBusinessWnd* chart = view->ChangePaneKind(right, kPaneChart, nullptr);
        ASSERT_NE(nullptr, chart);
        ContentOf(chart)->ShowSymbol(17);
        IBusinessWnd* below = view->SplitPane(1, chart);
        ASSERT_NE(nullptr, below);
        IBusinessWnd* second = view->ChangePaneKind(below, kPaneChart, nullptr);
        ASSERT_NE(nullptr, second);
        ContentOf(second)->ShowSymbol(29);
        int size = 0;
        ASSERT_EQ(1, view->SavePage(L"Mine", view->NextPageId(), 0, &size));
        EXPECT_GT(size, 41 * 2);
        // The page's entry is put into the list by hand after the save; SetDefaultPage then marks
        // it by name, and LoadLatestPage of the next view looks for that mark.
        view->PageList().push_back({L"Mine", 0, 0});
        view->SetDefaultPage(L"Mine");
        before = sandbox.Picture(*view);
        view->DestroyWindow(); // writes the page list back
    }
    auto view = sandbox.MakeView(maker);
    view->LoadPageList();
    view->LoadLatestPage();
    EXPECT_EQ("Mine", view->CurrentPageName().ToUtf8()) << sandbox.RunLog();
    const QImage after = sandbox.Picture(*view);
    // Two null images compare equal, so without this check two failed pictures would pass as the
    // same page.
    ASSERT_FALSE(after.isNull());
    if (before != after) {
        // Kept in the build tree's picture folder for a look (never a fixed path shared by runs).
        const QString folder = QString::fromStdString(pxr9::testing::PictureFolder("workspace").string());
        QDir().mkpath(folder);
        before.save(folder + "/pages-before.png");
        after.save(folder + "/pages-after.png");
    }
    EXPECT_TRUE(before == after) << "the page differs from the one saved";
    // The charts read back are registered: the first is the primary pane.
    EXPECT_EQ(2U, view->Layout().ChartPanes().size());
    // The primary pane must be the first chart met in the page's tree, not merely one of the two.
    EXPECT_EQ(Panes(*view, kPaneChart).front(), view->Layout().m_pPrimary);
}

TEST_F(MainViewTest, TheDefaultPageHasATickListBesideItsChartThatFollowsTheShownSymbol)
{
    auto view = sandbox.MakeView(maker);
    view->InitDefaultPage();
    const std::list<IBusinessWnd*> ticks = Panes(*view, kPaneTickList);
    // Guards the call of front below, which is undefined for an empty list.
    ASSERT_EQ(1U, ticks.size());
    IBusinessWnd* tick = ticks.front();
    EXPECT_EQ(CMainView::kDefaultTickListId, static_cast<UINT>(tick->GetDlgCtrlID()));
    EXPECT_EQ(CMainView::kTickListWidth, tick->m_nFixedWidth);
    IBusinessWnd* chart = Panes(*view, kPaneChart).front();
    EXPECT_GE(tick->m_rcNode.left, chart->m_rcNode.right) << "the tick list stands right of the chart";
    testing::TestContent* content = ContentOf(tick);
    ASSERT_NE(nullptr, content);
    ASSERT_FALSE(content->shownCodes.empty()) << "its start state shows the first symbol";
    const int first = content->shownCodes.back();
    // One more than the code on show, so the pane cannot pass by simply keeping what it had.
    view->SyncSymbol(first + 1, 0);
    EXPECT_EQ(first + 1, content->shownCodes.back());
    view->RefreshTradePanes();
    EXPECT_EQ(first + 1, content->shownCodes.back()) << "it shows its own code again";
}

// The default page saved and read back comes back whole: its tick-list column (at its width) and the
// charts' tool strip above them (with which the charts' price-line menu acts) are there again.
TEST_F(MainViewTest, ASavedDefaultPageComesBackWithItsTickListAndToolStrip)
{
    {
        // The first view ends with this block. What the second one shows has been through the
        // store, not taken over from live panes.
        auto view = sandbox.MakeView(maker);
        ASSERT_NE(nullptr, view);
        view->LoadPageList();
        view->InitDefaultPage();
        ASSERT_NE(nullptr, view->ToolsView());
        ASSERT_EQ(1, view->SavePage(L"Mine", view->NextPageId(), 0, nullptr));
        view->PageList().push_back({L"Mine", 0, 0});
        view->SetDefaultPage(L"Mine");
        view->DestroyWindow(); // writes the page list back
    }
    auto view = sandbox.MakeView(maker);
    view->LoadPageList();
    view->LoadLatestPage();
    ASSERT_EQ("Mine", view->CurrentPageName().ToUtf8()) << sandbox.RunLog();
    const std::list<IBusinessWnd*> ticks = Panes(*view, kPaneTickList);
    ASSERT_EQ(1U, ticks.size()) << "the tick-list column";
    // The width must come back as the column's fixed width; the share of a split alone would let
    // the column grow with the window.
    EXPECT_EQ(CMainView::kTickListWidth, ticks.front()->m_nFixedWidth);
    EXPECT_EQ(1U, Panes(*view, kPaneToolStrip).size()) << "the tool strip";
    ASSERT_NE(nullptr, view->ToolsView());
    EXPECT_EQ(CToolsView::kPaneId, static_cast<UINT>(view->ToolsView()->GetDlgCtrlID()));
    EXPECT_TRUE(Panes(*view, kPaneEmpty).empty()) << "no pane comes back empty";
}

// The second default page's charts have the tool strip above them as the first page's chart has.
TEST_F(MainViewTest, TheSecondDefaultPageHasTheChartsToolStrip)
{
    auto view = sandbox.MakeView(maker);
    view->InitDefaultPage2();
    // Four charts share one strip: it is made for the page and not for each chart.
    EXPECT_EQ(4U, Panes(*view, kPaneChart).size());
    ASSERT_NE(nullptr, view->ToolsView());
    EXPECT_EQ(1U, Panes(*view, kPaneToolStrip).size());
}

// A chart made on a page of the new-page command gets the charts' tool strip above it (the charts'
// price-line switches act through the strip), and the strip is saved with the page; a page saved
// without one (by an earlier version) gets it back when read.
TEST_F(MainViewTest, AChartOnANewPageGetsTheToolStripWhichItsSavedPageKeeps)
{
    {
        auto view = sandbox.MakeView(maker);
        view->LoadPageList();
        view->SendMessage(WM_COMMAND, ID_PAGE_NEW, 0);
        EXPECT_EQ(nullptr, view->ToolsView()) << "a page of one empty pane has no charts";
        // The page of the new-page command is a single empty pane, so the root itself is the pane
        // to change.
        IBusinessWnd* board = view->ChangePaneKind(view->Root()->AsPane(), kPaneQuoteBoard, nullptr);
        ASSERT_NE(nullptr, board);
        EXPECT_EQ(nullptr, view->ToolsView()) << "nor has a page of a quote board";
        IBusinessWnd* chart = view->ChangePaneKind(board, kPaneChart, nullptr);
        ASSERT_NE(nullptr, chart);
        ASSERT_NE(nullptr, view->ToolsView());
        EXPECT_EQ(1U, Panes(*view, kPaneToolStrip).size());
        // The edges are equal, not merely in order: no splitter bar lies between the strip and the
        // chart.
        EXPECT_EQ(chart->m_rcNode.top, view->ToolsView()->m_rcNode.bottom) << "the strip lies on the chart";
        ASSERT_EQ(1, view->SavePage(L"Mine", view->NextPageId(), 0, nullptr));
        view->PageList().push_back({L"Mine", 0, 0});
        view->SetDefaultPage(L"Mine");
        view->DestroyWindow();
    }
    {
        auto view = sandbox.MakeView(maker);
        view->LoadPageList();
        view->LoadLatestPage();
        ASSERT_EQ("Mine", view->CurrentPageName().ToUtf8()) << sandbox.RunLog();
        EXPECT_NE(nullptr, view->ToolsView()) << "the saved page keeps its strip";
        EXPECT_EQ(1U, Panes(*view, kPaneToolStrip).size());
    }
    // A page of one bare chart: code 3, the last argument marking it as linked. Storing it also
    // makes it the start page in place of "Mine", as the name check below confirms.
    StoreStartPage(L"Old", PaneBlob(PaneState(kPaneChart, 3, 0, 1)));
    auto view = sandbox.MakeView(maker);
    view->LoadPageList();
    view->LoadLatestPage();
    ASSERT_EQ("Old", view->CurrentPageName().ToUtf8()) << sandbox.RunLog();
    EXPECT_NE(nullptr, view->ToolsView()) << "a page saved without a strip gets one";
    EXPECT_EQ(1U, Panes(*view, kPaneToolStrip).size());
    EXPECT_EQ(1U, Panes(*view, kPaneChart).size());
}

// The edge-pane commands put a new empty pane on the edge of the page each names: left, below,
// right and on top of the whole page as it stood.
TEST_F(MainViewTest, AnEdgePaneGoesToTheEdgeItsCommandNames)
{
    // Stands for the side each command must use; the four commands follow one another in this same
    // order from ID_PAGE_EDGE_FIRST.
    enum class Edge
    {
        Left,
        Bottom,
        Right,
        Top
    };
    const struct
    {
        const char* name;
        UINT command;
        Edge edge;
    } cases[] = {{"left", ID_PAGE_EDGE_FIRST, Edge::Left},
                 {"bottom", ID_PAGE_EDGE_FIRST + 1, Edge::Bottom},
                 {"right", ID_PAGE_EDGE_FIRST + 2, Edge::Right},
                 {"top", ID_PAGE_EDGE_FIRST + 3, Edge::Top}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // Each case gets a fresh view, since the pane added by one command would change the page
        // the next one divides.
        auto view = sandbox.MakeView(maker);
        view->InitDefaultPage();
        // Taken before the command, because the root is another node once the page has been
        // divided.
        const CRect page = view->Root()->m_rcNode;
        // The default page has no empty pane of its own, so the one found after the command must
        // be the new one.
        ASSERT_TRUE(Panes(*view, kPaneEmpty).empty());
        view->SendMessage(WM_COMMAND, test.command, 0);
        const auto empty = Panes(*view, kPaneEmpty);
        ASSERT_EQ(1U, empty.size());
        const CRect added = empty.front()->m_rcNode;
        const CRect board = Panes(*view, kPaneQuoteBoard).front()->m_rcNode;
        EXPECT_FALSE(added.IsRectEmpty());
        switch (test.edge) {
        case Edge::Left:
            EXPECT_EQ(page.left, added.left);
            EXPECT_LE(added.right, board.left) << "the page stands right of the new pane";
            EXPECT_EQ(page.Height(), added.Height());
            break;
        case Edge::Bottom:
            EXPECT_EQ(page.bottom, added.bottom);
            EXPECT_GE(added.top, board.bottom);
            EXPECT_EQ(page.Width(), added.Width());
            break;
        case Edge::Right:
            EXPECT_EQ(page.right, added.right);
            EXPECT_GE(added.left, board.right);
            EXPECT_EQ(page.Height(), added.Height());
            break;
        case Edge::Top:
            EXPECT_EQ(page.top, added.top);
            EXPECT_LE(added.bottom, board.top) << "the page stands below the new pane";
            EXPECT_EQ(page.Width(), added.Width());
            break;
        }
        // Left and top take three tenths of the page, below and right the same: the page keeps seven.
        const bool sideBySide = test.edge == Edge::Left || test.edge == Edge::Right;
        // The share is counted in whole tenths and rounded down: 299 of 1000 pixels give 2, 300
        // give 3. The tolerance of one absorbs that rounding and the pixels of the splitter bar.
        const int share = sideBySide ? added.Width() * 10 / page.Width() : added.Height() * 10 / page.Height();
        EXPECT_NEAR(3, share, 1);
        view->DestroyWindow();
    }
}

// After a selection on the page's one quote board the linked charts take the board's list (its
// category, or its watch-list block by name), so that their PageUp and PageDown step through it; a
// code from a chart's own step leaves each chart the list that step gave it.
TEST_F(MainViewTest, LinkedChartsTakeTheListOfTheBoardWhoseRowWasSelected)
{
    auto view = sandbox.MakeView(maker);
    view->InitDefaultPage();
    testing::TestContent* board = ContentOf(Panes(*view, kPaneQuoteBoard).front());
    IBusinessWnd* chartPane = Panes(*view, kPaneChart).front();
    testing::TestContent* chart = ContentOf(chartPane);
    ASSERT_NE(nullptr, board);
    ASSERT_NE(nullptr, chart);
    // Only linked charts take part in what follows; with an unlinked one the later checks would
    // fail for another reason.
    ASSERT_NE(0, chartPane->m_bLinkage) << "the default page's chart is linked";
    const struct
    {
        const char* name;
        // A list is named in one of two ways: a category by its key, with isBlock false and no
        // name, or a block by its name, with isBlock true. All three fields must arrive together
        // for the chart to know which way applies.
        SymbolList list;
    } lists[] = {{"a category", {0x080302, false, L""}}, {"a watch-list block", {0xFF, true, L"Mine"}}};
    for (const auto& test : lists) {
        SCOPED_TRACE(test.name);
        board->boardList = test.list;
        // Emptied for each row, so the size of 1 below means exactly one list handed over by this
        // selection.
        chart->shownLists.clear();
        // The second argument tells where the code came from: 1 is a selection on the board and
        // passes on the board's list, 0 further down passes on the code alone.
        view->SyncSymbol(41, 1);
        ASSERT_EQ(1U, chart->shownLists.size());
        EXPECT_EQ(test.list.categoryKey, chart->shownLists.front().categoryKey);
        EXPECT_EQ(test.list.isBlock, chart->shownLists.front().isBlock);
        EXPECT_EQ(test.list.blockName, chart->shownLists.front().blockName);
        EXPECT_EQ(41, chart->GetCodeId());
    }
    chart->shownLists.clear();
    // The board still holds its last list here, so an empty shownLists shows that the list was
    // held back and not that there was none.
    view->SyncSymbol(42, 0);
    EXPECT_TRUE(chart->shownLists.empty()) << "a chart's own step keeps its list";
    EXPECT_EQ(42, chart->GetCodeId());
}

struct BrokenStartPage
{
    const char* name;
    // A function rather than a finished blob, so the bytes are built when the test runs and not
    // while static objects are being set up.
    std::vector<std::uint8_t> (*make)();
};

std::vector<std::uint8_t> TruncatedRecord()
{
    std::vector<std::uint8_t> blob = PaneBlob(PaneState(kPaneChart, 3));
    // A whole page of one chart takes 125 bytes. Cut at 40, it ends in the middle of its only
    // record.
    blob.resize(40);
    return blob;
}

std::vector<std::uint8_t> WrongTotalSizes()
{
    std::vector<std::uint8_t> blob = SplitBlob(2, 0.5, PaneState(kPaneChart, 1), PaneState(kPaneChart, 2));
    const std::int32_t wrong = 9000;
    // The offset passes the 41 bytes of the split's record, the byte that leads the first child's
    // record and 12 bytes of its state. It comes to 54, no multiple of four, so the number is
    // copied in as bytes. The size of 9000 reaches far past the end of the blob.
    std::memcpy(blob.data() + 41 + 1 + 12, &wrong, sizeof(wrong));
    return blob;
}

std::vector<std::uint8_t> ZeroLengths()
{
    std::vector<std::uint8_t> blob = PaneBlob(PaneState(kPaneQuoteBoard, 3));
    // The first byte stays, so the blob still begins as a record; all that follows, its lengths
    // included, is zero. A reader that moved on by such a length would stay where it is, so it
    // must refuse the record.
    std::fill(blob.begin() + 1, blob.end(), 0);
    return blob;
}

// The names become parts of the test names, which may hold only letters, digits and underscores.
const BrokenStartPage kBrokenStartPages[] = {
    {"Truncated", TruncatedRecord},
    {"WrongSizes", WrongTotalSizes},
    {"ZeroLengths", ZeroLengths},
};

// Joins the fixture with its stores and views to the parameter, so each broken page is a test of
// its own with a fresh sandbox.
class MainViewBrokenPage : public MainViewTest, public ::testing::WithParamInterface<BrokenStartPage>
{};

TEST_P(MainViewBrokenPage, LoadsTheDefaultPageAndLogsWhy)
{
    StoreStartPage(L"Broken", GetParam().make());
    auto view = sandbox.MakeView(maker);
    view->LoadPageList();
    view->LoadLatestPage();
    // Never blank: the built-in default page with its quote board and chart page.
    EXPECT_EQ(1U, Panes(*view, kPaneQuoteBoard).size());
    // The damaged blobs hold one or two panes and none has a board beside a chart, so one of each
    // can only come from the built-in page.
    EXPECT_EQ(1U, Panes(*view, kPaneChart).size());
    const std::string log = sandbox.RunLog();
    ASSERT_FALSE(log.empty());
    // The log must give both the reason and the name of the page, since the user sees nothing but
    // the default page.
    EXPECT_NE(std::string::npos, log.find("damaged page")) << log;
    EXPECT_NE(std::string::npos, log.find("\"Broken\" could not be read")) << log;
}

INSTANTIATE_TEST_SUITE_P(Cases, MainViewBrokenPage, ::testing::ValuesIn(kBrokenStartPages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainViewTest, ABrokenSubtreeGoesAndItsSiblingStays)
{
    std::vector<std::uint8_t> blob = SplitBlob(2, 0.5, PaneState(kPaneQuoteBoard, 4), PaneState(kPaneChart, 2));
    const std::int32_t wrong = 9000;
    // Here the damage is in the second child: 41 bytes of the split, 105 of the quote board before
    // it, then the leading byte and 12 bytes of state, 159 in all. The board has been read whole
    // by then.
    std::memcpy(blob.data() + 41 + 105 + 1 + 12, &wrong, sizeof(wrong));
    StoreStartPage(L"Half", blob);
    auto view = sandbox.MakeView(maker);
    view->LoadPageList();
    view->LoadLatestPage();
    EXPECT_EQ("Half", view->CurrentPageName().ToUtf8());
    ASSERT_NE(nullptr, view->Root());
    // The split goes with its lost child: the board becomes the root and fills the page, with no
    // empty half beside it. The page keeps its name too, as it counts as loaded.
    EXPECT_EQ(1, view->Root()->IsLeaf());
    EXPECT_EQ(4, ContentOf(view->Root()->AsPane())->GetCodeId());
}

TEST_F(MainViewTest, AMissingStartPageFallsBackToTheStoredDefaultPage)
{
    const std::vector<std::uint8_t> stored = PaneBlob(PaneState(kPaneChart, 61));
    std::string hex;
    for (const std::uint8_t byte : stored) {
        static const char* digits = "0123456789ABCDEF";
        // The high four bits come first: the byte 61 is 0x3D and becomes "3D".
        hex += digits[byte >> 4];
        hex += digits[byte & 15];
    }
    sandbox.Folder().Write("stashbook/defaults.ini", "[config-1]\ndata=" + hex + "\n");
    // The store is released and opened again after the file has been written, so that the new
    // instance finds the default page in it. The user's database must be opened anew as well,
    // since it went with the old instance.
    CStashbook::ReleaseInstance();
    ASSERT_EQ(1, CStashbook::GetInstance()->OpenDb(L"alice"));
    // The list marks a start page for which no blob was ever saved.
    std::list<_LayoutInfo> list{{L"Gone", 1, 1}};
    CStashbook::GetInstance()->SaveUserAllLayoutBlobInfo(DB_CONFIG_PAGE_LAYOUT, &list);
    auto view = sandbox.MakeView(maker);
    view->LoadPageList();
    view->LoadLatestPage();
    ASSERT_NE(nullptr, view->Root());
    // The stored page's one chart, with the charts' tool strip above it.
    const std::list<IBusinessWnd*> charts = Panes(*view, kPaneChart);
    ASSERT_EQ(1U, charts.size());
    // The code 61 occurs only in the stored default, which tells this page from the built-in one.
    EXPECT_EQ(61, ContentOf(charts.front())->GetCodeId());
    EXPECT_NE(nullptr, view->ToolsView());
    EXPECT_NE(std::string::npos, sandbox.RunLog().find("\"Gone\" is not in the store"));
}

TEST_F(MainViewTest, TheChartCountModeGivesOneTwoOrFourChartPages)
{
    auto view = sandbox.MakeView(maker);
    // The last row goes back from four charts to one; the three charts that go must leave the
    // registry too, or its count would stay too high.
    for (const auto& [mode, count] : {std::pair{0, 1U}, std::pair{1, 2U}, std::pair{2, 4U}, std::pair{0, 1U}}) {
        ASSERT_TRUE(CUserUsageHabit::GetInstance()->SetChartMode(mode));
        view->InitDefaultPage();
        EXPECT_EQ(count, Panes(*view, kPaneChart).size()) << mode;
        EXPECT_EQ(count, view->Layout().ChartPanes().size()) << "the chart-count state, mode " << mode;
        EXPECT_EQ(1U, Panes(*view, kPaneQuoteBoard).size());
    }
    // The second default page: the board above the four-chart arrangement.
    view->SendMessage(WM_COMMAND, ID_PAGE_DEFAULT2, 0);
    // The chart mode is 0 by now, so the four charts belong to this page and do not come from the
    // mode.
    EXPECT_EQ(4U, Panes(*view, kPaneChart).size());
    const IBusinessWnd* board = Panes(*view, kPaneQuoteBoard).front();
    for (IBusinessWnd* chart : Panes(*view, kPaneChart))
        EXPECT_GE(chart->m_rcNode.top, board->m_rcNode.bottom);
    EXPECT_EQ(CTextRes::GetInstance()->LoadStringW(7216), view->CurrentPageName());
}

TEST_F(MainViewTest, ApplyingTheChartModeRearrangesOnlyAPageWithAnotherChartCount)
{
    ASSERT_TRUE(CUserUsageHabit::GetInstance()->SetChartMode(0));
    auto view = sandbox.MakeView(maker);
    view->InitDefaultPage();
    // One change of the mode, applied to the page as the steps before have left it; the order of
    // the rows therefore matters.
    struct Step
    {
        int mode;
        std::size_t charts;
        bool kept; // the same chart pages as before the step
    };
    // The modes 7 and -1 stand for no arrangement: the page keeps the four charts of the step
    // before. A mode whose count the page already has changes nothing either, so a repeated 1
    // keeps the same two panes.
    for (const Step step : {Step{0, 1, true}, Step{1, 2, false}, Step{1, 2, true}, Step{2, 4, false}, Step{7, 4, true},
                            Step{-1, 4, true}, Step{0, 1, false}}) {
        const auto before = Panes(*view, kPaneChart);
        view->ApplyChartMode(step.mode);
        const auto after = Panes(*view, kPaneChart);
        EXPECT_EQ(step.charts, after.size()) << "mode " << step.mode;
        EXPECT_EQ(step.charts, view->Layout().ChartPanes().size()) << "mode " << step.mode;
        // The lists hold pointers. Equal lists mean that the panes themselves stayed, while a page
        // built anew with as many charts would count as changed.
        EXPECT_EQ(step.kept, before == after) << "mode " << step.mode;
        EXPECT_EQ(1U, Panes(*view, kPaneQuoteBoard).size());
    }
}

TEST_F(MainViewTest, ChartsReadBackFollowTheSymbolAndTheTradeLines)
{
    // A page whose tick list came back as an empty pane, beside a linked chart.
    const std::vector<std::uint8_t> blob = SplitBlob(2, 0.5, PaneState(kPaneEmpty, 0), PaneState(kPaneChart, 3, 0, 1));
    StoreStartPage(L"Charts", blob);
    auto view = sandbox.MakeView(maker);
    view->LoadPageList();
    view->LoadLatestPage();
    auto charts = Panes(*view, kPaneChart);
    ASSERT_EQ(1U, charts.size());
    // The linkage is read from the saved state, so the chart is registered as linked by loading
    // alone, with nobody switching it on.
    EXPECT_EQ(1U, view->Layout().LinkedPanes().size());
    view->SyncSymbol(44, 0);
    EXPECT_EQ(44, ContentOf(charts.front())->GetCodeId()) << "a linked chart follows without a tick list";
    view->UpdateTradeLines(44, 1, 0, 0);
    // Exactly one event under the new code: the chart is registered for the trade lines once, and
    // under the symbol it followed to rather than the stored 3.
    EXPECT_EQ(std::vector<int>{44}, ContentOf(charts.front())->tradeEvents);
}

TEST_F(MainViewTest, AnAccountSwitchReloadsEveryChartUnderItsOwnCode)
{
    const std::vector<std::uint8_t> blob = SplitBlob(2, 0.5, PaneState(kPaneChart, 3, 0, 1), PaneState(kPaneChart, 8));
    StoreStartPage(L"Two charts", blob);
    auto view = sandbox.MakeView(maker);
    view->LoadPageList();
    view->LoadLatestPage();
    auto charts = Panes(*view, kPaneChart);
    ASSERT_EQ(2U, charts.size());
    // Loading has already shown each code once. Emptied here, the lists hold only what the account
    // switch causes.
    for (IBusinessWnd* chart : charts)
        ContentOf(chart)->shownCodes.clear();
    view->RefreshAfterAccountSwitch();
    // The linked chart and the unlinked one each reload their own code. Had the reload gone out as
    // one shared symbol, both would hold the same number.
    EXPECT_EQ(std::vector<int>{3}, ContentOf(charts.front())->shownCodes);
    EXPECT_EQ(std::vector<int>{8}, ContentOf(charts.back())->shownCodes);
}

TEST_F(MainViewTest, AReplacedChartLeavesEveryRegistry)
{
    auto view = sandbox.MakeView(maker);
    view->InitDefaultPage();
    IBusinessWnd* chart = Panes(*view, kPaneChart).front();
    // The chart must be in the registries before the change, or their being empty afterwards would
    // prove nothing.
    ASSERT_EQ(chart, view->Layout().m_pPrimary);
    ASSERT_EQ(1U, view->Layout().ChartPanes().size());
    // The chart's window is gone after this call, and the variable still points to it; only the
    // registries may be asked from here on.
    IBusinessWnd* board = view->ChangePaneKind(chart, kPaneQuoteBoard, nullptr);
    ASSERT_NE(nullptr, board);
    EXPECT_TRUE(view->Layout().ChartPanes().empty());
    EXPECT_TRUE(view->Layout().LinkedPanes().empty());
    EXPECT_EQ(nullptr, view->Layout().m_pPrimary);
    view->UpdateTradeLines(0, 1, 0, 0); // reaches nothing, touches nothing freed
}

TEST_F(MainViewTest, ABoardsChartRequestFillsTheLinkedChartsOrTakesTheBoardsPlace)
{
    auto view = sandbox.MakeView(maker);
    view->InitDefaultPage();
    IBusinessWnd* board = Panes(*view, kPaneQuoteBoard).front();
    IBusinessWnd* chart = Panes(*view, kPaneChart).front();
    ASSERT_FALSE(view->Layout().LinkedPanes().empty());

    const CString longCaption = L"A page caption of well over twenty-nine characters";
    // The arguments after the board are the code, the category key, the chart mode, the mark for a
    // list that is no category, and the caption. Each is checked below in the record made from
    // them.
    std::unique_ptr<PageParam> param = CMainView::MakeBoardChartParam(*board, 77, 0x080301, 2, true, longCaption);
    EXPECT_EQ(kPaneChart, param->header.kind);
    EXPECT_EQ(kPageParamSize, param->header.totalSize);
    EXPECT_EQ(77, param->codeId);
    // The key is stored with its lowest byte first: 0x080301 becomes 01, 03, 08, and the fourth
    // byte stays zero.
    EXPECT_EQ((std::vector<int>{0x01, 0x03, 0x08, 0}), (std::vector<int>{param->categoryKey[0], param->categoryKey[1],
                                                                         param->categoryKey[2], param->reserved35}));
    EXPECT_EQ(2, param->chartMode);
    EXPECT_EQ(1, param->nonCategory);
    // The name field has a fixed length, so a longer caption is cut after 29 characters instead of
    // running into what follows it.
    EXPECT_EQ(longCaption.Left(29), core::Utf16FieldToCString(param->listName, kPageListNameChars));

    // Enter: the linked chart of the page shows the symbol, the board stays.
    view->OpenChartFromBoard(board, CMainView::MakeBoardChartParam(*board, 77, 0x080301, 0, false, L"Metals"), true);
    // Runs whatever the request has posted before the panes are looked at.
    gui::MessagePump::ProcessPending();
    EXPECT_EQ(77, ContentOf(chart)->GetCodeId());
    ASSERT_EQ(1U, Panes(*view, kPaneQuoteBoard).size());

    // The menu's chart command: a chart page takes the board's place, the board's state in its history.
    view->OpenChartFromBoard(board, CMainView::MakeBoardChartParam(*board, 88, 0x080301, 0, false, L"Metals"), false);
    gui::MessagePump::ProcessPending();
    EXPECT_TRUE(Panes(*view, kPaneQuoteBoard).empty());
    const auto charts = Panes(*view, kPaneChart);
    ASSERT_EQ(2U, charts.size());
    // The old chart is still on the page beside the new one. It is told apart by its pointer, as
    // the position in the list would depend on how the tree is walked.
    const auto replaced = std::find_if(charts.begin(), charts.end(), [&](IBusinessWnd* pane) { return pane != chart; });
    ASSERT_NE(charts.end(), replaced);
    EXPECT_EQ(88, ContentOf(*replaced)->GetCodeId());
    // The board's state is kept in the new pane's history, so going back can bring the board
    // again.
    ASSERT_EQ(1U, (*replaced)->History().size());
    EXPECT_EQ(kPaneQuoteBoard, ReadPaneStateHeader((*replaced)->History().front()).kind);
}

TEST_F(MainViewTest, EnterWithoutLinkedChartsPutsAChartInTheBoardsPlace)
{
    // A page of a board beside an unlinked chart.
    const std::vector<std::uint8_t> blob =
        SplitBlob(0, 0.5, PaneState(kPaneQuoteBoard, 0), PaneState(kPaneChart, 3, 0, 0));
    StoreStartPage(L"Unlinked", blob);
    auto view = sandbox.MakeView(maker);
    view->LoadPageList();
    view->LoadLatestPage();
    // This is what makes the difference: the call below passes the same true as the Enter of the
    // test before, yet with no linked chart to fill, the board itself gives way.
    ASSERT_TRUE(view->Layout().LinkedPanes().empty());
    IBusinessWnd* board = Panes(*view, kPaneQuoteBoard).front();
    view->OpenChartFromBoard(board, CMainView::MakeBoardChartParam(*board, 55, 0x080302, 0, false, L"FX"), true);
    gui::MessagePump::ProcessPending();
    EXPECT_TRUE(Panes(*view, kPaneQuoteBoard).empty());
    std::vector<int> codes;
    for (IBusinessWnd* pane : Panes(*view, kPaneChart))
        codes.push_back(ContentOf(pane)->GetCodeId());
    // The new chart stands where the board stood, ahead of the old one, and the unlinked chart
    // keeps its code 3.
    EXPECT_EQ((std::vector<int>{55, 3}), codes);
}

TEST_F(MainViewTest, KindHistoryKeepsOneStatePerKindAndGoesBack)
{
    auto view = sandbox.MakeView(maker);
    view->InitDefaultPage();
    IBusinessWnd* pane = Panes(*view, kPaneChart).front();
    ContentOf(pane)->ShowSymbol(12);
    // The variable takes the new pane at each change, since the one it held is replaced.
    pane = view->ChangePaneKind(pane, kPaneQuoteBoard, nullptr);
    ASSERT_NE(nullptr, pane);
    ASSERT_EQ(1U, pane->History().size());
    // A null result is no failure here: the pane is still there and stays valid.
    EXPECT_EQ(nullptr, view->ChangePaneKind(pane, kPaneQuoteBoard, nullptr)) << "same kind: reloaded, not replaced";
    // Going back uses up the state it restores and leaves none for the board it came from, so the
    // history is empty afterwards.
    view->GoBack(pane);
    auto charts = Panes(*view, kPaneChart);
    ASSERT_EQ(1U, charts.size());
    IBusinessWnd* back = charts.front();
    EXPECT_EQ(12, ContentOf(back)->GetCodeId()) << "the chart comes back with its state";
    EXPECT_TRUE(back->History().empty());

    // Chart -> board -> chart -> board: one state of each earlier kind, the latest one.
    pane = view->ChangePaneKind(back, kPaneQuoteBoard, nullptr);
    pane = view->ChangePaneKind(pane, kPaneChart, nullptr);
    pane = view->ChangePaneKind(pane, kPaneQuoteBoard, nullptr);
    ASSERT_NE(nullptr, pane);
    // Each change adds the state of the pane that goes and drops older entries in its way: after
    // the three changes only the chart's state is left, and none of the board for the board now
    // shown.
    ASSERT_EQ(1U, pane->History().size());
    EXPECT_EQ(kPaneChart, ReadPaneStateHeader(pane->History().front()).kind);
}

TEST_F(MainViewTest, SplittingNeedsAHundredPixels)
{
    auto view = sandbox.MakeView(maker);
    view->InitDefaultPage();
    IBusinessWnd* chart = Panes(*view, kPaneChart).front();
    // The rectangle is written straight into the node to get a height exactly on either side of
    // the limit. Direction 1 divides the height, so the width of 400 plays no part.
    chart->m_rcNode = CRect(0, 0, 400, 99);
    EXPECT_EQ(nullptr, view->SplitPane(1, chart));
    // The refusal is told to the user once; a null result alone would look as if the command had
    // done nothing.
    ASSERT_EQ(1U, sandbox.prompts.size());
    chart->m_rcNode = CRect(0, 0, 400, 100);
    EXPECT_NE(nullptr, view->SplitPane(1, chart));
}

TEST_F(MainViewTest, PaneRequestsCloseAndMaximise)
{
    auto view = sandbox.MakeView(maker);
    view->InitDefaultPage();
    IBusinessWnd* chart = Panes(*view, kPaneChart).front();
    IBusinessWnd* extra = view->SplitPane(0, chart);
    ASSERT_NE(nullptr, extra);
    // The message carries the request in wParam and the pane it concerns in lParam.
    view->SendMessage(WM_PANE_COMMAND, kRequestMaximise, reinterpret_cast<LPARAM>(chart));
    EXPECT_EQ(chart, view->MaximisedPane());
    EXPECT_FALSE(extra->IsWindowVisible());
    view->SendMessage(WM_PANE_COMMAND, kRequestRestore, reinterpret_cast<LPARAM>(chart));
    EXPECT_EQ(nullptr, view->MaximisedPane());
    // Restoring must show again each pane the maximise had hidden, not only forget the maximised
    // one.
    EXPECT_TRUE(extra->IsWindowVisible());
    view->SendMessage(WM_PANE_COMMAND, kRequestClose, reinterpret_cast<LPARAM>(extra));
    EXPECT_EQ(1U, Panes(*view, kPaneChart).size());
    // The quote board, the chart page, the tick list beside it and the tool pane above it.
    EXPECT_EQ(4, [&] {
        int count = 0;
        // Only the panes are visited, not the splits between them, so the closed pane must be gone
        // from the count as well as from the charts.
        CPaneLayout::ForEachPane(view->Root(), [&count](IBusinessWnd&) { ++count; });
        return count;
    }());
}

// A maximised pane that is put in another pane's place or reloaded keeps the band of the docked
// positions panel free, as the maximise itself did.
struct MaximisedPaneCase
{
    const char* name;
    // Does one thing to the page while its pane is maximised and returns the pane shown
    // afterwards, which may be another one than it was given.
    std::function<IBusinessWnd*(CMainView&, IBusinessWnd&)> act;
};

class MaximisedPaneAboveTheDock : public MainViewTest, public ::testing::WithParamInterface<MaximisedPaneCase>
{};

TEST_P(MaximisedPaneAboveTheDock, LeavesTheBandOfTheDockedPanelFree)
{
    constexpr int kBand = 150;
    auto view = sandbox.MakeView(maker);
    view->InitDefaultPage();
    // The height of the band is set before the maximise, so the maximised pane leaves it free from
    // the start and the step under test has something to lose.
    view->SetBottomPanelHeight(kBand);
    IBusinessWnd* chart = Panes(*view, kPaneChart).front();
    ContentOf(chart)->ShowSymbol(12);
    view->SendMessage(WM_PANE_COMMAND, kRequestMaximise, reinterpret_cast<LPARAM>(chart));
    ASSERT_EQ(chart, view->MaximisedPane());
    IBusinessWnd* shown = GetParam().act(*view, *chart);
    ASSERT_NE(nullptr, shown);
    // The new pane must take over the maximised state from the one it replaces, or the rectangle
    // below would be that of a pane in its ordinary place.
    ASSERT_EQ(shown, view->MaximisedPane());
    CRect client;
    view->GetClientRect(&client);
    CRect placed;
    shown->GetWindowRect(&placed);
    // GetWindowRect gives screen coordinates, while the expected rectangle starts at the view's
    // own corner.
    view->ScreenToClient(&placed);
    // All four edges are compared at once, so a failure shows the whole rectangle. Only the bottom
    // differs from the client area, by the 150 pixels of the band.
    EXPECT_EQ((std::array{0, 0, client.right, client.bottom - kBand}),
              (std::array{placed.left, placed.top, placed.right, placed.bottom}));
}

INSTANTIATE_TEST_SUITE_P(MainView, MaximisedPaneAboveTheDock,
                         ::testing::Values(MaximisedPaneCase{"BackTurnsTheChartIntoAQuoteBoard",
                                                             [](CMainView& view, IBusinessWnd&) {
                                                                 // The command returns no pane, so the one shown is
                                                                 // asked of the view afterwards.
                                                                 view.SendMessage(WM_COMMAND, ID_PAGE_BACK, 0);
                                                                 return view.MaximisedPane();
                                                             }},
                                           MaximisedPaneCase{"AnotherKindTakesThePanesPlace",
                                                             [](CMainView& view, IBusinessWnd& pane) {
                                                                 return view.ChangePaneKind(&pane, kPaneQuoteBoard,
                                                                                            nullptr);
                                                             }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainViewTest, DraggingTheBarBesideTheQuoteBoardKeepsItsNewWidth)
{
    auto view = sandbox.MakeView(maker);
    view->InitDefaultPage();
    IBusinessWnd* board = Panes(*view, kPaneQuoteBoard).front();
    ASSERT_EQ(333, board->m_rcNode.right) << "330 pixels from the page's left edge at 3";
    // The bar stands upright, so only x matters; y is kept at 300, within the page.
    const auto mouse = [&view](UINT message, int x) { view->SendMessage(message, 0, MAKELPARAM(x, 300)); };
    // The mouse moves onto the bar, which begins at 333, before the button goes down, as it does
    // for a user.
    mouse(WM_MOUSEMOVE, 334);
    mouse(WM_LBUTTONDOWN, 334);
    mouse(WM_MOUSEMOVE, 503);
    // While dragging only the tracking line moves; the page waits for the release.
    ASSERT_TRUE(view->TrackingLine().IsWindowVisible());
    CRect line;
    view->TrackingLine().GetWindowRect(&line);
    view->ScreenToClient(&line);
    // The bar was taken at 334, one pixel right of its edge, and keeps that distance: with the
    // mouse at 503 the line stands at 502.
    EXPECT_EQ(502, line.left);
    EXPECT_EQ(333, board->m_rcNode.right);
    mouse(WM_LBUTTONUP, 503);
    EXPECT_FALSE(view->TrackingLine().IsWindowVisible());
    // The width is counted from the page's left edge: 502 - 3 = 499, which is the old 330 and the
    // 169 pixels of the drag. The release also writes it to the user's habits and settings, so
    // later pages can start with it.
    EXPECT_EQ(499, board->m_nFixedWidth);
    EXPECT_EQ(502, board->m_rcNode.right);
    EXPECT_EQ(499, CUserUsageHabit::GetInstance()->GetLeftFrameWidth());
    EXPECT_EQ(499, ReadUserSettingInt(L"MainGrid", L"LeftFrameWidth", 0));

    // A drop beside the page's edge stops 20 pixels short of it (the share rounds down a pixel).
    mouse(WM_MOUSEMOVE, 503);
    mouse(WM_LBUTTONDOWN, 503);
    mouse(WM_LBUTTONUP, 990);
    // Without the limit the edge would follow the mouse to 989. The page ends at 997, less 20
    // gives 977, and the rounding takes one more.
    EXPECT_EQ(976, board->m_rcNode.right);
}

TEST_F(MainViewTest, PageCommandsOfTheListLoadThatPage)
{
    StoreStartPage(L"One", PaneBlob(PaneState(kPaneChart, 71)));
    // The temporary blob lives until the end of this statement, so its data stays valid through
    // the call; 125 is its size in bytes.
    CStashbook::GetInstance()->SavUserLayoutBlobInfo(DB_CONFIG_PAGE_LAYOUT, L"Two", 2, 0,
                                                     PaneBlob(PaneState(kPaneChart, 72)).data(), 125);
    auto view = sandbox.MakeView(maker);
    view->LoadPageList();
    view->PageList().push_back({L"Two", 2, 0});
    // The commands count the entries of the list from zero: the start page "One" is at 0, and the
    // entry just added is at 1.
    view->SendMessage(WM_COMMAND, ID_PAGE_NAME_FIRST + 1, 0);
    EXPECT_EQ("Two", view->CurrentPageName().ToUtf8());
    const std::list<IBusinessWnd*> charts = Panes(*view, kPaneChart);
    ASSERT_EQ(1U, charts.size());
    EXPECT_EQ(72, ContentOf(charts.front())->GetCodeId());
}

// Next page goes to the page after the one shown, however that page came (the start page, a page
// picked from the menu), and to the list's first page from a page the list does not hold.
TEST_F(MainViewTest, NextPageFollowsThePageShown)
{
    StoreStartPage(L"One", PaneBlob(PaneState(kPaneChart, 71)));
    auto view = sandbox.MakeView(maker);
    view->LoadPageList();
    // Each page has its own code, used as its id as well, so the chart shown tells which blob was
    // really loaded.
    for (const auto& [name, code] : {std::pair{L"Two", 72}, std::pair{L"Three", 73}}) {
        const std::vector<std::uint8_t> blob = PaneBlob(PaneState(kPaneChart, code));
        ASSERT_EQ(1, CStashbook::GetInstance()->SavUserLayoutBlobInfo(DB_CONFIG_PAGE_LAYOUT, name, code, 0, blob.data(),
                                                                      static_cast<int>(blob.size())));
        view->PageList().push_back({name, code, 0});
    }
    view->LoadLatestPage();
    ASSERT_EQ("One", view->CurrentPageName().ToUtf8());
    // Gives the name and the chart's code in one string, so that a page whose name changed without
    // its contents fails the comparison. A dash stands for a page without a chart.
    const auto next = [&view] {
        view->SendMessage(WM_COMMAND, ID_PAGE_NEXT, 0);
        const std::list<IBusinessWnd*> charts = [&view] {
            std::list<IBusinessWnd*> panes;
            view->CollectPanes(view->Root(), kPaneChart, panes);
            return panes;
        }();
        return view->CurrentPageName().ToUtf8() + ":" +
               (charts.empty() ? std::string("-") : std::to_string(ContentOf(charts.front())->GetCodeId()));
    };
    EXPECT_EQ("Two:72", next());
    EXPECT_EQ("Three:73", next());
    EXPECT_EQ("One:71", next()) << "after the last page comes the first";
    // The page shown is "One" at this point, so the step to "Three" shows that the pick of "Two"
    // moved the place from which the next page is counted.
    view->SendMessage(WM_COMMAND, ID_PAGE_NAME_FIRST + 1, 0);
    EXPECT_EQ("Three:73", next()) << "after the page picked from the menu";
    view->SendMessage(WM_COMMAND, ID_PAGE_NEW, 0);
    EXPECT_EQ("One:71", next()) << "from a page the list does not hold";
}

// Restoring a default page offers the new page for saving only while the new page is shown: a page
// loaded in its place (from the menu, or the start page at a login) is not a new page.
TEST_F(MainViewTest, RestoringADefaultPageOffersANewPageOnlyWhileItIsShown)
{
    struct Case
    {
        const char* name;
        // What happens between the new page and the command that restores the default one; the
        // first case does nothing.
        std::function<void(CMainView&)> afterNewPage;
        bool offered;
    };
    const Case cases[] = {
        {"the new page still shown", [](CMainView&) {}, true},
        {"a page of the menu loaded", [](CMainView& view) { view.SendMessage(WM_COMMAND, ID_PAGE_NAME_FIRST, 0); },
         false},
        {"the start page loaded at a login", [](CMainView& view) { view.LoadLatestPage(); }, false},
    };
    StoreStartPage(L"One", PaneBlob(PaneState(kPaneChart, 71)));
    // A prompt that does come up is answered with Cancel, so no row saves a page that the rows
    // after it would find.
    sandbox.answer = IDCANCEL;
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // The sandbox serves all the rows and keeps the prompts of each, so they are cleared
        // before the next.
        sandbox.prompts.clear();
        auto view = sandbox.MakeView(maker);
        view->LoadPageList();
        view->SendMessage(WM_COMMAND, ID_PAGE_NEW, 0);
        row.afterNewPage(*view);
        view->SendMessage(WM_COMMAND, ID_PAGE_DEFAULT, 0);
        // Left empty for a page that must not be offered: the comparison then also fails on a
        // prompt of another kind.
        std::vector<std::string> expected;
        if (row.offered)
            expected.push_back(text::Load(text::kAskSaveNewPage).ToUtf8());
        std::vector<std::string> asked;
        for (const CString& prompt : sandbox.prompts)
            asked.push_back(prompt.ToUtf8());
        EXPECT_EQ(expected, asked);
    }
}

// A collapsed side column (one pixel) that another kind of pane replaces gives the new pane the
// width the column had before it was collapsed.
TEST_F(MainViewTest, APaneReplacingACollapsedColumnTakesTheColumnsWidth)
{
    auto view = sandbox.MakeView(maker);
    view->InitDefaultPage();
    IBusinessWnd* board = Panes(*view, kPaneQuoteBoard).front();
    // Measured while the column is open; this is the width the new pane must get.
    const int shown = board->m_rcNode.Width();
    ASSERT_GT(shown, 100);
    // The board is open, so this call collapses it.
    ASSERT_TRUE(view->Layout().ToggleColumn(*board, CMainView::kQuoteBoardMinWidth, CMainView::kQuoteBoardMinWidth));
    ASSERT_LE(board->m_rcNode.Width(), 1);
    IBusinessWnd* chart = view->ChangePaneKind(board, kPaneChart, nullptr);
    ASSERT_NE(nullptr, chart);
    EXPECT_EQ(shown, chart->m_rcNode.Width());
    CRect placed;
    // The node's rectangle is what the layout worked out. The window's own is checked too, so that
    // the new pane is really placed there.
    chart->GetWindowRect(&placed);
    EXPECT_EQ(shown, placed.Width());
}

TEST_F(MainViewTest, TheScreenshotCommandWritesABitmapNamedByTheUtcTimeAndShowsItInTheFileManager)
{
    std::vector<std::pair<pxr9::gui::DesktopFileAction, std::string>> handed;
    // Takes the place of the desktop's file manager while it lives: it notes what was asked and
    // reports success, and nothing opens on the machine that runs the tests.
    const pxr9::gui::ScopedDesktopFileOpener desktop(
        [&handed](pxr9::gui::DesktopFileAction action, const CString& path) {
            handed.emplace_back(action, path.ToUtf8());
            return true;
        });
    // A floating window of the program over the main window, in a colour the page never uses.
    QWidget floating(nullptr, Qt::Tool);
    // The window covers x 700 to 759 and y 100 to 139, so the point (730, 120) read from the
    // picture lies in its middle.
    floating.setGeometry(700, 100, 60, 40);
    floating.setAutoFillBackground(true);
    QPalette palette = floating.palette();
    palette.setColor(QPalette::Window, QColor(255, 0, 255));
    floating.setPalette(palette);
    floating.show();

    auto view = sandbox.MakeView(maker);
    view->InitDefaultPage();
    view->SendMessage(WM_COMMAND, ID_VIEW_SCREENSHOT, 0);
    ASSERT_EQ(1U, sandbox.prompts.size());
    const std::string shown = sandbox.prompts.front().ToUtf8();
    const std::size_t at = shown.find("screen/");
    ASSERT_NE(std::string::npos, at) << shown;
    // The sample only gives the length of a name with its 14 digits; the name itself is cut from
    // the message, as the time differs in each run.
    const std::string name = shown.substr(at, std::string("screen/20240301000509.bmp").size());
    EXPECT_EQ(".bmp", name.substr(name.size() - 4)) << shown;
    const std::string bytes = sandbox.Folder().Read(name);
    // A bitmap file starts with 14 bytes of file header and 40 of picture header, so anything
    // longer than 54 holds pixels as well.
    ASSERT_GT(bytes.size(), 54U);
    EXPECT_EQ("BM", bytes.substr(0, 2));

    // The saved file is shown in the file manager, after the message.
    ASSERT_EQ(1U, handed.size());
    EXPECT_EQ(pxr9::gui::DesktopFileAction::ShowInFolder, handed.front().first);
    EXPECT_EQ(sandbox.Folder().Path(name).string(), handed.front().second);

    // The picture holds the floating window where it stands, and the page beside it.
    const QImage picture(QString::fromStdString(sandbox.Folder().Path(name).string()));
    ASSERT_FALSE(picture.isNull());
    // The upper byte is set on the pixel read because qRgb gives an opaque colour; the comparison
    // then rests on red, green and blue alone.
    EXPECT_EQ(qRgb(255, 0, 255), picture.pixel(730, 120) | 0xFF000000u);
    EXPECT_NE(qRgb(255, 0, 255), picture.pixel(300, 300) | 0xFF000000u);
}

// A session that passes through English and ends in Chinese: the latest page keeps its stored name
// and its start mark, so the next start opens it.
TEST_F(MainViewTest, TheLatestPageKeepsItsStoredNameAfterASessionThroughAnotherLanguage)
{
    // The store keeps this page under one fixed name, while the list and the title show its
    // translation. The two must not be mixed up on the way back.
    StoreStartPage(kStoredLatestPage, PaneBlob(PaneState(kPaneChart, 71)));
    auto view = sandbox.MakeView(maker);
    view->LoadPageList();
    view->LoadLatestPage();
    for (const int language : {CTextRes::kEnglish, CTextRes::kSimplifiedChinese}) {
        // The language is set before the notice goes out, as the view loads its texts anew while
        // handling it.
        CTextRes::GetInstance()->SetLangType(language);
        view->SendMessage(WM_DATA_NOTIFY, DN_LANGUAGE_CHANGED, 0);
        ASSERT_EQ(1U, view->PageList().size());
        EXPECT_EQ(text::Load(text::kLatestPage), view->PageList().front().strName) << language;
        EXPECT_EQ(text::Load(text::kLatestPage), view->CurrentPageName()) << language;
    }
    ASSERT_EQ(1, view->SaveLatestPage());
    view->SavePageList();

    std::list<_LayoutInfo> stored;
    CStashbook::GetInstance()->LoadUserAllLayoutBlobInfo(DB_CONFIG_PAGE_LAYOUT, stored);
    ASSERT_EQ(1U, stored.size());
    // The list showed the translated name up to the save. Written back like that, it would no
    // longer match the stored page at the next start.
    EXPECT_EQ(CString(kStoredLatestPage), stored.front().strName);
    EXPECT_EQ(1, stored.front().nFlag) << "the start mark";
    // A second view starts from the store alone and must open the chart of code 71, although the
    // first one is still there.
    auto next = sandbox.MakeView(maker);
    next->LoadPageList();
    next->LoadLatestPage();
    const std::list<IBusinessWnd*> charts = Panes(*next, kPaneChart);
    ASSERT_EQ(1U, charts.size());
    EXPECT_EQ(71, ContentOf(charts.front())->GetCodeId());
}

TEST_F(MainViewTest, NewPageIdsFollowTheLargestId)
{
    auto view = sandbox.MakeView(maker);
    // With an empty list the ids start at 0.
    EXPECT_EQ(0, view->NextPageId());
    view->PageList() = {{L"a", 4, 0}, {L"b", 1, 0}};
    // The largest id counts, not the number of pages or the last entry: 4 + 1 = 5, so no id in use
    // is given out twice.
    EXPECT_EQ(5, view->NextPageId());
    // An unknown name gets the id a new page would have, so a save under it writes over no other
    // page.
    EXPECT_EQ(5, view->FindPageId(L"c"));
    EXPECT_EQ(1, view->FindPageId(L"b"));
}

// Watch-list block requests as the quote board and the chart page post them.
class MainViewBlockTest : public MainViewTest
{
protected:
    void SetUp() override
    {
        // The watch list belongs to the whole process. Blocks left by an earlier test are removed
        // before Init makes the first ones again.
        watchList.RemoveAllBlocks();
        watchList.Init();
        // The blocks are those of the store open now, as after a login's restore.
        watchList.BeginRestore();
        view = sandbox.MakeView(maker);
        ASSERT_NE(nullptr, view);
        // The answer is read when the view asks, so a test sets typedName just before its request.
        // No value stands for a dialog that was cancelled, which differs from an empty name.
        view->SetBlockNameAsker([this] { return typedName; });
    }

    void Request(UINT request, int codeId)
    {
        // The request is posted as the panes do, and the pump then handles it, so the caller sees
        // its result on return.
        view->PostMessage(WM_VIEW_EDITBLOCK, request, codeId);
        gui::MessagePump::ProcessPending();
    }

    [[nodiscard]] std::vector<CString> BlockNames() const
    {
        std::vector<ZiXuanBlock> blocks;
        watchList.GetBlocks(blocks);
        std::vector<CString> names;
        for (const ZiXuanBlock& block : blocks)
            names.push_back(block.name);
        return names;
    }

    // The blocks as the local store holds them, read back.
    [[nodiscard]] std::vector<unsigned char> StoredBlob() const
    {
        std::vector<unsigned char> buffer(64 * 1024);
        int size = static_cast<int>(buffer.size());
        // The size goes in as the room in the buffer and comes out as the bytes read. A load that
        // fails gives an empty blob, which does not equal a saved one.
        if (CStashbook::GetInstance()->LoadUserConfigParamBlobInfo(CZiXuan::kSavedBlobType, buffer.data(), size) != 1)
            return {};
        buffer.resize(static_cast<std::size_t>(size));
        return buffer;
    }

    CZiXuan& watchList = CData::GetInstance()->GetZiXuan();
    // The view belongs to this class and so goes before the sandbox and the maker of the base
    // class, which it uses.
    std::unique_ptr<CMainView> view;
    std::optional<CString> typedName;
};

TEST_F(MainViewBlockTest, ANewBlockIsMadeOnlyForANewNameAndNeverASeventh)
{
    const std::vector<CString> start = BlockNames();
    ASSERT_EQ(2u, start.size());
    struct Case
    {
        const char* what;
        std::optional<CString> typed;
        bool added;
    };
    // The rows build on one another: only the last adds a block, and the count before each request
    // is taken afresh.
    const Case cases[] = {
        {"cancelled", std::nullopt, false},
        {"empty name", CString(), false},
        {"name of a block that exists", start.front(), false},
        {"new name", CString(L"Metals"), true},
    };
    for (const Case& c : cases) {
        const std::vector<CString> before = BlockNames();
        typedName = c.typed;
        Request(ID_EDITBLOCK_NEW, 0);
        EXPECT_EQ(before.size() + (c.added ? 1 : 0), BlockNames().size()) << c.what;
    }
    EXPECT_EQ(CString(L"Metals"), BlockNames().back());
    EXPECT_TRUE(sandbox.prompts.empty());

    // The two first blocks, "Metals" and these three make six, the most there may be.
    for (const wchar_t* name : {L"B4", L"B5", L"B6"})
        ASSERT_EQ(CZiXuan::kDone, watchList.AddBlock(name));
    typedName = CString(L"Seventh");
    Request(ID_EDITBLOCK_NEW, 0);
    EXPECT_EQ(static_cast<std::size_t>(CZiXuan::kMaxBlocks), BlockNames().size());
    ASSERT_EQ(1u, sandbox.prompts.size());
    EXPECT_EQ(CTextRes::GetInstance()->LoadStringW(text::kTooManyBlocks), sandbox.prompts.front());
    // The message must name the limit itself, so a changed limit with an old text is noticed.
    EXPECT_NE(-1, sandbox.prompts.front().Find(L"6")) << "[" << sandbox.prompts.front().ToUtf8() << "]";
}

TEST_F(MainViewBlockTest, TheCodeGoesIntoTheBlockAtTheRequestsPositionAndIsStored)
{
    ASSERT_EQ(CZiXuan::kDone, watchList.AddBlock(L"Metals"));
    // The new block stands behind the two first ones, at position 2, which is the number added to
    // the first command below.
    const std::vector<CString> names = BlockNames();
    ASSERT_EQ(3u, names.size());

    Request(ID_EDITBLOCK_ADD_FIRST + 2, 3223601);
    EXPECT_TRUE(watchList.HasCode(L"Metals", 3223601));
    EXPECT_FALSE(watchList.HasCode(names.front(), 3223601));
    // The store already holds the same bytes as the watch list in memory: the code is saved with
    // the request and not only when the program ends.
    EXPECT_EQ(watchList.BuildSavedBlob(), StoredBlob());

    // A position past the last block, and any other request, change nothing.
    Request(ID_EDITBLOCK_ADD_FIRST + 3, 17);
    // One request lies beyond the range of the add commands, the one before it within the range
    // but past the three blocks. The code 17 must turn up in none of them, and no prompt appears.
    Request(ID_EDITBLOCK_ADD_LAST + 2, 17);
    for (const CString& name : BlockNames())
        EXPECT_FALSE(watchList.HasCode(name, 17)) << name.ToUtf8();
    EXPECT_TRUE(sandbox.prompts.empty());
}

TEST_F(MainViewBlockTest, AFullBlockTakesNoMoreCodesAndSaysHowManyItHolds)
{
    ASSERT_EQ(CZiXuan::kDone, watchList.AddBlock(L"Metals"));
    // Fills the block to its last place with different codes, so that the next one is turned away
    // for want of room and not as a duplicate.
    for (int code = 1; code <= CZiXuan::kMaxCodesPerBlock; ++code)
        ASSERT_EQ(CZiXuan::kDone, watchList.AddCode(L"Metals", code));

    Request(ID_EDITBLOCK_ADD_FIRST + 2, 9999);
    EXPECT_FALSE(watchList.HasCode(L"Metals", 9999));
    // The count shows that no older code was dropped to make room for the new one.
    EXPECT_EQ(CZiXuan::kMaxCodesPerBlock, watchList.GetCodeCount(L"Metals"));
    ASSERT_EQ(1u, sandbox.prompts.size());
    EXPECT_NE(-1, sandbox.prompts.front().Find(L"50")) << "[" << sandbox.prompts.front().ToUtf8() << "]";
}

} // namespace
} // namespace pxr9::workspace
