#include "tradelists/DlgIndent.h"

#include "tradelists/ListFormat.h"
#include "tradelists/ListGridStyle.h"

#include "workspace/DragWnd.h"
#include "workspace/PaneManager.h"
#include "foundation/ClientConfig.h"
#include "foundation/ColorManager.h"
#include "foundation/ConfigPaths.h"
#include "foundation/ReadableColour.h"
#include "foundation/TextConvert.h"
#include "foundation/Config.h"
#include "foundation/DataBase.h"
#include "foundation/PanelExpand.h"
#include "foundation/UserSetting.h"
#include "foundation/UserUsageHabit.h"
#include "marketdata/DataInterface.h"
#include "marketdata/DataNotifyKinds.h"
#include "marketdata/State.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/ToolTipCtrl.h"
#include "tradelists/GridTooltips.h"
#include "trading/InterfaceSymbol.h"
#include "trading/TradeData.h"
#include "trading/session/BrasswickerDlg.h"
#include "trading/session/DlgTradeMZSM.h"
#include "trading/session/TradeModule.h"
#include "trading/session/TradeTexts.h"
#include "ui/ThemeSlots.h"
#include "ui/TradeGridSkin.h"

#include <algorithm>

namespace {

using pxr9::trading::session::LangText;
namespace lists = pxr9::tradelists;

constexpr CSize kInitialSize{1130, 420};

// Child ids of the grids and buttons.
constexpr UINT kPositionsGridId = 1370;
constexpr UINT kDealsGridId = 1371;
constexpr UINT kOrdersGridId = 1372;
constexpr UINT kResultsGridId = 1373;
constexpr UINT kMessagesGridId = 1374;
constexpr UINT kPositionSummaryId = 2801;
constexpr UINT kResultSummaryId = 2804;
constexpr UINT kExpandButtonId = 6001;
constexpr UINT kModifyButtonId = 5003;
constexpr UINT kCancelButtonId = 5004;
constexpr UINT kCloseModeButtonId = 5005;
constexpr UINT kCloseRangeButtonId = 5006;
constexpr UINT kAccountHideButtonId = 5007;
constexpr UINT kDepositButtonId = 5008;
constexpr UINT kTradeRecordButtonId = 5009;

// Language texts.
constexpr int kPositionsTitle = 9870; // and every third id after it
constexpr int kMessagesTitle = 9966;
constexpr int kPositionSummaryTitle = 9382;
constexpr UINT kPositionsTabText = 8633;
constexpr UINT kOrdersTabText = 8641;
constexpr UINT kDealsTabText = 8637;
constexpr UINT kResultsTabText = 8681;
constexpr UINT kMessagesTabText = 8645;
constexpr UINT kCloseModeTexts[] = {13270, 13346, 13274}; // modes 0, 2, 1 (see CloseModeText)
// The close-range button's caption as the panel is built, and in every language switched to.
constexpr UINT kCloseRangeFirstText = 7547;
constexpr UINT kCloseRangeText = 13695;
constexpr UINT kExpandText = 12177;
constexpr UINT kExpandResultsText = 12181;
constexpr UINT kModifyText = 11505;
constexpr UINT kCancelText = 11509;
constexpr UINT kHideText = 13736;
constexpr UINT kDepositText = 13740;
constexpr UINT kRegisterRealText = 13599;

// The eye's pictures: the open (four states) and the closed eye (three states) of the light theme,
// and the dark theme's eye (four states).
constexpr UINT kEyeShownPicture = 654;
constexpr UINT kEyeHiddenPicture = 662;
constexpr UINT kEyeDarkPicture = 659;
constexpr int kEyeShownStates = 4;
constexpr int kEyeHiddenStates = 3;
// The broker's deposit picture ([INDENT] gofrontimage_black / gofrontimage_white) has four states.
constexpr int kDepositStates = 4;
// Where the broker's deposit button leads ([INDENT] gofrontid).
constexpr int kDepositToCustomerCentre = 0;
constexpr int kDepositToRealAccount = 1;
constexpr UINT kTradeRecordText = 8496;

// The order and close-mode buttons show pictures of the image folder, two states stacked (normal,
// then pressed and hover): the yellow one under the order buttons and the close-mode button, the
// blue one under the close-range button. Their captions are made readable on the pictures' faces.
constexpr const wchar_t* kYellowButtonPicture = L"button-yellow.png";
constexpr const wchar_t* kBlueButtonPicture = L"button-blue.png";
constexpr int kFacedButtonStates = 2;
constexpr COLORREF kYellowButtonFace = RGB(156, 108, 0);
constexpr COLORREF kBlueButtonFace = RGB(40, 115, 215);
constexpr COLORREF kYellowButtonText = RGB(255, 255, 255);
constexpr COLORREF kCloseRangeDisabledText = RGB(100, 100, 100);
// The expand button's background: the dark button picture (four states stacked), its 8-pixel
// edges kept when it is stretched, under a white caption.
constexpr UINT kExpandButtonBitmap = 507;
constexpr int kExpandButtonEdge = 8;
constexpr COLORREF kExpandButtonText = RGB(255, 255, 255);
constexpr COLORREF kExpandButtonDisabledText = RGB(100, 100, 100);

const std::vector<int> kDealTitles{9978, 10074, 9982, 9986, 9990, 9994, 9998, 10575, 10002, 10006, 12517};
const std::vector<int> kOrderTitles{10042, 10046, 10050, 10225, 10054, 10058, 10062, 10066, 10070, 10074};
const std::vector<int> kResultTitles{10090, 10094, 10098, 10102, 10106, 10110,
                                     10575, 10114, 10122, 10126, 10130, 10134};
const std::vector<int> kResultSummaryTitles{9430, 9422, 9438, 9442, 10575, 9446};

bool IsConnected()
{
    const int state = CState::GetInstance()->GetQuoteServerState();
    return state == CState::kStateConnected || state == CState::kStateLoggedIn;
}

UINT CloseModeText(int mode)
{
    return mode == 0 ? kCloseModeTexts[0] : (mode == 1 ? kCloseModeTexts[2] : kCloseModeTexts[1]);
}

CTradeData& Store()
{
    return *CTradeData::GetInstance();
}

void StylePictureButton(CPngButtonEx& button, COLORREF background)
{
    button.m_bBorder = FALSE;
    button.m_crBk = background;
    button.m_crPressedBk = background;
}

// A button that shows its picture on the tab strip's colour, with a caption readable on the
// picture's face.
void StyleFacedButton(CPngButtonEx& button, CFont* font, COLORREF face, COLORREF text, COLORREF disabledText)
{
    StylePictureButton(button, CColorManager::GetInstance()->GetColor(pxr9::ui::theme::kGridBackground));
    button.m_pFont = font;
    button.m_crText = pxr9::foundation::ReadableOn(text, face);
    button.m_crTextDisabled = disabledText;
}

void StyleTextButton(CPngButtonEx& button, CFont* font)
{
    const CColorManager& colours = *CColorManager::GetInstance();
    button.SetBorderedText(font, colours.GetColor(pxr9::ui::theme::kGridHeaderBackground),
                           colours.GetColor(pxr9::ui::theme::kGridSelectedBackground),
                           colours.GetColor(pxr9::ui::theme::kChooserButtonText));
}

} // namespace

