// The chart page's title bar as the trader works it: the period buttons and menus reach the
// K-line chart and the choice is kept for the page, the custom period comes from its dialog (or
// is cancelled), the bar narrows into its overflow menu, hides with its switch, and reads in both
// themes at 100 % and 200 %.

#include "TitleBarFixture.h"
#include "testsupport/SourceTree.h"

#include "charts/drawing/ChartModes.h"
#include "charts/kline/ChartCommands.h"
#include "charts/kline/ChartPageDrawing.h"
#include "charts/widgets/ChartLineSwitches.h"
#include "charts/widgets/DlgDrawTool.h"
#include "charts/widgets/ToolsWnd.h"
#include "workspace/MainView.h"
#include "charts/widgets/MinuteType.h"
#include "charts/widgets/RenYiZhouqi.h"
#include "foundation/ColorManager.h"
#include "foundation/Config.h"
#include "foundation/ReadableColour.h"
#include "foundation/UserSetting.h"
#include "foundation/UserUsageHabit.h"
#include "marketdata/Data.h"
#include "marketdata/DataNotifyKinds.h"
#include "marketdata/ListPositionIndex.h"
#include "marketdata/ZiXuan.h"
#include "outside/glossa/TextRes.h"
#include "platform/gui/Menu.h"
#include "testsupport/CStringPrinter.h"
#include "testsupport/ModalDriver.h"
#include "ui/LangPublic.h"

#include <QDir>
#include <QImage>

#include <array>
#include <cmath>
#include <map>

