// The swap report against the broker's own report service (its route served over HTTPS on a local
// port): a query fills the grid with the first page, the page bar moves through the pages, refused
// dates send nothing, a second query waits for the first, and a query that gets no answer ends
// after 60 seconds of the driven clock. The window's picture in both themes.

#include "tradelists/DlgIntrest.h"
#include "testsupport/SourceTree.h"
#include "tradelists/SwapReport.h"

#include "testsupport/LocalHttpServer.h"
#include "testsupport/CStringPrinter.h"
#include "testsupport/TempProgramFolder.h"

#include "foundation/ColorManager.h"
#include "foundation/Config.h"
#include "foundation/HttpTrust.h"
#include "outside/glossa/TextRes.h"
#include "platform/core/Clock.h"
#include "platform/core/Messages.h"
#include "platform/gui/MessagePump.h"
#include "platform/gui/Screenshot.h"
#include "sim/lib/WebReportRoutes.h"
#include "trading/TradeData.h"
#include "testsupport/ProgramTheme.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace pxr9::tradelists {
namespace {

using pxr9::core::testing::TempProgramFolder;
using pxr9::foundation::testing::LocalHttpServer;

// Value-initialising leaves the time of day and wDayOfWeek at zero, so the weekday doesn't match
// the date. That is enough here: the query carries dates alone, as in BeginTime=2026-12-07.
SYSTEMTIME Day(int year, int month, int day)
{
    SYSTEMTIME time{};
    time.wYear = static_cast<WORD>(year);
    time.wMonth = static_cast<WORD>(month);
    time.wDay = static_cast<WORD>(day);
    return time;
}

// Drives a real report window, hidden under a popup host, against an HTTPS server in the same
// process. A test sets the dates, sends the query message or clicks the page bar, pumps messages
// until the report is idle, then reads the grid, the paging and the status text.
class SwapReport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The path comes from the running executable, so the language tables beside it are found
        // whatever the working directory is.
        const std::filesystem::path shipped = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "Glossa";
        std::filesystem::copy(shipped, folder.Path("Glossa"), std::filesystem::copy_options::recursive);
        std::filesystem::create_directories(folder.Path("config"));
        // Drops any text instance left by an earlier test, so the next GetInstance starts anew
        // with the tables copied above in place.
        CTextRes::DestroyInstance();
        server.Server().Get(
            "/report/rpt_swap.ucs", [this](const httplib::Request& request, httplib::Response& response) {
                // Counted before the silent check, so a request that gets no content is counted
                // too.
                ++requests;
                if (silent)
                    return;
                response.set_content(
                    sim::SwapReportReply(accounts, request.get_param_value("Login"), request.get_param_value("page_no"),
                                         request.get_param_value("page_count"), request.get_param_value("BeginTime"),
                                         request.get_param_value("EndTime"), request.get_param_value("by")),
                    "text/xml");
            });
        server.Start();
        // The local server's certificate is accepted through its own CA file. The setting is
        // global and outlives the fixture, so TearDown clears it.
        pxr9::foundation::SetHttpCaFile(server.CaFile());
        // The address contains the port of the server started above, and the file has to be in
        // place before LoadServerList runs.
        folder.Write("company/0/config/real/qksvr.ini", "[REPORT]\nURL=" + server.Url("/report") + "\n");
        CConfig::GetInstance()->LoadServerList();
        CTradeData::GetInstance()->SetLoginAccount(L"80001");
        ASSERT_TRUE(host.CreateEx(0, nullptr, nullptr, WS_POPUP, CRect(0, 0, 900, 600), nullptr, 0));
        ASSERT_TRUE(report.CreateHidden(&host));
        // Warnings are collected as text, which lets a test check both how many came and what they
        // said.
        report.SetWarning([this](const CString& text, const CString&) { warnings.push_back(text); });
        // 7 December 2026 is a Monday and the 18th a Friday. Ten weekdays of three products make
        // 30 records, the number behind the page counts the tests expect.
        const SYSTEMTIME begin = Day(2026, 12, 7);
        const SYSTEMTIME end = Day(2026, 12, 18); // two weeks: 10 weekdays of 3 products
        report.BeginDate().SetTime(&begin);
        report.EndDate().SetTime(&end);
    }
    void TearDown() override
    {
        // The report goes before the window that hosts it. The steps after that put back what
        // outlives the fixture: the CA file, the login account, the texts and the theme, which the
        // picture test leaves light.
        report.DestroyWindow();
        host.DestroyWindow();
        pxr9::foundation::SetHttpCaFile({});
        CTradeData::GetInstance()->SetLoginAccount(L"");
        CTextRes::DestroyInstance();
        pxr9::testing::UseProgramTheme(CColorManager::kDarkTheme);
    }

    // Delivers messages until the report is idle again (the download runs on a worker thread).
    bool WaitIdle()
    {
        // At most 500 rounds of 10 ms, about five seconds of real time; the driven clock does not
        // move here. Messages are delivered before the busy check because the worker's result
        // takes effect only once the window has handled it.
        for (int round = 0; round < 500; ++round) {
            pxr9::gui::MessagePump::ProcessPending();
            if (!report.IsBusy())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    // Row 0 of the grid is the heading, so the first record is row 1, the row Cell(1, 0) reads.
    [[nodiscard]] int DataRows() { return report.Grid().GetRowCount() - 1; }
    [[nodiscard]] CString Cell(int row, int column) { return report.Grid().GetItemText(row, column); }
    // A click on a link of the page bar (0 first, 1 previous, 2 next, 3 last).
    void ClickLink(int link)
    {
        // The point comes from the bar's own layout, in its client coordinates, so the click still
        // hits the link if the layout changes. Move, press and release are sent, not posted: each
        // is handled before the next.
        const CPoint centre = report.PageBar().Layout().links[link].CenterPoint();
        report.PageBar().SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(centre.x, centre.y));
        report.PageBar().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(centre.x, centre.y));
        report.PageBar().SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(centre.x, centre.y));
    }

    TempProgramFolder folder{"pxr9-swap"};
    core::ManualClock clock;
    LocalHttpServer server{LocalHttpServer::Scheme::Https};
    const sim::TradeAccounts accounts{sim::TradeAccounts::StandardSet()};
    // The server's handler runs on a thread of its own while the test reads requests and sets
    // silent, so both are atomic.
    std::atomic<int> requests{0};
    std::atomic<bool> silent{false};
    CWnd host;
    CDlgIntrest report;
    std::vector<CString> warnings;
};

