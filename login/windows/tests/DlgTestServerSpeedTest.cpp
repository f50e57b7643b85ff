// The speed-test window against pxr9-sim as a process: its feed and trade ports answer, a closed
// loopback port never does. The window lists and rates both, applies a choice, refuses what it
// must, copes without a speed-test interface and after its own close; pictures of it in both
// themes and languages are written into the build tree.

#include "login/windows/DlgTestServerSpeed.h"
#include "login/windows/tests/LoginWindowsTestSupport.h"

#include "outside/glossa/TextRes.h"
#include "platform/core/Clock.h"
#include "platform/gui/Screenshot.h"
#include "sim/lib/SimProcess.h"
#include "ui/TradeDraw.h"

#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

namespace pxr9::login {
namespace {

using namespace std::chrono_literals;
using testing::ClosedPort;
using testing::PumpUntil;

// Each case writes server lists for company 1, opens the window over m_parent and reads the grids,
// the collected messages and the choice back from it. OpenAndMeasure pumps messages until neither
// list is running, so cases that compare results see finished ones. Cases that need the window
// without an interface, or closed in the middle of its tests, create it themselves. The order is
// StartSim, where real ports are wanted, then WriteLists, then the window. Callbacks in the setup
// write into this fixture, so a dialog must not outlive the case that opened it.
class DlgTestServerSpeedTest : public ::testing::Test, public testing::LoginWindowsFixture
{
protected:
    // Simplified Chinese is the starting language because several cases compare cells with Chinese
    // literals. The fatal check matters here: GoogleTest skips the case's body when SetUp fails,
    // so no dialog is opened over a missing parent.
    void SetUp() override
    {
        UseLanguageAndTheme(CTextRes::kSimplifiedChinese, 0);
        ASSERT_TRUE(m_parent.CreateEx(0, nullptr, L"parent", WS_POPUP | WS_VISIBLE, CRect(0, 0, 800, 600), nullptr, 0));
    }

    void StartSim()
    {
        // The simulator is looked for beside the test executable itself, so the directory the test
        // is started from does not matter.
        const std::string program =
            (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "pxr9-sim").string();
        std::string error;
        // Port 0 leaves the choice of ports to the simulator's side, so parallel runs need not
        // share fixed numbers. The real ones are read back with Port("feed") and Port("trade").
        m_sim = sim::SimProcess::Start(program, {"--feed-port", "0", "--trade-port", "0", "--market-port", "0"}, error);
        ASSERT_NE(m_sim, nullptr) << error;
    }

    // The demo lists of company 1: the simulator's server first, a closed port second.
    void WriteLists(std::uint16_t feedPort, std::uint16_t tradePort)
    {
        // One closed port serves as the second entry of both lists. The trailing number in the
        // keys is the entry's number: IP2 and port2 become the market server labelled 2.
        const std::uint16_t closed = ClosedPort();
        Program().Write("company/1/config/demo/Barfetch.ini",
                        "[stocksvr]\ncount=2\nIP1=127.0.0.1\nport1=" + std::to_string(feedPort) +
                            "\nIP2=127.0.0.1\nport2=" + std::to_string(closed) + "\n");
        // The trade list names its address keys host1 and host2 where the market list has IP1 and
        // IP2. In both files count must agree with the number of entries written.
        Program().Write("company/1/config/qksvrdemo.ini",
                        "[QKGAMESVR]\ncount=2\nhost1=127.0.0.1\nport1=" + std::to_string(tradePort) +
                            "\nhost2=127.0.0.1\nport2=" + std::to_string(closed) + "\n");
    }

