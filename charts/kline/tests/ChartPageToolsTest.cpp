// The chart page's side-toolbar share and its reference-line command, through the real page: the
// price-line menu items forwarded to the toolbar and the switches coming back to the page, the ask
// and bid lines drawn while their switches are on, and the reference prices edited in their dialog
// and kept in the code's file (a missing folder made, a failed save told), with hostile files read
// safely.

#include "KLineChartFixture.h"

#include "charts/kline/PaneRange.h"
#include "charts/kline/ReferenceLines.h"
#include "charts/widgets/ChartLineSwitches.h"
#include "charts/widgets/ReferenceLineDlg.h"
#include "charts/widgets/ToolsWnd.h"
#include "foundation/UserSetting.h"
#include "workspace/MainView.h"
#include "marketdata/MarketData.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/MessageBox.h"
#include "testsupport/TemporaryFolder.h"
#include "testsupport/AnsweredMessages.h"

#include <QTimer>
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

namespace pxr9::kline::testing {
namespace {

using pxr9::charts::LineSwitches;

constexpr UINT kCmdReferenceLines = 32919;
constexpr char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";

std::string ReadBytes(const CString& path)
{
    std::ifstream in(path.ToUtf8(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The toolbar acting on the one chart page of the test.
struct OnePageHost final : pxr9::charts::IChartToolsHost
{
    explicit OnePageHost(CKLineView& page) : page(page) {}
    void ForEachChartPage(const std::function<void(pxr9::charts::IChartPageSwitches&)>& visit) override { visit(page); }
    bool HasSideColumn(pxr9::charts::SideColumn) const override { return false; }
    int ToggleSidePane(pxr9::charts::SideColumn) override { return 0; }
    int GetChartCount() const override { return 1; }
    void SetChartCount(int) override {}
    void OpenFormulaManager() override {}
    void ReRequestAllCharts() override {}
    CKLineView& page;
};

class ChartPageToolsTest : public KLineChartFixture
{
protected:
    void SetUp() override
    {
        KLineChartFixture::SetUp();
        CConfig::GetInstance()->m_strUserName = L"80001";
        LineSwitches() = pxr9::charts::ChartLineSwitches{};
    }
    void TearDown() override { LineSwitches() = pxr9::charts::ChartLineSwitches{}; }

    // Runs the page's reference-line command; `act` gets the dialog once it shows.
    void RunReferenceLines(const std::function<void(CReferenceLineDlg&)>& act)
    {
        bool found = false;
        QTimer::singleShot(0, [&found, act] {
            for (const HWND window : CollectDialogWindows()) {
                if (auto* dialog = dynamic_cast<CReferenceLineDlg*>(CWnd::FromHandle(window)); dialog != nullptr) {
                    found = true;
                    act(*dialog);
                    return;
                }
            }
        });
        EXPECT_TRUE(view.OnChartCommand(kCmdReferenceLines));
        EXPECT_TRUE(found) << "the reference-line dialog opened";
    }
    static CString Row(CReferenceLineDlg& dialog, int row)
    {
        CString text;
        dialog.GetDlgItemText(static_cast<int>(CReferenceLineDlg::kFirstPriceEditId) + row, text);
        return text;
    }
    static void SetRow(CReferenceLineDlg& dialog, int row, const wchar_t* text)
    {
        dialog.SetDlgItemText(static_cast<int>(CReferenceLineDlg::kFirstPriceEditId) + row, text);
    }

    // The rows of the plot that hold the price lines' colour.
    std::set<int> PriceLineRows(const QImage& picture)
    {
        const CKLineWnd& kline = view.GetKLineWnd();
        const COLORREF colour = kline.Palette().priceLine;
        std::set<int> rows;
        for (int y = kline.Geometry().GetPaneDrawTop(0); y < kline.Geometry().GetPaneDrawBottom(0); ++y) {
            int count = 0;
            for (int x = kline.Geometry().GetPlotLeft(); x < kline.Geometry().GetPlotRight(); ++x) {
                count += pxr9::ui::testing::PixelAt(picture, x, y) == colour ? 1 : 0;
            }
            if (count > 20) {
                rows.insert(y);
            }
        }
        return rows;
    }
};

TEST_F(ChartPageToolsTest, TheReferenceLineDialogEditsTheCodesFileAndTheChartRedraws)
{
    sandbox.tradeSide.symbols[kCode].digits = 2;
    DeliverDays(30, [](int) { return Ohlc{1.4f, 2.0f, 1.0f, 1.6f}; });
    const CString path = ReferenceLinePath(kCode);
    ASSERT_TRUE(WriteReferenceLines(path, {1.5f}));
    ShowChart();
    CKLineWnd& kline = view.GetKLineWnd();
    ASSERT_EQ(kline.GetReferencePrices(), (std::vector<float>{1.5f}));

    // OK: the saved price shows with the symbol's digits; the edits are written and drawn.
    CString shown;
    RunReferenceLines([&shown](CReferenceLineDlg& dialog) {
        shown = Row(dialog, 0);
        SetRow(dialog, 1, L"1.25");
        SetRow(dialog, 3, L"abc");
        dialog.SendMessage(WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(shown, CString(L"1.50"));
    EXPECT_EQ(ReadBytes(path), std::string(kDeclaration) + "<ReferenceLine price=\"1.500000\"/>\r\n"
                                                           "<ReferenceLine price=\"1.250000\"/>\r\n");
    EXPECT_EQ(kline.GetReferencePrices(), (std::vector<float>{1.5f, 1.25f}));

    // Cancel changes nothing.
    RunReferenceLines([](CReferenceLineDlg& dialog) {
        SetRow(dialog, 0, L"9");
        dialog.SendMessage(WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(kline.GetReferencePrices(), (std::vector<float>{1.5f, 1.25f}));
    EXPECT_NE(ReadBytes(path).find("1.250000"), std::string::npos);

    // All rows emptied: the file keeps only the declaration and the chart draws no line.
    RunReferenceLines([](CReferenceLineDlg& dialog) {
        for (int row = 0; row < CReferenceLineDlg::kRowCount; ++row) {
            SetRow(dialog, row, L"");
        }
        dialog.SendMessage(WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(ReadBytes(path), kDeclaration);
    EXPECT_TRUE(kline.GetReferencePrices().empty());
}

TEST_F(ChartPageToolsTest, AMissingFolderIsMadeAndAFailedSaveIsToldTheTrader)
{
    DeliverDays(30, [](int) { return Ohlc{1.4f, 2.0f, 1.0f, 1.6f}; });
    ShowChart();
    const CString path = ReferenceLinePath(kCode);
    const std::filesystem::path folder = std::filesystem::path(path.ToUtf8()).parent_path();
    ASSERT_FALSE(std::filesystem::exists(folder));
    std::vector<CString> told;
    const ::pxr9::testing::ScopedAnsweredMessages presenter([&told](const pxr9::gui::MessageBoxRequest& request) {
        told.push_back(request.text);
        return IDOK;
    });

    RunReferenceLines([](CReferenceLineDlg& dialog) {
        SetRow(dialog, 0, L"1.5");
        dialog.SendMessage(WM_COMMAND, IDOK, 0);
    });
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(ReadBytes(path), std::string(kDeclaration) + "<ReferenceLine price=\"1.500000\"/>\r\n");
    EXPECT_TRUE(told.empty());

    // The folder's place taken by a file: the save fails, the trader is told where, and the chart
    // keeps the lines it had.
    std::filesystem::remove_all(folder);
    std::ofstream(folder, std::ios::binary) << "not a folder";
    RunReferenceLines([](CReferenceLineDlg& dialog) {
        SetRow(dialog, 0, L"1.75");
        dialog.SendMessage(WM_COMMAND, IDOK, 0);
    });
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told.front().Find(L"DrawLineData"), -1) << told.front().ToUtf8();
    EXPECT_EQ(view.GetKLineWnd().GetReferencePrices(), (std::vector<float>{1.5f}));
}

TEST_F(ChartPageToolsTest, HostileReferenceFilesAreReadWithoutHarm)
{
    core::testing::TemporaryFolder folder;
    struct Case
    {
        const char* what;
        std::string text;
        std::size_t count;
    };
    std::string huge(kDeclaration);
    for (int i = 0; i < 200000; ++i) {
        huge += "<ReferenceLine price=\"" + std::to_string(i % 97) + ".5\"/>\r\n";
    }
    std::string deep;
    for (int i = 0; i < 100000; ++i) {
        deep += "<ReferenceLine price=\"1\">";
    }
    const Case cases[] = {
        {"two hundred thousand lines", huge, 200000},
        {"nested a hundred thousand deep", deep, 0},
        {"prices that are no numbers", "<ReferenceLine price=\"--\"/><ReferenceLine price=\"0x1p3\"/>", 2},
        {"an attribute without end", "<ReferenceLine price=\"1.5", 0},
        {"a NUL between the elements", std::string("<ReferenceLine price=\"2\"/>\0<ReferenceLine price=\"3\"/>", 54),
         2},
    };
    for (const Case& c : cases) {
        std::ofstream(folder.Path() / "lines.xml", std::ios::binary) << c.text;
        const std::vector<float> prices = ReadReferenceLines(folder.File("lines.xml"));
        // A deep file is read at most as its outer elements; what is read is a finite price.
        if (c.count != 0) {
            EXPECT_EQ(prices.size(), c.count) << c.what;
        } else {
            EXPECT_LE(prices.size(), 1u) << c.what;
        }
        for (const float price : prices) {
            EXPECT_TRUE(std::isfinite(price)) << c.what;
        }
    }
}

TEST_F(ChartPageToolsTest, WithoutTheMainViewsToolStripThePriceLineItemsDoNothing)
{
    // A side toolbar of its own is not the main view's: the page finds no strip to forward to.
    OnePageHost host(view);
    CToolsWnd strip(&host);
    ASSERT_TRUE(strip.Create(&frame));
    ASSERT_EQ(CMainView::GetToolWindowHandle(), nullptr);
    CKLineWnd& kline = view.GetKLineWnd();
    for (const UINT command : {40012u, 40013u, 40014u, 40015u, 40016u, 40017u, 40023u}) {
        EXPECT_TRUE(view.OnChartCommand(command)) << command;
        pxr9::ui::testing::Pump();
    }
    EXPECT_EQ(kline.IsAskLineShown(), 1);
    EXPECT_EQ(kline.IsBidLineShown(), 1);
    EXPECT_FALSE(view.GetTradeLines().Switches().dealAverageLines);
    EXPECT_EQ(LineSwitches().askPrice, 1);
    EXPECT_EQ(ReadUserSettingInt(pxr9::charts::kChartParasSection, pxr9::charts::kAskPriceKey, -1), -1);
}

TEST_F(ChartPageToolsTest, TheAskAndBidLinesShowWhileTheirSwitchesAreOn)
{
    DeliverDays(100, RisingBar);
    ShowChart();
    Paint();
    CKLineWnd& kline = view.GetKLineWnd();
    // A quote inside the shown bars' range: last in the middle, the ask above it and the bid below.
    float low = 1e9f;
    float high = -1e9f;
    for (int i = 0; i < kline.GetBarCount(); ++i) {
        const auto& bar = kline.Bars().bars[static_cast<std::size_t>(kline.GetFirstShown() + i)];
        low = std::min(low, bar.low);
        high = std::max(high, bar.high);
    }
    const float last = low + (high - low) * 0.5f;
    const float ask = low + (high - low) * 0.75f;
    const float bid = low + (high - low) * 0.25f;
    MarketInfo quote = MakeQuote(kCode, kCategoryKey, last, DayTime(99));
    quote.fBuy = ask;
    quote.fSell = bid;
    CData::GetInstance()->GetMarketData().SaveOneMarket(kCode, quote, CMarketData::kModePageSingle);
    kline.UpdateData(kCode, 0);
    const int askRow = RoundPixel(kline.PriceToY(ask, 0));
    const int bidRow = RoundPixel(kline.PriceToY(bid, 0));
    const int lastRow = RoundPixel(kline.PriceToY(last, 0));

    EXPECT_EQ(PriceLineRows(Paint()), (std::set<int>{askRow, lastRow, bidRow}));
    view.SetShowAskLine(0);
    EXPECT_EQ(PriceLineRows(Paint()), (std::set<int>{lastRow, bidRow}));
    view.SetShowBidLine(0);
    EXPECT_EQ(PriceLineRows(Paint()), (std::set<int>{lastRow}));
    // The page's intraday and tick charts follow the same switches.
    EXPECT_EQ(view.GetFenShiWnd().GetShowAskLine() + view.GetFenShiWnd().GetShowBidLine(), 0);
    EXPECT_EQ(view.GetTickWnd().GetShowAskLine() + view.GetTickWnd().GetShowBidLine(), 0);
    view.SetShowAskLine(1);
    view.SetShowBidLine(1);
    EXPECT_EQ(PriceLineRows(Paint()), (std::set<int>{askRow, lastRow, bidRow}));

    // A new page starts from the toolbar's switches, which the toolbar stores as it turns them.
    LineSwitches().askPrice = 0;
    pxr9::charts::SaveLineSwitch(pxr9::charts::kAskPriceKey, 0);
    CKLineView second;
    ASSERT_TRUE(second.Create(CRect(0, 0, 300, 200), &frame, 2));
    EXPECT_EQ(second.GetKLineWnd().IsAskLineShown(), 0);
    EXPECT_EQ(second.GetKLineWnd().IsBidLineShown(), 1);
    EXPECT_EQ(second.GetFenShiWnd().GetShowAskLine(), 0);
    EXPECT_EQ(second.GetFenShiWnd().GetShowBidLine(), 1);
    EXPECT_EQ(second.GetTickWnd().GetShowAskLine(), 0);
    EXPECT_EQ(second.GetTickWnd().GetShowBidLine(), 1);
}

} // namespace
} // namespace pxr9::kline::testing
