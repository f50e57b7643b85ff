// The title bar's actions: the click dispatch of its buttons, its drop-down menus and the captions
// of the period and bar style buttons, which follow the K-line chart.

#include "charts/widgets/TitleWnd.h"

#include "workspace/MainView.h"
#include "charts/widgets/ChartIndicatorNames.h"
#include "charts/widgets/ChartLineSwitches.h"
#include "charts/widgets/MinuteType.h"
#include "charts/widgets/PriceLineMenu.h"
#include "charts/widgets/TitleBarPage.h"
#include "charts/widgets/TitleRowTable.h"
#include "charts/widgets/ToolsWnd.h"
#include "foundation/UserSetting.h"
#include "foundation/UserUsageHabit.h"
#include "foundation/ClientConfig.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/Menu.h"
#include "ui/IndicatorMenus.h"
#include "ui/LangPublic.h"
#include "ui/VirtualScreen.h"

namespace pxr9::widgets {

namespace {

constexpr int kLinkMenuItem = 26; // dispatches as 25
// Like the link item, the collapse items carry the dispatch id plus one: 38 reaches OnButtonClick
// as 37 (left pane) and 39 as 38 (right pane).
constexpr int kLeftCollapseMenuItem = 38;
constexpr int kRightCollapseMenuItem = 39;
constexpr UINT kLinkText = 10908;
constexpr UINT kLeftCollapseText = 10880;
constexpr UINT kRightCollapseText = 10876;
// The block key ShowProductMenu watches for, because the entries inserted after this block are
// placed differently.
constexpr int kCustomDaysBlock = 0x080303;

// Parallel to kLineStyleCommands: the same index must mean the same style in both arrays, since
// LineStyleText finds the index in one and reads the other. A style added to or moved in one has
// to change in both.
constexpr UINT kLineStyleTexts[7] = {7519, 62054, 62058, 62062, 62066, 62070, 62074};

constexpr UINT kInformationBarText = 31000;
constexpr UINT kPeriodBarText = 31001;
constexpr UINT kRefreshDataText = 11008;

constexpr UINT kMainIndicatorsText = 20748;
constexpr UINT kSubIndicatorsText = 20752;
constexpr UINT kSelectedIndicatorsText = 20756;

// The indicator menu of the chart mode. The K-line chart offers every main-chart, sub-chart and
// ticked indicator and the user's own formulas; the intraday and tick charts, which draw no
// main-chart indicator, offer the sub-chart and ticked ones of their name list and the user's own
// (the name list limits the shipped formulas only: see `PassesNameList`). False (no menu) in any
// other mode.
bool BuildIndicatorMenuOfMode(CMenu& menu, CMainView& mainView, int chartMode)
{
    // Any other mode is turned down before the popup is created, so on false the caller holds no
    // menu to open.
    const bool kline = chartMode == charts::kChartModeKLine;
    if (!kline && chartMode != charts::kChartModeIntraday && chartMode != charts::kChartModeTick) {
        return false;
    }
    const std::vector<CString>* names = charts::IndicatorNamesOfMode(chartMode);
    menu.CreatePopupMenu();
    // One placeholder for each entry filled in below. The K-line chart uses positions 0 main, 1
    // sub, 2 ticked, 3 own formulas; the intraday and tick charts have no main entry, so sub is 0,
    // ticked 1 and own 2. This count has to match the number of build calls that follow.
    const int positions = kline ? 4 : 3;
    for (int position = 0; position < positions; ++position) {
        menu.AppendMenu(MF_STRING, 0, L"");
    }
    int position = 0;
    if (kline) {
        mainView.BuildIndicatorMenu(&menu, position++, true, false, LoadLangText(kMainIndicatorsText), nullptr);
    }
    mainView.BuildIndicatorMenu(&menu, position++, false, false, LoadLangText(kSubIndicatorsText), names);
    mainView.BuildIndicatorMenu(&menu, position++, false, true, LoadLangText(kSelectedIndicatorsText), names);
    // The last placeholder: position is 3 on the K-line chart and 2 on the others, because the
    // calls above have advanced it. It needs no further increment.
    mainView.BuildIndicatorSubMenu(&menu, position);
    return true;
}

// The overflow menu's picture resource of a row button id (page right and left, zoom out and in,
// cross-hair, drawing tools); 0 for none.
UINT MenuBitmapOfButton(int id)
{
    // The same action has a separate id in each chart's row, so ids share a picture: 15 on the
    // K-line chart and 28 on the tick chart both give 608. An id that is not listed gives 0, which
    // GetMenuBitmap then looks up like any other resource.
    switch (id) {
    case 15:
    case 28:
        return 608;
    case 16:
    case 29:
        return 607;
    case 17:
    case 30:
        return 609;
    case 18:
    case 31:
        return 610;
    case 21:
    case 27:
    case 34:
        return 670;
    case 26:
        return 606;
    default:
        return 0;
    }
}

// The overflow menu's caption of a row button: its tool tip's text, but the zoom-out and drawing
// buttons (and the K-line row's right blank space) are named by their record.
UINT OverflowText(int chartMode, int id, UINT recordText)
{
    if (id == 17 || id == 30 || id == 31 || id == 26 || (id == 36 && chartMode == charts::kChartModeKLine)) {
        return recordText;
    }
    const UINT tip = TitleButtonTip(id);
    // A tip of 0 means the button has no tool tip text, so the record's own text keeps the menu
    // entry from losing its caption.
    return tip != 0 ? tip : recordText;
}

// The row buttons that act on a chart: which chart and what they do to it.
struct RowChartAction
{
    int id;
    int chartMode;
    TitleChartAction action;
};

// Each id occurs once and belongs to one chart, so RunChartAction can stop at its first match.
// Equal actions on two charts need two rows: zooming out is 17 on the K-line chart and 30 on the
// tick chart.
constexpr RowChartAction kRowChartActions[] = {
    {15, charts::kChartModeKLine, TitleChartAction::PageForward},
    {16, charts::kChartModeKLine, TitleChartAction::PageBack},
    {17, charts::kChartModeKLine, TitleChartAction::ZoomOut},
    {18, charts::kChartModeKLine, TitleChartAction::ZoomIn},
    {21, charts::kChartModeKLine, TitleChartAction::CrossHair},
    {27, charts::kChartModeIntraday, TitleChartAction::CrossHair},
    {28, charts::kChartModeTick, TitleChartAction::PageForward},
    {29, charts::kChartModeTick, TitleChartAction::PageBack},
    {30, charts::kChartModeTick, TitleChartAction::ZoomOut},
    {31, charts::kChartModeTick, TitleChartAction::ZoomIn},
    {34, charts::kChartModeTick, TitleChartAction::CrossHair},
};

// The commands do not rise with the style, so the style is found by search and not by subtraction:
// 33480 stands at index 3 and gives text 62062, while 33474 stands at index 4. A command that is
// not in the table gives an empty text.
CString LineStyleText(UINT command)
{
    for (std::size_t style = 0; style < std::size(kLineStyleCommands); ++style) {
        if (kLineStyleCommands[style] == command) {
            return LoadLangText(kLineStyleTexts[style]);
        }
    }
    return {};
}

} // namespace

// The result depends on the flags. With TPM_RETURNCMD it is the chosen command, or 0 when the menu
// is dismissed; without it the choice goes to the owner as WM_COMMAND and the result names no
// command. A button without a window or a null owner gives 0 and no menu opens.
UINT CTitleWnd::TrackUnder(CMenu& menu, CPngButtonEx& button, UINT flags, CWnd* owner) const
{
    if (button.GetSafeHwnd() == nullptr || owner == nullptr) {
        return 0;
    }
    // TrackPopupMenu takes screen coordinates, which GetWindowRect already delivers. A button
    // whose rectangle ends at y = 60 gets its menu at y = 61, aligned with the button's left edge.
    CRect rect;
    button.GetWindowRect(&rect);
    return menu.TrackPopupMenu(flags, rect.left, rect.bottom + 1, owner);
}

// The value is kept per chart number. A missing or out-of-range setting comes back as -1, which
// the overflow menu compares with its record ids, so that no period entry is checked.
int CTitleWnd::SavedMinuteType() const
{
    if (m_pPage == nullptr) {
        return -1;
    }
    const int saved = CUserUsageHabit::GetInstance()->GetChartInt(m_pPage->TitleChartNumber(), L"MinuteType", -1);
    return saved >= 1 && saved <= kMinuteTypeCount ? saved : -1;
}

void CTitleWnd::SaveMinuteType(int minuteType) const
{
    if (m_pPage != nullptr) {
        CUserUsageHabit::GetInstance()->SetChartInt(m_pPage->TitleChartNumber(), L"MinuteType", minuteType);
    }
}

// The common entry for row clicks, overflow choices, period menu choices and the restored period.
// The page is checked here once, and the private helpers ShowChart and RunChartAction use it
// without checking again.
void CTitleWnd::OnButtonClick(int id)
{
    if (m_pPage == nullptr) {
        return;
    }
    switch (id) {
    case 0:
    case static_cast<int>(kTitleOverflowButtonId):
        ShowOverflowMenu();
        return;
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
        // The marks of the other buttons in the shown row are cleared first; SelectPeriod then
        // sets the chart's period and saves the choice.
        ReleaseOtherButtons(ChartMode(), id);
        SelectPeriod(id);
        return;
    // Nothing is saved and no button is released here, because the count is still unknown: the
    // page only receives the command for the custom period.
    case kMinuteTypeCustom:
        PostToPage(WM_COMMAND, kCmdCustomPeriod);
        return;
    case kMinuteTypeIntraday:
        ShowChart(kMinuteTypeIntraday, charts::kChartModeIntraday);
        return;
    case kMinuteTypeTick:
        ShowChart(kMinuteTypeTick, charts::kChartModeTick);
        return;
    case 25:
        PostToPage(WM_COMMAND, kCmdPageLinkage);
        return;
    case 26:
        PostToPage(WM_COMMAND, kCmdDrawingPalette);
        return;
    case 37:
        PostToPage(kTitleLeftCollapseMessage);
        return;
    case 38:
        PostToPage(kTitleRightCollapseMessage);
        return;
    case 36:
        // The right blank space is the side toolbar's switch: it turns it over on every chart page.
        if (const HWND toolbar = CMainView::GetToolWindowHandle(); toolbar != nullptr) {
            ::PostMessage(toolbar, CToolsWnd::kButtonCommandMessage, pxr9::charts::kToolRightSpace, 0);
        }
        return;
    default:
        // The remaining ids are chart actions. The result is dropped, so an id that is not in the
        // action table has no effect.
        RunChartAction(id);
        return;
    }
}

// The marks are released twice because ChartMode() is read anew each time: the first call clears
// the row of the chart being left, the second the row of the chart shown after the switch. The
// caller must have checked the page.
void CTitleWnd::ShowChart(int minuteType, int chartMode)
{
    ReleaseOtherButtons(ChartMode(), minuteType);
    m_pPage->TitleSwitchChart(chartMode);
    SaveMinuteType(minuteType);
    ReleaseOtherButtons(ChartMode(), minuteType);
}

// True means that the id was recognised, not that something happened: id 17 while the tick chart
// is shown returns true without touching either chart.
bool CTitleWnd::RunChartAction(int id)
{
    for (const RowChartAction& entry : kRowChartActions) {
        if (entry.id != id) {
            continue;
        }
        // A hidden chart is not worked from the bar: the page's commands for it (9515 .. 9518)
        // would otherwise scroll or zoom a chart the trader does not see.
        if (entry.chartMode == ChartMode()) {
            m_pPage->TitleChartAction(entry.chartMode, entry.action);
        }
        return true;
    }
    return false;
}

// Null covers two cases: the id has no picture, or its resource is not in the map because the
// picture was not found.
const CBitmap* CTitleWnd::GetMenuBitmap(int id) const
{
    const UINT resource = MenuBitmapOfButton(id);
    const auto it = m_menuBitmaps.find(resource);
    return it != m_menuBitmaps.end() ? it->second.get() : nullptr;
}

// Each entry's command is its dispatch id plus one, and the end of the function takes the one off
// again. TrackPopupMenu returns 0 for a dismissed menu, so the shift keeps every dispatch id, 0
// included, apart from that result.
void CTitleWnd::ShowOverflowMenu()
{
    if (m_pScreen == nullptr) {
        return;
    }
    CMenu menu;
    menu.CreatePopupMenu();
    const int saved = SavedMinuteType();
    const int mode = ChartMode();
    const std::span<const TitleButtonDef> table = TableOfMode(mode);
    // The row's records from the first one the level hides (the limit is the row's length plus three).
    const int firstHidden = OverflowLimit(mode) - m_nOverflowLevel;
    for (int index = std::max(firstHidden, 0); index < static_cast<int>(table.size()); ++index) {
        const TitleButtonDef& record = table[static_cast<std::size_t>(index)];
        menu.AppendMenu(MF_STRING | (saved == record.id ? MF_CHECKED : MF_UNCHECKED),
                        static_cast<UINT_PTR>(record.id + 1),
                        LoadLangText(OverflowText(mode, record.id, record.menuText)));
        if (const CBitmap* picture = GetMenuBitmap(record.id); picture != nullptr) {
            menu.SetMenuItemBitmaps(static_cast<UINT>(record.id + 1), MF_BYCOMMAND, picture, picture);
        }
    }
    // The link entry joins the menu from level 3 on, while the two collapse entries below are
    // there from level 1. Their order in the menu is therefore the reverse of the order in which
    // they are added as the level rises.
    if (m_nOverflowLevel > 2) {
        const bool linked = m_pPage != nullptr && m_pPage->TitlePageLinked();
        menu.AppendMenu(MF_STRING | (linked ? MF_CHECKED : MF_UNCHECKED), kLinkMenuItem, LoadLangText(kLinkText));
    }
    if (m_nOverflowLevel > 0) {
        menu.AppendMenu(MF_STRING, kLeftCollapseMenuItem, LoadLangText(kLeftCollapseText));
        menu.AppendMenu(MF_STRING, kRightCollapseMenuItem, LoadLangText(kRightCollapseText));
    }
    // The bar has no window of its own, so the point takes two conversions: from the bar to the
    // screen control's client area, then to desktop coordinates. A bar 800 wide and 28 high starts
    // from (770, 28), near its right end on its lower edge.
    CPoint point(m_width - 30, m_height);
    point = m_pScreen->ChildToClient(this, point.x, point.y);
    m_pScreen->ClientToScreen(&point);
    const UINT chosen = menu.TrackPopupMenu(TPM_RETURNCMD | TPM_NONOTIFY, point.x, point.y, m_pScreen);
    if (chosen == 0) {
        return;
    }
    OnButtonClick(static_cast<int>(chosen) - 1);
}

// The texts are rebuilt on both paths, so a refresh also picks up changed texts before the caption
// is taken from them. The minute type itself is the menu command, with no shift, which works
// because the types start at 1 and 0 stays free for a dismissed menu.
void CTitleWnd::ShowPeriodMenu(bool refreshOnly)
{
    m_period.RebuildTexts();
    CMenu menu;
    menu.CreatePopupMenu();
    for (const auto& [minuteType, text] : m_period.Texts()) {
        menu.AppendMenu(MF_STRING | (minuteType == m_period.Current() ? MF_CHECKED : MF_UNCHECKED),
                        static_cast<UINT_PTR>(minuteType), text);
    }
    if (refreshOnly) {
        m_period.RefreshCaption();
        SetButtonCaption(m_periodButton, m_period.Caption());
        return;
    }
    const UINT chosen = TrackUnder(menu, m_periodButton, TPM_RETURNCMD | TPM_NONOTIFY, m_pScreen);
    if (chosen == 0) {
        return;
    }
    const int minuteType = static_cast<int>(chosen);
    // The action runs first and the caption is set last, so the chosen entry wins over a caption
    // set during the click. The custom entry is taken over here as well, whatever becomes of its
    // dialog; RestorePeriodCaption brings the earlier period back after a cancel.
    OnButtonClick(minuteType);
    m_period.Choose(minuteType);
    SetButtonCaption(m_periodButton, m_period.Caption());
}

// The range ends at the tick chart and so leaves out the custom period, 14: replaying that one as
// a click would ask the page for the custom-period command instead of restoring a chart.
void CTitleWnd::RestorePeriod(int minuteType)
{
    if (minuteType < 1 || minuteType > kMinuteTypeTick) {
        return;
    }
    m_period.RebuildTexts();
    OnButtonClick(minuteType);
    m_period.Choose(minuteType);
    SetButtonCaption(m_periodButton, m_period.Caption());
}

void CTitleWnd::UpdatePeriodCaption()
{
    // Rebuilds the texts and refreshes the current caption before the mode below selects its
    // entry. In a mode without a case that refreshed caption stays.
    ShowPeriodMenu(true);
    if (m_pPage == nullptr) {
        return;
    }
    switch (ChartMode()) {
    case charts::kChartModeKLine:
        // The chart's own count: a page restored with a custom period shows it before any change.
        SetKLinePeriodCaption(m_pPage->TitleKLineType(), m_pPage->TitleCustomCount());
        break;
    case charts::kChartModeIntraday:
        m_period.Choose(kMinuteTypeIntraday);
        SetButtonCaption(m_periodButton, m_period.Caption());
        break;
    case charts::kChartModeTick:
        m_period.Choose(kMinuteTypeTick);
        SetButtonCaption(m_periodButton, m_period.Caption());
        break;
    default:
        break;
    }
}

void CTitleWnd::SetKLinePeriodCaption(int klineType, int count)
{
    // The caller may come before any period menu or refresh has filled the texts, so they are
    // built on first need.
    if (m_period.Texts().empty()) {
        m_period.RebuildTexts();
    }
    m_period.SetKLinePeriod(klineType, count);
    SetButtonCaption(m_periodButton, m_period.Caption());
}

void CTitleWnd::RestorePeriodCaption()
{
    m_period.Restore();
    SetButtonCaption(m_periodButton, m_period.Caption());
}

// A negative type means that the minute type has no K-line period. It is dropped before the page
// or the saved setting changes, so the two do not drift apart through this call.
void CTitleWnd::SelectPeriod(int minuteType)
{
    const int klineType = KLineTypeOfMinuteType(minuteType);
    if (klineType < 0 || m_pPage == nullptr) {
        return;
    }
    m_pPage->TitleSetKLineType(klineType);
    SaveMinuteType(minuteType);
}

// Clears marks but sets none: the button with this id keeps whatever state it had, and
// UpdateCheckedButtons derives the marks from the page. Buttons that were already clear are not
// invalidated, which saves repaints.
void CTitleWnd::ReleaseOtherButtons(int chartMode, int id)
{
    if (m_pScreen == nullptr) {
        return;
    }
    for (const auto& button : GetRow(chartMode)) {
        if (button->m_nButtonId != id && button->m_bSelected) {
            button->m_bSelected = FALSE;
            m_pScreen->InvalidateChild(0, button.get());
        }
    }
}

void CTitleWnd::UpdateCheckedButtons()
{
    if (m_pPage == nullptr || m_pScreen == nullptr) {
        return;
    }
    const int minuteType = MinuteTypeOfKLineType(m_pPage->TitleKLineType());
    // A K-line type without a period button of its own maps to 0, and the custom button is checked
    // in its place.
    const int checkedPeriod = minuteType == 0 ? kMinuteTypeCustom : minuteType;
    const bool palette = m_pPage->TitleDrawingPaletteShown();
    // The K-line row checks its chart's period as well; the other rows only the drawing tools.
    for (const int mode : {charts::kChartModeKLine, charts::kChartModeIntraday, charts::kChartModeTick}) {
        for (const auto& button : GetRow(mode)) {
            const int id = button->m_nButtonId;
            const bool period = mode == charts::kChartModeKLine && id == checkedPeriod;
            const BOOL checked = period || (id == 26 && palette) ? TRUE : FALSE;
            // The state is compared before it is written, so repeated calls with nothing changed
            // cause no repaint. Rows of hidden charts are updated too and are already right when
            // their chart is shown.
            if (checked != button->m_bSelected) {
                button->m_bSelected = checked;
                m_pScreen->InvalidateChild(0, button.get());
            }
        }
    }
}

void CTitleWnd::ShowLineTypeMenu(bool refreshOnly)
{
    if (refreshOnly) {
        SetButtonCaption(m_lineStyle, LineStyleText(m_nLineStyleCommand));
        return;
    }
    CMenu menu;
    menu.CreatePopupMenu();
    for (const UINT command : kLineStyleCommands) {
        menu.AppendMenu(MF_STRING | (command == m_nLineStyleCommand ? MF_CHECKED : MF_UNCHECKED), command,
                        LineStyleText(command));
    }
    const UINT chosen = TrackUnder(menu, m_lineStyle, TPM_RETURNCMD | TPM_NONOTIFY, m_pScreen);
    if (chosen == 0) {
        return;
    }
    // The bar's own state and caption change before the page is told, so both already show the new
    // style while the page carries out the command.
    m_nLineStyleCommand = chosen;
    SetButtonCaption(m_lineStyle, LineStyleText(chosen));
    if (m_pPage != nullptr) {
        m_pPage->TitleLineTypeCommand(chosen);
    }
}

// The way from the chart to the bar: it records the style and its caption without sending a
// command, unlike a choice in the menu. Style 3 becomes command 33480; a style outside 0 .. 6
// leaves the present one in place.
void CTitleWnd::SetLineTypeCaption(int style)
{
    if (style < 0 || style >= static_cast<int>(std::size(kLineStyleCommands))) {
        return;
    }
    const UINT command = kLineStyleCommands[style];
    m_nLineStyleCommand = command;
    SetButtonCaption(m_lineStyle, LineStyleText(command));
}

void CTitleWnd::ShowProductMenu(bool refreshOnly)
{
    RebuildBlockSets();
    if (refreshOnly) {
        return;
    }
    CMenu menu;
    menu.CreatePopupMenu();
    bool customDaysInserted = false;
    bool watchListInserted = false;
    for (const int blockKey : m_blocks.MenuBlocks()) {
        CMenu block;
        block.CreatePopupMenu();
        // The product's value serves as the menu command, so a product listed in several blocks is
        // checked in each of them and leads to the same symbol from any of them.
        for (const BlockProduct& product : m_blocks.MenuSets().at(blockKey)) {
            block.AppendMenu(MF_STRING | (product.value == m_nProductCode ? MF_CHECKED : MF_UNCHECKED),
                             static_cast<UINT_PTR>(product.value), product.name);
        }
        // The watch list stays last and the custom-days category just before it.
        const int count = menu.GetMenuItemCount();
        int position = count;
        if (customDaysInserted) {
            position = count - 2;
        } else if (watchListInserted) {
            position = count - 1;
        }
        const CString name = CClientConfig::GetInstance()->GetBlockNameById(blockKey);
        // Detach hands the submenu to the parent menu, which destroys it with itself; without it
        // the local CMenu would destroy the handle at the end of this pass. The lower bound
        // matters when one entry exists and the position comes out as 1 - 2 = -1, which as an
        // unsigned position would append instead of inserting at the front.
        menu.InsertMenu(static_cast<UINT>(std::max(position, 0)), MF_BYPOSITION | MF_POPUP,
                        reinterpret_cast<UINT_PTR>(block.Detach()), name);
        customDaysInserted = customDaysInserted || blockKey == kCustomDaysBlock;
        watchListInserted = watchListInserted || blockKey == kWatchListBlock;
    }
    const UINT chosen = TrackUnder(menu, m_product, TPM_RETURNCMD | TPM_NONOTIFY, m_pScreen);
    if (chosen == 0 || m_pPage == nullptr) {
        return;
    }
    m_pPage->TitleShowSymbol(static_cast<int>(chosen));
    SwitchProduct(static_cast<int>(chosen));
}

void CTitleWnd::ShowPriceLineMenu()
{
    if (m_pPage == nullptr) {
        return;
    }
    CMenu menu;
    BuildPriceLineMenu(menu, CLangPublic::CurrentLanguage());
    const auto check = [&menu](UINT command, bool on) {
        menu.CheckMenuItem(command, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
    };
    // The process-wide price-line switches, as the charts draw them.
    const pxr9::charts::ChartLineSwitches& switches = pxr9::charts::LineSwitches();
    check(kCmdAskLine, switches.askPrice != 0);
    check(kCmdBidLine, switches.bidPrice != 0);
    check(kCmdAverageLine, switches.dealAverageLine != 0);
    check(kCmdDealLine, switches.dealLine != 0);
    // These two entries are removed in every chart mode. Removal is by command, so the positions
    // of the entries around them do not matter.
    menu.DeleteMenu(kCmdPositionLine, MF_BYCOMMAND);
    menu.DeleteMenu(kCmdPendingLine, MF_BYCOMMAND);
    if (ChartMode() != charts::kChartModeKLine) {
        menu.DeleteMenu(kCmdDealLine, MF_BYCOMMAND);
        menu.DeleteMenu(kCmdAverageLine, MF_BYCOMMAND);
    }
    // Without TPM_RETURNCMD the chosen switch goes to the page's window as WM_COMMAND, so nothing
    // is evaluated here.
    TrackUnder(menu, m_priceLine, 0, m_pPage->TitlePageWindow());
}

void CTitleWnd::ShowIndicatorMenu()
{
    CMainView* mainView = CMainView::GetMainView();
    if (m_pPage == nullptr || mainView == nullptr) {
        return;
    }
    CMenu menu;
    if (BuildIndicatorMenuOfMode(menu, *mainView, ChartMode())) {
        // The indicator commands are handled by the page's window as well, hence its window as
        // owner and no returned command.
        TrackUnder(menu, m_indicator, 0, m_pPage->TitlePageWindow());
    }
}

void CTitleWnd::ShowChartMenu()
{
    if (m_pPage == nullptr || m_pScreen == nullptr) {
        return;
    }
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, kCmdInformationBar, LoadLangText(kInformationBarText));
    // The check mark is fixed: the menu comes from a right click on this bar, so the bar is
    // showing when it opens.
    menu.AppendMenu(MF_STRING | MF_CHECKED, kCmdPeriodBar, LoadLangText(kPeriodBarText));
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING, kCmdRefreshData, LoadLangText(kRefreshDataText));
    POINT cursor{};
    GetCursorPos(&cursor);
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, cursor.x, cursor.y, m_pPage->TitlePageWindow());
}

} // namespace pxr9::widgets
