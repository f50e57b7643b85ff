// End-to-end on a real X server: the terminal PXR9 against pxr9-sim, with a window manager, used
// with the keyboard and the mouse as a trader uses it. What the broker did is read from its own
// book through its control channel; pictures of the screen land in build/bin/screenshots.

#include "app/DesktopCalculator.h"
#include "app/tests/ChartPictures.h"
#include "app/tests/ShellTestFolder.h"
#include "app/tests/TerminalOnXServer.h"
#include "login/windows/DlgLogin.h"
#include "login/windows/LoginLayout.h"
#include "testsupport/Deadline.h"
#include "testsupport/SourceTree.h"
#include "testsupport/OutsideBroker.h"
#include "testsupport/PdfText.h"
#include "testsupport/ProgramSandbox.h"
#include "testsupport/QrCodeText.h"
#include "testsupport/XDisplay.h"
#include "ui/TextAudit.h"
#include "workspace/PaneTreeBlob.h"
#include "workspace/WorkspaceTexts.h"

#include "formula/FormulaLibraryFile.h"
#include "formula/FormularContent.h"
#include "foundation/Config.h"
#include "foundation/QuoteColumnsLink.h"
#include "foundation/ReadableColour.h"
#include "foundation/WatchListDefaults.h"
#include "platform/core/Clock.h"
#include "platform/core/CodePage.h"
#include "platform/core/Profile.h"
#include "platform/core/Utf8.h"
#include "platform/core/Utf16Field.h"
#include "outside/stashbook/DefaultItems.h"
#include "outside/stashbook/StashbookTypes.h"
#include "outside/stashbook/UserStore.h"
#include "sim/lib/SymbolCatalog.h"

#include <QUrl>

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <ctime>
#include <cstdlib>
#include <cstring>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <list>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string_view>
#include <thread>
#include <tuple>

namespace pxr9::app::testing {
namespace {

// The status bar's time-zone list (the text it shows, left of its arrow), from the frame's right
// and bottom edges, and its size; the clock left of it changes every second and stays outside.
const QPoint kTimeZoneListFromRight(130, 26);
const QSize kTimeZoneListSize(100, 20);
// The bank-binding prompt's caption.
const char* const kPromptTitle = "^\u63D0\u793A$";
// The notice pop-up's caption ("最新公告") and the message centre's ("消息中心").
const char* const kNoticePopupTitle = "^\u6700\u65B0\u516C\u544A$";
// Its caption in the English interface.
const char* const kEnglishNoticePopupTitle = "^Broker notice$";
const char* const kMessageCentreTitle = "^\u6D88\u606F\u4E2D\u5FC3$";

// Where the System, Tools, Help and News menus sit in the main frame.
const QPoint kSystemMenu(250, 16);
const QPoint kToolsMenu(436, 16);
const QPoint kHelpMenu(498, 16);
const QPoint kNewsMenu(622, 16);
// The Charts menu (a chart page's analysis menu comes after it) and its picture item, and the
// Tools menu's indicator manager and calculator, counted with the Down key.
const QPoint kChartsMenu(312, 16);
constexpr int kSavePictureDowns = 2;
constexpr int kIndicatorManagerDowns = 3;
constexpr int kCalculatorDowns = 4;
// The English Tools menu's indicator manager, after the options, the column editor, the period order
// and the shortcut keys.
constexpr int kIndicatorManagerDownsEnglish = 5;
// The Trade menu (between the Charts and the Tools menus while no chart page adds its analysis menu)
// and its new-order item, its first.
const QPoint kTradeMenu(374, 16);
constexpr int kNewOrderDowns = 1;
// Its account-information item, the second, which shows the account window.
constexpr int kAccountInformationDowns = 2;
// The deposit and customer-centre items a real account's Trade menu offers after the new order and
// the account information; the English bar offers them first in its Columns menu.
constexpr int kDepositDowns = 3;
constexpr int kCustomerCentreDowns = 4;
constexpr int kColumnsDepositDowns = 1;
constexpr int kColumnsCustomerCentreDowns = 2;
// In the real environment the Trade menu's third item is the toolbar's configured deposit button.
constexpr int kTradeButtonItemDowns = 3;
// A point of the default page's chart, and where the chart submenu sits while the chart is active.
const QPoint kChartPoint(700, 400);
const QPoint kChartMenu(372, 16);
// The chart submenu's drawing-tools item, and how far right of it its popup's first tool is.
const QPoint kDrawToolsItem(403, 348);
constexpr int kFirstToolOffset = 130;
// The drawing-tool bar's caption ("画线工具"), and the window manager's caption height and border.
const char* const kDrawToolsTitle = "^\u753B\u7EBF\u5DE5\u5177$";
constexpr int kCaptionHeight = 30;
constexpr int kWindowBorder = 8;
// The calendar's place in the News menu, counted with the Down key (separators are skipped):
// live room, message centre, instant news, the calendar.
constexpr int kCalendarItemDowns = 4;
// The swap report's place in the News menu, counted the same way: then market commentary and the
// swap report (the brand offers no finance videos).
constexpr int kSwapReportItemDowns = kCalendarItemDowns + 2;
// The swap report's title ("隔夜利息").
const char* const kSwapReportTitle = "^\u9694\u591C\u5229\u606F$";
// The Tools menu's system-settings and hot-key items, its first two.
const QPoint kSystemSettingsItem(466, 48);
const QPoint kHotKeyItem(466, 73);
// In the hot-key dialog: the first row's key cell, the Downs from there to the row of the key that
// maximises the active pane, and its OK button (from the dialog's bottom-right corner).
const QPoint kHotKeyFirstKeyCell(375, 71);
constexpr int kMaximiseHotKeyDowns = 28;
const QPoint kHotKeyOkButton(-135, -19);
// The web report window's titles: the trade record ("交易记录") and the calendar ("财经日历").
const char* const kTradeRecordTitle = "^\u4EA4\u6613\u8BB0\u5F55$";
const char* const kCalendarTitle = "^\u8D22\u7ECF\u65E5\u5386$";
// The web report window's titles in simplified Chinese, traditional Chinese and English: the
// calendar, the market commentary, the trade record and a page of the customer centre.
using LanguageTitles = std::array<const char*, 3>;
const LanguageTitles kCalendarTitles{"\u8D22\u7ECF\u65E5\u5386", "\u8CA1\u7D93\u65E5\u66C6", "Economic calendar"};
const LanguageTitles kCommentaryTitles{"\u5E02\u573A\u8BC4\u8BBA", "\u5E02\u5834\u8A55\u8AD6", "Market commentary"};
const LanguageTitles kTradeRecordTitles{"\u4EA4\u6613\u8BB0\u5F55", "\u4EA4\u6613\u8A18\u9304", "Trade records"};
const LanguageTitles kMessageCentreTitles{"\u6D88\u606F\u4E2D\u5FC3", "\u8A0A\u606F\u4E2D\u5FC3", "Message Centre"};
const LanguageTitles kCustomerCentreTitles{"\u5BA2\u6237\u4E2D\u5FC3", "\u5BA2\u6236\u4E2D\u5FC3", "Customer centre"};
// The header band of the broker's web pages (the trade record and the news pages).
const QColor kBrokerPageHeader(0x1f, 0x3a, 0x60);
// The Help menu's online service and the News menu's items, counted with the Down key (separators
// are skipped): the page the desktop's browser shows (online service, the Chinese Help menu's first
// and the English one's fourth), then the live room, the message centre and those of the web report
// window (instant news, calendar, commentary; the demo broker's settings offer no videos).
constexpr int kHelpOnlineServiceDowns = 1;
constexpr int kHelpOnlineServiceDownsEnglish = 4;
constexpr int kNewsLiveRoomDowns = 1;
constexpr int kNewsMessageCentreDowns = 2;
constexpr int kNewsInstantNewsDowns = 3;
constexpr int kNewsCommentaryDowns = 5;
// The toolbar's FAQ button (the Help menu does not offer it), with the Chinese names both Chinese
// interfaces' toolbars carry and with the English names of the English one.
const QPoint kToolbarFaqChinese(300, 53);
const QPoint kToolbarFaqEnglish(385, 53);
// The menus of the English menu bar (its own layout: System, Layouts, Charts, Transaction, Columns,
// Tools, Help, then News), while no chart page adds its analysis menu after Layouts.
const QPoint kSystemMenuEnglish(260, 16);
const QPoint kLayoutsMenuEnglish(343, 16);
const QPoint kChartsMenuEnglish(420, 16);
const QPoint kTransactionMenuEnglish(513, 16);
const QPoint kColumnsMenuEnglish(613, 16);
const QPoint kToolsMenuEnglish(695, 16);
const QPoint kHelpMenuEnglish(762, 16);
const QPoint kNewsMenuEnglish(829, 16);
// The print dialog's print button, from the dialog's right and bottom edges (Qt's dialog).
const QPoint kPrintDialogPrintButton(115, 23);
// The toolbar's deposit button, its first (the demo environment's Trade menu offers neither the
// deposit nor the customer centre).
const QPoint kToolbarDeposit(30, 53);
// The confirm button of the password confirmation that binds an account (Return does nothing there).
const QPoint kConfirmPasswordButton(87, 209);
// The disclaimer's disagree button: from its left edge, and up from its bottom edge.
const QPoint kDisagreeButton(450, 51);
// The login window's language button, from its right edge, and the chooser's traditional-Chinese
// and simplified-Chinese items below it; a point in its account box.
const QPoint kLanguageButton(120, 25);
const QPoint kTraditionalChineseItem(120, 80);
const QPoint kSimplifiedChineseLoginItem(120, 54);
const QPoint kLoginAccountBox(300, 164);
// The column titles of the positions panel in the trade panel below the charts.
const QRect kPositionsHeader(250, 808, 640, 24);

// A symbol the keyboard wizard finds by its code (one the default page does not show at first), and
// its name on the charts and the tick list ("现货白银").
const char* const kWizardSymbolCode = "XAGUSD";
const char* const kWizardSymbolName = "\u73B0\u8D27\u767D\u94F6";

// The Layouts menu and its trade-cells item, counted with the Down key; the tiles' menu's item that
// opens the instant news, from where the menu was opened (on the watch list, whose menu starts with
// the removal from the list).
const QPoint kLayoutsMenu(560, 16);
constexpr int kTradeCellsDowns = 8;
// The same menu's close-window item, which closes the active pane, and its quote-list item, which
// makes the active pane a quote board; the English bar's Charts menu, which offers that item second,
// while a chart is the active pane (the chart's analysis menu stands before it).
constexpr int kCloseWindowDowns = 6;
constexpr int kQuoteListDowns = 7;
const QPoint kChartsMenuEnglishBesideAnalysis(507, 16);
constexpr int kChartsQuoteListDownsEnglish = 2;
// The same menu's new-page item and its print set-up, its last; the Tools menu's column editor, its
// last.
constexpr int kNewPageDowns = 1;
constexpr int kPrintSetupDowns = 14;
constexpr int kEditColumnsDowns = 6;
// A point of the status bar's trade-message area, from the frame's left and bottom edges; the
// speed-order window's title ("快速处理挂单").
const QPoint kStatusBarMessages(150, 15);
const char* const kSpeedOrderTitle = "\u5FEB\u901F\u5904\u7406\u6302\u5355";
// The column editor's title ("栏目设置").
const char* const kColumnEditorTitle = "\u680F\u76EE\u8BBE\u7F6E";
// A real account whose number the login window takes for the real environment, and its password.
const char* const kRealAccountNumber = "60000001";
const char* const kRealAccountPassword = "888888";
// The toolbar's product-lookup button, right of the learn-more button, and the lookup's title
// ("品种查询").
const QPoint kToolbarLookup(640, 53);
const char* const kLookupTitle = "^\u54C1\u79CD\u67E5\u8BE2$";
// The toolbar's edit-blocks button, right of the lookup button, and the block editor's title
// ("编辑板块").
const QPoint kToolbarEditBlocks(725, 53);
const char* const kBlockEditorTitle = "^\u7F16\u8F91\u677F\u5757$";
// The block editor's block box and the rows of its block list, in the editor's window.
const QPoint kEditorBlockBox(165, 22);
const QRect kEditorBlockRows(18, 120, 230, 250);
// The tiles' menu on the watch list: its items' places from where it was opened, counted from 0
// (the removal from the list, the blocks submenu, the K-line and tick charts, the column editor, the
// floating toolbar, the instant news, the quote list and the trade tiles, the orders item, the
// contract terms).
QPoint TilesMenuItem(int position)
{
    constexpr int kFirstItemY = 13;
    constexpr int kItemHeight = 25;
    constexpr int kItemX = 50;
    return {kItemX, kFirstItemY + kItemHeight * position};
}
const QPoint kTilesNewsItem = TilesMenuItem(6);

// Where the full-screen mode's floating toolbar shows once slid down (700 x 50, centred at the
// screen's top), less its edges.
const QRect kFloatingToolbarBand(460, 5, 680, 35);

// The floating positions panel: the stored size the tests give it (the panel's own) and its window,
// which adds the 30-pixel title band above the panel; the band's dock button (28 x 22, 6 pixels
// down) lies with its left edge 64 pixels from the band's right end.
const char* const kFloatingPanelSettings = "[IndentInfo]\nFloatPane=1\nFloatWidth=1300\nFloatHeight=450\n";
constexpr int kPanelTitleBand = 30;
const QSize kFloatingPanelWindow(1300, 450 + kPanelTitleBand);
constexpr int kBandDockButtonFromRight = 64;
const QSize kBandButtonSize(28, 22);
constexpr int kBandButtonTop = 6;

// The caption of the contract terms' daily-settlement row ("每日结算").
const char* const kSettlementCaption = "\u6BCF\u65E5\u7ED3\u7B97";

// The number of different colours of a picture (a blank or half-painted window has few).
std::size_t ColourCount(const QImage& picture)
{
    std::set<QRgb> colours;
    for (int y = 0; y < picture.height(); y += 2)
        for (int x = 0; x < picture.width(); x += 2)
            colours.insert(picture.pixel(x, y));
    return colours.size();
}

// Whether the place of the positions grid's header shows that header: its column borders are lines
// of one colour through the row's whole height, one between each two of its twelve columns. The
// chart that fills the place before the panel docks has only a few such lines (axes, pane edges).
bool ShowsPositionsHeaderGrid(const QImage& picture)
{
    const QImage header = picture.copy(kPositionsHeader);
    const QRgb background = header.pixel(header.width() - 1, header.height() / 2);
    int borders = 0;
    for (int x = 0; x < header.width(); ++x) {
        const QRgb colour = header.pixel(x, 0);
        bool whole = colour != background;
        for (int y = 1; whole && y < header.height(); ++y)
            whole = header.pixel(x, y) == colour;
        borders += whole ? 1 : 0;
    }
    return borders >= 9;
}

// Places on the 1600x1000 main frame: the quote board's rows, the chart page (the charts and the
// tick list beside a single chart), the menu bar's titles right of the System menu (the pointer
// rests on that one) and the toolbar's named buttons.
const QRect kBoardRows(6, 110, 320, 250);
// A place in the board's name column (the price columns right of it open the order dialog).
constexpr int kBoardNameColumnX = 50;
// The split between the quote board and the chart page, and where a drag narrows the board to.
constexpr int kBoardSplit = 333;
constexpr int kNarrowBoardSplit = 160;
// On the narrowed board: its first row, its column titles, its horizontal scroll bar and the bar's
// two arrows.
const QPoint kFirstBoardRow(50, 120);
// The first trade tile's buy button (94 x 62, at (101, 44) of the tile, the tile at (11, 85)), low
// in it: below the price, left of the buy label, right of the spread box.
const QPoint kFirstTileBuyButtonLow(11 + 140, 85 + 96);
// The same place in the second trade tile, below the first (130 pixels high, 6 apart).
const QPoint kSecondTile = kFirstBoardRow + QPoint(0, 136);
// The height of the board's rows.
constexpr int kBoardRowHeight = 30;
// The title of the board's sell column.
const QPoint kBoardSellTitle(160, 92);
// The board's page strip below its scroll bar: the watch list's tab, its first, and the precious
// metals' beside it.
const QPoint kWatchListTab(50, 733);
const QPoint kMetalsTab(110, 733);
const QRect kBoardTitles(6, 84, 290, 16);
const QRect kBoardScrollBar(20, 710, 260, 12);
const QPoint kBoardScrollRight(293, 716);
const QPoint kBoardScrollLeft(11, 716);
const QRect kChartArea(336, 80, 960, 660);
const QRect kMenuBand(290, 0, 140, 32);
const QRect kToolbarBand(0, 36, 600, 32);
// In the Chinese menu bar: the place of the eighth menu title, which a chart page's analysis menu
// pushes there (without it the place is bare).
const QRect kEighthMenuTitle(658, 4, 50, 22);
// The broker's banner in the title strip, left of the account button.
const QRect kTitleBanner(1135, 0, 210, 25);
// On a four-chart page: the first chart's symbol box, its title band (the symbol box and the period
// or chart-type box beside it) and the step to the charts right of and below it.
const QRect kFirstSymbolBox(344, 101, 110, 14);
const QRect kFirstTitleBand(344, 101, 200, 14);
constexpr int kChartColumnStep = 481;
constexpr int kChartRowStep = 334;
// The first chart's plot: its bars or its line, left of the price tags.
const QRect kFirstPlot(340, 140, 340, 230);
// A symbol box with its symbol written has many colours (an empty one a few); a drawn plot has
// bright bars, lines or labels across most of its columns (a loading picture is a patch in its
// middle).
constexpr std::size_t kWrittenSymbolColours = 12;
constexpr int kBrightChannel = 100;
constexpr double kDrawnPlotShare = 0.5;
// A point in the K-line chart right of its last bar (a click on a line picks the indicator and opens
// the indicator's menu); the chart menu's layout submenu counted with the Down key (separators are
// skipped), and its four-chart item counted from 1.
const QPoint kChartRightOfLastBar(960, 480);
constexpr int kChartLayoutDowns = 8;
constexpr int kFourChartsItem = 3;
// The Page menu while a chart is active (its analysis menu comes before), and its side-by-side
// split item counted with the Down key (separators are skipped).
const QPoint kPageMenuWithChart(625, 16);
constexpr int kSplitBesideDowns = 5;
// The same menu's second default page ("默认页面（横）").
constexpr int kSecondDefaultPageDowns = 10;
// Places in the System menu and its submenus, counted from 1 (separators are skipped): the language
// menu and its simplified-Chinese and English items.
constexpr int kLanguageMenu = 1;
constexpr int kSimplifiedChineseItem = 1;
constexpr int kTraditionalChineseMenuItem = 2;
constexpr int kEnglishItem = 3;
const char* const kLatestPageShown = "MainView::LoadLatestPage shows";
// The MACD pane's title below the default page's chart (a click on it opens the indicator's
// parameters), as it reads before and after its first parameter became 20; and the run-log line of
// the symbol list's version at each trade login (an automatic reconnect's too), after which the
// login loads the symbols it stored.
const QPoint kMacdTitlePoint(370, 609);
const char* const kMacdTitle = "MACD(12,26,9)";
// The parameter dialog's first box, its box for every period and its OK button.
const QPoint kFirstParameterBox(150, 30);
const QPoint kAllPeriodsBox(20, 122);
const QPoint kParameterOkButton(255, 30);
const char* const kEditedMacdTitle = "MACD(20,26,9)";
const char* const kSymbolsLoaded = "GroupListVer: Symbol Need request";

// The places of a four-chart page's charts, left to right, top to bottom, from the first one's.
std::vector<QRect> InEachChart(const QRect& first)
{
    std::vector<QRect> places;
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 2; ++column)
            places.push_back(first.translated(column * kChartColumnStep, row * kChartRowStep));
    return places;
}

std::vector<QImage> TitleBands(const QImage& picture)
{
    std::vector<QImage> bands;
    for (const QRect& band : InEachChart(kFirstTitleBand))
        bands.push_back(picture.copy(band));
    return bands;
}

// The share of a plot's columns that hold a bright pixel.
double DrawnShare(const QImage& plot)
{
    int drawn = 0;
    for (int x = 0; x < plot.width(); ++x) {
        bool bright = false;
        for (int y = 0; y < plot.height() && !bright; ++y) {
            const QColor colour = plot.pixelColor(x, y);
            bright = std::max({colour.red(), colour.green(), colour.blue()}) >= kBrightChannel;
        }
        drawn += bright ? 1 : 0;
    }
    return plot.width() == 0 ? 0.0 : static_cast<double>(drawn) / plot.width();
}

// Whether a row in the middle third of the chart area is one colour across its whole width: the
// border between charts stacked one above the other (a single chart has its plot, its grid and its
// tick list there).
bool HasHorizontalSplit(const QImage& picture)
{
    const QRect& area = kChartArea;
    for (int y = area.top() + area.height() / 3; y < area.top() + area.height() * 2 / 3; ++y) {
        const QRgb first = picture.pixel(area.left(), y);
        bool same = true;
        for (int x = area.left(); x <= area.right() && same; ++x)
            same = picture.pixel(x, y) == first;
        if (same)
            return true;
    }
    return false;
}

// Whether the picture shows four charts, each with its title written and its plot drawn.
bool FourChartsShown(const QImage& picture)
{
    const std::vector<QRect> symbols = InEachChart(kFirstSymbolBox);
    const std::vector<QRect> plots = InEachChart(kFirstPlot);
    return HasHorizontalSplit(picture) &&
           std::all_of(symbols.begin(), symbols.end(),
                       [&](const QRect& box) { return ColourCount(picture.copy(box)) > kWrittenSymbolColours; }) &&
           std::all_of(plots.begin(), plots.end(),
                       [&](const QRect& plot) { return DrawnShare(picture.copy(plot)) > kDrawnPlotShare; });
}

// The share of a picture's pixels lighter than middle grey, and where the dark and the light style
// lie.
constexpr double kDarkShare = 0.3;
constexpr double kLightShare = 0.5;
double LightShare(const QImage& picture)
{
    std::size_t light = 0;
    std::size_t all = 0;
    for (int y = 0; y < picture.height(); y += 3)
        for (int x = 0; x < picture.width(); x += 3, ++all)
            light += qGray(picture.pixel(x, y)) > 128 ? 1 : 0;
    return all == 0 ? 0 : static_cast<double>(light) / static_cast<double>(all);
}

using trading::session::testing::BrokerBook;

// The account of UserData/User.ini's remembered list with the latest login time (the login window
// offers the list latest first); empty when the list names none.
std::string LastRememberedAccount(const std::string& userIni)
{
    std::map<std::string, std::string> names; // entry number -> name
    std::map<std::string, long long> times;   // entry number -> login time
    std::istringstream lines(userIni);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        const std::string key = line.substr(0, equals);
        const std::string value = line.substr(equals + 1);
        if (key.starts_with("lasttime"))
            times[key.substr(8)] = std::stoll(value);
        else if (key.starts_with("name"))
            names[key.substr(4)] = value;
    }
    std::string latest;
    long long latestTime = -1;
    for (const auto& [n, name] : names) {
        if (times.contains(n) && times[n] > latestTime) {
            latestTime = times[n];
            latest = name;
        }
    }
    return latest;
}

constexpr int kPollMs = 100;
// The broker's demo account the trader logs in to, and the real account bound to the same phone.
constexpr std::uint32_t kDemoAccountId = 80001;
constexpr std::uint32_t kRealAccountId = 90001;
// Places on the 1600x1000 main frame: the quick-trade panel's buy price, the positions panel's
// pending-orders tab, and the first data row of the panel's grids (positions and pending orders
// alike) with a point inside each of the positions grid's first columns.
const QPoint kQuickBuyPrice(1520, 184);
// The positions panel's deposit ("+") and trade-record buttons, beside the account strip's second
// and third lines.
const QPoint kDepositButton(229, 811);
const QPoint kTradeRecordButton(229, 835);
const QPoint kPendingOrdersTab(362, 785);
const QPoint kTradeMessagesTab(610, 785);
constexpr int kFirstRowY = 849;
constexpr int kClosePriceColumn = 4;
// The stop-loss/take-profit item of a position's menu, from where the menu was opened (the last
// item, below the close item and a separator).
const QPoint kStopLevelsMenuItem(50, 39);
// Places on the order dialog: its pending tab, the pending price and the lots.
const QPoint kPendingTab(120, 15);
const QPoint kPendingPriceEdit(150, 113);
const QPoint kOrderLotsEdit(150, 148);
// The order dialog's product list and its bid and ask line (in the market tab).
const QPoint kOrderProductCombo(217, 54);
const QRect kOrderMarketPrices(150, 69, 272, 24);
// The continue button of the order dialog's deal report, and the button beside it (back, or the
// deposit page when a real account's order was refused for want of money).
const QPoint kContinueOrderButton(138, 297);
// The order dialog's submit button (确定), where the deal report's continue button later stands, and
// its four pending-kind radios: buy limit, sell limit, buy stop, sell stop.
const QPoint kOrderSubmitButton(138, 297);
const QPoint kBuyLimitRadio(215, 83);
const QPoint kSellLimitRadio(162, 83);
const QPoint kBuyStopRadio(374, 83);
const QPoint kSellStopRadio(321, 83);
const QPoint kOrderResultCloseButton(288, 297);
// Lots of gold no account of the broker's has the margin for.
constexpr const char* kLotsBeyondTheMargin = "20";
// The close dialog's lots and its submit button.
const QPoint kCloseLotsEdit(137, 113);
const QPoint kCloseSubmitButton(131, 234);
// The stop-loss/take-profit dialog: each level's check box and edit.
const QPoint kStopLossBox(65, 41);
const QPoint kStopLossEdit(150, 41);
const QPoint kTakeProfitBox(65, 81);
const QPoint kTakeProfitEdit(150, 81);

// The positions panel's expand button while the view is collapsed (at the panel's right edge), the
// place of the position summary in the expanded view (blank while collapsed), and how many colours a
// blank place has at most.
const QPoint kCollapsedExpandButton(1587, 862);
const QRect kPanelSummaryArea(1160, 820, 380, 120);
constexpr std::size_t kFewColours = 12;

QPoint FirstRowCell(int column)
{
    constexpr int kColumnX[] = {280, 334, 382, 433, 490, 553, 585};
    return {kColumnX[column], kFirstRowY};
}

class TraderOnXServer : public TerminalOnXServer
{
protected:
    // Takes the frame to full-screen mode as a trader does: the view submenu's item, then Enter to
    // its prompt; whether the prompt came and went.
    [[nodiscard]] ::testing::AssertionResult EnterFullScreen(const std::string& frame)
    {
        const std::optional<std::string> prompt = ActForNewWindow([&] { ChooseFromSystemSubmenu(frame, 2, 1); });
        if (!prompt)
            return ::testing::AssertionFailure() << "no full-screen prompt";
        display.Key("Return");
        if (!WaitUntilGone(*prompt))
            return ::testing::AssertionFailure() << "the full-screen prompt stays";
        return ::testing::AssertionSuccess();
    }

    // Points at the screen's top edge over the full-screen toolbar until it slides down: the toolbar
    // follows the pointer's moves, and a pointer that got there before the frame covered the screen
    // gave it none, so the pointer goes back to the board and up again while the toolbar stays up.
    // The screen's picture, with the toolbar shown unless it never came.
    [[nodiscard]] QImage PointAtTheFullScreenToolbar(const std::string& frame)
    {
        const auto shown = [](const QImage& screen) { return LightShare(screen.copy(kFloatingToolbarBand)) > 0.5; };
        QImage screen;
        for (int attempt = 0; attempt < 5 && !shown(screen); ++attempt) {
            display.MoveTo(frame, kFirstBoardRow.x(), kFirstBoardRow.y());
            display.MoveTo(frame, kFloatingToolbarBand.center().x(), 1);
            screen = WaitForPicture("root", shown);
        }
        return screen;
    }

    // Waits until the run log says `times` times that the main frame was shown after a login.
    [[nodiscard]] bool WaitForShownTimes(std::size_t times, int limitMs = 60'000)
    {
        return WaitForRunLogCount(kShown, times, limitMs);
    }

    // Waits until the run log holds the text `times` times.
    [[nodiscard]] bool WaitForRunLogCount(const std::string& text, std::size_t times, int limitMs = 60'000)
    {
        for (const pxr9::testing::Deadline deadline(limitMs); !deadline.Passed();) {
            if (RunLogCount(text) >= times)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
        }
        return false;
    }

    [[nodiscard]] std::size_t RunLogCount(const std::string& text) const
    {
        const std::string log = sandbox.RunLog();
        std::size_t count = 0;
        for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
            ++count;
        return count;
    }

    // A returning user with a page "Mine" in the store logs in and the broker forces the account
    // out: the login window is in front.
    // The broker's control command ends the session (a forced logout, a dropped link).
    void LogInWithPageAndLoseTheSession(const std::string& control = "kick 80001 1")
    {
        KeepUserOfEarlierRun("80001", L"Mine");
        ASSERT_FALSE(LogIn().empty());
        const std::optional<std::string> login = ActForNewWindow([&] { EXPECT_EQ("ok", sandbox.Control(control)); });
        ASSERT_TRUE(login) << "no login window after " << control << "\n" << sandbox.RunLog();
    }

    // The trader logs in to 80001 again and ends the terminal; the account's store, then.
    [[nodiscard]] std::optional<pxr9::stashbook::UserStore> LogInAgainAndEnd()
    {
        LogInAgain();
        EndTerminal();
        return OpenStore("80001");
    }

    // The trader logs in to 80001 again from the login window in front.
    void LogInAgain()
    {
        const std::size_t shown = RunLogCount(kShown);
        TypeLogin("80001", "123456");
        EXPECT_TRUE(WaitForShownTimes(shown + 1)) << sandbox.RunLog();
    }

    // Ends the terminal as the desktop does at log-out (the ordered shutdown saves the settings).
    void EndTerminal()
    {
        ASSERT_NE(terminal, nullptr);
        terminal->Signal(SIGTERM);
        ASSERT_TRUE(terminal->WaitForExit()) << sandbox.RunLog();
    }

    // A run of 80001 that logs in and ends leaves its latest page in the store; the trader makes it
    // the start page (as the page manager does), so that every login shows it. The run's log goes.
    void RunOnceToStartWithTheLatestPage()
    {
        ASSERT_FALSE(LogIn().empty());
        ASSERT_NO_FATAL_FAILURE(EndTerminal());
        std::filesystem::remove_all(sandbox.TerminalFolder() + "log");
        auto user = OpenStore("80001");
        ASSERT_TRUE(user);
        const CString latest(kStoredLatestPage);
        const auto blob = user->LoadLayout(DB_CONFIG_PAGE_LAYOUT, latest);
        ASSERT_TRUE(blob) << "no latest page";
        const std::list<_LayoutInfo> pages = user->ListLayouts(DB_CONFIG_PAGE_LAYOUT);
        const auto entry = std::find_if(pages.begin(), pages.end(),
                                        [&latest](const _LayoutInfo& page) { return page.strName == latest; });
        ASSERT_NE(entry, pages.end());
        ASSERT_TRUE(user->SaveLayout(DB_CONFIG_PAGE_LAYOUT, latest, entry->nId, 1, blob->data(), blob->size()));
    }

    [[nodiscard]] std::optional<pxr9::stashbook::UserStore> OpenStore(const std::string& account) const
    {
        return pxr9::stashbook::UserStore::Open(
            CString((sandbox.TerminalFolder() + "UserData/" + account + "/stashbook.db").c_str()));
    }

    // The account's settings and local store as an earlier run of this version left them: the
    // store's configuration version and one page of the user's own under the name.
    void KeepUserOfEarlierRun(const std::string& account, const CString& page, const std::string& settings = {})
    {
        sandbox.WriteUserSetting(account, settings);
        auto user = OpenStore(account);
        ASSERT_TRUE(user);
        const std::int32_t version = CConfig::kCurrentConfigVersion;
        ASSERT_TRUE(user->SaveConfigBlob(DB_CONFIG_VERSION, &version, sizeof(version)));
        const char bytes[] = "a page of the user";
        ASSERT_TRUE(user->SaveLayout(DB_CONFIG_PAGE_LAYOUT, page, 7, 0, bytes, sizeof(bytes)));
    }

    // The account's store holds the watch-list blocks, as an earlier run left them.
    void StoreWatchList(const std::string& account, const std::vector<pxr9::foundation::WatchListBlock>& blocks)
    {
        std::vector<unsigned char> blob;
        const auto put32 = [&blob](std::uint32_t value) {
            const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
            blob.insert(blob.end(), bytes, bytes + sizeof(value));
        };
        put32(static_cast<std::uint32_t>(blocks.size()));
        for (const pxr9::foundation::WatchListBlock& block : blocks) {
            char16_t name[25] = {};
            pxr9::core::CStringToUtf16Field(block.strName, name, 25);
            const auto* bytes = reinterpret_cast<const unsigned char*>(name);
            blob.insert(blob.end(), bytes, bytes + sizeof(name));
            put32(static_cast<std::uint32_t>(block.codes.size()));
            for (const UINT code : block.codes)
                put32(code);
        }
        auto user = OpenStore(account);
        ASSERT_TRUE(user);
        ASSERT_TRUE(user->SaveConfigBlob(DB_CONFIG_WATCH_LIST, blob.data(), blob.size()));
    }

    // The watch-list blocks the account's store holds, by name; empty without a readable blob.
    [[nodiscard]] std::map<CString, std::vector<UINT>> StoredWatchList(const std::string& account) const
    {
        std::map<CString, std::vector<UINT>> blocks;
        auto user = OpenStore(account);
        const auto blob = user ? user->LoadConfigBlob(DB_CONFIG_WATCH_LIST) : std::nullopt;
        if (const auto read = blob ? pxr9::foundation::ParseWatchListBlob(*blob) : std::nullopt)
            for (const pxr9::foundation::WatchListBlock& block : *read)
                blocks[block.strName] = block.codes;
        return blocks;
    }

    // Whether the store's page list holds the page and the store's configuration version is the
    // current one.
    [[nodiscard]] static bool KeepsPageAndVersion(pxr9::stashbook::UserStore& user, const CString& page)
    {
        const std::list<_LayoutInfo> pages = user.ListLayouts(DB_CONFIG_PAGE_LAYOUT);
        const bool listed = std::any_of(pages.begin(), pages.end(),
                                        [&page](const _LayoutInfo& entry) { return entry.strName == page; });
        const auto version = user.LoadConfigBlob(DB_CONFIG_VERSION);
        std::int32_t stored = 0;
        if (version && version->size() == sizeof(stored))
            std::memcpy(&stored, version->data(), sizeof(stored));
        return listed && user.LoadLayout(DB_CONFIG_PAGE_LAYOUT, page) && stored == CConfig::kCurrentConfigVersion;
    }

    [[nodiscard]] BrokerBook Book(std::uint32_t accountId = kDemoAccountId)
    {
        return trading::session::testing::ReadBrokerBook(
            [this](const std::string& command) { return sandbox.Control(command); }, accountId);
    }

    void SavePicture(const QImage& picture, const std::string& name)
    {
        picture.save(QString::fromStdString((pxr9::testing::PictureFolder() / name).string()));
    }

    // Opens the dialog behind an item of the System menu, as the user does, and checks that its own
    // window shows a painted body.
    void ExpectDialogFromToolsMenuPainted(const QPoint& item, const std::string& pictureName);
    // The window shows a painted body: text, boxes and buttons on a background that is not black
    // and, when the screen before it showed is given, not what lay at its place before.
    void ExpectWindowPainted(const std::string& window, const std::string& pictureName,
                             const QImage& screenBefore = {});

    // The broker's book once the condition holds, or the last one read when the limit passed.
    [[nodiscard]] BrokerBook WaitForBook(const std::function<bool(const BrokerBook&)>& done,
                                         int limitMs = pxr9::testing::kScreenChangeLimitMs)
    {
        BrokerBook book = Book();
        for (const pxr9::testing::Deadline deadline(limitMs); !deadline.Passed() && !done(book);) {
            std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
            book = Book();
        }
        return book;
    }

    // Waits until the broker's one position carries both levels; they are the ones typed.
    void ExpectBrokersPositionLevels(const QString& stopLoss, const QString& takeProfit)
    {
        const BrokerBook book = WaitForBook([](const BrokerBook& book) {
            return !book.positions.empty() && book.positions.front().stopLoss != 0 &&
                   book.positions.front().takeProfit != 0;
        });
        ASSERT_EQ(1u, book.positions.size());
        EXPECT_NEAR(stopLoss.toDouble(), book.positions.front().stopLoss, 1e-6) << sandbox.RunLog();
        EXPECT_NEAR(takeProfit.toDouble(), book.positions.front().takeProfit, 1e-6);
    }

    // Has the broker push the notice until its pop-up shows (the broker pushes once the market
    // channel is up; a push before that reaches nobody); the pop-up's window.
    [[nodiscard]] std::optional<std::string> PushFirstNotice(int id, const char* popupTitle = kNoticePopupTitle)
    {
        std::optional<std::string> popup;
        for (const pxr9::testing::Deadline deadline(pxr9::testing::kScreenChangeLimitMs);
             !popup && !deadline.Passed();) {
            if (sandbox.Control("notice " + std::to_string(id)) == "ok")
                popup = display.WaitForWindow(popupTitle, 1000);
        }
        return popup;
    }

    // Does what the user does until a new window appears (up to `attempts` times, waiting
    // `attemptMs` after each: a busy machine may be seconds in showing the window, and a second act
    // would land on it); that window.
    [[nodiscard]] std::optional<std::string> ActForNewWindow(const std::function<void()>& act, int attempts = 4,
                                                             int attemptMs = 5'000)
    {
        const std::vector<std::string> before = display.FindWindows(".");
        for (int attempt = 0; attempt < attempts; ++attempt) {
            act();
            if (std::optional<std::string> shown = WaitForNewWindow(before, attemptMs))
                return shown;
        }
        return std::nullopt;
    }

    // Opens a menu, picks an item once the menu shows and waits for the window the item opens.
    // The pick is never made twice: a busy machine may be long in showing the window, and a second
    // pick's clicks would land on the frame behind it, which the window manager would then give the
    // keyboard. Only a menu that did not show is opened again.
    [[nodiscard]] std::optional<std::string> PickForNewWindow(const std::function<void()>& openMenu,
                                                              const std::function<void()>& pick)
    {
        const std::vector<std::string> before = display.FindWindows(".");
        for (int attempt = 0; attempt < 5; ++attempt) {
            if (!ActForPopup(openMenu))
                continue;
            pick();
            return WaitForNewWindow(before, pxr9::testing::kMenuWindowLimitMs);
        }
        return std::nullopt;
    }

    // A titled window shown that was not among `before`, once one shows within the limit.
    [[nodiscard]] std::optional<std::string> WaitForNewWindow(const std::vector<std::string>& before, int limitMs)
    {
        for (const pxr9::testing::Deadline deadline(limitMs); !deadline.Passed();) {
            for (const std::string& shown : display.FindWindows("."))
                if (std::find(before.begin(), before.end(), shown) == before.end())
                    return shown;
            std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
        }
        return std::nullopt;
    }

    // The trader chooses the light style in the system settings' skin choice; the frame once it has
    // turned light.
    QImage ChooseTheLightStyle(const std::string& frame)
    {
        const std::optional<std::string> settings =
            PickForNewWindow([&] { display.ClickIn(frame, kToolsMenu.x(), kToolsMenu.y()); },
                             [&] { display.ClickIn(frame, kSystemSettingsItem.x(), kSystemSettingsItem.y()); });
        EXPECT_TRUE(settings) << "no system settings\n" << sandbox.RunLog();
        if (!settings)
            return {};
        EXPECT_TRUE(ChooseTheWhiteSkin(*settings)) << "OK closes the system settings";
        const QImage light =
            WaitForPicture(frame, [](const QImage& picture) { return LightShare(picture) > kLightShare; });
        EXPECT_GT(LightShare(light), kLightShare) << "the light style";
        return light;
    }

    // Clicks or double-clicks at a point of a window until a new window appears; that window.
    [[nodiscard]] std::optional<std::string> ClickForNewWindow(const std::string& window, QPoint point,
                                                               bool twice = false)
    {
        return ActForNewWindow([&] {
            if (twice)
                display.DoubleClickIn(window, point.x(), point.y());
            else
                display.ClickIn(window, point.x(), point.y());
        });
    }

    // The dialog behind an item of the first position's menu: the menu opens where the row is
    // right-clicked (it has no title to find it by), the item is clicked at its offset from there.
    [[nodiscard]] std::optional<std::string> ChooseFromFirstPositionMenu(const std::string& frame, QPoint itemOffset)
    {
        const QPoint row = FirstRowCell(0);
        return ActForNewWindow([&] {
            display.ClickIn(frame, row.x(), row.y(), 3);
            display.ClickIn(frame, row.x() + itemOffset.x(), row.y() + itemOffset.y());
        });
    }

    // Switches the logged-in demo account to the real account through the title strip's switch
    // menu and the password confirmation, and waits until the switch has logged in.
    void SwitchToTheRealAccount(const std::string& frame)
    {
        OpenSwitchMenu(frame);
        const QPoint item = SwitchMenuItem(frame);
        const std::optional<std::string> confirm = ActForNewWindow([&] { display.ClickIn(frame, item.x(), item.y()); });
        ASSERT_TRUE(confirm) << "no password confirmation\n" << sandbox.RunLog();
        // Typed before the confirmation has the keyboard, the digits would reach the main frame.
        ASSERT_TRUE(WaitUntilActive(*confirm)) << "the password confirmation does not have the keyboard";
        display.Type("888888");
        display.ClickIn(*confirm, kConfirmPasswordButton.x(), kConfirmPasswordButton.y());
        ASSERT_TRUE(sandbox.WaitForRunLog("switch account success", 60'000)) << sandbox.RunLog();
    }

    // The status bar's time-zone list as the frame shows it once `shown` holds (the last picture
    // after 20 s).
    [[nodiscard]] QImage WaitForTimeZoneList(const std::string& frame, const std::function<bool(const QImage&)>& shown)
    {
        const QImage picture = WaitForPicture(frame, [&](const QImage& whole) { return shown(TimeZoneList(whole)); });
        return TimeZoneList(picture);
    }

    [[nodiscard]] static QImage TimeZoneList(const QImage& frame)
    {
        return frame.copy(frame.width() - kTimeZoneListFromRight.x(), frame.height() - kTimeZoneListFromRight.y(),
                          kTimeZoneListSize.width(), kTimeZoneListSize.height());
    }

    // Opens the status bar's time-zone list and moves `steps` entries down (up when negative) to
    // choose a zone, as the trader does with the keyboard.
    void ChooseTimeZone(const std::string& frame, int steps)
    {
        const QRect place = display.Geometry(frame);
        EXPECT_TRUE(ActForPopup([&] {
            display.ClickIn(frame, place.width() - kTimeZoneListFromRight.x() + kTimeZoneListSize.width() / 2,
                            place.height() - kTimeZoneListFromRight.y() + kTimeZoneListSize.height() / 2);
        })) << "the time-zone list did not open";
        for (int step = 0; step < std::abs(steps); ++step)
            display.Key(steps > 0 ? "Down" : "Up");
        display.Key("Return");
    }

    // The demo account's user, with a page of each account kept, logs in and switches to the real
    // account; the frame, empty when either failed.
    [[nodiscard]] std::string LogInAndSwitchToTheRealAccount()
    {
        KeepUserOfEarlierRun("80001", L"Mine");
        KeepUserOfEarlierRun("90001", L"RealPage");
        const std::string frame = LogIn();
        if (frame.empty())
            return {};
        SwitchToTheRealAccount(frame);
        return HasFatalFailure() ? std::string() : frame;
    }

    // Waits until the positions grid's first row is written (a listed position) or blank; false at
    // the limit. A blank row is painted in one or two colours, a written one in many.
    [[nodiscard]] bool WaitForFirstPositionRow(const std::string& frame, bool listed,
                                               int limitMs = pxr9::testing::kScreenChangeLimitMs)
    {
        const QRect row(FirstRowCell(0).x() - 25, kFirstRowY - 10, 700, 20);
        for (const pxr9::testing::Deadline deadline(limitMs); !deadline.Passed();) {
            if ((ColourCount(display.Grab(frame).copy(row)) > 8) == listed)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
        }
        return false;
    }

    // The order dialog opened from the quick-trade panel's buy price: normal trade mode, the panel's
    // product, the buy side chosen.
    [[nodiscard]] std::optional<std::string> OpenOrderDialog(const std::string& frame)
    {
        return ClickForNewWindow(frame, kQuickBuyPrice);
    }

    // Types into the edit at a point of a window in place of what it holds.
    void Retype(const std::string& window, QPoint edit, const std::string& text)
    {
        display.ClickIn(window, edit.x(), edit.y());
        display.Key("ctrl+a");
        display.Type(text);
    }

    // Buys at market through the order dialog, the lots typed when given, else as it stands (0.01);
    // Enter sends it. The broker's book once the position is there.
    [[nodiscard]] BrokerBook BuyAtMarket(const std::string& frame, const std::string& lots = {})
    {
        const std::optional<std::string> dialog = OpenOrderDialog(frame);
        EXPECT_TRUE(dialog) << "no order dialog";
        if (!dialog)
            return {};
        if (!lots.empty())
            Retype(*dialog, kOrderLotsEdit, lots);
        display.Key("Return");
        return WaitForBook([](const BrokerBook& book) { return !book.positions.empty(); });
    }

    // Waits until the window shows the broker's page (its header band fills a good part of the
    // window's top); the last picture.
    QImage WaitForBrokerPage(const std::string& window)
    {
        QImage picture;
        const auto headerPixels = [&] {
            int count = 0;
            for (int y = 0; y < std::min(picture.height(), 120); y += 2)
                for (int x = 0; x < picture.width(); x += 4)
                    count += picture.pixelColor(x, y) == kBrokerPageHeader ? 1 : 0;
            return count;
        };
        for (const pxr9::testing::Deadline deadline(pxr9::testing::kScreenChangeLimitMs);
             headerPixels() < 500 && !deadline.Passed();) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            picture = display.Grab(window);
        }
        return picture;
    }

    // The frame's picture once it shows four charts whose titles read as in the grab before (the
    // page has settled), or the last one after 20 s.
    [[nodiscard]] QImage WaitForFourCharts(const std::string& frame)
    {
        QImage previous;
        return WaitForPicture(frame, [&previous](const QImage& picture) {
            const bool settled = FourChartsShown(picture) && TitleBands(picture) == TitleBands(previous);
            previous = picture;
            return settled;
        });
    }

    // Opens the System menu and chooses an item of one of its submenus with the keys (places
    // counted from 1; the Right key opens a submenu on its first item).
    void ChooseFromSystemSubmenu(const std::string& frame, int submenu, int item)
    {
        ChooseFromSystemMenu(frame, {submenu, item});
    }
    // The same down a path of submenus: the places at each level, the last one the item.
    void ChooseFromSystemMenu(const std::string& frame, const std::vector<int>& path)
    {
        ChooseFromMenuPath(frame, kSystemMenu, path);
    }
    // Opens the menu whose title is at the point and chooses down the path the same way.
    void ChooseFromMenuPath(const std::string& frame, QPoint menu, const std::vector<int>& path)
    {
        EXPECT_TRUE(ActForPopup([&] { display.ClickIn(frame, menu.x(), menu.y()); })) << "the menu did not open";
        for (std::size_t level = 0; level < path.size(); ++level) {
            if (level > 0)
                display.Key("Right");
            for (int down = level == 0 ? 0 : 1; down < path[level]; ++down)
                display.Key("Down");
        }
        display.Key("Return");
    }

    // The terminals started from now on write the audit of their shown windows' texts when asked.
    void AskForTextAudits()
    {
        sandbox.SetTerminalEnvironment("PXR9_TEXT_AUDIT", sandbox.TerminalFolder() + kAuditFile);
    }

    // Has the terminal write the audit of its shown windows' texts; the whole audit (empty when none
    // came).
    [[nodiscard]] std::string TextAudit()
    {
        std::filesystem::remove(sandbox.TerminalFolder() + kAuditFile);
        terminal->Signal(SIGUSR1);
        for (const pxr9::testing::Deadline deadline(pxr9::testing::kScreenChangeLimitMs); !deadline.Passed();) {
            const std::string audit = sandbox.ReadFile(kAuditFile);
            if (audit.find(pxr9::ui::kAuditEndLine) != std::string::npos)
                return audit;
            std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
        }
        return {};
    }

    // The faults the audit names, one a line (empty when there are none).
    [[nodiscard]] std::string TextFaults()
    {
        const std::string audit = TextAudit();
        const std::size_t end = audit.find(pxr9::ui::kAuditEndLine);
        return end != std::string::npos ? audit.substr(0, end) : "no text audit written\n";
    }

    // A text the audit lists: the classes of the windows it shows in, the text, and the font its
    // window names (empty where the audit names none).
    struct AuditedText
    {
        std::string place;
        std::string text;
        std::string font;
    };

    // Has the terminal write the audit of its shown windows' texts; the texts they show, in order.
    [[nodiscard]] std::vector<AuditedText> AuditedTexts()
    {
        std::vector<AuditedText> texts;
        std::istringstream lines(TextAudit());
        const std::string prefix = pxr9::ui::kAuditShownLine;
        for (std::string line; std::getline(lines, line);) {
            const std::size_t colon = line.find(": ", prefix.size());
            if (!line.starts_with(prefix) || colon == std::string::npos)
                continue;
            const std::size_t tab = line.find('\t', colon);
            texts.push_back({line.substr(prefix.size(), colon - prefix.size()),
                             line.substr(colon + 2, tab == std::string::npos ? tab : tab - colon - 2),
                             tab == std::string::npos ? std::string() : line.substr(tab + 1)});
        }
        return texts;
    }

    [[nodiscard]] std::vector<std::string> ShownTexts()
    {
        std::vector<std::string> texts;
        for (const AuditedText& shown : AuditedTexts())
            texts.push_back(shown.text);
        return texts;
    }

    // The texts the terminal shows in windows of the class or under them, as its audit lists them.
    [[nodiscard]] std::vector<std::string> TextsShownIn(const std::string& windowClass)
    {
        std::vector<std::string> texts;
        for (const AuditedText& shown : AuditedTexts()) {
            if (("/" + shown.place + "/").find("/" + windowClass + "/") != std::string::npos)
                texts.push_back(shown.text);
        }
        return texts;
    }

    // Waits until the shown windows of the class show some text (with `shown` false: until none
    // shows any); whether they came to.
    [[nodiscard]] bool ComesToShowAnyText(const std::string& windowClass, bool shown = true)
    {
        for (const pxr9::testing::Deadline deadline(pxr9::testing::kScreenChangeLimitMs); !deadline.Passed();) {
            if (TextsShownIn(windowClass).empty() != shown)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
        }
        return false;
    }

    // Whether the board's list shows the text (or, with shown false, does not), waiting up to 10 s;
    // what the board shows, otherwise.
    [[nodiscard]] ::testing::AssertionResult BoardShows(const std::string& text, bool shown)
    {
        return BoardTextsHold([&](const std::vector<std::string>& texts) {
            return (std::find(texts.begin(), texts.end(), text) != texts.end()) == shown;
        });
    }

    // Whether the board's texts come to hold the condition, waiting up to 10 s; what the board
    // shows, otherwise.
    [[nodiscard]] ::testing::AssertionResult
    BoardTextsHold(const std::function<bool(const std::vector<std::string>&)>& condition)
    {
        return ShownTextsHold("CReportView", condition);
    }

    // Whether the texts the windows of the class show come to hold the condition, waiting up to
    // 10 s; what they show, otherwise.
    [[nodiscard]] ::testing::AssertionResult
    ShownTextsHold(const std::string& windowClass,
                   const std::function<bool(const std::vector<std::string>&)>& condition)
    {
        std::vector<std::string> texts;
        for (const pxr9::testing::Deadline deadline(pxr9::testing::kScreenChangeLimitMs); !deadline.Passed();) {
            texts = TextsShownIn(windowClass);
            if (condition(texts))
                return ::testing::AssertionSuccess();
            std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
        }
        std::string line;
        for (const std::string& each : texts)
            line += "[" + each + "]";
        return ::testing::AssertionFailure() << windowClass << " shows " << line;
    }

    static constexpr const char* kAuditFile = "text-audit.txt";

    // The desktop's browser of the terminals started from now on: a stand-in "xdg-open" that
    // writes each address it is given into the sandbox's file of opened addresses, one a line.
    void RecordDesktopBrowser() { RecordDesktopProgram("xdg-open", kOpenedFile); }

    // A stand-in for one of the desktop's programs, found first on the path of the terminals
    // started from now on, that writes its first argument into the sandbox's file, one a line.
    void RecordDesktopProgram(const std::string& program, const std::string& file)
    {
        const std::string folder = sandbox.TerminalFolder() + "desktop-bin";
        std::filesystem::create_directories(folder);
        const std::string standIn = folder + "/" + program;
        std::ofstream(standIn) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << sandbox.TerminalFolder() << file << "'\n";
        std::filesystem::permissions(standIn, std::filesystem::perms::owner_all);
        const char* path = std::getenv("PATH");
        sandbox.SetTerminalEnvironment("PATH", folder + ":" + (path != nullptr ? path : "/usr/bin:/bin"));
    }

    // The addresses the desktop's browser was given, in order.
    [[nodiscard]] std::vector<std::string> OpenedAddresses() const
    {
        std::vector<std::string> addresses;
        std::istringstream lines(sandbox.ReadFile(kOpenedFile));
        for (std::string line; std::getline(lines, line);)
            if (!line.empty())
                addresses.push_back(line);
        return addresses;
    }

    // Does what the user does once and waits until the desktop's browser is given one more
    // address; that address (empty at the limit).
    [[nodiscard]] std::string ActForDesktopPage(const std::function<void()>& act)
    {
        const std::size_t before = OpenedAddresses().size();
        act();
        for (const pxr9::testing::Deadline deadline(pxr9::testing::kScreenChangeLimitMs); !deadline.Passed();) {
            const std::vector<std::string> opened = OpenedAddresses();
            if (opened.size() > before)
                return opened.back();
            std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
        }
        return {};
    }

    // Waits until the charts have their bars (the broker's count of history requests has stayed
    // the same for two seconds), does what the user does once and expects the charts to ask the
    // broker for their bars again.
    void ExpectBarsAskedForAgain(const std::function<void()>& act)
    {
        constexpr auto kQuiet = std::chrono::seconds(2);
        std::string before = sandbox.Control("count history-request");
        auto quietSince = std::chrono::steady_clock::now();
        for (const pxr9::testing::Deadline deadline(pxr9::testing::kScreenChangeLimitMs);
             !deadline.Passed() && std::chrono::steady_clock::now() - quietSince < kQuiet;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
            const std::string now = sandbox.Control("count history-request");
            if (now != before)
                quietSince = std::chrono::steady_clock::now();
            before = now;
        }
        act();
        std::string after = before;
        for (const pxr9::testing::Deadline deadline(pxr9::testing::kScreenChangeLimitMs);
             !deadline.Passed() && after == before;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
            after = sandbox.Control("count history-request");
        }
        EXPECT_NE(after, before) << "no history request reached the broker";
    }

    // The page at one of the broker's https addresses as a browser that trusts the broker's
    // authority gets it: its status (0 when nothing answered) and its text.
    [[nodiscard]] std::pair<int, std::string> FetchBrokerPage(const std::string& url) const
    {
        static const std::regex address("https://([^/:]+):([0-9]+)(/.*)");
        std::smatch parts;
        if (!std::regex_match(url, parts, address))
            return {0, "not a broker address: " + url};
        httplib::SSLClient client(parts[1].str(), std::stoi(parts[2].str()));
        client.set_ca_cert_path((sandbox.TerminalFolder() + "sim-data/ca.pem").c_str());
        client.enable_server_certificate_verification(true);
        client.set_connection_timeout(5);
        const httplib::Result result = client.Get(parts[3].str());
        return result ? std::pair{result->status, result->body} : std::pair{0, httplib::to_string(result.error())};
    }

    // The broker serves the page at the address, as a browser that trusts it asks for it, in the
    // language: its own line names the page's path, the language and the page's band, which the
    // page holds. The page's text.
    std::string ExpectBrokerServes(const std::string& url, const std::string& lang)
    {
        static const std::regex address("https://[^/]+(/[^?#]*).*");
        std::smatch parts;
        if (!std::regex_match(url, parts, address)) {
            ADD_FAILURE() << "not a broker address: " << url;
            return {};
        }
        const std::size_t from = sandbox.ReadBrokerOutput();
        const auto [status, text] = FetchBrokerPage(url);
        EXPECT_EQ(status, 200) << url << "\n" << text;
        EXPECT_NE(text.find("<html lang=\"" + lang + "\""), std::string::npos) << url << "\n" << text;
        const std::optional<std::string> line = sandbox.WaitForBrokerLine(
            "pxr9-sim: web page served: " + parts[1].str() + " lang=" + lang + " mark=", from, 10'000);
        if (!line) {
            ADD_FAILURE() << "the broker logged no page " << parts[1].str() << " in " << lang << "\n"
                          << sandbox.BrokerOutput().substr(from);
            return text;
        }
        const std::string band = line->substr(line->rfind('=') + 1);
        EXPECT_NE(text.find("background: " + band + ";"), std::string::npos) << "the band " << band << " of " << url;
        return text;
    }

    // Clicks the login window's register and forgotten-password links: the desktop's browser gets
    // each page (with the language's query), which the broker serves in the language. The banner,
    // the broker's advertisement, opens its one page (the advertisement names no language).
    void ExpectLoginLinksServed(const std::string& login, const std::string& lang)
    {
        login::windows::LoginLayout layout;
        const QRect place = display.Geometry(login);
        layout.Layout(place.width(), place.height());
        const struct
        {
            int region;
            const char* path;
        } links[] = {{login::windows::LoginLayout::kRegisterDemo, "/pages/register-demo"},
                     {login::windows::LoginLayout::kRegisterReal, "/pages/register-real"},
                     {login::windows::LoginLayout::kForgotPassword, "/pages/forget-password"}};
        for (const auto& link : links) {
            const CPoint centre = layout.Rect(link.region).CenterPoint();
            const std::string url = ActForDesktopPage([&] { display.ClickIn(login, centre.x, centre.y); });
            EXPECT_NE(url.find(link.path), std::string::npos) << link.path << ": " << url;
            ExpectLanguageQuery(url, lang);
            const std::string text = ExpectBrokerServes(url, lang);
            EXPECT_NE(text.find("#1f3a60"), std::string::npos) << "the broker's header band of " << url;
        }
        // The banner takes clicks once the advertisement's picture is there.
        const CPoint banner = layout.Rect(login::windows::LoginLayout::kBanner).CenterPoint();
        std::string url;
        for (int attempt = 0; attempt < 3 && url.empty(); ++attempt)
            url = ActForDesktopPage([&] { display.ClickIn(login, banner.x, banner.y); });
        ASSERT_NE(url.find("/pages/live"), std::string::npos) << "the banner opened " << url << "\n"
                                                              << sandbox.RunLog();
        const std::string text = ExpectBrokerServes(url, "zh-CN");
        EXPECT_NE(text.find("#1f3a60"), std::string::npos) << "the broker's header band of " << url;
    }

    // The address names the page's language in its query: the traditional Chinese and English
    // settings ask "lang=<language>", the simplified Chinese ones (the broker's default) ask none.
    static void ExpectLanguageQuery(const std::string& url, const std::string& lang)
    {
        if (lang == "zh-CN")
            EXPECT_EQ(url.find("lang="), std::string::npos) << url;
        else
            EXPECT_NE(url.find("lang=" + lang), std::string::npos) << url;
    }

    // Waits until the run log holds the text at least `count` times; false at the limit.
    [[nodiscard]] bool WaitForRunLogCount(const std::string& text, int count, int limitMs)
    {
        for (const pxr9::testing::Deadline deadline(limitMs); !deadline.Passed();) {
            const std::string log = sandbox.RunLog();
            int found = 0;
            for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + text.size()))
                ++found;
            if (found >= count)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
        }
        return false;
    }

    // Ends the terminal with the System menu's last item (the exit command ends without a
    // question); true once it has shut down and its frame has gone.
    [[nodiscard]] bool ExitFromSystemMenu(const std::string& frame)
    {
        display.ClickIn(frame, kSystemMenu.x(), kSystemMenu.y());
        display.Key("Up");
        display.Key("Return");
        return sandbox.WaitForRunLog("ExitInstance: done.", 30'000) && WaitUntilGone(frame);
    }

    // Opens an item of the menu at the point with the keys.
    void ChooseFromMenu(const std::string& frame, QPoint menu, int downs) { ChooseFromMenuPath(frame, menu, {downs}); }

    // Chooses a language from the login window's own language menu, which opens inside the window
    // below its button: the item's place from the window's right edge.
    void ChooseLoginLanguage(const std::string& login, QPoint item)
    {
        const int width = display.Geometry(login).width();
        const QRect below(width - kLanguageButton.x() - 20, kLanguageButton.y() + 15, 140, 60);
        const QImage closed = display.Grab(login).copy(below);
        display.ClickIn(login, width - kLanguageButton.x(), kLanguageButton.y());
        const QImage open =
            WaitForPicture(login, [&](const QImage& shown) { return shown.copy(below) != closed; }).copy(below);
        ASSERT_NE(open, closed) << "no language menu";
        display.ClickIn(login, width - item.x(), item.y());
        const QImage chosen = WaitForPicture(login, [&](const QImage& shown) { return shown.copy(below) != open; });
        EXPECT_NE(chosen.copy(below), open) << "the language menu stayed";
    }

    // Chooses a language (its place in the System menu's language menu) and waits until the frame
    // has taken it: the menu bar reads differently in another language. A run starts in
    // simplified Chinese.
    void ChooseLanguage(const std::string& frame, int item)
    {
        const QImage before = display.Grab(frame).copy(kMenuBand);
        ChooseFromSystemSubmenu(frame, kLanguageMenu, item);
        if (item == shownLanguageItem)
            return;
        shownLanguageItem = item;
        const QImage after =
            WaitForPicture(frame, [&](const QImage& picture) { return picture.copy(kMenuBand) != before; });
        EXPECT_NE(after.copy(kMenuBand), before) << "the menu bar still reads in the language before";
    }
    int shownLanguageItem = kSimplifiedChineseItem;

    // True once the window shows the broker's page, not the busy page nor a failure page; its
    // picture is kept under the name.
    [[nodiscard]] bool ShowsBrokerPage(const std::string& window, const std::string& pictureName)
    {
        const QImage page = WaitForBrokerPage(window);
        SavePicture(page, pictureName);
        int header = 0;
        for (int y = 0; y < std::min(page.height(), 120); y += 2)
            for (int x = 0; x < page.width(); x += 4)
                header += page.pixelColor(x, y) == kBrokerPageHeader ? 1 : 0;
        return header >= 500;
    }

    // F2 shows the trading dialog; its reports spot shows the trade record, the broker's page, in
    // the first report window under the title. Both windows are closed again.
    void ExpectReportsSpotShowsTheTradeRecord(const std::string& frame, const std::string& languageName,
                                              const std::string& title)
    {
        ActivateQuoteBoard(frame); // the frame takes the key
        const std::optional<std::string> dialog = ActForNewWindow([&] { display.Key("F2"); });
        ASSERT_TRUE(dialog) << "F2 showed no trading dialog\n" << sandbox.RunLog();
        QImage picture;
        QPoint spot;
        for (const pxr9::testing::Deadline deadline(pxr9::testing::kScreenChangeLimitMs);
             spot.isNull() && !deadline.Passed();) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            picture = display.Grab(*dialog);
            spot = ReportsSpot(picture);
        }
        SavePicture(picture, "x-web-" + languageName + "-trading-dialog.png");
        ASSERT_FALSE(spot.isNull()) << "no reports spot in the trading dialog's caption";
        const std::size_t from = sandbox.ReadBrokerOutput();
        const std::optional<std::string> report =
            ActForNewWindow([&] { display.ClickIn(*dialog, spot.x(), spot.y()); }, 1, 30'000);
        ASSERT_TRUE(report) << "the reports spot showed no window\n" << sandbox.RunLog();
        EXPECT_TRUE(ShowsServedPage(*report, from, "/report/tradeRecord.do", "zh-CN",
                                    "x-web-" + languageName + "-reports-spot.png"))
            << sandbox.RunLog();
        EXPECT_TRUE(HasTitle(*report, title));
        EXPECT_TRUE(CloseByItsBox(*report));
        // The dialog's close spot, at its caption's right end, hides it.
        display.ClickIn(*dialog, display.Geometry(*dialog).width() - 11, 12);
        EXPECT_TRUE(WaitUntilGone(*dialog));
    }

    // The trading dialog's reports spot in its picture: the third of the five underlined texts
    // at the caption's right (the account, trade, reports, trading-window and topmost spots),
    // light on the dark caption; a null point when the caption shows no five.
    [[nodiscard]] static QPoint ReportsSpot(const QImage& dialog)
    {
        constexpr int kShortestUnderline = 10;
        const auto light = [&dialog](int x, int y) { return dialog.pixelColor(x, y).lightness() > 200; };
        std::vector<std::pair<int, int>> underlines;
        int underlineY = 0;
        int longest = 0;
        for (int y = 1; y < std::min(dialog.height(), 40); ++y) {
            if (light(3, y)) // not the caption's row
                continue;
            std::vector<std::pair<int, int>> runs;
            int total = 0;
            for (int x = dialog.width() / 3; x < dialog.width(); ++x) {
                int end = x;
                while (end < dialog.width() && light(end, y))
                    ++end;
                if (end - x >= kShortestUnderline) {
                    runs.emplace_back(x, end);
                    total += end - x;
                }
                x = end;
            }
            if (total > longest) {
                longest = total;
                underlines = runs;
                underlineY = y;
            }
        }
        if (underlines.size() != 5)
            return {};
        return {(underlines[2].first + underlines[2].second) / 2, underlineY - 5};
    }

    // The broker's page at the path in the language shows in the window: the broker served that
    // page after the offset of its output, and the window shows the page's band at its top (the
    // band of that path and language, so neither the busy page, a failure page nor a page shown
    // before); the window's last picture is kept under the name.
    [[nodiscard]] ::testing::AssertionResult ShowsServedPage(const std::string& window, std::size_t from,
                                                             const std::string& path, const std::string& lang,
                                                             const std::string& pictureName)
    {
        const std::optional<std::string> line =
            sandbox.WaitForBrokerLine("pxr9-sim: web page served: " + path + " ", from, 30'000);
        if (!line)
            return ::testing::AssertionFailure() << "the broker served no page at " << path << " after the act\n"
                                                 << sandbox.BrokerOutput().substr(from);
        static const std::regex served(".* lang=([^ ]+) mark=(#[0-9a-f]{6})");
        std::smatch parts;
        if (!std::regex_match(*line, parts, served))
            return ::testing::AssertionFailure() << "not a served page's line: " << *line;
        if (parts[1].str() != lang)
            return ::testing::AssertionFailure() << path << " was served in " << parts[1].str() << ", not " << lang;
        const QColor mark(QString::fromStdString(parts[2].str()));
        QImage picture = display.Grab(window);
        picture = WaitForPicture(window, [&mark](const QImage& shown) { return ShowsBand(shown, mark); });
        SavePicture(picture, pictureName);
        if (!ShowsBand(picture, mark))
            return ::testing::AssertionFailure() << "the window does not show the band " << parts[2].str() << " of "
                                                 << path << " (" << lang << "); see " << pictureName;
        return ::testing::AssertionSuccess();
    }

    // Whether the window's title reads the text (a window may take its title a moment after it
    // shows).
    [[nodiscard]] bool HasTitle(const std::string& window, const std::string& title)
    {
        for (const pxr9::testing::Deadline deadline(pxr9::testing::kScreenChangeLimitMs); !deadline.Passed();) {
            const std::vector<std::string> titled = display.FindWindows("^" + title + "$");
            if (std::find(titled.begin(), titled.end(), window) != titled.end())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
        }
        return false;
    }

    // Whether a row near the picture's top is more than half the band's colour.
    [[nodiscard]] static bool ShowsBand(const QImage& picture, const QColor& band)
    {
        for (int y = 0; y < std::min(picture.height(), 120); ++y) {
            int count = 0;
            for (int x = 0; x < picture.width(); ++x)
                count += picture.pixelColor(x, y) == band ? 1 : 0;
            if (count > picture.width() / 2)
                return true;
        }
        return false;
    }

    // Clicks the close box at the window's top right corner (the report windows hide); true once
    // the window has gone.
    [[nodiscard]] bool CloseByItsBox(const std::string& window)
    {
        const QRect place = display.Geometry(window);
        display.ClickIn(window, place.width() - 12, 10);
        return WaitUntilGone(window);
    }

    // Waits until the quote board's rows are listed; false when they are not at the limit.
    [[nodiscard]] bool WaitForBoardRows(const std::string& frame)
    {
        const auto listed = [](const QImage& picture) { return ColourCount(picture.copy(kBoardRows)) > 30; };
        return listed(WaitForPicture(frame, listed));
    }

    // Shows the quote board as trade tiles with the Layouts menu's trade-cells item, the board
    // active; the board's picture changes.
    void ShowTiles(const std::string& frame)
    {
        ASSERT_TRUE(WaitForBoardRows(frame));
        ActivateQuoteBoard(frame);
        const QImage rows = display.Grab(frame).copy(kBoardRows);
        ChooseFromMenu(frame, kLayoutsMenu, kTradeCellsDowns);
        const QImage tiles = WaitForPicture(frame, [&](const QImage& shown) { return shown.copy(kBoardRows) != rows; });
        SavePicture(tiles, "x-board-tiles.png");
        ASSERT_NE(rows, tiles.copy(kBoardRows)) << "the board shows its tiles";
    }

    // Right-clicks the board's first row, which opens its grid menu, and presses Down the given
    // number of times: the item reached is highlighted, Return chooses it. The menu's window.
    std::optional<std::string> OpenBoardGridMenuAt(const std::string& frame, int downs)
    {
        const std::optional<std::string> menu =
            ActForPopup([&] { display.ClickIn(frame, kFirstBoardRow.x(), kFirstBoardRow.y(), 3); });
        EXPECT_TRUE(menu) << "the board's grid menu did not open";
        for (int down = 0; down < downs; ++down)
            display.Key("Down");
        return menu;
    }
    // The same, and chooses the item reached; back once the menu has gone.
    void ChooseFromBoardGridMenu(const std::string& frame, int downs)
    {
        const std::optional<std::string> menu = OpenBoardGridMenuAt(frame, downs);
        display.Key("Return");
        if (menu)
            EXPECT_TRUE(WaitUntilGone(*menu)) << "the board's grid menu stayed";
    }

    // Right-clicks a tile (the first unless told), which chooses it, and clicks the item of its menu
    // at its offset from there.
    void ChooseFromTilesMenu(const std::string& frame, QPoint itemOffset, QPoint tile = kFirstBoardRow)
    {
        EXPECT_TRUE(ActForPopup([&] { display.ClickIn(frame, tile.x(), tile.y(), 3); })) << "no tile menu";
        display.ClickIn(frame, tile.x() + itemOffset.x(), tile.y() + itemOffset.y());
    }

    // Opens the first tile's menu, points at its blocks submenu (the second item), opens that with
    // the Right key (no item of it highlighted yet) and presses the keys that follow (the last one,
    // Return, chooses). The tile menu's window.
    std::optional<std::string> ChooseFromTilesBlocksMenu(const std::string& frame, const std::vector<std::string>& keys)
    {
        const std::optional<std::string> menu =
            ActForPopup([&] { display.ClickIn(frame, kFirstBoardRow.x(), kFirstBoardRow.y(), 3); });
        EXPECT_TRUE(menu) << "no tile menu";
        // The pointer resting on the blocks item opens its submenu.
        const QPoint blocks = kFirstBoardRow + TilesMenuItem(1);
        EXPECT_TRUE(ActForPopup([&] { display.MoveTo(frame, blocks.x(), blocks.y()); })) << "no blocks submenu";
        display.Key("Right");
        for (const std::string& key : keys)
            display.Key(key);
        return menu;
    }

    static constexpr const char* kOpenedFile = "desktop-browser-opened.txt";
    static constexpr const char* kCalculatorStarts = "desktop-calculator-started.txt";

    // A click on a product's name in the quote board makes the board the active pane: the menu bar
    // shows no chart page's analysis menu. (A click on a price would open the order dialog.)
    void ActivateQuoteBoard(const std::string& frame)
    {
        display.ClickIn(frame, kBoardNameColumnX, kBoardRows.center().y());
    }

    // Chooses a menu item until a new window appears (a menu opened before the frame is ready for
    // it is tried again, after a wait long enough for a loaded machine); that window.
    [[nodiscard]] std::optional<std::string> ChooseForNewWindow(const std::string& frame, QPoint menu, int downs)
    {
        return ActForNewWindow([&] { ChooseFromMenu(frame, menu, downs); }, 4, 5'000);
    }

    // The broker drops the quote feed and the trader logs in again in the login window that comes;
    // the new main frame once its board lists rows (empty when a step failed).
    [[nodiscard]] std::string LogInAgainAfterTheFeedDrops()
    {
        const std::optional<std::string> login = DropTheFeed();
        return login ? LogInAgainFrom(*login) : std::string();
    }

    // The broker drops the quote feed: the login window that comes.
    [[nodiscard]] std::optional<std::string> DropTheFeed()
    {
        const std::optional<std::string> login =
            ActForNewWindow([&] { EXPECT_EQ("ok", sandbox.Control("feed drop")); });
        EXPECT_TRUE(login) << "no login window after the feed dropped\n" << sandbox.RunLog();
        return login;
    }

    // The trader logs in to 80001 again in the login window; the new main frame once its board
    // lists rows (empty when a step failed).
    [[nodiscard]] std::string LogInAgainFrom(const std::string& login)
    {
        const std::size_t shown = RunLogCount(kShown);
        TypeLogin("80001", "123456");
        EXPECT_TRUE(WaitForShownTimes(shown + 1)) << sandbox.RunLog();
        EXPECT_TRUE(WaitUntilGone(login));
        const std::string frame = display.WaitForWindow(kProgramTitle).value_or(std::string());
        return !frame.empty() && WaitForBoardRows(frame) ? frame : std::string();
    }

    // The floating positions panel's window once it shows at the size (waiting up to 20 s); the
    // place of the last floating panel seen, otherwise.
    [[nodiscard]] std::pair<std::string, QRect> WaitForFloatingPanel(const std::string& frame, QSize size)
    {
        std::pair<std::string, QRect> seen;
        for (const pxr9::testing::Deadline deadline(pxr9::testing::kScreenChangeLimitMs); !deadline.Passed();) {
            for (const std::string& window : display.FindWindowsOfClass(kProgramClass)) {
                const QRect place = display.Geometry(window);
                if (window != frame && place.width() >= 1000 && place.height() >= 300 && place.height() < 900)
                    seen = {window, place};
            }
            if (seen.second.size() == size)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
        }
        return seen;
    }
};

// The quote board's commands in the running terminal: a suite of their own, so that neither suite
// nears the test time limit.
class QuoteBoardOnXServer : public TraderOnXServer
{
protected:
    // "现货黄金": the first tile of the watch list, the second of the precious-metals page.
    static constexpr const char* kGold = "\u73B0\u8D27\u9EC4\u91D1";

    // The texts the windows of the class show, one line.
    [[nodiscard]] std::string TextLineOf(const char* windowClass)
    {
        std::string line;
        for (const std::string& text : TextsShownIn(windowClass))
            line += "[" + text + "]";
        return line;
    }

    // Whether the texts the windows of the class come to hold the text (or, with shown false, come
    // not to hold it), waiting up to 10 s; what they show, otherwise.
    [[nodiscard]] ::testing::AssertionResult ComesToShow(const char* windowClass, const std::string& text,
                                                         bool shown = true)
    {
        std::string line;
        for (const pxr9::testing::Deadline deadline(pxr9::testing::kScreenChangeLimitMs); !deadline.Passed();) {
            line = TextLineOf(windowClass);
            if ((line.find("[" + text + "]") != std::string::npos) == shown)
                return ::testing::AssertionSuccess();
            std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
        }
        return ::testing::AssertionFailure() << windowClass << " shows " << line;
    }

    // Clicks a page's tab once; whether the board's list then shows the text.
    [[nodiscard]] ::testing::AssertionResult ShowPage(const std::string& frame, QPoint tab, const std::string& text)
    {
        display.ClickIn(frame, tab.x(), tab.y());
        return BoardShows(text, true);
    }
};

// A position's profit in a currency that names no USD converts into dollars at the live rate of its
// cross product, which the positions panel keeps quoted though no board shows it. EURSGD's profit in
// Singapore dollars converts through USDSGD, of a class no board page lists: in a new run of the
// terminal nothing has quoted USDSGD since the login, yet the panel shows the profit the broker
// computes, and follows a move of the dollar's rate.
TEST_F(QuoteBoardOnXServer, AProfitInSingaporeDollarsIsShownAtTheLiveDollarRateThoughNoBoardShowsIt)
{
    // "欧元新加坡元", EURSGD's name.
    const std::string euroSingapore = "\u6B27\u5143\u65B0\u52A0\u5761\u5143";
    // The broker quotes a symbol at a bid and ask, and its feed at the same bid (the terminal adds the
    // spread for the ask).
    const auto quote = [&](const std::string& symbol, const std::string& bid, const std::string& ask) {
        EXPECT_EQ("ok", sandbox.Control("quote " + symbol + " " + bid + " " + ask));
        EXPECT_EQ("ok", sandbox.Control("feed price " + symbol + " " + bid));
    };
    quote("EURSGD", "1.46500", "1.46540");
    quote("USDSGD", "1.34000", "1.34030");
    AskForTextAudits();
    std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    ASSERT_TRUE(WaitForBoardRows(frame));
    // EURSGD typed over the board: the keyboard wizard's Enter shows it in the chart and its trade
    // panel, whose buy price opens the order dialog on it; one lot bought at market.
    const std::optional<std::string> wizard = ActForNewWindow([&] { display.Type("EURSGD"); }, 1, 10'000);
    ASSERT_TRUE(wizard) << "no keyboard wizard";
    display.Key("Return");
    ASSERT_TRUE(WaitUntilGone(*wizard));
    ASSERT_TRUE(ComesToShow("CKLineView", euroSingapore)) << "the chart of EURSGD";
    const std::optional<std::string> dialog = OpenOrderDialog(frame);
    ASSERT_TRUE(dialog) << "no order dialog";
    Retype(*dialog, kOrderLotsEdit, "1");
    display.Key("Return");
    const BrokerBook opened = WaitForBook([](const BrokerBook& book) { return !book.positions.empty(); });
    ASSERT_EQ(1u, opened.positions.size());
    ASSERT_EQ("EURSGD", opened.positions[0].symbol);
    ASSERT_NEAR(1.46540, opened.positions[0].price, 1e-9);
    // The euro rises 1000 points: 1000 Singapore dollars.
    quote("EURSGD", "1.47540", "1.47580");

    // A new run: its positions panel shows the position from the login on.
    ASSERT_NO_FATAL_FAILURE(EndTerminal());
    std::filesystem::remove_all(sandbox.TerminalFolder() + "log");
    ASSERT_FALSE(LogIn().empty());
    const std::string id = std::to_string(opened.positions[0].id);
    // The floating profit of the position's row in the panel's positions list, as shown; none while
    // the list does not show the row. The row's cells end with the profit, the opening time and the
    // position's id (the audit leaves out empty cells).
    const auto shownProfit = [&]() -> std::optional<double> {
        std::vector<std::string> cells;
        for (const AuditedText& shown : AuditedTexts())
            if (shown.place.find("CDlgIndent") != std::string::npos && shown.place.ends_with("CGridCtrl2"))
                cells.push_back(shown.text);
        const auto row = std::find(cells.begin(), cells.end(), id);
        if (row == cells.end() || row - cells.begin() < 2)
            return std::nullopt;
        return std::stod(*(row - 2));
    };
    // The broker's floating profit with the lot's commission: its equity less its balance.
    const auto brokersProfit = [&] {
        const std::string figures = sandbox.Control("figures " + std::to_string(kDemoAccountId));
        const auto figure = [&](const std::string& name) {
            const std::size_t at = figures.find(" " + name + "=");
            return at == std::string::npos ? NAN : std::stod(figures.substr(at + name.size() + 2));
        };
        return figure("equity") - figure("balance");
    };
    const auto showsTheBrokersProfit = [&](double expected) {
        ::testing::AssertionResult result = ::testing::AssertionFailure() << "the panel shows no row " << id;
        for (const pxr9::testing::Deadline deadline(pxr9::testing::kScreenChangeLimitMs); !deadline.Passed();) {
            const std::optional<double> shown = shownProfit();
            const double broker = brokersProfit();
            if (shown && std::fabs(*shown - broker) < 0.005 && std::fabs(broker - expected) < 0.005)
                return ::testing::AssertionSuccess();
            if (shown)
                result = ::testing::AssertionFailure() << "the panel shows " << *shown << ", the broker computes "
                                                       << broker << ", " << expected << " expected";
            std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
        }
        return result;
    };
    // 1000 Singapore dollars at 1.34 a US dollar make 746.27, less the lot's commission of 7.
    EXPECT_TRUE(showsTheBrokersProfit(739.27));
    // The US dollar falls to 1.25: the same Singapore dollars make 800.
    quote("USDSGD", "1.25000", "1.25030");
    EXPECT_TRUE(showsTheBrokersProfit(793.00));
}

// The quote board's tiles menu, item by item, in the running terminal: a suite of its own, so that
// neither board suite nears the test time limit.
class QuoteBoardMenusOnXServer : public QuoteBoardOnXServer
{
protected:
    // The tiles' blocks submenu's last item asks for a new block's name; the name typed and taken.
    void MakeBlockThroughTheTilesMenu(const std::string& frame, const std::string& name)
    {
        const std::optional<std::string> ask = ActForNewWindow(
            [&] {
                ChooseFromTilesBlocksMenu(frame, {"Up", "Return"});
            },
            1, pxr9::testing::kMenuWindowLimitMs);
        ASSERT_TRUE(ask) << "no block name dialog\n" << sandbox.RunLog();
        ASSERT_TRUE(WaitUntilActive(*ask)) << "the block name dialog does not have the keyboard";
        display.Type(name);
        display.Key("Return");
        ASSERT_TRUE(WaitUntilGone(*ask)) << "the name is taken";
    }
};

// The texts and names a trader reads, after a language switch and in the mini mode: a suite of
// their own, so that no board suite nears the test time limit.
class LanguagesOnXServer : public QuoteBoardOnXServer
{
protected:
    // Gold's English name, and the mini mode's name-column title (its grid's title row starts
    // 227 pixels down the window).
    static constexpr const char* kGoldEnglish = "Spot Gold";
    static constexpr QPoint kMiniNameTitle{40, 239};
    // Another point of the same title cell, far enough from the first that a second click there is
    // never taken for a double click, however soon it follows.
    static constexpr QPoint kMiniNameTitleAgain{20, 239};

    static bool Holds(const std::vector<std::string>& texts, const std::string& text)
    {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
};

// The demo account opened less than three days ago without a bank card: the broker's open API
// answers NO_COMMIT_LESS_THREE_DAY for it.
class YoungAccountOnXServer : public TraderOnXServer
{
protected:
    YoungAccountOnXServer() { brokerArguments = {"--bind-bank", "80001=NO_COMMIT_LESS_THREE_DAY"}; }
};

// The broker's web pages and notices in the running terminal: a suite of their own, since the pages
// in the three languages alone take minutes.
class WebPagesOnXServer : public TraderOnXServer
{};

// The broker trades gold under a name of its own, gold staying the name it shows.
class RenamedGoldOnXServer : public TraderOnXServer
{
protected:
    RenamedGoldOnXServer() { brokerArguments = {"--symbol-name", "XAUUSD=XAUUSD.m"}; }
};

// Logins, relogins and account switches in the running terminal: a suite of their own, so that no
// suite nears the test time limit.
class AccountsOnXServer : public TraderOnXServer
{
protected:
    // The trader changes the page in the session: four charts from the chart's context menu, once
    // the first chart is drawn.
    void ChooseFourCharts(const std::string& frame)
    {
        const QImage start = WaitForPicture(frame, [](const QImage& picture) {
            return ColourCount(picture.copy(kChartArea)) > 200 && !HasHorizontalSplit(picture);
        });
        ASSERT_FALSE(HasHorizontalSplit(start)) << "one chart to start with";
        ASSERT_TRUE(ActForPopup([&] { display.ClickIn(frame, kChartRightOfLastBar.x(), kChartRightOfLastBar.y(), 3); }))
            << "no chart menu";
        for (int down = 0; down < kChartLayoutDowns; ++down)
            display.Key("Down");
        display.Key("Right");
        for (int down = 1; down < kFourChartsItem; ++down)
            display.Key("Down");
        display.Key("Return");
        ASSERT_TRUE(FourChartsShown(WaitForFourCharts(frame))) << "no four charts";
    }

    static constexpr int kAnyPane = -1;

    // The trader splits the chart's pane with the Page menu's side-by-side item, once the chart is
    // drawn: a new empty pane beside the chart. Nothing of it is written before a save.
    void SplitTheChartBeside(const std::string& frame)
    {
        const QImage drawn =
            WaitForPicture(frame, [](const QImage& picture) { return ColourCount(picture.copy(kChartArea)) > 200; });
        ASSERT_GT(ColourCount(drawn.copy(kChartArea)), 200u) << "no chart drawn";
        display.ClickIn(frame, kChartPoint.x(), kChartPoint.y());
        ChooseFromMenu(frame, kPageMenuWithChart, kSplitBesideDowns);
        SavePicture(display.Grab(frame), "x-page-split-beside.png");
    }

    // The panes of the kind (of every kind: kAnyPane) in the latest page the store holds; -1 when it
    // holds none.
    [[nodiscard]] static int LatestPagePanes(pxr9::stashbook::UserStore& user, int kind)
    {
        const auto blob = user.LoadLayout(DB_CONFIG_PAGE_LAYOUT, CString(kStoredLatestPage));
        if (!blob)
            return -1;
        const pxr9::workspace::PaneTreeReadResult page = pxr9::workspace::ReadPaneTreeBlob(*blob);
        std::function<int(const pxr9::workspace::PaneTreeEntry*)> panes =
            [&panes, kind](const pxr9::workspace::PaneTreeEntry* entry) {
                if (entry == nullptr)
                    return 0;
                if (entry->IsPane())
                    return kind == kAnyPane || entry->Header().kind == kind ? 1 : 0;
                return panes(entry->first.get()) + panes(entry->second.get());
            };
        return panes(page.root.get());
    }

    // The chart panes of the latest page the store holds; -1 when it holds none.
    [[nodiscard]] static int LatestPageCharts(pxr9::stashbook::UserStore& user)
    {
        return LatestPagePanes(user, kPaneChart);
    }

    // A returning user of 80001 logs in, chooses four charts and loses the session to the broker's
    // kick: the login window is in front.
    void ChangeThePageAndLoseTheSession()
    {
        KeepUserOfEarlierRun("80001", L"Mine");
        const std::string frame = LogIn();
        ASSERT_FALSE(frame.empty());
        ASSERT_NO_FATAL_FAILURE(ChooseFourCharts(frame));
        const std::optional<std::string> login =
            ActForNewWindow([&] { EXPECT_EQ("ok", sandbox.Control("kick 80001 1")); });
        ASSERT_TRUE(login) << "no login window after the kick\n" << sandbox.RunLog();
    }

    // How the trader leaves the login window that a lost session brought back.
    enum class WayOut
    {
        End,
        LogInAgain,
        OtherAccountRefused,
    };

    // The session's page is the account's latest page after the way out and the end.
    void ExpectThePageSurvives(WayOut way)
    {
        ASSERT_NO_FATAL_FAILURE(ChangeThePageAndLoseTheSession());
        if (way == WayOut::LogInAgain) {
            LogInAgain();
        } else if (way == WayOut::OtherAccountRefused) {
            ASSERT_NO_FATAL_FAILURE(LogInRefused("80002"));
        }
        ASSERT_NO_FATAL_FAILURE(EndTerminal());
        auto user = OpenStore("80001");
        ASSERT_TRUE(user);
        EXPECT_TRUE(KeepsPageAndVersion(*user, L"Mine")) << sandbox.RunLog();
        EXPECT_EQ(4, LatestPageCharts(*user)) << "the session's four charts";
    }

    // The account's formula library as an earlier run left it: the shipped formulas and one of the
    // account's own under the name.
    void KeepFormulaLibrary(const std::string& account, const CString& ownFormula)
    {
        pxr9::formula::LibraryContents library =
            pxr9::formula::FormulaLibraryFile::ParseLibrary(sandbox.ReadFile("DATA/Formular"));
        ASSERT_FALSE(library.definitions.empty()) << "no shipped formulas";
        auto own = CFormularContent::CreateObject();
        own->m_name = ownFormula;
        own->m_text = L"x:c;";
        library.definitions.push_back(std::move(own));
        std::vector<const CFormularContent*> definitions;
        for (const auto& definition : library.definitions)
            definitions.push_back(definition.get());
        sandbox.WriteFile(
            "UserData/" + account + "/formular.dat",
            pxr9::formula::FormulaLibraryFile::WriteLibrary(pxr9::formula::kFixedPeriodSlotsMark | 2U, definitions));
    }

    // The names of the formulas in the account's library.
    [[nodiscard]] std::set<CString> FormulaNames(const std::string& account) const
    {
        std::set<CString> names;
        const pxr9::formula::LibraryContents library =
            pxr9::formula::FormulaLibraryFile::ParseLibrary(sandbox.ReadFile("UserData/" + account + "/formular.dat"));
        for (const auto& definition : library.definitions)
            names.insert(definition->m_name);
        return names;
    }

    // While the broker refuses every login, the trader switches from the demo account to the real
    // one through the title strip and its password confirmation; the terminal tells the refusal in
    // its message dialog, which the trader closes. The broker takes logins again afterwards.
    void SwitchToTheRealAccountRefused(const std::string& frame)
    {
        ASSERT_EQ("ok", sandbox.Control("refuse-logins"));
        const std::size_t before = sandbox.ReadBrokerOutput();
        OpenSwitchMenu(frame);
        const QPoint item = SwitchMenuItem(frame);
        const std::optional<std::string> confirm = ActForNewWindow([&] { display.ClickIn(frame, item.x(), item.y()); });
        ASSERT_TRUE(confirm) << "no password confirmation\n" << sandbox.RunLog();
        // Typed before the confirmation has the keyboard, the digits would reach the main frame.
        ASSERT_TRUE(WaitUntilActive(*confirm)) << "the password confirmation does not have the keyboard";
        display.Type("888888");
        display.ClickIn(*confirm, kConfirmPasswordButton.x(), kConfirmPasswordButton.y());
        const std::optional<std::string> refused = sandbox.WaitForBrokerLine("pxr9-sim: trade: login of 90001", before);
        ASSERT_TRUE(refused) << sandbox.BrokerOutput();
        ASSERT_FALSE(refused->ends_with(": result 0")) << *refused;
        const std::optional<std::string> told = display.WaitForWindow(kPromptTitle, 20'000);
        ASSERT_TRUE(told) << sandbox.RunLog();
        display.Key("Return");
        EXPECT_TRUE(WaitUntilGone(*told));
        ASSERT_EQ("ok", sandbox.Control("clear"));
    }

    // Whether the K-line chart comes to show its moving averages' title ("MA(5,10,20,60)"), the
    // main indicator of a chart the trader never set up; what the chart shows, otherwise.
    [[nodiscard]] ::testing::AssertionResult ChartShowsItsMovingAverages()
    {
        return ShownTextsHold("CKLineView", [](const std::vector<std::string>& texts) {
            return std::any_of(texts.begin(), texts.end(),
                               [](const std::string& text) { return text.starts_with("MA("); });
        });
    }

    // The trader types a wrong password for the account and the broker refuses it.
    void LogInRefused(const std::string& account)
    {
        const std::size_t before = sandbox.ReadBrokerOutput();
        TypeLogin(account, "000000");
        const std::optional<std::string> refused =
            sandbox.WaitForBrokerLine("pxr9-sim: trade: login of " + account, before);
        ASSERT_TRUE(refused) << sandbox.BrokerOutput();
        ASSERT_FALSE(refused->ends_with(": result 0")) << *refused;
    }
};

TEST_F(WebPagesOnXServer, ANoticePushedByTheBrokerShowsInThePopupWhoseButtonOpensItsPage)
{
    const std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    const std::optional<std::string> popup = PushFirstNotice(41);
    ASSERT_TRUE(popup) << sandbox.RunLog();
    QImage picture;
    picture = WaitForPicture(*popup, [](const QImage& shown) { return ColourCount(shown) > 8; });
    SavePicture(picture, "x-notice-popup.png");
    ASSERT_EQ(picture.size(), QSize(300, 165));
    EXPECT_EQ(picture.pixelColor(5, 150), QColor(26, 26, 26)) << "the dark toast";
    EXPECT_GT(ColourCount(picture.copy(10, 13, 275, 19)), 2u) << "its title is drawn";

    // Its button opens the notice's page in the message centre and the pop-up goes.
    const std::optional<std::string> centre = ActForNewWindow([&] {
        const QPoint button = QPoint(249, 121);
        display.ClickIn(*popup, button.x(), button.y());
    });
    ASSERT_TRUE(centre) << sandbox.RunLog();
    // The window takes its caption once it is made; on a busy machine that can follow its first showing.
    EXPECT_TRUE(display.WaitForWindow(kMessageCentreTitle));
    EXPECT_TRUE(WaitUntilGone(*popup));
}

// A burst of a thousand pushed notices: the one pop-up shows them in turn (never a second window)
// and the terminal still answers at once afterwards: the pop-up's button opens the message centre.
TEST_F(WebPagesOnXServer, ABurstOfAThousandNoticesKeepsOnePopupAndTheTerminalAnswering)
{
    const std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    const std::optional<std::string> popup = PushFirstNotice(1);
    ASSERT_TRUE(popup) << sandbox.RunLog();
    std::size_t mostPopups = 0;
    for (int id = 2; id <= 1001; ++id) {
        ASSERT_EQ(sandbox.Control("notice " + std::to_string(id)), "ok");
        if (id % 100 == 0)
            mostPopups = std::max(mostPopups, display.FindWindows(kNoticePopupTitle).size());
    }
    EXPECT_EQ(mostPopups, 1u) << "one pop-up for every notice";

    const std::optional<std::string> centre = ActForNewWindow([&] { display.ClickIn(*popup, 249, 121); });
    EXPECT_TRUE(centre) << "the terminal answers after the burst\n" << sandbox.RunLog();
    EXPECT_LE(display.FindWindows(kNoticePopupTitle).size(), 1u);
}

TEST_F(YoungAccountOnXServer, TheFramePromptsOnceALoginToBindABankCard)
{
    const std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    const std::optional<std::string> prompt = display.WaitForWindow(kPromptTitle);
    ASSERT_TRUE(prompt) << sandbox.RunLog();
    QImage picture;
    picture = WaitForPicture(*prompt, [](const QImage& shown) { return ColourCount(shown) > 8; });
    SavePicture(picture, "x-bind-bank-reminder.png");
    EXPECT_GT(ColourCount(picture), 8u) << "the prompt shows its text and button";
    display.Key("Escape");
    ASSERT_TRUE(WaitUntilGone(*prompt));

    // The frame asked the broker once and reminded once, whichever way the status reached it.
    const std::string log = sandbox.RunLog();
    const std::string line = "CMainFrame: bank-binding reminder, status 7.";
    const std::size_t first = log.find(line);
    EXPECT_NE(first, std::string::npos) << log;
    EXPECT_EQ(log.find(line, first + 1), std::string::npos) << "reminded twice in one login";
    EXPECT_TRUE(display.FindWindows(kPromptTitle).empty());
}

// The reminder's drawn "x" in its caption band closes it, and the frame takes the trader's input
// again: the menu bar's System menu opens.
TEST_F(YoungAccountOnXServer, AfterTheRemindersDrawnCloseBoxTheMenuBarOpensItsMenus)
{
    const std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    const std::optional<std::string> prompt = display.WaitForWindow(kPromptTitle);
    ASSERT_TRUE(prompt) << sandbox.RunLog();
    ASSERT_NO_FATAL_FAILURE(ExpectWindowPainted(*prompt, "x-bind-bank-before-close-box.png"));
    const QRect place = display.Geometry(*prompt);
    // The close box: 15 x 15 pixels, 5 pixels inside the right edge, 3 below the top.
    display.ClickIn(*prompt, place.width() - 12, 10);
    ASSERT_TRUE(WaitUntilGone(*prompt)) << "the drawn close box left the prompt up";
    EXPECT_TRUE(ActForPopup([&] { display.ClickIn(frame, kSystemMenu.x(), kSystemMenu.y()); }))
        << "the System menu did not open after the prompt closed";
    display.Key("Escape");
}

// After a real account's login the terminal fetches the broker's account-binding picture, and the
// learn-more button's tip shows it: the QR code in the tip reads as the broker's binding text of the
// account.
TEST_F(WebPagesOnXServer, AfterARealLoginTheLearnMoreTipShowsTheBrokersBindingPicture)
{
    // The demo account's user switches to the real account through the title strip: the real
    // account logs in.
    const std::string frame = LogInAndSwitchToTheRealAccount();
    ASSERT_FALSE(frame.empty());
    ASSERT_TRUE(sandbox.WaitForBrokerOutput("binding picture: sent for account 90001", 30'000))
        << sandbox.BrokerOutput() << sandbox.RunLog();
    const std::string picture = sandbox.TerminalFolder() + "wx2.bmp";
    for (const pxr9::testing::Deadline deadline(pxr9::testing::kScreenChangeLimitMs);
         !deadline.Passed() && !std::filesystem::exists(picture);)
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    ASSERT_TRUE(std::filesystem::exists(picture)) << "the binding picture was not left in the program folder";
    // The broker may remind the real account to bind a bank card first.
    if (const std::optional<std::string> prompt = display.WaitForWindow(kPromptTitle, 3'000)) {
        display.Key("Escape");
        EXPECT_TRUE(WaitUntilGone(*prompt));
    }

    // The pointer goes along the toolbar until the learn-more button's tip shows a code.
    std::string shown;
    QImage screen;
    for (int x = kToolbarFaqChinese.x(); x < 1000 && shown.empty(); x += 30) {
        display.MoveTo(frame, x, kToolbarFaqChinese.y());
        for (int wait = 0; wait < 8 && shown.empty(); ++wait) {
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
            screen = display.Grab("root");
            shown = pxr9::testing::ReadQrCode(screen);
        }
    }
    SavePicture(screen, "x-learn-more-binding-tip.png");
    EXPECT_EQ(shown, "pxr9-bind:90001") << "the tip shows no binding picture of the account";
}

// The positions panel's trade-record button signs the account on at the broker's web services and
// shows its trade record; the News menu's calendar item shows the broker's calendar page.
TEST_F(WebPagesOnXServer, TheTradeRecordAndTheCalendarShowTheBrokersPagesInTheReportWindow)
{
    const std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    const std::optional<std::string> record = ClickForNewWindow(frame, kTradeRecordButton);
    SavePicture(display.Grab("root"), "x-trade-record-click.png");
    ASSERT_TRUE(record) << sandbox.RunLog();
    // The window takes its caption once it is made; on a busy machine that can follow its first showing.
    EXPECT_TRUE(display.WaitForWindow(kTradeRecordTitle));
    const QImage page = WaitForBrokerPage(*record);
    SavePicture(page, "x-trade-record.png");
    EXPECT_TRUE(sandbox.WaitForBrokerOutput("web sign-on: account 80001 trade record shown", 20'000))
        << sandbox.BrokerOutput();
    EXPECT_EQ(page.size(), QSize(1242, 538));
    const std::string log = sandbox.RunLog();
    EXPECT_EQ(log.find("123456"), std::string::npos) << "no password in the run log";

    const std::optional<std::string> calendar =
        PickForNewWindow([&] { display.ClickIn(frame, kNewsMenu.x(), kNewsMenu.y()); },
                         [&] {
                             SavePicture(display.Grab("root"), "x-news-menu.png");
                             for (int down = 0; down < kCalendarItemDowns; ++down)
                                 display.Key("Down");
                             display.Key("Return");
                         });
    ASSERT_TRUE(calendar) << sandbox.RunLog();
    EXPECT_TRUE(display.WaitForWindow(kCalendarTitle));
    const QImage calendarPage = WaitForBrokerPage(*calendar);
    SavePicture(calendarPage, "x-calendar.png");
    EXPECT_EQ(calendarPage.size(), QSize(770, 628));
    int header = 0;
    for (int x = 0; x < calendarPage.width(); ++x)
        header += calendarPage.pixelColor(x, 60) == kBrokerPageHeader ? 1 : 0;
    EXPECT_GT(header, calendarPage.width() / 2) << "the broker's calendar page, not the busy page";
}

// Ctrl+P in the trade record's page opens the print dialog; its print button (into a PDF file in
// the home folder when no printer is set up) prints the page with its text: the account's record.
TEST_F(WebPagesOnXServer, TheReportWindowPrintsItsPageIntoTheFileChosenInThePrintDialog)
{
    const std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    const std::optional<std::string> record = ClickForNewWindow(frame, kTradeRecordButton);
    ASSERT_TRUE(record) << sandbox.RunLog();
    ASSERT_TRUE(ShowsBrokerPage(*record, "x-print-trade-record.png")) << sandbox.RunLog();
    const std::filesystem::path home = std::filesystem::path(sandbox.TemporaryFolder()).parent_path() / "home";
    const auto printedFiles = [&home] {
        std::vector<std::filesystem::path> files;
        std::error_code missing;
        for (const auto& entry : std::filesystem::directory_iterator(home, missing))
            if (entry.path().extension() == ".pdf")
                files.push_back(entry.path());
        return files;
    };
    ASSERT_TRUE(printedFiles().empty());

    const std::optional<std::string> dialog = ActForNewWindow(
        [&] {
            display.ClickIn(*record, 600, 500); // the page takes the keys
            display.Key("ctrl+p");
        },
        3, 5000);
    ASSERT_TRUE(dialog) << sandbox.RunLog();
    SavePicture(WaitForPicture(*dialog, [](const QImage& shown) { return ColourCount(shown) > 8; }),
                "x-print-dialog.png");
    const QRect dialogPlace = display.Geometry(*dialog);
    display.ClickIn(*dialog, dialogPlace.width() - kPrintDialogPrintButton.x(),
                    dialogPlace.height() - kPrintDialogPrintButton.y());
    EXPECT_TRUE(WaitUntilGone(*dialog));
    std::string text;
    for (const pxr9::testing::Deadline deadline(pxr9::testing::kScreenChangeLimitMs);
         !deadline.Passed() && text.find("80001") == std::string::npos;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
        const std::vector<std::filesystem::path> files = printedFiles();
        text = files.size() == 1 ? pxr9::testing::PdfText(files.front()) : std::string();
    }
    EXPECT_NE(text.find("80001"), std::string::npos) << "the printed page names the account\n" << text;
}

// Every web page the Help and News menus (the toolbar's FAQ, live room and online service run the
// same commands), the toolbar's deposit button, the positions panel's trade-record button and the report
// windows offer, in each of the three interface languages, and the login window's links and banner in
// each: the report window shows the broker's own page (not the busy page, not a failure page); the
// pages for the desktop's browser go to it with the language's address and the account, and the
// broker serves each of them in the language with its band; the message centre takes the language's
// title and lists the broker's messages.
TEST_F(WebPagesOnXServer, EveryWebPageOfTheMenusAndThePositionsPanelShowsTheBrokersPageInEachLanguage)
{
    RecordDesktopBrowser();
    std::string frame = LogIn([&](const std::string& login) {
        ExpectLoginLinksServed(login, "zh-CN");
        // The login window's own language chooser: in traditional Chinese its links open the
        // traditional pages.
        ChooseLoginLanguage(login, kTraditionalChineseItem);
        ExpectLoginLinksServed(login, "zh-TW");
        display.ClickIn(login, kLoginAccountBox.x(), kLoginAccountBox.y());
    });
    ASSERT_FALSE(frame.empty());
    struct Language
    {
        int menuItem;     // in the System menu's language menu, from 1
        const char* lang; // the pages' language: the query value and the page's own
        const char* name;
        QPoint faq;       // the toolbar's FAQ button
        QPoint help;      // the Help menu
        int serviceDowns; // its online service
        QPoint news;      // the News menu
    };
    const Language languages[] = {
        {1, "zh-CN", "simplified", kToolbarFaqChinese, kHelpMenu, kHelpOnlineServiceDowns, kNewsMenu},
        {2, "zh-TW", "traditional", kToolbarFaqChinese, kHelpMenu, kHelpOnlineServiceDowns, kNewsMenu},
        {3, "en", "english", kToolbarFaqEnglish, kHelpMenuEnglish, kHelpOnlineServiceDownsEnglish, kNewsMenuEnglish}};
    for (const Language& language : languages) {
        SCOPED_TRACE(language.name);
        // A shown trade record is loaded again in the new language as the language changes.
        const std::size_t languageStart = sandbox.ReadBrokerOutput();
        ChooseLanguage(frame, language.menuItem);

        // The pages of the desktop's browser: the toolbar's FAQ and the Help menu's online service.
        const struct
        {
            QPoint menu; // where the menu sits; null: the toolbar's FAQ button
            int downs;
            const char* path;
            const char* header; // the page's header colour
        } desktopPages[] = {{QPoint(), 0, "/pages/faq", "#1f3a60"},
                            {language.help, language.serviceDowns, "/pages/service", "#1f3a60"}};
        for (const auto& page : desktopPages) {
            SCOPED_TRACE(page.path);
            const std::string url = ActForDesktopPage([&] {
                if (page.menu.isNull())
                    display.ClickIn(frame, language.faq.x(), language.faq.y());
                else
                    ChooseFromMenu(frame, page.menu, page.downs);
            });
            ASSERT_FALSE(url.empty()) << "the desktop's browser was given nothing\n" << sandbox.RunLog();
            EXPECT_NE(url.find(page.path), std::string::npos) << url;
            ExpectLanguageQuery(url, language.lang);
            const std::string text = ExpectBrokerServes(url, language.lang);
            EXPECT_NE(text.find(page.header), std::string::npos) << "the broker's header band";
            if (page.menu == language.help) {
                EXPECT_NE(url.find("account=80001"), std::string::npos) << url;
                EXPECT_NE(text.find(": 80001</p>"), std::string::npos) << "the page names the account";
            }
        }

        // The pages of the web report window, each in the interface language.
        // The instant news takes the brand's title in every language.
        const std::size_t languageIndex = static_cast<std::size_t>(language.menuItem - 1);
        const struct
        {
            int downs;
            const char* path;
            const LanguageTitles* titles;
        } newsPages[] = {{kNewsInstantNewsDowns, "/pages/news-instant.html", nullptr},
                         {kCalendarItemDowns, "/pages/calendar.html", &kCalendarTitles},
                         {kNewsCommentaryDowns, "/pages/news-comment.html", &kCommentaryTitles}};
        for (const auto& page : newsPages) {
            SCOPED_TRACE(page.path);
            const std::size_t from = sandbox.ReadBrokerOutput();
            const std::optional<std::string> window =
                ActForNewWindow([&] { ChooseFromMenu(frame, language.news, page.downs); });
            ASSERT_TRUE(window) << sandbox.RunLog();
            EXPECT_TRUE(
                ShowsServedPage(*window, from, page.path, language.lang,
                                "x-web-" + std::string(language.name) + "-" + std::to_string(page.downs) + ".png"))
                << sandbox.RunLog();
            if (page.titles != nullptr) {
                EXPECT_TRUE(HasTitle(*window, (*page.titles)[languageIndex]));
            }
            // Escape hides the window (the news kinds take it), so the next item shows it anew.
            display.ClickIn(*window, 60, 8);
            display.Key("Escape");
            EXPECT_TRUE(WaitUntilGone(*window));
        }

        // The News menu's message centre shows under its title in the language and asks the broker
        // for the account's messages; Escape hides it.
        {
            const std::size_t from = sandbox.ReadBrokerOutput();
            ChooseFromMenu(frame, language.news, kNewsMessageCentreDowns);
            const std::optional<std::string> centre =
                display.WaitForWindow("^" + std::string(kMessageCentreTitles[languageIndex]) + "$", 15'000);
            ASSERT_TRUE(centre) << "no message centre titled " << kMessageCentreTitles[languageIndex] << "\n"
                                << sandbox.RunLog();
            EXPECT_TRUE(sandbox.WaitForBrokerLine("pxr9-sim: web push: message list served", from, 15'000))
                << sandbox.BrokerOutput().substr(from);
            QImage picture;
            picture = WaitForPicture(*centre, [](const QImage& shown) { return ColourCount(shown) > 8; });
            SavePicture(picture, "x-web-" + std::string(language.name) + "-message-centre.png");
            EXPECT_GT(ColourCount(picture), 8u) << "the centre shows its list and message";
            display.Key("Escape");
            EXPECT_TRUE(WaitUntilGone(*centre));
        }

        // The pages through the web sign-on: the positions panel's trade record and deposit ("+")
        // buttons, the toolbar's deposit button and the trading dialog's (F2) reports spot; the
        // window's close box hides it. The trade record is the broker's page in simplified
        // Chinese; the customer centre's pages come in the language the brand's settings ask for
        // in the page's address. The panel's trade record, loaded again at the language change,
        // shows without a new load. The deposit window shows once the sign-on has answered: one
        // choice, a longer wait.
        const struct
        {
            const char* name;
            std::function<void()> ask;
            int attempts;
            int attemptMs;
            const char* path;
            std::string lang;
            bool shownAgain;
            const LanguageTitles& titles;
        } signedPages[] = {
            {"trade-record", [&] { display.ClickIn(frame, kTradeRecordButton.x(), kTradeRecordButton.y()); }, 5, 1000,
             "/report/tradeRecord.do", "zh-CN", true, kTradeRecordTitles},
            {"deposit", [&] { display.ClickIn(frame, kToolbarDeposit.x(), kToolbarDeposit.y()); }, 1, 30'000,
             "/report/fundDepositOnline.do", language.lang, false, kCustomerCentreTitles},
            {"panel-deposit", [&] { display.ClickIn(frame, kDepositButton.x(), kDepositButton.y()); }, 1, 30'000,
             "/report/fundDepositOnline.do", language.lang, false, kCustomerCentreTitles},
        };
        for (const auto& page : signedPages) {
            SCOPED_TRACE(page.name);
            const std::size_t from = page.shownAgain ? languageStart : sandbox.ReadBrokerOutput();
            const std::optional<std::string> window = ActForNewWindow(page.ask, page.attempts, page.attemptMs);
            ASSERT_TRUE(window) << sandbox.RunLog();
            EXPECT_TRUE(ShowsServedPage(*window, from, page.path, page.lang,
                                        "x-web-" + std::string(language.name) + "-" + page.name + ".png"))
                << sandbox.RunLog();
            EXPECT_TRUE(HasTitle(*window, page.titles[languageIndex]));
            EXPECT_TRUE(CloseByItsBox(*window));
        }
        ExpectReportsSpotShowsTheTradeRecord(frame, language.name, kTradeRecordTitles[languageIndex]);
    }
    // The language stays for the next start: the login window's links open the English pages.
    ASSERT_TRUE(ExitFromSystemMenu(frame)) << sandbox.RunLog();
    frame = LogIn([&](const std::string& login) { ExpectLoginLinksServed(login, "en"); });
    ASSERT_FALSE(frame.empty());
    EXPECT_EQ(sandbox.RunLog().find("123456"), std::string::npos) << "no password in the run log";
}

// The customer centre is a real account's: after the switch to the real account the Trade menu's
// deposit and customer-centre items show the broker's pages through the web sign-on, in each of
// the three interface languages; an order the broker refuses for want of money turns the order
// dialog's back button into the deposit button, which shows the deposit page in the language.
TEST_F(WebPagesOnXServer, ARealAccountsCustomerCentreAndDepositShowTheBrokersPagesInEachLanguage)
{
    const std::string frame = LogInAndSwitchToTheRealAccount();
    ASSERT_FALSE(frame.empty());
    // The broker may remind the real account to bind a bank card first.
    if (const std::optional<std::string> prompt = display.WaitForWindow(kPromptTitle, 3'000)) {
        display.Key("Escape");
        EXPECT_TRUE(WaitUntilGone(*prompt));
    }
    const struct
    {
        int menuItem; // in the System menu's language menu, from 1
        const char* name;
        const char* centreLang; // the customer centre's pages: the language the brand's address asks for
        QPoint trade;           // the menu of the customer pages: the Trade menu, the English Columns menu
        int depositDowns;       // its deposit and customer-centre items
        int centreDowns;
        const char* title; // the window's
    } languages[] = {
        {1, "simplified", "zh-CN", kTradeMenu, kDepositDowns, kCustomerCentreDowns, kCustomerCentreTitles[0]},
        {2, "traditional", "zh-TW", kTradeMenu, kDepositDowns, kCustomerCentreDowns, kCustomerCentreTitles[1]},
        {3, "english", "en", kColumnsMenuEnglish, kColumnsDepositDowns, kColumnsCustomerCentreDowns,
         kCustomerCentreTitles[2]}};
    int refusals = 0;
    for (const auto& language : languages) {
        SCOPED_TRACE(language.name);
        ChooseLanguage(frame, language.menuItem);
        const struct
        {
            int downs;
            const char* name;
            const char* path;
        } pages[] = {{language.depositDowns, "deposit", "/report/fundDepositOnline.do"},
                     {language.centreDowns, "customer-centre", "/report/index.do"}};
        for (const auto& page : pages) {
            SCOPED_TRACE(page.name);
            const std::size_t from = sandbox.ReadBrokerOutput();
            const std::optional<std::string> window = ChooseForNewWindow(frame, language.trade, page.downs);
            ASSERT_TRUE(window) << sandbox.RunLog();
            EXPECT_TRUE(ShowsServedPage(*window, from, page.path, language.centreLang,
                                        "x-real-" + std::string(language.name) + "-" + page.name + ".png"))
                << sandbox.RunLog();
            EXPECT_TRUE(HasTitle(*window, language.title));
            EXPECT_TRUE(CloseByItsBox(*window));
        }

        const std::optional<std::string> dialog = OpenOrderDialog(frame);
        ASSERT_TRUE(dialog) << sandbox.RunLog();
        Retype(*dialog, kOrderLotsEdit, kLotsBeyondTheMargin);
        display.Key("Return");
        ++refusals;
        EXPECT_TRUE(WaitForRunLogCount("ret=39,", refusals, 20'000)) << "no refusal for want of money\n"
                                                                     << sandbox.RunLog();
        SavePicture(display.Grab(*dialog), "x-real-" + std::string(language.name) + "-order-refused.png");
        EXPECT_TRUE(Book(kRealAccountId).positions.empty()) << "the broker opened nothing";
        const std::size_t from = sandbox.ReadBrokerOutput();
        const std::optional<std::string> deposit = ClickForNewWindow(*dialog, kOrderResultCloseButton);
        ASSERT_TRUE(deposit) << "the order dialog's button showed no deposit page\n" << sandbox.RunLog();
        EXPECT_TRUE(ShowsServedPage(*deposit, from, "/report/fundDepositOnline.do", language.centreLang,
                                    "x-real-" + std::string(language.name) + "-order-deposit.png"))
            << sandbox.RunLog();
        EXPECT_TRUE(HasTitle(*deposit, language.title));
        EXPECT_TRUE(CloseByItsBox(*deposit));
        // The order dialog goes with its deposit button or with Escape.
        if (!display.Geometry(*dialog).isEmpty()) {
            display.ClickIn(*dialog, 60, 8);
            display.Key("Escape");
        }
        EXPECT_TRUE(WaitUntilGone(*dialog));
    }
}

// A trader's day on the main road: start and log in, the board with rows and a chart; four charts
// chosen from the chart's context menu, the program ended from the System menu and started again, the page
// comes back with its four charts drawn (none left on a loading picture); then the light style from
// the system settings and English from the System menu. A picture of the main window is kept at every stop.
TEST_F(TraderOnXServer, TheMainRoadFromLoginToFourChartsARestartALanguageAndAStyle)
{
    AskForTextAudits();
    std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    // The page has settled once its one chart is drawn (a frame still being laid out can show a
    // bare band across the chart area) and the broker's banner, fetched after the login, is shown.
    const QImage start = WaitForPicture(frame, [](const QImage& picture) {
        return ColourCount(picture.copy(kChartArea)) > 200 && !HasHorizontalSplit(picture) &&
               ColourCount(picture.copy(kTitleBanner)) > 1;
    });
    SavePicture(start, "x-road-1-start.png");
    EXPECT_GT(ColourCount(start.copy(kBoardRows)), 30u) << "the board lists rows";
    EXPECT_GT(ColourCount(start.copy(kChartArea)), 200u) << "the chart is drawn";
    ASSERT_FALSE(HasHorizontalSplit(start)) << "one chart to start with";
    EXPECT_EQ(TextFaults(), "") << "after the login, in Chinese";
    EXPECT_GT(ColourCount(start.copy(kTitleBanner)), 1u) << "the broker's banner shows its title";

    // Four charts from the chart's context menu: its chart-layout submenu, the four-chart item.
    ASSERT_TRUE(ActForPopup([&] { display.ClickIn(frame, kChartRightOfLastBar.x(), kChartRightOfLastBar.y(), 3); }))
        << "no chart menu";
    SavePicture(display.Grab("root"), "x-road-2-chart-menu.png");
    for (int down = 0; down < kChartLayoutDowns; ++down)
        display.Key("Down");
    display.Key("Right");
    for (int down = 1; down < kFourChartsItem; ++down)
        display.Key("Down");
    SavePicture(display.Grab("root"), "x-road-3-layout-menu.png");
    display.Key("Return");
    const QImage four = WaitForFourCharts(frame);
    SavePicture(four, "x-road-4-four-charts.png");
    ASSERT_TRUE(FourChartsShown(four)) << "no four charts, each with its symbol and drawn";
    EXPECT_GT(ColourCount(four.copy(kEighthMenuTitle)), 2u) << "the chart page chosen in keeps its analysis menu";

    // Ended from the System menu's last item (the exit command ends without a question); started
    // again.
    ASSERT_TRUE(ExitFromSystemMenu(frame)) << sandbox.RunLog();
    sandbox.ClearRunLog();
    frame = LogIn();
    ASSERT_FALSE(frame.empty());
    EXPECT_TRUE(sandbox.WaitForRunLog(kLatestPageShown, 10'000)) << sandbox.RunLog();
    const QImage restarted = WaitForFourCharts(frame);
    SavePicture(restarted, "x-road-5-restarted.png");
    ASSERT_TRUE(FourChartsShown(restarted)) << "the page did not come back with four charts, each drawn";
    // Each chart's title (its symbol and its period or chart type) reads as before the restart.
    const std::vector<QImage> before = TitleBands(four);
    const std::vector<QImage> after = TitleBands(restarted);
    for (std::size_t chart = 0; chart < before.size(); ++chart)
        EXPECT_EQ(before[chart], after[chart]) << "chart " << chart + 1;
    EXPECT_EQ(TextFaults(), "") << "the four charts after the restart";

    // The light style from the system settings' skin choice: the frame turns light.
    const QImage light = ChooseTheLightStyle(frame);
    SavePicture(light, "x-road-6-light.png");
    EXPECT_EQ(TextFaults(), "") << "in the light style";

    // English from the System menu's language menu: the menu bar's and the toolbar's texts change.
    const auto rewritten = [&light](const QImage& picture) {
        return picture.copy(kMenuBand) != light.copy(kMenuBand) &&
               picture.copy(kToolbarBand) != light.copy(kToolbarBand);
    };
    ChooseFromSystemSubmenu(frame, kLanguageMenu, kEnglishItem);
    const QImage english = WaitForPicture(frame, rewritten);
    SavePicture(english, "x-road-7-english.png");
    EXPECT_TRUE(rewritten(english)) << "the menu bar or the toolbar still reads in Chinese";
    EXPECT_GT(LightShare(english), kLightShare) << "still the light style";
    EXPECT_EQ(TextFaults(), "") << "in English";
    EXPECT_TRUE(sandbox.WaitForRunLog("Text audit written to", 0));
}

// The quote board narrowed to its least width, with the high and time columns added from its menu,
// is narrower than its columns: the scroll bar above its page strip moves the columns, as the
// board's column titles show, and moves them back.
TEST_F(TraderOnXServer, TheQuoteBoardsScrollBarMovesItsColumns)
{
    std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    ASSERT_TRUE(WaitForBoardRows(frame));
    display.DragIn(frame, QPoint(kBoardSplit, 400), QPoint(kNarrowBoardSplit, 400));
    // The grid menu of the first row: its third item adds the high column, its fifth the time.
    for (const int downs : {3, 5})
        ChooseFromBoardGridMenu(frame, downs);
    const QImage before = display.Grab(frame);
    SavePicture(before, "x-board-scroll-1.png");
    // Four clicks on an arrow of the bar; the frame's picture once its column titles are as `done`
    // wants them (or the last one).
    const auto clickFourTimes = [&](QPoint arrow, const char* picture, const std::function<bool(const QImage&)>& done) {
        for (int click = 0; click < 4; ++click)
            display.ClickIn(frame, arrow.x(), arrow.y());
        const QImage after = WaitForPicture(frame, [&](const QImage& shown) { return done(shown.copy(kBoardTitles)); });
        SavePicture(after, picture);
        return after;
    };
    const QImage titles = before.copy(kBoardTitles);
    const QImage scrolled =
        clickFourTimes(kBoardScrollRight, "x-board-scroll-2.png", [&](const QImage& shown) { return shown != titles; });
    EXPECT_NE(before.copy(kBoardTitles), scrolled.copy(kBoardTitles)) << "the columns moved";
    EXPECT_NE(before.copy(kBoardScrollBar), scrolled.copy(kBoardScrollBar)) << "the bar's thumb moved";
    const QImage back =
        clickFourTimes(kBoardScrollLeft, "x-board-scroll-3.png", [&](const QImage& shown) { return shown == titles; });
    EXPECT_EQ(before.copy(kBoardTitles), back.copy(kBoardTitles)) << "the first columns came back";
}

// A symbol's code typed while the quote board has the focus opens the keyboard wizard; Enter moves
// the page's linked chart and its tick list to the symbol, whose name their texts show.
TEST_F(QuoteBoardOnXServer, ASymbolTypedOverTheQuoteBoardMovesTheLinkedChartAndTheTickList)
{
    AskForTextAudits();
    const std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    ASSERT_TRUE(WaitForBoardRows(frame));
    // The texts shown in windows of the class, one line.
    const auto textsIn = [this](const char* windowClass) {
        std::string line;
        for (const std::string& text : TextsShownIn(windowClass))
            line += "[" + text + "]";
        return line;
    };
    const std::string name = std::string("[") + kWizardSymbolName + "]";
    ASSERT_EQ(textsIn("CKLineView").find(name), std::string::npos) << textsIn("CKLineView");
    ASSERT_EQ(textsIn("CFenbiView").find(name), std::string::npos) << textsIn("CFenbiView");

    // The code's first character opens the wizard; the rest is typed into it.
    const std::string code = kWizardSymbolCode;
    const std::optional<std::string> wizard = ActForNewWindow([&] {
        ActivateQuoteBoard(frame);
        display.Type(code.substr(0, 1));
    });
    ASSERT_TRUE(wizard) << "no keyboard wizard";
    display.Type(code.substr(1));
    // Enter chooses in the wizard once it has the keyboard (before, it would reach the board).
    ASSERT_TRUE(WaitUntilActive(*wizard)) << "the wizard never took the keyboard";
    display.Key("Return");

    std::string chart;
    std::string ticks;
    for (const pxr9::testing::Deadline deadline(pxr9::testing::kScreenChangeLimitMs); !deadline.Passed();) {
        chart = textsIn("CKLineView");
        ticks = textsIn("CFenbiView");
        if (chart.find(name) != std::string::npos && ticks.find(name) != std::string::npos)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    }
    EXPECT_NE(chart.find(name), std::string::npos) << "the linked chart: " << chart;
    EXPECT_NE(ticks.find(name), std::string::npos) << "the tick list: " << ticks;
}

// A keyboard trader on the quote board: the keys reach the board from the login on, without a
// click into it first, and the keys the frame turns into others reach it too.
class QuoteBoardKeysOnXServer : public QuoteBoardOnXServer
{
protected:
    // More than the time within which the board ignores a Tab after its last page switch (or its
    // making).
    static constexpr std::chrono::milliseconds kTabRepeatWait{400};
    // "布伦特原油", the energy page's first row.
    static constexpr const char* kBrent = "\u5E03\u4F26\u7279\u539F\u6CB9";
    // The board's grid menu: the column editor's item, after the two first items, the six optional
    // columns and the two charts.
    static constexpr int kColumnEditorDowns = 11;
    // In the column editor: the first column it can add, its add button and its OK button.
    static constexpr QPoint kEditorAvailableFirst{288, 111};
    static constexpr QPoint kEditorAdd{220, 142};
    static constexpr QPoint kEditorOk{307, 347};

    // Logs in and waits for the board's first page to list its rows; the frame, or empty.
    [[nodiscard]] std::string LogInToTheBoard()
    {
        const std::string frame = LogIn();
        if (frame.empty() || !WaitForBoardRows(frame))
            return {};
        m_pageShownAt = std::chrono::steady_clock::now();
        return frame;
    }

    // Tab on the board once it takes one again (the switch or the making it ignores Tabs after
    // happened before the page last seen came to show); whether the next page then comes to show
    // `shown` and not `gone`, a row of the page before that this page does not list.
    [[nodiscard]] ::testing::AssertionResult TabToPage(const std::string& shown, const std::string& gone)
    {
        std::this_thread::sleep_until(m_pageShownAt + kTabRepeatWait);
        display.Key("Tab");
        ::testing::AssertionResult switched = BoardTextsHold([&](const std::vector<std::string>& texts) {
            return std::find(texts.begin(), texts.end(), shown) != texts.end() &&
                   std::find(texts.begin(), texts.end(), gone) == texts.end();
        });
        m_pageShownAt = std::chrono::steady_clock::now();
        return switched;
    }

private:
    std::chrono::steady_clock::time_point m_pageShownAt;
};

// Right after the login, with no click into the board, the board has the keyboard: Tab shows its
// next page (which moves the linked chart to its first symbol) and a symbol's code typed opens the
// keyboard wizard, where Enter shows the symbol on the page's linked chart.
TEST_F(QuoteBoardKeysOnXServer, ACodeTypedRightAfterTheLoginOpensTheKeyboardWizardWhoseEnterShowsTheChart)
{
    AskForTextAudits();
    ASSERT_FALSE(LogInToTheBoard().empty());
    // The euro is on the watch list, not on the precious metals' page, whose first row is silver.
    const std::string euro = "\u6B27\u5143\u7F8E\u5143";
    ASSERT_TRUE(TabToPage(kWizardSymbolName, euro)) << "the precious metals' page";
    ASSERT_TRUE(ComesToShow("CKLineView", kWizardSymbolName)) << "the chart follows the page";

    const std::optional<std::string> wizard =
        ActForNewWindow([&] { display.Type("XAU"); }, 1, pxr9::testing::kMenuWindowLimitMs);
    ASSERT_TRUE(wizard) << "no keyboard wizard";
    const std::vector<std::string> titled = display.FindWindows(kKeyWizardTitle);
    EXPECT_NE(std::find(titled.begin(), titled.end(), *wizard), titled.end()) << "the new window is the wizard";
    SavePicture(WaitForPicture(*wizard, [](const QImage& shown) { return ColourCount(shown) > 8; }),
                "x-board-keys-wizard.png");
    display.Key("Return");
    EXPECT_TRUE(WaitUntilGone(*wizard));
    EXPECT_TRUE(ComesToShow("CKLineView", kGold)) << "the chart of gold";

    // The keyboard is the board's again: the next key typed opens the wizard over it once more.
    const std::optional<std::string> again = ActForNewWindow([&] { display.Type("X"); }, 1, 10'000);
    ASSERT_TRUE(again) << "the key typed after the wizard's Enter reached no pane";
    EXPECT_EQ(*again, *wizard);
    display.Key("Escape");
    EXPECT_TRUE(WaitUntilGone(*again));
}

// A letter key the trader made a hot key in the hot-key dialog (Shift+M for maximising the active
// pane) runs only its command over the board: the board fills the main view and the keyboard wizard
// does not come up.
TEST_F(QuoteBoardKeysOnXServer, AShiftLetterHotKeyDefinedInTheHotKeyDialogRunsItsCommandAndOpensNoKeyboardWizard)
{
    AskForTextAudits();
    const std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    ASSERT_TRUE(WaitForBoardRows(frame));
    const std::optional<std::string> dialog =
        PickForNewWindow([&] { display.ClickIn(frame, kToolsMenu.x(), kToolsMenu.y()); },
                         [&] { display.ClickIn(frame, kHotKeyItem.x(), kHotKeyItem.y()); });
    ASSERT_TRUE(dialog) << "no hot-key dialog";
    // The dialog takes clicks and keys once it shows its texts on the screen and has the keyboard.
    ASSERT_TRUE(ComesToShowAnyText("pxr9::app::CDlgHotKey")) << "the hot-key dialog shows nothing";
    ASSERT_GT(ColourCount(WaitForPicture(*dialog, [](const QImage& shown) { return ColourCount(shown) > 8; })), 8u)
        << "the hot-key dialog is not painted on the screen";
    ASSERT_TRUE(WaitUntilActive(*dialog)) << "the hot-key dialog does not have the keyboard";
    // The maximise key's cell: the first row's key cell chosen, then Down to its row; the key typed
    // there starts the cell's edit, Enter ends it.
    display.ClickIn(*dialog, kHotKeyFirstKeyCell.x(), kHotKeyFirstKeyCell.y());
    for (int down = 0; down < kMaximiseHotKeyDowns; ++down)
        display.Key("Down");
    display.Type("shift+m");
    display.Key("Return");
    SavePicture(display.Grab(*dialog), "x-hot-keys-shift-letter.png");
    const QSize dialogSize = display.Geometry(*dialog).size();
    display.ClickIn(*dialog, dialogSize.width() + kHotKeyOkButton.x(), dialogSize.height() + kHotKeyOkButton.y());
    ASSERT_TRUE(WaitUntilGone(*dialog)) << "OK closes the hot-key dialog";
    ASSERT_FALSE(TextsShownIn("CKLineView").empty()) << "the chart page beside the board";

    display.ClickIn(frame, kBoardNameColumnX, kFirstBoardRow.y());
    display.Key("shift+m");
    const bool maximised = ComesToShowAnyText("CKLineView", false);
    SavePicture(display.Grab(frame), "x-board-shift-letter-hot-key.png");
    ASSERT_TRUE(maximised) << "the board's pane did not fill the main view";
    EXPECT_TRUE(display.FindWindows(kKeyWizardTitle).empty()) << "the hot key's letter opened the keyboard wizard";
}

// F5 on the quote board shows its selected row's symbol on the page's linked chart, as Enter does,
// also when the chart was moved to another symbol since the row was chosen.
TEST_F(QuoteBoardKeysOnXServer, F5OnTheBoardShowsTheSelectedRowsChart)
{
    AskForTextAudits();
    const std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    ASSERT_TRUE(WaitForBoardRows(frame));
    // The euro's row, the third of the watch list: the chart follows the row chosen.
    const std::string euro = "\u6B27\u5143\u7F8E\u5143";
    const QPoint euroRow(kBoardNameColumnX, kFirstBoardRow.y() + 2 * kBoardRowHeight);
    display.ClickIn(frame, euroRow.x(), euroRow.y());
    ASSERT_TRUE(ComesToShow("CKLineView", euro)) << "the chosen row's chart";
    // Silver typed over the chart moves the chart alone.
    display.ClickIn(frame, kEmptyPlotPoint.x(), kEmptyPlotPoint.y());
    const std::optional<std::string> wizard =
        ActForNewWindow([&] { display.Type("XAG"); }, 1, pxr9::testing::kMenuWindowLimitMs);
    ASSERT_TRUE(wizard) << "no keyboard wizard over the chart";
    SavePicture(WaitForPicture(*wizard, [](const QImage& shown) { return ColourCount(shown) > 8; }),
                "x-board-keys-chart-wizard.png");
    display.Key("Return");
    ASSERT_TRUE(ComesToShow("CKLineView", kWizardSymbolName)) << "silver on the chart";
    // The board's row, chosen again, is the row it had: the chart stays with silver until F5.
    display.ClickIn(frame, euroRow.x(), euroRow.y());
    ASSERT_TRUE(ComesToShow("CKLineView", euro, false));
    display.Key("F5");
    EXPECT_TRUE(ComesToShow("CKLineView", euro)) << "the selected row's chart";
}

// Tab on the quote board shows its next page, each time: from the watch list the precious-metals
// page, then the foreign-exchange page.
TEST_F(QuoteBoardKeysOnXServer, TabOnTheBoardSwitchesToItsNextPage)
{
    AskForTextAudits();
    ASSERT_FALSE(LogInToTheBoard().empty());
    // The euro's row: on the watch list, not among the precious metals.
    const std::string euro = "\u6B27\u5143\u7F8E\u5143";
    ASSERT_TRUE(BoardShows(euro, true));
    ASSERT_TRUE(TabToPage(kWizardSymbolName, euro)) << "the precious metals' page";
    // A second Tab goes on to the foreign-exchange page: the euro without silver.
    EXPECT_TRUE(TabToPage(euro, kWizardSymbolName)) << "the foreign-exchange page";
}

// The update-time column, added on the energy page through the column editor as a trader does, shows
// each row's update time (the date and time the broker set its terms), not the missing value's "---".
TEST_F(QuoteBoardKeysOnXServer, TheUpdateTimeColumnAddedOnTheEnergyPageShowsEachRowsTime)
{
    AskForTextAudits();
    const std::string frame = LogInToTheBoard();
    ASSERT_FALSE(frame.empty());
    // Tab after Tab to the energy page (the fifth), each page known by a row of its own and by a
    // row of the page before that it does not list (the watch list holds silver, the euro and the
    // Dow too): the precious metals, foreign exchange, indices, energy.
    const std::string euro = "\u6B27\u5143\u7F8E\u5143";
    const std::string dow = "\u9053\u743C\u65AF\u6307\u6570";
    const std::pair<std::string, std::string> pages[] = {
        {kWizardSymbolName, euro}, {euro, kWizardSymbolName}, {dow, euro}, {kBrent, dow}};
    for (const auto& [row, before] : pages)
        ASSERT_TRUE(TabToPage(row, before)) << "the page of " << row;
    const std::optional<std::string> editor = ActForNewWindow(
        [&] { ChooseFromBoardGridMenu(frame, kColumnEditorDowns); }, 1, pxr9::testing::kMenuWindowLimitMs);
    ASSERT_TRUE(editor) << "no column editor";
    SavePicture(WaitForPicture(*editor, [](const QImage& shown) { return ColourCount(shown) > 8; }),
                "x-board-column-editor.png");
    // The editor opens on the board's page. The update time is the last column it can add: End in
    // the list of those chooses it, the add button moves it over and OK applies.
    display.ClickIn(*editor, kEditorAvailableFirst.x(), kEditorAvailableFirst.y());
    display.Key("End");
    display.ClickIn(*editor, kEditorAdd.x(), kEditorAdd.y());
    display.ClickIn(*editor, kEditorOk.x(), kEditorOk.y());
    ASSERT_TRUE(WaitUntilGone(*editor));
    const std::string updateTime = "\u66F4\u65B0\u65F6\u95F4"; // "更新时间"
    const std::regex time("[0-9]{4}-[0-9]{1,2}-[0-9]{1,2} [0-9]{2}:[0-9]{2}:[0-9]{2}");
    // The column's title, and a date and time on each of the page's two rows.
    EXPECT_TRUE(BoardTextsHold([&](const std::vector<std::string>& texts) {
        const auto times = std::count_if(texts.begin(), texts.end(),
                                         [&](const std::string& text) { return std::regex_match(text, time); });
        return std::find(texts.begin(), texts.end(), updateTime) != texts.end() && times >= 2 &&
               std::find(texts.begin(), texts.end(), "---") == texts.end();
    }));
    SavePicture(display.Grab(frame), "x-board-energy-update-time.png");
}

// A new block may not take the name of a page of the board: the terminal's own message dialog
// refuses it, and the name dialog stays open for another name.
TEST_F(QuoteBoardMenusOnXServer, ANewBlockNamedLikeAPageOfTheBoardIsRefusedInTheTerminalsMessageDialog)
{
    AskForTextAudits();
    const std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    ShowTiles(frame);
    // In English the pages' names are plain letters: the foreign-exchange page is "FX".
    ChooseFromSystemSubmenu(frame, kLanguageMenu, kEnglishItem);
    ASSERT_TRUE(ComesToShow("CReportView", "FX"));
    const std::optional<std::string> ask = ActForNewWindow(
        [&] {
            ChooseFromTilesBlocksMenu(frame, {"Up", "Return"});
        },
        1, pxr9::testing::kMenuWindowLimitMs);
    ASSERT_TRUE(ask) << "no block name dialog\n" << sandbox.RunLog();
    ASSERT_TRUE(WaitUntilActive(*ask)) << "the block name dialog does not have the keyboard";
    display.Type("FX");
    const std::optional<std::string> refusal =
        ActForNewWindow([&] { display.Key("Return"); }, 1, pxr9::testing::kMenuWindowLimitMs);
    ASSERT_TRUE(refusal) << "the name was taken";
    const std::vector<std::string> notices = display.FindWindows("^Notice$");
    EXPECT_NE(std::find(notices.begin(), notices.end(), *refusal), notices.end())
        << "the refusal is the terminal's message dialog";
    SavePicture(display.Grab("root"), "x-board-block-name-refused.png");
    display.Key("Return");
    EXPECT_TRUE(WaitUntilGone(*refusal));
    const std::vector<std::string> shown = display.FindWindows(".");
    EXPECT_NE(std::find(shown.begin(), shown.end(), *ask), shown.end()) << "the name dialog stays";
}

// The contract terms opened from the quote board's menu show on their daily-settlement row
// the broker's time of day when it sent today's deals, not the terminal's: the terminal's own clock
// runs 20 min 34 s ahead of the broker's here.
TEST_F(QuoteBoardOnXServer, TheContractTermsSettlementRowShowsTheBrokersTime)
{
    constexpr std::int64_t kTerminalAhead = 1234;
    sandbox.SetTerminalEnvironment(pxr9::core::kWallClockShiftVariable,
                                   std::to_string(sandbox.ClockShiftSeconds() + kTerminalAhead));
    AskForTextAudits();
    const auto brokerNow = [this] {
        return static_cast<std::int64_t>(std::chrono::system_clock::to_time_t(std::chrono::system_clock::now())) +
               sandbox.ClockShiftSeconds();
    };
    const std::int64_t loginFrom = brokerNow();
    const std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    ASSERT_TRUE(WaitForBoardRows(frame));
    // The grid menu of the first row: its second item opens the contract terms.
    const std::optional<std::string> dialog = ActForNewWindow([&] {
        OpenBoardGridMenuAt(frame, 2);
        display.Key("Return");
    });
    ASSERT_TRUE(dialog) << "no contract terms";
    const std::vector<std::string> texts = TextsShownIn("CDlgSpecifications");
    const std::int64_t loginTo = brokerNow();
    const auto caption = std::find(texts.begin(), texts.end(), kSettlementCaption);
    ASSERT_TRUE(caption != texts.end() && caption + 1 != texts.end()) << "no daily-settlement row";
    const std::string shown = *(caption + 1);
    std::smatch time;
    ASSERT_TRUE(std::regex_match(shown, time, std::regex("([0-9]{2}):([0-9]{2}):([0-9]{2})"))) << shown;
    // Minutes and seconds read alike in every display time zone of whole hours.
    const std::int64_t secondOfHour = std::stoll(time[2].str()) * 60 + std::stoll(time[3].str());
    const auto between = [secondOfHour](std::int64_t from, std::int64_t to) {
        return (secondOfHour - from % 3600 + 3600) % 3600 <= to - from;
    };
    EXPECT_TRUE(between(loginFrom, loginTo)) << shown << ": the broker's clock ran from " << loginFrom % 3600 << " to "
                                             << loginTo % 3600 << " s of its hour";
    EXPECT_FALSE(between(loginFrom + kTerminalAhead, loginTo + kTerminalAhead)) << shown << ": the terminal's clock";
}

// The quote board shown as trade tiles (the Layouts menu's trade-cells item): the tiles' menu opens
// the instant news in the web report window.
TEST_F(QuoteBoardOnXServer, TheTilesMenuOpensTheInstantNews)
{
    const std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    ShowTiles(frame);
    const std::size_t from = sandbox.ReadBrokerOutput();
    const std::optional<std::string> news = ActForNewWindow([&] { ChooseFromTilesMenu(frame, kTilesNewsItem); });
    ASSERT_TRUE(news) << "no news window";
    EXPECT_TRUE(ShowsServedPage(*news, from, "/pages/news-instant.html", "zh-CN", "x-board-tiles-news.png"))
        << sandbox.RunLog();
}

// In the light style the first tile's buy button is its whole face: a click in its lower half, below
// the price, opens the order dialog on the tile's symbol.
TEST_F(QuoteBoardOnXServer, InTheLightStyleALowClickOnATilesBuyButtonOpensItsOrder)
{
    const std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    ASSERT_NO_FATAL_FAILURE(ShowTiles(frame));
    ASSERT_NO_FATAL_FAILURE(static_cast<void>(ChooseTheLightStyle(frame)));
    SavePicture(display.Grab(frame), "x-board-tiles-light.png");
    const std::optional<std::string> order = ClickForNewWindow(frame, kFirstTileBuyButtonLow);
    ASSERT_TRUE(order) << "the buy button's lower half opened nothing\n" << sandbox.RunLog();
    SavePicture(display.Grab(*order), "x-board-tiles-light-order.png");
}

// The tiles' menu, each item clicked on the first tile: the contract terms open in their window, the
// blocks submenu's last item asks for a new block's name, the column editor is offered greyed (the
// tiles have no columns) and opens nothing, the watch list's removal takes the symbol off the list,
// and the K-line chart takes the board's place.
TEST_F(QuoteBoardOnXServer, TheTilesMenusItemsDoWhatTheyName)
{
    AskForTextAudits();
    const std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    ShowTiles(frame);
    // The first tile chosen: the commands act on its symbol.
    const auto chooseFirstTile = [&] { display.ClickIn(frame, kFirstBoardRow.x(), kFirstBoardRow.y()); };
    const struct
    {
        const char* item;
        std::function<void()> choose;
        const char* windowClass; // the class of the window it opens; none for an item that opens none
    } items[] = {
        {"the contract terms",
         [&] {
             chooseFirstTile();
             ChooseFromTilesMenu(frame, TilesMenuItem(10));
         },
         "CDlgSpecifications"},
        {"a new block",
         [&] {
             chooseFirstTile();
             ChooseFromTilesBlocksMenu(frame, {"Up", "Return"}); // the submenu's last item
         },
         "CDlgEditBlockName"},
        {"the column editor",
         [&] {
             chooseFirstTile();
             ChooseFromTilesMenu(frame, TilesMenuItem(4));
         },
         nullptr},
    };
    for (const auto& item : items) {
        SCOPED_TRACE(item.item);
        const std::optional<std::string> window =
            ActForNewWindow(item.choose, 1, item.windowClass == nullptr ? 3'000 : pxr9::testing::kMenuWindowLimitMs);
        if (item.windowClass == nullptr) {
            EXPECT_FALSE(window) << "a greyed item opened a window";
            display.Key("Escape"); // the menu stays open over a greyed item
            continue;
        }
        ASSERT_TRUE(window) << "no window\n" << sandbox.RunLog();
        EXPECT_FALSE(TextsShownIn(item.windowClass).empty()) << "the new window is no " << item.windowClass;
        display.Key("Escape");
        EXPECT_TRUE(WaitUntilGone(*window));
    }

    // The first tile's symbol taken off the watch list.
    chooseFirstTile();
    ChooseFromTilesMenu(frame, TilesMenuItem(0));
    // The tiles' quote-list item shows the list, whose names the audit reads.
    chooseFirstTile();
    ChooseFromTilesMenu(frame, TilesMenuItem(7));
    EXPECT_TRUE(BoardShows(kWizardSymbolName, true)) << "the watch list keeps its other symbols";
    EXPECT_TRUE(BoardShows(kGold, false)) << "the watch list lost the symbol";
    ShowTiles(frame);

    // The K-line chart takes the board's pane.
    ASSERT_FALSE(TextsShownIn("CReportView").empty());
    chooseFirstTile();
    ChooseFromTilesMenu(frame, TilesMenuItem(2));
    bool boardShown = true;
    for (const pxr9::testing::Deadline deadline(pxr9::testing::kScreenChangeLimitMs);
         !deadline.Passed() && boardShown;) {
        boardShown = !TextsShownIn("CReportView").empty();
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    }
    SavePicture(display.Grab(frame), "x-board-tiles-kline.png");
    EXPECT_FALSE(boardShown) << "the board's pane shows the chart";
}

// The tiles' menu on another page than the watch list offers the addition to the list first: gold,
// taken off the watch list, is added again from its tile on the precious-metals page (the second:
// silver comes first there). After each menu one click on a page's tab shows the page: the menu
// left the tiles without the mouse.
TEST_F(QuoteBoardMenusOnXServer, TheTilesMenusAddItemPutsTheTilesSymbolBackOnTheWatchList)
{
    AskForTextAudits();
    const std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    ShowTiles(frame);
    ChooseFromTilesMenu(frame, TilesMenuItem(0)); // the removal from the list
    ChooseFromTilesMenu(frame, TilesMenuItem(7)); // the quote list, whose names the audit reads
    ASSERT_TRUE(BoardShows(kGold, false)) << "the watch list lost the symbol";

    ASSERT_TRUE(ShowPage(frame, kMetalsTab, kGold)) << "the precious-metals page lists gold";
    ShowTiles(frame);
    ChooseFromTilesMenu(frame, TilesMenuItem(0), kSecondTile); // the addition to the list
    ChooseFromTilesMenu(frame, TilesMenuItem(7));
    // "欧元美元", on the watch list and not on the precious-metals page.
    ASSERT_TRUE(ShowPage(frame, kWatchListTab, "\u6B27\u5143\u7F8E\u5143")) << "the watch list's page is shown";
    EXPECT_TRUE(BoardShows(kGold, true)) << "the watch list lists the symbol again";
}

// The tiles' blocks submenu: its last item asks for a new block's name and adds the block; the
// submenu then offers the block under its name, after the watch list (the held symbols are not
// offered), and its item adds the tile's symbol to it. The user's store keeps the block with that symbol alone.
TEST_F(QuoteBoardMenusOnXServer, TheTilesMenusNewBlockTakesTheTilesSymbolThroughItsOwnItem)
{
    const std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    ShowTiles(frame);
    ASSERT_NO_FATAL_FAILURE(MakeBlockThroughTheTilesMenu(frame, "Swing"));

    // The new block starts empty: the block editor, opened from the toolbar, lists the watch list's
    // rows first and nothing once the new block (the last) is chosen.
    const std::optional<std::string> editor =
        ActForNewWindow([&] { display.ClickIn(frame, kToolbarEditBlocks.x(), kToolbarEditBlocks.y()); });
    ASSERT_TRUE(editor) << "no block editor\n" << sandbox.RunLog();
    const auto listsRows = [](const QImage& shown) { return ColourCount(shown.copy(kEditorBlockRows)) > 8; };
    ASSERT_TRUE(listsRows(WaitForPicture(*editor, listsRows))) << "the watch list's rows";
    display.ClickIn(*editor, kEditorBlockBox.x(), kEditorBlockBox.y());
    display.Key("End");
    display.Key("Return");
    const QImage chosen = WaitForPicture(*editor, [&](const QImage& shown) { return !listsRows(shown); });
    SavePicture(chosen, "x-board-tiles-new-block-editor.png");
    EXPECT_LE(ColourCount(chosen.copy(kEditorBlockRows)), 2u) << "the new block lists nothing";
    display.Key("Escape");
    ASSERT_TRUE(WaitUntilGone(*editor));

    // The second block's item, the first tile (gold) chosen by the right click.
    const std::optional<std::string> menu = ChooseFromTilesBlocksMenu(frame, {"Down", "Down"});
    SavePicture(display.Grab("root"), "x-board-tiles-blocks-menu.png");
    display.Key("Return");
    ASSERT_TRUE(menu && WaitUntilGone(*menu)) << "the tile's menu stayed";
    EndTerminal();

    const std::map<CString, std::vector<UINT>> blocks = StoredWatchList("80001");
    const auto watchList = blocks.find(L"\u6211\u7684\u81EA\u9009"); // "我的自选"
    const auto swing = blocks.find(L"Swing");
    ASSERT_NE(watchList, blocks.end()) << "no watch list in the store";
    ASSERT_FALSE(watchList->second.empty());
    ASSERT_NE(swing, blocks.end()) << "the new block";
    EXPECT_EQ(swing->second, std::vector<UINT>{watchList->second.front()}) << "the first tile's symbol alone";
}

// A new account's first session: the trader makes the block "Swing" with the first tile's symbol,
// which the store keeps at once, and the terminal is killed. The next login keeps the store (it was
// given its version when it was made), and after the end it still holds the block.
TEST_F(QuoteBoardMenusOnXServer, AKillInANewAccountsFirstSessionThenALoginKeepsTheBlockSavedInIt)
{
    ASSERT_FALSE(std::filesystem::exists(sandbox.TerminalFolder() + "UserData/80001/stashbook.db"));
    const std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    ShowTiles(frame);
    ASSERT_NO_FATAL_FAILURE(MakeBlockThroughTheTilesMenu(frame, "Swing"));
    const std::optional<std::string> menu = ChooseFromTilesBlocksMenu(frame, {"Down", "Down"});
    display.Key("Return");
    ASSERT_TRUE(menu && WaitUntilGone(*menu)) << "the tile's menu stayed";
    std::vector<UINT> swing;
    for (const pxr9::testing::Deadline deadline(pxr9::testing::kScreenChangeLimitMs);
         !deadline.Passed() && swing.empty();) {
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
        const std::map<CString, std::vector<UINT>> blocks = StoredWatchList("80001");
        if (const auto found = blocks.find(L"Swing"); found != blocks.end())
            swing = found->second;
    }
    ASSERT_EQ(1U, swing.size()) << "the block with its symbol is not in the store";
    terminal->Signal(SIGKILL);
    ASSERT_TRUE(terminal->WaitForExit());

    ASSERT_FALSE(LogIn().empty());
    EndTerminal();
    const std::map<CString, std::vector<UINT>> blocks = StoredWatchList("80001");
    const auto kept = blocks.find(L"Swing");
    ASSERT_NE(kept, blocks.end()) << "the block was lost\n" << sandbox.RunLog();
    EXPECT_EQ(kept->second, swing);
}

// The toolbar's edit-blocks button opens the block editor over the board.
TEST_F(QuoteBoardMenusOnXServer, TheToolbarsEditBlocksButtonOpensTheBlockEditor)
{
    const std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    const std::optional<std::string> editor =
        ActForNewWindow([&] { display.ClickIn(frame, kToolbarEditBlocks.x(), kToolbarEditBlocks.y()); });
    SavePicture(display.Grab("root"), "x-board-toolbar-edit-blocks.png");
    ASSERT_TRUE(editor) << "no block editor\n" << sandbox.RunLog();
    const std::vector<std::string> titled = display.FindWindows(kBlockEditorTitle);
    EXPECT_NE(std::find(titled.begin(), titled.end(), *editor), titled.end()) << "the new window is the block editor";
    display.Key("Escape");
    EXPECT_TRUE(WaitUntilGone(*editor));
}

// The tiles' toolbar item chosen in full-screen mode changes nothing else: the frame stays in
// full-screen mode, the board keeps its tiles, and the floating toolbar stays out of view. The
// toolbar slides up by itself as soon as the pointer leaves it for a tile, before the item can be
// chosen (the tiles' menu opens only under the pointer), so this does not tell whether the item
// itself slides it up; the item's request to the main view is checked where the board is made
// (DepthWindowEndToEnd).
TEST_F(QuoteBoardMenusOnXServer, TheTilesMenusToolbarItemKeepsTheFullScreenFrameAndTheBoard)
{
    AskForTextAudits();
    const std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    ShowTiles(frame);
    ASSERT_TRUE(EnterFullScreen(frame));
    const auto toolbarShown = [](const QImage& shown) { return LightShare(shown.copy(kFloatingToolbarBand)) > 0.5; };
    ASSERT_TRUE(toolbarShown(PointAtTheFullScreenToolbar(frame))) << "the toolbar slides down under the pointer";
    const QRect fullScreen = display.Geometry(frame);

    ChooseFromTilesMenu(frame, TilesMenuItem(5));
    // The toolbar slides up once the pointer left it for the tile.
    const QImage after = WaitForPicture("root", [&](const QImage& shown) { return !toolbarShown(shown); });
    SavePicture(after, "x-board-tiles-toolbar-item.png");
    EXPECT_FALSE(toolbarShown(after)) << "the toolbar out of view";
    EXPECT_EQ(display.Geometry(frame), fullScreen) << "the frame stays in full-screen mode";
    EXPECT_FALSE(TextsShownIn("CReportView").empty()) << "the board keeps its place";
}

// The tiles' tick-chart item puts a chart page in the board's own pane that draws the symbol's
// ticks: its period button names the tick chart ("闪电图"), where a K-line chart page names its period.
TEST_F(QuoteBoardOnXServer, TheTilesMenusTickItemPutsATickChartInTheBoardsPane)
{
    AskForTextAudits();
    const std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    ShowTiles(frame);
    const std::string tickPeriod = "\u95EA\u7535\u56FE";
    const auto tickChartShown = [&] {
        const std::vector<std::string> texts = TextsShownIn("CKLineView");
        return std::find(texts.begin(), texts.end(), tickPeriod) != texts.end();
    };
    ASSERT_FALSE(tickChartShown()) << "the page's own chart draws no ticks";
    ASSERT_FALSE(TextsShownIn("CReportView").empty());

    display.ClickIn(frame, kFirstBoardRow.x(), kFirstBoardRow.y());
    ChooseFromTilesMenu(frame, TilesMenuItem(3));
    bool boardShown = true;
    for (const pxr9::testing::Deadline deadline(pxr9::testing::kScreenChangeLimitMs);
         !deadline.Passed() && (boardShown || !tickChartShown());) {
        boardShown = !TextsShownIn("CReportView").empty();
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    }
    SavePicture(display.Grab(frame), "x-board-tiles-ticks.png");
    EXPECT_FALSE(boardShown) << "the board's pane shows the chart";
    EXPECT_TRUE(tickChartShown()) << "the chart draws ticks";
}

// The high and the low columns added from the board's menu and the low one taken away again: the
// board's column titles keep the high column and not the low one after a switch to another page and
// back, after the feed drops and the trader logs in again, and after an exit and a new start.
TEST_F(QuoteBoardOnXServer, ColumnChoicesSurviveAPageSwitchAReloginAndARestart)
{
    AskForTextAudits();
    std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    ASSERT_TRUE(WaitForBoardRows(frame));
    // The grid menu of the first row: its fourth item toggles the high column, its fifth the low.
    constexpr int kHighDowns = 3;
    constexpr int kLowDowns = 4;
    for (const int downs : {kHighDowns, kLowDowns, kLowDowns})
        ChooseFromBoardGridMenu(frame, downs);
    const std::string high = "\u6700\u9AD8"; // "最高"
    const std::string low = "\u6700\u4F4E";  // "最低"
    // Whether the board's titles show the high column and not the low one (waiting for them up to
    // 10 s); what the board shows, otherwise.
    const auto chosenColumnsShown = [&] {
        return BoardTextsHold([&](const std::vector<std::string>& texts) {
            return std::find(texts.begin(), texts.end(), high) != texts.end() &&
                   std::find(texts.begin(), texts.end(), low) == texts.end();
        });
    };
    ASSERT_TRUE(chosenColumnsShown()) << "after the choice";

    // The precious-metals tab shows that page; the watch list's tab brings the board back.
    display.ClickIn(frame, kMetalsTab.x(), kMetalsTab.y());
    EXPECT_TRUE(BoardShows(kWizardSymbolName, true)) << "the precious metals' page";
    SavePicture(display.Grab(frame), "x-board-columns-next-page.png");
    display.ClickIn(frame, kWatchListTab.x(), kWatchListTab.y());
    EXPECT_TRUE(chosenColumnsShown()) << "after a page switch";

    frame = LogInAgainAfterTheFeedDrops();
    ASSERT_FALSE(frame.empty());
    EXPECT_TRUE(chosenColumnsShown()) << "after a relogin";

    ASSERT_TRUE(ExitFromSystemMenu(frame)) << sandbox.RunLog();
    sandbox.ClearRunLog();
    frame = LogIn();
    ASSERT_FALSE(frame.empty());
    ASSERT_TRUE(WaitForBoardRows(frame));
    EXPECT_TRUE(chosenColumnsShown()) << "after a restart";
}

// The watch list ordered by the trader keeps its order when the board builds its pages anew: a row
// dragged with the mouse two rows down, after the feed drops and the trader logs in again; a sort by
// the sell price (a double click on the column's title), after a switch to English and back, which
// rebuilds the page strip of the same board, and a switch to another page and back.
TEST_F(QuoteBoardOnXServer, AWatchListOrderedByTheTraderKeepsItsOrderWhenTheBoardBuildsItsPagesAnew)
{
    AskForTextAudits();
    std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    ASSERT_TRUE(WaitForBoardRows(frame));
    // The board's written words in order: its titles, its rows' names and its page tabs (the prices
    // and the spreads are figures).
    const auto words = [this] {
        std::string line;
        for (const std::string& text : TextsShownIn("CReportView"))
            if (std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
                line += "[" + text + "]";
        return line;
    };
    // The words once they differ from (or, with `same`, equal) the ones given, or after 10 s.
    const auto wordsOnceThey = [&](const std::string& given, bool same) {
        std::string shown = words();
        for (const pxr9::testing::Deadline deadline(pxr9::testing::kScreenChangeLimitMs);
             !deadline.Passed() && (shown == given) != same;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
            shown = words();
        }
        return shown;
    };
    const struct
    {
        const char* order;
        std::function<void()> act;
        std::function<void()> rebuild;
    } orders[] = {
        {"dragged", [&] { display.DragIn(frame, kFirstBoardRow, kFirstBoardRow + QPoint(0, 2 * kBoardRowHeight)); },
         [&] { frame = LogInAgainAfterTheFeedDrops(); }},
        {"sorted", [&] { display.DoubleClickIn(frame, kBoardSellTitle.x(), kBoardSellTitle.y()); },
         [&] {
             const std::string chinese = words();
             ChooseLanguage(frame, kEnglishItem);
             EXPECT_NE(wordsOnceThey(chinese, false), chinese) << "the board reads in English";
             ChooseLanguage(frame, kSimplifiedChineseItem);
             // The page shown again takes its sort from the page strip.
             display.ClickIn(frame, kMetalsTab.x(), kMetalsTab.y());
             EXPECT_TRUE(BoardShows(kWizardSymbolName, true)) << "the precious metals' page";
             display.ClickIn(frame, kWatchListTab.x(), kWatchListTab.y());
         }},
    };
    for (const auto& order : orders) {
        SCOPED_TRACE(order.order);
        const std::string listed = words();
        order.act();
        const std::string ordered = wordsOnceThey(listed, false);
        SavePicture(display.Grab(frame), std::string("x-board-watch-list-") + order.order + ".png");
        ASSERT_NE(ordered, listed) << "the order did not change: " << listed;

        order.rebuild();
        ASSERT_FALSE(frame.empty());
        const std::string after = wordsOnceThey(ordered, true);
        SavePicture(display.Grab(frame), std::string("x-board-watch-list-") + order.order + "-after-relogin.png");
        EXPECT_EQ(after, ordered) << "before: " << listed;
    }
}

// The quote board's columns as the trader shapes them: the quick-trade quantity column, which the
// trade settings and the broker's trade state govern, and a column widened with the mouse.
class QuoteBoardColumnsOnXServer : public QuoteBoardOnXServer
{
protected:
    // The quantity column's title ("手数") and the euro's name (on the watch list, not among the
    // precious metals).
    static constexpr const char* kQuantityTitle = "\u624B\u6570";
    static constexpr const char* kEuro = "\u6B27\u5143\u7F8E\u5143";
    // The Tools menu's trade-settings item, counted with the Down key (separators are skipped).
    static constexpr int kTradeSettingsDowns = 5;
    // In the trade settings window (800 x 400, frameless): the trade-mode radios of the order window
    // and of one-click orders, and its OK button.
    static constexpr QPoint kOrderWindowModeRadio{60, 100};
    static constexpr QPoint kOneClickModeRadio{60, 127};
    static constexpr QPoint kTradeSettingsOk{271, 376};
    // The trading disclaimer's agree button (650 x 550, frameless).
    static constexpr QPoint kStatementAgree{355, 499};
    // The border between the name and the sell column in the board's title row, and a row of the
    // board in the alternate background, across which the grid's lines mark the column borders.
    static constexpr QPoint kNameTitleBorder{124, 92};
    static constexpr int kAlternateRowY = 150;

    // The watch list's columns as an earlier run of the user left them in the store: name, sell, buy,
    // spread and the quick-trade quantity (the column editor does not offer the quantity; it comes
    // with the stored lists). The board fits them to its width.
    void KeepWatchListColumnsWithTheQuantity()
    {
        sandbox.WriteUserSetting("80001", "");
        // The columns are stored in the current layout, so the login reads them.
        sandbox.WriteFile("UserData/80001/UserDataInfo.ini", "[IsNewVerSion]\nver=2\n");
        const std::array<pxr9::foundation::QuoteColumn, 5> columns{{{8, 100}, {3, 60}, {2, 60}, {21, 35}, {30, 45}}};
        auto user = OpenStore("80001");
        ASSERT_TRUE(user);
        ASSERT_TRUE(user->SaveConfigBlob(DB_CONFIG_QUOTE_COLUMNS_LAST, columns.data(), sizeof(columns)));
        const std::int32_t version = CConfig::kCurrentConfigVersion;
        ASSERT_TRUE(user->SaveConfigBlob(DB_CONFIG_VERSION, &version, sizeof(version)));
    }

    // Whether the quantity the board shows for the product comes to meet the test, waiting up to
    // 10 s; what the board shows, otherwise. The quantity is the last of the row's five cells.
    [[nodiscard]] ::testing::AssertionResult QuantityComesTo(const std::string& product,
                                                             const std::function<bool(const std::string&)>& wanted)
    {
        constexpr std::size_t kQuantityAfterName = 4;
        return BoardTextsHold([&](const std::vector<std::string>& texts) {
            const auto name = std::find(texts.begin(), texts.end(), product);
            return name != texts.end() && texts.end() - name > static_cast<std::ptrdiff_t>(kQuantityAfterName) &&
                   wanted(*(name + kQuantityAfterName));
        });
    }

    // A quantity a one-click order can be sent with, as the board writes one: a number above 0 with
    // two decimals.
    [[nodiscard]] static bool IsQuantity(const std::string& text)
    {
        static const std::regex quantity("[0-9]+\\.[0-9]{2}");
        return std::regex_match(text, quantity) && std::stod(text) > 0;
    }

    // Opens the trade settings from the Tools menu, chooses the trade mode's radio and confirms with
    // OK, agreeing to the trading disclaimer when it asks; back once the settings window has gone.
    void ChooseTradeMode(const std::string& frame, QPoint modeRadio)
    {
        const std::optional<std::string> settings = ChooseForNewWindow(frame, kToolsMenu, kTradeSettingsDowns);
        ASSERT_TRUE(settings) << "no trade settings\n" << sandbox.RunLog();
        ASSERT_TRUE(WaitUntilActive(*settings)) << "the trade settings do not have the keyboard";
        SavePicture(WaitForPicture(*settings, [](const QImage& shown) { return ColourCount(shown) > 8; }),
                    "x-board-trade-settings.png");
        display.ClickIn(*settings, modeRadio.x(), modeRadio.y());
        display.ClickIn(*settings, kTradeSettingsOk.x(), kTradeSettingsOk.y());
        if (modeRadio == kOneClickModeRadio) {
            const std::optional<std::string> statement =
                display.WaitForWindow(kDisclaimerTitle, pxr9::testing::kMenuWindowLimitMs);
            ASSERT_TRUE(statement) << "one-click trading asks for the disclaimer\n" << sandbox.RunLog();
            ASSERT_TRUE(WaitUntilActive(*statement));
            display.ClickIn(*statement, kStatementAgree.x(), kStatementAgree.y());
            ASSERT_TRUE(WaitUntilGone(*statement)) << "the agree button closes the disclaimer";
        }
        ASSERT_TRUE(WaitUntilGone(*settings)) << "OK closes the trade settings";
    }

    // Where the name column ends on the screen: the first grid line across the board's alternate
    // row (the grid's lines have the board's background colour, seen on that row alone); -1 when
    // the row shows none.
    [[nodiscard]] static int NameColumnBorder(const QImage& frame)
    {
        const QRgb gridLine = qRgb(26, 26, 26);
        for (int x = kBoardRows.left() + 4; x < kBoardRows.right(); ++x)
            if (frame.pixel(x, kAlternateRowY) == gridLine)
                return x;
        return -1;
    }

    // The name column's border once the board shows it at the place (waiting up to 20 s); where it
    // shows at the limit.
    [[nodiscard]] int NameColumnBorderOnceAt(const std::string& frame, int border)
    {
        return NameColumnBorder(
            WaitForPicture(frame, [&](const QImage& shown) { return NameColumnBorder(shown) == border; }));
    }
};

// With quick trading on, the quantity column shows the product's quick-trade quantity; the broker
// shuts trading in gold (close only, through its control channel) and gold's quantity reads "---"
// while the euro keeps its own; the broker opens gold again and its quantity comes back.
TEST_F(QuoteBoardColumnsOnXServer, TheQuantityOfAProductWhoseTradingTheBrokerShutsReadsADashUntilItOpensAgain)
{
    AskForTextAudits();
    ASSERT_NO_FATAL_FAILURE(KeepWatchListColumnsWithTheQuantity());
    sandbox.WriteFile("UserData/80001/TradeSetting.ini", "[TradeSet]\nTradeMode=1\n");
    const std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    ASSERT_TRUE(WaitForBoardRows(frame));
    std::string goldQuantity;
    ASSERT_TRUE(QuantityComesTo(kGold, [&](const std::string& shown) {
        goldQuantity = shown;
        return IsQuantity(shown);
    })) << "gold's quantity";
    std::string euroQuantity;
    ASSERT_TRUE(QuantityComesTo(kEuro, [&](const std::string& shown) {
        euroQuantity = shown;
        return IsQuantity(shown);
    })) << "the euro's quantity";

    constexpr int kCloseOnly = 3;
    ASSERT_EQ("ok", sandbox.Control("symbol XAUUSD tradestate " + std::to_string(kCloseOnly)));
    EXPECT_TRUE(QuantityComesTo(kGold, [](const std::string& shown) { return shown == "---"; }))
        << "gold closed to new positions";
    SavePicture(display.Grab(frame), "x-board-quantity-shut.png");
    EXPECT_TRUE(QuantityComesTo(kEuro, [&](const std::string& shown) { return shown == euroQuantity; }))
        << "the euro keeps its quantity";

    constexpr int kFullTrading = 1;
    ASSERT_EQ("ok", sandbox.Control("symbol XAUUSD tradestate " + std::to_string(kFullTrading)));
    EXPECT_TRUE(QuantityComesTo(kGold, [&](const std::string& shown) { return shown == goldQuantity; }))
        << "gold open again";
}

// The quantity column comes to the board when the trader switches quick trading on in the trade
// settings (one-click orders, agreed to in the disclaimer) and goes when the trader switches it off
// again (orders through the order window); the settings file keeps each choice.
TEST_F(QuoteBoardColumnsOnXServer, TheQuantityColumnComesAndGoesWithQuickTradingInTheTradeSettings)
{
    AskForTextAudits();
    ASSERT_NO_FATAL_FAILURE(KeepWatchListColumnsWithTheQuantity());
    const std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    ASSERT_TRUE(WaitForBoardRows(frame));
    ASSERT_TRUE(BoardShows(kQuantityTitle, false)) << "no quantity column without quick trading";

    ASSERT_NO_FATAL_FAILURE(ChooseTradeMode(frame, kOneClickModeRadio));
    EXPECT_TRUE(BoardShows(kQuantityTitle, true)) << "quick trading shows the column";
    EXPECT_TRUE(QuantityComesTo(kGold, IsQuantity)) << "gold's quantity";
    SavePicture(display.Grab(frame), "x-board-quantity-column.png");
    EXPECT_NE(sandbox.ReadFile("UserData/80001/TradeSetting.ini").find("TradeMode=1"), std::string::npos);

    ASSERT_NO_FATAL_FAILURE(ChooseTradeMode(frame, kOrderWindowModeRadio));
    EXPECT_TRUE(BoardShows(kQuantityTitle, false)) << "the column goes with quick trading";
    EXPECT_NE(sandbox.ReadFile("UserData/80001/TradeSetting.ini").find("TradeMode=0"), std::string::npos);
}

// The trader drags the border right of the name column's title 60 pixels to the right: the name
// column keeps that width after Tab shows the next page and the watch list's tab brings the watch
// list back, and after an exit and a new start.
TEST_F(QuoteBoardColumnsOnXServer, AColumnWidenedByDraggingItsTitlesBorderStaysWideAfterAPageSwitchAndARestart)
{
    AskForTextAudits();
    std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    ASSERT_TRUE(WaitForBoardRows(frame));
    ASSERT_EQ(NameColumnBorderOnceAt(frame, kNameTitleBorder.x()), kNameTitleBorder.x()) << "the fitted width";
    constexpr int kWider = 60;
    display.DragIn(frame, kNameTitleBorder, kNameTitleBorder + QPoint(kWider, 0));
    // The border follows the pointer to within the few pixels the grid takes for a border.
    const int widened = NameColumnBorder(WaitForPicture(frame, [](const QImage& shown) {
        return std::abs(NameColumnBorder(shown) - (kNameTitleBorder.x() + kWider)) <= 3;
    }));
    ASSERT_NEAR(widened, kNameTitleBorder.x() + kWider, 3) << "the drag widened the name column";
    SavePicture(display.Grab(frame), "x-board-widened-name.png");

    display.Key("Tab");
    ASSERT_TRUE(BoardShows(kEuro, false)) << "the precious metals' page";
    display.ClickIn(frame, kWatchListTab.x(), kWatchListTab.y());
    ASSERT_TRUE(BoardShows(kEuro, true)) << "the watch list again";
    EXPECT_EQ(NameColumnBorderOnceAt(frame, widened), widened) << "after a page switch";

    ASSERT_TRUE(ExitFromSystemMenu(frame)) << sandbox.RunLog();
    sandbox.ClearRunLog();
    frame = LogIn();
    ASSERT_FALSE(frame.empty());
    ASSERT_TRUE(WaitForBoardRows(frame));
    EXPECT_EQ(NameColumnBorderOnceAt(frame, widened), widened) << "after a restart";
    SavePicture(display.Grab(frame), "x-board-widened-name-restarted.png");
}

// A quote board made after the switch to English, when no board lived at the switch, titles its
// columns in English: the board is closed from the Layouts menu, English chosen, and the chart
// left on the page made a quote board again from the English Charts menu.
TEST_F(LanguagesOnXServer, ABoardMadeAfterASwitchToEnglishTitlesItsColumnsInEnglish)
{
    AskForTextAudits();
    const std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    ASSERT_TRUE(WaitForBoardRows(frame));
    const std::string chineseName = "\u540D\u79F0"; // "名称"
    ASSERT_TRUE(BoardShows(chineseName, true)) << "the board titles its name column in Chinese";
    ActivateQuoteBoard(frame);
    ChooseFromMenu(frame, kLayoutsMenu, kCloseWindowDowns);
    ASSERT_TRUE(ShownTextsHold("CReportView", [](const std::vector<std::string>& texts) { return texts.empty(); }))
        << "the board is closed";

    const QImage chinese = display.Grab(frame);
    ChooseFromSystemSubmenu(frame, kLanguageMenu, kEnglishItem);
    const QImage english = WaitForPicture(
        frame, [&](const QImage& picture) { return picture.copy(kMenuBand) != chinese.copy(kMenuBand); });
    ASSERT_NE(english.copy(kMenuBand), chinese.copy(kMenuBand)) << "the menu bar reads in English";

    // The chart left on the page is the active pane; the quote-list item makes it a board.
    display.ClickIn(frame, kChartRightOfLastBar.x(), kChartRightOfLastBar.y());
    ChooseFromMenu(frame, kChartsMenuEnglishBesideAnalysis, kChartsQuoteListDownsEnglish);
    EXPECT_TRUE(BoardShows("Name", true)) << "the new board titles its name column in English";
    EXPECT_TRUE(BoardShows(chineseName, false)) << "and not in Chinese";
    SavePicture(display.Grab(frame), "x-language-board-made-in-english.png");
}

// The traditional interface shows the brand's texts in traditional Chinese: the board's page tabs,
// the main window's title and the positions panel's commission column; the text audit finds no
// text of another language in the main window.
TEST_F(LanguagesOnXServer, TheTraditionalInterfaceShowsTheBrandsTextsInTraditionalChinese)
{
    AskForTextAudits();
    const std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    ASSERT_TRUE(WaitForBoardRows(frame));
    ChooseLanguage(frame, kTraditionalChineseMenuItem);
    EXPECT_TRUE(ShownTextsHold("CPageWnd", [](const std::vector<std::string>& texts) {
        return Holds(texts, "\u6211\u7684\u81EA\u9078") && Holds(texts, "\u8CB4\u91D1\u5C6C") && // 我的自選, 貴金屬
               !Holds(texts, "My watchlist");
    })) << "the board's page tabs";
    EXPECT_TRUE(ShownTextsHold("CDlgIndent", [](const std::vector<std::string>& texts) {
        return Holds(texts, "\u624B\u7E8C\u8CBB"); // 手續費
    })) << "the positions panel's commission column";
    EXPECT_TRUE(display.WaitForWindow("^PXR9 \u4EA4\u6613\u7D42\u7AEF$", 10'000)) // PXR9 交易終端
        << "the main window's title";
    SavePicture(display.Grab(frame), "x-language-traditional-brand.png");
    EXPECT_EQ(TextFaults(), "") << "in traditional Chinese";
}

// In each interface language the text audit finds no text cut by its box or written in another
// language in the main window, the order dialog, the mini mode and the mini mode's product chooser.
TEST_F(LanguagesOnXServer, TheMainWindowTheOrderDialogTheMiniModeAndItsProductChooserReadWellInEachLanguage)
{
    AskForTextAudits();
    const std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    ASSERT_TRUE(WaitForBoardRows(frame));
    for (const int language : {kSimplifiedChineseItem, kEnglishItem, kTraditionalChineseMenuItem}) {
        SCOPED_TRACE("item " + std::to_string(language) + " of the language menu");
        ChooseLanguage(frame, language);
        EXPECT_EQ(TextFaults(), "") << "the main window";

        const std::optional<std::string> order = OpenOrderDialog(frame);
        ASSERT_TRUE(order) << "no order dialog";
        EXPECT_EQ(TextFaults(), "") << "the order dialog";
        display.Key("Escape");
        ASSERT_TRUE(WaitUntilGone(*order)) << "Escape closes the order dialog";

        // The title strip's mini-mode button lies 101 to 76 pixels left of the frame's right edge.
        const int miniModeX = display.Geometry(frame).width() - 88;
        const std::optional<std::string> mini = ActForNewWindow([&] { display.ClickIn(frame, miniModeX, 16); });
        ASSERT_TRUE(mini) << "no mini-mode window";
        EXPECT_EQ(TextFaults(), "") << "the mini mode";
        // The mini mode's bottom button opens the product chooser; its back button (65 pixels left
        // of its right edge) brings the main window back.
        const QSize miniSize = display.Geometry(*mini).size();
        const std::optional<std::string> chooser =
            ActForNewWindow([&] { display.ClickIn(*mini, miniSize.width() / 2, miniSize.height() - 16); });
        ASSERT_TRUE(chooser) << "no product chooser";
        EXPECT_EQ(TextFaults(), "") << "the product chooser";
        display.Key("Escape");
        ASSERT_TRUE(WaitUntilGone(*chooser)) << "Escape closes the product chooser";
        display.ClickIn(*mini, miniSize.width() - 65, 13);
        ASSERT_TRUE(WaitUntilGone(*mini)) << "the main window comes back";
    }
}

// The mini mode's title bar shows the brand's logo: its blue tile, and its wordmark in the ink of
// the style, light on the dark bar and dark on the light bar after the light style is chosen.
TEST_F(LanguagesOnXServer, TheMiniModeShowsTheBrandsLogoOfTheStyle)
{
    std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    // The title strip's mini-mode button lies 101 to 76 pixels left of the frame's right edge; the
    // mini mode's back button 65 pixels left of its own right edge.
    const auto miniModePicture = [&](const char* name) {
        const int miniModeX = display.Geometry(frame).width() - 88;
        const std::optional<std::string> mini = ActForNewWindow([&] { display.ClickIn(frame, miniModeX, 16); });
        EXPECT_TRUE(mini) << "no mini-mode window";
        if (!mini)
            return QImage();
        const QImage picture = WaitForPicture(*mini, [](const QImage& shown) {
            const QColor tile = shown.pixelColor(15, 15);
            return tile.blue() > tile.red() + 60;
        });
        SavePicture(picture, name);
        display.ClickIn(*mini, display.Geometry(*mini).width() - 65, 13);
        EXPECT_TRUE(WaitUntilGone(*mini)) << "the main window comes back";
        return picture;
    };
    // The wordmark's lightest and darkest grey.
    const auto inks = [](const QImage& picture) {
        int lightest = 0;
        int darkest = 255;
        for (int y = 9; y < 22; ++y) {
            for (int x = 32; x < 90; ++x) {
                lightest = std::max(lightest, qGray(picture.pixel(x, y)));
                darkest = std::min(darkest, qGray(picture.pixel(x, y)));
            }
        }
        return std::pair(lightest, darkest);
    };
    const QImage dark = miniModePicture("x-mini-logo-dark.png");
    ASSERT_FALSE(dark.isNull());
    EXPECT_GT(dark.pixelColor(15, 15).blue(), dark.pixelColor(15, 15).red() + 60) << "the logo's tile";
    EXPECT_GT(inks(dark).first, 200) << "light letters on the dark bar";

    const std::optional<std::string> settings =
        PickForNewWindow([&] { display.ClickIn(frame, kToolsMenu.x(), kToolsMenu.y()); },
                         [&] { display.ClickIn(frame, kSystemSettingsItem.x(), kSystemSettingsItem.y()); });
    ASSERT_TRUE(settings) << "no system settings\n" << sandbox.RunLog();
    ASSERT_TRUE(ChooseTheWhiteSkin(*settings)) << "OK closes the system settings";
    const QImage light = miniModePicture("x-mini-logo-light.png");
    ASSERT_FALSE(light.isNull());
    EXPECT_GT(light.pixelColor(15, 15).blue(), light.pixelColor(15, 15).red() + 60) << "the logo's tile";
    EXPECT_LT(inks(light).second, 90) << "dark letters on the light bar";
}

// In the English interface the notice pop-up's button reads in English.
TEST_F(LanguagesOnXServer, TheNoticePopupsButtonReadsInEnglishInTheEnglishInterface)
{
    AskForTextAudits();
    const std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    ChooseLanguage(frame, kEnglishItem);
    const std::optional<std::string> popup = PushFirstNotice(41, kEnglishNoticePopupTitle);
    ASSERT_TRUE(popup) << sandbox.RunLog();
    EXPECT_TRUE(ShownTextsHold("CNewPopDlg", [](const std::vector<std::string>& texts) {
        return Holds(texts, "View details");
    })) << "the button's label";
    SavePicture(display.Grab(*popup), "x-language-english-notice.png");
}

// The mini mode lists the watch list's gold under the name the board lists it under ("现货黄金"),
// not the broker's symbol name; a click on its name column's title switches the names to English
// and a second click back, as the board's own name title does.
TEST_F(LanguagesOnXServer, TheMiniModeListsTheBoardsNamesAndItsNameTitleSwitchesThem)
{
    AskForTextAudits();
    const std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    ASSERT_TRUE(WaitForBoardRows(frame));
    ASSERT_TRUE(BoardShows(kGold, true)) << "the board lists gold in Chinese";
    // The title strip's mini-mode button lies 101 to 76 pixels left of the frame's right edge.
    const int miniModeX = display.Geometry(frame).width() - 88;
    const std::optional<std::string> mini = ActForNewWindow([&] { display.ClickIn(frame, miniModeX, 16); });
    ASSERT_TRUE(mini) << "no mini-mode window";
    EXPECT_TRUE(ShownTextsHold("CDlgMiniMode", [](const std::vector<std::string>& texts) {
        return Holds(texts, kGold);
    })) << "the mini mode lists gold under the board's name";
    SavePicture(display.Grab(*mini), "x-language-mini-mode-names.png");

    display.ClickIn(*mini, kMiniNameTitle.x(), kMiniNameTitle.y());
    EXPECT_TRUE(ShownTextsHold("CDlgMiniMode", [](const std::vector<std::string>& texts) {
        return !Holds(texts, kGold) && Holds(texts, kGoldEnglish);
    })) << "a click on the name title shows the English names";
    SavePicture(display.Grab(*mini), "x-language-mini-mode-english-names.png");
    display.ClickIn(*mini, kMiniNameTitleAgain.x(), kMiniNameTitleAgain.y());
    EXPECT_TRUE(ShownTextsHold("CDlgMiniMode", [](const std::vector<std::string>& texts) {
        return Holds(texts, kGold);
    })) << "a second click shows the Chinese names again";
}

// The quote board closed from the Layouts menu leaves a page of charts only; the toolbar's lookup
// button still opens the product lookup there, which lists gold as "XAUUSD".
TEST_F(QuoteBoardOnXServer, TheToolbarsLookupButtonOpensTheProductLookupOnAPageOfChartsOnly)
{
    AskForTextAudits();
    const std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    ASSERT_TRUE(WaitForBoardRows(frame)) << "the board lists its rows";
    ASSERT_FALSE(TextsShownIn("CReportView").empty()) << "the audit lists the board's texts";
    ActivateQuoteBoard(frame);
    ChooseFromMenu(frame, kLayoutsMenu, kCloseWindowDowns);
    bool boardShown = true;
    for (const pxr9::testing::Deadline deadline(pxr9::testing::kScreenChangeLimitMs);
         !deadline.Passed() && boardShown;) {
        boardShown = !TextsShownIn("CReportView").empty();
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    }
    ASSERT_FALSE(boardShown) << "the board is closed";
    ASSERT_FALSE(TextsShownIn("CKLineView").empty()) << "the chart stays";

    const std::optional<std::string> lookup =
        ActForNewWindow([&] { display.ClickIn(frame, kToolbarLookup.x(), kToolbarLookup.y()); });
    SavePicture(display.Grab("root"), "x-board-closed-lookup.png");
    ASSERT_TRUE(lookup) << "no product lookup\n" << sandbox.RunLog();
    const std::vector<std::string> titled = display.FindWindows(kLookupTitle);
    EXPECT_NE(std::find(titled.begin(), titled.end(), *lookup), titled.end()) << "the new window is the lookup";
    // Its list names gold by the product's own name, as the trade windows do, not by its English name.
    bool listsGold = false;
    for (const pxr9::testing::Deadline deadline(pxr9::testing::kScreenChangeLimitMs);
         !deadline.Passed() && !listsGold;) {
        const std::vector<std::string> listed = TextsShownIn("CDlgProduct");
        listsGold = std::find(listed.begin(), listed.end(), "XAUUSD") != listed.end();
        if (!listsGold)
            std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    }
    EXPECT_TRUE(listsGold) << "the lookup lists XAUUSD";
}

// In full-screen mode the floating toolbar rests slid up over the frame; the pointer at the top edge
// of the screen slides it down into view (its light strip covers the dark frame there), and it slides
// back up once the pointer leaves it.
TEST_F(TraderOnXServer, TheFullScreenToolbarSlidesDownOverTheFrameWhenThePointerReachesIt)
{
    const std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    ASSERT_TRUE(WaitForBoardRows(frame));
    // The view submenu's full-screen item asks to go on (F11 leaves the mode); Enter agrees.
    ASSERT_TRUE(EnterFullScreen(frame));
    display.MoveTo(frame, kFirstBoardRow.x(), kFirstBoardRow.y());
    const QImage full =
        WaitForPicture("root", [](const QImage& shown) { return LightShare(shown.copy(kFloatingToolbarBand)) < 0.2; });
    EXPECT_LT(LightShare(full.copy(kFloatingToolbarBand)), 0.2) << "the dark frame";

    const QImage down = PointAtTheFullScreenToolbar(frame);
    SavePicture(down, "x-full-screen-toolbar.png");
    EXPECT_GT(LightShare(down.copy(kFloatingToolbarBand)), 0.5) << "the toolbar slid down over the frame";
    display.MoveTo(frame, kFirstBoardRow.x(), kFirstBoardRow.y());
    const QImage up =
        WaitForPicture("root", [](const QImage& shown) { return LightShare(shown.copy(kFloatingToolbarBand)) < 0.2; });
    EXPECT_LT(LightShare(up.copy(kFloatingToolbarBand)), 0.2) << "the toolbar slid back up";
}

TEST_F(TraderOnXServer, LogsInFromTheKeyboardAndShowsTheMarketOnTheWholeScreen)
{
    const std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    const QRect place = display.Geometry(frame);
    EXPECT_GE(place.width(), 1500) << "the main frame fills the screen";
    EXPECT_GE(place.height(), 900);

    // The board and the chart have drawn themselves: a painted frame has hundreds of colours.
    QImage picture;
    picture = WaitForPicture(frame, [](const QImage& shown) { return ColourCount(shown) > 200; });
    SavePicture(picture, "x-main-frame.png");
    EXPECT_GT(ColourCount(picture), 200u);

    EXPECT_EQ("ok 1", sandbox.Control("count trade-login")) << "one login at the broker";
    EXPECT_TRUE(Book().positions.empty());
}

// The trader works in mini mode when the broker forces the account out: after the login that
// follows, the mini-mode window comes back and the main frame stays hidden.
TEST_F(TraderOnXServer, TheMiniModeComesBackAfterARelogin)
{
    const std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    // The title strip's mini-mode button lies 101 to 76 pixels left of the frame's right edge.
    const int miniModeX = display.Geometry(frame).width() - 88;
    const std::optional<std::string> mini = ActForNewWindow([&] { display.ClickIn(frame, miniModeX, 16); });
    ASSERT_TRUE(mini) << "no mini-mode window";
    ASSERT_TRUE(WaitUntilGone(frame)) << "the main frame stays on the screen in mini mode";

    // The broker forces the account out: the login window comes in place of the mini-mode window.
    const std::optional<std::string> login = ActForNewWindow([&] { EXPECT_EQ("ok", sandbox.Control("kick 80001 1")); });
    ASSERT_TRUE(login) << "no login window after the forced logout\n" << sandbox.RunLog();
    EXPECT_TRUE(WaitUntilGone(*mini)) << "the mini-mode window stays over the login window";
    TypeLogin("80001", "123456");
    ASSERT_TRUE(sandbox.WaitForRunLog("ShowMainFrameAfterLogin: the mini mode is shown", 30'000)) << sandbox.RunLog();
    const std::vector<std::string> shown = display.FindWindows(kProgramTitle);
    EXPECT_EQ(shown.size(), 1u) << "the mini-mode window alone";
    EXPECT_TRUE(std::find(shown.begin(), shown.end(), frame) == shown.end()) << "the main frame stays hidden";
    SavePicture(display.Grab(), "mini-mode-after-relogin.png");
}

// Mini mode as a trader uses it: entered from the title strip; its close button with "close to the
// tray" on hides it and the frame while the session stays with the broker; the terminal started
// again (as the tray does) brings the mini-mode window back; with the switch off the close button
// asks first, and confirming ends the terminal, logged out of the broker.
TEST_F(TraderOnXServer, TheMiniModeHidesToTheTrayComesBackAndEndsOnlyAfterTheConfirmation)
{
    const std::string trayOn = "[system]\nautorun=0\ntray=1\nlock=0\nautorun_name=\n";
    sandbox.WriteFile("config/syssetting.ini", trayOn);
    const std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    const int miniModeX = display.Geometry(frame).width() - 88;
    const std::optional<std::string> mini = ActForNewWindow([&] { display.ClickIn(frame, miniModeX, 16); });
    ASSERT_TRUE(mini) << "no mini-mode window";
    ASSERT_TRUE(WaitUntilGone(frame)) << "the main frame stays on the screen in mini mode";
    SavePicture(display.Grab(*mini), "mini-mode.png");
    // The mini-mode window's close button sits 27 pixels left of its right edge, in its title bar;
    // the mouse comes to it from the title, as a hand brings it.
    const auto closeMiniMode = [&] {
        display.ClickIn(*mini, 60, 13);
        display.ClickIn(*mini, display.Geometry(*mini).width() - 15, 13);
    };

    closeMiniMode();
    EXPECT_TRUE(WaitUntilGone(*mini)) << "the mini-mode window stays on the screen";
    EXPECT_TRUE(display.FindWindows(kProgramTitle).empty()) << "both windows go to the tray";
    EXPECT_EQ("ok 1", sandbox.Control("count trade-login"));

    // The second start hands over to the running terminal, which comes back from the tray as it was.
    TerminalProcess& second = sandbox.StartTerminal({"--from-second-start"}, &display);
    ASSERT_TRUE(second.WaitForExit());
    const std::optional<std::string> back = display.WaitForWindow(kProgramTitle, 10'000);
    ASSERT_TRUE(back) << "nothing came back from the tray\n" << sandbox.RunLog();
    EXPECT_EQ(*mini, *back) << "the mini-mode window, not the frame";
    EXPECT_FALSE(sandbox.WaitForRunLog("OnClose. tray icon removed", 0)) << "the terminal ran on in the tray";

    // Without the tray switch the close button asks; the confirmation ends the terminal.
    sandbox.WriteFile("config/syssetting.ini", "[system]\nautorun=0\ntray=0\nlock=0\nautorun_name=\n");
    const std::optional<std::string> question = ActForNewWindow(closeMiniMode);
    ASSERT_TRUE(question) << "closing the mini mode asked nothing\n" << sandbox.RunLog();
    const QImage asked = display.Grab(*question);
    SavePicture(asked, "mini-mode-exit-question.png");
    // The question is on the screen: an end that did not wait for the answer has begun before it.
    EXPECT_FALSE(sandbox.WaitForRunLog("OnClose. tray icon removed", 0)) << "nothing ends before the answer";
    // Enter confirms, as on the confirm button.
    display.ClickIn(*question, asked.width() / 2, 40);
    display.Key("Return");
    EXPECT_TRUE(sandbox.WaitForRunLog("ExitInstance: done.", 20'000)) << sandbox.RunLog();
    EXPECT_TRUE(AppearInOrder(sandbox.RunLog(), {"OnClose. tray icon removed", "OnClose. gateway logged out"}))
        << sandbox.RunLog();
    EXPECT_EQ("ok 1", sandbox.Control("count trade-login")) << "one session from start to end";
}

// One click does it in mini mode, wherever the pointer came from: the close button of the mini-mode
// window that comes back from the tray under a pointer resting on that button, and the Confirm
// button of the exit question, each take a single click, with no move of the mouse before it.
TEST_F(TraderOnXServer, InMiniModeTheCloseButtonUnderTheRestingPointerAndTheConfirmButtonTakeOneClick)
{
    sandbox.WriteFile("config/syssetting.ini", "[system]\nautorun=0\ntray=1\nlock=0\nautorun_name=\n");
    const std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    const int miniModeX = display.Geometry(frame).width() - 88;
    const std::optional<std::string> mini = ActForNewWindow([&] { display.ClickIn(frame, miniModeX, 16); });
    ASSERT_TRUE(mini) << "no mini-mode window";
    ASSERT_TRUE(WaitUntilGone(frame));
    // Its close button sits 27 pixels left of its right edge, in its title bar.
    const QPoint closeButton(display.Geometry(*mini).width() - 15, 13);
    display.ClickIn(*mini, closeButton.x(), closeButton.y());
    ASSERT_TRUE(WaitUntilGone(*mini)) << "the first click on the close button did nothing";

    // Brought back from the tray (as a second start does), under the pointer that rests on the
    // close button's place.
    TerminalProcess& second = sandbox.StartTerminal({"--from-second-start"}, &display);
    ASSERT_TRUE(second.WaitForExit());
    ASSERT_TRUE(display.WaitForWindow(kProgramTitle, 10'000)) << sandbox.RunLog();
    sandbox.WriteFile("config/syssetting.ini", "[system]\nautorun=0\ntray=0\nlock=0\nautorun_name=\n");
    // The window is back on the screen with its picture before the click. The click may come within
    // the double-click time of the first one, at the same place: it is a click all the same.
    const QImage back = WaitForPicture(*mini, [](const QImage& picture) { return ColourCount(picture) > 8; });
    ASSERT_GT(ColourCount(back), 8u) << "the mini-mode window did not come back";
    const std::vector<std::string> before = display.FindWindows(".");
    display.ClickIn(*mini, closeButton.x(), closeButton.y());
    std::optional<std::string> question;
    for (int wait = 0; wait < 50 && !question; ++wait) {
        for (const std::string& shown : display.FindWindows("."))
            if (std::find(before.begin(), before.end(), shown) == before.end())
                question = shown;
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    }
    ASSERT_TRUE(question) << "a click on the button under the resting pointer asked nothing\n" << sandbox.RunLog();

    // The Confirm button: left of the middle, 22 pixels above the question's bottom edge, once the
    // question has drawn itself.
    (void)WaitForPicture(*question, [](const QImage& shown) { return ColourCount(shown) > 8; });
    const QRect asked = display.Geometry(*question);
    display.ClickIn(*question, asked.width() / 2 - 41, asked.height() - 22);
    EXPECT_TRUE(sandbox.WaitForRunLog("ExitInstance: done.", 20'000)) << "the click on Confirm did nothing\n"
                                                                      << sandbox.RunLog();
}

TEST_F(TraderOnXServer, AMarketOrderPlacedInTheOrderDialogOpensOnePositionAtTheBroker)
{
    const std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    // The quick-trade panel's buy price (top right of the chart page) opens the order dialog in the
    // normal trade mode, on the panel's product with the buy side chosen.
    const std::optional<std::string> dialog = OpenOrderDialog(frame);
    ASSERT_TRUE(dialog) << "no order dialog";
    const QRect place = display.Geometry(*dialog);
    EXPECT_EQ(QSize(432, 320), place.size());
    SavePicture(display.Grab(*dialog), "x-order-dialog.png");

    // Enter sends the order as it stands: 0.01 lots at market.
    display.Key("Return");
    const BrokerBook book = WaitForBook([](const BrokerBook& book) { return !book.positions.empty(); });
    ASSERT_EQ(1u, book.positions.size()) << sandbox.RunLog();
    EXPECT_EQ("XAUUSD", book.positions.front().symbol);
    EXPECT_EQ(1, book.positions.front().direction);
    EXPECT_NEAR(0.01, book.positions.front().volume, 1e-9);
    // Sent once, and written to the run log before it went out.
    EXPECT_EQ("ok 1", sandbox.Control("count order-request"));
    EXPECT_TRUE(sandbox.WaitForRunLog("\u3010\u5E02\u4EF7\u4E0B\u5355\u3011", 5'000)) << sandbox.RunLog();
    SavePicture(display.Grab(frame), "x-order-filled.png");
}

// F4, the hot-key table's new-order key, opens the order dialog over the main frame; Enter in it
// buys the product at market, once.
TEST_F(TraderOnXServer, TheNewOrderHotKeyOpensTheOrderDialogWhereEnterBuysAtMarket)
{
    const std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    const std::optional<std::string> dialog = ActForNewWindow([&] { display.Key("F4"); });
    ASSERT_TRUE(dialog) << "F4 opened no order dialog";
    EXPECT_EQ(QSize(432, 320), display.Geometry(*dialog).size());
    SavePicture(display.Grab(*dialog), "x-order-dialog-hot-key.png");

    display.Key("Return");
    const BrokerBook book = WaitForBook([](const BrokerBook& book) { return !book.positions.empty(); });
    ASSERT_EQ(1u, book.positions.size()) << sandbox.RunLog();
    EXPECT_NEAR(0.01, book.positions.front().volume, 1e-9);
    EXPECT_EQ("ok 1", sandbox.Control("count order-request")) << "sent once";
}

// The Trade menu's new-order item opens the same order dialog; Enter in it buys at market, once.
TEST_F(TraderOnXServer, TheTradeMenusNewOrderOpensTheOrderDialogWhereEnterBuysAtMarket)
{
    const std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    ActivateQuoteBoard(frame);
    const std::optional<std::string> dialog = ChooseForNewWindow(frame, kTradeMenu, kNewOrderDowns);
    ASSERT_TRUE(dialog) << "the Trade menu's new order opened no order dialog\n" << sandbox.RunLog();
    EXPECT_EQ(QSize(432, 320), display.Geometry(*dialog).size());

    display.Key("Return");
    const BrokerBook book = WaitForBook([](const BrokerBook& book) { return !book.positions.empty(); });
    ASSERT_EQ(1u, book.positions.size()) << sandbox.RunLog();
    EXPECT_EQ("USDJPY", book.positions.front().symbol) << "the quote board's product";
    EXPECT_EQ(1, book.positions.front().direction);
    EXPECT_NEAR(0.01, book.positions.front().volume, 1e-9);
    EXPECT_EQ("ok 1", sandbox.Control("count order-request")) << "sent once";
}

// Modal dialogs owned by the main frame paint their body on a real screen: opened from the Tools
// menu, each shows its tabs, lists and buttons on the themed background, not a black rectangle. The
// dialog is grabbed by its own window: in a picture of the frame, the part it covers is black.
TEST_F(TraderOnXServer, TheSystemSettingsDialogOpenedFromTheToolsMenuPaintsItsBody)
{
    ExpectDialogFromToolsMenuPainted(kSystemSettingsItem, "x-system-settings.png");
}

// The swap report sits in the News menu beside the broker's other pages.
TEST_F(TraderOnXServer, TheSwapReportOpensFromTheNewsMenuAndPaintsItsBody)
{
    const std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    const std::optional<std::string> report =
        PickForNewWindow([&] { display.ClickIn(frame, kNewsMenu.x(), kNewsMenu.y()); },
                         [&] {
                             for (int down = 0; down < kSwapReportItemDowns; ++down)
                                 display.Key("Down");
                             display.Key("Return");
                         });
    ASSERT_TRUE(report) << "the News menu's swap report item showed nothing";
    EXPECT_FALSE(display.FindWindows(kSwapReportTitle).empty()) << "another window came up";
    ExpectWindowPainted(*report, "x-swap-report.png");
}

TEST_F(TraderOnXServer, TheHotKeyDialogOpenedFromTheToolsMenuPaintsItsBody)
{
    ExpectDialogFromToolsMenuPainted(kHotKeyItem, "x-hot-keys.png");
}

void TraderOnXServer::ExpectDialogFromToolsMenuPainted(const QPoint& item, const std::string& pictureName)
{
    const std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    const QImage screenBefore = display.Grab("root");
    const std::optional<std::string> dialog =
        PickForNewWindow([&] { display.ClickIn(frame, kToolsMenu.x(), kToolsMenu.y()); },
                         [&] {
                             SavePicture(display.Grab("root"), "x-tools-menu.png");
                             display.ClickIn(frame, item.x(), item.y());
                         });
    ASSERT_TRUE(dialog) << "no dialog for " << pictureName;
    // The modal dialog takes the keyboard, and the window manager raises the window it activates:
    // a picture taken before would show the live chart behind it.
    ASSERT_TRUE(WaitUntilActive(*dialog)) << pictureName << ": the dialog is not the active window";
    ExpectWindowPainted(*dialog, pictureName, screenBefore);
}

void TraderOnXServer::ExpectWindowPainted(const std::string& window, const std::string& pictureName,
                                          const QImage& screenBefore)
{
    const QImage before = screenBefore.isNull() ? QImage() : screenBefore.copy(display.Geometry(window));
    const auto painted = [&](const QImage& shown) { return ColourCount(shown) > 30 && shown != before; };
    const QImage picture = WaitForPicture(window, painted);
    SavePicture(picture, pictureName);
    ASSERT_FALSE(picture.isNull());
    EXPECT_GT(ColourCount(picture), 30u) << "a painted body has text, boxes and buttons";
    EXPECT_NE(picture, before) << "the window shows what lay behind it";
    // Most of the body is its background, which is not black.
    std::size_t black = 0;
    std::size_t all = 0;
    for (int y = picture.height() / 4; y < picture.height() * 3 / 4; y += 2)
        for (int x = 0; x < picture.width(); x += 2, ++all)
            black += qGray(picture.pixel(x, y)) < 16 ? 1 : 0;
    EXPECT_LT(black * 2, all) << "the body is mostly black";
}

TEST_F(TraderOnXServer, APositionClosedFromThePositionsPanelLeavesTheBrokerWithoutPositions)
{
    const std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    ASSERT_EQ(1u, BuyAtMarket(frame).positions.size()) << sandbox.RunLog();
    ASSERT_TRUE(WaitForFirstPositionRow(frame, true)) << "the position is not listed in the panel";

    // A click on the row's closing price opens the close dialog on that position; Enter closes it
    // as it stands, the whole position at market.
    const std::optional<std::string> dialog = ClickForNewWindow(frame, FirstRowCell(kClosePriceColumn));
    ASSERT_TRUE(dialog) << "no close dialog";
    SavePicture(display.Grab(*dialog), "x-close-dialog.png");
    display.Key("Return");

    const BrokerBook book = WaitForBook([](const BrokerBook& book) { return book.positions.empty(); });
    EXPECT_TRUE(book.positions.empty()) << sandbox.RunLog();
    // The close went out once: the opening order and the closing one.
    EXPECT_EQ("ok 2", sandbox.Control("count order-request"));
    EXPECT_TRUE(WaitForFirstPositionRow(frame, false)) << "the closed position is still listed";
    SavePicture(display.Grab(frame), "x-close-after.png");
}

TEST_F(TraderOnXServer, StopLossAndTakeProfitSetFromThePositionsMenuReachTheBroker)
{
    const std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    ASSERT_EQ(1u, BuyAtMarket(frame).positions.size()) << sandbox.RunLog();
    ASSERT_TRUE(WaitForFirstPositionRow(frame, true)) << "the position is not listed in the panel";

    // Ten dollars either side of the opening price: a stop-loss below, a take-profit above.
    const double price = Book().positions.front().price;
    const QString stopLoss = QString::number(price - 10, 'f', 2);
    const QString takeProfit = QString::number(price + 10, 'f', 2);

    // The row's menu has the stop-loss/take-profit item; each level is ticked and typed, Enter sets them.
    const std::optional<std::string> dialog = ChooseFromFirstPositionMenu(frame, kStopLevelsMenuItem);
    ASSERT_TRUE(dialog) << "no stop-loss/take-profit dialog";
    SavePicture(display.Grab(*dialog), "x-levels-dialog.png");
    for (const auto& [box, edit, value] :
         {std::tuple{kStopLossBox, kStopLossEdit, stopLoss}, std::tuple{kTakeProfitBox, kTakeProfitEdit, takeProfit}}) {
        display.ClickIn(*dialog, box.x(), box.y());
        Retype(*dialog, edit, value.toStdString());
    }
    SavePicture(display.Grab(*dialog), "x-levels-typed.png");
    display.Key("Return");

    ExpectBrokersPositionLevels(stopLoss, takeProfit);
}

// The trade windows the main frame owns stay in front of it while the trader works the quote board
// under them: a click on the board activates the frame and does not bury the stop-loss/take-profit
// dialog of a position, nor the speed-order window.
TEST_F(TraderOnXServer, TheOwnedTradeWindowsStayInFrontOfTheFrameWhenTheQuoteBoardIsClicked)
{
    const std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    ASSERT_EQ(1u, BuyAtMarket(frame).positions.size()) << sandbox.RunLog();
    ASSERT_TRUE(WaitForFirstPositionRow(frame, true)) << "the position is not listed in the panel";
    const QPoint boardPoint(kBoardNameColumnX, kBoardRows.center().y());
    constexpr int kCaptionStripHeight = 20;
    const QPoint messages(kStatusBarMessages.x(), display.Geometry(frame).height() - kStatusBarMessages.y());
    const std::vector<std::pair<const char*, std::function<std::optional<std::string>()>>> windows{
        {"the stop-loss/take-profit dialog", [&] { return ChooseFromFirstPositionMenu(frame, kStopLevelsMenuItem); }},
        {"the speed-order window", [&] { return ClickForNewWindow(frame, messages); }},
    };
    for (const auto& [name, open] : windows) {
        SCOPED_TRACE(name);
        const std::optional<std::string> window = open();
        ASSERT_TRUE(window) << "not opened\n" << sandbox.RunLog();
        const QRect placed = display.Geometry(*window);
        const QPoint boardOnScreen = display.Geometry(frame).topLeft() + boardPoint;
        ASSERT_FALSE(placed.contains(boardOnScreen)) << "the window covers the board's point to click";
        // The window's caption strip, as its body shows live prices that change between two
        // pictures; its own picture once it has painted it (two grabs in a row alike).
        const QRect seen = QRect(placed.topLeft(), QSize(placed.width(), kCaptionStripHeight))
                               .intersected(QRect(QPoint(0, 0), display.Grab().size()));
        const QImage own = SettledPicture(*window, seen.translated(-placed.topLeft()));

        ActivateQuoteBoard(frame);
        // The window manager raises the window it activates: the click has been taken once the
        // main frame is the active window.
        ASSERT_TRUE(WaitUntilActive(frame)) << "the click on the board activates the main frame";
        const auto inFront = [&](const QImage& screen) {
            return screen.copy(seen).convertToFormat(QImage::Format_RGB32) == own;
        };
        const QImage afterClick = WaitForPicture("root", inFront);
        SavePicture(afterClick, "x-owned-window-after-board-click.png");
        EXPECT_TRUE(inFront(afterClick)) << "a click on the quote board buried it under the main frame";

        // Its own caption strip takes the keys back; Escape closes it before the next one opens.
        display.ClickIn(*window, placed.width() / 2, 4);
        display.Key("Escape");
        ASSERT_TRUE(WaitUntilGone(*window)) << "it does not close";
    }
}

TEST_F(TraderOnXServer, APendingOrderPlacedInTheOrderDialogAndCancelledFromThePanelLeavesTheBroker)
{
    const std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    const std::optional<std::string> dialog = OpenOrderDialog(frame);
    ASSERT_TRUE(dialog) << "no order dialog";
    // The pending tab offers a buy limit; its price is typed well below the market.
    display.ClickIn(*dialog, kPendingTab.x(), kPendingTab.y());
    Retype(*dialog, kPendingPriceEdit, "1800.00");
    SavePicture(display.Grab(*dialog), "x-pending-dialog.png");
    display.Key("Return");

    BrokerBook book = WaitForBook([](const BrokerBook& book) { return !book.orders.empty(); });
    ASSERT_EQ(1u, book.orders.size()) << sandbox.RunLog();
    EXPECT_TRUE(book.positions.empty());
    EXPECT_EQ("XAUUSD", book.orders.front().symbol);
    EXPECT_EQ(1, book.orders.front().direction);
    EXPECT_NEAR(1800.0, book.orders.front().price, 1e-6);
    EXPECT_NEAR(0.01, book.orders.front().volume, 1e-9);

    // In the panel's pending-orders tab a double click on the order's row asks whether to cancel it;
    // Enter agrees.
    display.ClickIn(frame, kPendingOrdersTab.x(), kPendingOrdersTab.y());
    const std::optional<std::string> question = ClickForNewWindow(frame, FirstRowCell(0), true);
    ASSERT_TRUE(question) << "no question before the cancel";
    SavePicture(display.Grab("root"), "x-pending-cancel.png");
    display.Key("Return");

    book = WaitForBook([](const BrokerBook& book) { return book.orders.empty(); });
    EXPECT_TRUE(book.orders.empty()) << sandbox.RunLog();
    EXPECT_TRUE(sandbox.WaitForRunLog("\u3010\u64A4\u9500\u6302\u5355\u3011", 5'000)) << sandbox.RunLog();
}

// The pending kind ticked in the order dialog is the order the broker gets when the product is
// chosen after the tick: F4 on the chart opens 下单, its 挂单 tab, a kind ticked, 现货白银 picked in 产品
// (the list's second last item, before 现货黄金), a price on the kind's side of the market typed, 确定.
TEST_F(TraderOnXServer, EachPendingKindTickedBeforeAnotherProductIsPickedReachesTheBrokerAsTicked)
{
    const std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    // Silver stays near 23.5: 40 lies above its market, 5 below, both inside every kind's window.
    const struct
    {
        const char* name;
        QPoint radio;
        const char* price;
        int type; // as the broker records it: 2 limit, 4 stop
        int direction;
    } kinds[] = {
        {"buy stop", kBuyStopRadio, "40.000", 4, 1},
        {"sell stop", kSellStopRadio, "5.000", 4, 2},
        {"buy limit", kBuyLimitRadio, "5.000", 2, 1},
        {"sell limit", kSellLimitRadio, "40.000", 2, 2},
    };
    std::size_t placed = 0;
    for (const auto& kind : kinds) {
        display.ClickIn(frame, kChartPoint.x(), kChartPoint.y());
        const std::optional<std::string> dialog = ActForNewWindow([&] { display.Key("F4"); });
        ASSERT_TRUE(dialog) << kind.name << ": F4 opened no order dialog";
        display.ClickIn(*dialog, kPendingTab.x(), kPendingTab.y());
        display.ClickIn(*dialog, kind.radio.x(), kind.radio.y());
        ASSERT_TRUE(ActForPopup([&] { display.ClickIn(*dialog, kOrderProductCombo.x(), kOrderProductCombo.y()); }))
            << kind.name << ": the product list did not open";
        display.Key("End");
        display.Key("Up");
        display.Key("Return");
        Retype(*dialog, kPendingPriceEdit, kind.price);
        SavePicture(display.Grab(*dialog), std::string("x-pending-silver-") + kind.name + ".png");
        display.ClickIn(*dialog, kOrderSubmitButton.x(), kOrderSubmitButton.y());

        const BrokerBook book = WaitForBook([&](const BrokerBook& book) { return book.orders.size() > placed; });
        ASSERT_EQ(++placed, book.orders.size()) << kind.name << ": no order at the broker\n" << sandbox.RunLog();
        const auto newest = std::max_element(book.orders.begin(), book.orders.end(),
                                             [](const auto& a, const auto& b) { return a.id < b.id; });
        EXPECT_EQ("XAGUSD", newest->symbol) << kind.name;
        EXPECT_EQ(kind.type, newest->type) << kind.name;
        EXPECT_EQ(kind.direction, newest->direction) << kind.name;
        EXPECT_NEAR(std::stod(kind.price), newest->price, 1e-9) << kind.name;
        display.Key("Escape");
        ASSERT_TRUE(WaitUntilGone(*dialog)) << kind.name << ": the result page stays";
    }
}

// The stop-loss/take-profit dialog of a position on a symbol the broker trades under a name of its
// own values its levels at the product's market, not at 0: opened while nothing new comes (the feed
// and the trade channel fall silent, so the quote the dialog had is all it has), levels ten dollars
// either side of the opening price are taken, and reach the broker once the channel speaks again.
TEST_F(RenamedGoldOnXServer, TheStopLevelsDialogOfAPositionOnARenamedSymbolKnowsItsMarket)
{
    const std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    const BrokerBook opened = BuyAtMarket(frame);
    ASSERT_EQ(1u, opened.positions.size()) << sandbox.RunLog();
    ASSERT_EQ("XAUUSD.m", opened.positions.front().symbol);
    ASSERT_TRUE(WaitForFirstPositionRow(frame, true)) << "the position is not listed in the panel";

    const double price = opened.positions.front().price;
    const QString stopLoss = QString::number(price - 10, 'f', 2);
    const QString takeProfit = QString::number(price + 10, 'f', 2);
    ASSERT_EQ("ok", sandbox.Control("feed stall"));
    ASSERT_EQ("ok", sandbox.Control("trade stall"));
    const std::optional<std::string> dialog = ChooseFromFirstPositionMenu(frame, kStopLevelsMenuItem);
    ASSERT_TRUE(dialog) << "no stop-loss/take-profit dialog";
    for (const auto& [box, edit, value] :
         {std::tuple{kStopLossBox, kStopLossEdit, stopLoss}, std::tuple{kTakeProfitBox, kTakeProfitEdit, takeProfit}}) {
        display.ClickIn(*dialog, box.x(), box.y());
        Retype(*dialog, edit, value.toStdString());
    }
    SavePicture(display.Grab(*dialog), "x-levels-renamed-symbol.png");
    // Enter either refuses the levels in a message or sends them, the progress text then standing in
    // place of the two buttons.
    const std::vector<std::string> before = display.FindWindows(".");
    const QRect buttons(110, 190, 260, 40);
    const QImage idle = display.Grab(*dialog).copy(buttons);
    display.Key("Return");
    std::vector<std::string> refusals;
    bool sent = false;
    for (const pxr9::testing::Deadline deadline(pxr9::testing::kScreenChangeLimitMs);
         !deadline.Passed() && refusals.empty() && !sent;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
        for (const std::string& shown : display.FindWindows("."))
            if (std::find(before.begin(), before.end(), shown) == before.end())
                refusals.push_back(shown);
        sent = display.Grab(*dialog).copy(buttons) != idle;
    }
    if (!refusals.empty())
        SavePicture(display.Grab("root"), "x-levels-renamed-symbol-refused.png");
    ASSERT_TRUE(refusals.empty()) << "the levels were refused as if the market stood at 0";
    ASSERT_TRUE(sent) << "the dialog neither sent nor refused the levels";
    ASSERT_EQ("ok", sandbox.Control("clear"));

    ExpectBrokersPositionLevels(stopLoss, takeProfit);
}

// A broker that answers a cancel before it sends the cancel command: the cancel is still the
// trader's own, and the panel's trade messages name it so ("手动操作").
TEST_F(TraderOnXServer, ACancelAnsweredBeforeItsCommandShowsAsTheTradersOwnInTheTradeMessages)
{
    AskForTextAudits();
    const std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    const std::optional<std::string> dialog = OpenOrderDialog(frame);
    ASSERT_TRUE(dialog) << "no order dialog";
    display.ClickIn(*dialog, kPendingTab.x(), kPendingTab.y());
    Retype(*dialog, kPendingPriceEdit, "1800.00");
    display.Key("Return");
    ASSERT_EQ(1u, WaitForBook([](const BrokerBook& book) { return !book.orders.empty(); }).orders.size())
        << sandbox.RunLog();

    ASSERT_EQ("ok", sandbox.Control("answers first"));
    display.ClickIn(frame, kPendingOrdersTab.x(), kPendingOrdersTab.y());
    const std::optional<std::string> question = ClickForNewWindow(frame, FirstRowCell(0), true);
    ASSERT_TRUE(question) << "no question before the cancel";
    display.Key("Return");
    ASSERT_TRUE(WaitForBook([](const BrokerBook& book) { return book.orders.empty(); }).orders.empty())
        << sandbox.RunLog();

    display.ClickIn(frame, kTradeMessagesTab.x(), kTradeMessagesTab.y());
    const auto holds = [](const std::string& wanted) {
        return [wanted](const std::vector<std::string>& texts) {
            return std::any_of(texts.begin(), texts.end(),
                               [&wanted](const std::string& text) { return text.find(wanted) != std::string::npos; });
        };
    };
    const std::string byTheTrader = "\u624B\u52A8\u64CD\u4F5C";
    std::vector<std::string> texts;
    for (const pxr9::testing::Deadline deadline(pxr9::testing::kScreenChangeLimitMs);
         !deadline.Passed() && !holds(byTheTrader)(texts);) {
        texts = TextsShownIn("CDlgIndent");
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    }
    SavePicture(display.Grab(frame), "x-cancel-answered-first.png");
    std::string shown;
    for (const std::string& text : texts)
        shown += "[" + text + "]";
    EXPECT_TRUE(holds(byTheTrader)(texts)) << "the trade messages do not name the trader's cancel: " << shown;
    EXPECT_FALSE(holds("\u7CFB\u7EDF\u64CD\u4F5C")(texts)) << "the trader's cancel shown as the system's: " << shown;
}

// The trade channel drops while the main window stays up: the dropped session's position leaves the
// positions panel at once, and the automatic reconnect's login lists it again.
TEST_F(TraderOnXServer, ATradeDropEmptiesThePositionsPanelAndTheNextLoginFillsIt)
{
    const std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    ASSERT_EQ(1u, BuyAtMarket(frame).positions.size()) << sandbox.RunLog();
    ASSERT_TRUE(WaitForFirstPositionRow(frame, true)) << "the position is not listed in the panel";

    // The broker falls silent and drops the channel: the reconnect's login waits, so nothing of a
    // new session fills the panel meanwhile.
    const std::size_t loads = RunLogCount(kSymbolsLoaded);
    ASSERT_EQ("ok", sandbox.Control("trade stall"));
    ASSERT_EQ("ok", sandbox.Control("trade drop"));
    EXPECT_TRUE(WaitForFirstPositionRow(frame, false, 20'000)) << "the dropped session's position stays listed\n"
                                                               << sandbox.RunLog();
    SavePicture(display.Grab(frame), "x-trade-drop-empties-the-panel.png");
    ASSERT_EQ("ok", sandbox.Control("clear"));
    ASSERT_TRUE(WaitForRunLogCount(kSymbolsLoaded, loads + 1)) << "no reconnect\n" << sandbox.RunLog();
    EXPECT_TRUE(WaitForFirstPositionRow(frame, true, 60'000)) << "the next login does not list the position";
}

// The trader left the positions panel floating: a trade drop and its reconnect keep it floating,
// and so does the next start.
TEST_F(TraderOnXServer, AFloatingPanelStaysFloatingAfterATradeDropAndARestart)
{
    sandbox.WriteUserSetting("80001", kFloatingPanelSettings);
    std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    ASSERT_FALSE(WaitForFloatingPanel(frame, kFloatingPanelWindow).first.empty())
        << "the positions panel does not float\n"
        << sandbox.RunLog();

    const std::size_t loads = RunLogCount(kSymbolsLoaded);
    ASSERT_EQ("ok", sandbox.Control("trade drop"));
    ASSERT_TRUE(WaitForRunLogCount(kSymbolsLoaded, loads + 1)) << "no reconnect\n" << sandbox.RunLog();
    EXPECT_FALSE(WaitForFloatingPanel(frame, kFloatingPanelWindow).first.empty()) << "the reconnect docked the panel";
    EXPECT_NE(std::string::npos, sandbox.ReadFile("UserData/80001/setting.ini").find("FloatPane=1"))
        << sandbox.ReadFile("UserData/80001/setting.ini");

    EndTerminal();
    sandbox.ClearRunLog();
    frame = LogIn();
    ASSERT_FALSE(frame.empty());
    EXPECT_FALSE(WaitForFloatingPanel(frame, kFloatingPanelWindow).first.empty())
        << "the restart docked the panel\n"
        << sandbox.ReadFile("UserData/80001/setting.ini");
}

// Another program closes the trade side in place (trade command 0): the account and swap-report
// windows and the trade record's web window leave the screen with it.
TEST_F(TraderOnXServer, TheTradeCommandThatClosesTheTradeSideLeavesNoTradeWindowOnScreen)
{
    const std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    const std::optional<std::string> record = ClickForNewWindow(frame, kTradeRecordButton);
    ASSERT_TRUE(record) << sandbox.RunLog();
    const std::optional<std::string> account = ChooseForNewWindow(frame, kTradeMenu, kAccountInformationDowns);
    ASSERT_TRUE(account) << "no account window\n" << sandbox.RunLog();
    const std::optional<std::string> interest = ActForNewWindow(
        [&] {
            TerminalProcess& second = sandbox.StartTerminal({"--trade-command=5"}, &display);
            EXPECT_TRUE(second.WaitForExit());
        },
        1, 20'000);
    ASSERT_TRUE(interest) << "no swap-report window\n" << sandbox.RunLog();
    SavePicture(display.Grab("root"), "x-trade-windows-before-the-close.png");

    TerminalProcess& closing = sandbox.StartTerminal({"--trade-command=0"}, &display);
    EXPECT_TRUE(closing.WaitForExit());
    EXPECT_TRUE(WaitUntilGone(*account, 20'000)) << "the account window stayed";
    EXPECT_TRUE(WaitUntilGone(*interest, 20'000)) << "the swap-report window stayed";
    EXPECT_TRUE(WaitUntilGone(*record, 20'000)) << "the trade record stayed";
    SavePicture(display.Grab("root"), "x-trade-windows-after-the-close.png");
}

// The positions panel's expanded view (the position summary beside the list) is the account's own
// setting: expanded with the panel's button, it is written at the exit and the next start shows the
// panel expanded again.
TEST_F(TraderOnXServer, ThePanelsExpandedViewIsKeptAcrossARestart)
{
    sandbox.WriteUserSetting("80001", "[DefaultIndent]\nbtnExpand=0\n");
    std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    ASSERT_EQ(1u, BuyAtMarket(frame).positions.size()) << sandbox.RunLog();
    ASSERT_TRUE(WaitForFirstPositionRow(frame, true)) << "the position is not listed in the panel";
    const QImage collapsed = display.Grab(frame);
    SavePicture(collapsed, "x-panel-collapsed.png");
    EXPECT_LT(ColourCount(collapsed.copy(kPanelSummaryArea)), kFewColours) << "collapsed: no summary";

    // The expand button stands at the panel's right edge while the view is collapsed.
    display.ClickIn(frame, kCollapsedExpandButton.x(), kCollapsedExpandButton.y());
    const QImage expanded = WaitForPicture(
        frame, [](const QImage& picture) { return ColourCount(picture.copy(kPanelSummaryArea)) >= kFewColours; });
    SavePicture(expanded, "x-panel-expanded.png");
    ASSERT_GE(ColourCount(expanded.copy(kPanelSummaryArea)), kFewColours) << "the summary is not shown";

    terminal->Signal(SIGTERM);
    ASSERT_TRUE(terminal->WaitForExit());
    const std::string saved = sandbox.ReadFile("UserData/80001/setting.ini");
    EXPECT_NE(std::string::npos, saved.find("btnExpand=1")) << saved;

    sandbox.ClearRunLog();
    frame = LogIn();
    ASSERT_FALSE(frame.empty());
    ASSERT_TRUE(WaitForFirstPositionRow(frame, true)) << "the position is not listed after the restart";
    const QImage restarted = WaitForPicture(
        frame, [](const QImage& picture) { return ColourCount(picture.copy(kPanelSummaryArea)) >= kFewColours; });
    SavePicture(restarted, "x-panel-restarted.png");
    EXPECT_GE(ColourCount(restarted.copy(kPanelSummaryArea)), kFewColours) << "the restart shows the panel collapsed";
}

// A parameter the trader set stays on the chart through the trade side's reconnect: the broker drops
// the trade link, the terminal logs in again by itself and loads the broker's symbols anew.
TEST_F(TraderOnXServer, AnIndicatorParameterSetBeforeATradeReconnectStaysOnTheChart)
{
    AskForTextAudits();
    const std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    const auto chartShows = [&](const std::string& title) {
        for (const pxr9::testing::Deadline deadline(pxr9::testing::kScreenChangeLimitMs); !deadline.Passed();) {
            const std::vector<std::string> texts = TextsShownIn("CKLineView");
            if (std::find(texts.begin(), texts.end(), title) != texts.end())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
        }
        return false;
    };
    const bool named = chartShows(kMacdTitle);
    SavePicture(display.Grab(frame), "x-parameter-1-login.png");
    ASSERT_TRUE(named) << "the chart names no MACD";

    // The indicator's title opens its parameters: the first becomes 20 for every period.
    const std::optional<std::string> dialog = ClickForNewWindow(frame, kMacdTitlePoint);
    ASSERT_TRUE(dialog) << "no parameter dialog";
    display.ClickIn(*dialog, kFirstParameterBox.x(), kFirstParameterBox.y());
    display.Key("End");
    for (int erased = 0; erased < 4; ++erased)
        display.Key("BackSpace");
    display.Type("20");
    display.ClickIn(*dialog, kAllPeriodsBox.x(), kAllPeriodsBox.y());
    SavePicture(display.Grab(*dialog), "x-parameter-dialog.png");
    display.ClickIn(*dialog, kParameterOkButton.x(), kParameterOkButton.y());
    ASSERT_TRUE(WaitUntilGone(*dialog));
    ASSERT_TRUE(chartShows(kEditedMacdTitle)) << "the chart does not use the new parameter";

    const std::size_t loads = RunLogCount(kSymbolsLoaded);
    ASSERT_EQ("ok", sandbox.Control("trade drop"));
    ASSERT_TRUE(WaitForRunLogCount(kSymbolsLoaded, loads + 1)) << "no reconnect\n" << sandbox.RunLog();
    SavePicture(display.Grab(frame), "x-parameter-2-reconnected.png");
    EXPECT_TRUE(chartShows(kEditedMacdTitle)) << "the reconnect took the parameter back";
}

// The floating positions panel comes back at the size the trader left it, centred over the main
// window: the login floats it at the stored size and the exit stores that size again, neither grown
// nor shrunk.
TEST_F(TraderOnXServer, TheFloatingPanelReturnsAtItsSize)
{
    sandbox.WriteUserSetting("80001", kFloatingPanelSettings);
    const std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    const auto [floating, place] = WaitForFloatingPanel(frame, kFloatingPanelWindow);
    ASSERT_FALSE(floating.empty()) << "the positions panel does not float\n" << sandbox.RunLog();
    EXPECT_EQ(kFloatingPanelWindow, place.size()) << "the panel at its stored size below the title band";
    const QPoint middle = display.Geometry(frame).center();
    EXPECT_LE(std::abs(place.center().x() - middle.x()), 2) << "not centred across the main window";
    EXPECT_LE(std::abs(place.center().y() - middle.y()), 2) << "not centred down the main window";

    EndTerminal();
    const std::string saved = sandbox.ReadFile("UserData/80001/setting.ini");
    EXPECT_NE(std::string::npos, saved.find("FloatWidth=1300")) << saved;
    EXPECT_NE(std::string::npos, saved.find("FloatHeight=450")) << saved;
}

// The floating panel's title band, as the trader meets it: a drag on the band moves the floating
// window and leaves the main window where it is, and the band's dock button docks the panel below
// the main view, where the next start shows it again.
TEST_F(TraderOnXServer, TheFloatingPanelsTitleBandMovesItAndItsDockButtonDocksIt)
{
    sandbox.WriteUserSetting("80001", kFloatingPanelSettings);
    const std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    const auto [floating, place] = WaitForFloatingPanel(frame, kFloatingPanelWindow);
    ASSERT_EQ(kFloatingPanelWindow, place.size()) << "the positions panel does not float\n" << sandbox.RunLog();
    // The band shows the panel's title at its left and the dock button at its right end.
    const QRect title(10, 5, 80, 20);
    const QRect dockButton(QPoint(place.width() - kBandDockButtonFromRight, kBandButtonTop), kBandButtonSize);
    const auto bandPainted = [&](const QImage& picture) {
        return ColourCount(picture.copy(title)) > 2 && ColourCount(picture.copy(dockButton)) > 2;
    };
    const QImage shown = WaitForPicture(floating, bandPainted);
    SavePicture(shown, "x-floating-panel-band.png");
    EXPECT_TRUE(bandPainted(shown)) << "the band shows no title or no dock button";
    const QRect frameBefore = display.Geometry(frame);

    const QPoint onBand(place.width() / 3, kPanelTitleBand / 2);
    const QPoint by(-120, 90);
    display.DragIn(floating, onBand, onBand + by);
    QRect moved;
    for (const pxr9::testing::Deadline deadline(pxr9::testing::kScreenChangeLimitMs);
         !deadline.Passed() && moved.topLeft() != place.topLeft() + by;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
        moved = display.Geometry(floating);
    }
    EXPECT_EQ(place.topLeft() + by, moved.topLeft()) << "the band did not carry the floating window";
    EXPECT_EQ(frameBefore, display.Geometry(frame)) << "the band's drag moved the main window";

    display.ClickIn(floating, dockButton.center().x(), dockButton.center().y());
    EXPECT_TRUE(WaitUntilGone(floating)) << "the dock button left the panel floating";
    EndTerminal();
    const std::string saved = sandbox.ReadFile("UserData/80001/setting.ini");
    EXPECT_NE(std::string::npos, saved.find("FloatPane=0")) << saved;
}

// The size the trader gives the floating panel through the window manager is the one kept: the
// trader drags the border as the quote feed drops, logs in again, and both the settings of the new
// session and those the exit leaves hold that size, not the one the session started with.
TEST_F(TraderOnXServer, TheFloatingPanelKeepsTheSizeTheTraderGaveItThroughARelogin)
{
    sandbox.WriteUserSetting("80001", kFloatingPanelSettings);
    std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    const std::string floating = WaitForFloatingPanel(frame, kFloatingPanelWindow).first;
    ASSERT_FALSE(floating.empty()) << "the positions panel does not float\n" << sandbox.RunLog();

    const auto comesTrue = [](const std::function<bool()>& condition) {
        for (const pxr9::testing::Deadline deadline(pxr9::testing::kScreenChangeLimitMs); !deadline.Passed();) {
            if (condition())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
        }
        return condition();
    };
    // The window manager's word of the new size reaches a busy terminal after the drop closed the
    // panel: here it is given once the login window is up.
    const std::optional<std::string> login = DropTheFeed();
    ASSERT_TRUE(login);
    const QSize given(1400, 500);
    display.ResizeWindow(floating, given);
    ASSERT_TRUE(comesTrue([&] { return display.Geometry(floating).size() == given; }))
        << "the window manager did not size the panel";
    frame = LogInAgainFrom(*login);
    ASSERT_FALSE(frame.empty());
    // The panel's own size is kept: the window's without its title band.
    const auto holdsGivenSize = [&] {
        const std::string saved = sandbox.ReadFile("UserData/80001/setting.ini");
        return saved.find("FloatWidth=1400") != std::string::npos &&
               saved.find("FloatHeight=" + std::to_string(500 - kPanelTitleBand)) != std::string::npos;
    };
    EXPECT_TRUE(comesTrue(holdsGivenSize)) << "after the relogin:\n" << sandbox.ReadFile("UserData/80001/setting.ini");

    EndTerminal();
    EXPECT_TRUE(holdsGivenSize()) << "after the exit:\n" << sandbox.ReadFile("UserData/80001/setting.ini");
}

// A product chosen in the order dialog that no other window shows gets its live quotes: the broker
// sends the terminal quotes of it only from the choice on, and the dialog's prices move with them.
TEST_F(TraderOnXServer, TheOrderDialogsPriceMovesForAProductNoOtherWindowShows)
{
    const std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    const std::optional<std::string> dialog = ActForNewWindow([&] { display.Key("F4"); });
    ASSERT_TRUE(dialog) << "F4 opened no order dialog";
    // The products of the broker's list whose quotes nothing asks for now.
    const std::vector<std::string> symbols = {"AUDUSD", "EURJPY", "NZDUSD", "USDCAD",  "USDCHF", "USDCNH",
                                              "USDCNY", "UKOIL",  "SP500",  "TECH100", "JPN225", "CHINA50"};
    const auto quoted = [&](const std::vector<std::string>& codes) {
        std::vector<std::string> sent;
        for (const std::string& code : codes) {
            const std::string reply = sandbox.Control("stats " + code);
            if (reply.rfind("ok", 0) == 0 && reply.find(" sent=0 ") == std::string::npos)
                sent.push_back(code);
        }
        return sent;
    };
    // The broker quotes every watched product within two seconds: what got no quote in a two-second
    // window is watched by nothing.
    ASSERT_EQ("ok", sandbox.Control("stats reset"));
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const std::vector<std::string> watched = quoted(symbols);
    std::vector<std::string> unseen;
    for (const std::string& code : symbols)
        if (std::find(watched.begin(), watched.end(), code) == watched.end())
            unseen.push_back(code);
    ASSERT_FALSE(unseen.empty());

    // The products of the dialog's list are chosen one after the other with the mouse and the keys
    // until one that nothing watches is chosen: its quotes come from then on.
    std::vector<std::string> codes;
    QImage first;
    for (int item = 0; item < 20 && codes.empty(); ++item) {
        ActForPopup([&] { display.ClickIn(*dialog, kOrderProductCombo.x(), kOrderProductCombo.y()); });
        display.Key("Home");
        for (int down = 0; down < item; ++down)
            display.Key("Down");
        first = display.Grab(*dialog).copy(kOrderMarketPrices);
        display.Key("Return");
        ASSERT_EQ("ok", sandbox.Control("stats reset"));
        // A product something else watches brings no unseen quotes: the next one is tried after a
        // few seconds, in which the broker quotes every watched product.
        for (const pxr9::testing::Deadline deadline(5'000); !deadline.Passed() && codes.empty();) {
            std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
            codes = quoted(unseen);
        }
    }
    ASSERT_EQ(1u, codes.size()) << "no chosen product's quotes came";
    // The dialog draws each quote of it: the price line changes with the quotes.
    const QImage moved =
        WaitForPicture(*dialog, [&](const QImage& picture) { return picture.copy(kOrderMarketPrices) != first; });
    SavePicture(moved, "x-order-dialog-unseen-product.png");
    EXPECT_NE(first, moved.copy(kOrderMarketPrices)) << codes.front() << ": the price line stands still";

    // Closed, the dialog lets the quotes go.
    display.Key("Escape");
    ASSERT_TRUE(WaitUntilGone(*dialog));
    // The quotes in flight as it closed may still arrive: a two-second window with none of them
    // comes within half a minute.
    bool stopped = false;
    for (int window = 0; window < 15 && !stopped; ++window) {
        ASSERT_EQ("ok", sandbox.Control("stats reset"));
        std::this_thread::sleep_for(std::chrono::seconds(2));
        stopped = quoted(codes).empty();
    }
    EXPECT_TRUE(stopped) << "the quotes go on after the dialog closed";
}

TEST_F(TraderOnXServer, APartialCloseWithTheLotsTypedInTheCloseDialogLeavesTheRestOpen)
{
    const std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    BrokerBook book = BuyAtMarket(frame, "0.05");
    ASSERT_EQ(1u, book.positions.size()) << sandbox.RunLog();
    ASSERT_NEAR(0.05, book.positions.front().volume, 1e-9);
    const std::uint32_t position = book.positions.front().id;
    ASSERT_TRUE(WaitForFirstPositionRow(frame, true)) << "the position is not listed in the panel";

    // The close dialog offers the whole position; 0.02 of its 0.05 lots are typed in its place.
    const std::optional<std::string> dialog = ClickForNewWindow(frame, FirstRowCell(kClosePriceColumn));
    ASSERT_TRUE(dialog) << "no close dialog";
    Retype(*dialog, kCloseLotsEdit, "0.02");
    SavePicture(display.Grab(*dialog), "x-close-partly.png");
    display.Key("Return");

    book = WaitForBook([](const BrokerBook& book) {
        return book.positions.size() != 1 || book.positions.front().volume < 0.05 - 1e-9;
    });
    ASSERT_EQ(1u, book.positions.size()) << sandbox.RunLog();
    EXPECT_EQ(position, book.positions.front().id) << "the same position, smaller";
    EXPECT_NEAR(0.03, book.positions.front().volume, 1e-9);
    EXPECT_EQ("ok 2", sandbox.Control("count order-request"));
}

// An outside tool asks for the trade summary (a file "openoutput.txt" in the program folder): a part
// of a position typed into the close dialog and closed with its submit button leaves the summary of
// that close in "output.txt", its first line the dialog's success line with the lots closed, then
// the closed part as the panel lists it.
TEST_F(TraderOnXServer, APartialCloseFromTheCloseDialogWritesTheTradeSummaryForOutsideTools)
{
    const std::filesystem::path folder(sandbox.TerminalFolder());
    std::ofstream(folder / "openoutput.txt").flush();
    const std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    BrokerBook book = BuyAtMarket(frame, "0.05");
    ASSERT_EQ(1u, book.positions.size()) << sandbox.RunLog();
    const std::uint32_t position = book.positions.front().id;
    ASSERT_TRUE(WaitForFirstPositionRow(frame, true)) << "the position is not listed in the panel";

    const std::optional<std::string> dialog = ClickForNewWindow(frame, FirstRowCell(kClosePriceColumn));
    ASSERT_TRUE(dialog) << "no close dialog";
    Retype(*dialog, kCloseLotsEdit, "0.02");
    display.ClickIn(*dialog, kCloseSubmitButton.x(), kCloseSubmitButton.y());
    book = WaitForBook([](const BrokerBook& book) {
        return book.positions.size() == 1 && book.positions.front().volume < 0.05 - 1e-9;
    });
    ASSERT_EQ(1u, book.positions.size()) << sandbox.RunLog();
    ASSERT_NEAR(0.03, book.positions.front().volume, 1e-9) << "the broker closed the part typed";

    // The file is written in the system code page (GBK): its Chinese words are looked for as bytes.
    const auto gbk = [](const char* utf8) { return core::EncodeText(core::Utf8ToWide(utf8), core::CodePage::Gbk); };
    const std::string closed = gbk("\xE5\xB9\xB3\xE4\xBB\x93\xE6\x88\x90\xE5\x8A\x9F,"); // 平仓成功,
    const std::string closedPart =
        gbk("\xE6\x8C\x81\xE4\xBB\x93\xE5\x8D\x95\xE5\x8F\xB7=\"") + std::to_string(position) + "\""; // 持仓单号="<id>"
    std::string summary;
    for (const pxr9::testing::Deadline deadline(pxr9::testing::kScreenChangeLimitMs); !deadline.Passed();) {
        std::ifstream file(folder / "output.txt", std::ios::binary);
        summary.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        if (summary.find(closedPart) != std::string::npos)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    }
    const std::size_t firstLineEnd = summary.find("\r\n");
    ASSERT_NE(std::string::npos, firstLineEnd) << "no summary written";
    const std::string firstLine = summary.substr(0, firstLineEnd);
    EXPECT_NE(std::string::npos, firstLine.find(closed)) << "the close dialog's success line first";
    EXPECT_NE(std::string::npos, firstLine.find("=\"0.02\"")) << "the lots closed";
    EXPECT_NE(std::string::npos, firstLine.find("=\"80001\"")) << "the account";
    EXPECT_NE(std::string::npos, summary.find(closedPart)) << "the closed part as the panel lists it";
}

// The trader switches from the demo account to the real one through the title strip's switch menu
// while an order dialog for the demo account is open, typing the real account's password into the
// confirmation and pressing its confirm button. As the switch starts the dialog closes and the
// positions panel empties; an Enter pressed then sends nothing, and the broker's book of the demo
// account stays as it was. The switch ends logged in to the real account, whose book at the broker
// is empty: the panel lists nothing, and nothing of the demo account comes back.
TEST_F(AccountsOnXServer, AnAccountSwitchThroughTheTitleBarLeavesNothingOfTheOldAccountAndSendsNothing)
{
    const std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    const std::optional<std::string> dialog = OpenOrderDialog(frame);
    ASSERT_TRUE(dialog) << "no order dialog";
    display.Key("Return");
    const BrokerBook before = WaitForBook([](const BrokerBook& book) { return !book.positions.empty(); });
    ASSERT_EQ(1u, before.positions.size()) << sandbox.RunLog();
    ASSERT_TRUE(WaitForFirstPositionRow(frame, true)) << "the position is not listed in the panel";
    // The dialog reports the deal; its continue button brings the order form back, ready to send.
    display.ClickIn(*dialog, kContinueOrderButton.x(), kContinueOrderButton.y());
    SavePicture(display.Grab(*dialog), "x-switch-order-form.png");

    // The switch button lies 181 to 101 pixels left of the frame's right edge; its menu opens below
    // it with the one item of the other environment.
    OpenSwitchMenu(frame);
    SavePicture(display.Grab("root"), "x-switch-menu.png");
    // The broker's account centre names the real account bound to the phone and asks for its
    // password; the trader types it and presses the confirm button.
    const QPoint item = SwitchMenuItem(frame);
    const std::optional<std::string> confirm = ActForNewWindow([&] { display.ClickIn(frame, item.x(), item.y()); });
    ASSERT_TRUE(confirm) << "no password confirmation\n" << sandbox.RunLog();
    ASSERT_TRUE(WaitUntilActive(*confirm)) << "the password confirmation does not have the keyboard";
    display.Type("888888");
    SavePicture(display.Grab(*confirm), "x-switch-confirm.png");
    display.ClickIn(*confirm, kConfirmPasswordButton.x(), kConfirmPasswordButton.y());
    ASSERT_TRUE(sandbox.WaitForRunLog("SwitchLoginEx: . bReal=1", 30'000)) << sandbox.RunLog();

    EXPECT_TRUE(WaitUntilGone(*dialog)) << "the order dialog for the demo account stays open";
    EXPECT_TRUE(WaitForFirstPositionRow(frame, false)) << "the demo account's position is still listed";
    SavePicture(display.Grab("root"), "x-switch-started.png");

    // Whatever the Enter could send has reached the broker by the time the switch has logged in.
    display.Key("Return");
    ASSERT_TRUE(sandbox.WaitForRunLog("switch account success", 30'000)) << sandbox.RunLog();
    EXPECT_EQ("ok 1", sandbox.Control("count order-request")) << "an order went out after the switch started";
    const BrokerBook after = Book();
    ASSERT_EQ(before.positions.size(), after.positions.size());
    EXPECT_EQ(before.positions.front().id, after.positions.front().id);
    EXPECT_NEAR(before.positions.front().volume, after.positions.front().volume, 1e-9);
    EXPECT_EQ(before.orderIds, after.orderIds);
    EXPECT_TRUE(Book(kRealAccountId).positions.empty());
    EXPECT_TRUE(WaitForFirstPositionRow(frame, false)) << "the demo account's position came back";
    EXPECT_EQ(before.positions.size(), Book().positions.size());
    SavePicture(display.Grab("root"), "x-switch-after-enter.png");
}

// The trader picks a drawing tool from the chart submenu: the floating drawing-tool bar comes up
// in its own small window captioned with the drawing-tools text, its 29 tools drawn three a row.
TEST_F(TraderOnXServer, TheDrawingToolBarFloatsInItsOwnCaptionedWindow)
{
    const std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    display.ClickIn(frame, kChartPoint.x(), kChartPoint.y());
    const std::optional<std::string> bar = ActForNewWindow([&] {
        display.ClickIn(frame, kChartMenu.x(), kChartMenu.y());
        ActForPopup([&] { display.ClickIn(frame, kDrawToolsItem.x(), kDrawToolsItem.y()); });
        SavePicture(display.Grab("root"), "x-drawing-tools-menu.png");
        display.ClickIn(frame, kDrawToolsItem.x() + kFirstToolOffset, kDrawToolsItem.y());
    });
    ASSERT_TRUE(bar) << "no drawing-tool bar\n" << sandbox.RunLog();
    const std::vector<std::string> titled = display.FindWindows(kDrawToolsTitle);
    EXPECT_NE(std::find(titled.begin(), titled.end(), *bar), titled.end()) << "its caption is the drawing-tools text";

    // It floats a quarter down the screen, 400 pixels from its right edge.
    const QRect place = display.Geometry(*bar);
    const QImage screen = display.Grab("root");
    EXPECT_NEAR(place.left(), screen.width() - 400, kWindowBorder);
    EXPECT_NEAR(place.top(), screen.height() / 4, kCaptionHeight);
    // The bar with its caption, as the screen shows it.
    SavePicture(screen.copy(place.adjusted(-kWindowBorder, -kCaptionHeight, kWindowBorder, kWindowBorder)),
                "x-drawing-tool-bar.png");
    // Ten rows of tools, none cut off: every row's strip shows the tools' lines on the bar's face.
    const QImage tools = display.Grab(*bar);
    ASSERT_FALSE(tools.isNull());
    EXPECT_GT(tools.height(), 3 * tools.width()) << "three tools a row, ten rows";
    const int rowHeight = tools.height() / 10;
    for (int row = 0; row < 10; ++row)
        EXPECT_GT(ColourCount(tools.copy(0, row * rowHeight, tools.width(), rowHeight)), 2u) << "row " << row;
}

// The broker forces the account out and the trader logs in again: the user's store keeps its pages
// and its configuration version (a store marked older would be deleted by the login, with every
// page and setting of the user).
TEST_F(AccountsOnXServer, AReloginAfterAForcedLogoutKeepsTheUsersStore)
{
    ASSERT_NO_FATAL_FAILURE(LogInWithPageAndLoseTheSession());
    auto user = LogInAgainAndEnd();
    ASSERT_TRUE(user);
    EXPECT_TRUE(KeepsPageAndVersion(*user, L"Mine")) << sandbox.RunLog();
}

// The quote feed's link breaks and the trader logs in again: once logged in, the user's store still
// holds its page, its configuration version, the fonts of the user's own (none of them a default) and
// the user's own quote-board columns in their order (the session, saved at the break, may have
// widened them). They are read before the terminal ends, since the ordered shutdown writes the
// session's settings anew.
TEST_F(AccountsOnXServer, AReloginAfterANetworkBreakKeepsTheUsersStore)
{
    std::array<LOGFONTW, CConfig::kFontCount> fonts{};
    for (LOGFONTW& font : fonts) {
        font.lfHeight = -14;
        font.lfWeight = 400;
        const std::u16string_view face = u"DejaVu Serif";
        std::copy(face.begin(), face.end(), font.lfFaceName);
    }
    fonts.front().lfHeight = -19;
    const std::array<pxr9::foundation::QuoteColumn, 2> columns{{{1, 97}, {3, 61}}};
    {
        auto user = OpenStore("80001");
        ASSERT_TRUE(user);
        ASSERT_TRUE(user->SaveConfigBlob(DB_CONFIG_FONTS, fonts.data(), sizeof(fonts)));
        ASSERT_TRUE(user->SaveConfigBlob(DB_CONFIG_QUOTE_COLUMNS_FIRST, columns.data(), sizeof(columns)));
    }
    // The columns are stored in the current layout, so the login reads them.
    sandbox.WriteFile("UserData/80001/UserDataInfo.ini", "[IsNewVerSion]\nver=2\n");
    ASSERT_NO_FATAL_FAILURE(LogInWithPageAndLoseTheSession("feed drop"));
    LogInAgain();

    auto user = OpenStore("80001");
    ASSERT_TRUE(user);
    EXPECT_TRUE(KeepsPageAndVersion(*user, L"Mine")) << sandbox.RunLog();
    const auto storedFonts = user->LoadConfigBlob(DB_CONFIG_FONTS);
    EXPECT_TRUE(storedFonts && storedFonts->size() == sizeof(fonts) &&
                std::memcmp(storedFonts->data(), fonts.data(), sizeof(fonts)) == 0)
        << "the user's own fonts";
    const auto storedColumns = user->LoadConfigBlob(DB_CONFIG_QUOTE_COLUMNS_FIRST);
    std::vector<std::int32_t> fields;
    for (std::size_t at = 0; storedColumns && at + sizeof(pxr9::foundation::QuoteColumn) <= storedColumns->size();
         at += sizeof(pxr9::foundation::QuoteColumn)) {
        pxr9::foundation::QuoteColumn column;
        std::memcpy(&column, storedColumns->data() + at, sizeof(column));
        fields.push_back(column.fieldId);
    }
    EXPECT_EQ(fields, (std::vector<std::int32_t>{1, 3})) << "the user's own columns";
    EndTerminal();
}

// The broker forces the account out while the close dialog of a position and the trade record's
// signed page are open: the login window comes back with nothing of the old account's session in
// view.
TEST_F(AccountsOnXServer, AForcedLogoutLeavesNoTradeWindowAndNoSignedPageOfTheOldAccount)
{
    const std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    ASSERT_EQ(1u, BuyAtMarket(frame, "0.05").positions.size()) << sandbox.RunLog();
    ASSERT_TRUE(WaitForFirstPositionRow(frame, true)) << "the position is not listed in the panel";
    const std::optional<std::string> record = ClickForNewWindow(frame, kTradeRecordButton);
    ASSERT_TRUE(record) << sandbox.RunLog();
    static_cast<void>(WaitForBrokerPage(*record));
    ASSERT_TRUE(sandbox.WaitForBrokerOutput("web sign-on: account 80001 trade record shown", 20'000))
        << sandbox.BrokerOutput();
    const std::optional<std::string> close = ClickForNewWindow(frame, FirstRowCell(kClosePriceColumn));
    ASSERT_TRUE(close) << "no close dialog";

    const std::optional<std::string> login = ActForNewWindow([&] { EXPECT_EQ("ok", sandbox.Control("kick 80001 1")); });
    ASSERT_TRUE(login) << "no login window after the forced logout\n" << sandbox.RunLog();
    EXPECT_TRUE(WaitUntilGone(*close)) << "the close dialog of the old account's position stayed";
    EXPECT_TRUE(WaitUntilGone(*record)) << "the old account's trade record stayed";
    EXPECT_TRUE(WaitUntilGone(frame)) << "the main frame stayed";
    SavePicture(display.Grab("root"), "x-forced-logout-leaves-the-login-window.png");
}

// The trader changes the page, the broker forces the account out, and from the login window the
// trader ends the terminal, logs in again, or tries another account that the broker refuses: each
// time the session's page is the latest page of the account's store after the end (and the page of
// an earlier run is still listed). The refused account's store takes nothing of the first.
TEST_F(AccountsOnXServer, APageChangedInTheSessionSurvivesTheEndFromTheReloginWindow)
{
    ExpectThePageSurvives(WayOut::End);
}

// The trader, whose start page is the latest page, splits the chart's pane beside it, the broker
// forces the account out and the trader logs in again and ends the terminal: the latest page in the
// account's store holds the split (the relogin shows the stored latest page, so the split must be in
// the store before it).
TEST_F(AccountsOnXServer, APageChangedInTheSessionSurvivesARelogin)
{
    KeepUserOfEarlierRun("80001", L"Mine", "[DefaultMode]\nChartMode=1\n");
    ASSERT_NO_FATAL_FAILURE(RunOnceToStartWithTheLatestPage());
    int panes = 0;
    {
        auto user = OpenStore("80001");
        ASSERT_TRUE(user);
        panes = LatestPagePanes(*user, kAnyPane);
    }
    const std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    ASSERT_NO_FATAL_FAILURE(SplitTheChartBeside(frame));
    const std::optional<std::string> login = ActForNewWindow([&] { EXPECT_EQ("ok", sandbox.Control("kick 80001 1")); });
    ASSERT_TRUE(login) << "no login window after the kick\n" << sandbox.RunLog();
    auto user = LogInAgainAndEnd();
    ASSERT_TRUE(user);
    EXPECT_TRUE(KeepsPageAndVersion(*user, L"Mine")) << sandbox.RunLog();
    EXPECT_EQ(panes + 1, LatestPagePanes(*user, kAnyPane)) << "the pane of the split\n" << sandbox.RunLog();
}

TEST_F(AccountsOnXServer, APageChangedInTheSessionSurvivesARefusedLoginOfAnotherAccount)
{
    ExpectThePageSurvives(WayOut::OtherAccountRefused);
    if (auto other = OpenStore("80002"); other) {
        EXPECT_FALSE(other->LoadConfigBlob(DB_CONFIG_FONTS)) << "the first account's fonts";
        EXPECT_FALSE(other->LoadConfigBlob(DB_CONFIG_HOT_KEYS)) << "the first account's hot keys";
        EXPECT_TRUE(other->ListLayouts(DB_CONFIG_PAGE_LAYOUT).empty()) << "the first account's pages";
    }
}

// The trader disagrees with the disclaimer of a login, and logs in again with a wrong password: the
// broker refuses it once, and while the login window waits no second login with it reaches the
// broker (an account that the broker locks after failed logins stays open).
TEST_F(AccountsOnXServer, ARefusedPasswordIsNotSentAgainAfterTheDisclaimerWasDeclined)
{
    sandbox.WriteFile("UserData/80001/setting.ini", "[MZSM]\nNotShowAgain=0\n[DefaultMode]\nLastTime=1\n");
    terminal = &sandbox.StartTerminal({}, &display);
    ASSERT_TRUE(display.WaitForWindow(kProgramTitle)) << "no login window";
    TypeLogin("80001", "123456");
    const std::optional<std::string> disclaimer = display.WaitForWindow(kDisclaimerTitle, 60'000);
    ASSERT_TRUE(disclaimer) << sandbox.RunLog();
    ASSERT_TRUE(sandbox.WaitForBrokerOutput("trade: login of 80001")) << sandbox.BrokerOutput();
    const int height = display.Geometry(*disclaimer).height();
    const std::optional<std::string> login =
        ActForNewWindow([&] { display.ClickIn(*disclaimer, kDisagreeButton.x(), height - kDisagreeButton.y()); });
    ASSERT_TRUE(login) << "no login window after disagreeing\n" << sandbox.RunLog();

    ASSERT_NO_FATAL_FAILURE(LogInRefused("80001"));
    // A terminal that retries sends the password again 10 to 12 s after the refusal.
    EXPECT_FALSE(sandbox.WaitForBrokerLine("pxr9-sim: trade: login of 80001", sandbox.ReadBrokerOutput(), 25'000))
        << "the refused password went to the broker again\n"
        << sandbox.BrokerOutput();
}

// The broker refuses every login while the trader, with the page changed, switches from the demo
// account to the real one: the terminal tells the refusal and stays with the demo account. After
// the end the real account's store and files are as an earlier run left them (nothing of the demo
// account's pages, hot keys or servers, and not remembered), and the demo account's store keeps the
// session's page.
TEST_F(AccountsOnXServer, ARefusedSwitchLeavesTheOtherAccountsStoreAsItWasAndTheFirstIntact)
{
    KeepUserOfEarlierRun("80001", L"Mine");
    KeepUserOfEarlierRun("90001", L"RealPage");
    const std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    ASSERT_NO_FATAL_FAILURE(ChooseFourCharts(frame));
    ASSERT_NO_FATAL_FAILURE(SwitchToTheRealAccountRefused(frame));
    ASSERT_NO_FATAL_FAILURE(EndTerminal());

    auto real = OpenStore("90001");
    ASSERT_TRUE(real);
    const std::list<_LayoutInfo> realPages = real->ListLayouts(DB_CONFIG_PAGE_LAYOUT);
    ASSERT_EQ(1u, realPages.size()) << "a page of the demo account's in the real account's store";
    EXPECT_EQ(CString(L"RealPage"), realPages.front().strName);
    EXPECT_FALSE(real->LoadConfigBlob(DB_CONFIG_HOT_KEYS)) << "the demo account's hot keys";
    EXPECT_FALSE(real->LoadConfigBlob(DB_CONFIG_PERIODS)) << "the demo account's periods";
    EXPECT_FALSE(std::filesystem::exists(sandbox.TerminalFolder() + "UserData/90001/UserDataInfo.ini"))
        << "the demo account's servers";
    EXPECT_EQ(LastRememberedAccount(sandbox.ReadFile("UserData/User.ini")), "80001")
        << sandbox.ReadFile("UserData/User.ini");
    auto demo = OpenStore("80001");
    ASSERT_TRUE(demo);
    EXPECT_TRUE(KeepsPageAndVersion(*demo, L"Mine"));
    EXPECT_EQ(4, LatestPageCharts(*demo)) << "the session's four charts";
    EXPECT_TRUE(demo->LoadConfigBlob(DB_CONFIG_HOT_KEYS)) << "the demo account's hot keys";
}

// The demo account's trader, whose store holds the account's watch list and a block of its own and
// whose library holds a formula of its own, switches to the real account and the broker refuses the
// login: the terminal stays with the demo account, the chart with its moving averages, and once the
// trader has logged the demo account's trade side in again the board lists the watch list's symbols
// and the chart, its page restored, still shows the moving averages.
// After the end the demo account's store and library hold the blocks and the formulas they held, and
// nothing of them went to the real account.
TEST_F(AccountsOnXServer, ARefusedSwitchShowsTheAccountLeftWithItsIndicatorsAndWatchList)
{
    const sim::SymbolCatalog catalog;
    const std::vector<const sim::SymbolSpec*> metals = catalog.InCategory(0x080301);
    ASSERT_GE(metals.size(), 2U);
    const std::vector<UINT> codes{static_cast<UINT>(metals[1]->codeId), static_cast<UINT>(metals[0]->codeId)};
    KeepUserOfEarlierRun("80001", L"Mine");
    KeepUserOfEarlierRun("90001", L"RealPage");
    // "我的自选", the watch list.
    ASSERT_NO_FATAL_FAILURE(
        StoreWatchList("80001", {{L"\u6211\u7684\u81EA\u9009", codes}, {L"OnlyFirst", {codes[1]}}}));
    ASSERT_NO_FATAL_FAILURE(KeepFormulaLibrary("80001", L"FIRSTOWN"));
    const std::map<CString, std::vector<UINT>> stored = StoredWatchList("80001");
    ASSERT_EQ(2U, stored.size());
    const auto showsTheWatchList = [&](const std::vector<std::string>& texts) {
        return std::all_of(metals.begin(), metals.begin() + 2, [&texts](const sim::SymbolSpec* metal) {
            return std::find(texts.begin(), texts.end(), metal->simplifiedName) != texts.end();
        });
    };
    AskForTextAudits();
    const std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    ASSERT_TRUE(BoardTextsHold(showsTheWatchList)) << "before the switch";
    ASSERT_TRUE(ChartShowsItsMovingAverages()) << "before the switch";

    ASSERT_NO_FATAL_FAILURE(SwitchToTheRealAccountRefused(frame));
    EXPECT_TRUE(ChartShowsItsMovingAverages()) << "after the refused switch\n" << sandbox.RunLog();
    // The board lists the symbols the trade side offers: the trader logs the demo account's trade
    // side in again through the status bar's trade-message area, which offers the login while the
    // trade side is out.
    const std::size_t loads = RunLogCount(kSymbolsLoaded);
    const QPoint messages(kStatusBarMessages.x(), display.Geometry(frame).height() - kStatusBarMessages.y());
    const std::optional<std::string> login = ClickForNewWindow(frame, messages);
    ASSERT_TRUE(login) << "no login offered\n" << sandbox.RunLog();
    SavePicture(display.Grab(*login), "x-refused-switch-login.png");
    display.Key("Return");
    ASSERT_TRUE(WaitForRunLogCount(kSymbolsLoaded, loads + 1)) << "no login\n" << sandbox.RunLog();
    EXPECT_TRUE(BoardTextsHold(showsTheWatchList)) << "after the login\n" << sandbox.RunLog();
    EXPECT_TRUE(ChartShowsItsMovingAverages()) << "after the login";
    SavePicture(display.Grab(frame), "x-refused-switch-keeps-the-account.png");
    ASSERT_NO_FATAL_FAILURE(EndTerminal());

    EXPECT_EQ(StoredWatchList("80001"), stored) << sandbox.RunLog();
    EXPECT_TRUE(StoredWatchList("90001").empty()) << "the demo account's blocks in the real account's store";
    EXPECT_EQ(1U, FormulaNames("80001").count(L"FIRSTOWN")) << "the demo account's own formula";
    EXPECT_FALSE(std::filesystem::exists(sandbox.TerminalFolder() + "UserData/90001/formular.dat"))
        << "the demo account's formulas in the real account's folder";
}

// The trader, with four charts chosen, switches from the demo account to the real one and ends the
// terminal: the demo account's store keeps the four charts as its latest page, and the real
// account's latest page is the real account's own (the one chart of a first page), not the demo
// account's layout.
TEST_F(AccountsOnXServer, ASwitchLeavesEachAccountItsOwnLatestPage)
{
    KeepUserOfEarlierRun("80001", L"Mine");
    // The real account's own chart mode: one chart.
    KeepUserOfEarlierRun("90001", L"RealPage", "[DefaultMode]\nChartMode=1\n");
    const std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    ASSERT_NO_FATAL_FAILURE(ChooseFourCharts(frame));
    ASSERT_NO_FATAL_FAILURE(SwitchToTheRealAccount(frame));
    ASSERT_NO_FATAL_FAILURE(EndTerminal());

    auto demo = OpenStore("80001");
    ASSERT_TRUE(demo);
    EXPECT_EQ(4, LatestPageCharts(*demo)) << "the demo account's four charts";
    auto real = OpenStore("90001");
    ASSERT_TRUE(real);
    EXPECT_TRUE(KeepsPageAndVersion(*real, L"RealPage"));
    EXPECT_EQ(1, LatestPageCharts(*real)) << "the real account's own page";
}

// An account change keeps what each account stored: the charts of the account switched to read its
// own indicator choices against its own formula library, a formula saved while a switch waits
// stores nothing over the old account's choices, a new account that logs in after a relogin prompt
// gets the brand's default watch list for good, and the web portfolio written after a switch is the
// new account's, under its own session.
class AccountChangeOnXServer : public AccountsOnXServer
{
protected:
    // The account's chart choices as an earlier run stored them: Bollinger bands over the prices
    // of chart 1, with the overlay on (indicators added join those shown), and RSI in its first
    // pane.
    static constexpr const char* kOwnIndicators = "[Chart1]\nZhiBiaoOverlay=1\n"
                                                  "[klineChart]\nZhuTuZhiBiao1=BOLL\nFuTuZhiBiao1_1=RSI\n";

    // A value of the account's setting.ini as the file holds it now ("(none)" without it).
    [[nodiscard]] std::string StoredSetting(const std::string& account, const wchar_t* section,
                                            const wchar_t* key) const
    {
        const CString file((sandbox.TerminalFolder() + "UserData/" + account + "/setting.ini").c_str());
        return core::ReadProfileString(file, section, key, L"(none)").ToUtf8();
    }

    // Whether the K-line chart comes to show a title that starts with the text; what it shows,
    // otherwise.
    [[nodiscard]] ::testing::AssertionResult ChartShows(const std::string& title)
    {
        return ShownTextsHold("CKLineView", [&title](const std::vector<std::string>& texts) {
            return std::any_of(texts.begin(), texts.end(),
                               [&title](const std::string& text) { return text.starts_with(title); });
        });
    }

    // The trader clicks the chart and adds the first main-chart indicator the Analysis menu's
    // main-chart popup offers (its fifth item, the main chart, then its second, the indicators).
    void AddTheFirstMainChartIndicator(const std::string& frame)
    {
        display.ClickIn(frame, kChartPoint.x(), kChartPoint.y());
        ChooseFromMenuPath(frame, kChartMenu, {4, 2, 1});
    }

    // The indicator manager's New button and close button; the formula editor's "常用指标" box, its
    // formula text and its OK button; the mini mode's product chooser's OK button.
    static constexpr QPoint kNewFormulaButton{461, 117};
    static constexpr QPoint kCloseManagerButton{461, 372};
    static constexpr QPoint kFormulaCommonBox{257, 79};
    static constexpr QPoint kFormulaText{295, 384};
    static constexpr QPoint kFormulaEditorOk{541, 22};
    static constexpr QPoint kChooserOkButton{336, 353};

    // The trader writes a formula of its own in the indicator manager of the Tools menu (the board
    // active): its name, its text, OK, and the manager closed; whether each window came and went.
    [[nodiscard]] bool WriteFormulaInTheManager(const std::string& frame, const std::string& name,
                                                const std::string& text)
    {
        ActivateQuoteBoard(frame);
        const std::optional<std::string> manager = ChooseForNewWindow(frame, kToolsMenu, kIndicatorManagerDowns);
        if (!manager || !WaitUntilActive(*manager))
            return false;
        const std::optional<std::string> editor =
            ActForNewWindow([&] { display.ClickIn(*manager, kNewFormulaButton.x(), kNewFormulaButton.y()); });
        if (!editor || !WaitUntilActive(*editor))
            return false;
        display.Type(name); // into the name box, which has the focus
        display.ClickIn(*editor, kFormulaCommonBox.x(), kFormulaCommonBox.y());
        display.ClickIn(*editor, kFormulaText.x(), kFormulaText.y());
        display.Type(text);
        display.ClickIn(*editor, kFormulaEditorOk.x(), kFormulaEditorOk.y());
        if (!WaitUntilGone(*editor))
            return false;
        display.ClickIn(*manager, kCloseManagerButton.x(), kCloseManagerButton.y());
        return WaitUntilGone(*manager);
    }

    // The brand's default watch list, as its client settings name it.
    [[nodiscard]] std::vector<UINT> BrandsDefaultWatchList() const
    {
        std::vector<UINT> codes;
        const std::string settings = sandbox.ReadFile("company/1/config/qkclt.ini");
        std::smatch match;
        if (!std::regex_search(settings, match, std::regex("\nzixuan=([0-9|]+)")))
            return codes;
        std::istringstream list(match[1].str());
        for (std::string code; std::getline(list, code, '|');)
            codes.push_back(static_cast<UINT>(std::stoul(code)));
        return codes;
    }
};

// 90001 stored its own choices for its chart in an earlier run. The trader logs in to the demo
// account and switches to 90001 through the title strip: 90001's chart shows its Bollinger bands
// and its RSI pane, and the main-chart indicator the trader then adds from the Analysis menu joins
// the Bollinger bands in 90001's store.
TEST_F(AccountChangeOnXServer, AfterASwitchTheChartShowsTheNewAccountsIndicatorsAndAnAddedOneKeepsThemStored)
{
    KeepUserOfEarlierRun("80001", L"Mine");
    KeepUserOfEarlierRun("90001", L"RealPage", kOwnIndicators);
    AskForTextAudits();
    const std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    ASSERT_TRUE(ChartShowsItsMovingAverages()) << "the demo account's chart";

    ASSERT_NO_FATAL_FAILURE(SwitchToTheRealAccount(frame));
    EXPECT_TRUE(ChartShows("BOLL(")) << "the real account's main-chart indicator\n" << sandbox.RunLog();
    EXPECT_TRUE(ChartShows("RSI(")) << "the real account's pane indicator";
    SavePicture(display.Grab(frame), "x-switch-own-indicators.png");

    ASSERT_EQ("BOLL", StoredSetting("90001", L"klineChart", L"ZhuTuZhiBiao1"));
    AddTheFirstMainChartIndicator(frame);
    std::string stored = "BOLL";
    for (const pxr9::testing::Deadline deadline(pxr9::testing::kScreenChangeLimitMs);
         !deadline.Passed() && stored == "BOLL";) {
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
        stored = StoredSetting("90001", L"klineChart", L"ZhuTuZhiBiao1");
    }
    EXPECT_TRUE(stored.starts_with("BOLL:::")) << "the real account's stored main-chart indicators: " << stored;
    EXPECT_EQ("RSI", StoredSetting("90001", L"klineChart", L"FuTuZhiBiao1_1"));
    EXPECT_EQ("(none)", StoredSetting("80001", L"klineChart", L"ZhuTuZhiBiao1"))
        << "the demo account's store took a list";
}

// The demo account stored Bollinger bands for its chart. The trader starts a switch to the real
// account, whose login the broker holds, and meanwhile writes a formula of its own in the
// indicator manager: the demo account's stored indicators stay as they were, and its chart still
// shows them. The broker then lets the switch through: the formula stays the demo account's, in its
// library after the end, and never reaches the real account's.
TEST_F(AccountChangeOnXServer, AFormulaSavedWhileASwitchWaitsLeavesTheOldAccountsStoredIndicators)
{
    KeepUserOfEarlierRun("80001", L"Mine", kOwnIndicators);
    KeepUserOfEarlierRun("90001", L"RealPage");
    AskForTextAudits();
    const std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    ASSERT_TRUE(ChartShows("BOLL(")) << "the demo account's chart";

    const std::size_t before = sandbox.ReadBrokerOutput();
    ASSERT_EQ("ok", sandbox.Control("trade stall"));
    OpenSwitchMenu(frame);
    const QPoint item = SwitchMenuItem(frame);
    const std::optional<std::string> confirm = ActForNewWindow([&] { display.ClickIn(frame, item.x(), item.y()); });
    ASSERT_TRUE(confirm) << "no password confirmation\n" << sandbox.RunLog();
    display.Type("888888");
    display.ClickIn(*confirm, kConfirmPasswordButton.x(), kConfirmPasswordButton.y());
    ASSERT_TRUE(sandbox.WaitForRunLog("SwitchLoginEx: . bReal=1", 30'000)) << sandbox.RunLog();

    ASSERT_TRUE(WriteFormulaInTheManager(frame, "AOWN", "X:CLOSE;")) << sandbox.RunLog();
    EXPECT_EQ("BOLL", StoredSetting("80001", L"klineChart", L"ZhuTuZhiBiao1"));
    EXPECT_EQ("RSI", StoredSetting("80001", L"klineChart", L"FuTuZhiBiao1_1"));
    EXPECT_FALSE(sandbox.WaitForBrokerLine("pxr9-sim: trade: login of 90001: result 0", before, 0))
        << "the switch did not wait";
    ASSERT_EQ("ok", sandbox.Control("clear"));
    ASSERT_TRUE(sandbox.WaitForRunLog("switch account success", 30'000)) << sandbox.RunLog();
    ASSERT_NO_FATAL_FAILURE(EndTerminal());
    EXPECT_EQ("BOLL", StoredSetting("80001", L"klineChart", L"ZhuTuZhiBiao1"));
    EXPECT_EQ(1U, FormulaNames("80001").count(L"AOWN")) << "the formula written under the demo account";
    EXPECT_EQ(0U, FormulaNames("90001").count(L"AOWN")) << "the demo account's formula in the real account's library";
}

// 80001 logs in and the broker forces it out; at the relogin prompt the trader logs in to 80002,
// an account new on this machine: the board lists the brand's default watch list, and the next
// run's login of 80002 still lists it, from the account's own store.
TEST_F(AccountChangeOnXServer, ANewAccountLoggedInAtAReloginPromptGetsTheBrandsWatchListForGood)
{
    const std::vector<UINT> defaults = BrandsDefaultWatchList();
    ASSERT_EQ(9U, defaults.size());
    const sim::SymbolCatalog catalog;
    const auto listsTheDefaults = [&](const std::vector<std::string>& texts) {
        return std::all_of(defaults.begin(), defaults.end(), [&](UINT code) {
            const sim::SymbolSpec* symbol = catalog.Find(static_cast<std::int32_t>(code));
            return symbol != nullptr && std::find(texts.begin(), texts.end(), symbol->simplifiedName) != texts.end();
        });
    };
    KeepUserOfEarlierRun("80001", L"Mine");
    sandbox.WriteUserSetting("80002", "");
    AskForTextAudits();
    ASSERT_FALSE(LogIn().empty());
    const std::optional<std::string> login = ActForNewWindow([&] { EXPECT_EQ("ok", sandbox.Control("kick 80001 1")); });
    ASSERT_TRUE(login) << "no login window after the kick\n" << sandbox.RunLog();
    TypeLogin("80002", "123456");
    ASSERT_TRUE(WaitForShownTimes(2)) << sandbox.RunLog();
    EXPECT_TRUE(BoardTextsHold(listsTheDefaults)) << "after the relogin\n" << sandbox.RunLog();
    ASSERT_NO_FATAL_FAILURE(EndTerminal());
    const CString watchList(L"\u6211\u7684\u81EA\u9009"); // "我的自选"
    const std::map<CString, std::vector<UINT>> stored = StoredWatchList("80002");
    EXPECT_EQ(stored.count(watchList) != 0 ? stored.at(watchList) : std::vector<UINT>{}, defaults);

    std::filesystem::remove_all(sandbox.TerminalFolder() + "log");
    ASSERT_FALSE(LogIn({}, "80002", "123456").empty());
    EXPECT_TRUE(BoardTextsHold(listsTheDefaults)) << "in the next run\n" << sandbox.RunLog();
}

// The real account keeps a watch list of its own. The trader switches to it from the demo account
// and confirms the mini mode's product chooser: the broker's portfolio service keeps the real
// account's list under the real account, and nothing under the demo account.
TEST_F(AccountChangeOnXServer, AfterASwitchThePortfolioServiceReceivesTheNewAccountsListUnderTheNewAccount)
{
    const sim::SymbolCatalog catalog;
    const std::vector<const sim::SymbolSpec*> metals = catalog.InCategory(0x080301);
    ASSERT_GE(metals.size(), 2U);
    const std::vector<UINT> realList{static_cast<UINT>(metals[1]->codeId), static_cast<UINT>(metals[0]->codeId)};
    KeepUserOfEarlierRun("80001", L"Mine");
    KeepUserOfEarlierRun("90001", L"RealPage");
    ASSERT_NO_FATAL_FAILURE(StoreWatchList("90001", {{L"\u6211\u7684\u81EA\u9009", realList}}));
    const std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    ASSERT_NO_FATAL_FAILURE(SwitchToTheRealAccount(frame));
    const std::size_t switched = sandbox.ReadBrokerOutput();

    // The title strip's mini-mode button lies 101 to 76 pixels left of the frame's right edge; the
    // mini mode's bottom button opens the chooser, whose OK button lies at its bottom right.
    const int miniModeX = display.Geometry(frame).width() - 88;
    const std::optional<std::string> mini = ActForNewWindow([&] { display.ClickIn(frame, miniModeX, 16); });
    ASSERT_TRUE(mini) << "no mini-mode window";
    const QSize miniSize = display.Geometry(*mini).size();
    const std::optional<std::string> chooser =
        ActForNewWindow([&] { display.ClickIn(*mini, miniSize.width() / 2, miniSize.height() - 16); });
    ASSERT_TRUE(chooser) << "no product chooser";
    display.ClickIn(*chooser, kChooserOkButton.x(), kChooserOkButton.y());
    ASSERT_TRUE(WaitUntilGone(*chooser)) << "the chooser stays";

    const std::optional<std::string> kept =
        sandbox.WaitForBrokerLine("pxr9-sim: web portfolio: account ", switched, 30'000);
    ASSERT_TRUE(kept) << "no portfolio written\n" << sandbox.BrokerOutput() << sandbox.RunLog();
    EXPECT_TRUE(kept->starts_with("pxr9-sim: web portfolio: account 90001 kept ")) << *kept;
    for (const UINT code : realList)
        EXPECT_NE(std::string::npos, kept->find("\"proId\":" + std::to_string(code))) << *kept;
    const std::string afterSwitch = sandbox.BrokerOutput().substr(switched);
    EXPECT_EQ(std::string::npos, afterSwitch.find("web portfolio: account 80001")) << afterSwitch;
}

// The demo account keeps its positions panel docked; the real account left its panel floating at a
// size of its own. After the switch the panel floats at the real account's size, and the real
// account's settings still hold that size when the terminal ends.
TEST_F(AccountChangeOnXServer, AfterASwitchThePanelFloatsAtTheNewAccountsOwnSize)
{
    KeepUserOfEarlierRun("80001", L"Mine");
    KeepUserOfEarlierRun("90001", L"RealPage", kFloatingPanelSettings);
    const std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    ASSERT_NO_FATAL_FAILURE(SwitchToTheRealAccount(frame));
    const auto [floating, place] = WaitForFloatingPanel(frame, kFloatingPanelWindow);
    ASSERT_FALSE(floating.empty()) << "the positions panel does not float\n" << sandbox.RunLog();
    EXPECT_EQ(kFloatingPanelWindow.width(), place.width()) << "not the real account's own width";
    EXPECT_EQ(kFloatingPanelWindow.height(), place.height()) << "not the real account's own height";
    SavePicture(display.Grab("root"), "x-switch-floating-panel.png");
    ASSERT_NO_FATAL_FAILURE(EndTerminal());
    const std::string saved = sandbox.ReadFile("UserData/90001/setting.ini");
    EXPECT_NE(std::string::npos, saved.find("FloatWidth=1300")) << saved;
    EXPECT_NE(std::string::npos, saved.find("FloatHeight=450")) << saved;
}

// A listener on a loopback port that never accepts: the kernel completes as many connects as its
// queue (`backlog`) holds and leaves the rest waiting.
class LoopbackListener
{
public:
    explicit LoopbackListener(int backlog)
    {
        socklen_t length = sizeof m_address;
        m_address.sin_family = AF_INET;
        m_address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&m_address), sizeof m_address) != 0 ||
            ::listen(m_listener, backlog) != 0 ||
            ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&m_address), &length) != 0)
            return;
        m_port = ntohs(m_address.sin_port);
    }
    ~LoopbackListener()
    {
        if (m_listener >= 0)
            ::close(m_listener);
    }
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    // 0 when the port could not be made.
    [[nodiscard]] int Port() const { return m_port; }

protected:
    sockaddr_in m_address{};

private:
    int m_listener = -1;
    int m_port = 0;
};

// A loopback port whose connections never complete: a connection of its own fills its one-place
// queue, so the kernel drops every further connection request and a connect waits for its time-out.
class UnansweringPort : public LoopbackListener
{
public:
    UnansweringPort() : LoopbackListener(0)
    {
        if (Port() == 0)
            return;
        for (int& filler : m_fillers) {
            filler = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            if (filler >= 0)
                static_cast<void>(::connect(filler, reinterpret_cast<sockaddr*>(&m_address), sizeof m_address));
        }
    }
    ~UnansweringPort()
    {
        for (const int filler : m_fillers)
            if (filler >= 0)
                ::close(filler);
    }

private:
    int m_fillers[2] = {-1, -1};
};

// The market time-out of a login runs 6 s in place of two minutes: long enough for a login to reach
// the market after its trade side, shorter than a speed test that waits for a server that never
// answers (three 3-s attempts).
class ShortMarketTimeOutOnXServer : public TraderOnXServer
{
protected:
    static constexpr int kMarketTimeOutMs = 12'000;
    static constexpr const char* kFeedList = "company/1/config/demo/Barfetch.ini";

    ShortMarketTimeOutOnXServer()
    {
        sandbox.SetTerminalEnvironment(CDlgLogin::kMarketTimeoutVariable, std::to_string(kMarketTimeOutMs));
    }

    // The trader tries the other demo account: its trade side logs in (the market time-out starts)
    // and the broker forces it out while the speed test still waits for the server that never
    // answers. The time of the trade login and the login window's status line once the
    // window is idle again.
    [[nodiscard]] std::pair<std::chrono::steady_clock::time_point, QImage>
    FailLoginOfTheOtherAccount(const std::string& login)
    {
        const QImage idle = Part(login, display.Grab(login), login::windows::LoginLayout::kLoginButton);
        const std::size_t logins = RunLogCount(kTradeLoggedIn);
        TypeLoginAt(login, "80002");
        // The market time-out starts once the login window knows the trade side logged in.
        EXPECT_TRUE(WaitForRunLogCount(kTradeLoggedIn, logins + 1, 30'000)) << sandbox.RunLog();
        const auto loggedIn = std::chrono::steady_clock::now();
        EXPECT_EQ("ok", sandbox.Control("kick 80002 1"));
        // The login button is greyed while the login runs and comes back when it failed.
        for (const pxr9::testing::Deadline deadline(60'000); !deadline.Passed();) {
            if (Part(login, display.Grab(login), login::windows::LoginLayout::kLoginButton) == idle)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
        }
        // The status line once it has settled: the same in two grabs in a row.
        QImage status = Part(login, display.Grab(login), login::windows::LoginLayout::kStatus);
        for (const pxr9::testing::Deadline deadline(pxr9::testing::kScreenChangeLimitMs); !deadline.Passed();) {
            std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
            QImage next = Part(login, display.Grab(login), login::windows::LoginLayout::kStatus);
            if (next == status)
                break;
            status = std::move(next);
        }
        return {loggedIn, status};
    }

    // Types the account and its password into the login window, starting in its account box.
    void TypeLoginAt(const std::string& login, const std::string& account)
    {
        display.ClickIn(login, kLoginAccountBox.x(), kLoginAccountBox.y());
        TypeLogin(account, "123456");
    }

    // A region of the login window's picture.
    [[nodiscard]] QImage Part(const std::string& login, const QImage& picture, int region) const
    {
        login::windows::LoginLayout layout;
        const QRect place = display.Geometry(login);
        layout.Layout(place.width(), place.height());
        const CRect& part = layout.Rect(region);
        return picture.copy(part.left, part.top, part.Width(), part.Height());
    }

    // The list of market servers names the port before the broker's feed: a speed test waits for it
    // until its attempts time out, and only then does the feed connect to the broker.
    void ListMarketServerBeforeTheFeed(int port)
    {
        const std::string list = sandbox.ReadFile(kFeedList);
        sandbox.WriteFile(
            kFeedList,
            std::regex_replace(list, std::regex("count=1\\nIP1=127\\.0\\.0\\.1\\nport1=([0-9]+)"),
                               "count=2\nIP1=127.0.0.1\nport1=" + std::to_string(port) + "\nIP2=127.0.0.1\nport2=$1"));
    }

    // The login window's run-log line when the trade side of its login has logged in.
    static constexpr const char* kTradeLoggedIn = "Start test market server....";

    // The list of market servers names the port alone: the feed cannot be reached.
    void ListOnlyMarketServer(int port)
    {
        const std::string list = sandbox.ReadFile(kFeedList);
        sandbox.WriteFile(kFeedList,
                          std::regex_replace(list, std::regex("port1=[0-9]+"), "port1=" + std::to_string(port)));
    }

    // The trading dialog's run-log line when a failed login resets the trade side.
    static constexpr const char* kTradeReset = "] Reset.";
};

// The feed's link breaks and the trader tries the other account, which the broker forces out while
// the speed test still waits: the failure's text stays in the login window after that login's
// market time-out would have run out. The trader fails once more and logs in to the first account
// while the broker holds the trade login past the failed login's time-out (and the speed test
// waits again, so the market side is not up either): the login ends in the main frame.
TEST_F(ShortMarketTimeOutOnXServer, NoTimeOutOfAFailedLoginTouchesTheWindowOrALaterLogin)
{
    UnansweringPort unanswering;
    ASSERT_NE(0, unanswering.Port());
    ASSERT_FALSE(LogIn().empty());
    const std::optional<std::string> login = ActForNewWindow([&] { EXPECT_EQ("ok", sandbox.Control("feed drop")); });
    ASSERT_TRUE(login) << "no login window after the feed dropped\n" << sandbox.RunLog();
    ListMarketServerBeforeTheFeed(unanswering.Port());
    ASSERT_NE(std::string::npos, sandbox.ReadFile(kFeedList).find("count=2")) << sandbox.ReadFile(kFeedList);

    const auto [loggedIn, failed] = FailLoginOfTheOtherAccount(*login);
    SavePicture(failed, "x-old-timeout-1-failed.png");
    ASSERT_LT(std::chrono::steady_clock::now(), loggedIn + std::chrono::milliseconds(kMarketTimeOutMs))
        << "the login failed only after its market time-out\n"
        << sandbox.RunLog();
    // The failed login's market time-out, measured from its login, runs out before the window is
    // looked at again.
    std::this_thread::sleep_until(loggedIn + std::chrono::milliseconds(kMarketTimeOutMs + 3000));
    const QImage later = Part(*login, display.Grab(*login), login::windows::LoginLayout::kStatus);
    SavePicture(later, "x-old-timeout-2-later.png");
    EXPECT_TRUE(later == failed) << "the failure's text was replaced";

    const auto [loggedInAgain, failedAgain] = FailLoginOfTheOtherAccount(*login);
    ASSERT_EQ("ok", sandbox.Control("trade stall"));
    TypeLoginAt(*login, "80001");
    // The broker holds the login past the failed login's market time-out, measured from that login.
    std::this_thread::sleep_until(loggedInAgain + std::chrono::milliseconds(kMarketTimeOutMs + 2000));
    ASSERT_EQ("ok", sandbox.Control("clear"));
    EXPECT_TRUE(WaitForShownTimes(2)) << "the login ended before the broker answered\n" << sandbox.RunLog();
}

// A returning trader's store holds the watch list. The terminal starts while no market server
// answers: the trade side logs in, the login fails at the market time-out, and the trader ends the
// terminal. The store holds the watch list as it was: the failed login never read it, so nothing
// was written over it.
TEST_F(ShortMarketTimeOutOnXServer, ALoginWhoseFeedCannotBeReachedThenAnExitKeepsTheStoredWatchList)
{
    // A loopback port nothing listens on once the listener is gone: every connect is refused.
    const int refusing = LoopbackListener(1).Port();
    ASSERT_NE(0, refusing);
    const sim::SymbolCatalog catalog;
    const std::vector<const sim::SymbolSpec*> metals = catalog.InCategory(0x080301);
    ASSERT_GE(metals.size(), 2U);
    const std::vector<UINT> codes{static_cast<UINT>(metals[1]->codeId), static_cast<UINT>(metals[0]->codeId)};
    KeepUserOfEarlierRun("80001", L"Mine");
    // "我的自选", the watch list.
    ASSERT_NO_FATAL_FAILURE(StoreWatchList("80001", {{L"\u6211\u7684\u81EA\u9009", codes}, {L"Gold", {codes[0]}}}));
    const std::map<CString, std::vector<UINT>> stored = StoredWatchList("80001");
    ASSERT_EQ(2U, stored.size());
    ListOnlyMarketServer(refusing);

    terminal = &sandbox.StartTerminal({}, &display);
    ASSERT_TRUE(display.WaitForWindow(kProgramTitle)) << "no login window";
    TypeLogin("80001", "123456");
    ASSERT_TRUE(WaitForRunLogCount(kTradeLoggedIn, 1)) << "the trade side logs in first\n" << sandbox.RunLog();
    ASSERT_TRUE(WaitForRunLogCount(kTradeReset, 1, 120'000)) << "the login did not fail\n" << sandbox.RunLog();
    ASSERT_NO_FATAL_FAILURE(EndTerminal());

    EXPECT_EQ(StoredWatchList("80001"), stored) << sandbox.RunLog();
}

// The broker forces the account out, and the trader logs in to it again while no market server
// answers: the trade side logs in and loads its symbol list (which makes the default blocks afresh),
// then the login fails at the market time-out and the trader ends the terminal. The store holds the
// watch list as the forced logout left it: the failed login never read the blocks, so the end wrote
// nothing over them.
TEST_F(ShortMarketTimeOutOnXServer, AFailedReloginAfterItsSymbolListLoadedThenAnExitKeepsTheStoredWatchList)
{
    const int refusing = LoopbackListener(1).Port();
    ASSERT_NE(0, refusing);
    const sim::SymbolCatalog catalog;
    const std::vector<const sim::SymbolSpec*> metals = catalog.InCategory(0x080301);
    ASSERT_GE(metals.size(), 2U);
    const std::vector<UINT> codes{static_cast<UINT>(metals[1]->codeId), static_cast<UINT>(metals[0]->codeId)};
    KeepUserOfEarlierRun("80001", L"Mine");
    ASSERT_NO_FATAL_FAILURE(StoreWatchList("80001", {{L"\u6211\u7684\u81EA\u9009", codes}, {L"Gold", {codes[1]}}}));
    ASSERT_FALSE(LogIn().empty());
    ListOnlyMarketServer(refusing);
    const std::optional<std::string> login = ActForNewWindow([&] { EXPECT_EQ("ok", sandbox.Control("kick 80001 1")); });
    ASSERT_TRUE(login) << "no login window after the kick\n" << sandbox.RunLog();
    const std::map<CString, std::vector<UINT>> stored = StoredWatchList("80001");
    ASSERT_EQ(1U, stored.count(L"Gold")) << "the session's blocks in the store";

    TypeLoginAt(*login, "80001");
    ASSERT_TRUE(WaitForRunLogCount(kTradeLoggedIn, 2)) << "the trade side logs in again\n" << sandbox.RunLog();
    const std::size_t resets = RunLogCount(kTradeReset);
    ASSERT_TRUE(WaitForRunLogCount(kTradeReset, resets + 1, 120'000)) << "the login did not fail\n" << sandbox.RunLog();
    ASSERT_NO_FATAL_FAILURE(EndTerminal());

    EXPECT_EQ(StoredWatchList("80001"), stored) << sandbox.RunLog();
}

// The trader disagrees with the disclaimer of a first login: the terminal returns to the login
// window (the trader may log in with another account) and stays with the broker's session closed.
TEST_F(AccountsOnXServer, DisagreeingWithTheDisclaimerReturnsToTheLoginWindow)
{
    // A user who saved the display defaults and agreed to the disclaimer without "do not show again".
    sandbox.WriteFile("UserData/80001/setting.ini", "[MZSM]\nNotShowAgain=0\n[DefaultMode]\nLastTime=1\n");
    terminal = &sandbox.StartTerminal({}, &display);
    ASSERT_TRUE(display.WaitForWindow(kProgramTitle)) << "no login window";
    TypeLogin("80001", "123456");
    const std::optional<std::string> disclaimer = display.WaitForWindow(kDisclaimerTitle, 60'000);
    ASSERT_TRUE(disclaimer) << sandbox.RunLog();
    SavePicture(display.Grab(*disclaimer), "x-disclaimer.png");
    const int height = display.Geometry(*disclaimer).height();
    const std::optional<std::string> login =
        ActForNewWindow([&] { display.ClickIn(*disclaimer, kDisagreeButton.x(), height - kDisagreeButton.y()); });
    ASSERT_TRUE(login) << "no login window after disagreeing\n" << sandbox.RunLog();
    EXPECT_TRUE(WaitUntilGone(*disclaimer));
    const std::vector<std::string> titled = display.FindWindows(kProgramTitle);
    EXPECT_NE(std::find(titled.begin(), titled.end(), *login), titled.end()) << "the login window is in front";
    EXPECT_EQ(std::string::npos, sandbox.RunLog().find(kShown)) << "the main frame showed";
    // A terminal that ends on the disagreement does so at once; two seconds of it running on show
    // that it waits at the login window.
    EXPECT_FALSE(terminal->WaitForExit(2'000)) << "the terminal ended";
    SavePicture(display.Grab("root"), "x-disagree-back-at-login.png");
}

// The trader disagrees with the disclaimer of account 80001's login and logs in to 80002, then ends
// the terminal. Each account keeps its own formulas and watch-list blocks: 80002's login reads its
// own, and nothing of 80001's goes into 80002's store or library (nor of 80002's into 80001's).
TEST_F(AccountsOnXServer, ADeclinedDisclaimerAndALoginOfAnotherAccountLeaveEachItsOwnFormulasAndBlocks)
{
    const sim::SymbolCatalog catalog;
    const std::vector<const sim::SymbolSpec*> metals = catalog.InCategory(0x080301);
    ASSERT_GE(metals.size(), 2U);
    const UINT first = static_cast<UINT>(metals[0]->codeId);
    const UINT second = static_cast<UINT>(metals[1]->codeId);
    const CString watchList(L"\u6211\u7684\u81EA\u9009"); // "我的自选"
    KeepUserOfEarlierRun("80001", L"Mine");
    KeepUserOfEarlierRun("80002", L"Theirs");
    // 80001 agreed to the disclaimer without "do not show again"; 80002 ticked it.
    sandbox.WriteFile("UserData/80001/setting.ini", "[MZSM]\nNotShowAgain=0\n[DefaultMode]\nLastTime=1\n");
    ASSERT_NO_FATAL_FAILURE(StoreWatchList("80001", {{watchList, {first}}, {L"OnlyFirst", {first}}}));
    ASSERT_NO_FATAL_FAILURE(StoreWatchList("80002", {{watchList, {second}}, {L"OnlySecond", {second}}}));
    ASSERT_NO_FATAL_FAILURE(KeepFormulaLibrary("80001", L"FIRSTOWN"));
    ASSERT_NO_FATAL_FAILURE(KeepFormulaLibrary("80002", L"SECONDOWN"));

    terminal = &sandbox.StartTerminal({}, &display);
    ASSERT_TRUE(display.WaitForWindow(kProgramTitle)) << "no login window";
    TypeLogin("80001", "123456");
    const std::optional<std::string> disclaimer = display.WaitForWindow(kDisclaimerTitle, 60'000);
    ASSERT_TRUE(disclaimer) << sandbox.RunLog();
    const int height = display.Geometry(*disclaimer).height();
    const std::optional<std::string> login =
        ActForNewWindow([&] { display.ClickIn(*disclaimer, kDisagreeButton.x(), height - kDisagreeButton.y()); });
    ASSERT_TRUE(login) << "no login window after disagreeing\n" << sandbox.RunLog();
    TypeLogin("80002", "123456");
    ASSERT_TRUE(WaitForShownTimes(1)) << sandbox.RunLog();
    ASSERT_NO_FATAL_FAILURE(EndTerminal());

    const std::map<CString, std::vector<UINT>> firstBlocks = StoredWatchList("80001");
    const std::map<CString, std::vector<UINT>> secondBlocks = StoredWatchList("80002");
    EXPECT_EQ(1U, firstBlocks.count(L"OnlyFirst"));
    EXPECT_EQ(0U, firstBlocks.count(L"OnlySecond"));
    EXPECT_EQ(1U, secondBlocks.count(L"OnlySecond"));
    EXPECT_EQ(0U, secondBlocks.count(L"OnlyFirst")) << "the first account's block";
    EXPECT_EQ(secondBlocks.count(watchList) ? secondBlocks.at(watchList) : std::vector<UINT>{},
              std::vector<UINT>{second})
        << "the second account's watch list";
    const std::set<CString> firstFormulas = FormulaNames("80001");
    const std::set<CString> secondFormulas = FormulaNames("80002");
    EXPECT_EQ(1U, firstFormulas.count(L"FIRSTOWN"));
    EXPECT_EQ(0U, firstFormulas.count(L"SECONDOWN"));
    EXPECT_EQ(1U, secondFormulas.count(L"SECONDOWN")) << "the second account's own formula";
    EXPECT_EQ(0U, secondFormulas.count(L"FIRSTOWN")) << "the first account's formula";
}

// The trader, with four charts chosen, closes the terminal window the terminal was started from:
// the hang-up ends the terminal in order, and the account's store keeps the session's page.
TEST_F(AccountsOnXServer, AHangUpEndsTheTerminalInOrderAndSavesTheSession)
{
    KeepUserOfEarlierRun("80001", L"Mine");
    const std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    ASSERT_NO_FATAL_FAILURE(ChooseFourCharts(frame));
    terminal->Signal(SIGHUP);
    ASSERT_TRUE(terminal->WaitForExit()) << sandbox.RunLog();
    EXPECT_NE(std::string::npos, sandbox.RunLog().find("configuration saved")) << sandbox.RunLog();
    auto user = OpenStore("80001");
    ASSERT_TRUE(user);
    EXPECT_TRUE(KeepsPageAndVersion(*user, L"Mine"));
    EXPECT_EQ(4, LatestPageCharts(*user)) << "the session's four charts";
}

// After a forced logout the trader picks traditional Chinese in the login window and logs in again:
// the positions panel's column titles read otherwise than in simplified Chinese. After a second
// forced logout the trader picks simplified Chinese again: the titles read as at the first login.
TEST_F(AccountsOnXServer, ALanguageChosenAtTheReloginRelabelsThePositionsPanel)
{
    const std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    const QImage simplified =
        WaitForPicture(frame, [](const QImage& picture) { return ShowsPositionsHeaderGrid(picture); });
    SavePicture(simplified, "x-relogin-language-1-before.png");
    const QImage header = simplified.copy(kPositionsHeader);
    int logins = 1;
    const auto logInAgainIn = [&](const QPoint& language, const char* picture) {
        const std::optional<std::string> login =
            ActForNewWindow([&] { EXPECT_EQ("ok", sandbox.Control("kick 80001 1")); });
        ASSERT_TRUE(login) << "no login window after the forced logout\n" << sandbox.RunLog();
        ChooseLoginLanguage(*login, language);
        SavePicture(display.Grab(*login), picture);
        display.ClickIn(*login, kLoginAccountBox.x(), kLoginAccountBox.y());
        TypeLogin("80001", "123456");
        ASSERT_TRUE(WaitForShownTimes(++logins)) << sandbox.RunLog();
    };

    ASSERT_NO_FATAL_FAILURE(logInAgainIn(kTraditionalChineseItem, "x-relogin-language-2-login.png"));
    // A painted header (not the black of a frame not yet drawn) that reads otherwise than before.
    const auto relabelled = [&header](const QImage& picture) {
        const QImage shown = picture.copy(kPositionsHeader);
        return ColourCount(shown) > 2 && shown != header;
    };
    const QImage traditional = WaitForPicture(frame, relabelled);
    SavePicture(traditional, "x-relogin-language-3-after.png");
    EXPECT_TRUE(relabelled(traditional)) << "the positions panel still reads in simplified Chinese";

    ASSERT_NO_FATAL_FAILURE(logInAgainIn(kSimplifiedChineseLoginItem, "x-relogin-language-4-login.png"));
    const QImage back =
        WaitForPicture(frame, [&header](const QImage& picture) { return picture.copy(kPositionsHeader) == header; });
    SavePicture(back, "x-relogin-language-5-back.png");
    EXPECT_TRUE(back.copy(kPositionsHeader) == header) << "the positions panel does not read in simplified Chinese";
}

// The trader switches from the demo account to the real one through the title strip and then ends
// the terminal. Each account keeps its own pages in its own store (the demo account's list is not
// written into the real account's store), the real account's display time zone applies after the
// switch, and the account the session ended on is the one remembered last, so the next start's
// login window offers it first.
TEST_F(AccountsOnXServer, AnAccountSwitchKeepsEachStoreTakesTheNewTimeZoneAndRemembersTheNewAccount)
{
    KeepUserOfEarlierRun("80001", L"Mine", "[GMT]\nTimeZone=3\n");
    KeepUserOfEarlierRun("90001", L"RealPage", "[GMT]\nTimeZone=-5\n");
    const std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    ASSERT_TRUE(sandbox.WaitForRunLog("The display time zone of 80001 is 3.")) << sandbox.RunLog();
    // What the status bar's time-zone list reads for the demo account's zone, and for the real
    // account's, which the trader picks in the list and then picks back.
    const QImage demoZone = WaitForTimeZoneList(frame, [](const QImage& list) { return ColourCount(list) > 2; });
    SavePicture(demoZone, "x-switch-zone-1-demo.png");
    ChooseTimeZone(frame, -8);
    const QImage realZone = WaitForTimeZoneList(frame, [&](const QImage& list) { return list != demoZone; });
    SavePicture(realZone, "x-switch-zone-2-chosen.png");
    ASSERT_TRUE(realZone != demoZone) << "the list did not take the zone chosen";
    ChooseTimeZone(frame, 8);
    ASSERT_TRUE(WaitForTimeZoneList(frame, [&](const QImage& list) { return list == demoZone; }) == demoZone)
        << "the list did not take the demo account's zone back";

    SwitchToTheRealAccount(frame);
    ASSERT_FALSE(HasFatalFailure());
    const QImage switched = WaitForTimeZoneList(frame, [&](const QImage& list) { return list == realZone; });
    SavePicture(switched, "x-switch-zone-3-after.png");
    EXPECT_TRUE(switched == realZone) << "the status bar does not show the real account's time zone";
    // The remembered accounts keep times in whole seconds: the exit, in a later second than the
    // logins before it, remembers the real account with the latest time.
    const std::time_t loggedInSecond = std::time(nullptr);
    while (std::time(nullptr) <= loggedInSecond)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EndTerminal();

    auto demo = OpenStore("80001");
    ASSERT_TRUE(demo);
    EXPECT_TRUE(KeepsPageAndVersion(*demo, L"Mine"));
    auto real = OpenStore("90001");
    ASSERT_TRUE(real);
    EXPECT_TRUE(KeepsPageAndVersion(*real, L"RealPage"));
    const std::list<_LayoutInfo> realPages = real->ListLayouts(DB_CONFIG_PAGE_LAYOUT);
    EXPECT_TRUE(std::none_of(realPages.begin(), realPages.end(), [](const _LayoutInfo& entry) {
        return entry.strName == CString(L"Mine");
    })) << "the demo account's page list went into the real account's store";
    EXPECT_EQ(LastRememberedAccount(sandbox.ReadFile("UserData/User.ini")), "90001")
        << sandbox.ReadFile("UserData/User.ini");
}

// The demo and the real environment's server lists name different market/message ports of the
// broker. The trader logs in to the demo account and switches to the real account through the title
// strip: the market/message channel of the real account logs in on the real environment's port.
TEST_F(AccountsOnXServer, AfterASwitchToTheRealAccountTheMarketChannelLogsInOnTheRealServers)
{
    const int demoPort = sandbox.MarketPort(false);
    const int realPort = sandbox.MarketPort(true);
    ASSERT_NE(demoPort, realPort);
    const std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    ASSERT_TRUE(sandbox.WaitForBrokerOutput("market: login on connection")) << sandbox.BrokerOutput();
    EXPECT_EQ(std::vector<int>{demoPort}, MarketLoginPorts(sandbox.BrokerOutput()));

    SwitchToTheRealAccount(frame);
    ASSERT_FALSE(HasFatalFailure());
    static_cast<void>(sandbox.WaitForBrokerOutput(
        [](const std::string& output) { return MarketLoginPorts(output).size() >= 2; }, 30'000));
    const std::vector<int> ports = MarketLoginPorts(sandbox.BrokerOutput());
    ASSERT_GE(ports.size(), 2u) << sandbox.BrokerOutput();
    EXPECT_EQ(ports.back(), realPort) << "the real account's market channel went to the demo servers\n"
                                      << sandbox.BrokerOutput();
}

// The Charts menu's picture item writes the frame's picture into the program's screen folder, tells
// where and then shows it in the desktop's file manager (on a desktop with no file manager service
// on its session bus: the picture's folder opened).
TEST_F(TraderOnXServer, TheChartsMenuSavesThePictureOfTheFrameIntoTheScreenFolder)
{
    RecordDesktopBrowser();
    sandbox.SetTerminalEnvironment("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + sandbox.TerminalFolder() + "no-bus");
    const std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    ActivateQuoteBoard(frame);
    const std::optional<std::string> prompt = ChooseForNewWindow(frame, kChartsMenu, kSavePictureDowns);
    ASSERT_TRUE(prompt) << "no message naming the picture\n" << sandbox.RunLog();
    std::vector<std::filesystem::path> pictures;
    for (const auto& entry : std::filesystem::directory_iterator(sandbox.TerminalFolder() + "screen"))
        pictures.push_back(entry.path());
    ASSERT_FALSE(pictures.empty()) << "no picture in the screen folder";
    EXPECT_EQ(".bmp", pictures.front().extension().string());
    const QImage picture(QString::fromStdString(pictures.front().string()));
    ASSERT_FALSE(picture.isNull()) << pictures.front();
    EXPECT_EQ(display.Geometry(frame).size(), picture.size()) << "the whole frame";
    EXPECT_GT(ColourCount(picture), 30u) << "the frame's windows are in the picture";
    display.Key("Escape");
    EXPECT_TRUE(WaitUntilGone(*prompt));
    for (const pxr9::testing::Deadline deadline(pxr9::testing::kScreenChangeLimitMs);
         !deadline.Passed() && OpenedAddresses().empty();)
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    const std::vector<std::string> opened = OpenedAddresses();
    ASSERT_EQ(1u, opened.size()) << "the file manager was not asked once\n" << sandbox.RunLog();
    const QUrl shown(QString::fromStdString(opened.front()));
    ASSERT_TRUE(shown.isLocalFile()) << opened.front();
    std::error_code error;
    EXPECT_TRUE(std::filesystem::equivalent(shown.toLocalFile().toStdString(), pictures.front().parent_path(), error))
        << opened.front() << " is not the picture's folder " << pictures.front().parent_path();
}

// The Tools menu: the indicator manager opens over the frame, and the calculator item starts the
// desktop's calculator.
TEST_F(TraderOnXServer, TheToolsMenuOpensTheIndicatorManagerAndStartsTheDesktopsCalculator)
{
    RecordDesktopProgram(pxr9::app::kCalculatorPrograms[0], kCalculatorStarts);
    const std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    ActivateQuoteBoard(frame);
    const std::optional<std::string> manager = ChooseForNewWindow(frame, kToolsMenu, kIndicatorManagerDowns);
    ASSERT_TRUE(manager) << "no indicator manager\n" << sandbox.RunLog();
    ExpectWindowPainted(*manager, "x-menu-indicator-manager.png");
    display.Key("Escape");
    ASSERT_TRUE(WaitUntilGone(*manager));

    ChooseFromMenu(frame, kToolsMenu, kCalculatorDowns);
    for (const pxr9::testing::Deadline deadline(pxr9::testing::kScreenChangeLimitMs);
         !deadline.Passed() && sandbox.ReadFile(kCalculatorStarts).empty();)
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    EXPECT_EQ("\n", sandbox.ReadFile(kCalculatorStarts)) << "the calculator started once, with no arguments\n"
                                                         << sandbox.RunLog();
}

// In the dark theme the formula import's overwrite question reads on the dialog's dark face: a file
// holding a shipped formula's name, imported in the indicator manager, brings the question, whose
// text stands out from the face as a reader needs.
TEST_F(TraderOnXServer, TheFormulaImportsOverwriteQuestionReadsOnTheDarkFace)
{
    const pxr9::formula::LibraryContents library =
        pxr9::formula::FormulaLibraryFile::ParseLibrary(sandbox.ReadFile("DATA/Formular"));
    ASSERT_FALSE(library.definitions.empty()) << "no shipped formulas";
    const std::string file = "import-clash.xj";
    sandbox.WriteFile(file, pxr9::formula::FormulaLibraryFile::WriteExport({library.definitions.front().get()}));
    const std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    ActivateQuoteBoard(frame);
    const std::optional<std::string> manager = ChooseForNewWindow(frame, kToolsMenu, kIndicatorManagerDowns);
    ASSERT_TRUE(manager) << "no indicator manager\n" << sandbox.RunLog();
    // The manager's import button (the fifth of its column of buttons).
    const QPoint importButton(462, 186);
    const std::optional<std::string> chooser =
        ActForNewWindow([&] { display.ClickIn(*manager, importButton.x(), importButton.y()); }, 1, 10'000);
    ASSERT_TRUE(chooser) << "no file chooser";
    display.Key("ctrl+a");
    display.Type(sandbox.TerminalFolder() + "/" + file);
    const std::optional<std::string> question = ActForNewWindow([&] { display.Key("Return"); }, 1, 10'000);
    ASSERT_TRUE(question) << "no overwrite question\n" << sandbox.RunLog();
    const QImage picture = WaitForPicture(*question, [](const QImage& shown) { return ColourCount(shown) > 8; });
    SavePicture(picture, "x-formula-overwrite-question-dark.png");
    const auto colour = [](QRgb pixel) { return RGB(qRed(pixel), qGreen(pixel), qBlue(pixel)); };
    const QRgb face = picture.pixel(2, 2);
    EXPECT_LT(qGray(face), 100) << "the dark theme's dialog face";
    // The question's band above the buttons: from left of the second button to the right edge.
    const QRect band = QRect(98, 36, 302, 24).intersected(picture.rect());
    double strongest = 1;
    for (int y = band.top(); y <= band.bottom(); ++y) {
        for (int x = band.left(); x <= band.right(); ++x)
            strongest = std::max(strongest, pxr9::foundation::ContrastRatio(colour(picture.pixel(x, y)), colour(face)));
    }
    EXPECT_GE(strongest, pxr9::foundation::kTextContrast) << "the question on the face";
    display.Key("Escape");
    EXPECT_TRUE(WaitUntilGone(*question));
}

// The shell's own windows, menus and tool strip, a suite of their own so that neither suite nears
// the test time limit.
class ShellOnXServer : public TraderOnXServer
{
protected:
    // Starts the terminal for a user who agreed to the disclaimer and never saved the display
    // defaults, and logs in: the first-run settings come before the frame. That window (it has no
    // title: the terminal's window that was not there at the login), empty when none came.
    [[nodiscard]] std::optional<std::string> LogInAsANewUserToTheFirstRunSettings()
    {
        sandbox.WriteFile("UserData/80001/setting.ini", "[MZSM]\nNotShowAgain=1\n");
        terminal = &sandbox.StartTerminal({}, &display);
        const std::optional<std::string> login = display.WaitForWindow(kProgramTitle);
        if (!login)
            return std::nullopt;
        const long long program = display.ProcessOf(*login);
        const std::vector<std::string> atLogin = display.FindWindowsOf(program);
        TypeLogin("80001", "123456");
        for (const pxr9::testing::Deadline deadline(60'000); !deadline.Passed();) {
            std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
            for (const std::string& shown : display.FindWindowsOf(program)) {
                if (std::find(atLogin.begin(), atLogin.end(), shown) == atLogin.end())
                    return shown;
            }
        }
        return std::nullopt;
    }
};

// The menu bar's titles in one language: the System, Charts, Trade (the English Transaction), Tools
// and Help menus (the board active: no chart page's analysis menu among them).
struct MenuBarTitles
{
    QPoint system;
    QPoint charts;
    QPoint trade;
    QPoint tools;
    QPoint help;
};
const MenuBarTitles kChineseMenuBar{kSystemMenu, kChartsMenu, kTradeMenu, kToolsMenu, kHelpMenu};
const MenuBarTitles kEnglishMenuBar{kSystemMenuEnglish, kChartsMenuEnglish, kTransactionMenuEnglish, kToolsMenuEnglish,
                                    kHelpMenuEnglish};

// The languages of the System menu's language menu: the item (from 1), the menu bar's titles,
// which of an item's three window titles (simplified, traditional, English) is shown, the Charts
// menu's data refresh (the English Charts menu offers the charts' kinds first) and the Tools
// menu's indicator manager (the English Tools menu offers the column editor and the period order
// before it).
struct MenuLanguage
{
    const char* name;
    int item;
    const MenuBarTitles* titles;
    std::size_t titleIndex;
    int refreshItem;
    int indicatorManagerDowns;
};
const MenuLanguage kMenuLanguages[] = {{"simplified", 1, &kChineseMenuBar, 0, 1, kIndicatorManagerDowns},
                                       {"traditional", 2, &kChineseMenuBar, 1, 1, kIndicatorManagerDowns},
                                       {"english", 3, &kEnglishMenuBar, 2, 6, kIndicatorManagerDownsEnglish}};

// The items of the menu bar's five menus that open a window: the menu, the places down its
// submenus (from 1, separators skipped) in the Chinese bars and in the English one, and the
// window's title in each language.
struct MenuWindowItem
{
    const char* name;
    QPoint MenuBarTitles::*menu;
    std::vector<int> path;
    std::vector<int> englishPath;
    std::array<const char*, 3> titles;
    // Whether Escape closes the window; the system settings take neither Enter nor Escape and close
    // with their Cancel button.
    bool escapeCloses = true;
};
const MenuWindowItem kMenuWindowItems[] = {
    {"server-speed-test",
     &MenuBarTitles::system,
     {3},
     {3},
     {"^\u7CFB\u7EDF\u6D4B\u901F$", "^\u7CFB\u7D71\u6E2C\u901F$", "^Server speed test$"}},
    {"account-information",
     &MenuBarTitles::trade,
     {2},
     {2},
     {"^\u8D26\u6237\u6C47\u603B$", "^\u8CEC\u6236\u532F\u7E3D$", "^Account summary$"}},
    {"system-settings",
     &MenuBarTitles::tools,
     {1},
     {1},
     {"^\u7CFB\u7EDF\u8BBE\u7F6E$", "^\u7CFB\u7D71\u8A2D\u5B9A$", "^System settings$"},
     false},
    {"hot-keys",
     &MenuBarTitles::tools,
     {2},
     {4},
     {"^\u70ED\u952E\u5B9A\u4E49$", "^\u71B1\u9375\u5B9A\u7FA9$", "^Shortcut keys$"}},
    {"trade-settings",
     &MenuBarTitles::tools,
     {5},
     {7},
     {"^\u4EA4\u6613\u8BBE\u7F6E$", "^\u4EA4\u6613\u8A2D\u7F6E$", "^Trade settings$"}},
    {"about",
     &MenuBarTitles::help,
     {2},
     {2},
     {"^PXR9 \u4EA4\u6613\u7EC8\u7AEF$", "^PXR9 \u4EA4\u6613\u7D42\u7AEF$", "^PXR9 Trading Terminal$"}},
};
// The System menu's view submenu: full screen, the toolbar and the status bar, the style submenu
// (its dark item) and the skin submenu (seven skins).
constexpr int kViewMenu = 2;
constexpr int kFullScreenItem = 1;
constexpr int kToolbarItem = 2;
constexpr int kStatusBarItem = 3;
constexpr int kStyleMenu = 4;
constexpr int kSkinMenu = 5;
constexpr int kSkinCount = 7;
// The menu bar's band under its titles (a skin paints it; the titles' letters are a small part).
const QRect kMenuBarBand(225, 4, 400, 22);
// The status bar's band, up from the frame's bottom edge.
constexpr int kStatusBarHeight = 30;

// The colour most of a picture's pixels have.
QRgb MainColour(const QImage& picture)
{
    std::map<QRgb, int> counts;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            ++counts[picture.pixel(x, y)];
    const auto most = std::max_element(counts.begin(), counts.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    return most == counts.end() ? QRgb{} : most->first;
}

// The texts of the second list that the first does not hold as many times.
std::vector<std::string> TextsAdded(const std::vector<std::string>& before, const std::vector<std::string>& after)
{
    std::map<std::string, int> counts;
    for (const std::string& text : before)
        ++counts[text];
    std::vector<std::string> added;
    for (const std::string& text : after)
        if (--counts[text] < 0)
            added.push_back(text);
    return added;
}

// Every item of the menu bar's five menus that opens a window opens it, under its title, in each
// language; the account information shows the broker's account and its balance.
TEST_F(ShellOnXServer, EachMenuItemThatOpensAWindowOpensItInEachLanguage)
{
    AskForTextAudits();
    const std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    const std::string figures = sandbox.Control("figures 80001");
    std::smatch balance;
    ASSERT_TRUE(std::regex_search(figures, balance, std::regex("balance=([0-9.]+)"))) << figures;
    for (const MenuLanguage& language : kMenuLanguages) {
        SCOPED_TRACE(language.name);
        ChooseLanguage(frame, language.item);
        ActivateQuoteBoard(frame);
        for (const MenuWindowItem& item : kMenuWindowItems) {
            SCOPED_TRACE(item.name);
            const std::vector<std::string> textsBefore = ShownTexts();
            const std::optional<std::string> window = ActForNewWindow(
                [&] {
                    ChooseFromMenuPath(frame, language.titles->*item.menu,
                                       language.titles == &kEnglishMenuBar ? item.englishPath : item.path);
                },
                4, 5'000);
            ASSERT_TRUE(window) << "nothing opened\n" << sandbox.RunLog();
            const std::vector<std::string> titled = display.FindWindows(item.titles[language.titleIndex]);
            EXPECT_NE(std::find(titled.begin(), titled.end(), *window), titled.end())
                << "the window that opened is not titled " << item.titles[language.titleIndex];
            ExpectWindowPainted(*window, "x-menu-" + std::string(language.name) + "-" + item.name + ".png");
            if (item.menu == &MenuBarTitles::trade) {
                const std::vector<std::string> added = TextsAdded(textsBefore, ShownTexts());
                EXPECT_TRUE(std::any_of(added.begin(), added.end(), [](const std::string& text) {
                    return text.find("80001") != std::string::npos;
                })) << "the window names the account";
                EXPECT_NE(std::find(added.begin(), added.end(), balance[1].str()), added.end())
                    << "the window shows the broker's balance " << balance[1];
            }
            display.ClickIn(*window, 60, 8);
            if (item.escapeCloses) {
                display.Key("Escape");
                EXPECT_TRUE(WaitUntilGone(*window)) << "Escape closes it";
            } else {
                display.Key("Escape");
                const QSize size = display.Geometry(*window).size();
                display.ClickIn(*window, size.width() / 2 + kSettingsCancelButton.x(),
                                size.height() + kSettingsCancelButton.y());
                EXPECT_TRUE(WaitUntilGone(*window)) << "Cancel closes it";
            }
        }
    }
}

// The System menu's view items hide and show the toolbar and the status bar and enter full-screen
// mode; its skins repaint the menu bar each in its own colour until the dark style is chosen; the
// Charts menu's refresh has the charts ask the broker for their data again. In Chinese and in
// English.
TEST_F(ShellOnXServer, TheViewStyleSkinAndRefreshItemsDoWhatTheyNameInEachLanguage)
{
    const std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    for (const MenuLanguage& language : {kMenuLanguages[0], kMenuLanguages[2]}) {
        SCOPED_TRACE(language.name);
        ChooseLanguage(frame, language.item);
        ActivateQuoteBoard(frame);
        const QPoint system = language.titles->system;
        const QRect place = display.Geometry(frame);
        const QRect statusBar(0, place.height() - kStatusBarHeight, place.width(), kStatusBarHeight);

        // The toolbar goes and comes back.
        const QImage start = display.Grab(frame);
        ChooseFromMenuPath(frame, system, {kViewMenu, kToolbarItem});
        QImage picture = WaitForPicture(
            frame, [&](const QImage& shown) { return shown.copy(kToolbarBand) != start.copy(kToolbarBand); });
        EXPECT_NE(picture.copy(kToolbarBand), start.copy(kToolbarBand)) << "the toolbar is still there";
        ChooseFromMenuPath(frame, system, {kViewMenu, kToolbarItem});
        picture = WaitForPicture(
            frame, [&](const QImage& shown) { return shown.copy(kToolbarBand) == start.copy(kToolbarBand); });
        EXPECT_EQ(picture.copy(kToolbarBand), start.copy(kToolbarBand)) << "the toolbar is not back";

        // The status bar goes and comes back: its band takes the colour of what lies above it.
        const QRgb statusColour = MainColour(start.copy(statusBar));
        ChooseFromMenuPath(frame, system, {kViewMenu, kStatusBarItem});
        picture = WaitForPicture(
            frame, [&](const QImage& shown) { return MainColour(shown.copy(statusBar)) != statusColour; });
        EXPECT_NE(MainColour(picture.copy(statusBar)), statusColour) << "the status bar is still there";
        ChooseFromMenuPath(frame, system, {kViewMenu, kStatusBarItem});
        picture = WaitForPicture(
            frame, [&](const QImage& shown) { return MainColour(shown.copy(statusBar)) == statusColour; });
        EXPECT_EQ(MainColour(picture.copy(statusBar)), statusColour) << "the status bar is not back";

        // Each skin paints the menu bar in a colour of its own; the dark style brings the theme's back.
        const QRgb themeColour = MainColour(start.copy(kMenuBarBand));
        std::set<QRgb> skinColours;
        for (int skin = 1; skin <= kSkinCount; ++skin) {
            SCOPED_TRACE(skin);
            ChooseFromMenuPath(frame, system, {kViewMenu, kSkinMenu, skin});
            picture = WaitForPicture(frame, [&](const QImage& shown) {
                const QRgb colour = MainColour(shown.copy(kMenuBarBand));
                return colour != themeColour && !skinColours.contains(colour);
            });
            const QRgb colour = MainColour(picture.copy(kMenuBarBand));
            EXPECT_NE(colour, themeColour);
            EXPECT_TRUE(skinColours.insert(colour).second) << "the colour of an earlier skin";
        }
        SavePicture(picture, "x-menu-" + std::string(language.name) + "-last-skin.png");
        ChooseFromMenuPath(frame, system, {kViewMenu, kStyleMenu, 1});
        picture = WaitForPicture(
            frame, [&](const QImage& shown) { return MainColour(shown.copy(kMenuBarBand)) == themeColour; });
        EXPECT_EQ(MainColour(picture.copy(kMenuBarBand)), themeColour) << "the dark style's menu bar";

        // Full screen after its hint; the key the hint names leaves it.
        const std::optional<std::string> hint = ActForNewWindow(
            [&] {
                ChooseFromMenuPath(frame, system, {kViewMenu, kFullScreenItem});
            },
            4, 5'000);
        ASSERT_TRUE(hint) << "no full-screen hint\n" << sandbox.RunLog();
        display.Key("Return");
        EXPECT_TRUE(WaitUntilGone(*hint));
        const QRect screen(0, 0, 1600, 1000);
        for (const pxr9::testing::Deadline deadline(pxr9::testing::kScreenChangeLimitMs);
             !deadline.Passed() && display.Geometry(frame) != screen;)
            std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
        EXPECT_EQ(display.Geometry(frame), screen) << "the frame covers the screen";
        display.Key("F11");
        for (const pxr9::testing::Deadline deadline(pxr9::testing::kScreenChangeLimitMs);
             !deadline.Passed() && display.Geometry(frame) != place;)
            std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
        EXPECT_EQ(display.Geometry(frame), place) << "F11 leaves full-screen mode";

        // The Charts menu's refresh: the chart asks the broker for its bars again.
        ActivateQuoteBoard(frame);
        ExpectBarsAskedForAgain([&] { ChooseFromMenuPath(frame, language.titles->charts, {language.refreshItem}); });
    }
}

// A chart page maximised with F7 fills the main view; its top edge, under the toolbar.
constexpr int kMaximisedPageTop = 75;
// The chart tool strip along that edge, and its buttons' centres: the chart-layout menu, the trade
// lines, the ask and the bid line and the refresh.
const QRect kMaximisedStrip(0, 77, 240, 20);
// The strip's own background, which the chart's title band below it does not use (dark theme).
const QRgb kStripBackground = qRgb(20, 20, 20);
// A button of the strip, around its centre: the hover picture shows there.
constexpr int kStripButtonReach = 10;
const QPoint kStripChartLayout(49, 87);
const QPoint kStripTradeLines(76, 87);
const QPoint kStripAskLine(157, 87);
const QPoint kStripBidLine(184, 87);
const QPoint kStripRefresh(211, 87);
// The price tags of the ask and the bid line at the right of the maximised chart's plot, and their
// colour.
const QRect kPriceTagColumn(1150, 100, 150, 480);
const QRgb kPriceTagColour = qRgb(0x2e, 0x7d, 0x32);

// A point in the first chart of one, two or four, and the charts of the page below the tool strip
// (which comes down under the pointer) and above the positions panel.
const QPoint kFirstChartPoint(500, 250);
const QRect kPageCharts(336, 105, 960, 600);

// Whether a line across the middle third of the area is one colour from end to end: the border
// between charts side by side (a vertical line) or stacked (a horizontal one).
bool HasSplit(const QImage& picture, const QRect& area, Qt::Orientation border)
{
    const bool vertical = border == Qt::Vertical;
    const int from = vertical ? area.left() + area.width() / 3 : area.top() + area.height() / 3;
    const int to = vertical ? area.left() + area.width() * 2 / 3 : area.top() + area.height() * 2 / 3;
    const int length = vertical ? area.height() : area.width();
    for (int line = from; line < to; ++line) {
        const auto pixel = [&](int along) {
            return vertical ? picture.pixel(line, area.top() + along) : picture.pixel(area.left() + along, line);
        };
        const QRgb first = pixel(0);
        bool same = true;
        for (int along = 0; along < length && same; ++along)
            same = pixel(along) == first;
        if (same)
            return true;
    }
    return false;
}

// How many of a picture's pixels have the colour.
int PixelsOf(const QImage& picture, QRgb colour)
{
    int count = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            count += picture.pixel(x, y) == colour ? 1 : 0;
    return count;
}

// The broker's banners of the title strip, one colour each: the demo environment's orange one, the
// real environment's green one.
// The caption bar of the trading dialog's own window.
constexpr QRgb kTradingCaptionColour = qRgb(50, 74, 165);
constexpr QRgb kDemoBannerColour = qRgb(0xE0, 0x86, 0x2A);
constexpr QRgb kRealBannerColour = qRgb(0x2E, 0x9E, 0x4F);

// The title strip's banner is the environment's own: the demo one after a demo login, and the real
// one (with its link) once the trader has switched to the real account.
TEST_F(AccountsOnXServer, AfterASwitchTheTitleStripShowsTheBannerOfTheNewEnvironment)
{
    const std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    const auto strip = [](const QImage& picture) { return picture.copy(0, 0, picture.width(), kTitleBanner.height()); };
    const auto shows = [&strip](QRgb colour) {
        return [&strip, colour](const QImage& picture) { return PixelsOf(strip(picture), colour) > 1000; };
    };
    const QImage demo = WaitForPicture(frame, shows(kDemoBannerColour));
    ASSERT_GT(PixelsOf(strip(demo), kDemoBannerColour), 1000) << "no demo banner after the demo login";
    EXPECT_EQ(0, PixelsOf(strip(demo), kRealBannerColour));

    ASSERT_NO_FATAL_FAILURE(SwitchToTheRealAccount(frame));
    const QImage real = WaitForPicture(frame, shows(kRealBannerColour));
    SavePicture(real, "x-switch-banner.png");
    EXPECT_GT(PixelsOf(strip(real), kRealBannerColour), 1000) << "the real account's banner is not shown";
    EXPECT_EQ(0, PixelsOf(strip(real), kDemoBannerColour)) << "the demo banner stays after the switch";
}

// Another program of the user reaches the trading dialog as by its window class: a second start with
// a trade command hands the command over, and command 1 shows the dialog's own compact window at the
// desktop's right edge, 50 pixels down: 501 x 164 with its blue caption bar and its status line.
TEST_F(TraderOnXServer, AnotherProgramsTradeCommandShowsTheTradingDialogsOwnWindow)
{
    const std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    const std::optional<std::string> dialog = ActForNewWindow(
        [&] {
            TerminalProcess& second = sandbox.StartTerminal({"--trade-command=1"}, &display);
            EXPECT_TRUE(second.WaitForExit());
        },
        1, 20'000);
    ASSERT_TRUE(dialog) << "the trading dialog did not show\n" << sandbox.RunLog();
    const auto captionBar = [](const QImage& picture) { return picture.copy(1, 1, picture.width() - 2, 18); };
    const QImage picture = WaitForPicture(
        *dialog, [&](const QImage& shown) { return PixelsOf(captionBar(shown), kTradingCaptionColour) > 5000; });
    SavePicture(picture, "x-trading-dialog-own-window.png");
    EXPECT_EQ(QSize(501, 164), picture.size());
    EXPECT_GT(PixelsOf(captionBar(picture), kTradingCaptionColour), 5000) << "no blue caption bar";
    const QRect place = display.Geometry(*dialog);
    const QImage screen = display.Grab("root");
    EXPECT_NEAR(place.right() + 1, screen.width(), kWindowBorder) << "not at the desktop's right edge";
    EXPECT_EQ(std::string::npos, sandbox.RunLog().find("refused a command"));
}

// With a chart page maximised, the chart tool strip comes down along the page's top edge under the
// pointer, and its buttons act: the ask and the bid line go (their price tags with them, the
// user's settings keep it), the trade lines switch, the layout menu shows two and four charts and
// one again, and the refresh has the chart ask the broker for its bars again.
TEST_F(ShellOnXServer, OverAMaximisedChartTheToolStripComesUnderThePointerAndItsButtonsAct)
{
    const std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    const auto chartDrawn = [](const QImage& picture) { return ColourCount(picture.copy(kChartArea)) > 200; };
    ASSERT_TRUE(chartDrawn(WaitForPicture(frame, chartDrawn)));
    const QImage board = display.Grab(frame).copy(kBoardTitles);
    display.ClickIn(frame, kFirstChartPoint.x(), kFirstChartPoint.y());
    display.Key("F7");
    // Maximised, the chart covers the quote board's place and draws its price tags.
    QImage picture = WaitForPicture(frame, [&](const QImage& shown) {
        return shown.copy(kBoardTitles) != board && PixelsOf(shown.copy(kPriceTagColumn), kPriceTagColour) > 0;
    });
    SavePicture(picture, "x-strip-1-maximised.png");
    ASSERT_NE(picture.copy(kBoardTitles), board) << "F7 did not maximise the chart page";
    // The strip comes down at the page's left edge only while the page is maximised (the tool pane
    // of the page as it lies otherwise starts right of the quote board); it covers the chart's
    // title band there with its own background.
    const auto stripShown = [](const QImage& shown) {
        return PixelsOf(shown.copy(kMaximisedStrip), kStripBackground) >
               kMaximisedStrip.width() * kMaximisedStrip.height() / 2;
    };
    const auto showStrip = [&] {
        display.MoveTo(frame, 600, kMaximisedPageTop + 40);
        const auto stripGone = [&](const QImage& shown) { return !stripShown(shown); };
        if (!stripGone(WaitForPicture(frame, stripGone)))
            return false;
        display.MoveTo(frame, 600, kMaximisedPageTop + 1);
        return stripShown(WaitForPicture(frame, stripShown));
    };
    // The pointer rests on the button until its hover picture shows, then clicks it.
    const auto clickStrip = [&](QPoint button) {
        EXPECT_TRUE(showStrip()) << "no tool strip over the maximised page";
        const QRect place(button - QPoint(kStripButtonReach, kStripButtonReach),
                          QSize(2 * kStripButtonReach, 2 * kStripButtonReach));
        const QImage resting = display.Grab(frame).copy(place);
        display.MoveTo(frame, button.x(), button.y());
        const auto hovered = [&](const QImage& shown) { return shown.copy(place) != resting; };
        EXPECT_TRUE(hovered(WaitForPicture(frame, hovered))) << "the strip's button shows no hover";
        display.ClickIn(frame, button.x(), button.y());
    };
    const std::string settings = "UserData/80001/setting.ini";
    // The user's settings once they hold the entry (the program writes them as it takes the click).
    const auto settingsHold = [&](const std::string& entry) {
        for (const pxr9::testing::Deadline deadline(pxr9::testing::kScreenChangeLimitMs);
             sandbox.ReadFile(settings).find(entry) == std::string::npos && !deadline.Passed();)
            std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
        return sandbox.ReadFile(settings).find(entry) != std::string::npos;
    };

    const int tagsBefore = PixelsOf(picture.copy(kPriceTagColumn), kPriceTagColour);
    clickStrip(kStripAskLine);
    picture = WaitForPicture(frame, [&](const QImage& shown) {
        return PixelsOf(shown.copy(kPriceTagColumn), kPriceTagColour) < tagsBefore * 3 / 4;
    });
    SavePicture(picture, "x-strip-2-no-ask.png");
    const int tagsWithoutAsk = PixelsOf(picture.copy(kPriceTagColumn), kPriceTagColour);
    EXPECT_LT(tagsWithoutAsk, tagsBefore * 3 / 4) << "the ask line's tag is still there";
    EXPECT_TRUE(settingsHold("AskPrice=0")) << sandbox.ReadFile(settings);
    clickStrip(kStripBidLine);
    picture = WaitForPicture(frame, [&](const QImage& shown) {
        return PixelsOf(shown.copy(kPriceTagColumn), kPriceTagColour) < tagsWithoutAsk / 2;
    });
    EXPECT_LT(PixelsOf(picture.copy(kPriceTagColumn), kPriceTagColour), tagsWithoutAsk / 2)
        << "the bid line's tag is still there";
    EXPECT_TRUE(settingsHold("BidPrice=0")) << sandbox.ReadFile(settings);

    clickStrip(kStripTradeLines);
    EXPECT_TRUE(settingsHold("DealLine=1")) << sandbox.ReadFile(settings);

    // The layout menu's items, two, four and one chart: the page is given back with the charts the
    // item names (two side by side, four two by two); F7 maximises the first chart again.
    const struct
    {
        int item;
        bool sideBySide;
        bool stacked;
    } layouts[] = {{2, true, false}, {3, true, true}, {1, false, false}};
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.item);
        clickStrip(kStripChartLayout);
        for (int down = 0; down < layout.item; ++down)
            display.Key("Down");
        display.Key("Return");
        const auto shown = [&](const QImage& shown) {
            return HasSplit(shown, kPageCharts, Qt::Vertical) == layout.sideBySide &&
                   HasSplit(shown, kPageCharts, Qt::Horizontal) == layout.stacked;
        };
        picture = WaitForPicture(frame, shown);
        SavePicture(picture, "x-strip-layout-" + std::to_string(layout.item) + ".png");
        EXPECT_TRUE(shown(picture)) << "not the layout chosen";
        display.ClickIn(frame, kFirstChartPoint.x(), kFirstChartPoint.y());
        display.Key("F7");
    }

    ExpectBarsAskedForAgain([&] { clickStrip(kStripRefresh); });
}

// A point of the first-run settings window's body between its skin pictures and its chart boxes,
// far from its hint strip; and how far a drag from there moves.
const QPoint kFirstRunBody(210, 125);
const QPoint kFirstRunDrag(60, 40);

// A new user's first login shows the first-run settings before the frame; a drag on the window's
// body (not only on its hint strip) moves the window with the pointer.
TEST_F(ShellOnXServer, TheFirstRunSettingsWindowMovesWhenDraggedByItsBody)
{
    const std::optional<std::string> settings = LogInAsANewUserToTheFirstRunSettings();
    ASSERT_TRUE(settings) << "no first-run settings\n" << sandbox.RunLog();
    EXPECT_FALSE(sandbox.WaitForRunLog(kShown, 0)) << "the frame waits for the settings";
    const QRect before = display.Geometry(*settings);
    SavePicture(display.Grab(*settings), "x-first-run-settings.png");

    // The drag passes a midpoint: the window is first seen half way, and the test waits for the end.
    display.DragIn(*settings, kFirstRunBody, kFirstRunBody + kFirstRunDrag);
    QRect after = display.Geometry(*settings);
    for (const pxr9::testing::Deadline deadline(pxr9::testing::kScreenChangeLimitMs);
         !deadline.Passed() && after.topLeft() != before.topLeft() + kFirstRunDrag;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
        after = display.Geometry(*settings);
    }
    EXPECT_EQ(before.topLeft() + kFirstRunDrag, after.topLeft()) << "the window did not follow the pointer";
    EXPECT_EQ(before.size(), after.size());
}

// The first-run settings window's OK button, from its right and bottom edges.
const QPoint kFirstRunOk(59, 19);

// A new user's charts write their titles in the program's shipped first font (its face, height and
// weight, as the audit of the shown windows reads the K-line chart's title font back); the exit
// stores the shipped fonts unchanged in the user's store, and the next run's charts use the same.
TEST_F(ShellOnXServer, ANewUsersChartsUseTheShippedFontBeforeAndAfterAnExit)
{
    const auto shipped =
        pxr9::stashbook::DefaultItems::Load(CString(sandbox.TerminalFolder() + "stashbook/defaults.ini"))
            .ConfigBlob(DB_CONFIG_FONTS);
    ASSERT_TRUE(shipped && shipped->size() >= sizeof(LOGFONTW)) << "the program ships its fonts";
    LOGFONTW first{};
    std::memcpy(&first, shipped->data(), sizeof first);
    const std::string titleFont = "face " + pxr9::core::GetFaceName(first).ToUtf8() + ", height " +
                                  std::to_string(first.lfHeight) + ", weight " + std::to_string(first.lfWeight);
    // The fonts of the K-line chart's indicator titles ("MA(5,10,20,60)" and the like) as shown.
    const auto chartTitleFonts = [&] {
        std::set<std::string> fonts;
        for (const pxr9::testing::Deadline deadline(pxr9::testing::kScreenChangeLimitMs);
             fonts.empty() && !deadline.Passed();) {
            for (const AuditedText& shown : AuditedTexts()) {
                if (shown.text.starts_with("MA("))
                    fonts.insert(shown.font);
            }
            if (fonts.empty())
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
        return fonts;
    };

    // The first-run settings are taken as they stand.
    AskForTextAudits();
    const std::optional<std::string> settings = LogInAsANewUserToTheFirstRunSettings();
    ASSERT_TRUE(settings) << "no first-run settings\n" << sandbox.RunLog();
    const QRect place = display.Geometry(*settings);
    display.ClickIn(*settings, place.width() - kFirstRunOk.x(), place.height() - kFirstRunOk.y());
    ASSERT_TRUE(sandbox.WaitForRunLog(kShown)) << sandbox.RunLog();
    EXPECT_EQ(chartTitleFonts(), std::set<std::string>{titleFont}) << "the first run";
    EndTerminal();
    {
        // The exit stored the shipped fonts as the user's own, unchanged.
        auto user = OpenStore("80001");
        ASSERT_TRUE(user);
        const auto stored = user->LoadConfigBlob(DB_CONFIG_FONTS);
        ASSERT_TRUE(stored) << "the exit stored no fonts";
        EXPECT_EQ(*shipped, *stored) << "the stored fonts are not the shipped ones";
    }

    sandbox.ClearRunLog();
    ASSERT_FALSE(LogIn().empty());
    EXPECT_EQ(chartTitleFonts(), std::set<std::string>{titleFont}) << "the run after the exit";
}

// The real account's Trade menu offers what the demo's leaves out: its third item is the toolbar's
// configured deposit button, which opens the broker's deposit page through the web sign-on.
TEST_F(ShellOnXServer, TheRealAccountsTradeMenuOpensTheDepositPageOfItsTradeButton)
{
    const std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    SwitchToTheRealAccount(frame);
    ASSERT_FALSE(HasFatalFailure());
    ActivateQuoteBoard(frame);
    // The window shows once the sign-on has answered: one choice, a longer wait.
    const std::size_t from = sandbox.ReadBrokerOutput();
    const std::optional<std::string> window =
        ActForNewWindow([&] { ChooseFromMenu(frame, kTradeMenu, kTradeButtonItemDowns); }, 1, 30'000);
    ASSERT_TRUE(window) << sandbox.RunLog();
    EXPECT_TRUE(ShowsServedPage(*window, from, "/report/fundDepositOnline.do", "zh-CN", "x-menu-real-deposit.png"))
        << sandbox.RunLog();
    const QRect place = display.Geometry(*window);
    display.ClickIn(*window, place.width() - 12, 10);
    EXPECT_TRUE(WaitUntilGone(*window));
}

// The terminal's message dialog as the text audit sees it: the captions of its buttons, once it
// is up; empty when no such dialog came in 20 s.
class MessagesOnXServer : public ShellOnXServer
{
protected:
    [[nodiscard]] std::vector<std::string> MessageDialogTexts()
    {
        for (const pxr9::testing::Deadline deadline(pxr9::testing::kScreenChangeLimitMs); !deadline.Passed();) {
            const std::vector<std::string> texts = TextsShownIn("pxr9::app::CDlgMessage");
            if (!texts.empty())
                return texts;
            std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
        }
        return {};
    }

    static bool Holds(const std::vector<std::string>& texts, const std::string& text)
    {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }

    // Closes the window with the action (Escape unless told) until it has gone, a question it
    // asks on the way declined with Escape; false when it stays.
    [[nodiscard]] bool CloseWindow(const std::string& window, const std::function<void()>& close = {})
    {
        for (const pxr9::testing::Deadline deadline(pxr9::testing::kScreenChangeLimitMs); !deadline.Passed();) {
            if (close)
                close();
            display.Key("Escape");
            if (WaitUntilGone(window, 3'000))
                return true;
        }
        return false;
    }
};

// The Layouts menu's page manager, its delete button, and the page list's rows from the manager's
// top left corner.
constexpr int kPageManagerDowns = 3;
const QPoint kPageListFirstRow(60, 75);
const QPoint kPageDeleteButton(162, 241);
// The message dialog's buttons in the simplified-Chinese interface: yes and no ("是", "否") and OK
// ("确定").
const char* const kYesButton = "\u662F";
const char* const kNoButton = "\u5426";
const char* const kOkButton = "\u786E\u5B9A";

// Deleting a page of the trader's in the page manager asks in the terminal's message dialog, with
// the Chinese interface's buttons; declining keeps the manager open.
TEST_F(MessagesOnXServer, DeletingAPageInThePageManagerAsksInTheTerminalsDialog)
{
    AskForTextAudits();
    KeepUserOfEarlierRun("80001", L"Mine");
    const std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    ActivateQuoteBoard(frame);
    const std::optional<std::string> manager = ChooseForNewWindow(frame, kLayoutsMenu, kPageManagerDowns);
    ASSERT_TRUE(manager) << "no page manager\n" << sandbox.RunLog();
    // The trader's page is the list's last row (the system page comes first).
    display.ClickIn(*manager, kPageListFirstRow.x(), kPageListFirstRow.y());
    display.Key("End");
    const std::optional<std::string> question =
        ActForNewWindow([&] { display.ClickIn(*manager, kPageDeleteButton.x(), kPageDeleteButton.y()); });
    ASSERT_TRUE(question) << "no question\n" << sandbox.RunLog();
    const std::vector<std::string> texts = MessageDialogTexts();
    EXPECT_TRUE(Holds(texts, kYesButton) && Holds(texts, kNoButton)) << "not the terminal's dialog with 是 and 否";
    ASSERT_TRUE(CloseWindow(*question));
    EXPECT_FALSE(display.FindWindowsOfClass(kProgramClass).empty());
    EXPECT_TRUE(CloseWindow(*manager));
}

// The speed test refuses to apply a choice when no server is ticked, in the terminal's message
// dialog with the Chinese interface's OK button.
TEST_F(MessagesOnXServer, TheSpeedTestRefusesWithoutATickedServerInTheTerminalsDialog)
{
    AskForTextAudits();
    const std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    const std::optional<std::string> speedTest = ActForNewWindow([&] { ChooseFromSystemMenu(frame, {3}); }, 4, 5'000);
    ASSERT_TRUE(speedTest) << "no speed test\n" << sandbox.RunLog();
    // The apply button, right of the start button at the window's bottom.
    const QRect place = display.Geometry(*speedTest);
    const std::optional<std::string> refusal =
        ActForNewWindow([&] { display.ClickIn(*speedTest, 152, place.height() - 22); });
    ASSERT_TRUE(refusal) << "no refusal\n" << sandbox.RunLog();
    const std::vector<std::string> texts = MessageDialogTexts();
    EXPECT_TRUE(Holds(texts, kOkButton)) << "not the terminal's dialog with 确定";
    ASSERT_TRUE(CloseWindow(*refusal));
    EXPECT_TRUE(CloseWindow(*speedTest));
}

// The text of a server list file with one more server put first in the section: what was listed
// first there moves to second place. Empty when the file has no such section of one server.
std::string WithServerFirst(const std::string& text, const std::string& section, const std::string& hostKey, int port)
{
    const std::size_t start = text.find("[" + section + "]\n");
    if (start == std::string::npos)
        return {};
    const std::size_t end = std::min(text.find("\n[", start + 1), text.size());
    std::string body = text.substr(start, end - start);
    const std::string one = "\ncount=1\n";
    const std::size_t count = body.find(one);
    if (count == std::string::npos)
        return {};
    for (const std::string key : {hostKey, std::string("port"), std::string("type")}) {
        const std::size_t at = body.find("\n" + key + "1=");
        if (at != std::string::npos)
            body.replace(at, key.size() + 3, "\n" + key + "2=");
    }
    body.replace(count, one.size(), "\ncount=2\n" + hostKey + "1=127.0.0.1\nport1=" + std::to_string(port) + "\n");
    return text.substr(0, start) + body + text.substr(end);
}

// Where the status bar's network icon shows in a picture of the frame: the middle of the first
// place where every opaque pixel of one of its pictures (the dark or light theme's, connected or
// not) is found; nothing when none is.
std::optional<QPoint> FindNetworkIcon(const QImage& frame)
{
    const QImage shown = frame.convertToFormat(QImage::Format_ARGB32);
    for (const char* file : {"594.png", "593.png", "597.png", "596.png"}) {
        const QImage icon =
            QImage(QString::fromStdString((pxr9::testing::SourceDir() / "resources/img/png" / file).string()))
                .convertToFormat(QImage::Format_ARGB32);
        if (icon.isNull())
            continue;
        for (int top = shown.height() - kStatusBarHeight; top + icon.height() <= shown.height(); ++top) {
            for (int left = 0; left + icon.width() <= shown.width(); ++left) {
                bool same = true;
                for (int y = 0; y < icon.height() && same; ++y)
                    for (int x = 0; x < icon.width() && same; ++x)
                        same = qAlpha(icon.pixel(x, y)) != 255 ||
                               (shown.pixel(left + x, top + y) & 0xFFFFFF) == (icon.pixel(x, y) & 0xFFFFFF);
                if (same)
                    return QPoint(left + icon.width() / 2, top + icon.height() / 2);
            }
        }
    }
    return std::nullopt;
}

// The speed test opened from the status bar's network icon marks, in each list, the server the
// terminal is connected to with "(当前)": the broker's feed server among the market servers, its
// trade server among the trade servers, and not a listed server that answers as well but is not in
// use. The lists name that other server first, written after the login so the connections stay.
TEST_F(ShellOnXServer, TheSpeedTestMarksTheServersTheTerminalIsConnectedTo)
{
    AskForTextAudits();
    const std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    const LoopbackListener other(64);
    ASSERT_NE(other.Port(), 0);
    const std::string feedList = "company/1/config/demo/Barfetch.ini";
    const std::string tradeList = "company/1/config/qksvrdemo.ini";
    const std::string feed = WithServerFirst(sandbox.ReadFile(feedList), "stocksvr", "IP", other.Port());
    const std::string trade = WithServerFirst(sandbox.ReadFile(tradeList), "QKGAMESVR", "host", other.Port());
    ASSERT_FALSE(feed.empty() || trade.empty()) << sandbox.ReadFile(feedList) << sandbox.ReadFile(tradeList);
    sandbox.WriteFile(feedList, feed);
    sandbox.WriteFile(tradeList, trade);

    const std::optional<QPoint> icon =
        FindNetworkIcon(WaitForPicture(frame, [](const QImage& shown) { return FindNetworkIcon(shown).has_value(); }));
    ASSERT_TRUE(icon) << "no network icon in the status bar";
    const std::optional<std::string> speedTest =
        ActForNewWindow([&] { display.ClickIn(frame, icon->x(), icon->y()); }, 4, 5'000);
    ASSERT_TRUE(speedTest) << "no speed test\n" << sandbox.RunLog();

    // Each row's cells as the audit lists them: the server's label, its delay, its percentage and
    // its rating.
    const std::string marketLabel = "\u884C\u60C5\u670D\u52A1\u5668"; // 行情服务器
    const std::string tradeLabel = "\u4EA4\u6613\u670D\u52A1\u5668";  // 交易服务器
    const std::string mark = "(\u5F53\u524D)";                        // (当前)
    std::map<std::string, std::string> ratings;                       // label -> rating
    const auto measured = [&] {
        ratings.clear();
        std::string label;
        int cell = 0;
        for (const std::string& text : TextsShownIn("pxr9::login::CDlgTestServerSpeed")) {
            if (text.starts_with(marketLabel) || text.starts_with(tradeLabel)) {
                label = text;
                cell = 0;
            } else if (!label.empty() && ++cell == 3) {
                ratings[label] = text;
            }
        }
        return std::all_of(ratings.begin(), ratings.end(),
                           [](const auto& row) { return row.second.find("---") == std::string::npos; }) &&
               ratings.size() == 4 && ratings[marketLabel + "2"].find(mark) != std::string::npos &&
               ratings[tradeLabel + "2"].find(mark) != std::string::npos;
    };
    bool done = measured();
    for (const pxr9::testing::Deadline deadline(pxr9::testing::kScreenChangeLimitMs); !deadline.Passed() && !done;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
        done = measured();
    }
    std::string shown;
    for (const auto& [label, rating] : ratings)
        shown += label + ": " + rating + "\n";
    EXPECT_NE(ratings[marketLabel + "2"].find(mark), std::string::npos) << shown;
    EXPECT_NE(ratings[tradeLabel + "2"].find(mark), std::string::npos) << shown;
    // The other server was measured and found usable, yet it carries no mark.
    for (const std::string& label : {marketLabel + "1", tradeLabel + "1"}) {
        EXPECT_EQ(ratings[label].find(mark), std::string::npos) << shown;
        EXPECT_NE(ratings[label], "\u4E0D\u53EF\u7528") << shown; // 不可用
    }
    display.Key("Escape");
    EXPECT_TRUE(WaitUntilGone(*speedTest)) << "Escape closes it";
}

// The terminal's links as the status bar tells them: a suite of its own.
class NetworkOnXServer : public TraderOnXServer
{
protected:
    // The lines the network tip shows now (none while it is hidden).
    [[nodiscard]] std::vector<std::string> NetworkTipLines() { return TextsShownIn("CDlgNetTip"); }

    // Waits until the network tip's lines meet the test, doing `act` before each look; whether they
    // did within the limit. `lines` holds the last ones seen.
    [[nodiscard]] bool NetworkTipComesTo(const std::function<bool(const std::vector<std::string>&)>& shows,
                                         std::vector<std::string>& lines, const std::function<void()>& act = {})
    {
        for (const pxr9::testing::Deadline deadline(pxr9::testing::kMenuWindowLimitMs); !deadline.Passed();) {
            if (act)
                act();
            lines = NetworkTipLines();
            if (shows(lines))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
        }
        return false;
    }

    [[nodiscard]] static std::string Joined(const std::vector<std::string>& lines)
    {
        std::string text;
        for (const std::string& line : lines)
            text += line + "\n";
        return text;
    }
};

// The network tip tells only of a link that is down. With every link up, the pointer resting on the
// status bar's network icon brings up the icon's tool tip and no network tip. When the broker's history
// feed (the second feed server) goes down, the pointer on the icon shows the tip: its first line says
// the quote feed is up, its second that the second feed server is reconnecting. The tip stays when
// the pointer leaves the icon; once the history feed is back, it goes by itself.
TEST_F(NetworkOnXServer, TheNetworkTipShowsWhileTheHistoryFeedIsDownAndGoesWhenItIsBack)
{
    AskForTextAudits();
    const std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    ASSERT_TRUE(sandbox.WaitForBrokerOutput(" (quotes)")) << sandbox.BrokerOutput();
    ASSERT_TRUE(sandbox.WaitForBrokerOutput(" (history)")) << sandbox.BrokerOutput();
    const std::optional<QPoint> icon =
        FindNetworkIcon(WaitForPicture(frame, [](const QImage& shown) { return FindNetworkIcon(shown).has_value(); }));
    ASSERT_TRUE(icon) << "no network icon in the status bar";

    const std::optional<std::string> toolTip =
        ActForPopup([&] { display.MoveTo(frame, icon->x(), icon->y()); }, pxr9::testing::kMenuWindowLimitMs);
    ASSERT_TRUE(toolTip) << "nothing came up under the pointer";
    EXPECT_TRUE(NetworkTipLines().empty()) << "every link is up, yet the tip shows:\n" << Joined(NetworkTipLines());

    const std::string quoteFeedUp = "\u884C\u60C5\u670D\u52A1\u56681\u8FDE\u63A5\u6B63\u5E38"; // 行情服务器1连接正常
    const std::string secondFeedDown =
        "\u884C\u60C5\u670D\u52A1\u56682\u91CD\u65B0\u8FDE\u63A5\u4E2D"; // 行情服务器2重新连接中
    EXPECT_EQ("ok", sandbox.Control("feed drop-history"));
    std::vector<std::string> lines;
    int moves = 0;
    const bool told = NetworkTipComesTo(
        [&](const std::vector<std::string>& shown) {
            return shown.size() == 3 && shown[0] == quoteFeedUp && shown[1].starts_with(secondFeedDown);
        },
        lines, [&] { display.MoveTo(frame, icon->x() + ++moves % 2, icon->y()); });
    ASSERT_TRUE(told) << "the tip does not tell of the lost history feed:\n" << Joined(lines) << sandbox.RunLog();
    SavePicture(display.Grab("root"), "x-network-tip-history-feed-down.png");

    // The pointer leaves the icon for the middle of the frame: the tip stays on (the history feed is
    // still down, so nothing is due to take it away) for as long as the test watches it.
    constexpr int kStaysWatchMs = 3000;
    const QSize frameSize = display.Geometry(frame).size();
    display.MoveTo(frame, frameSize.width() / 2, frameSize.height() / 2);
    // Watched on the steady clock: a loaded machine watches as long, not longer in polls.
    for (const pxr9::testing::Deadline watch(kStaysWatchMs); !watch.Passed();) {
        lines = NetworkTipLines();
        ASSERT_EQ(lines.size(), 3u) << "the tip went while the pointer was off the icon";
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    }

    EXPECT_EQ("ok", sandbox.Control("feed restore-history"));
    EXPECT_TRUE(NetworkTipComesTo([](const std::vector<std::string>& shown) { return shown.empty(); }, lines))
        << "the tip stays although every link is back:\n"
        << Joined(lines) << sandbox.BrokerOutput();
}

// A formula with a syntax error: the editor's test names the error in its status line, in each
// interface language ("x:c+;" lacks an operand after the plus).
TEST_F(MessagesOnXServer, TheFormulaEditorsTestNamesTheSyntaxErrorInEachLanguage)
{
    AskForTextAudits();
    const std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    const std::array<const char*, 3> missingOperand{"\u7F3A\u5C11\u64CD\u4F5C\u6570", "\u7F3A\u5C11\u64CD\u4F5C\u6578",
                                                    "Missing operand"};
    const QPoint newFormulaButton(461, 117);
    const QPoint formulaText(295, 384);
    const QPoint testButton(524, 197);
    const QPoint cancelButton(542, 52);
    for (const MenuLanguage& language : kMenuLanguages) {
        SCOPED_TRACE(language.name);
        ChooseLanguage(frame, language.item);
        ActivateQuoteBoard(frame);
        const std::optional<std::string> manager =
            ChooseForNewWindow(frame, language.titles->tools, language.indicatorManagerDowns);
        ASSERT_TRUE(manager) << "no indicator manager\n" << sandbox.RunLog();
        const std::optional<std::string> editor =
            ActForNewWindow([&] { display.ClickIn(*manager, newFormulaButton.x(), newFormulaButton.y()); });
        ASSERT_TRUE(editor) << "no formula editor\n" << sandbox.RunLog();
        ASSERT_TRUE(WaitUntilActive(*editor)) << "the formula editor does not have the keyboard";
        display.Type("BAD"); // into the name box, which has the focus
        display.ClickIn(*editor, formulaText.x(), formulaText.y());
        display.Type("x:c+;");
        const std::string expected = missingOperand[language.titleIndex];
        bool named = false;
        for (const pxr9::testing::Deadline deadline(pxr9::testing::kScreenChangeLimitMs);
             !deadline.Passed() && !named;) {
            display.ClickIn(*editor, testButton.x(), testButton.y());
            const std::vector<std::string> shown = ShownTexts();
            named = std::find(shown.begin(), shown.end(), expected) != shown.end();
            if (!named)
                std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
        }
        EXPECT_TRUE(named) << "the status line does not say " << expected;
        ASSERT_TRUE(CloseWindow(*editor, [&] { display.ClickIn(*editor, cancelButton.x(), cancelButton.y()); }));
        ASSERT_TRUE(CloseWindow(*manager));
    }
}

// The contract terms of gold: the spread row names the broker's spread kind, the trading hours run
// from Sunday to Saturday in the broker's weekday order and the triple swap falls on the broker's
// weekday 3, Wednesday.
TEST_F(QuoteBoardOnXServer, TheContractTermsOfGoldShowTheSpreadAndTheBrokersWeekdays)
{
    AskForTextAudits();
    const std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    ASSERT_TRUE(WaitForBoardRows(frame));
    const std::optional<std::string> dialog = ActForNewWindow([&] {
        OpenBoardGridMenuAt(frame, 2);
        display.Key("Return");
    });
    ASSERT_TRUE(dialog) << "no contract terms";
    const std::vector<std::string> texts = TextsShownIn("CDlgSpecifications");
    const auto valueOf = [&texts](const char* caption) {
        const auto found = std::find(texts.begin(), texts.end(), caption);
        return found != texts.end() && found + 1 != texts.end() ? *(found + 1) : std::string();
    };
    // "基础货币", "点差", "三日利息" and their values.
    ASSERT_EQ(valueOf("\u57FA\u7840\u8D27\u5E01"), "XAU") << "not gold's terms";
    EXPECT_EQ(valueOf("\u70B9\u5DEE"), "\u56FA\u5B9A\u70B9\u5DEE") << "the spread row";
    EXPECT_EQ(valueOf("\u4E09\u65E5\u5229\u606F"), "\u661F\u671F\u4E09") << "the triple swap";
    // The weekday entries of the trading hours ("星期日:00:00-24:00. " and on), in their order.
    std::vector<std::string> weekdays;
    for (const std::string& text : texts) {
        if (text.starts_with("\u661F\u671F") && text.find(':') != std::string::npos)
            weekdays.push_back(text.substr(0, text.find(':')));
    }
    const std::vector<std::string> sundayFirst{"\u661F\u671F\u65E5", "\u661F\u671F\u4E00", "\u661F\u671F\u4E8C",
                                               "\u661F\u671F\u4E09", "\u661F\u671F\u56DB", "\u661F\u671F\u4E94",
                                               "\u661F\u671F\u516D"};
    EXPECT_EQ(weekdays, sundayFirst);
}

// The status bar's trade-message area is the speed-order window's entry. A dropped trade link that
// the session reconnects by itself (here while the broker refuses the new login) is no reason to log
// in again: the same click still shows the speed orders, not the login window.
TEST_F(ShellOnXServer, TheStatusBarsTradeMessagesOpenTheSpeedOrdersAlsoWhileTheTradeSideReconnects)
{
    const std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    const QPoint messages(kStatusBarMessages.x(), display.Geometry(frame).height() - kStatusBarMessages.y());
    const std::optional<std::string> speed = ClickForNewWindow(frame, messages);
    ASSERT_TRUE(speed) << "the trade-message area opened no window\n" << sandbox.RunLog();
    EXPECT_TRUE(HasTitle(*speed, kSpeedOrderTitle));
    SavePicture(display.Grab(*speed), "x-speed-orders.png");
    display.Key("Escape");
    ASSERT_TRUE(WaitUntilGone(*speed));

    EXPECT_EQ("ok", sandbox.Control("refuse-logins"));
    EXPECT_EQ("ok", sandbox.Control("trade drop"));
    ASSERT_TRUE(sandbox.WaitForRunLog("CBrasswickerDlg::OnDisconnect!", 30'000)) << sandbox.RunLog();
    const std::optional<std::string> again = ClickForNewWindow(frame, messages);
    ASSERT_TRUE(again) << "the click opened nothing while the trade side reconnects\n" << sandbox.RunLog();
    EXPECT_TRUE(HasTitle(*again, kSpeedOrderTitle)) << "the reconnect was taken for a login to make again";
}

// The entries of windows no menu offered: the Layouts menu's print set-up (with no printer set up,
// the terminal says so), and on a new page without a quote board the Tools menu's column editor.
TEST_F(ShellOnXServer, TheLayoutsPrintSetUpAndTheToolsColumnEditorOnABoardlessPageOpenTheirWindows)
{
    const std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    const std::optional<std::string> setup = ChooseForNewWindow(frame, kLayoutsMenu, kPrintSetupDowns);
    ASSERT_TRUE(setup) << "the print set-up item opened nothing\n" << sandbox.RunLog();
    SavePicture(display.Grab(*setup), "x-print-setup.png");
    display.Key("Escape");
    EXPECT_TRUE(WaitUntilGone(*setup));

    ChooseFromMenu(frame, kLayoutsMenu, kNewPageDowns);
    const std::optional<std::string> columns = ChooseForNewWindow(frame, kToolsMenu, kEditColumnsDowns);
    ASSERT_TRUE(columns) << "the column editor did not open on the new page\n" << sandbox.RunLog();
    EXPECT_TRUE(HasTitle(*columns, kColumnEditorTitle)) << "another window came up";
    SavePicture(display.Grab(*columns), "x-column-editor-boardless.png");
    display.Key("Escape");
    EXPECT_TRUE(WaitUntilGone(*columns));
}

// A relogin into the other environment builds the menu bar anew: the demo account forced out, the
// trader logs in with a real account number, and the Trade menu's fourth item is the real account's
// customer centre (the demo session's menu would have kept its own items).
TEST_F(WebPagesOnXServer, AReloginIntoTheRealEnvironmentGivesTheTradeMenuTheRealAccountsItems)
{
    sandbox.WriteUserSetting(kRealAccountNumber, "");
    ASSERT_FALSE(LogIn().empty());
    const std::optional<std::string> login = ActForNewWindow([&] { EXPECT_EQ("ok", sandbox.Control("kick 80001 1")); });
    ASSERT_TRUE(login) << "no login window after the forced logout\n" << sandbox.RunLog();
    const std::size_t shown = RunLogCount(kShown);
    TypeLogin(kRealAccountNumber, kRealAccountPassword);
    for (const pxr9::testing::Deadline deadline(60'000); !deadline.Passed() && RunLogCount(kShown) <= shown;) {
        if (!display.FindWindows(kDisclaimerTitle).empty())
            display.Key("Return");
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    }
    ASSERT_GT(RunLogCount(kShown), shown) << sandbox.RunLog();
    const std::optional<std::string> frame = display.WaitForWindow(kProgramTitle);
    ASSERT_TRUE(frame);
    // The broker may remind the real account to bind a bank card first.
    if (const std::optional<std::string> prompt = display.WaitForWindow(kPromptTitle, 3'000)) {
        display.Key("Escape");
        EXPECT_TRUE(WaitUntilGone(*prompt));
    }
    ActivateQuoteBoard(*frame);
    const std::size_t from = sandbox.ReadBrokerOutput();
    const std::optional<std::string> centre =
        ActForNewWindow([&] { ChooseFromMenu(*frame, kTradeMenu, kCustomerCentreDowns); }, 1, 30'000);
    ASSERT_TRUE(centre) << sandbox.RunLog();
    EXPECT_TRUE(ShowsServedPage(*centre, from, "/report/index.do", "zh-CN", "x-relogin-real-customer-centre.png"))
        << sandbox.RunLog();
}

// The shell's keys, its pages and the tiles' order item as a trader meets them: a suite of its own,
// so that no board suite nears the test time limit.
class ShellKeysOnXServer : public QuoteBoardOnXServer
{
protected:
    // Waits until the windows of the class come to show texts (or, with shown false, to show none);
    // whether they did within 10 s.
    [[nodiscard]] bool TextsComeTo(const std::string& windowClass, bool shown)
    {
        for (const pxr9::testing::Deadline deadline(pxr9::testing::kScreenChangeLimitMs); !deadline.Passed();) {
            if (TextsShownIn(windowClass).empty() != shown)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
        }
        return false;
    }

    // Logs in and waits until the default page's chart is drawn; the frame (empty when it failed).
    [[nodiscard]] std::string LogInToTheDrawnChart()
    {
        const std::string frame = LogIn();
        if (frame.empty())
            return frame;
        const auto drawn = [](const QImage& picture) { return ColourCount(picture.copy(kChartArea)) > 200; };
        EXPECT_TRUE(drawn(WaitForPicture(frame, drawn))) << "no chart drawn";
        return frame;
    }
};

// Ctrl+F4, the key the Layouts menu names beside its close-window item, closes the active pane: the
// chart page goes and the quote board stays.
TEST_F(ShellKeysOnXServer, CtrlF4ClosesTheActivePane)
{
    AskForTextAudits();
    const std::string frame = LogInToTheDrawnChart();
    ASSERT_FALSE(frame.empty());
    ASSERT_TRUE(TextsComeTo("CKLineView", true)) << "the chart page shows no texts";
    display.ClickIn(frame, kChartPoint.x(), kChartPoint.y());
    display.Key("ctrl+F4");
    EXPECT_TRUE(TextsComeTo("CKLineView", false)) << "the chart page is still there\n" << sandbox.RunLog();
    SavePicture(display.Grab(frame), "x-ctrl-f4-closed-pane.png");
    EXPECT_FALSE(TextsShownIn("CReportView").empty()) << "the quote board went too";
}

// Ctrl+Alt+X, the key the System menu names beside its exit item, ends the terminal at once in
// order: the session is saved, its latest page among it.
TEST_F(ShellKeysOnXServer, CtrlAltXEndsTheTerminalWithTheSessionSaved)
{
    const std::string frame = LogInToTheDrawnChart();
    ASSERT_FALSE(frame.empty());
    display.ClickIn(frame, kChartPoint.x(), kChartPoint.y());
    display.Key("ctrl+alt+x");
    ASSERT_TRUE(terminal->WaitForExit()) << "the terminal runs on\n" << sandbox.RunLog();
    EXPECT_TRUE(AppearInOrder(sandbox.RunLog(), {"OnClose. latest page saved", "OnClose. gateway logged out",
                                                 "OnClose. configuration saved"}))
        << sandbox.RunLog();
    auto user = OpenStore("80001");
    ASSERT_TRUE(user);
    EXPECT_TRUE(user->LoadLayout(DB_CONFIG_PAGE_LAYOUT, CString(kStoredLatestPage))) << "no latest page stored";
}

// The tiles' order item opens the order dialog on the chosen tile's product: Enter there buys that
// product at market.
TEST_F(ShellKeysOnXServer, TheTilesMenusOrderItemOpensTheOrderDialogOnTheTilesProduct)
{
    const std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    ShowTiles(frame);
    const std::optional<std::string> dialog = ActForNewWindow(
        [&] {
            display.ClickIn(frame, kFirstBoardRow.x(), kFirstBoardRow.y());
            ChooseFromTilesMenu(frame, TilesMenuItem(9));
        },
        1, 10'000);
    ASSERT_TRUE(dialog) << "the order item opened no window\n" << sandbox.RunLog();
    SavePicture(display.Grab(*dialog), "x-tiles-order-item.png");
    display.Key("Return");
    const BrokerBook book = WaitForBook([](const BrokerBook& book) { return !book.positions.empty(); });
    ASSERT_EQ(1u, book.positions.size()) << sandbox.RunLog();
    EXPECT_EQ("XAUUSD", book.positions.front().symbol) << "the first tile's product";
}

// Two brands' terminals in one user's session: the second brand (another window class name and
// another autorun name) starts beside the first instead of handing its start to it, and each writes
// an autorun entry of its own.
TEST_F(ShellKeysOnXServer, AnotherBrandsTerminalStartsBesideTheFirstWithAnAutorunEntryOfItsOwn)
{
    const auto systemSettings = [](const std::string& autorunName) {
        return "[system]\nautorun=1\ntray=0\nlock=0\nautorun_name=" + autorunName + "\n";
    };
    sandbox.WriteFile("config/syssetting.ini", systemSettings("PXR9"));
    sandbox.StartTerminal({}, &display);
    ASSERT_TRUE(display.WaitForWindow(kProgramTitle)) << "no login window";

    const std::string brandFile = "company/1/config/qkclt.ini";
    std::string brand = sandbox.ReadFile(brandFile);
    const std::string ownName = "wndclass-name=PXR9MainFrame";
    ASSERT_NE(std::string::npos, brand.find(ownName));
    brand.replace(brand.find(ownName), ownName.size(), "wndclass-name=OtherBrandFrame");
    sandbox.WriteFile(brandFile, brand);
    sandbox.WriteFile("config/syssetting.ini", systemSettings("Other Brand"));
    TerminalProcess& second = sandbox.StartTerminal({}, &display);

    std::set<long long> programs;
    for (const pxr9::testing::Deadline deadline(pxr9::testing::kScreenChangeLimitMs);
         !deadline.Passed() && programs.size() < 2;) {
        programs.clear();
        for (const std::string& login : display.FindWindows(kProgramTitle))
            programs.insert(display.ProcessOf(login));
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    }
    EXPECT_EQ(2u, programs.size()) << "one login window for each brand\n" << sandbox.RunLog();
    EXPECT_NE(0, programs.count(second.ProcessId())) << "the second brand's terminal shows its own window";

    const std::filesystem::path autostart =
        std::filesystem::path(sandbox.TemporaryFolder()).parent_path() / "home/.config/autostart";
    std::set<std::string> entries;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(autostart, error))
        entries.insert(entry.path().filename().string());
    EXPECT_EQ(2u, entries.size()) << "an autorun entry for each brand";
}

// The first tile's volume box (shown while the trade settings offer quick trading), in the frame.
const QRect kFirstTileVolumeBox(158, 88, 48, 20);

// Digits typed into a tile's volume box stay in it: the box shows them, and neither the keyboard
// wizard nor a hot key takes them.
TEST_F(ShellKeysOnXServer, DigitsTypedIntoATilesVolumeBoxStayInIt)
{
    sandbox.WriteFile("UserData/80001/TradeSetting.ini", "[TradeSet]\nTradeMode=1\n");
    const std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    ShowTiles(frame);
    const QImage before = SettledPicture(frame, kFirstTileVolumeBox);
    display.ClickIn(frame, kFirstTileVolumeBox.center().x(), kFirstTileVolumeBox.center().y());
    display.Key("ctrl+a");
    display.Type("10");
    const QImage typed = WaitForPicture(frame, [&](const QImage& picture) {
        return picture.copy(kFirstTileVolumeBox).convertToFormat(QImage::Format_RGB32) != before;
    });
    SavePicture(typed, "x-tile-volume-typed.png");
    EXPECT_TRUE(display.FindWindows(kKeyWizardTitle).empty()) << "the keyboard wizard took the digits";
    EXPECT_NE(before, typed.copy(kFirstTileVolumeBox).convertToFormat(QImage::Format_RGB32))
        << "the box does not show the digits";
}

// The chart title's price-line button on the default page's chart and on the first of the second
// default page's four charts, and its menu's ask-line item (its first).
const QPoint kPriceLineButton(703, 108);
const QPoint kFourChartsPriceLineButton(369, 418);
// The title of the second default page's first chart.
const QRect kFourChartsFirstTitle(10, 408, 400, 20);

// 价格线 → 买价线 on a page read back from the store turns the ask line off, and 卖价线 on the second
// default page the Layouts menu opens turns the bid line off (each kept off in the user's settings);
// the page read back keeps its tick-list column.
TEST_F(ShellKeysOnXServer, ThePriceLineMenuActsOnTheSecondDefaultPageAndOnAPageReadBack)
{
    AskForTextAudits();
    ASSERT_NO_FATAL_FAILURE(RunOnceToStartWithTheLatestPage());
    const std::string settings = "UserData/80001/setting.ini";
    // Chooses the price-line menu's item (1 the ask line, 2 the bid line) under the button; whether
    // the user's settings then keep that line off.
    const auto lineOff = [&](const std::string& frame, QPoint button, int item, const std::string& picture) {
        const std::string off = item == 1 ? "AskPrice=0" : "BidPrice=0";
        EXPECT_EQ(std::string::npos, sandbox.ReadFile(settings).find(off)) << "the line is off already";
        EXPECT_TRUE(ActForPopup([&] { display.ClickIn(frame, button.x(), button.y()); })) << "no price-line menu";
        for (int down = 0; down < item; ++down)
            display.Key("Down");
        display.Key("Return");
        for (const pxr9::testing::Deadline deadline(pxr9::testing::kScreenChangeLimitMs); !deadline.Passed();) {
            if (sandbox.ReadFile(settings).find(off) != std::string::npos)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
        }
        SavePicture(display.Grab(frame), picture);
        return sandbox.ReadFile(settings).find(off) != std::string::npos;
    };

    const std::string frame = LogInToTheDrawnChart();
    ASSERT_FALSE(frame.empty());
    EXPECT_TRUE(TextsComeTo("CFenbiView", true)) << "the page read back has no tick-list column";
    EXPECT_TRUE(lineOff(frame, kPriceLineButton, 1, "x-price-line-page-read-back.png")) << sandbox.ReadFile(settings);

    display.ClickIn(frame, kChartPoint.x(), kChartPoint.y());
    ChooseFromMenu(frame, kPageMenuWithChart, kSecondDefaultPageDowns);
    ASSERT_TRUE(sandbox.WaitForRunLog("MainView::InitDefaultPage2 start.")) << "no second default page";
    const QImage four = WaitForPicture(frame, [](const QImage& picture) {
        return ColourCount(picture.copy(kFourChartsFirstTitle)) > kWrittenSymbolColours;
    });
    SavePicture(four, "x-second-default-page.png");
    EXPECT_TRUE(lineOff(frame, kFourChartsPriceLineButton, 2, "x-price-line-second-default-page.png"))
        << sandbox.ReadFile(settings);
}

// The broker lists thousands of symbols beside its own and sends their quotes as fast as a busy
// market does: each flush of the terminal's quote store carries more changed codes than it names.
class BusyFeedOnXServer : public TraderOnXServer
{
protected:
    BusyFeedOnXServer()
    {
        brokerArguments = {"--synthetic-symbols", std::to_string(pxr9::sim::SymbolCatalog::MaxSyntheticSymbols()),
                           "--quotes-per-second", "100000"};
    }

    // The live quotes the broker has sent of a symbol up to now.
    [[nodiscard]] long long QuotesSentOf(const std::string& symbol)
    {
        const std::string reply = sandbox.Control("stats " + symbol);
        const std::size_t sent = reply.find("sent=");
        return sent == std::string::npos ? -1 : std::stoll(reply.substr(sent + 5));
    }

    // Waits until the broker has sent quotes of thousands of symbols; whether it did within the limit.
    [[nodiscard]] bool QuotesThousandsOfSymbols()
    {
        for (const pxr9::testing::Deadline deadline(pxr9::testing::kMenuWindowLimitMs); !deadline.Passed();) {
            const std::string reply = sandbox.Control("stats");
            const std::size_t symbols = reply.find("symbols=");
            if (symbols != std::string::npos && std::stoll(reply.substr(symbols + 8)) > 1000)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
        }
        return false;
    }

    // Waits until a tick view shows the text; whether one did within the limit.
    [[nodiscard]] bool TickViewShows(const std::string& text)
    {
        for (const pxr9::testing::Deadline deadline(pxr9::testing::kMenuWindowLimitMs); !deadline.Passed();) {
            const std::vector<std::string> shown = TextsShownIn("CFenbiView");
            if (std::find(shown.begin(), shown.end(), text) != shown.end())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
        }
        return false;
    }

    // The quote board's tab of the stock indices.
    static constexpr QPoint kIndicesTab{236, 730};
    // The quick-trade panel's sell and buy price buttons on the main frame.
    static constexpr QRect kPanelSellPrice{1308, 168, 128, 32};
    static constexpr QRect kPanelBuyPrice{1452, 168, 134, 32};
    // The indices page's first product, "富时中国A50指数", and the broker's code of it.
    static constexpr const char* kFirstIndexName = "\u5BCC\u65F6\u4E2D\u56FDA50\u6307\u6570";
    static constexpr const char* kFirstIndexCode = "CHINA50";
};

// While thousands of quotes a second reach the terminal, the tick view's quick-trade panel keeps
// showing its product's newest sell and buy prices: they move as the broker's quotes of it move.
TEST_F(BusyFeedOnXServer, TheTickViewsTradePanelFollowsTheQuotesOfABusyFeed)
{
    AskForTextAudits();
    const std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    // The board's page of the stock indices lists the synthetic contracts: the terminal asks for
    // their quotes beside those of the page's charts. The chart page's tick view, linked to the
    // board, takes the page's first product.
    display.ClickIn(frame, kIndicesTab.x(), kIndicesTab.y());
    ASSERT_TRUE(TickViewShows(kFirstIndexName)) << "the tick view shows another product";
    const long long sentAtStart = QuotesSentOf(kFirstIndexCode);
    ASSERT_GE(sentAtStart, 0) << sandbox.Control(std::string("stats ") + kFirstIndexCode);
    ASSERT_TRUE(QuotesThousandsOfSymbols()) << sandbox.Control("stats");

    // Every price picture the panel showed, per side, from its first on.
    std::vector<QImage> sells;
    std::vector<QImage> buys;
    const auto note = [](std::vector<QImage>& seen, const QImage& price) {
        if (ColourCount(price) >= kFewColours && std::find(seen.begin(), seen.end(), price) == seen.end())
            seen.push_back(price);
    };
    // A few moves of each side are more than one repaint at the login could show.
    constexpr std::size_t kPricesShown = 4;
    QImage last;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(pxr9::testing::kMenuWindowLimitMs);
    while (std::chrono::steady_clock::now() < giveUp) {
        last = display.Grab(frame).convertToFormat(QImage::Format_RGB32);
        note(sells, last.copy(kPanelSellPrice));
        note(buys, last.copy(kPanelBuyPrice));
        if (sells.size() >= kPricesShown && buys.size() >= kPricesShown)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    }
    SavePicture(last, "x-busy-feed-trade-panel.png");
    EXPECT_GT(QuotesSentOf(kFirstIndexCode), sentAtStart) << "the broker quoted the panel's product meanwhile";
    EXPECT_GE(sells.size(), kPricesShown) << "the sell price stood still";
    EXPECT_GE(buys.size(), kPricesShown) << "the buy price stood still";
}

// The English bar's items, counted with the Down key (separators are skipped): the Charts menu's
// tick chart, the Transaction menu's reports, the Columns menu's contract specification (after the
// withdrawal and the two personal pages: the demo offers no deposit or customer centre), the Tools
// menu's period order and the Help menu's user guide and questions.
constexpr int kChartsTickChartDownsEnglish = 5;
constexpr int kTransactionReportsDownsEnglish = 3;
constexpr int kColumnsContractSpecsDownsEnglish = 4;
constexpr int kToolsPeriodOrderDownsEnglish = 3;
constexpr int kHelpUserGuideDownsEnglish = 1;
constexpr int kHelpQuestionsDownsEnglish = 3;
// The toolbar's live-room button, right of the FAQ button.
const QPoint kToolbarLiveRoom(382, 53);
// The Layouts menu's first default page and its edge-pane submenu with its left and top items.
constexpr int kFirstDefaultPageDowns = 9;
constexpr int kEdgePaneMenuDowns = 11;
constexpr int kEdgeLeftItem = 1;
constexpr int kEdgeTopItem = 4;
// Where a pane at the left or the top edge lies (the default page's board and chart before).
const QRect kLeftEdgePaneArea(20, 300, 300, 300);
const QRect kTopEdgePaneArea(400, 90, 700, 120);
// The Layouts menu's trade-cells item on a page of one pane (its close-window item is greyed there),
// the tiles' menu's K-line item, the chart that takes the board's place on a new page (the whole
// page), and that chart's price-line button.
constexpr int kNewPageTradeCellsDowns = kTradeCellsDowns - 1;
const QPoint kTilesKLineItem = TilesMenuItem(2);
const QRect kNewPageChart(10, 100, 1200, 600);
const QPoint kNewPagePriceLineButton(369, 93);
// The wide default page's tool strip above its charts (across the page): a point that brings it,
// its band, and where its column buttons would stand at its ends; a point in the first chart.
const QPoint kWideStripMiddle(600, 386);
const QRect kWideStrip(0, 390, 1200, 18);
const QRect kWideStripBoardButton(6, 391, 16, 16);
const QRect kWideStripTickButton(1577, 392, 16, 16);
const QPoint kWideFirstChartPoint(300, 480);

// The English bar's items of the charts' kinds, the reports, the contract specification, the period
// order and the Help menu's user guide, questions and online service each do what they name in the
// running terminal (the bar's other items open what the Chinese bars' do, checked above).
TEST_F(ShellOnXServer, TheEnglishMenuBarsChartTransactionColumnToolAndHelpItemsAct)
{
    AskForTextAudits();
    RecordDesktopBrowser();
    sandbox.WriteFile("PXR9-help.pdf", "%PDF-1.4\n");
    const std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    ASSERT_TRUE(WaitForBoardRows(frame));
    ChooseLanguage(frame, kEnglishItem);
    ActivateQuoteBoard(frame);

    // Charts: the tick chart takes the active board's pane; its quote list brings a board back.
    ChooseFromMenu(frame, kChartsMenuEnglish, kChartsTickChartDownsEnglish);
    EXPECT_TRUE(ShownTextsHold("CReportView", [](const std::vector<std::string>& texts) { return texts.empty(); }))
        << "the board's pane shows the chart";
    EXPECT_TRUE(ComesToShowAnyText("CKLineView"));
    ChooseFromMenu(frame, kChartsMenuEnglishBesideAnalysis, kChartsQuoteListDownsEnglish);
    EXPECT_TRUE(BoardShows("Name", true)) << "a quote board again";
    ActivateQuoteBoard(frame);

    // Transaction's reports, the Columns menu's contract specification and the Tools menu's period
    // order open their windows.
    const struct
    {
        const char* name;
        QPoint menu;
        int downs;
    } windows[] = {{"reports", kTransactionMenuEnglish, kTransactionReportsDownsEnglish},
                   {"contract-specs", kColumnsMenuEnglish, kColumnsContractSpecsDownsEnglish},
                   {"period-order", kToolsMenuEnglish, kToolsPeriodOrderDownsEnglish}};
    for (const auto& item : windows) {
        SCOPED_TRACE(item.name);
        const std::optional<std::string> window = ChooseForNewWindow(frame, item.menu, item.downs);
        ASSERT_TRUE(window) << "nothing opened\n" << sandbox.RunLog();
        SavePicture(display.Grab(*window), "x-english-menu-" + std::string(item.name) + ".png");
        if (item.menu == kColumnsMenuEnglish)
            EXPECT_TRUE(ComesToShowAnyText("CDlgSpecifications")) << "the contract table shows";
        display.ClickIn(*window, 60, 8);
        display.Key("Escape");
        if (!WaitUntilGone(*window, 3'000))
            EXPECT_TRUE(CloseByItsBox(*window));
    }

    // Help: the user guide opens in the desktop's viewer, the questions and the online service in
    // its browser.
    const struct
    {
        int downs;
        const char* opened;
    } help[] = {{kHelpUserGuideDownsEnglish, "PXR9-help.pdf"},
                {kHelpQuestionsDownsEnglish, "/pages/faq"},
                {kHelpOnlineServiceDownsEnglish, "/pages/service"}};
    for (const auto& item : help) {
        SCOPED_TRACE(item.opened);
        const std::string opened = ActForDesktopPage([&] { ChooseFromMenu(frame, kHelpMenuEnglish, item.downs); });
        EXPECT_NE(opened.find(item.opened), std::string::npos) << "opened: " << opened << "\n" << sandbox.RunLog();
    }
}

// The shipped brand's live room: its toolbar button (the brand names no show value for it) and the
// News menu's item open the broker's live-room page in the desktop's browser, although the brand's
// live-room switch is off (it takes only the other live-room item out).
TEST_F(WebPagesOnXServer, TheShippedBrandOffersTheLiveRoomOnItsToolbarAndInTheNewsMenu)
{
    RecordDesktopBrowser();
    const std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    SavePicture(display.Grab(frame), "x-live-room-toolbar.png");
    const std::string fromToolbar =
        ActForDesktopPage([&] { display.ClickIn(frame, kToolbarLiveRoom.x(), kToolbarLiveRoom.y()); });
    EXPECT_NE(fromToolbar.find("/pages/live-room"), std::string::npos) << "toolbar: " << fromToolbar;
    const std::string fromMenu = ActForDesktopPage([&] { ChooseFromMenu(frame, kNewsMenu, kNewsLiveRoomDowns); });
    EXPECT_NE(fromMenu.find("/pages/live-room"), std::string::npos) << "News menu: " << fromMenu;
    if (!fromMenu.empty())
        EXPECT_FALSE(ExpectBrokerServes(fromMenu, "zh-CN").empty());
}

// The Layouts menu's edge panes: Left puts a new empty pane at the page's left edge, Top at its top
// edge (the default page's board, which stood at the left and the top, moves right and down).
TEST_F(ShellOnXServer, TheLeftAndTopEdgePanesStandLeftOfAndAboveThePage)
{
    const std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    ASSERT_TRUE(WaitForBoardRows(frame));
    const struct
    {
        const char* name;
        int item;
        QRect emptyPart; // in the frame: where the new pane lies and the page did before
    } edges[] = {{"left", kEdgeLeftItem, kLeftEdgePaneArea}, {"top", kEdgeTopItem, kTopEdgePaneArea}};
    for (const auto& edge : edges) {
        SCOPED_TRACE(edge.name);
        ActivateQuoteBoard(frame);
        ASSERT_GT(ColourCount(display.Grab(frame).copy(edge.emptyPart)), 8u) << "the page shows there first";
        ChooseFromMenuPath(frame, kLayoutsMenu, {kEdgePaneMenuDowns, edge.item});
        const QImage picture =
            WaitForPicture(frame, [&](const QImage& shown) { return ColourCount(shown.copy(edge.emptyPart)) <= 2; });
        SavePicture(picture, "x-edge-pane-" + std::string(edge.name) + ".png");
        EXPECT_LE(ColourCount(picture.copy(edge.emptyPart)), 2u) << "the empty pane lies there";
        // The default page comes back for the next edge (the empty pane active: no chart's menu).
        display.ClickIn(frame, edge.emptyPart.center().x(), edge.emptyPart.center().y());
        ChooseFromMenu(frame, kLayoutsMenu, kFirstDefaultPageDowns);
        ASSERT_TRUE(WaitForBoardRows(frame));
    }
}

// On a page made with the new-page command, the chart put on it (from the tiles made there)
// switches its price lines: the price-line menu's ask-line item turns the ask line off in the
// user's settings.
TEST_F(ShellKeysOnXServer, ThePriceLineMenuActsOnTheChartOfANewPage)
{
    AskForTextAudits();
    const std::string settings = "UserData/80001/setting.ini";
    const std::string frame = LogInToTheDrawnChart();
    ASSERT_FALSE(frame.empty());
    display.ClickIn(frame, kChartPoint.x(), kChartPoint.y());
    ChooseFromMenu(frame, kPageMenuWithChart, kNewPageDowns);
    ASSERT_TRUE(ShownTextsHold("CKLineView", [](const std::vector<std::string>& texts) { return texts.empty(); }))
        << "the new page shows no chart";
    ChooseFromMenu(frame, kLayoutsMenu, kNewPageTradeCellsDowns);
    ASSERT_TRUE(ComesToShowAnyText("CReportView")) << "the new page's board";
    ChooseFromTilesMenu(frame, kTilesKLineItem);
    ASSERT_TRUE(ComesToShowAnyText("CKLineView")) << "the tile's product in a chart";
    const QImage drawn =
        WaitForPicture(frame, [](const QImage& picture) { return ColourCount(picture.copy(kNewPageChart)) > 200; });
    SavePicture(drawn, "x-new-page-chart.png");
    ASSERT_EQ(std::string::npos, sandbox.ReadFile(settings).find("AskPrice=0")) << "the line is off already";
    ASSERT_TRUE(ActForPopup([&] { display.ClickIn(frame, kNewPagePriceLineButton.x(), kNewPagePriceLineButton.y()); }))
        << "no price-line menu";
    display.Key("Down");
    display.Key("Return");
    for (const pxr9::testing::Deadline deadline(pxr9::testing::kScreenChangeLimitMs);
         !deadline.Passed() && sandbox.ReadFile(settings).find("AskPrice=0") == std::string::npos;)
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    EXPECT_NE(std::string::npos, sandbox.ReadFile(settings).find("AskPrice=0")) << sandbox.ReadFile(settings);
}

// The wide default page has its board above the charts and no tick list: its tool strip offers no
// column button, and a click where the board's would stand leaves the board shown on the next
// default page.
TEST_F(ShellKeysOnXServer, TheWideDefaultPagesToolStripOffersNoColumnButtons)
{
    AskForTextAudits();
    const std::string settings = "UserData/80001/setting.ini";
    const std::string frame = LogInToTheDrawnChart();
    ASSERT_FALSE(frame.empty());
    display.ClickIn(frame, kChartPoint.x(), kChartPoint.y());
    ChooseFromMenu(frame, kPageMenuWithChart, kSecondDefaultPageDowns);
    ASSERT_TRUE(sandbox.WaitForRunLog("MainView::InitDefaultPage2 start.")) << "no second default page";
    WaitForPicture(frame, [](const QImage& picture) {
        return ColourCount(picture.copy(kFourChartsFirstTitle)) > kWrittenSymbolColours;
    });
    // The strip comes under the pointer along the charts' top edge.
    const auto stripShown = [](const QImage& picture) {
        return PixelsOf(picture.copy(kWideStrip), kStripBackground) > kWideStrip.width() * 4;
    };
    QImage strip;
    for (int attempt = 0; attempt < 5 && !stripShown(strip); ++attempt) {
        display.MoveTo(frame, kWideStripMiddle.x(), kWideStripMiddle.y() + 60);
        display.MoveTo(frame, kWideStripMiddle.x(), kWideStripMiddle.y());
        strip = WaitForPicture(frame, stripShown);
    }
    SavePicture(strip, "x-wide-default-page-strip.png");
    ASSERT_TRUE(stripShown(strip)) << "no tool strip";
    for (const QRect& place : {kWideStripBoardButton, kWideStripTickButton})
        EXPECT_EQ(place.width() * place.height(), PixelsOf(strip.copy(place), kStripBackground))
            << "a column button is drawn at " << place.x();
    display.ClickIn(frame, kWideStripBoardButton.center().x(), kWideStripBoardButton.center().y());
    display.ClickIn(frame, kWideFirstChartPoint.x(), kWideFirstChartPoint.y());
    ChooseFromMenu(frame, kPageMenuWithChart, kFirstDefaultPageDowns);
    ASSERT_TRUE(WaitForBoardRows(frame)) << "the default page's board is shown";
    EXPECT_EQ(std::string::npos, sandbox.ReadFile(settings).find("ReportViewShow=0")) << sandbox.ReadFile(settings);
}

} // namespace
} // namespace pxr9::app::testing