    // demo and companyId have to match the paths used in WriteLists, or the window would not read
    // those lists. Cases change single members of the returned setup before they hand it on.
    ServerSpeedTestSetup SpeedTestSetup()
    {
        ServerSpeedTestSetup setup;
        setup.demo = true;
        setup.companyId = L"1";
        setup.getInterface = [] {
            PingbenchHandle pingbench = pxr9::trading::session::OpenConfiguredPingbench();
            // The short timeout bounds the wait for a silent server, and the listing case uses the
            // same 1500 as the upper limit for a measured delay.
            pingbench->SetConnectTimeout(1500ms);
            pingbench->SetAttempts(2);
            return pingbench;
        };
        // Messages are collected instead of shown, so a refusal does not stop the case at a box,
        // and the vector's size tells whether one was raised.
        setup.showMessage = [this](const CString& text) { messages.push_back(text); };
        return setup;
    }

    // Opens the window modeless and waits for both lists' results.
    std::unique_ptr<CDlgTestServerSpeed> OpenAndMeasure(ServerSpeedTestSetup setup)
    {
        auto dialog = std::make_unique<CDlgTestServerSpeed>(&m_parent, std::move(setup));
        // Non-fatal checks are used because GoogleTest's ASSERT macros return without a value and
        // so do not compile in a function that returns the dialog.
        EXPECT_TRUE(dialog->Create(CDlgTestServerSpeed::kTemplateId, &m_parent));
        dialog->ShowWindow(SW_SHOW);
        EXPECT_TRUE(PumpUntil([&] {
            return !dialog->IsRunning(CDlgTestServerSpeed::kMarketList) &&
                   !dialog->IsRunning(CDlgTestServerSpeed::kTradeList);
        }));
        return dialog;
    }

    // Calls the grid's notification handler directly, without mouse input. The handler learns
    // which list was meant from idFrom, which is kGridId plus the list's index; row 0 is the title
    // row.
    static void Click(CDlgTestServerSpeed& dialog, int list, int row, int column)
    {
        GV_NOTIFY notify;
        notify.hdr.idFrom = CDlgTestServerSpeed::kGridId + static_cast<UINT>(list);
        notify.hdr.code = static_cast<UINT>(NM_CLICK);
        notify.iRow = row;
        notify.iColumn = column;
        dialog.OnGridClick(notify);
    }

    // Column 0 is left out, so a cell's index is its column minus one: [0] label, [1] delay, [2]
    // success, [3] rating. Sorting and item data use the grid's own numbers, where the rating is
    // column 4.
    static std::vector<std::string> Row(CDlgTestServerSpeed& dialog, int list, int row)
    {
        std::vector<std::string> cells;
        for (int column = 1; column < 5; ++column) {
            cells.push_back(dialog.Grid(list).GetItemText(row, column).ToUtf8());
        }
        return cells;
    }