CDlgIndent::CDlgIndent()
    : m_positions(m_gridChiCang, Store()), m_orders(m_gridGuaDan, Store()),
      m_deals(m_gridTodayDeal, m_gridTodayWin, Store()),
      m_summaries(m_gridSummaryPositions, m_gridSummaryResults, Store()), m_messages(m_gridRealInfo),
      m_actions(*this, m_positions, m_orders, Store())
{
}

CDlgIndent::~CDlgIndent() = default;

BOOL CDlgIndent::CreatePanel(CWnd* host)
{
    // Without a host the panel is a window of its own (Create would make it a child of nothing).
    const CRect rect(CPoint(0, 0), kInitialSize);
    const BOOL created = host != nullptr ? Create(nullptr, nullptr, WS_CHILD | WS_CLIPCHILDREN, rect, host, kPanelId)
                                         : CreateEx(0, nullptr, nullptr, WS_POPUP | WS_CLIPCHILDREN, rect, nullptr, 0);
    if (!created)
        return FALSE;
    if (!m_dlgTop.CreateStrip(this))
        return FALSE;
    CreateFonts();
    CreateGrids();
    CreateButtons();
    Store().AddWnd(m_hWnd);
    CUserUsageHabit::GetInstance()->AddWnd(m_hWnd);
    const auto feedSet = [] { return CDataInterface::GetInstance()->SharedSubscribeSet(); };
    const auto sendSubscription = [] { CDataInterface::GetInstance()->SendSubscription(false); };
    m_positionQuotes = std::make_unique<pxr9::marketdata::QuoteSubscription>(feedSet, sendSubscription);
    m_orderQuotes = std::make_unique<pxr9::marketdata::QuoteSubscription>(feedSet, sendSubscription);
    m_bAccountHide = StoredAccountHide();
    ApplyCloseMode();
    ApplyTheme();
    UpdateTabCaptions();
    Layout();
    ShowCurrentTab();
    UpdateAccountInfo();
    return TRUE;
}

void CDlgIndent::CreateFonts()
{
    m_fontNormal13.CreateFont(13, 0, 0, 0, FW_NORMAL, 0, 0, 0, 136, 0, 0, 2, 32, L"宋体");
    m_fontBold14.CreateFont(14, 0, 0, 0, FW_BOLD, 0, 0, 0, 136, 0, 0, 2, 32, L"宋体");
    m_fontAcctLabel.CreateFont(13, 0, 0, 0, FW_NORMAL, 0, 0, 0, 136, 0, 0, 2, 32, L"宋体");
    m_fontAcctValue.CreateFont(12, 0, 0, 0, FW_BOLD, 0, 0, 0, 136, 0, 0, 2, 32, L"宋体");
}