namespace pxr9::kline::testing {
namespace {

using pxr9::ui::testing::PixelAt;

constexpr UINT kTitleCommandZoomOut = 9517;
constexpr UINT kTitleCommandZoomIn = 9518;
// The face of a row button's picture while it is pressed or checked (the link button's linked look).
constexpr COLORREF kCheckedPictureFace = RGB(65, 133, 236);

class ChartTitleBarTest : public TitleBarFixture
{};

// The bar's fill in a theme: near black in the dark one, a pale blue-grey in the white one, the
// faces its buttons are given.
COLORREF TitleBarFill(int theme)
{
    return theme == 1 ? RGB(241, 246, 249) : RGB(26, 26, 26);
}

TEST_F(ChartTitleBarTest, APeriodButtonShowsItsPeriodOnTheChartAndThePageKeepsTheChoice)
{
    struct Case
    {
        int id;
        int klineType;
        const wchar_t* caption;
    };
    const Case cases[] = {{1, KLINE_1MIN, L"1分钟"},
                          {3, KLINE_5MIN, L"5分钟"},
                          {8, KLINE_4HOUR, L"4小时"},
                          {11, KLINE_MONTH, L"月线"},
                          {9, KLINE_DAY, L"日线"}};
    for (const Case& c : cases) {
        ClickRowButton(c.id);
        EXPECT_EQ(kline().GetKLineType(), c.klineType) << c.id;
        EXPECT_EQ(TextOf(title().PeriodButton()), CString(c.caption)) << c.id;
        EXPECT_EQ(SavedChoice(1), c.id);
        for (const auto& button : title().GetKLineRow()) {
            EXPECT_EQ(button->m_bSelected != FALSE, button->m_nButtonId == c.id)
                << "after " << c.id << ", button " << button->m_nButtonId;
        }
    }
}

TEST_F(ChartTitleBarTest, ThePeriodMenuListsEveryChoiceAndItsChoiceReachesTheChart)
{
    const std::map<UINT, bool> items = ClickAndChoose(title().PeriodButton(), 10);
    ASSERT_EQ(items.size(), 14U);
    EXPECT_TRUE(items.at(9)) << "the day chart was shown";
    EXPECT_EQ(kline().GetKLineType(), KLINE_WEEK);
    EXPECT_EQ(TextOf(title().PeriodButton()), CString(L"周线"));
    EXPECT_EQ(SavedChoice(1), 10);
    EXPECT_TRUE(ClickAndChoose(title().PeriodButton(), 0).at(10)) << "the next menu checks the week";
    EXPECT_EQ(kline().GetKLineType(), KLINE_WEEK) << "a menu closed without a choice changes nothing";
}

TEST_F(ChartTitleBarTest, ACustomPeriodComesFromItsDialogAndCancelRestoresTheCaption)
{
    ClickRowButton(10); // the week first
    // Cancel: the chart keeps the week and the caption comes back.
    {
        pxr9::testing::ModalDriver driver({
            [] { return pxr9::testing::ModalDriver::Find<CRenYiZhouqi>() != nullptr; },
            [] {
                pxr9::testing::ModalDriver::Find<CRenYiZhouqi>()->SendMessage(WM_COMMAND, IDCANCEL, 0);
                return true;
            },
        });
        ClickAndChoose(title().PeriodButton(), pxr9::widgets::kMinuteTypeCustom);
        EXPECT_TRUE(driver.Finished());
    }
    EXPECT_EQ(kline().GetKLineType(), KLINE_WEEK);
    EXPECT_EQ(TextOf(title().PeriodButton()), CString(L"周线"));
    EXPECT_EQ(title().GetPeriod().Current(), 10);
    // OK with 10 minutes: the chart shows them and the caption names them.
    {
        pxr9::testing::ModalDriver driver({
            [] { return pxr9::testing::ModalDriver::Find<CRenYiZhouqi>() != nullptr; },
            [] {
                CRenYiZhouqi* dialog = pxr9::testing::ModalDriver::Find<CRenYiZhouqi>();
                dialog->CountEdit().SetWindowText(L"10");
                pxr9::ui::testing::Click(dialog->OkButton(), 4, 4);
                return true;
            },
        });
        ClickAndChoose(title().PeriodButton(), pxr9::widgets::kMinuteTypeCustom);
        EXPECT_TRUE(driver.Finished());
    }
    EXPECT_EQ(kline().GetKLineType(), pxr9::widgets::kCustomMinutes);
    EXPECT_EQ(CConfig::GetInstance()->m_nCustomPeriodCounts[0], 10);
    EXPECT_EQ(TextOf(title().PeriodButton()), CString(L"10分钟"));
    EXPECT_EQ(title().GetPeriod().Current(), 0);
    EXPECT_EQ(title().GetPeriod().Previous(), pxr9::widgets::kMinuteTypeCustom);
    // No row button stands for a custom period.
    for (const auto& button : title().GetKLineRow()) {
        EXPECT_FALSE(button->m_bSelected) << button->m_nButtonId;
    }
}

TEST_F(ChartTitleBarTest, ThePagesSavedChoiceComesBackOnThePagesMadeNextWithItsNumber)
{
    ClickRowButton(10);
    ASSERT_EQ(SavedChoice(1), 10);
    CUserUsageHabit::GetInstance()->SetChartInt(2, L"MinuteType", 3); // page 2 last chose 5 minutes
    CKLineView first;
    ASSERT_TRUE(first.Create(CRect(0, 0, 1200, 400), &frame, 2, 1));
    CKLineView second;
    ASSERT_TRUE(second.Create(CRect(0, 0, 1200, 400), &frame, 3, 2));
    pxr9::gui::MessagePump::ProcessPending(); // the pages' restore requests
    EXPECT_EQ(first.GetKLineWnd().GetKLineType(), KLINE_WEEK);
    EXPECT_EQ(TextOf(first.GetTitleWnd().PeriodButton()), CString(L"周线"));
    EXPECT_EQ(second.GetKLineWnd().GetKLineType(), KLINE_5MIN);
    EXPECT_EQ(TextOf(second.GetTitleWnd().PeriodButton()), CString(L"5分钟"));
    EXPECT_TRUE(second.GetTitleWnd().FindRowButton(3)->m_bSelected);
}

TEST_F(ChartTitleBarTest, APageRestoredWithACustomPeriodNamesItsCount)
{
    CConfig::GetInstance()->m_nCustomPeriodCounts = {7, 5, 2};
    view.SetKLineType(pxr9::widgets::kCustomMinutes);
    ASSERT_EQ(TextOf(title().PeriodButton()), CString(L"7分钟"));
    const std::vector<std::uint8_t> layout = view.SaveLayout();
    CConfig::GetInstance()->m_nCustomPeriodCounts = {8, 5, 2};
    CKLineView restored;
    ASSERT_TRUE(restored.Create(CRect(0, 0, 1200, 400), &frame, 2, 3));
    restored.LoadLayout(layout);
    EXPECT_EQ(restored.GetKLineWnd().GetKLineType(), pxr9::widgets::kCustomMinutes);
    EXPECT_EQ(TextOf(restored.GetTitleWnd().PeriodButton()), CString(L"7分钟"));
}

// A page read back from its saved layout shows the chart and period it was saved with, whatever its
// number chose last on another page (the number of a restored page need not be the one it had).
TEST_F(ChartTitleBarTest, APageReadBackFromItsLayoutKeepsItsPeriodOverItsNumbersChoice)
{
    struct Case
    {
        const char* name;
        int savedMode;
        int numbersChoice;
        const wchar_t* periodCaption; // the tick chart's row names its own chart, not the K-line period
    };
    const Case cases[] = {
        {"a weekly chart whose number chose the tick chart", charts::kChartModeKLine, pxr9::widgets::kMinuteTypeTick,
         L"周线"},
        {"a weekly chart whose number chose 5 minutes", charts::kChartModeKLine, 3, L"周线"},
        {"a tick chart whose number chose the week", charts::kChartModeTick, 10, L"闪电图"},
    };
    for (const Case& c : cases) {
        view.SetKLineType(KLINE_WEEK);
        view.SwitchChart(c.savedMode);
        const std::vector<std::uint8_t> layout = view.SaveLayout();
        CUserUsageHabit::GetInstance()->SetChartInt(3, L"MinuteType", c.numbersChoice);
        CKLineView restored;
        ASSERT_TRUE(restored.Create(CRect(0, 0, 1200, 400), &frame, 2, 3));
        restored.LoadLayout(layout);
        pxr9::gui::MessagePump::ProcessPending(); // the page's restore request
        EXPECT_EQ(restored.GetChartMode(), c.savedMode) << c.name;
        EXPECT_EQ(restored.GetKLineWnd().GetKLineType(), KLINE_WEEK) << c.name;
        EXPECT_EQ(TextOf(restored.GetTitleWnd().PeriodButton()), CString(c.periodCaption)) << c.name;
    }
}

TEST_F(ChartTitleBarTest, TheTitleBarsZoomCommandsReachTheChart)
{
    const int before = kline().Geometry().barWidth;
    EXPECT_TRUE(view.OnChartCommand(kTitleCommandZoomIn));
    const int wider = kline().Geometry().barWidth;
    EXPECT_GT(wider, before);
    EXPECT_TRUE(view.OnChartCommand(kTitleCommandZoomOut));
    EXPECT_EQ(kline().Geometry().barWidth, before);
}

// The row's page buttons move the K-line chart by half the bars it shows, around the bar in the
// middle, which keeps half a screen of the bars seen before.
TEST_F(ChartTitleBarTest, ThePageButtonsMoveTheKLineChartByHalfItsShownBars)
{
    DeliverDays(600, RisingBar);
    kline().ResetAnchor();
    kline().RequestBars(0, 1, 1, 0);
    const auto shownTime = [this](int offset) {
        return kline().Bars().bars[static_cast<std::size_t>(kline().GetFirstShown() + offset)].time;
    };
    const int count = kline().GetBarCount();
    ASSERT_GT(count, 10);
    ASSERT_LT(count, 300) << "the chart shows part of the bars";

    const auto beforeMiddle = shownTime(count / 2 - 1);
    ClickRowButton(16); // back
    EXPECT_EQ(shownTime(kline().GetBarCount() - 1), beforeMiddle) << "the window ends just before the middle bar";

    const auto middle = shownTime(kline().GetBarCount() / 2);
    ClickRowButton(15); // forward
    EXPECT_EQ(shownTime(0), middle) << "the window starts at the middle bar";
}

TEST_F(ChartTitleBarTest, TheLineStyleMenuAndTheChartsStyleShareTheCaption)
{
    const std::map<UINT, bool> items = ClickAndChoose(title().LineStyleButton(), 33472);
    EXPECT_EQ(items.size(), 7U);
    EXPECT_TRUE(items.at(33471)) << "candles at the start";
    EXPECT_EQ(kline().GetKLineStyle(), 1);
    EXPECT_EQ(TextOf(title().LineStyleButton()), CString(L"美国线"));
    view.OnChartCommand(33480); // the open line from the chart's own menu
    EXPECT_EQ(TextOf(title().LineStyleButton()), CString(L"开盘价线"));
    EXPECT_TRUE(ClickAndChoose(title().LineStyleButton(), 0).at(33480));
}

// A page that keeps no bar style of its own starts with the style of the chart changed last; when
// its stored layout then restores candles, its title bar shows candles and ticks them in its menu.
TEST_F(ChartTitleBarTest, APageRestoredWithCandlesShowsCandlesOnItsTitleBar)
{
    std::vector<std::uint8_t> candles(static_cast<std::size_t>(kline().GetStateSize(1)));
    kline().SaveState(candles.data());
    ClickAndChoose(title().LineStyleButton(), 33472); // bars on this page: the chart changed last

    CKLineView other; // chart 2 has no style of its own
    ASSERT_TRUE(other.Create(CRect(0, 0, 1200, 400), &frame, 2, 2));
    pxr9::gui::MessagePump::ProcessPending();
    ASSERT_EQ(other.GetKLineWnd().GetKLineStyle(), 1) << "the new page starts with bars";
    ASSERT_EQ(TextOf(other.GetTitleWnd().LineStyleButton()), CString(L"美国线"));

    other.GetKLineWnd().RestoreState(candles.data(), static_cast<int>(candles.size()));
    pxr9::gui::MessagePump::ProcessPending();
    EXPECT_EQ(other.GetKLineWnd().GetKLineStyle(), 0);
    EXPECT_EQ(TextOf(other.GetTitleWnd().LineStyleButton()), CString(L"蜡烛线"));
    const std::map<UINT, bool> items = ClickAndChoose(other.GetTitleWnd().LineStyleButton(), 0);
    ASSERT_EQ(items.size(), 7U);
    EXPECT_TRUE(items.at(33471)) << "candles ticked";
    EXPECT_FALSE(items.at(33472)) << "bars not ticked";
}

TEST_F(ChartTitleBarTest, ThePeriodBarSwitchHidesTheBarAndGivesTheChartItsRows)
{
    CVirtualScreen& screen = view.GetScreen();
    EXPECT_EQ(screen.GetChildRect(&kline()).top, 25);
    EXPECT_TRUE(screen.IsChildWindowShown(&title(), &title().PeriodButton()));
    view.OnChartCommand(kCmdTitleBar);
    EXPECT_EQ(screen.GetChildRect(&kline()).top, 0);
    EXPECT_FALSE(screen.IsChildWindowShown(&title(), &title().PeriodButton()));
    EXPECT_FALSE(title().PeriodButton().IsWindowVisible());
    view.OnChartCommand(kCmdTitleBar);
    EXPECT_EQ(screen.GetChildRect(&kline()).top, 25);
    EXPECT_TRUE(title().PeriodButton().IsWindowVisible());
}

TEST_F(ChartTitleBarTest, ANarrowPageOffersTheRowsEndInTheOverflowMenu)
{
    // 600 pixels: (600 - 337 - 132) / 24 = 5 slots, level 15: four row buttons remain.
    Resize(600);
    ASSERT_EQ(title().GetOverflowLevel(), 15);
    EXPECT_TRUE(title().OverflowButton().IsWindowVisible());
    EXPECT_FALSE(title().LinkButton().IsWindowVisible());
    EXPECT_FALSE(title().LeftCollapseButton().IsWindowVisible());
    for (const auto& button : title().GetKLineRow()) {
        const CRect rect = view.GetScreen().GetChildRect(button.get());
        const bool inRow = button->m_nButtonId == 21 || button->m_nButtonId == 16 || button->m_nButtonId == 15 ||
                           button->m_nButtonId == 18;
        if (inRow) {
            EXPECT_LT(rect.right, title().OverflowButton().GetDlgCtrlID() != 0 ? 600 : 0) << button->m_nButtonId;
        }
    }
    CRect overflow;
    title().OverflowButton().GetWindowRect(&overflow);
    view.GetScreen().ScreenToClient(&overflow);
    EXPECT_EQ(overflow.left, 400 + 4 * 27) << "the overflow button follows the fourth row button";
    const std::map<UINT, bool> items = ClickAndChoose(title().OverflowButton(), 10 + 1); // W1
    // The row's records from the fifth on (zoom out .. MO1), the link and the two collapse items.
    EXPECT_EQ(items.size(), 12U + 3U);
    EXPECT_TRUE(items.contains(17 + 1));
    EXPECT_TRUE(items.contains(11 + 1));
    EXPECT_FALSE(items.contains(18 + 1)) << "zoom in still shows in the row";
    EXPECT_TRUE(items.contains(26) && items.contains(38) && items.contains(39));
    EXPECT_EQ(kline().GetKLineType(), KLINE_WEEK);
    EXPECT_TRUE(ClickAndChoose(title().OverflowButton(), 0).at(10 + 1)) << "the saved choice is checked";
    // Wide: everything shows and the overflow button goes.
    Resize(1200);
    EXPECT_EQ(title().GetOverflowLevel(), 0);
    EXPECT_FALSE(title().OverflowButton().IsWindowVisible());
    EXPECT_TRUE(title().LinkButton().IsWindowVisible());
    EXPECT_TRUE(title().RightCollapseButton().IsWindowVisible());
}

TEST_F(ChartTitleBarTest, TheProductButtonNamesTheShownSymbol)
{
    EXPECT_EQ(title().GetProductCode(), kCode);
    EXPECT_FALSE(TextOf(title().ProductButton()).IsEmpty());
}

TEST_F(ChartTitleBarTest, TheProductButtonUsesTheNameOfTheInterfaceLanguageAndFollowsASwitch)
{
    sandbox.tradeSide.Enable(kCode, L"XAUUSD"); // the trade record's code
    sandbox.tradeSide.showNames[kCode] = L"现货黄金";
    sandbox.WriteClientSettings("[CONFIGVALUE]\ncompany-mode=1\n[BLOCK]\nblockid1=525057\nblockname1=FX\n");
    view.SendMessage(WM_DATA_NOTIFY, DN_DICT_CHANGED, 0); // the blocks and their products again
    EXPECT_EQ(TextOf(title().ProductButton()), CString(L"现货黄金"));
    sandbox.tradeSide.showNames[kCode] = L"Spot Gold"; // the trade store's name after the switch
    view.SendMessage(WM_DATA_NOTIFY, DN_LANGUAGE_CHANGED, 0);
    EXPECT_EQ(TextOf(title().ProductButton()), CString(L"Spot Gold"));
    sandbox.tradeSide.showNames.erase(kCode);
    view.SendMessage(WM_DATA_NOTIFY, DN_LANGUAGE_CHANGED, 0);
    EXPECT_EQ(TextOf(title().ProductButton()), CString(L"XAUUSD")) << "without a name, the record's";
}

TEST_F(ChartTitleBarTest, TheProductMenuListsTheBlocksProductsAndItsChoiceShowsOnThePage)
{
    constexpr int kOtherCode = 8;
    DeliverDict({MakeDictRecord(kCode, kCategoryKey, u"EURUSD", u"EURUSD", u"", 3),
                 MakeDictRecord(kOtherCode, kCategoryKey, u"GBPUSD", u"GBPUSD", u"", 3)});
    sandbox.tradeSide.Enable(kCode, L"欧元美元");
    sandbox.tradeSide.Enable(kOtherCode, L"英镑美元");
    sandbox.WriteClientSettings("[CONFIGVALUE]\ncompany-mode=1\n[BLOCK]\nblockid1=525057\nblockname1=FX\n");
    view.SendMessage(WM_DATA_NOTIFY, DN_DICT_CHANGED, 0); // the dictionary changed: blocks again
    EXPECT_EQ(TextOf(title().ProductButton()), CString(L"欧元美元"));

    std::vector<CString> blocks;
    std::map<UINT, bool> products;
    {
        pxr9::gui::ScopedPopupMenuPresenter menus([&](const pxr9::gui::PopupMenuRequest& request) -> UINT {
            for (int i = 0; i < request.menu->GetMenuItemCount(); ++i) {
                CString name;
                request.menu->GetMenuString(static_cast<UINT>(i), name, MF_BYPOSITION);
                blocks.push_back(name);
                if (const CMenu* block = request.menu->GetSubMenu(i)) {
                    products = MenuItems(*block);
                }
            }
            return kOtherCode;
        });
        pxr9::ui::testing::Click(title().ProductButton(), 5, 5);
        pxr9::gui::MessagePump::ProcessPending();
    }
    EXPECT_EQ(blocks, std::vector<CString>{L"FX"});
    EXPECT_EQ(products, (std::map<UINT, bool>{{kCode, true}, {kOtherCode, false}}));
    EXPECT_EQ(view.GetCodeId(), kOtherCode);
    EXPECT_EQ(kline().GetCodeId(), kOtherCode);
    EXPECT_EQ(TextOf(title().ProductButton()), CString(L"英镑美元"));
}

// The products of the product menu's blocks as the trader reads them, top to bottom, by block name.
class ProductMenuOrder : public ChartTitleBarTest
{
protected:
    static constexpr int kBoardCategory = 0x080302; // the category the quote board lists first