    CWnd m_parent;
    // Stays null in cases that do not call StartSim; those may use only ClosedPort for their
    // lists.
    std::unique_ptr<sim::SimProcess> m_sim;
    std::vector<CString> messages;
};

TEST_F(DlgTestServerSpeedTest, ListsAndRatesTheSimulatorsServers)
{
    StartSim();
    WriteLists(m_sim->Port("feed"), m_sim->Port("trade"));
    auto dialog = OpenAndMeasure(SpeedTestSetup());
    for (const int list : {CDlgTestServerSpeed::kMarketList, CDlgTestServerSpeed::kTradeList}) {
        CGridCtrl& grid = dialog->Grid(list);
        // Two servers and the title row make three.
        ASSERT_EQ(grid.GetRowCount(), 3) << list;
        const std::vector<std::string> answered = Row(*dialog, list, 1);
        const std::string label = list == CDlgTestServerSpeed::kMarketList ? "行情服务器" : "交易服务器";
        EXPECT_EQ(answered[0], label + "1");
        EXPECT_NE(answered[1], "---");
        EXPECT_LT(std::stoi(answered[1]), 1500);
        EXPECT_EQ(answered[2], "100");
        // The verdict is read from the rating cell's item data, 1 for usable and 0 for not, which
        // does not depend on the language of its text.
        EXPECT_EQ(grid.GetItemData(1, 4), 1) << "usable";
        const std::vector<std::string> silent = Row(*dialog, list, 2);
        EXPECT_EQ(silent[0], label + "2") << "the closed server keeps its number below the other";
        EXPECT_EQ(silent[1], "---");
        EXPECT_EQ(silent[2], "0");
        // The two lists word the same silence differently: the market list reports a lost data
        // source, the trade list an unusable server.
        EXPECT_EQ(silent[3], list == CDlgTestServerSpeed::kMarketList ? "数据源断开" : "不可用");
        EXPECT_EQ(grid.GetItemData(2, 4), 0);
    }
    EXPECT_TRUE(dialog->StartButton().IsWindowEnabled()) << "both lists have their results";

    // Sorted down by delay or up by success, the silent server stays last and keeps its number.
    CGridCtrl& market = dialog->Grid(CDlgTestServerSpeed::kMarketList);
    // By plain numbers an ascending sort on success would put 0 before 100 and lift the silent
    // server to row 1. It must still be found in row 2.
    for (const auto& [column, ascending] : {std::pair{2, FALSE}, std::pair{3, TRUE}, std::pair{4, FALSE}}) {
        market.SortItems(column, ascending);
        EXPECT_EQ(Row(*dialog, CDlgTestServerSpeed::kMarketList, 2)[0], "行情服务器2") << column;
        EXPECT_EQ(Row(*dialog, CDlgTestServerSpeed::kMarketList, 2)[1], "---") << column;
    }
    market.SortItems(1, FALSE); // by label the texts decide
    EXPECT_EQ(Row(*dialog, CDlgTestServerSpeed::kMarketList, 1)[0], "行情服务器2");

    // A new start disables the button until both lists answered again.
    dialog->OnStart();
    // No messages are pumped between the start and this check, so a fast answer cannot have
    // enabled the button again.
    EXPECT_FALSE(dialog->StartButton().IsWindowEnabled());
    ASSERT_TRUE(PumpUntil([&] { return dialog->StartButton().IsWindowEnabled() != FALSE; }));
    dialog->DestroyWindow();
}

TEST_F(DlgTestServerSpeedTest, AppliesAChoiceAndRefusesNoneOrAnUnusableOne)
{
    StartSim();
    WriteLists(m_sim->Port("feed"), m_sim->Port("trade"));
    auto dialog = OpenAndMeasure(SpeedTestSetup());

    // Nothing is chosen yet, so applying must raise exactly one message and leave the window open.
    dialog->OnApply();
    ASSERT_EQ(messages.size(), 1U);
    EXPECT_EQ(messages.back(), CTextRes::GetInstance()->LoadStringW(26792));

    Click(*dialog, CDlgTestServerSpeed::kTradeList, 2, 2); // the closed trade server
    EXPECT_EQ(dialog->GetChosenRow(CDlgTestServerSpeed::kTradeList), 2);
    dialog->OnApply();
    ASSERT_EQ(messages.size(), 2U);
    EXPECT_EQ(messages.back(), CTextRes::GetInstance()->LoadStringW(26800));
    EXPECT_TRUE(dialog->IsWindowVisible()) << "stays open";

    // A click on another row of the list moves the choice there, and a click on the chosen row
    // takes it back to -1. The clicks use different columns, since the row alone decides.
    Click(*dialog, CDlgTestServerSpeed::kTradeList, 1, 3); // moves the choice
    EXPECT_EQ(dialog->GetChosenRow(CDlgTestServerSpeed::kTradeList), 1);
    Click(*dialog, CDlgTestServerSpeed::kTradeList, 1, 3); // and clears it
    EXPECT_EQ(dialog->GetChosenRow(CDlgTestServerSpeed::kTradeList), -1);
    Click(*dialog, CDlgTestServerSpeed::kTradeList, 0, 2); // title row: nothing
    EXPECT_EQ(dialog->GetChosenRow(CDlgTestServerSpeed::kTradeList), -1);

    Click(*dialog, CDlgTestServerSpeed::kTradeList, 1, 1);
    dialog->OnApply();
    // The count is still 2 from the two refusals, so this choice was accepted without a message.
    EXPECT_EQ(messages.size(), 2U);
    EXPECT_FALSE(dialog->IsWindowVisible()) << "ended with IDOK";
    const ServerSpeedChoice& choice = dialog->GetChoice();
    EXPECT_FALSE(choice.market.has_value()) << "only the trade server is switched";
    ASSERT_TRUE(choice.trade.has_value());
    EXPECT_EQ(choice.trade->host, CString(L"127.0.0.1"));
    // The port proves that row 1 led back to the list's first entry, since both entries have the
    // same host.
    EXPECT_EQ(choice.trade->port, m_sim->Port("trade"));
    dialog->DestroyWindow();
}

TEST_F(DlgTestServerSpeedTest, ServersThatNeverAnswerShowDashes)
{
    // With a closed port in first place too, neither list has a server that answers, and no
    // simulator is needed.
    WriteLists(ClosedPort(), ClosedPort());
    auto dialog = OpenAndMeasure(SpeedTestSetup());
    for (const int list : {CDlgTestServerSpeed::kMarketList, CDlgTestServerSpeed::kTradeList}) {
        for (int row = 1; row < dialog->Grid(list).GetRowCount(); ++row) {
            const std::vector<std::string> cells = Row(*dialog, list, row);
            EXPECT_EQ(cells[1], "---") << list << "/" << row;
            EXPECT_EQ(dialog->Grid(list).GetItemData(row, 4), 0);
        }
    }
    dialog->DestroyWindow();
}

// A market server whose data source does not answer is rated in the language of the interface.
TEST_F(DlgTestServerSpeedTest, AMarketServerWithoutDataSourceIsRatedInTheInterfaceLanguage)
{
    WriteLists(ClosedPort(), ClosedPort());
    for (const int language : {CTextRes::kSimplifiedChinese, CTextRes::kTraditionalChinese, CTextRes::kEnglish}) {
        UseLanguageAndTheme(language, 0);
        const CString expected = CTextRes::GetInstance()->LoadStringW(kRatingSourceDown);
        // An empty text would also equal an empty rating cell, and the comparison below would then
        // prove nothing.
        ASSERT_FALSE(expected.IsEmpty()) << language;
        auto dialog = OpenAndMeasure(SpeedTestSetup());
        CGridCtrl& grid = dialog->Grid(CDlgTestServerSpeed::kMarketList);
        ASSERT_EQ(grid.GetRowCount(), 3) << language;
        for (int row = 1; row < grid.GetRowCount(); ++row)
            EXPECT_EQ(grid.GetItemText(row, 4).ToUtf8(), expected.ToUtf8()) << language << "/" << row;
        if (language == CTextRes::kEnglish) {
            const std::string english = grid.GetItemText(1, 4).ToUtf8();
            // In UTF-8 each byte of a character outside ASCII has its top bit set; 数, for example,
            // is E6 95 B0. Text without such a byte therefore holds no Chinese.
            EXPECT_TRUE(std::all_of(english.begin(), english.end(), [](char c) { return (c & 0x80) == 0; }))
                << english << ": an English interface shows no Chinese rating";
        }
        dialog->DestroyWindow();
    }
}

TEST_F(DlgTestServerSpeedTest, WithoutSpeedTestInterfaceTheTestIsOffAndSaysSo)
{
    WriteLists(ClosedPort(), ClosedPort());
    ServerSpeedTestSetup setup = SpeedTestSetup();
    // An empty handle stands for a missing interface. The window must still be created and list
    // its servers.
    setup.getInterface = [] { return PingbenchHandle(); };
    CDlgTestServerSpeed dialog(&m_parent, std::move(setup));
    ASSERT_TRUE(dialog.Create(CDlgTestServerSpeed::kTemplateId, &m_parent));
    EXPECT_FALSE(dialog.HasInterface());
    EXPECT_EQ(dialog.NoticeText(), CTextRes::GetInstance()->LoadStringW(26908));
    EXPECT_FALSE(dialog.StartButton().IsWindowEnabled());
    EXPECT_FALSE(dialog.IsRunning(CDlgTestServerSpeed::kMarketList));
    EXPECT_EQ(dialog.Grid(CDlgTestServerSpeed::kMarketList).GetRowCount(), 3) << "the lists still show";
    // Both the start and a result's arrival are called by hand here: without an interface they
    // must return quietly and leave the delay at dashes.
    dialog.OnStart();
    EXPECT_EQ(dialog.OnPingbenchResult(0, kPingbenchMarketServers), 0);
    EXPECT_EQ(Row(dialog, CDlgTestServerSpeed::kMarketList, 1)[1], "---");
    dialog.DestroyWindow();
}

// Both lists are written in the trade windows' shared face, as the trade lists are.
TEST_F(DlgTestServerSpeedTest, TheListsUseTheTradeWindowsFont)
{
    WriteLists(ClosedPort(), ClosedPort());
    ServerSpeedTestSetup setup = SpeedTestSetup();
    // The font does not depend on any measurement, so the window is opened without an interface
    // and there is nothing to wait for.
    setup.getInterface = [] { return PingbenchHandle(); };
    CDlgTestServerSpeed dialog(&m_parent, std::move(setup));
    ASSERT_TRUE(dialog.Create(CDlgTestServerSpeed::kTemplateId, &m_parent));
    CFont* trade = CTradeDraw::GetInstance()->GetFont(2);
    ASSERT_NE(trade, nullptr);
    LOGFONT expected{};
    ASSERT_NE(trade->GetLogFont(&expected), 0);
    for (const int list : {CDlgTestServerSpeed::kMarketList, CDlgTestServerSpeed::kTradeList}) {
        LOGFONT shown{};
        const auto font = reinterpret_cast<HFONT>(dialog.Grid(list).SendMessage(WM_GETFONT));
        // WM_GETFONT answers null for a control that was given no font and uses the system's.
        ASSERT_NE(font, nullptr) << list;
        ASSERT_NE(::GetObject(reinterpret_cast<HGDIOBJ>(font), sizeof(LOGFONT), &shown), 0) << list;
        // Height and face name are compared rather than handles, because two different handles may
        // describe the same font.
        EXPECT_EQ(shown.lfHeight, expected.lfHeight) << list;
        EXPECT_TRUE(std::u16string(shown.lfFaceName) == std::u16string(expected.lfFaceName)) << list;
    }

    dialog.DestroyWindow();
}

// The list of released interfaces is the process's: earlier cases leave theirs in it, so this case
// follows only the interfaces of its own windows.
TEST_F(DlgTestServerSpeedTest, ResultsAfterTheCloseGoNowhereAndInterfacesAreReleasedLater)
{
    // Time moves only through Advance, which makes the ages exact: the first window closes at 0 s,
    // the second at 10 s, the third at 35 s.
    core::ManualClock clock;
    StartSim();
    WriteLists(m_sim->Port("feed"), m_sim->Port("trade"));
    // What remains of a window once its dialog object is gone. The interface pointer owns nothing.
    struct Closed
    {
        HWND handle;
        IPingbench* pingbench;
    };
    const auto openAndClose = [this] {
        IPingbench* handedOut = nullptr;
        ServerSpeedTestSetup setup = SpeedTestSetup();
        // The capture copies the original getInterface before the assignment replaces it, so
        // open() does not call itself. The raw address is noted while ownership passes on to the
        // dialog.
        setup.getInterface = [&handedOut, open = setup.getInterface] {
            PingbenchHandle pingbench = open();
            handedOut = pingbench.get();
            return pingbench;
        };
        auto dialog = std::make_unique<CDlgTestServerSpeed>(&m_parent, std::move(setup));
        EXPECT_TRUE(dialog->Create(CDlgTestServerSpeed::kTemplateId, &m_parent));
        EXPECT_NE(handedOut, nullptr);
        // The handle must be taken before DestroyWindow, after which the dialog no longer has one.
        const HWND handle = dialog->GetSafeHwnd();
        dialog->DestroyWindow(); // while both tests run
        return Closed{handle, handedOut};
    };

    const Closed first = openAndClose();
    EXPECT_TRUE(CDlgTestServerSpeed::IsPendingRelease(first.pingbench));
    // A result already on its way finds no window; the interface posts nothing more.
    ::PostMessage(first.handle, WM_PINGBENCH_RESULT, 0, kPingbenchTradeServers);
    // The tests of the closed window run on to their end (the interface tells nobody when): what they
    // post in this window must find no window.
    const auto finished = [&first](int kind) {
        // Asks the interface itself, as the closed window can no longer report. This is possible
        // only while the interface awaits release, so the clock is not advanced until the wait is
        // over.
        std::list<SpeedTestResult> results;
        return first.pingbench->Test(0, kind, &results) && !results.empty();
    };
    EXPECT_TRUE(PumpUntil([&] { return finished(kPingbenchMarketServers) && finished(kPingbenchTradeServers); }));

    clock.Advance(10000);
    const Closed second = openAndClose();
    EXPECT_TRUE(CDlgTestServerSpeed::IsPendingRelease(first.pingbench)) << "10 s after the first close it still waits";
    EXPECT_TRUE(CDlgTestServerSpeed::IsPendingRelease(second.pingbench));

    clock.Advance(25000);
    const Closed third = openAndClose();
    // At 35 s the first interface is past its waiting time and the second, 25 s old, is not. From
    // here the first pointer serves only for the lookup and must not be dereferenced.
    EXPECT_FALSE(CDlgTestServerSpeed::IsPendingRelease(first.pingbench))
        << "35 s after it, the first interface is released";
    EXPECT_TRUE(CDlgTestServerSpeed::IsPendingRelease(second.pingbench)) << "25 s after its close it still waits";
    EXPECT_TRUE(CDlgTestServerSpeed::IsPendingRelease(third.pingbench));
}

TEST_F(DlgTestServerSpeedTest, PicturesInBothThemesAndLanguages)
{
    StartSim();
    WriteLists(m_sim->Port("feed"), m_sim->Port("trade"));
    for (const int language : {CTextRes::kSimplifiedChinese, CTextRes::kEnglish}) {
        for (const int theme : {0, 1}) {
            UseLanguageAndTheme(language, theme);
            auto dialog = OpenAndMeasure(SpeedTestSetup());
            // Chooses the first market server, so that the picture also shows a chosen row.
            Click(*dialog, CDlgTestServerSpeed::kMarketList, 1, 1);
            const QImage picture = gui::GrabWindow(*dialog);
            ASSERT_FALSE(picture.isNull());
            const std::string name = std::string("speed-test-") + (language == CTextRes::kEnglish ? "en" : "zh") +
                                     (theme == 1 ? "-light" : "-dark") + testing::ScaleSuffix() + ".png";
            EXPECT_TRUE(picture.save(QString::fromStdString((testing::ScreenshotFolder() / name).string())));
            // The notice band's rose fill shows at its left end, below the top edge.
            const qreal ratio = picture.devicePixelRatio();
            // The grabbed image is in device pixels, so the point (12, 10) is scaled first: at a
            // ratio of 1.5 it is (18, 15). The same colour is expected in both themes.
            EXPECT_EQ(QColor(picture.pixel(static_cast<int>(12 * ratio), static_cast<int>(10 * ratio))),
                      QColor(255, 245, 237))
                << name;
            dialog->DestroyWindow();
        }
    }
}

} // namespace
} // namespace pxr9::login