void CDlgIndent::CreateGrids()
{
    const struct
    {
        WgtDll::CGridCtrl2& grid;
        UINT id;
        const wchar_t* name;
    } grids[] = {
        {m_gridChiCang, kPositionsGridId, L"ChiCang"},  {m_gridTodayDeal, kDealsGridId, L"TodayDeal"},
        {m_gridGuaDan, kOrdersGridId, L"GuaDan"},       {m_gridTodayWin, kResultsGridId, L"TodayWin"},
        {m_gridRealInfo, kMessagesGridId, L"RealInfo"}, {m_gridSummaryPositions, kPositionSummaryId, L""},
        {m_gridSummaryResults, kResultSummaryId, L""},
    };
    for (const auto& entry : grids) {
        entry.grid.Create(CRect(), this, entry.id, entry.name);
        entry.grid.SetFixedRowSelection(FALSE);
        entry.grid.SetListMode(TRUE);
        entry.grid.SetSingleRowSelection(TRUE);
        // Columns wider than the panel scroll sideways with the grid's own bar, and the columns
        // keep clear of the vertical bar.
        entry.grid.SetUseWindowHorzScrollBar(TRUE);
    }
    SetUpGrids();
    // The grid and its closing price cells tell how a click closes the position.
    const CString closeMode = LangText(CloseModeText(Store().m_tradeSettings.closeMode));
    lists::CreateGridTooltip(this, closeMode);
    m_gridChiCang.AddCellTipRange(
        {TRUE, 1, lists::PositionsList::kClosePriceColumn, -1, lists::PositionsList::kClosePriceColumn, closeMode});
}

void CDlgIndent::SetUpGrids()
{
    InitTradeGrid(&m_gridChiCang, 1, lists::PositionsList::kColumns, kPositionsTitle);
    InitTradeGridColumns(&m_gridTodayDeal, kDealTitles);
    InitTradeGridColumns(&m_gridGuaDan, kOrderTitles);
    InitTradeGridColumns(&m_gridTodayWin, kResultTitles);
    InitTradeGrid(&m_gridRealInfo, 1, lists::MessagesList::kColumns, kMessagesTitle);
    InitTradeGrid(&m_gridSummaryPositions, 1, lists::SummaryGrids::kPositionColumns, kPositionSummaryTitle);
    InitTradeGridColumns(&m_gridSummaryResults, kResultSummaryTitles);
    WriteCommissionTitles();
}

void CDlgIndent::WriteTitles()
{
    const auto write = [](WgtDll::CGridCtrl2& grid, const std::vector<int>& ids) {
        for (std::size_t column = 0; column < ids.size(); ++column)
            grid.SetItemText(0, static_cast<int>(column), lists::ListText(ids[column]));
    };
    const auto everyThird = [](int first, int count) {
        std::vector<int> ids;
        for (int column = 0; column < count; ++column)
            ids.push_back(first + 3 * column);
        return ids;
    };
    write(m_gridChiCang, everyThird(kPositionsTitle, lists::PositionsList::kColumns));
    write(m_gridTodayDeal, kDealTitles);
    write(m_gridGuaDan, kOrderTitles);
    write(m_gridTodayWin, kResultTitles);
    write(m_gridRealInfo, everyThird(kMessagesTitle, lists::MessagesList::kColumns));
    write(m_gridSummaryPositions, everyThird(kPositionSummaryTitle, lists::SummaryGrids::kPositionColumns));
    write(m_gridSummaryResults, kResultSummaryTitles);
    WriteCommissionTitles();
}

void CDlgIndent::WriteCommissionTitles()
{
    // A client's own name for the commission replaces its column titles.
    const CString commission = CClientConfig::GetInstance()->GetClientText(6);
    if (commission.IsEmpty())
        return;
    m_gridChiCang.SetItemText(0, 7, commission);
    m_gridTodayDeal.SetItemText(0, 7, commission);
    m_gridTodayWin.SetItemText(0, 6, commission);
    m_gridSummaryResults.SetItemText(0, 4, commission);
}

void CDlgIndent::CreateButtons()
{
    m_btnExpand.Create(L"<<", CRect(), this, kExpandButtonId, kExpandMessage);
    m_btnExpand.SetTextVertical(TRUE);
    m_btnExpand.m_pFont = &m_fontNormal13;
    m_bmpButtons.LoadBitmap(kExpandButtonBitmap);
    m_btnExpand.SetBkBmp(&m_bmpButtons, kExpandButtonEdge, kExpandButtonEdge, TRUE);
    const struct
    {
        CPngButtonEx& button;
        UINT id;
        UINT message;
        UINT text;
    } buttons[] = {
        {m_btnModifyOrder, kModifyButtonId, kModifyOrderMessage, kModifyText},
        {m_btnCancelOrder, kCancelButtonId, kCancelOrderMessage, kCancelText},
        {m_btnCloseMode, kCloseModeButtonId, kCloseModeMessage, CloseModeText(0)},
        {m_btnCloseModeExtra, kCloseRangeButtonId, kCloseRangeMessage, kCloseRangeFirstText},
        {m_btnAccountHide, kAccountHideButtonId, kAccountHideMessage, kHideText},
        {m_btnDeposit, kDepositButtonId, kDepositMessage, kDepositText},
        {m_btnTradeRecord, kTradeRecordButtonId, kTradeRecordMessage, kTradeRecordText},
    };
    for (const auto& entry : buttons) {
        entry.button.Create(LangText(entry.text), CRect(), this, entry.id, entry.message);
        StyleTextButton(entry.button, &m_fontNormal13);
    }
    const CString images = GetImgDir(0);
    for (CPngButtonEx* button : {&m_btnModifyOrder, &m_btnCancelOrder, &m_btnCloseMode})
        button->SetImage(images + kYellowButtonPicture, kFacedButtonStates, CImageObj::kStacked);
    m_btnCloseModeExtra.SetImage(images + kBlueButtonPicture, kFacedButtonStates, CImageObj::kStacked);
    // The hide, deposit and trade-record buttons are small: their captions go to their tool tips
    // (WriteButtonTips); the eye and the deposit button show pictures (ApplyTheme).
    m_btnAccountHide.SetText(CString());
    m_btnDeposit.SetText(CString());
    m_btnTradeRecord.SetText(L"\u2261");
    WriteButtonTips();
}

