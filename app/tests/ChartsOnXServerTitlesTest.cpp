// End-to-end on a real X server: what the chart page of the terminal PXR9 names and offers, against
// pxr9-sim, driven with the keyboard and the mouse as a trader drives it.

#include "app/tests/ChartsOnXServer.h"
#include "charts/widgets/ZhiBiaoSwitchWnd.h"
#include "platform/gui/Font.h"
#include "platform/gui/GdiData.h"

namespace pxr9::app::testing {
namespace {

// A point of the intraday chart's price pane (a right click there opens the chart's menu).
const QPoint kIntradayPoint(700, 400);
// The date picker's caption ("选择日期").
const char* const kPickDayTitle = "^\u9009\u62E9\u65E5\u671F$";
// The product's name in the chart's title bar, left of its drop-down arrow.
const QRect kProductName(338, 97, 112, 22);
// The product the default page charts, as the board names it in Chinese and in English.
const QString kChineseName = QString::fromUtf16(u"\u73B0\u8D27\u9EC4\u91D1");
const QString kEnglishName = QStringLiteral("Spot Gold");
// Its trade code, which a title bar naming products by their trade records shows.
const QString kTradeCode = QStringLiteral("XAUUSD");
// The System menu, its language submenu (first) and that submenu's English item (third).
const QPoint kSystemMenu(250, 16);
constexpr int kEnglishDowns = 2;
// The indicator bar under the page's charts: its left end, the middle of its row, and its colours
// (the bar's and a selected tab's background).
constexpr int kBarLeft = 336;
constexpr int kBarMiddle = 737;
constexpr int kBarHalfHeight = 7;
const QColor kBarBackground(0x2F, 0x37, 0x40);
const QColor kSelectedTab(0x43, 0x5E, 0x7A);
// The start of the title row of the tick chart's indicator pane: the indicator's name.
const QRect kPaneIndicatorName(336, 603, 60, 14);

// The indicator manager in the Tools menu, counted with the Down key; the manager's caption
// ("指标管理") and its New button.
constexpr int kIndicatorManagerDowns = 3;
const char* const kManagerTitle = "^\u6307\u6807\u7BA1\u7406$";
const QPoint kNewFormulaButton(461, 117);
const QPoint kCloseManagerButton(461, 372);
// The formula editor's caption ("指标公式编辑器"), its "常用指标" box, its "主图叠加" choice (over the
// prices; its own pane is chosen at first), its formula text and its OK button.
const char* const kEditorTitle = "^\u6307\u6807\u516C\u5F0F\u7F16\u8F91\u5668$";
const QPoint kCommonBox(257, 79);
const QPoint kOverThePricesChoice(362, 79);
const QPoint kFormulaText(295, 384);
const QPoint kEditorOk(541, 22);
// A formula of the trader's that marks each rising bar with icon 1 (an arrow) hanging from its
// high, between two lines well above and below the bars; its name sorts first among the common
// formulas, so that its tab is the bar's first.
const char* const kIconFormulaName = "AICON";
const char* const kIconFormulaText = "UP:HIGH*1.05;DN:LOW*0.95;RISE:DRAWICON(CLOSE>OPEN,HIGH,1);";
// A formula of the trader's drawn over the prices, whose name also sorts first.
const char* const kPriceFormulaName = "AMID";
const char* const kPriceFormulaText = "MID:(HIGH+LOW)/2;";
// The page's plot, where the icons are looked for, and how many of them the K-line's view shows
// whole at least (the icons of neighbouring rising bars overlap; about ten stand clear).
const QRect kChartPlot(336, 120, 660, 610);
constexpr int kIconsShown = 5;
constexpr int kIconSide = 15;

// The title bar's font: the program's CFont of 18 pixels, "微软雅黑".
QFont TitleBarFont()
{
    CFont font;
    font.CreateFont(18, 0, 0, 0, 400, FALSE, FALSE, FALSE, 136, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, 2, 0x20,
                    L"\u5FAE\u8F6F\u96C5\u9ED1");
    LOGFONT logFont{};
    font.GetLogFont(&logFont);
    return pxr9::gui::detail::MakeFont(logFont);
}

// Icon 1 of the formula icons as the program ships it.
QImage FirstFormulaIcon()
{
    const QImage icons(QString::fromStdString((pxr9::testing::SourceDir() / "resources/img/drawicon.png").string()));
    return icons.copy(0, 0, kIconSide, kIconSide).convertToFormat(QImage::Format_ARGB32);
}

// Whether the shown colour is the wanted one, give or take the rounding of a drawn picture.
bool SameColour(QRgb shown, QRgb wanted)
{
    return std::abs(qRed(shown) - qRed(wanted)) + std::abs(qGreen(shown) - qGreen(wanted)) +
               std::abs(qBlue(shown) - qBlue(wanted)) <
           24;
}

// Whether the icon is drawn with its top-left corner at the point: its opaque pixels are there,
// and none of its colour where it is clear.
bool IconAt(const QImage& picture, const QImage& icon, int left, int top)
{
    const QRgb ink = icon.pixel(kIconSide / 2, kIconSide / 2);
    if (!SameColour(picture.pixel(left + kIconSide / 2, top + kIconSide / 2), ink))
        return false;
    for (int y = 0; y < kIconSide; ++y) {
        for (int x = 0; x < kIconSide; ++x) {
            const QRgb wanted = icon.pixel(x, y);
            const QRgb shown = picture.pixel(left + x, top + y);
            if ((qAlpha(wanted) == 255 && !SameColour(shown, wanted)) ||
                (qAlpha(wanted) == 0 && SameColour(shown, ink)))
                return false;
        }
    }
    return true;
}

// How many times the icon is drawn inside the box.
int IconsShown(const QImage& picture, const QImage& icon, const QRect& box)
{
    int count = 0;
    for (int top = box.top(); top + kIconSide <= box.bottom() + 1; ++top)
        for (int left = box.left(); left + kIconSide <= box.right() + 1; ++left)
            count += IconAt(picture, icon, left, top) ? 1 : 0;
    return count;
}

// The middle of the indicator bar's slot (its tabs, then the settings button).
QPoint SlotMiddle(int slot)
{
    return {kBarLeft + pxr9::widgets::kModeButtonsRight + pxr9::widgets::kTabSlot * slot + pxr9::widgets::kTabWidth / 2,
            kBarMiddle};
}

// Whether the slot holds text (a tab's name or the settings button's).
bool SlotWritten(const QImage& picture, int slot)
{
    const QPoint middle = SlotMiddle(slot);
    for (int y = middle.y() - kBarHalfHeight; y <= middle.y() + kBarHalfHeight; ++y)
        for (int x = middle.x() - pxr9::widgets::kTabWidth / 2; x < middle.x() + pxr9::widgets::kTabWidth / 2; ++x)
            if (Ink(picture.pixelColor(x, y), kBarBackground) && Ink(picture.pixelColor(x, y), kSelectedTab))
                return true;
    return false;
}

// Whether the slot is the selected tab (its background, not the bar's).
bool SlotSelected(const QImage& picture, int slot)
{
    const QPoint middle = SlotMiddle(slot);
    return picture.pixelColor(middle.x() - pxr9::widgets::kTabWidth / 2 + 2, middle.y() - kBarHalfHeight) ==
           kSelectedTab;
}

class ChartTitlesOnXServer : public ChartsOnXServer
{
protected:
    // Opens the date picker from the intraday chart's menu: its submenu "历史回忆(&H)", its item
    // "选择日期(&R)". The picker's window.
    std::optional<std::string> OpenDatePicker(const std::string& frame)
    {
        OpenMenu(frame, kIntradayPoint, 3);
        display.Key("h");
        display.Key("r");
        return display.WaitForWindow(kPickDayTitle);
    }