    // Codes of the board's first category beside the page's own, each a trade product; the client
    // settings show that category and the watch list.
    void Offer(const std::vector<int>& categoryCodes)
    {
        std::vector<DictRecord> records = {MakeDictRecord(kCode, kCategoryKey, u"EURUSD", u"EURUSD", u"", 3)};
        sandbox.tradeSide.Enable(kCode, L"EURUSD");
        for (const int code : categoryCodes) {
            const std::string digits = std::to_string(code);
            const std::u16string name = u"C" + std::u16string(digits.begin(), digits.end());
            records.push_back(MakeDictRecord(code, kBoardCategory, name, name, u"", 2));
            sandbox.tradeSide.Enable(code, CString(std::to_wstring(code).c_str()));
        }
        DeliverDict(records);
        sandbox.WriteClientSettings("[CONFIGVALUE]\ncompany-mode=1\n[BLOCK]\nblockid1=525058\nblockname1=Metals\n"
                                    "blockid2=255\nblockname2=Watch\n");
    }

    // The quote board's rows of a list, as its last listing recorded them.
    static void BoardRows(int listKey, std::map<int, int> rowByCode)
    {
        CData::GetInstance()->GetListPositions().ReplaceList(listKey, std::move(rowByCode));
    }

    std::map<CString, std::vector<UINT>> OpenProductMenu()
    {
        view.SendMessage(WM_DATA_NOTIFY, DN_DICT_CHANGED, 0); // the blocks and their products again
        std::map<CString, std::vector<UINT>> blocks;
        pxr9::gui::ScopedPopupMenuPresenter menus([&](const pxr9::gui::PopupMenuRequest& request) -> UINT {
            for (int i = 0; i < request.menu->GetMenuItemCount(); ++i) {
                CString name;
                request.menu->GetMenuString(static_cast<UINT>(i), name, MF_BYPOSITION);
                if (const CMenu* block = request.menu->GetSubMenu(i)) {
                    for (int j = 0; j < block->GetMenuItemCount(); ++j) {
                        blocks[name].push_back(block->GetMenuItemID(j));
                    }
                }
            }
            return 0;
        });
        pxr9::ui::testing::Click(title().ProductButton(), 5, 5);
        pxr9::gui::MessagePump::ProcessPending();
        return blocks;
    }
};

TEST_F(ProductMenuOrder, TheWatchListAndTheBoardsFirstCategoryFollowTheQuoteBoardsRows)
{
    Offer({11, 12, 13});
    CZiXuan& watchLists = CData::GetInstance()->GetZiXuan();
    watchLists.Init(); // the trader's default watch list, as after a login
    const CString watchList = LoadLangText(11985);
    for (const int code : {13, 11, kCode}) {
        ASSERT_EQ(watchLists.AddCode(watchList, code), CZiXuan::kDone) << code;
    }
    BoardRows(kBoardCategory, {{11, 3}, {12, 1}});                 // 13 not listed: its code id places it
    BoardRows(pxr9::widgets::kWatchListBlock, {{13, 1}, {11, 2}}); // the page's code not listed: its code id, 7
    const std::map<CString, std::vector<UINT>> blocks = OpenProductMenu();
    EXPECT_EQ(blocks.at(L"Metals"), (std::vector<UINT>{12, 11, 13})) << "by the board's rows";
    EXPECT_EQ(blocks.at(L"Watch"), (std::vector<UINT>{kCode, 11, 13})) << "from the highest row down";
}

TEST_F(ProductMenuOrder, AProductPlacedWhereAnotherHasItsRowIsListedBesideIt)
{
    Offer({2, 12, 14});
    BoardRows(kBoardCategory, {{12, 1}, {14, 2}}); // code 2 is not listed: it takes place 2 as well
    const std::map<CString, std::vector<UINT>> blocks = OpenProductMenu();
    EXPECT_EQ(blocks.at(L"Metals"), (std::vector<UINT>{12, 2, 14}));
}

TEST_F(ChartTitleBarTest, TheBarsChartMenuReachesThePagesBarsAndRefresh)
{
    std::map<UINT, bool> items;
    pxr9::gui::ScopedPopupMenuPresenter menus([&](const pxr9::gui::PopupMenuRequest& request) -> UINT {
        items = MenuItems(*request.menu);
        return kCmdTitleBar;
    });
    const CPoint empty(1000, 10); // the bar between its row and its edge buttons
    view.GetScreen().SendMessage(WM_MOUSEMOVE, 0, pxr9::ui::testing::MouseMessage(empty.x, empty.y));
    view.GetScreen().SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, pxr9::ui::testing::MouseMessage(empty.x, empty.y));
    view.GetScreen().SendMessage(WM_RBUTTONUP, 0, pxr9::ui::testing::MouseMessage(empty.x, empty.y));
    pxr9::gui::MessagePump::ProcessPending();
    EXPECT_EQ(items, (std::map<UINT, bool>{{kCmdInfoBar, false}, {kCmdTitleBar, true}, {kCmdRequestAgain, false}}));
    EXPECT_EQ(view.GetPageFields().thirdSwitch, 0) << "the chosen period bar item hid the bar";
    EXPECT_EQ(view.GetScreen().GetChildRect(&kline()).top, 0);
}

TEST_F(ChartTitleBarTest, ThePriceLineMenuOffersTheKLineChartsLines)
{
    // The menu checks the switches the charts draw by: the ask and bid lines show from the start.
    pxr9::charts::LineSwitches() = pxr9::charts::ChartLineSwitches{};
    std::map<UINT, bool> items = ClickAndChoose(title().PriceLineButton(), 0);
    EXPECT_EQ(items,
              (std::map<UINT, bool>{{40012, true}, {40013, true}, {40023, false}, {40015, false}, {40017, false}}));
    pxr9::charts::LineSwitches().askPrice = 0;
    pxr9::charts::LineSwitches().dealLine = 1;
    items = ClickAndChoose(title().PriceLineButton(), 0);
    EXPECT_EQ(items,
              (std::map<UINT, bool>{{40012, false}, {40013, true}, {40023, true}, {40015, false}, {40017, false}}));
    pxr9::charts::LineSwitches() = pxr9::charts::ChartLineSwitches{};
}

TEST_F(ChartTitleBarTest, ALanguageChangeRenamesTheBar)
{
    ClickRowButton(10);
    ASSERT_TRUE(CLangPublic::GetInstance()->SetLanguage(2)); // tells the page (kind 23)
    pxr9::gui::MessagePump::ProcessPending();
    EXPECT_EQ(TextOf(title().IndicatorButton()), LoadLangText(10928));
    EXPECT_EQ(TextOf(title().PriceLineButton()), LoadLangText(13543));
    EXPECT_EQ(TextOf(title().LineStyleButton()), CString(L"Candles"));
    EXPECT_EQ(TextOf(title().PeriodButton()), LoadLangText(15640)) << "the week in English";
    EXPECT_NE(TextOf(title().PeriodButton()), CString(L"周线"));
}

// The text buttons hold their captions whole in every language (no "Indic…").
TEST_F(ChartTitleBarTest, TheTextButtonsCaptionsAreWholeInEveryLanguage)
{
    for (const int language : {0, 1, 2}) {
        ASSERT_TRUE(CLangPublic::GetInstance()->SetLanguage(language));
        pxr9::gui::MessagePump::ProcessPending();
        for (CPngButtonEx* button : {&title().PeriodButton(), &title().LineStyleButton(), &title().IndicatorButton(),
                                     &title().PriceLineButton()}) {
            EXPECT_TRUE(button->IsCaptionWhole()) << "language " << language << ": " << TextOf(*button).ToUtf8();
        }
    }
    ASSERT_TRUE(CLangPublic::GetInstance()->SetLanguage(0));
}

TEST_F(ChartTitleBarTest, TheBarReadsInBothThemesAtOneAndTwoDevicePixels)
{
    ClickRowButton(3); // M5 checked
    const QString folder = QString::fromStdString(pxr9::testing::PictureFolder("kline").string());
    QDir().mkpath(folder);
    const CRect gap(133, 4, 135, 20);           // between the product and the period buttons
    const CRect periodCaption(137, 4, 183, 20); // the period button without its arrow
    const CRect rowButtonM1 = view.GetScreen().GetChildRect(title().FindRowButton(1));
    const CRect rowButtonM5 = view.GetScreen().GetChildRect(title().FindRowButton(3));
    for (const int theme : {0, 1}) {
        ApplyTheme(theme);
        view.UpdateSkin();
        const COLORREF bar = TitleBarFill(theme);
        const COLORREF buttonFace = title().PeriodButton().m_crBk;
        const COLORREF rowFace = title().FindRowButton(1)->m_colours.background;
        const COLORREF checkedFace = title().FindRowButton(3)->m_colours.checked;
        static_cast<void>(Paint());
        for (const double ratio : {1.0, 2.0}) {
            const QImage picture = pxr9::gui::GrabWindowAtScale(view.GetScreen(), ratio);
            ASSERT_FALSE(picture.isNull());
            picture.save(folder + QString("/title-bar-%1-%2x.png").arg(theme == 1 ? "white" : "black").arg(ratio));
            const CString where = theme == 1 ? L"white" : L"black";
            EXPECT_EQ(PixelAt(picture, static_cast<int>(gap.left * ratio), static_cast<int>(10 * ratio)), bar)
                << where.ToUtf8() << " " << ratio;
            EXPECT_GT(LegiblePixels(picture, ratio, periodCaption, buttonFace), 20 * ratio * ratio)
                << "period caption, " << where.ToUtf8() << " " << ratio;
            EXPECT_GT(LegiblePixels(picture, ratio, rowButtonM1, rowFace), 8 * ratio * ratio)
                << "M1, " << where.ToUtf8() << " " << ratio;
            EXPECT_GT(LegiblePixels(picture, ratio, rowButtonM5, checkedFace), 8 * ratio * ratio)
                << "checked M5, " << where.ToUtf8() << " " << ratio;
        }
    }
}

// The device pixels of the colour within the logical rectangle.
int PixelsOf(const QImage& picture, double ratio, const CRect& rect, COLORREF colour)
{
    int count = 0;
    for (int y = static_cast<int>(rect.top * ratio); y < static_cast<int>(rect.bottom * ratio); ++y) {
        for (int x = static_cast<int>(rect.left * ratio); x < static_cast<int>(rect.right * ratio); ++x) {
            count += PixelAt(picture, x, y) == colour ? 1 : 0;
        }
    }
    return count;
}

// Each row button shows its own picture, not the plain face's text, and the picture reads on the
// bar (3:1 for graphics) in both themes at 100 % and 200 %; a period's picture carries its caption.
TEST_F(ChartTitleBarTest, TheRowsButtonsShowTheirPicturesInBothThemesAtOneAndTwoDevicePixels)
{
    const int ids[] = {21, 16, 15, 18, 17, 26, 1};
    for (const int id : ids) {
        ASSERT_NE(title().FindRowButton(id)->m_pImage, nullptr) << id;
    }
    const QString folder = QString::fromStdString(pxr9::testing::PictureFolder("kline").string());
    QDir().mkpath(folder);
    for (const int theme : {0, 1}) {
        ApplyTheme(theme);
        view.UpdateSkin();
        static_cast<void>(Paint());
        const COLORREF bar = TitleBarFill(theme);
        const COLORREF plainText = title().FindRowButton(21)->m_colours.text;
        for (const double ratio : {1.0, 2.0}) {
            const QImage picture = pxr9::gui::GrabWindowAtScale(view.GetScreen(), ratio);
            ASSERT_FALSE(picture.isNull());
            picture.save(folder +
                         QString("/title-row-kline-%1-%2x.png").arg(theme == 1 ? "white" : "black").arg(ratio));
            for (const int id : ids) {
                const CRect rect = view.GetScreen().GetChildRect(title().FindRowButton(id));
                const std::string where =
                    std::to_string(id) + (theme == 1 ? " white " : " black ") + std::to_string(ratio);
                EXPECT_EQ(PixelAt(picture, static_cast<int>(rect.left * ratio), static_cast<int>(rect.top * ratio)),
                          bar)
                    << where << ": the picture lies on the bar";
                EXPECT_GT(LegiblePixels(picture, ratio, rect, bar, 3.0), 12 * ratio * ratio) << where;
                if (id != 1) {
                    EXPECT_EQ(PixelsOf(picture, ratio, rect, plainText), 0) << where << ": no text of the plain face";
                }
            }
        }
    }
}

TEST_F(ChartTitleBarTest, TheLinkButtonsLinkedLookStandsOutInBothThemesAtOneAndTwoDevicePixels)
{
    CPngButtonEx& link = title().LinkButton();
    ASSERT_TRUE(link.IsWindowVisible());
    const QString folder = QString::fromStdString(pxr9::testing::PictureFolder("kline").string());
    QDir().mkpath(folder);
    for (const int theme : {0, 1}) {
        ApplyTheme(theme);
        view.UpdateSkin();
        const COLORREF face = link.m_crBk;
        for (const double ratio : {1.0, 2.0}) {
            std::array<QImage, 2> looks;
            for (const BOOL linked : {FALSE, TRUE}) {
                link.m_bCheckState = linked;
                link.Invalidate();
                looks[linked] = pxr9::gui::GrabWindowAtScale(link, ratio);
                ASSERT_FALSE(looks[linked].isNull());
                looks[linked].save(folder + QString("/title-link-%1-%2-%3x.png")
                                                .arg(theme == 1 ? "white" : "black")
                                                .arg(linked ? "linked" : "unlinked")
                                                .arg(ratio));
            }
            const std::string where = std::string(theme == 1 ? "white " : "black ") + std::to_string(ratio);
            const int side = looks[0].width();
            const CRect button(0, 0, static_cast<int>(side / ratio), static_cast<int>(looks[0].height() / ratio));
            // Unlinked: the chain reads on the button's face; linked: a face of its own with the chain on it.
            EXPECT_GT(LegiblePixels(looks[0], ratio, button, face, 3.0), 15 * ratio * ratio) << where;
            const COLORREF linkedFace = PixelAt(looks[1], side / 2, 2);
            EXPECT_GE(pxr9::foundation::ContrastRatio(linkedFace, face), 1.5) << where;
            EXPECT_GT(LegiblePixels(looks[1], ratio, button, linkedFace, 3.0), 15 * ratio * ratio) << where;
        }
    }
    link.m_bCheckState = FALSE;
}

// The side toolbar's actions over the one page of the test.
class OnePageTools final : public pxr9::charts::IChartToolsHost
{
public:
    explicit OnePageTools(CKLineView& page) : m_page(page) {}
    void ForEachChartPage(const std::function<void(pxr9::charts::IChartPageSwitches&)>& visit) override
    {
        visit(m_page);
    }
    bool HasSideColumn(pxr9::charts::SideColumn) const override { return false; }
    int ToggleSidePane(pxr9::charts::SideColumn) override { return -1; }
    [[nodiscard]] int GetChartCount() const override { return 1; }
    void SetChartCount(int) override {}
    void OpenFormulaManager() override {}
    void ReRequestAllCharts() override {}

private:
    CKLineView& m_page;
};

TEST_F(ChartTitleBarTest, TheRightBlankSpaceButtonDoesNothingWithoutTheMainViewsToolStrip)
{
    DeliverDays(400, RisingBar); // more bars than the chart holds, so the space could open again
    ShowChart();
    ASSERT_EQ(kline().GetRightSpace(), CKLineWnd::kDefaultRightSpace);
    // A side toolbar that is not the main view's tool strip is not reached either.
    OnePageTools host(view);
    CToolsWnd toolbar(&host);
    ASSERT_TRUE(toolbar.Create(&frame));
    ASSERT_EQ(CMainView::GetToolWindowHandle(), nullptr);
    for (int click = 0; click < 2; ++click) {
        ClickRowButton(36);
        EXPECT_EQ(kline().GetRightSpace(), CKLineWnd::kDefaultRightSpace);
    }
    EXPECT_EQ(title().FindRowButton(36)->m_bSelected, FALSE) << "the button is no toggle of its own";
    toolbar.DestroyWindow();
}

TEST_F(ChartTitleBarTest, ThePaletteButtonIsCheckedWhileThePalettesShown)
{
    const CDlgDrawTool& palette = view.GetDrawing()->Palette();
    const auto shown = [&palette] { return (palette.GetStyle() & WS_VISIBLE) != 0; };
    ASSERT_FALSE(shown());
    ClickRowButton(26);
    ASSERT_TRUE(shown());
    EXPECT_TRUE(title().FindRowButton(26)->m_bSelected);
    EXPECT_TRUE(title().FindRowButton(9)->m_bSelected) << "the period keeps its check";

    // The look: the checked button's glyph stands out of its picture's checked face in both themes.
    const QString folder = QString::fromStdString(pxr9::testing::PictureFolder("kline").string());
    QDir().mkpath(folder);
    const CRect button = view.GetScreen().GetChildRect(title().FindRowButton(26));
    const COLORREF checkedFace = kCheckedPictureFace;
    for (const int theme : {0, 1}) {
        ApplyTheme(theme);
        view.UpdateSkin();
        static_cast<void>(Paint());
        for (const double ratio : {1.0, 2.0}) {
            const QImage picture = pxr9::gui::GrabWindowAtScale(view.GetScreen(), ratio);
            ASSERT_FALSE(picture.isNull());
            picture.save(folder +
                         QString("/title-bar-palette-%1-%2x.png").arg(theme == 1 ? "white" : "black").arg(ratio));
            EXPECT_EQ(PixelAt(picture, static_cast<int>((button.left + 1) * ratio),
                              static_cast<int>((button.bottom - 2) * ratio)),
                      checkedFace)
                << theme << " " << ratio;
            // The glyph is a one-pixel diagonal stroke.
            EXPECT_GT(LegiblePixels(picture, ratio, button, checkedFace, 3.0), 4 * ratio * ratio)
                << "the glyph, theme " << theme << " " << ratio;
        }
    }

    // The palette's close button takes the check away again.
    view.GetDrawing()->Palette().SendMessage(CDlgDrawTool::WM_DRAWTOOL_CLOSE, CDlgDrawTool::kCloseButtonId, 0);
    pxr9::gui::MessagePump::ProcessPending();
    EXPECT_FALSE(shown());
    EXPECT_FALSE(title().FindRowButton(26)->m_bSelected);

    // So does the page going to the back, which hides the palette with it.
    ClickRowButton(26);
    ASSERT_TRUE(title().FindRowButton(26)->m_bSelected);
    view.ShowWindow(SW_HIDE);
    pxr9::gui::MessagePump::ProcessPending();
    EXPECT_FALSE(shown());
    EXPECT_FALSE(title().FindRowButton(26)->m_bSelected);
}

TEST_F(ChartTitleBarTest, APageOutsideTheMainViewStaysUnlinkedAndItsLinkButtonSaysSo)
{
    ASSERT_TRUE(title().LinkButton().IsWindowVisible());
    for (int click = 0; click < 2; ++click) {
        pxr9::ui::testing::Click(title().LinkButton(), 5, 5);
        pxr9::gui::MessagePump::ProcessPending();
        EXPECT_FALSE(view.IsPageLinked());
        EXPECT_FALSE(title().LinkButton().m_bCheckState) << click;
    }
}

TEST_F(ChartTitleBarTest, ACustomPeriodCountChosenIsKeptForTheNextLogin)
{
    pxr9::testing::ModalDriver driver({
        [] { return pxr9::testing::ModalDriver::Find<CRenYiZhouqi>() != nullptr; },
        [] {
            CRenYiZhouqi* dialog = pxr9::testing::ModalDriver::Find<CRenYiZhouqi>();
            dialog->UnitCombo().SetCurSel(1); // hours
            dialog->SendMessage(WM_COMMAND, MAKEWPARAM(CRenYiZhouqi::kUnitComboId, CBN_SELCHANGE), 0);
            dialog->CountEdit().SetWindowText(L"3");
            dialog->SendMessage(CRenYiZhouqi::kOkClickedMessage, 0, 0); // what the picture OK button sends
            return true;
        },
    });
    ClickAndChoose(title().PeriodButton(), pxr9::widgets::kMinuteTypeCustom);
    ASSERT_TRUE(driver.Finished());
    ASSERT_EQ(kline().GetKLineType(), pxr9::widgets::kCustomHours);
    EXPECT_EQ(ReadUserSettingInt(L"ChartParas", L"CustomHours", -1), 3);

    // The next login reads it back; the other units keep their counts.
    CConfig::GetInstance()->m_nCustomPeriodCounts = {8, 5, 2};
    CConfig::GetInstance()->LoadCustomPeriodCounts();
    EXPECT_EQ(CConfig::GetInstance()->m_nCustomPeriodCounts, (std::array<int, 3>{8, 5, 3}));
    view.SetKLineType(pxr9::widgets::kCustomHours);
    EXPECT_EQ(TextOf(title().PeriodButton()), CString(L"3小时"));
}

TEST_F(ChartTitleBarTest, AKeptCustomPeriodCountOutsideItsUnitsRangeIsNotTaken)
{
    struct Case
    {
        const wchar_t* key;
        const wchar_t* stored;
        std::array<int, 3> counts; // minutes, days, hours afterwards
    };
    const Case cases[] = {
        {L"CustomMinutes", L"60", {60, 5, 2}}, {L"CustomMinutes", L"61", {8, 5, 2}},
        {L"CustomMinutes", L"0", {8, 5, 2}},   {L"CustomMinutes", L"-7", {8, 5, 2}},
        {L"CustomMinutes", L"ten", {8, 5, 2}}, {L"CustomDays", L"120", {8, 120, 2}},
        {L"CustomDays", L"121", {8, 5, 2}},    {L"CustomHours", L"1", {8, 5, 1}},
        {L"CustomHours", L"5", {8, 5, 2}},
    };
    for (const Case& c : cases) {
        for (const wchar_t* key : {L"CustomMinutes", L"CustomDays", L"CustomHours"}) {
            ASSERT_TRUE(WriteUserSettingString(L"ChartParas", key, L""));
        }
        ASSERT_TRUE(WriteUserSettingString(L"ChartParas", c.key, c.stored));
        CConfig::GetInstance()->m_nCustomPeriodCounts = {8, 5, 2};
        CConfig::GetInstance()->LoadCustomPeriodCounts();
        EXPECT_EQ(CConfig::GetInstance()->m_nCustomPeriodCounts, c.counts)
            << CString(c.key).ToUtf8() << "=" << CString(c.stored).ToUtf8();
    }
    // Setting a count out of its range is refused and changes nothing.
    EXPECT_FALSE(CConfig::GetInstance()->SetCustomPeriodCount(2, 5));
    EXPECT_FALSE(CConfig::GetInstance()->SetCustomPeriodCount(3, 1));
    EXPECT_EQ(CConfig::GetInstance()->m_nCustomPeriodCounts[2], 2);
}

} // namespace
} // namespace pxr9::kline::testing