void CDlgIndent::WriteButtonTips()
{
    // The deposit button's tip depends on where it leads (ApplyDepositButton).
    m_btnAccountHide.SetToolTipText(LangText(kHideText), 300);
    m_btnTradeRecord.SetToolTipText(LangText(kTradeRecordText), 300);
}

void CDlgIndent::OnDestroy()
{
    m_positionQuotes.reset();
    m_orderQuotes.reset();
    lists::RemoveGridTooltip(this);
    Store().RemoveWnd(m_hWnd);
    CUserUsageHabit::GetInstance()->RemoveWnd(m_hWnd);
    CWnd::OnDestroy();
}

// --- Tabs, layout and buttons ----------------------------------------------------------------------

void CDlgIndent::SelectTab(int tab)
{
    if (!ShowTab(tab))
        return;
    // Chosen from code, the orders tab is laid out anew (its new order stands in its first row);
    // the other tabs only change over.
    if (tab == kOrdersTab)
        ScrollListsToTop();
}

bool CDlgIndent::ShowTab(int tab)
{
    if (tab < kPositionsTab || tab > kMessagesTab)
        return false;
    m_nCurTab = tab;
    Layout();
    UpdateTabCaptions();
    UpdateExpandCaption();
    ShowCurrentTab();
    Invalidate(FALSE);
    return true;
}

void CDlgIndent::ScrollListsToTop()
{
    // A list already at its origin is left alone: a scroll asks the grid for its rows again.
    for (WgtDll::CGridCtrl2* grid :
         {&m_gridChiCang, &m_gridTodayDeal, &m_gridGuaDan, &m_gridTodayWin, &m_gridRealInfo}) {
        if (grid->GetSafeHwnd() == nullptr)
            continue;
        if (grid->GetScrollPos32(SB_HORZ) != 0)
            grid->PostMessage(WM_HSCROLL, SB_TOP, 0);
        if (grid->GetScrollPos32(SB_VERT) != 0)
            grid->PostMessage(WM_VSCROLL, SB_TOP, 0);
    }
}

void CDlgIndent::ShowCurrentTab()
{
    if (m_hWnd == nullptr)
        return;
    const int tab = m_nCurTab;
    const int closeMode = Store().m_tradeSettings.closeMode;
    const auto show = [](CWnd& window, bool visible) { window.ShowWindow(visible ? SW_SHOW : SW_HIDE); };
    show(m_gridChiCang, tab == kPositionsTab);
    show(m_gridGuaDan, tab == kOrdersTab);
    show(m_gridTodayDeal, tab == kDealsTab);
    show(m_gridTodayWin, tab == kResultsTab);
    show(m_gridRealInfo, tab == kMessagesTab);
    show(m_gridSummaryPositions, m_bExpand && tab == kPositionsTab);
    show(m_gridSummaryResults, m_bExpand && tab == kResultsTab);
    show(m_btnExpand, tab == kPositionsTab || tab == kResultsTab);
    show(m_btnCloseMode, tab == kPositionsTab);
    show(m_btnCloseModeExtra, tab == kPositionsTab && closeMode != 0);
    show(m_btnModifyOrder, tab == kOrdersTab);
    show(m_btnCancelOrder, tab == kOrdersTab);
}

void CDlgIndent::UpdateTabCaptions()
{
    const int counts[] = {m_positions.RowCount(), m_orders.RowCount(), m_deals.DealCount(), m_deals.ResultCount()};
    const UINT texts[] = {kPositionsTabText, kOrdersTabText, kDealsTabText, kResultsTabText};
    for (std::size_t tab = 0; tab < 4; ++tab)
        m_strTabCaption[tab] = lists::TabCaption(LangText(texts[tab]), counts[tab]);
    m_strTabCaption[4] = LangText(kMessagesTabText);
    if (m_hWnd == nullptr)
        return;
    CClientDC dc(this);
    CFont* previous = dc.SelectObject(&m_fontBold14);
    // The messages tab is fitted as the others are: at 83 pixels its English caption was cut.
    for (std::size_t tab = 0; tab < lists::kTabCount; ++tab)
        m_tabWidths[tab] = lists::TabWidthFor(dc.GetTextExtent(m_strTabCaption[tab]).cx);
    dc.SelectObject(previous);
    Layout();
    Invalidate(FALSE);
}

void CDlgIndent::UpdateExpandCaption()
{
    CString caption;
    caption.Format(m_bExpand ? L"%s》" : L"%s《",
                   LangText(m_nCurTab == kResultsTab ? kExpandResultsText : kExpandText).GetString());
    if (m_btnExpand.GetSafeHwnd() != nullptr)
        m_btnExpand.SetWindowTextW(caption);
}