    // Opens a menu of the frame with a click at the point and waits until it is drawn beside it,
    // so that the keys that follow reach the menu.
    void OpenMenu(const std::string& frame, const QPoint& point, int button = 1)
    {
        const QRect beside(point + QPoint(8, 16), QSize(80, 40));
        const QImage before = display.Grab(frame).copy(beside);
        display.ClickIn(frame, point.x(), point.y(), button);
        const auto opened = [&](const QImage& picture) { return picture.copy(beside) != before; };
        ASSERT_TRUE(opened(WaitForPicture(frame, opened))) << "the menu opens";
    }

    // Writes the trader's formula in the indicator manager's editor, as a common indicator of its
    // own pane or over the prices, and closes the manager; false when a window did not come or go.
    bool WriteFormula(const std::string& frame, const std::string& name, const std::string& text,
                      bool overThePrices = false)
    {
        OpenMenu(frame, kChartToolsMenu);
        for (int down = 0; down < kIndicatorManagerDowns; ++down)
            display.Key("Down");
        display.Key("Return");
        const std::optional<std::string> manager = display.WaitForWindow(kManagerTitle);
        if (!manager)
            return false;
        SettledPicture(*manager);
        display.ClickIn(*manager, kNewFormulaButton.x(), kNewFormulaButton.y());
        const std::optional<std::string> editor = display.WaitForWindow(kEditorTitle);
        if (!editor)
            return false;
        SettledPicture(*editor);
        if (!WaitUntilActive(*editor))
            return false;
        display.Type(name); // into the name box, which has the focus
        display.ClickIn(*editor, kCommonBox.x(), kCommonBox.y());
        if (overThePrices)
            display.ClickIn(*editor, kOverThePricesChoice.x(), kOverThePricesChoice.y());
        display.ClickIn(*editor, kFormulaText.x(), kFormulaText.y());
        display.Type(text);
        SaveChartPicture(display.Grab(*editor), "x-charts-titles-5-formula-" + name + ".png");
        display.ClickIn(*editor, kEditorOk.x(), kEditorOk.y());
        if (!WaitUntilGone(*editor))
            return false;
        display.ClickIn(*manager, kCloseManagerButton.x(), kCloseManagerButton.y());
        return WaitUntilGone(*manager);
    }

