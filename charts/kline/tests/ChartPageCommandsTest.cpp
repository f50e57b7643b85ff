// The chart page's menus and the commands behind them: the context menu of each chart with its
// language texts and check marks, the display switches of the configuration and the candles they
// change, the price-adjustment mode, the pane-count menu of the indicator bar, and the steps
// through the page's list of codes (PageUp and PageDown on every chart, a removed trade symbol).

// The trade store's records name a member "slots", which Qt's headers define away: first.
#include "trading/TradeData.h"
#include "testsupport/SourceTree.h"

#include "KLineChartFixture.h"
#include "QuietPageHost.h"

#include "workspace/WorkspaceMessages.h"
#include "charts/kline/ChartMenuTexts.h"
#include "charts/kline/ChartPageDrawing.h"
#include "charts/widgets/DlgDrawTool.h"
#include "charts/widgets/ChartPageHost.h"
#include "foundation/ChartSwitches.h"
#include "foundation/ConfigNotices.h"
#include "foundation/UserUsageHabit.h"
#include "marketdata/CodeKey.h"
#include "marketdata/DataInterface.h"
#include "marketdata/DataNotifyKinds.h"
#include "marketdata/DayHelpers.h"
#include "marketdata/ZiXuan.h"
#include "outside/glossa/TextRes.h"
#include "platform/core/Clock.h"
#include "platform/gui/DialogWindows.h"
#include "platform/gui/Menu.h"
#include "ui/SelectDayDlg.h"
#include "platform/gui/VirtualKeys.h"
#include "ui/LangPublic.h"

#include <QDir>
#include <QGuiApplication>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <optional>
#include <vector>

namespace pxr9::kline::testing {
namespace {

using pxr9::charts::kChartModeFullTickList;
using pxr9::charts::kChartModeIntraday;
using pxr9::charts::kChartModeKLine;
using pxr9::charts::kChartModeTick;
using pxr9::foundation::ChartSwitch;
using pxr9::ui::testing::PixelAt;

// The page's category: three codes in code-text order, and a fourth of another category.
constexpr int kSecondCode = 8;
constexpr int kThirdCode = 9;
// Its dictionary record has the category 0x080302, so a step that lands on this code shows that
// the walk has left the page's category.
constexpr int kOtherCategoryCode = 12;

// What a shown menu held: its command items in order, their check marks and texts, and the
// captions of its submenus.
struct ShownMenu
{
    // Submenu items stand in the same list, at the place where their submenu hangs, so comparing
    // the list also checks the order across submenus.
    std::vector<UINT> commands;
    std::map<UINT, bool> checked;
    std::map<UINT, CString> texts;
    std::vector<CString> submenus;
};

// Walks the menu depth first: a submenu gives its caption and then its own items, a plain item its
// id, check mark and text. Separators have the id 0 and are left out. The maps are keyed by id, so
// an id that came twice would keep its last state.
void Collect(const CMenu& menu, ShownMenu& shown)
{
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
        CString caption;
        menu.GetMenuString(static_cast<UINT>(i), caption, MF_BYPOSITION);
        if (const CMenu* sub = menu.GetSubMenu(i)) {
            shown.submenus.push_back(caption);
            Collect(*sub, shown);
        } else if (const UINT id = menu.GetMenuItemID(i); id != 0) {
            shown.commands.push_back(id);
            shown.checked[id] = (menu.GetMenuState(id, MF_BYCOMMAND) & MF_CHECKED) != 0;
            shown.texts[id] = caption;
        }
    }
}

// Tests drive the page through its commands, messages or keys, run the pump, and read back the
// menu, the settings or the picture. Much of what the commands change belongs to the whole
// process, which is why tests turn switches twice or set a mode back before they end.
class ChartPageCommandsTest : public KLineChartFixture
{
protected:
    void SetUp() override
    {
        // The tables must be in the sandbox and both text singletons gone before the base set-up
        // builds the page. Otherwise texts loaded by an earlier test would still be in use.
        CopyLanguageTables(sandbox);
        CTextRes::DestroyInstance();
        CLangPublic::FreeLanguage();
        KLineChartFixture::SetUp();
        // The captions compared in the tests are those of language 2.
        ASSERT_TRUE(CLangPublic::GetInstance()->SetLanguage(2));
        CConfig::GetInstance()->m_strUserName = L"80001"; // a trader is logged in: his settings are written
        DeliverDict({MakeDictRecord(kCode, kCategoryKey, u"EURUSD", u"EURUSD", u"", 4),
                     MakeDictRecord(kSecondCode, kCategoryKey, u"GBPUSD", u"GBPUSD", u"", 4),
                     MakeDictRecord(kThirdCode, kCategoryKey, u"USDJPY", u"USDJPY", u"", 2),
                     MakeDictRecord(kOtherCategoryCode, 0x080302, u"XAUUSD", u"XAUUSD", u"", 2)});
        // Stepping passes over codes without a product, so all four codes get one. Tests that need
        // a gap clear the store and add back what they want.
        for (const int code : {kCode, kSecondCode, kThirdCode, kOtherCategoryCode}) {
            sandbox.tradeSide.Enable(code);
            AddProduct(code);
        }
    }

    // The trade store is shared by the whole process, so products left here would make codes known
    // to the next test.
    void TearDown() override { CTradeData::GetInstance()->ClearProducts(); }

    static void AddProduct(int codeId)
    {
        auto product = std::make_shared<TradeProduct>();
        product->source = IdToKey(codeId);
        product->codeId = codeId;
        product->name = "P" + std::to_string(codeId);
        CTradeData::GetInstance()->AddProduct(product);
    }

    // Shows the chart menu of the page and answers it with `choose` (0 dismisses); empty when no
    // menu came up.
    std::optional<ShownMenu> RightClickMenu(UINT choose = 0)
    {
        // Stays empty unless the presenter is called. That is how a caller tells a chart without a
        // menu from a menu without items.
        std::optional<ShownMenu> shown;
        pxr9::gui::ScopedPopupMenuPresenter menus([&](const pxr9::gui::PopupMenuRequest& request) -> UINT {
            shown.emplace();
            Collect(*request.menu, *shown);
            return choose;
        });
        // The presenter is still in place while the pump runs, so a menu or a chosen command that
        // arrives by message is handled before the result goes back.
        view.ShowChartMenu();
        pxr9::gui::MessagePump::ProcessPending();
        return shown;
    }

    // The full tick list is reached by its command, the other charts by SwitchChart. The pump then
    // lets the switch finish, so a caller may read the chart's state at once.
    void ShowMode(int mode)
    {
        if (mode == kChartModeFullTickList) {
            view.OnChartCommand(kCmdFullTickList);
        } else {
            view.SwitchChart(mode);
        }
        pxr9::gui::MessagePump::ProcessPending();
    }

