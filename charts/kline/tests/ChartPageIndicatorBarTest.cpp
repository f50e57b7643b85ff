// The chart page's indicator bar under its chart: its place and switch, its tabs for the chart's
// panes, a click on a tab and the indicator items of the main view's chart menus putting their
// formula on the chart, and pictures of the page with its bar in both themes.

#include "KLineChartFixture.h"
#include "testsupport/SourceTree.h"

#include "charts/drawing/ChartModes.h"
#include "charts/kline/ChartCommands.h"
#include "foundation/ColorManager.h"
#include "formula/FormularContent.h"
#include "foundation/UserUsageHabit.h"
#include "outside/glossa/TextRes.h"
#include "ui/LangPublic.h"

#include <QDir>
#include <QGuiApplication>

#include <cmath>
#include <utility>

namespace pxr9::kline::testing {
namespace {

using pxr9::ui::testing::Click;
using pxr9::ui::testing::PixelAt;
using pxr9::widgets::IndicatorTab;
using pxr9::widgets::kModeButtonsRight;
using pxr9::widgets::kTabSlot;

constexpr int kBarHeight = 17;

// Formulas offered on the bar (marked to be shown): two drawn over the bars, three in panes.
void AddShownFormulas()
{
    AddFormula(L"MA", L"MA5:MA(CLOSE,5);");
    AddFormula(L"BOLL", L"MID:MA(CLOSE,20);");
    AddFormula(L"VOL", L"VOL,VOLSTICK;");
    AddFormula(L"MACD", L"DIF:EMA(CLOSE,12)-EMA(CLOSE,26);");
    AddFormula(L"KDJ", L"K:SMA((CLOSE-LLV(LOW,9))/(HHV(HIGH,9)-LLV(LOW,9))*100,3,1);");
    auto& formulas = CData::GetInstance()->GetKLineData().GetFormulas();
    for (const wchar_t* name : {L"MA", L"BOLL", L"VOL", L"MACD", L"KDJ"}) {
        CFormularContent* formula = formulas.GetFormula(name);
        ASSERT_NE(formula, nullptr);
        formula->m_fixed.common = 1;
        const CString main(name);
        formula->m_fixed.mainChart = main == L"MA" || main == L"BOLL" ? 1 : 0;
    }
}

std::vector<CString> SelectedTabs(const std::vector<IndicatorTab>& tabs)
{
    std::vector<CString> names;
    for (const IndicatorTab& tab : tabs) {
        if (tab.selected) {
            names.push_back(tab.name);
        }
    }
    return names;
}

class ChartPageIndicatorBar : public KLineChartFixture
{
protected:
    void SetUp() override
    {
        KLineChartFixture::SetUp();
        CConfig::GetInstance()->m_strUserName = L"80001"; // settings are kept for a trader
        AddShownFormulas();
        DeliverDays(120, RisingBar);
        view.OnChartCommand(kCmdIndicatorBar); // the fixture turned it off
        ShowChart();
        CKLineWnd& kline = view.GetKLineWnd();
        kline.SetPaneCount(3);
        kline.SetIndicator(1, L"VOL");
        kline.SetIndicator(2, L"MACD");
        kline.AddMainIndicator(L"MA");
        pxr9::gui::MessagePump::ProcessPending();
    }