void CDlgIndent::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    if (m_dlgTop.GetSafeHwnd() != nullptr)
        m_dlgTop.MoveWindow(0, 0, cx, CDlgIndentTop::kHeight);
    Layout();
    ScrollListsToTop();
}

void CDlgIndent::Layout()
{
    if (m_hWnd == nullptr || m_gridChiCang.GetSafeHwnd() == nullptr)
        return;
    CRect client;
    GetClientRect(&client);
    lists::PanelLayoutInput input;
    input.width = client.Width();
    input.height = client.Height();
    input.contentTop = CDlgIndentTop::kHeight;
    input.expanded = m_bExpand && (m_nCurTab == kPositionsTab || m_nCurTab == kResultsTab);
    input.tabWidths = m_tabWidths;
    // Closing through the dialog hides the close-range button: the click hint takes its own room.
    if (Store().m_tradeSettings.closeMode == 0) {
        CClientDC dc(this);
        CFont* previous = dc.SelectObject(&m_fontNormal13);
        input.clickHintWidth = dc.GetTextExtent(LangText(kClickHintText)).cx;
        dc.SelectObject(previous);
    }
    m_layout = lists::LayOutPanel(input);

    m_gridChiCang.MoveWindow(&m_layout.list);
    m_gridTodayWin.MoveWindow(&m_layout.list);
    m_gridTodayDeal.MoveWindow(&m_layout.wideList);
    m_gridGuaDan.MoveWindow(&m_layout.wideList);
    m_gridRealInfo.MoveWindow(&m_layout.wideList);
    m_gridSummaryPositions.MoveWindow(&m_layout.summary);
    m_gridSummaryResults.MoveWindow(&m_layout.summary);
    // The lists' columns follow their texts as the rows are written; the result, deal and position
    // columns of today's results are laid out wider.
    m_deals.LayOutResultColumns();
    m_btnExpand.MoveWindow(&m_layout.expandButton);
    m_btnCloseMode.MoveWindow(&m_layout.closeModeButton);
    m_btnCloseModeExtra.MoveWindow(&m_layout.closeRangeButton);
    m_btnModifyOrder.MoveWindow(&m_layout.modifyButton);
    m_btnCancelOrder.MoveWindow(&m_layout.cancelButton);
    m_btnAccountHide.MoveWindow(&m_layout.hideButton);
    m_btnDeposit.MoveWindow(&m_layout.depositButton);
    m_btnTradeRecord.MoveWindow(&m_layout.tradeRecordButton);
    UpdateExpandCaption();
    Invalidate(FALSE);
}

void CDlgIndent::OnMouseMove(UINT nFlags, CPoint point)
{
    const int hover = lists::TabAt(m_layout, point);
    if (hover != m_nHoverTab) {
        m_nHoverTab = hover;
        InvalidateRect(&m_layout.tabStrip, FALSE);
    }
    CWnd::OnMouseMove(nFlags, point);
}

bool CDlgIndent::IsTradeLoggedIn()
{
    return GetTradeDialog() != nullptr && IsTradeLoggedOut() == 0;
}

void CDlgIndent::OnLButtonUp(UINT nFlags, CPoint point)
{
    const int tab = lists::TabAt(m_layout, point);
    if (tab >= 0 && tab != m_nCurTab) {
        ShowTab(tab);
        ScrollListsToTop();
    } else if (tab < 0 && IsTradeLoggedIn() && m_messages.RowCount() > 0 &&
               (m_layout.latestMessageText.PtInRect(point) || m_layout.latestMessageTime.PtInRect(point) ||
                m_layout.latestMessageIcon.PtInRect(point))) {
        SelectTab(kMessagesTab);
    }
    CWnd::OnLButtonUp(nFlags, point);
}

BOOL CDlgIndent::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    if (m_nHoverTab >= 0) {
        ::SetCursor(::LoadCursor(nullptr, IDC_HAND));
        return TRUE;
    }
    return CWnd::OnSetCursor(pWnd, nHitTest, message);
}

void CDlgIndent::LoadExpandState()
{
    const CString userDir = pxr9::foundation::CurrentUserDir();
    if (m_expandStateDir == userDir)
        return;
    m_expandStateDir = userDir;
    SetExpand(LacksDefaultIndentSection() || IsPanelExpand());
    if (m_hWnd == nullptr)
        return;
    Layout();
    ShowCurrentTab();
    UpdateTabCaptions();
}

void CDlgIndent::SetExpand(bool expand)
{
    m_bExpand = expand;
    CConfig::GetInstance()->m_nIndentExpand = expand ? 1 : 0;
}

void CDlgIndent::OnExpandButton()
{
    SetExpand(!m_bExpand);
    Layout();
    ScrollListsToTop();
    ShowCurrentTab();
    UpdateTabCaptions();
}

void CDlgIndent::CollapseIfEmpty()
{
    if (m_positions.RowCount() > 0 || !m_bExpand)
        return;
    SetExpand(false);
    ShowCurrentTab();
    Layout();
    ScrollListsToTop();
}

void CDlgIndent::UpdateCloseModeButtons()
{
    const int mode = Store().m_tradeSettings.closeMode;
    const CString caption = LangText(CloseModeText(mode));
    if (m_btnCloseMode.GetSafeHwnd() != nullptr) {
        m_btnCloseMode.SetText(caption);
        m_btnCloseMode.Invalidate(FALSE);
    }
    if (!m_gridChiCang.CellTipRanges().empty())
        m_gridChiCang.SetCellTipRangeText(0, caption);
    UpdateDlgItemTip(this, caption);
    ShowCurrentTab();
    Layout();
}