    // A key as the page's pane hands it on from the main window (the main view's test presses them
    // on the keyboard).
    void PressKey(UINT key)
    {
        // The lParam marks the key as one handed on by the pane and not pressed in the page's own
        // window.
        constexpr LPARAM kForwarded = 1;
        view.SendMessage(WM_KEYDOWN, key, kForwarded);
        pxr9::gui::MessagePump::ProcessPending();
    }
};

// --- The context menus ---------------------------------------------------------------------------

TEST_F(ChartPageCommandsTest, EachChartShowsItsOwnMenuAndTheFullTickListNone)
{
    ShowChart();
    const std::vector<UINT> common = {8000, 33688, 33244};
    const std::vector<UINT> panes = {33324, 33325, 33326, 33327, 33328};
    const std::vector<UINT> layouts = {8006, 8007, 8008};
    // Joins the groups in the order given. The comparison below is on whole lists, so a missing,
    // extra or moved item fails.
    const auto join = [](std::initializer_list<std::vector<UINT>> parts) {
        std::vector<UINT> all;
        for (const auto& part : parts) {
            all.insert(all.end(), part.begin(), part.end());
        }
        return all;
    };
    struct Case
    {
        int mode;
        std::vector<UINT> commands;
    };
    const Case cases[] = {
        {kChartModeKLine, join({common,
                                {33362, 33363, 33365, 33370, 33371, 33373, 33267},
                                panes,
                                layouts,
                                {50232, 8001, 8002, 8003, 8004, 8010}})},
        {kChartModeIntraday,
         join({common, {33346, 33340, 33341, 33342, 33343, 33344, 33345}, panes, layouts, {50232, 8010}})},
        {kChartModeTick, join({common, panes, layouts, {50232, 8010}})},
    };
    for (const Case& c : cases) {
        ShowMode(c.mode);
        const std::optional<ShownMenu> menu = RightClickMenu();
        ASSERT_TRUE(menu.has_value()) << "mode " << c.mode;
        EXPECT_EQ(menu->commands, c.commands) << "mode " << c.mode;
    }
    ShowMode(kChartModeFullTickList);
    // The optional stays empty: the menu must not come up at all, which is more than coming up
    // without items.
    EXPECT_FALSE(RightClickMenu().has_value()) << "the full tick list has no chart menu";
}

TEST_F(ChartPageCommandsTest, TheMenusItemsCarryTheirLanguageTextsInEveryChart)
{
    ShowChart();
    for (const int mode : {kChartModeKLine, kChartModeIntraday, kChartModeTick}) {
        ShowMode(mode);
        const ShownMenu menu = *RightClickMenu();
        // at() throws for an id that the menu does not hold, so a missing item fails here instead
        // of comparing as an empty text.
        EXPECT_EQ(menu.texts.at(8000), CString(L"New Order(&O)")) << mode;
        EXPECT_EQ(menu.texts.at(33688), CString(L"Add to watch list")) << mode;
        EXPECT_EQ(menu.texts.at(33324), CString(L"Main chart")) << mode;
        EXPECT_EQ(menu.texts.at(33327), CString(L"Main+3")) << mode;
        EXPECT_EQ(menu.texts.at(8007), CString(L"Two charts")) << mode;
        EXPECT_EQ(menu.texts.at(50232), CString(L"Indicator bar")) << mode;
        EXPECT_EQ(menu.texts.at(8010), CString(L"Grid Lines")) << mode;
        // "Chart Layout" is the caption of a submenu. It has no command id, so it is looked for
        // among the captions.
        EXPECT_NE(std::find(menu.submenus.begin(), menu.submenus.end(), CString(L"Chart Layout")), menu.submenus.end())
            << mode;
    }
    ShowMode(kChartModeKLine);
    const ShownMenu kline = *RightClickMenu();
    EXPECT_EQ(kline.texts.at(8001), CString(L"Hollow falling bars"));
    EXPECT_EQ(kline.texts.at(8002), CString(L"Filled rising bars"));
    EXPECT_EQ(kline.texts.at(8003), CString(L"Smooth indicator lines"));
    EXPECT_EQ(kline.texts.at(8004), CString(L"Trade Lines"));
}

TEST_F(ChartPageCommandsTest, TheMenuChecksThePaneCountOfTheShownChartAndThePagesSwitches)
{
    ShowChart();
    struct Case
    {
        int mode;
        int panes;
    };
    // Each chart keeps its own count: the tick chart's is set last, so it does not reach the others.
    const Case cases[] = {{kChartModeKLine, 3}, {kChartModeIntraday, 4}, {kChartModeTick, 1}};
    // The counts are set on all three charts before any is checked. Checking each one right after
    // setting it would miss a count that a later chart overwrites.
    for (const Case& c : cases) {
        ShowMode(c.mode);
        // The commands count from one pane: three panes are kCmdPaneCountFirst + 2.
        view.OnChartCommand(kCmdPaneCountFirst + static_cast<UINT>(c.panes - 1));
    }
    for (const Case& c : cases) {
        ShowMode(c.mode);
        const ShownMenu menu = *RightClickMenu();
        // Going through every count checks that the chosen item is marked and that no other one
        // is.
        for (int count = 1; count <= kMaxPaneCount; ++count) {
            EXPECT_EQ(menu.checked.at(kCmdPaneCountFirst + static_cast<UINT>(count - 1)), count == c.panes)
                << "mode " << c.mode << " item " << count;
        }
        EXPECT_EQ(menu.checked.at(kCmdIndicatorBar), view.GetPageFields().indicatorBarSwitch != 0) << c.mode;
        EXPECT_EQ(menu.checked.at(kCmdGridLines), CUserUsageHabit::GetInstance()->GetGridLine() != 0) << c.mode;
        // The layout items are numbered from the layout kept in the user's habits, so that value
        // added to the first id gives the marked item.
        EXPECT_TRUE(
            menu.checked.at(kCmdChartLayoutFirst + static_cast<UINT>(CUserUsageHabit::GetInstance()->GetChartMode())))
            << c.mode;
    }
    // Without minutes the intraday chart checks none of its days.
    ShowMode(kChartModeIntraday);
    const ShownMenu intraday = *RightClickMenu();
    for (const UINT day : {kCmdOneDay, kCmdDaysFirst, kCmdDaysLast, kCmdPickDay}) {
        EXPECT_FALSE(intraday.checked.at(day)) << day;
    }
}

// --- Display switches ----------------------------------------------------------------------------

TEST_F(ChartPageCommandsTest, DisplaySwitchesTurnOverTellTheConfigurationsWindowsAndReachTheChart)
{
    RecordingWindow listener;
    // The listener is registered by its window handle, so it has to be taken off the list again
    // before the test ends and the window goes.
    pxr9::foundation::ConfigChanges().AddWnd(listener.Handle());
    ShowChart();
    struct Case
    {
        UINT command;
        ChartSwitch which;
        // Reads the palette field that follows the switch, which shows that the chart itself took
        // the change and not only the settings.
        bool (*palette)(const ChartPalette&);
    };
    const Case cases[] = {
        {kCmdFallBarsHollow, ChartSwitch::FallBarsHollow, [](const ChartPalette& p) { return p.fallHollow; }},
        {kCmdRiseBarsFilled, ChartSwitch::RiseBarsFilled, [](const ChartPalette& p) { return p.riseFilled; }},
        {kCmdSmoothLines, ChartSwitch::SmoothLines, [](const ChartPalette& p) { return p.smoothLines; }},
    };
    for (const Case& c : cases) {
        // Two turns try both directions and leave the switch as it was found, so the order of
        // cases and tests does not matter.
        for (int turn = 0; turn < 2; ++turn) {
            const bool before = IsChartSwitchOn(c.which);
            const int notices = listener.Count(DN_CONFIG_16);
            ASSERT_TRUE(view.OnChartCommand(c.command));
            pxr9::gui::MessagePump::ProcessPending();
            EXPECT_EQ(IsChartSwitchOn(c.which), !before) << c.command;
            // Exactly one more notice: none would leave other windows stale, two would make them
            // do their work twice.
            EXPECT_EQ(listener.Count(DN_CONFIG_16), notices + 1) << c.command;
            EXPECT_EQ(c.palette(view.GetKLineWnd().Palette()), !before) << c.command << " reached the chart";
            // The menu is built anew for each look, so its check mark has to come from the changed
            // setting.
            EXPECT_EQ(RightClickMenu()->checked.at(c.command), !before) << c.command;
        }
    }
    pxr9::foundation::ConfigChanges().RemoveWnd(listener.Handle());
}

// The grid-line switch is the user's habit for every chart: it is told to the configuration's
// windows (every page), and this page's three charts take it into their palettes.
TEST_F(ChartPageCommandsTest, TheGridLineSwitchIsToldToEveryPageAndReachesAllThreeCharts)
{
    RecordingWindow listener;
    pxr9::foundation::ConfigChanges().AddWnd(listener.Handle());
    ShowChart();
    // As with the other switches, the second turn puts the habit back.
    for (int turn = 0; turn < 2; ++turn) {
        const bool before = CUserUsageHabit::GetInstance()->GetGridLine() != 0;
        const int notices = listener.Count(DN_CONFIG_16);
        ASSERT_TRUE(view.OnChartCommand(kCmdGridLines));
        pxr9::gui::MessagePump::ProcessPending();
        EXPECT_EQ(CUserUsageHabit::GetInstance()->GetGridLine() != 0, !before);
        EXPECT_EQ(listener.Count(DN_CONFIG_16), notices + 1) << "the other pages are told";
        // The K-line chart is the one shown. The other two are hidden and must still take the
        // change, or they would come up with the old grid.
        EXPECT_EQ(view.GetKLineWnd().Palette().gridLines, !before);
        EXPECT_EQ(view.GetFenShiWnd().Palette().gridLines, !before);
        EXPECT_EQ(view.GetTickWnd().Palette().gridLines, !before);
    }
    pxr9::foundation::ConfigChanges().RemoveWnd(listener.Handle());
}

// Candles of both directions, drawn with each switch set and unset, in both themes: a filled body
// shows its fill in its middle, a hollow one the background inside its outline. The pictures are
// written beside the test program for a person to look at.
TEST_F(ChartPageCommandsTest, CandlesAreFilledOrHollowAsTheSwitchesSayInBothThemes)
{
    // Even days rise from 1.20 to 1.25 and odd days fall from 1.25 to 1.20 with the same high and
    // low. Bodies of both directions thus cover the same range, with their middle at 1.225.
    DeliverDays(60, [](int day) {
        const Ohlc up{1.2f, 1.26f, 1.18f, 1.25f};
        return day % 2 == 0 ? up : Ohlc{up.close, up.high, up.low, up.open};
    });
    ShowChart();
    for (int zoom = 0; zoom < 3; ++zoom) {
        view.GetKLineWnd().ZoomIn(); // bodies wide enough to tell an outline from a fill
    }
    const QString folder = QString::fromStdString(pxr9::testing::PictureFolder("kline-switches").string());
    QDir().mkpath(folder);
    struct Look
    {
        bool riseFilled;
        bool fallHollow;
        const char* name;
    };
    // The first look is the default, and each of the others changes one switch, so a wrong colour
    // points to a single setting.
    const Look looks[] = {{true, false, "default"}, {false, false, "rise-hollow"}, {true, true, "fall-hollow"}};
    for (const int theme : {CColorManager::kDarkTheme, CColorManager::kLightTheme}) {
        for (const Look& look : looks) {
            // The command turns the switch over and cannot set it, so it is sent only when the
            // present state differs from the wanted one.
            if (IsChartSwitchOn(ChartSwitch::RiseBarsFilled) != look.riseFilled) {
                view.OnChartCommand(kCmdRiseBarsFilled);
            }
            if (IsChartSwitchOn(ChartSwitch::FallBarsHollow) != look.fallHollow) {
                view.OnChartCommand(kCmdFallBarsHollow);
            }
            ApplyTheme(theme);
            // The palette is read after the switches and the theme are in place, because the
            // expected colours are those of this theme.
            const ChartPalette palette = view.GetKLineWnd().Palette();
            const QImage picture = Paint();
            EXPECT_TRUE(picture.save(QString("%1/candles-%2-%3.png")
                                         .arg(folder, theme == CColorManager::kDarkTheme ? "dark" : "light")
                                         .arg(look.name)));
            const CKLineWnd& kline = view.GetKLineWnd();
            const KLineGeometry& g = kline.Geometry();
            // Neighbouring bars alternate in direction, so these four show both rising and falling
            // bodies. Starting two bars in keeps away from the chart's edge.
            for (int index = kline.GetFirstShown() + 2; index < kline.GetFirstShown() + 6; ++index) {
                const KLineBar& bar = kline.Bars().bars[static_cast<std::size_t>(index)];
                const bool rising = bar.close > bar.open;
                // The two switches run opposite ways: `riseFilled` set means a filled rising body,
                // `fallHollow` set means an empty falling one.
                const bool filled = rising ? look.riseFilled : !look.fallHollow;
                const int x = g.IndexToX(index);
                const int middle = RoundPixel(kline.PriceToY((bar.open + bar.close) / 2, 0));
                const COLORREF fill = rising ? palette.riseFill : palette.fallFill;
                const COLORREF outline = rising ? palette.riseLine : palette.fallLine;
                const std::string where =
                    std::string(look.name) + (rising ? " rising" : " falling") + " theme " + std::to_string(theme);
                // IndexToX gives the body's left edge, so half a bar's width further on is its
                // middle, the place where a fill and an empty body differ.
                EXPECT_EQ(PixelAt(picture, x + g.barWidth / 2, middle), filled ? fill : palette.background) << where;
                if (!filled) {
                    // A hollow body is told from a missing bar by its outline, looked for at the
                    // left edge at the same height.
                    EXPECT_EQ(PixelAt(picture, x, middle), outline) << where << ": the outline";
                }
            }
        }
    }
}

// With the smooth-lines switch on, an indicator pane's one-pixel line is blended in: the pane shows
// many shades between the line's colour and the background where the plain line shows a few colours.
TEST_F(ChartPageCommandsTest, SmoothLinesBlendTheIndicatorLinesIntoThePane)
{
    AddFormula(L"WAVE", L"W:CLOSE;");
    DeliverDays(120, [](int day) {
        // The closes swing between 1.15 and 1.25 about once in 44 days (7 times 2 pi). The line
        // needs such slopes: a level line would give blending little to do.
        const float close = 1.2f + 0.05f * std::sin(static_cast<float>(day) / 7.0f);
        return Ohlc{close, close + 0.002f, close - 0.002f, close};
    });
    ShowChart();
    ApplyTheme(CColorManager::kDarkTheme);
    CKLineWnd& kline = view.GetKLineWnd();
    // Pane 0 holds the bars, so the line is put into pane 1, which has nothing but the indicator.
    kline.SetIndicator(1, L"WAVE");
    // Counts the different colours in pane 1, not the pixels of the line, so the result does not
    // depend on where exactly the line runs.
    const auto shadesInPane = [&](const QImage& picture) {
        const KLineGeometry& g = kline.Geometry();
        std::set<COLORREF> shades;
        for (int y = g.GetPaneDrawTop(1); y < g.GetPaneDrawBottom(1); ++y) {
            for (int x = 0; x < g.GetPlotRight(); ++x) {
                shades.insert(PixelAt(picture, x, y));
            }
        }
        return shades.size();
    };
    // The plain picture is taken before the command. The command turns the switch over, so the
    // comparison counts on the switch being off at the start.
    const std::size_t plain = shadesInPane(Paint());
    view.OnChartCommand(kCmdSmoothLines);
    pxr9::gui::MessagePump::ProcessPending();
    const QImage smooth = Paint();
    EXPECT_TRUE(smooth.save(QString::fromStdString(pxr9::testing::PictureFolder("kline-switches").string()) +
                            "/smooth-lines-dark.png"));
    // The margin of ten keeps a few stray colours from passing for a blended line.
    EXPECT_GT(shadesInPane(smooth), plain + 10) << "plain " << plain;
}

// --- Price adjustment ----------------------------------------------------------------------------

TEST_F(ChartPageCommandsTest, ThePriceAdjustmentCommandsSetTheModeAndAskForTheBarsAgain)
{
    DeliverDays(30, RisingBar);
    ShowChart();
    // The mode is the command less 33245, so these give 1, 2 and 0. Ending with 33245 leaves the
    // process-wide mode unadjusted for later tests.
    for (const UINT command : {33246U, 33247U, 33245U}) {
        // Bars may be asked for from the history side or from the market side, so requests to both
        // are added up.
        const std::size_t requests = sandbox.history.klines.size() + sandbox.market.klines.size();
        ASSERT_TRUE(view.OnChartCommand(command));
        pxr9::gui::MessagePump::ProcessPending();
        EXPECT_EQ(pxr9::foundation::GetExRightsMode(), static_cast<int>(command - 33245)) << command;
        EXPECT_GT(sandbox.history.klines.size() + sandbox.market.klines.size(), requests) << command;
    }
}

TEST_F(ChartPageCommandsTest, TheExRightsDaysTheFeedSendsAreMarkedUnderTheirBarsWhilePricesAreAdjusted)
{
    // The marks are drawn from image files, and the program under test looks for them in the
    // sandbox.
    for (const char* arrow : {"exrights-left.png", "exrights-right.png"}) {
        std::filesystem::create_directories(sandbox.Path("img"));
        std::filesystem::copy_file(pxr9::testing::SourceDir() / "resources" / "img" / arrow,
                                   sandbox.Path(std::string("img/") + arrow),
                                   std::filesystem::copy_options::overwrite_existing);
    }
    DeliverDays(60, RisingBar);
    ShowChart();
    pxr9::gui::MessagePump::ProcessPending();
    CKLineWnd& kline = view.GetKLineWnd();
    // A bar in the middle of the shown range has room for its mark away from the plot's edges.
    const int marked = kline.GetFirstShown() + kline.GetBarCount() / 2;
    const std::int32_t day = kline.Bars().bars[static_cast<std::size_t>(marked)].time;
    // The delivery is a header with a count, followed by that many days. The buffer is sized for
    // one day, which matches the header's 1.
    std::vector<std::uint8_t> record(sizeof(ExRightsDelivery) + sizeof day);
    const ExRightsDelivery header{kCode, 1};
    std::memcpy(record.data(), &header, sizeof header);
    // The day is the bar's own time, so the mark has a bar on the chart to belong to.
    std::memcpy(record.data() + sizeof header, &day, sizeof day);
    CDataInterface::GetInstance()->OnExRights(reinterpret_cast<const ExRightsDelivery*>(record.data()));
    pxr9::gui::MessagePump::ProcessPending();

    const KLineGeometry& g = kline.Geometry();
    // The mark's place is 16 pixels wide from the bar's left edge and 13 high, just below the
    // price pane.
    const CRect mark(g.IndexToX(marked), g.GetPaneDrawBottom(0), g.IndexToX(marked) + 16, g.GetPaneDrawBottom(0) + 13);
    const auto orange = [&](const QImage& picture) {
        int count = 0;
        for (int y = mark.top; y < mark.bottom; ++y) {
            for (int x = mark.left; x < mark.right; ++x) {
                const COLORREF pixel = PixelAt(picture, x, y);
                // Orange here means strong red, middling green and little blue. The ranges leave
                // room for the shades at the arrow's edges.
                count +=
                    GetRValue(pixel) > 200 && GetGValue(pixel) > 100 && GetGValue(pixel) < 200 && GetBValue(pixel) < 60
                        ? 1
                        : 0;
            }
        }
        return count;
    };
    view.OnChartCommand(33245); // not adjusted: no marks
    EXPECT_EQ(orange(Paint()), 0);
    view.OnChartCommand(33246); // adjusted forward
    pxr9::gui::MessagePump::ProcessPending();
    // More than 20 of the 208 pixels in the place must be orange, enough for an arrow and too many
    // for a stray pixel.
    EXPECT_GT(orange(Paint()), 20) << "the arrow under the ex-rights day's bar";
    // The adjustment mode outlives the page, so it is set back.
    view.OnChartCommand(33245);
    pxr9::gui::MessagePump::ProcessPending();
}

// --- The pane-count menu -------------------------------------------------------------------------

TEST_F(ChartPageCommandsTest, ARightClickOnTheIndicatorBarOffersThePaneCountsOfTheShownChart)
{
    ShowChart();
    view.OnChartCommand(kCmdIndicatorBar); // the fixture hides the bar
    view.OnChartCommand(kCmdTitleBar);
    struct Case
    {
        int mode;
        int choose;
        int klineCount; // the saved counts afterwards
        int intradayCount;
        int tickCount;
    };
    // The cases build on each other. K-line's 3 goes to all three charts, intraday's 4 reaches the
    // tick chart but not the K-line chart, and the tick chart's 1 stays with itself, which gives
    // 3, 4, 1 at the end.
    const Case cases[] = {
        {kChartModeKLine, 3, 3, 3, 3}, // the K-line chart's count is every chart's
        {kChartModeIntraday, 4, 3, 4, 4},
        {kChartModeTick, 1, 3, 4, 1},
    };
    CUserUsageHabit& habits = HabitsOfThisSandbox();
    for (const Case& c : cases) {
        ShowMode(c.mode);
        const CRect bar = view.GetScreen().GetChildRect(&view.GetIndicatorBar());
        ASSERT_FALSE(bar.IsRectEmpty()) << c.mode;
        // Taken before the click, because the menu has to mark the count in force while it is
        // open.
        const int before = view.GetPaneCount();
        std::optional<ShownMenu> shown;
        UINT flags = 0;
        {
            pxr9::gui::ScopedPopupMenuPresenter menus([&](const pxr9::gui::PopupMenuRequest& request) -> UINT {
                shown.emplace();
                Collect(*request.menu, *shown);
                flags = request.flags;
                return static_cast<UINT>(c.choose);
            });
            const QPoint at(bar.right - 40, bar.top + 8);
            QTest::mouseMove(view.GetScreen().GetWidget(), at); // the mouse comes over the bar first
            // The click goes through the host's widget, so the whole way is tried: from the mouse
            // over the bar and its message to the page to the menu.
            QTest::mouseClick(view.GetScreen().GetWidget(), Qt::RightButton, {}, at);
            pxr9::gui::MessagePump::ProcessPending();
        }
        ASSERT_TRUE(shown.has_value()) << "mode " << c.mode;
        EXPECT_EQ(shown->commands, (std::vector<UINT>{1, 2, 3, 4, 5})) << c.mode;
        // This menu's items are the bare counts 1 to 5, not page commands. TPM_RETURNCMD makes the
        // choice come back as the menu's result, which the page then has to apply itself.
        EXPECT_NE(flags & TPM_RETURNCMD, 0U);
        for (UINT count = 1; count <= 5; ++count) {
            EXPECT_EQ(shown->checked.at(count), static_cast<int>(count) == before) << c.mode << " " << count;
        }
        EXPECT_EQ(shown->texts.at(1), CString(L"Main chart"));
        EXPECT_EQ(shown->texts.at(5), CString(L"Main+4"));
        EXPECT_EQ(view.GetPaneCount(), c.choose) << c.mode;
        // The counts are kept by page number, and this page's number is 1.
        EXPECT_EQ(habits.GetKLineViewCount(1), c.klineCount) << c.mode;
        EXPECT_EQ(habits.GetFenShiViewCount(1), c.intradayCount) << c.mode;
        EXPECT_EQ(habits.GetTickViewCount(1), c.tickCount) << c.mode;
    }
    // The full tick list has no panes: no menu.
    ShowMode(kChartModeFullTickList);
    bool asked = false;
    pxr9::gui::ScopedPopupMenuPresenter menus([&](const pxr9::gui::PopupMenuRequest&) -> UINT {
        asked = true;
        return 0;
    });
    // The message is sent straight to the page, so the page itself has to turn it down and not
    // merely have no bar to click on.
    view.SendMessage(WM_CHART_PANEMENU, 10, 10);
    EXPECT_FALSE(asked);
}

TEST_F(ChartPageCommandsTest, APaneCountChosenWhileThePageSwitchedChartsGoesToTheChartItWasOfferedFor)
{
    ShowChart();
    CUserUsageHabit& habits = HabitsOfThisSandbox();
    ShowMode(kChartModeKLine);
    view.OnChartCommand(kCmdPaneCountFirst + 2); // three panes everywhere
    ShowMode(kChartModeIntraday);
    {
        // A switch to the K-line chart arrives while the menu offered over the intraday chart is open.
        pxr9::gui::ScopedPopupMenuPresenter menus([&](const pxr9::gui::PopupMenuRequest&) -> UINT {
            // The chart changes inside the presenter, before the choice is returned. The page must
            // therefore remember which chart the menu was opened for and not ask for the shown
            // chart afterwards.
            ShowMode(kChartModeKLine);
            return 1;
        });
        view.SendMessage(WM_CHART_PANEMENU, 10, 10);
    }
    EXPECT_EQ(habits.GetFenShiViewCount(1), 1);
    // The tick chart follows the intraday chart's choice, so its count falls to 1 as well. The
    // shown K-line chart keeps its 3.
    EXPECT_EQ(habits.GetTickViewCount(1), 1);
    EXPECT_EQ(habits.GetKLineViewCount(1), 3) << "the K-line chart took a count offered for another chart";
    EXPECT_EQ(view.GetPaneCount(), 3);
}

TEST_F(ChartPageCommandsTest, APageMadeLaterStartsWithThePaneCountChosenOnItsNumber)
{
    ShowChart();
    static_cast<void>(CUserUsageHabit::GetInstance()->GetKLineViewCount(1)); // this sandbox's count
    view.OnChartCommand(kCmdPaneCountFirst + 3);
    ASSERT_EQ(view.GetPaneCount(), 4);
    // The last argument is the page number. This second page has the number 1, like the first, and
    // so takes over the 4.
    CKLineView same;
    ASSERT_TRUE(same.Create(CRect(0, 0, 600, 400), &frame, 2, 1));
    EXPECT_EQ(same.GetKLineWnd().GetPaneCount(), 4);
    CKLineView other;
    ASSERT_TRUE(other.Create(CRect(0, 0, 600, 400), &frame, 3, 2));
    EXPECT_NE(other.GetKLineWnd().GetPaneCount(), 4) << "another page number keeps its own";
}

// --- Stepping through the list -------------------------------------------------------------------

TEST(StepThroughList, StepsOverCodesWithoutAProductAndStopsWhereTheListEnds)
{
    // A list 1 .. 5 in a ring; `known` says which codes the trade store knows.
    const auto ring = [](int code) { return code % 5 + 1; };
    struct Case
    {
        const char* name;
        int start;
        std::vector<int> known;
        int expected;
    };
    // From 1 with 1 and 4 known, the walk passes 2 and 3 and stops at 4. From 4 it passes 5 and
    // goes round to 1. With none known it comes back to 2 and gives the start unchanged.
    const Case cases[] = {
        {"next known", 1, {1, 2, 3, 4, 5}, 2},
        {"over unknown codes", 1, {1, 4}, 4},
        {"round the end", 4, {1, 4}, 1},
        {"none known: back at the start", 2, {}, 2},
    };
    for (const Case& c : cases) {
        const auto known = [&c](int code) { return std::find(c.known.begin(), c.known.end(), code) != c.known.end(); };
        EXPECT_EQ(StepThroughList(c.start, ring, known), c.expected) << c.name;
    }
    // The next code is the start itself, so the walk has to end after one step although nothing is
    // known.
    EXPECT_EQ(StepThroughList(
                  3, [](int code) { return code; }, [](int) { return false; }),
              3)
        << "a list that stays";
    // The start is not in the list (the list gives its first code) and no code of it is known: the
    // walk ends instead of going round for ever.
    const auto pair = [](int code) { return code == 5 ? 6 : 5; };
    // From 9 the walk goes 5, 6, 5, 6 and does not meet 9 again, so waiting for the start to
    // return would not end it. The start is then the answer.
    EXPECT_EQ(StepThroughList(9, pair, [](int) { return false; }), 9);
}

TEST_F(ChartPageCommandsTest, PageDownAndPageUpStepThroughTheCategoryOnEveryChart)
{
    DeliverDays(30, RisingBar);
    ShowChart();
    for (const int mode : {kChartModeKLine, kChartModeIntraday, kChartModeTick}) {
        // Each round starts at the first code again, because the round before ended on the third.
        view.SetSymbol(kCode, kCategoryKey, mode, 0);
        pxr9::gui::MessagePump::ProcessPending();
        PressKey(VK_NEXT);
        EXPECT_EQ(view.GetCodeId(), kSecondCode) << "mode " << mode;
        // The shown code and the subscribed code are kept apart, so a page could show one code and
        // receive another's quotes. Both are checked.
        EXPECT_EQ(view.GetSubscribedCode(), kSecondCode) << "mode " << mode << ": the live quotes follow";
        EXPECT_EQ(view.GetChartMode(), mode) << "the chart stays";
        PressKey(VK_NEXT);
        EXPECT_EQ(view.GetCodeId(), kThirdCode) << "mode " << mode;
        PressKey(VK_NEXT);
        EXPECT_EQ(view.GetCodeId(), kCode) << "mode " << mode << ": round the end";
        PressKey(VK_PRIOR);
        EXPECT_EQ(view.GetCodeId(), kThirdCode) << "mode " << mode << ": and back";
        EXPECT_EQ(view.GetCategoryKey(), kCategoryKey) << "mode " << mode;
    }
}

TEST_F(ChartPageCommandsTest, ACodeShownWithoutItsListOrOutsideItStepsThroughItsOwnCategory)
{
    struct Case
    {
        const char* name;
        int categoryKey;
    };
    const Case cases[] = {
        {"no list, as the main view's first code arrives", 0},
        {"a list that does not hold the code, as another view chose it", 0x080302},
    };
    // In both cases the key given does not lead to the code: 0 names no list, and 0x080302 is the
    // list of another category. The page has to find the code's own category, where the third code
    // follows the second.
    for (const Case& c : cases) {
        view.SetSymbol(kSecondCode, c.categoryKey, 0, 0);
        PressKey(VK_NEXT);
        EXPECT_EQ(view.GetCodeId(), kThirdCode) << c.name;
        EXPECT_EQ(view.GetCategoryKey(), kCategoryKey) << c.name << ": the page keeps the list it stepped through";
    }
}

TEST_F(ChartPageCommandsTest, SteppingSkipsCodesTheTradeStoreDoesNotKnowAndFollowsAWatchListBlock)
{
    ShowChart();
    // With the second code's product gone, a step from the first has to pass over it.
    CTradeData::GetInstance()->ClearProducts();
    AddProduct(kCode);
    AddProduct(kThirdCode);
    view.StepSymbol(1);
    EXPECT_EQ(view.GetCodeId(), kThirdCode) << "the second code has no product";

    CZiXuan& watchList = CData::GetInstance()->GetZiXuan();
    watchList.AddBlock(L"Metals");
    // The block's order is 12, third code, first code, unlike the category's, so the steps show
    // which list is followed. From the third code the next is the first, and the one after that
    // goes round to 12.
    for (const int code : {kOtherCategoryCode, kThirdCode, kCode}) {
        watchList.AddCode(L"Metals", code);
    }
    // The store was cleared above. Without this product the step round the block would pass over
    // the code.
    AddProduct(kOtherCategoryCode);
    view.SetListBlock(true, L"Metals");
    view.StepSymbol(1);
    EXPECT_EQ(view.GetCodeId(), kCode) << "the block's order";
    view.StepSymbol(1);
    EXPECT_EQ(view.GetCodeId(), kOtherCategoryCode) << "round the block, into another category";
    // The argument 1 steps forward and 0 steps back, here from the block's first code to its last.
    view.StepSymbol(0);
    EXPECT_EQ(view.GetCodeId(), kCode);
}

// The main view's side of linked pages, as the pages see it: every page it lists is linked, and it
// shows a code on them in their own lists, as the main view does, recording the codes it was asked
// to show in the other views.
class LinkedPagesHost final : public QuietPageHost
{
public:
    bool IsPageLinked() const override { return true; }
    void ShowSymbolOnLinkedPages(int codeId) override
    {
        shownElsewhere.push_back(codeId);
        // The pages are called directly, including the one that asked, so that page must not load
        // the code a second time by itself.
        for (CKLineView* page : pages) {
            page->ShowSymbolInList(codeId, 0);
        }
    }
    std::vector<CKLineView*> LinkedChartPages() override { return pages; }