TEST_F(SwapReport, BeforeAnyQueryTheBarShowsPageOneOfOne)
{
    ASSERT_NE(nullptr, report.PageBar().GetSafeHwnd());
    EXPECT_TRUE(report.PageBar().GetStyle() & WS_VISIBLE);
    CRect bar;
    report.PageBar().GetWindowRect(&bar);
    // GetWindowRect answers in screen coordinates; the conversion gives the bar's place inside the
    // report, independent of where the host window stands.
    report.ScreenToClient(&bar);
    EXPECT_EQ(7, bar.left);
    EXPECT_EQ(231, bar.top);
    EXPECT_EQ(666, bar.Width());
    EXPECT_EQ(27, bar.Height());
    EXPECT_EQ(1, report.PageBar().Paging().Current());
    EXPECT_EQ(1, report.PageBar().Paging().Count());
    EXPECT_EQ(0, DataRows());
}

TEST_F(SwapReport, AQueryShowsTheFirstPageAndTheBarPagesThroughTheAnswer)
{
    report.SendMessage(CDlgIntrest::kQueryMessage, 0, 0);
    EXPECT_TRUE(report.IsBusy());
    ASSERT_TRUE(WaitIdle());
    EXPECT_NE(-1, report.LastQuery().Find(
                      L"Login=80001&page_no=1&page_count=10&BeginTime=2026-12-07&EndTime=2026-12-18&by=desc"))
        << report.LastQuery().ToUtf8();
    ASSERT_EQ(10, DataRows());
    EXPECT_EQ(3, report.PageBar().Paging().Count()) << "30 records, ten to a page";
    EXPECT_EQ(CString(L"2026-12-18"), Cell(1, 0)) << "newest first";
    EXPECT_EQ(CTextRes::GetInstance()->LoadStringW(8588), report.PageBar().StatusText());

    ClickLink(2); // next
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(2, report.PageBar().Paging().Current());
    EXPECT_NE(-1, report.LastQuery().Find(L"page_no=2&"));
    ASSERT_EQ(10, DataRows());
    EXPECT_EQ(CString(L"2026-12-15"), Cell(1, 0)) << "the eleventh record: the last product of Tuesday, 2026-12-15";

    ClickLink(3); // last
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(3, report.PageBar().Paging().Current());
    // Page 3 starts at record 21. The 18th, 17th, 16th, 15th, 14th and 11th take 18 records, the
    // weekend of the 12th and 13th has none, and records 19 to 21 belong to the 10th.
    EXPECT_EQ(CString(L"2026-12-10"), Cell(1, 0));
    EXPECT_EQ(10, DataRows());
    // The count is kept before the click, so the check below measures this click alone and not the
    // three requests already made.
    const int sent = requests;
    ClickLink(2); // next, on the last page: nothing
    pxr9::gui::MessagePump::ProcessPending();
    EXPECT_EQ(sent, requests.load());
    EXPECT_FALSE(report.IsBusy());

    // A new query from the button starts at page 1 again; a shorter range lowers the page count.
    const SYSTEMTIME end = Day(2026, 12, 10);
    // From Monday the 7th to Thursday the 10th are four weekdays of three products: 12 records,
    // hence two pages. The bar stood on page 3, which no longer exists.
    report.EndDate().SetTime(&end);
    report.SendMessage(CDlgIntrest::kQueryMessage, 0, 0);
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(1, report.PageBar().Paging().Current());
    EXPECT_EQ(2, report.PageBar().Paging().Count()) << "12 records";
}