void CDlgIndent::OnGetMinMaxInfo(MINMAXINFO* lpMMI)
{
    lpMMI->ptMinTrackSize = {kMinTrackSize.cx, kMinTrackSize.cy};
}

BOOL CDlgIndent::PreTranslateMessage(MSG* pMsg)
{
    // The grid's tip goes on only while a click on a price closes at once; the message passes on.
    if (pMsg->message == kGridTipOnMessage || pMsg->message == kGridTipOffMessage) {
        if (CToolTipCtrl* tip = lists::FindGridTooltip(this)) {
            const bool on = pMsg->message == kGridTipOnMessage && Store().m_tradeSettings.closeMode != 0;
            tip->SendMessage(TTM_ACTIVATE, on ? 1 : 0);
        }
    }
    return CWnd::PreTranslateMessage(pMsg);
}

void CDlgIndent::ApplyCloseMode()
{
    UpdateCloseModeButtons();
    SetCloseRange(true);
    if (m_hWnd != nullptr)
        Invalidate(TRUE);
}

void CDlgIndent::OnCloseModeButton()
{
    // Quick closing (1) goes straight back to the dialog (0); from any other mode the next one is
    // a faster way of closing, which the trader accepts the statement of risk for first.
    CTradeData& store = Store();
    const int mode = store.m_tradeSettings.closeMode;
    if (mode != 1 && !pxr9::trading::session::ConfirmFastTrading())
        return;
    store.m_tradeSettings.closeMode = mode == 0 ? 2 : (mode == 2 ? 1 : 0);
    store.SaveTradeSetting();
    UpdateCloseModeButtons();
    Invalidate(FALSE);
}

void CDlgIndent::OnCloseRangeButton()
{
    SetCloseRange(!m_bCloseRange);
    Invalidate(TRUE);
}

void CDlgIndent::SetCloseRange(bool on)
{
    m_bCloseRange = on;
    if (CBrasswickerDlg* dialog = GetTradeDialog())
        dialog->SetCloseRange(on);
}

bool CDlgIndent::StoredAccountHide()
{
    return ReadUserSettingInt(L"IndentInfo", L"AccountHide", 0) != 0;
}

void CDlgIndent::OnAccountHideButton()
{
    // The user's setting decides, not the panel's copy: the mini mode's eye switches it too.
    const bool hidden = !StoredAccountHide();
    WriteUserSettingInt(L"IndentInfo", L"AccountHide", hidden ? 1 : 0);
    ShowAccountHidden(hidden);
    UpdateAccountInfo();
    Invalidate(FALSE);
}

void CDlgIndent::ShowAccountHidden(bool hidden)
{
    m_bAccountHide = hidden;
    SetEyePicture(hidden ? kEyeHiddenPicture : kEyeShownPicture);
}

void CDlgIndent::FollowStoredAccountHide()
{
    // The mini mode's eye switches the setting while the panel is out of sight.
    if (const bool hidden = StoredAccountHide(); hidden != m_bAccountHide)
        ShowAccountHidden(hidden);
}

void CDlgIndent::SetEyePicture(UINT picture)
{
    m_btnAccountHide.SetImageResource(picture, picture == kEyeHiddenPicture ? kEyeHiddenStates : kEyeShownStates);
    if (m_btnAccountHide.GetSafeHwnd() != nullptr)
        m_btnAccountHide.Invalidate(FALSE);
}

int CDlgIndent::DepositTarget()
{
    return CClientConfig::GetInstance()->GetEnvServerIniInt(L"INDENT", L"gofrontid");
}

void CDlgIndent::ApplyDepositButton()
{
    // The broker's own picture, in the theme's variant, says what the button does; its tool tip
    // names where it leads. A target the panel does not know leads nowhere, so the button is
    // hidden rather than left to do nothing when pressed.
    const CClientConfig& client = *CClientConfig::GetInstance();
    const bool light = CColorManager::GetInstance()->IsLightTheme();
    const CString picture = light ? client.GetIndentGoFrontImageWhite() : client.GetIndentGoFrontImage();
    if (picture.IsEmpty() || !m_btnDeposit.m_image.SetImage(picture, kDepositStates, CImageObj::kStacked, L"png"))
        m_btnDeposit.m_image.Release();
    // Without the broker's picture a plus sign stands for it.
    m_btnDeposit.SetText(m_btnDeposit.m_image.HasImage() ? CString() : CString(L"+"));
    const int target = DepositTarget();
    if (m_btnDeposit.GetSafeHwnd() == nullptr)
        return;
    m_btnDeposit.SetToolTipText(LangText(target == kDepositToRealAccount ? kRegisterRealText : kDepositText), 300);
    m_btnDeposit.ShowWindow(target == kDepositToCustomerCentre || target == kDepositToRealAccount ? SW_SHOW : SW_HIDE);
}