    // The index of a tab by its name; -1 when the bar has none.
    int TabIndex(const CString& name)
    {
        const auto& tabs = view.GetIndicatorBar().GetTabs();
        for (std::size_t i = 0; i < tabs.size(); ++i) {
            if (tabs[i].name == name) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    // Clicks the tab through the page's window, as the trader does.
    void ClickTab(const CString& name)
    {
        const int index = TabIndex(name);
        ASSERT_GE(index, 0) << name.ToUtf8();
        Click(view.GetScreen(), kModeButtonsRight + kTabSlot * index + 20, 400 - kBarHeight / 2);
        pxr9::gui::MessagePump::ProcessPending();
    }
};

TEST_F(ChartPageIndicatorBar, StandsUnderTheChartWhileItsSwitchIsOnAndTheLayoutKeepsTheSwitch)
{
    const CKLineWnd& kline = view.GetKLineWnd();
    EXPECT_EQ(view.GetPageFields().indicatorBarSwitch, 1);
    EXPECT_EQ(kline.GetIndicatorBarState(), 1);
    EXPECT_EQ(kline.Geometry().height, 400 - kBarHeight);
    const int chartHeight = kline.Geometry().height;

    view.OnChartCommand(kCmdIndicatorBar);
    EXPECT_EQ(view.GetPageFields().indicatorBarSwitch, 0);
    EXPECT_EQ(kline.GetIndicatorBarState(), 0);
    EXPECT_EQ(kline.Geometry().height, 400) << "the chart takes the bar's rows";

    // A page made from the saved layout has its bar off too; turned on, the chart gives the rows back.
    CKLineView restored;
    ASSERT_TRUE(restored.Create(CRect(0, 0, 600, 400), &frame, 1, 2));
    restored.LoadLayout(view.SaveLayout());
    EXPECT_EQ(restored.GetPageFields().indicatorBarSwitch, 0);
    EXPECT_EQ(restored.GetKLineWnd().Geometry().height, 400);
    restored.OnChartCommand(kCmdIndicatorBar);
    EXPECT_EQ(restored.GetKLineWnd().Geometry().height, chartHeight);
}

// The information bar beside the chart and the indicator bar under it are the trader's choice for
// every chart page: a page already open follows a switch made on another, and a page made after it
// starts with the bars as they were left.
TEST_F(ChartPageIndicatorBar, AnOpenPageFollowsABarSwitchAndANewPageStartsWithIt)
{
    // Where the chart ends: the information bar stands at its right, the indicator bar under it (the
    // title bar above it is each page's own).
    const auto chartEnd = [](CKLineView& page) {
        const CRect chart = page.GetScreen().GetChildRect(&page.GetKLineWnd());
        return std::pair(chart.right, chart.bottom);
    };
    // Pages wide enough for the information bar beside their chart.
    const CRect wide(0, 0, 900, 400);
    CKLineView page;
    ASSERT_TRUE(page.Create(wide, &frame, 2, 2));
    CKLineView open;
    ASSERT_TRUE(open.Create(wide, &frame, 3, 3));
    const auto withBars = chartEnd(page);
    ASSERT_EQ(chartEnd(open), withBars);
    for (const UINT command : {kCmdIndicatorBar, kCmdInfoBar}) {
        SCOPED_TRACE(command);
        page.OnChartCommand(command);
        const auto switched = chartEnd(page);
        ASSERT_NE(switched, withBars) << "the chart takes the bar's place";
        pxr9::gui::MessagePump::ProcessPending();
        EXPECT_EQ(chartEnd(open), switched) << "the open page follows";
        {
            CKLineView created;
            ASSERT_TRUE(created.Create(wide, &frame, 4, 4));
            EXPECT_EQ(chartEnd(created), switched) << "a new page takes the last choice";
        }
        open.OnChartCommand(command); // switched back on the other page
        pxr9::gui::MessagePump::ProcessPending();
        EXPECT_EQ(chartEnd(page), withBars) << "and this page follows it";
        EXPECT_EQ(chartEnd(open), withBars);
    }
}

TEST_F(ChartPageIndicatorBar, TabsListTheShownFormulasAndMarkWhatTheChartShows)
{
    CKLineWnd& kline = view.GetKLineWnd();
    const std::vector<IndicatorTab>& tabs = view.GetIndicatorBar().GetTabs();
    std::vector<CString> names;
    for (const IndicatorTab& tab : tabs) {
        names.push_back(tab.name);
    }
    EXPECT_EQ(names, (std::vector<CString>{L"BOLL", L"KDJ", L"MA", L"MACD", L"VOL"}));
    // MA over the bars; the active pane is the first indicator pane, VOL's, until another is chosen.
    EXPECT_EQ(SelectedTabs(tabs), (std::vector<CString>{L"MA", L"VOL"}));

    // Another active pane, chosen in the chart: its indicator is marked instead.
    const KLineGeometry& g = kline.Geometry();
    kline.SelectAt(g.GetPlotLeft() + 5, g.GetPaneDrawTop(2) + 3);
    EXPECT_EQ(SelectedTabs(tabs), (std::vector<CString>{L"MA", L"MACD"}));
    // Taking MA off in the chart unmarks it.
    kline.RemoveMainIndicator(L"MA");
    EXPECT_EQ(SelectedTabs(tabs), (std::vector<CString>{L"MACD"}));
}

TEST_F(ChartPageIndicatorBar, AClickOnATabPutsItsIndicatorOnTheActivePaneOfThePage)
{
    CKLineWnd& kline = view.GetKLineWnd();
    ClickTab(L"KDJ");
    EXPECT_EQ(kline.GetActivePaneIndicator(), CString(L"KDJ"));
    ASSERT_NE(kline.GetPaneIndicator(1), nullptr);
    EXPECT_EQ(kline.GetPaneIndicator(1)->Name(), CString(L"KDJ"));
    EXPECT_EQ(kline.GetPaneIndicator(2)->Name(), CString(L"MACD")) << "only the active pane changes";
    EXPECT_EQ(SelectedTabs(view.GetIndicatorBar().GetTabs()), (std::vector<CString>{L"KDJ", L"MA"}));
    EXPECT_EQ(CUserUsageHabit::GetInstance()->GetKLineViewCount(1), 3);

    // A main-chart tab goes over the bars; clicked again it comes off.
    ClickTab(L"BOLL");
    ASSERT_EQ(kline.GetMainIndicators().size(), 1u);
    EXPECT_EQ(kline.GetMainIndicators()[0]->Name(), CString(L"BOLL"));
    ClickTab(L"BOLL");
    EXPECT_TRUE(kline.GetMainIndicators().empty());
    EXPECT_EQ(SelectedTabs(view.GetIndicatorBar().GetTabs()), std::vector<CString>{L"KDJ"});
}

TEST_F(ChartPageIndicatorBar, OnTheIntradayChartTheBarOffersOnlyTheFormulasThatChartTakes)
{
    // The shipped formulas, of which the intraday chart takes VOL, MACD and KDJ, and one of the
    // trader's own, which every chart takes.
    auto& formulas = CData::GetInstance()->GetKLineData().GetFormulas();
    for (const wchar_t* name : {L"MA", L"BOLL", L"VOL", L"MACD", L"KDJ"})
        formulas.GetFormula(name)->m_fixed.builtIn = 1;
    AddFormula(L"MINE", L"M:CLOSE-OPEN;");
    formulas.GetFormula(L"MINE")->m_fixed.common = 1;
    formulas.GetFormula(L"MINE")->m_fixed.builtIn = 0;
    const auto tabNames = [this] {
        std::vector<CString> names;
        for (const IndicatorTab& tab : view.GetIndicatorBar().GetTabs())
            names.push_back(tab.name);
        return names;
    };
    view.OnChartCommand(kCmdIntradayChart);
    pxr9::gui::MessagePump::ProcessPending();
    ASSERT_EQ(view.GetChartMode(), pxr9::charts::kChartModeIntraday);
    EXPECT_EQ(tabNames(), (std::vector<CString>{L"KDJ", L"MACD", L"MINE", L"VOL"}));
    // A tab clicked there goes on the intraday chart's active pane.
    ClickTab(L"KDJ");
    EXPECT_EQ(view.GetFenShiWnd().GetActivePaneIndicator(), CString(L"KDJ"));
    EXPECT_EQ(view.GetKLineWnd().GetPaneIndicator(1)->Name(), CString(L"VOL")) << "the K-line chart keeps its own";
    // Back on the K-line chart the bar offers every shown formula again.
    view.OnChartCommand(kCmdKLineChart);
    pxr9::gui::MessagePump::ProcessPending();
    EXPECT_EQ(tabNames(), (std::vector<CString>{L"BOLL", L"KDJ", L"MA", L"MACD", L"MINE", L"VOL"}));
}

TEST_F(ChartPageIndicatorBar, IndicatorItemsOfTheChartMenusPutTheirFormulaOn)
{
    // The main view numbers the items by name: main-chart formulas from 41000, the marked ones
    // from 42000 (main chart) and 42500 (panes), pane formulas by group from 43000.
    struct Item
    {
        UINT command;
        const wchar_t* formula;
    };
    const Item items[] = {{41000, L"BOLL"}, {43000, L"KDJ"}, {42500 + 1, L"MACD"}, {41001, L"MA"}};
    CKLineWnd& kline = view.GetKLineWnd();
    for (const Item& item : items) {
        view.SendMessage(WM_COMMAND, item.command, 0);
        const bool main = CString(item.formula) == L"BOLL" || CString(item.formula) == L"MA";
        if (main) {
            ASSERT_FALSE(kline.GetMainIndicators().empty()) << item.command;
            EXPECT_EQ(kline.GetMainIndicators().back()->Name(), CString(item.formula)) << item.command;
        } else {
            EXPECT_EQ(kline.GetActivePaneIndicator(), CString(item.formula)) << item.command;
        }
        const int tab = TabIndex(item.formula);
        ASSERT_GE(tab, 0);
        EXPECT_EQ(view.GetIndicatorBar().GetTabs()[static_cast<std::size_t>(tab)].selected, 1)
            << "the tabs are listed again after " << item.command;
    }
    // An id no item carries changes nothing.
    const CString before = kline.GetActivePaneIndicator();
    view.SendMessage(WM_COMMAND, 43000 + 40, 0);
    EXPECT_EQ(kline.GetActivePaneIndicator(), before);
}

TEST_F(ChartPageIndicatorBar, TheBarsButtonsFollowTheLanguage)
{
    CopyLanguageTables(sandbox);
    CTextRes::DestroyInstance();
    CLangPublic::FreeLanguage();
    ASSERT_TRUE(CLangPublic::GetInstance()->SetLanguage(0));
    CKLineView page; // registers with the language object made just now
    ASSERT_TRUE(page.Create(CRect(0, 0, 600, 400), &frame, 1, 2));
    page.SetSymbol(kCode, kCategoryKey, 0, 0);
    const double ratio = qGuiApp->devicePixelRatio();
    const auto buttons = [&page, ratio] {
        page.GetScreen().UpdateWindow();
        pxr9::gui::MessagePump::ProcessPending();
        return pxr9::gui::GrabWindow(page.GetScreen())
            .copy(0, qRound((400 - kBarHeight) * ratio), qRound(kModeButtonsRight * ratio), qRound(kBarHeight * ratio));
    };
    const QImage chinese = buttons();
    ASSERT_TRUE(CLangPublic::GetInstance()->SetLanguage(2));
    pxr9::gui::MessagePump::ProcessPending();
    EXPECT_NE(buttons(), chinese) << "the mode buttons are written again in English";
}

// Relative luminance contrast of two colours (WCAG).
double Contrast(COLORREF a, COLORREF b)
{
    const auto luminance = [](COLORREF c) {
        const auto channel = [](int v) {
            const double s = v / 255.0;
            return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(GetRValue(c)) + 0.7152 * channel(GetGValue(c)) + 0.0722 * channel(GetBValue(c));
    };
    const double la = luminance(a) + 0.05;
    const double lb = luminance(b) + 0.05;
    return la > lb ? la / lb : lb / la;
}

// The pixels in `rect` that differ from `background` by more than a little in any channel.
int InkPixels(const QImage& picture, const CRect& rect, COLORREF background)
{
    int ink = 0;
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x) {
            const COLORREF c = PixelAt(picture, x, y);
            const int d = std::abs(GetRValue(c) - GetRValue(background)) +
                          std::abs(GetGValue(c) - GetGValue(background)) +
                          std::abs(GetBValue(c) - GetBValue(background));
            ink += d > 60 ? 1 : 0;
        }
    }
    return ink;
}

TEST_F(ChartPageIndicatorBar, PicturesOfThePageWithItsBarInBothThemes)
{
    CopyLanguageTables(sandbox); // the mode and settings buttons' texts
    CTextRes::DestroyInstance();
    CLangPublic::FreeLanguage();
    const double ratio = qGuiApp->devicePixelRatio();
    const QString folder = QString::fromStdString(pxr9::testing::PictureFolder("kline").string());
    QDir().mkpath(folder);
    const int top = 400 - kBarHeight;
    AddFormula(L"PRICEOSC", L"A:CLOSE-OPEN;"); // a name wider than its tab
    CData::GetInstance()->GetKLineData().GetFormulas().GetFormula(L"PRICEOSC")->m_fixed.common = 1;
    for (const int theme : {CColorManager::kDarkTheme, CColorManager::kLightTheme}) {
        ApplyTheme(theme);
        view.GetIndicatorBar().UpdateIndicatorList();
        const QImage picture = Paint();
        // The picture has device pixels; the bar's places are in the page's pixels.
        const auto at = [&picture, ratio](int x, int y) {
            return PixelAt(picture, qRound(x * ratio), qRound(y * ratio));
        };
        const auto ink = [&picture, ratio](const CRect& rect, COLORREF fill) {
            return InkPixels(picture,
                             CRect(qRound(rect.left * ratio), qRound(rect.top * ratio), qRound(rect.right * ratio),
                                   qRound(rect.bottom * ratio)),
                             fill);
        };
        const QString name = QString("%1/page-indicator-bar-%2-%3x.png")
                                 .arg(folder, theme == CColorManager::kDarkTheme ? "dark" : "light")
                                 .arg(qRound(ratio * 100));
        EXPECT_TRUE(picture.save(name)) << name.toStdString();

        const CColorManager& colours = *CColorManager::GetInstance();
        const COLORREF bar = colours.GetColor(59);
        const COLORREF selected = colours.GetColor(61);
        const COLORREF text = colours.GetColor(64);
        const COLORREF selectedText = colours.GetColor(65);
        EXPECT_GE(Contrast(text, bar), 4.5) << "theme " << theme;
        EXPECT_GE(Contrast(selectedText, selected), 2.5) << "theme " << theme;
        // The bar's rows under the chart: the fill at the right end, a marked tab's fill, the
        // first mode button (the shown list) marked.
        EXPECT_EQ(at(595, top + 2), bar) << "theme " << theme;
        const int vol = TabIndex(L"VOL");
        ASSERT_GE(vol, 0);
        const int volLeft = kModeButtonsRight + kTabSlot * vol;
        EXPECT_EQ(at(volLeft + 1, top + 1), selected) << "theme " << theme;
        EXPECT_EQ(at(1, top + 1), selected) << "theme " << theme;
        EXPECT_EQ(at(kModeButtonsRight - 2, top + 1), bar) << "theme " << theme;
        // Every drawn tab carries its name, inside its own slot.
        const auto& tabs = view.GetIndicatorBar().GetTabs();
        for (std::size_t i = 0; i < tabs.size(); ++i) {
            const int left = kModeButtonsRight + kTabSlot * static_cast<int>(i);
            const COLORREF fill = tabs[i].selected ? selected : bar;
            EXPECT_GT(ink(CRect(left, top, left + 50, 400), fill), 8) << tabs[i].name.ToUtf8() << " theme " << theme;
            EXPECT_EQ(at(left + 50, top + 8), bar) << "the gap after " << tabs[i].name.ToUtf8();
        }
        // The mode buttons and the settings button carry their texts.
        EXPECT_GT(ink(CRect(0, top, 61, 400), selected), 8) << "theme " << theme;
        EXPECT_GT(ink(CRect(61, top, kModeButtonsRight, 400), bar), 8) << "theme " << theme;
        const CRect settings = view.GetIndicatorBar().GetSlots().settingsRect;
        EXPECT_GT(ink(CRect(settings.left, top, settings.right, 400), bar), 8) << "theme " << theme;
    }
    ApplyTheme(CColorManager::kDarkTheme);
}

} // namespace
} // namespace pxr9::kline::testing