TEST_F(SwapReport, ABeginAfterTheEndIsRefusedWithoutARequest)
{
    // One day after the end date set in SetUp. The report must refuse while handling the message,
    // so the test checks at once, without pumping.
    const SYSTEMTIME begin = Day(2026, 12, 19);
    report.BeginDate().SetTime(&begin);
    report.SendMessage(CDlgIntrest::kQueryMessage, 0, 0);
    EXPECT_FALSE(report.IsBusy());
    ASSERT_EQ(1u, warnings.size());
    EXPECT_EQ(CTextRes::GetInstance()->LoadStringW(10451), warnings.front());
    EXPECT_EQ(0, requests.load());
}

TEST_F(SwapReport, AQueryWithoutAnAnswerEndsAfterSixtySecondsAndASecondQueryWaits)
{
    // Set before the query goes out, since the handler reads it when the request arrives.
    silent = true;
    report.SendMessage(CDlgIntrest::kQueryMessage, 0, 0);
    ASSERT_TRUE(report.IsBusy());
    const CString first = report.LastQuery();
    // Five pages give the next link somewhere to go. With a single page the click would do nothing
    // even on an idle report, and the check below would prove nothing.
    report.PageBar().Paging().SetCount(5);
    report.SendMessage(CDlgIntrest::kQueryMessage, 1, 0);
    EXPECT_EQ(first, report.LastQuery()) << "no second query while one is out";
    ClickLink(2);
    EXPECT_EQ(1, report.PageBar().Paging().Current()) << "the bar does not move while busy";
    // The clock counts milliseconds. At 59,000 the query must still be out and at 60,000 it must
    // have ended, which pins the limit from both sides without waiting in real time.
    clock.Advance(59'000);
    core::PumpMessages();
    EXPECT_TRUE(report.IsBusy());
    clock.Advance(1'000);
    core::PumpMessages();
    EXPECT_FALSE(report.IsBusy());
    EXPECT_EQ(CTextRes::GetInstance()->LoadStringW(8612), report.PageBar().StatusText());
}

TEST_F(SwapReport, TheReportInBothThemes)
{
    report.SendMessage(CDlgIntrest::kQueryMessage, 0, 0);
    ASSERT_TRUE(WaitIdle());
    report.ShowWindow(SW_SHOW);
    const QString shots = QString::fromStdString(pxr9::testing::PictureFolder("tradelists").string());
    QDir().mkpath(shots);
    for (const int theme : {CColorManager::kDarkTheme, CColorManager::kLightTheme}) {
        // The theme is switched first and the skin applied afterwards, so that the open window
        // takes on the new colours before it is grabbed.
        pxr9::testing::UseProgramTheme(theme);
        report.ApplySkin();
        const QImage picture = pxr9::gui::GrabWindow(report);
        ASSERT_FALSE(picture.isNull());
        picture.save(shots + "/swap-report-" + (theme == 1 ? "light" : "dark") + ".png");
    }
}

TEST(SwapAnswer, TheTotalGivesThePageCountOnlyWhenItIsAPositiveNumber)
{
    struct Case
    {
        const wchar_t* document;
        bool accepted;
        long long total; // 0: none
        std::size_t rows;
    };
    // A total that is no positive number leaves the answer accepted, just without a total. A
    // refusing code drops everything: its case has a total of 3 and one row, and neither comes
    // through.
    const Case cases[] = {
        {L"<Result Code=\"VQ_RET_OK\" TotalCount=\"25\"><Swap time=\"t\" code=\"c\"/></Result>", true, 25, 1},
        {L"<Result Code=\"VQ_RET_OK\" TotalCount=\"x\"></Result>", true, 0, 0},
        {L"<Result Code=\"VQ_RET_OK\" TotalCount=\"0\"></Result>", true, 0, 0},
        {L"<Result Code=\"VQ_RET_NO_ACCOUNT\" TotalCount=\"3\"><Swap time=\"t\"/></Result>", false, 0, 0},
        {L"not xml", false, 0, 0},
    };
    for (const Case& c : cases) {
        const SwapAnswer answer = ParseSwapAnswer(c.document);
        EXPECT_EQ(c.accepted, answer.accepted) << CString(c.document).ToUtf8();
        EXPECT_EQ(c.total, answer.total.value_or(0)) << CString(c.document).ToUtf8();
        EXPECT_EQ(c.rows, answer.rows.size()) << CString(c.document).ToUtf8();
    }
    // A part page counts as a whole one: 25 records at ten a page need 3 pages, as do 30, and a
    // single record needs 1.
    for (const auto& [total, pages] : {std::pair{25, 3}, std::pair{30, 3}, std::pair{1, 1}})
        EXPECT_EQ(pages, pxr9::orders::PageCountOf(total, kSwapRecordsPerPage)) << total;
}

TEST(SwapAnswer, APageCountBelowTheCurrentPageMovesToTheLastPage)
{
    pxr9::orders::QueryPaging paging;
    paging.SetCount(5);
    ASSERT_TRUE(paging.GoTo(3));
    // 12 records make two pages while the paging stands on page 3, so the current page is pulled
    // back to 2. After that 0 and 3 both lie outside the range and GoTo refuses them.
    paging.SetCount(pxr9::orders::PageCountOf(12, kSwapRecordsPerPage));
    EXPECT_EQ(2, paging.Current());
    EXPECT_FALSE(paging.GoTo(0));
    EXPECT_FALSE(paging.GoTo(3));
    paging.SetCount(1);
    for (const auto link : {pxr9::orders::PageLink::First, pxr9::orders::PageLink::Previous,
                            pxr9::orders::PageLink::Next, pxr9::orders::PageLink::Last})
        EXPECT_FALSE(paging.Follow(link)) << "one page: no link moves";
}

TEST(SwapAnswer, FormatTime64GivesTheLocalDate)
{
    // This moment is 05:46 UTC on 6 December 2025, which is still the 5th in parts of the
    // Americas. The test therefore checks the shape of the date and not its value.
    const CString date = FormatTime64(1'765'000'000, "%Y-%m-%d");
    EXPECT_EQ(10, date.GetLength());
    EXPECT_EQ(L'-', date[4]);
    EXPECT_EQ(L'-', date[7]);
}

} // namespace
} // namespace pxr9::tradelists