void CDlgIndent::OnDepositButton()
{
    // The environment's server settings say where the button leads: the customer centre's deposit
    // page or the registration of a real account.
    CBrasswickerDlg* dialog = GetTradeDialog();
    if (dialog == nullptr)
        return;
    const int target = DepositTarget();
    if (target == kDepositToCustomerCentre)
        dialog->WebPages().OpenCustomerPageByCaption(L"存款");
    else if (target == kDepositToRealAccount)
        dialog->RealDemo().RegisterRealAccount();
}

void CDlgIndent::OnTradeRecordButton()
{
    if (CBrasswickerDlg* dialog = GetTradeDialog(); dialog != nullptr)
        dialog->WebPages().OpenPanelTradeRecord();
}

void CDlgIndent::RecolourSignedCells()
{
    m_positions.Recolour();
    m_deals.Recolour();
    m_summaries.Recolour();
}

void CDlgIndent::ApplyTheme()
{
    for (WgtDll::CGridCtrl2* grid : {&m_gridChiCang, &m_gridTodayDeal, &m_gridGuaDan, &m_gridTodayWin, &m_gridRealInfo,
                                     &m_gridSummaryPositions, &m_gridSummaryResults})
        lists::RestyleRows(*grid);
    m_orders.ApplyTheme();
    const CColorManager& colours = *CColorManager::GetInstance();
    for (CPngButtonEx* button : {&m_btnModifyOrder, &m_btnCancelOrder, &m_btnCloseMode})
        StyleFacedButton(*button, &m_fontNormal13, kYellowButtonFace, kYellowButtonText, kYellowButtonText);
    StyleFacedButton(m_btnCloseModeExtra, &m_fontNormal13, kBlueButtonFace,
                     colours.GetColor(pxr9::ui::theme::kChooserButtonText), kCloseRangeDisabledText);
    for (CPngButtonEx* button : {&m_btnAccountHide, &m_btnDeposit, &m_btnTradeRecord})
        StyleTextButton(*button, &m_fontNormal13);
    for (CPngButtonEx* button : {&m_btnModifyOrder, &m_btnCancelOrder, &m_btnCloseMode, &m_btnCloseModeExtra,
                                 &m_btnAccountHide, &m_btnDeposit, &m_btnTradeRecord})
        if (button->GetSafeHwnd() != nullptr)
            button->Invalidate(TRUE);
    // The eye and deposit pictures sit on the account strip's first two bands, without a frame.
    StylePictureButton(m_btnAccountHide, colours.GetColor(pxr9::ui::theme::kGridBackground));
    StylePictureButton(m_btnDeposit, colours.GetColor(pxr9::ui::theme::kGridRowBackground));
    if (colours.IsLightTheme())
        SetEyePicture(m_bAccountHide ? kEyeHiddenPicture : kEyeShownPicture);
    else
        SetEyePicture(kEyeDarkPicture);
    ApplyDepositButton();
    m_btnExpand.m_crBk = colours.GetColor(pxr9::ui::theme::kGridHeaderBackground);
    m_btnExpand.m_crText = kExpandButtonText;
    m_btnExpand.m_crTextDisabled = kExpandButtonDisabledText;
    if (m_btnExpand.GetSafeHwnd() != nullptr)
        m_btnExpand.Invalidate(TRUE);
    m_dlgTop.ApplySkin();
    // A floating panel's window takes the theme too: its dock site restyles it.
    if (CPaneManager* dockSite = CPaneManager::GetInstance(); m_hWnd != nullptr && dockSite != nullptr &&
                                                              dockSite->GetSafeHwnd() != nullptr &&
                                                              dockSite->GetState() == CPaneManager::kFloating)
        dockSite->PostMessage(WM_TRADEWND_SHOW, CPaneManager::kRestyle, reinterpret_cast<LPARAM>(m_hWnd));
    RecolourSignedCells();
    if (m_hWnd != nullptr)
        Invalidate(TRUE);
}

void CDlgIndent::ChangeLanguage()
{
    WriteTitles();
    WriteButtonTips();
    m_btnModifyOrder.SetText(LangText(kModifyText));
    m_btnCancelOrder.SetText(LangText(kCancelText));
    m_btnCloseModeExtra.SetText(LangText(kCloseRangeText));
    UpdateCloseModeButtons();
    m_positions.RefreshTexts();
    m_orders.RefreshTexts();
    m_deals.RefreshTexts();
    RefreshAllProductNames();
    m_messages.Rewrite();
    ApplyTheme();
    UpdateTabCaptions();
    ScrollListsToTop();
}

// --- Messages ---------------------------------------------------------------------------------------

LRESULT CDlgIndent::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DATA_NOTIFY) {
        OnDataNotify(wParam, lParam);
        return 1;
    }
    if (message == kApplyQuotesMessage) {
        ApplyQuotes();
        return 0;
    }
    if (OnButtonMessage(message))
        return 0;
    return CWnd::WindowProc(message, wParam, lParam);
}

bool CDlgIndent::OnButtonMessage(UINT message)
{
    switch (message) {
    case kModifyOrderMessage:
        m_actions.OnModifyOrderButton();
        return true;
    case kCancelOrderMessage:
        m_actions.OnCancelOrderButton();
        return true;
    case kCloseModeMessage:
        OnCloseModeButton();
        return true;
    case kCloseRangeMessage:
        OnCloseRangeButton();
        return true;
    case kAccountHideMessage:
        OnAccountHideButton();
        return true;
    case kDepositMessage:
        OnDepositButton();
        return true;
    case kTradeRecordMessage:
        OnTradeRecordButton();
        return true;
    case kExpandMessage:
        OnExpandButton();
        return true;
    default:
        return false;
    }
}