    // The window's picture once two grabs a moment apart are the same.
    QImage SettledPicture(const std::string& window)
    {
        QImage previous;
        return WaitForPicture(window, [&previous](const QImage& picture) {
            const bool settled = picture == previous;
            previous = picture;
            return settled;
        });
    }
};

// The quote server's day is the latest the picker takes: a picker that opens on it cannot go a day
// further (Right), only back (Left).
TEST_F(ChartTitlesOnXServer, TheDatePickerOfTheIntradayChartOpensOnTheQuoteServersDay)
{
    const std::string frame = LogInToTheDayChart();
    ASSERT_FALSE(frame.empty());
    ShowIntradayChart(frame);
    const std::optional<std::string> picker = OpenDatePicker(frame);
    ASSERT_TRUE(picker) << "no date picker\n" << sandbox.RunLog();
    const QImage opened = SettledPicture(*picker);
    SaveChartPicture(opened, "x-charts-titles-1-date-picker.png");

    display.Key("Right");
    display.Key("Left");
    const QImage dayBefore = WaitForPicture(*picker, [&opened](const QImage& picture) { return picture != opened; });
    EXPECT_TRUE(dayBefore != opened) << "the day it opened on is the latest: Right stays, Left goes a day back";
    display.Key("Right");
    const QImage back = WaitForPicture(*picker, [&opened](const QImage& picture) { return picture == opened; });
    EXPECT_TRUE(back == opened) << "Right comes back to the day it opened on";
    display.Key("Escape");
}

// The title bar names the charted product as the board does, "现货黄金", and by its English name,
// "Spot Gold", not its trade code, once the System menu has switched the interface to English.
TEST_F(ChartTitlesOnXServer, TheTitleBarNamesTheProductInTheInterfaceLanguage)
{
    const std::string frame = LogInToTheDayChart();
    ASSERT_FALSE(frame.empty());
    const QImage chinese = display.Grab(frame);
    SaveChartPicture(chinese, "x-charts-titles-3-chinese.png");
    EXPECT_GT(TextMatch(chinese, kProductName, kChineseName, TitleBarFont()), kReadAs)
        << "in Chinese: " << kChineseName.toStdString();
    EXPECT_LT(TextMatch(chinese, kProductName, kEnglishName, TitleBarFont()), kReadAs);

    OpenMenu(frame, kSystemMenu);
    display.Key("Down");
    display.Key("Right");
    for (int down = 0; down < kEnglishDowns; ++down)
        display.Key("Down");
    display.Key("Return");
    // The open menus cover the name box until the switch has closed them: wait for the name itself.
    const QImage english = WaitForPicture(frame, [](const QImage& picture) {
        return TextMatch(picture, kProductName, kEnglishName, TitleBarFont()) > kReadAs;
    });
    SaveChartPicture(english, "x-charts-titles-4-english.png");
    EXPECT_GT(TextMatch(english, kProductName, kEnglishName, TitleBarFont()), kReadAs)
        << "in English: " << kEnglishName.toStdString();
    EXPECT_LT(TextMatch(english, kProductName, kChineseName, TitleBarFont()), kReadAs);
    EXPECT_LT(TextMatch(english, kProductName, kTradeCode, TitleBarFont()), kReadAs) << "not the trade code";
}

// The tick chart has no price-pane indicators and takes only the intraday formulas: every tab its
// indicator bar offers (all but the settings button after them) puts its indicator into the pane,
// whose title then names it; the trader's common formula drawn over the prices is not offered.
TEST_F(ChartTitlesOnXServer, EveryTabOfTheTickChartsIndicatorBarShowsItsIndicator)
{
    const std::string frame = LogInToTheDayChart();
    ASSERT_FALSE(frame.empty());
    ASSERT_TRUE(WriteFormula(frame, kPriceFormulaName, kPriceFormulaText, true)) << sandbox.RunLog();
    const QImage tick = ShowTickChart(frame, "x-charts-titles-2-tick.png");
    int written = 0;
    while (SlotWritten(tick, written))
        ++written;
    ASSERT_GT(written, 1) << "the bar shows its tabs and the settings button";
    QImage before = tick;
    for (int tab = 0; tab + 1 < written; ++tab) {
        const QPoint middle = SlotMiddle(tab);
        display.ClickIn(frame, middle.x(), middle.y());
        if (SlotSelected(before, tab))
            continue;
        const QImage after = WaitForPicture(frame, [&before](const QImage& picture) {
            return picture.copy(kPaneIndicatorName) != before.copy(kPaneIndicatorName);
        });
        SaveChartPicture(after, "x-charts-titles-tab-" + std::to_string(tab) + ".png");
        EXPECT_TRUE(after.copy(kPaneIndicatorName) != before.copy(kPaneIndicatorName)) << "tab " << tab;
        before = after;
    }
}

// A formula written in the indicator manager that draws icons (DRAWICON) shows them in the K-line's
// pane once its tab is chosen: the shipped icon, hanging from the high of the rising bars.
TEST_F(ChartTitlesOnXServer, ADrawIconFormulaFromTheIndicatorManagerDrawsItsIconsOnTheKLine)
{
    const std::string frame = LogInToTheDayChart();
    ASSERT_FALSE(frame.empty());
    ASSERT_TRUE(WriteFormula(frame, kIconFormulaName, kIconFormulaText)) << sandbox.RunLog();
    const QPoint firstTab = SlotMiddle(0);
    display.ClickIn(frame, firstTab.x(), firstTab.y());
    const QImage icon = FirstFormulaIcon();
    ASSERT_FALSE(icon.isNull());
    const QImage shown = WaitForPicture(
        frame, [&icon](const QImage& picture) { return IconsShown(picture, icon, kChartPlot) >= kIconsShown; });
    SaveChartPicture(shown, "x-charts-titles-6-icons.png");
    EXPECT_GE(IconsShown(shown, icon, kChartPlot), kIconsShown);
}

} // namespace
} // namespace pxr9::app::testing