    // The pages are not owned: the test keeps them alive while the host is attached.
    std::vector<CKLineView*> pages;
    std::vector<int> shownElsewhere;
};

TEST_F(ChartPageCommandsTest, AStepOrAChosenProductOnALinkedPageShowsTheCodeOnceOnEveryLinkedPage)
{
    ShowChart();
    CKLineView other;
    ASSERT_TRUE(other.Create(CRect(0, 0, 300, 200), &frame, 2, 2));
    // The second page starts with another category and a watch-list block, so the checks below can
    // show that it gives up both for the first page's list.
    other.SetSymbol(kOtherCategoryCode, 0x080302, 0, 0);
    other.SetListBlock(true, L"Metals");
    // What showing a code once on each page asks for: its bars, again.
    const auto barRequests = [this] { return sandbox.history.klines.size() + sandbox.market.klines.size(); };
    std::size_t requestsBefore = barRequests();
    // Setting the codes again measures what one load of both pages costs. The test can then demand
    // exactly one load without knowing how many requests that takes.
    view.SetSymbol(kCode, kCategoryKey, -1, 0);
    other.SetSymbol(kOtherCategoryCode, 0x080302, -1, 0);
    const std::size_t requestsForBothPages = barRequests() - requestsBefore;
    ASSERT_GT(requestsForBothPages, 0U);
    LinkedPagesHost host;
    host.pages = {&view, &other};
    // The host comes in after the measurement, since with it in place a code shown on one page
    // would go to both.
    view.SetPageHost(&host);
    other.SetPageHost(&host);

    requestsBefore = barRequests();
    PressKey(VK_NEXT);
    // A page that loaded the code itself and then again through the host would go over this
    // number.
    EXPECT_EQ(barRequests() - requestsBefore, requestsForBothPages) << "each linked page asks for its bars once";
    for (const CKLineView* page : std::vector<const CKLineView*>{&view, &other}) {
        EXPECT_EQ(page->GetCodeId(), kSecondCode);
        EXPECT_EQ(page->GetCategoryKey(), kCategoryKey) << "this page's list";
        EXPECT_FALSE(page->IsListBlock());
    }
    EXPECT_EQ(host.shownElsewhere, std::vector<int>{kSecondCode}) << "the quote board and the tick list follow";

    // A product chosen on the title bar reaches the linked pages the same way, once each.
    requestsBefore = barRequests();
    // The chosen product is the third code, which neither page shows, so both have something to
    // load.
    view.ShowChosenSymbol(kThirdCode);
    EXPECT_EQ(barRequests() - requestsBefore, requestsForBothPages) << "each linked page asks for its bars once";
    for (const CKLineView* page : std::vector<const CKLineView*>{&view, &other}) {
        EXPECT_EQ(page->GetCodeId(), kThirdCode);
        EXPECT_EQ(page->GetCategoryKey(), kCategoryKey) << "the list stays";
    }
    EXPECT_EQ(host.shownElsewhere, (std::vector<int>{kSecondCode, kThirdCode}));
    // The pages hold a pointer to the host, and `view` outlives it, so both are detached before
    // the host goes.
    view.SetPageHost(nullptr);
    other.SetPageHost(nullptr);
}

TEST_F(ChartPageCommandsTest, ARemovedSymbolMovesThePageOnAndAnotherCodesRemovalDoesNothing)
{
    ShowChart();
    struct Case
    {
        int removed;
        int shownAfter;
    };
    // The first removal concerns a code that is not shown and must change nothing. The second
    // takes the shown code, and the page moves on to the next in its list.
    const Case cases[] = {{kSecondCode, kCode}, {kCode, kSecondCode}};
    for (const Case& c : cases) {
        // Only the notice is posted and the store keeps its products, so the second code is still
        // there to move on to.
        view.PostMessage(WM_DATA_NOTIFY, DN_TRADE_SYMBOL_DELETED, c.removed);
        pxr9::gui::MessagePump::ProcessPending();
        EXPECT_EQ(view.GetCodeId(), c.shownAfter) << "removed " << c.removed;
        EXPECT_EQ(view.GetSubscribedCode(), c.shownAfter) << "removed " << c.removed;
    }
}

TEST_F(ChartPageCommandsTest, ARemovedSymbolThatWasTheListsOnlyKnownCodeGivesWayToTheFirstCode)
{
    // The dictionary's first query code is the configured one when the trade side has it.
    sandbox.WriteClientSettings("[CONFIGVALUE]\nfirstqueryid=12\n");
    view.SetSymbol(kOtherCategoryCode, 0x080302, 0, 0);
    view.SetSymbol(kThirdCode, kCategoryKey, 0, 0);
    // With 12 as the one known code, the walk through the shown category finds nothing. The page
    // then has to leave the list and take the dictionary's first code.
    CTradeData::GetInstance()->ClearProducts();
    AddProduct(kOtherCategoryCode);
    view.PostMessage(WM_DATA_NOTIFY, DN_TRADE_SYMBOL_DELETED, kThirdCode);
    pxr9::gui::MessagePump::ProcessPending();
    EXPECT_EQ(view.GetCodeId(), kOtherCategoryCode);
    EXPECT_EQ(view.GetSubscribedCode(), kOtherCategoryCode) << "the new code's live quotes come";
    // The list changes along with the code. Otherwise the next step would start from a category
    // that does not hold it.
    EXPECT_EQ(view.GetCategoryKey(), 0x080302);
}

TEST_F(ChartPageCommandsTest, ThePeriodCycleRunsThroughTheTickChartAndAPeriodCommandShowsTheKLine)
{
    ShowChart();
    // An entry with `nShown` set, as the period cycle needs it.
    auto entry = [](int period) {
        KLinePeriodEntry e;
        e.nPeriod = period;
        e.nShown = 1;
        return e;
    };
    // The list is replaced by three entries so that the order is known. A period of 0 stands for
    // the tick chart, which puts it between the day and the week.
    CConfig::GetInstance()->m_vecPeriods = {entry(KLINE_DAY), entry(0), entry(KLINE_WEEK)};
    view.SetKLineType(KLINE_DAY);
    view.OnChartCommand(kCmdNextPeriod);
    EXPECT_EQ(view.GetChartMode(), kChartModeTick) << "the cycle's tick entry";
    view.OnChartCommand(kCmdNextPeriod);
    EXPECT_EQ(view.GetChartMode(), kChartModeKLine);
    EXPECT_EQ(view.GetKLineWnd().GetKLineType(), KLINE_WEEK);
    // From the week the cycle goes back to the tick entry, so the page must find its place from
    // the K-line period shown.
    view.OnChartCommand(kCmdPreviousPeriod);
    EXPECT_EQ(view.GetChartMode(), kChartModeTick);

    // The intraday chart has no place in the cycle; a period command shows the K-line chart in it.
    ShowMode(kChartModeIntraday);
    // Nothing may happen here: the intraday chart has no entry from which to find a next one.
    view.OnChartCommand(kCmdNextPeriod);
    EXPECT_EQ(view.GetChartMode(), kChartModeIntraday);
    view.OnChartCommand(50245); // four hours
    EXPECT_EQ(view.GetChartMode(), kChartModeKLine);
    EXPECT_EQ(view.GetKLineWnd().GetKLineType(), KLINE_4HOUR);
    PressKey(VK_ESCAPE); // Esc on the K-line chart goes back to the chart shown before
    EXPECT_EQ(view.GetChartMode(), kChartModeIntraday);
}

TEST_F(ChartPageCommandsTest, NextIndicatorOnTheIntradayChartStepsOnlyThroughTheFormulasItTakes)
{
    // By name the order is AAA, MACD, RSI. From RSI the walk comes round to AAA first, which the
    // intraday chart does not take, and so ends on MACD.
    AddFormula(L"AAA", L"A1:CLOSE;");
    AddFormula(L"MACD", L"DIF:EMA(CLOSE,12)-EMA(CLOSE,26);");
    AddFormula(L"RSI", L"R:CLOSE;");
    for (const wchar_t* shipped : {L"AAA", L"MACD", L"RSI"})
        CData::GetInstance()->GetKLineData().GetFormulas().GetFormula(shipped)->m_fixed.builtIn = 1;
    ShowChart();
    ShowMode(kChartModeIntraday);
    CFenShiWnd& intraday = view.GetFenShiWnd();
    // The starting formula is set and then asserted, so the steps do not depend on what the chart
    // chose at first.
    intraday.SetIndicator(L"MACD");
    ASSERT_EQ(intraday.GetActivePaneIndicator(), CString(L"MACD"));
    view.OnChartCommand(kCmdNextPaneIndicator);
    EXPECT_EQ(intraday.GetActivePaneIndicator(), CString(L"RSI"));
    view.OnChartCommand(kCmdNextPaneIndicator);
    EXPECT_EQ(intraday.GetActivePaneIndicator(), CString(L"MACD")) << "AAA is not the intraday chart's";
}

// What the K-line chart, the drawing palette and the page's bar switches show, as the commands
// below may change it.
struct KLineShown
{
    int overlay;
    bool crossHair;
    CString paneIndicator;
    bool palette;
    std::int32_t infoBar;
    std::int32_t indicatorBar;
    // Compares all the members, so a change in one of them is enough to count as an effect.
    bool operator==(const KLineShown&) const = default;
};

TEST_F(ChartPageCommandsTest, ChartCommandsActOnlyOnTheChartShown)
{
    AddFormula(L"MACD", L"DIF:EMA(CLOSE,12)-EMA(CLOSE,26);");
    AddFormula(L"RSI", L"R:CLOSE;");
    DeliverDays(60, RisingBar);
    ShowChart();
    CKLineWnd& kline = view.GetKLineWnd();
    kline.SetIndicatorByName(L"MACD");
    ASSERT_EQ(kline.GetActivePaneIndicator(), CString(L"MACD"));
    // The palette may not have a window yet. Its handle is tested first, and only then its
    // visibility.
    const auto shown = [&] {
        const CDlgDrawTool& palette = view.GetDrawing()->Palette();
        return KLineShown{
            kline.GetZhiBiaoOverlay(),          kline.IsCrossHair(),
            kline.GetActivePaneIndicator(),     palette.GetSafeHwnd() != nullptr && palette.IsWindowVisible(),
            view.GetPageFields().infoBarSwitch, view.GetPageFields().indicatorBarSwitch};
    };
    // On the K-line chart the same commands do act, which shows that the cases without an effect
    // fail to act because of the mode and not because of the command.
    const struct
    {
        int mode;
        UINT command;
        bool acts; // on the K-line chart, the palette or the page's bars
    } cases[] = {
        // The hidden K-line chart behind the full tick list and the tick chart is left alone.
        {kChartModeFullTickList, kCmdIndicatorOverlay, false},
        {kChartModeFullTickList, kCmdCrossHair, false},
        {kChartModeFullTickList, kCmdNextPaneIndicator, false},
        {kChartModeFullTickList, kCmdPreviousPaneIndicator, false},
        {kChartModeFullTickList, pxr9::widgets::kCmdDrawingPalette, false},
        {kChartModeFullTickList, kCmdInfoBar, false},
        {kChartModeFullTickList, kCmdIndicatorBar, false},
        {kChartModeTick, kCmdIndicatorOverlay, false},
        {kChartModeTick, kCmdCrossHair, false},
        {kChartModeIntraday, kCmdIndicatorOverlay, false},
        {kChartModeIntraday, kCmdCrossHair, false},
        {kChartModeKLine, kCmdIndicatorOverlay, true},
        {kChartModeKLine, kCmdCrossHair, true},
        {kChartModeKLine, kCmdNextPaneIndicator, true},
        {kChartModeKLine, pxr9::widgets::kCmdDrawingPalette, true},
        {kChartModeKLine, kCmdInfoBar, true},
        {kChartModeKLine, kCmdIndicatorBar, true},
    };
    for (const auto& c : cases) {
        ShowMode(c.mode);
        // The state is taken after the chart has been switched, so what the switch itself changes
        // is not put down to the command. Effects of earlier cases may remain, since only the
        // difference across one command counts.
        const KLineShown before = shown();
        view.OnChartCommand(c.command);
        pxr9::gui::MessagePump::ProcessPending();
        EXPECT_EQ(!(shown() == before), c.acts) << "mode " << c.mode << ", command " << c.command;
    }
    // One of the cases opened the palette, a window of its own, so it is put away at the end.
    view.GetDrawing()->Palette().ShowWindow(SW_HIDE);
}

TEST_F(ChartPageCommandsTest, TheDatePickerOpensOnTodayAndShowsThePickedDay)
{
    ShowChart();
    ShowMode(kChartModeIntraday);
    constexpr std::time_t kToday = 1738584000; // 2025-02-03 12:00 UTC, before the quote server's day
    // While this clock lives the time stands still, so the day the picker opens on does not depend
    // on when the test runs.
    pxr9::core::ManualClock clock(kToday);
    std::optional<SYSTEMTIME> opened;
    // The timer is set before the command because the picker runs its own message loop and
    // OnChartCommand does not return until it closes. The timer fires inside that loop.
    QTimer::singleShot(0, [&opened] {
        for (const HWND window : CollectDialogWindows()) {
            if (auto* dialog = dynamic_cast<CSelectDayDlg*>(CWnd::FromHandle(window)); dialog != nullptr) {
                SYSTEMTIME day{};
                // The day is recorded before OK, straight from the calendar, so it is the one the
                // picker opened on.
                if (dialog->m_calendar.GetCurSel(&day))
                    opened = day;
                dialog->SendMessage(WM_COMMAND, IDOK, 0);
                return;
            }
        }
    });
    view.OnChartCommand(kCmdPickDay);
    ASSERT_TRUE(opened.has_value()) << "the date picker opened";
    EXPECT_EQ(opened->wYear, 2025);
    EXPECT_EQ(opened->wMonth, 2);
    EXPECT_EQ(opened->wDay, 3);
    // The chosen date is the start of the day: noon at 1738584000 less 43200 seconds.
    EXPECT_EQ(view.GetFenShiWnd().GetChosenDate(), 1738540800) << "2025-02-03 00:00 UTC";
    EXPECT_EQ(view.GetFenShiWnd().GetDayCount(), 1);
}

TEST_F(ChartPageCommandsTest, ANewDisplayTimeZoneRelabelsTheWholeTimeAxis)
{
    DeliverDays(120, RisingBar);
    ShowChart();
    const int zone = pxr9::marketdata::GetDisplayTimeZone();
    const QImage before = Paint();
    // The new zone lies on the other side of zero, so it differs from the present one by at least
    // five hours, whichever that is.
    SetTimeZoneSetting(zone >= 0 ? -5 : 8); // as the settings dialog sets it: the bars' days move
    pxr9::gui::MessagePump::ProcessPending();
    const QImage after = Paint();
    // The zone is set back as soon as both pictures are taken, because the setting belongs to the
    // whole process.
    SetTimeZoneSetting(zone);
    pxr9::gui::MessagePump::ProcessPending();
    // The labels of the left half of the axis (far from the newest bar) are written anew.
    const KLineGeometry& g = view.GetKLineWnd().Geometry();
    // Counts the pixels that differ in the top 15 rows of the time strip. A chart that redrew the
    // newest end alone would leave this half unchanged.
    int changed = 0;
    for (int y = g.timeStripTop; y < g.timeStripTop + 15; ++y) {
        for (int x = g.GetPlotLeft(); x < (g.GetPlotLeft() + g.GetPlotRight()) / 2; ++x)
            changed += PixelAt(before, x, y) != PixelAt(after, x, y) ? 1 : 0;
    }
    EXPECT_GT(changed, 0);
}

TEST_F(ChartPageCommandsTest, ANewPageShowsMacdInItsFirstPaneOnlyWhileTheTraderKeepsItShown)
{
    AddFormula(L"BAND", L"B:CLOSE;"); // drawn over the bars: never a pane's
    AddFormula(L"MACD", L"DIF:EMA(CLOSE,12)-EMA(CLOSE,26);");
    AddFormula(L"RSI", L"R:CLOSE;");
    auto& formulas = CData::GetInstance()->GetKLineData().GetFormulas();
    // BAND comes first by name and is a common indicator too. Only `mainChart` keeps it out of the
    // pane, so a page that ignored that flag would show it in both checks.
    formulas.GetFormula(L"BAND")->m_fixed.mainChart = 1;
    formulas.GetFormula(L"BAND")->m_fixed.common = 1;
    formulas.GetFormula(L"RSI")->m_fixed.common = 1;
    const auto firstPaneOfANewPage = [this] {
        // The last chart's state is cleared so that the new page has to choose its indicator
        // afresh. The page is gone when the function returns, so it hands back the name and not
        // the indicator.
        CKLineWnd::ClearLastState();
        CKLineView page;
        EXPECT_TRUE(page.Create(CRect(0, 0, 600, 400), &frame, 2, 3));
        const IndicatorObject* indicator = page.GetKLineWnd().GetPaneIndicator(1);
        return indicator != nullptr ? indicator->Name() : CString();
    };
    formulas.GetFormula(L"MACD")->m_fixed.common = 1;
    EXPECT_EQ(firstPaneOfANewPage(), CString(L"MACD"));
    // With MACD off the common ones and BAND barred from panes, RSI is the one formula left to
    // take.
    formulas.GetFormula(L"MACD")->m_fixed.common = 0; // taken off the common indicators
    EXPECT_EQ(firstPaneOfANewPage(), CString(L"RSI")) << "the first shown pane formula instead";
}

TEST_F(ChartPageCommandsTest, TheTradeViewsRefreshNamesTheProductOnTheTitleBarAgain)
{
    ShowChart();
    view.GetTitleWnd().SwitchProduct(kSecondCode); // a stale name
    view.PostMessage(WM_DATA_NOTIFY, DN_TRADE_VIEWS, 0);
    pxr9::gui::MessagePump::ProcessPending();
    // The title bar was given the second code while the page itself still showed the first. The
    // refresh has to take the name from the page.
    EXPECT_EQ(view.GetTitleWnd().GetProductCode(), kCode);
}

} // namespace
} // namespace pxr9::kline::testing