void CDlgIndent::OnDataNotify(WPARAM kind, LPARAM lParam)
{
    switch (kind) {
    case CPaneManager::kPanelPlaceNotify:
        OnPlaceChanged(lParam);
        break;
    case DN_USER_HABIT:
        RecolourSignedCells();
        UpdateAccountInfo();
        Invalidate(FALSE);
        break;
    case TDN_ACCOUNT_UPDATE:
        UpdateAccountInfo();
        break;
    case TDN_SYMBOL_UPDATE:
        // A product's figures (contract size, digits, rates) changed: the trading dialog works its
        // profits out again and hands its quote to the open trade windows, as for a new quote.
        PostProductChanged(static_cast<std::uint32_t>(lParam));
        RefreshAllProductNames();
        break;
    case TDN_SYMBOL_ADD:
    case TDN_SYMBOL_DELETE:
        // A product renamed, added or removed: every row naming it shows its name as it is now.
        RefreshAllProductNames();
        break;
    default:
        break;
    }
}

void CDlgIndent::PostProductChanged(std::uint32_t symbolId)
{
    const auto symbol = CInterfaceSymbol::GetInstance()->FindSymbol(symbolId);
    if (!symbol)
        return;
    const TradeProductPtr product = Store().GetProductBySymbolName(CString(symbol->name.Get().c_str()));
    CBrasswickerDlg* dialog = GetTradeDialog();
    if (product && dialog != nullptr && dialog->GetSafeHwnd() != nullptr)
        dialog->PostMessage(WM_DATA_NOTIFY, DN_MARKET, static_cast<LPARAM>(product->codeId));
}

void CDlgIndent::OnPlaceChanged(LPARAM place)
{
    if (m_dlgTop.GetSafeHwnd() != nullptr)
        m_dlgTop.PostMessage(WM_DATA_NOTIFY, CPaneManager::kPanelPlaceNotify, place);
    CUserUsageHabit* habit = CUserUsageHabit::GetInstance();
    // A panel closed while the terminal is offline (a relogin) is not the user's choice.
    if (IsConnected()) {
        const bool closed = place == CPaneManager::kClosed;
        if (habit->IsPaneClosed() != closed) {
            habit->SetPaneClosed(closed);
            WriteUserSettingInt(L"IndentInfo", L"ClosePane", closed ? 1 : 0);
        }
    }
    const bool floating = place == CPaneManager::kFloating;
    if (habit->IsPaneFloating() != floating) {
        habit->SetPaneFloating(floating);
        WriteUserSettingInt(L"IndentInfo", L"FloatPane", floating ? 1 : 0);
    }
}

BOOL CDlgIndent::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* notify = reinterpret_cast<const GV_NOTIFY*>(lParam);
    if (notify == nullptr)
        return CWnd::OnNotify(wParam, lParam, pResult);
    OnGridNotify(static_cast<UINT>(notify->hdr.idFrom), notify->hdr.code, notify->iRow, notify->iColumn);
    return TRUE;
}

void CDlgIndent::OnGridNotify(UINT gridId, UINT code, int row, int column)
{
    CPoint cursor;
    ::GetCursorPos(&cursor);
    if (gridId == kPositionsGridId) {
        if (code == static_cast<UINT>(NM_CLICK))
            m_actions.OnPositionsClick(row, column);
        else if (code == static_cast<UINT>(NM_DBLCLK))
            m_actions.OnPositionsDoubleClick(row, column);
        else if (code == static_cast<UINT>(NM_RCLICK))
            m_actions.OnPositionsRightClick(row, cursor);
    } else if (gridId == kOrdersGridId) {
        if (code == static_cast<UINT>(NM_CLICK))
            m_actions.OnOrdersClick(row, column);
        else if (code == static_cast<UINT>(NM_DBLCLK))
            m_actions.OnOrdersDoubleClick(row, column);
        else if (code == static_cast<UINT>(NM_RCLICK))
            m_actions.OnOrdersRightClick(row, cursor);
    } else if ((gridId == kDealsGridId || gridId == kResultsGridId) && code == static_cast<UINT>(NM_CLICK)) {
        // The product header of today's deals and results switches the names, as in the other lists.
        WgtDll::CGridCtrl2& grid = gridId == kDealsGridId ? m_gridTodayDeal : m_gridTodayWin;
        const int nameColumn =
            gridId == kDealsGridId ? lists::DealsLists::kDealNameColumn : lists::DealsLists::kResultNameColumn;
        if (row == 0 && column == nameColumn)
            ToggleSymbolNames();
        grid.Invalidate(TRUE);
    }
}

BOOL CDlgIndent::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (lParam == 0 && m_actions.OnCommand(LOWORD(wParam)))
        return TRUE;
    return CWnd::OnCommand(wParam, lParam);
}

void CDlgIndent::RestoreFloatSize()
{
    const CPaneManager* dockSite = CPaneManager::GetInstance();
    if (CDragWnd* floating = dockSite != nullptr ? dockSite->FloatingWindow() : nullptr; floating != nullptr)
        floating->RestoreStoredSize();
}
