/*
 * Runs the strip along the frame's bottom: tip text, disclaimer link, latest trade message,
 * network icon, clock and time-zone list. LayOut computes one set of rectangles that painting, hit
 * tests and partial repaints all share. Init creates the window and registers it with the data
 * stores; their notices arrive in WindowProc as WM_DATA_NOTIFY, while three timers refresh the
 * clock, the icon and the list's skin. Static entry points reach the bar through g_statusBar and
 * do without it when it is null. OnDestroy undoes the timers and registrations.
 */
#include "app/QKStatusBar.h"

#include "app/ThemePictureSource.h"

#include "app/AppMessages.h"
#include "app/ShellColors.h"

#include "foundation/ClientConfig.h"
#include "foundation/ColorManager.h"
#include "foundation/ConfigLogin.h"
#include "foundation/ConfigNotices.h"
#include "formula/BarTime.h"
#include "foundation/RunLog.h"
#include "foundation/UserSetting.h"
#include "login/windows/DialogMZSM.h"
#include "login/windows/DlgNetTip.h"
#include "login/windows/LoginWindows.h"
#include "login/windows/NetTipLines.h"
#include "marketdata/Data.h"
#include "marketdata/Dict.h"
#include "marketdata/MarketData.h"
#include "marketdata/DataNotifyKinds.h"
#include "marketdata/DayHelpers.h"
#include "marketdata/ServerClock.h"
#include "marketdata/State.h"
#include "outside/glossa/TextRes.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/PaintDC.h"
#include "trading/TradeData.h"
#include "trading/TradeShowNames.h"
#include "trading/session/BrasswickerDlg.h"
#include "trading/session/TradeModule.h"
#include "ui/LangPublic.h"
#include "ui/skinned/MemDCLy.h"
#include "ui/PngImage.h"
#include "ui/ThemeBitmaps.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QWidget>

namespace pxr9::app {
namespace {

// Set by the constructor and cleared by the destructor, so it can name a bar whose window does not
// exist yet; users check the handle too.
CQKStatusBar* g_statusBar = nullptr;

constexpr UINT kTextNetConnected = 18288;
constexpr UINT kTextNetDown = 18300;
// The speed-order window's name, the tip over the trade-message area that opens it.
constexpr UINT kTextSpeedOrderTip = 91531;
constexpr UINT kTextDisclaimer = 18344;
constexpr UINT kTextLatestPage = 18316;
constexpr UINT kTextDefaultPage = 16036;
constexpr UINT kTextPageHorizontal = 7216;
constexpr UINT kTextPageVertical = 7218;
constexpr int kClientTextTip = 2;
// Colour slots of the theme table: the disclaimer link and the link under the mouse.
constexpr int kLinkSlot = 7;
constexpr int kLinkHoverSlot = 8;
// A notification kind, compared with the wParam of WM_DATA_NOTIFY in OnDataNotify.
constexpr UINT kConfigChanged = 16;
constexpr UINT kStatusBarId = 59393;
constexpr UINT kCornerGripPicture = 418;
constexpr int kCornerGripBottomGap = 2; // the grip's dots end this far above the bar's bottom edge
// Pixels of this colour in the grip picture are left out by TransparentBlt, so the bar's
// background shows through.
constexpr COLORREF kPictureKey = RGB(255, 0, 255);
constexpr int kTimeZoneListSlack = 4; // room a style may keep beside the text it was sized for
// 2001-09-09: any quote-server time is later; the clock's value before the first one is far smaller.
constexpr std::uint32_t kFirstPlausibleServerTime = 1'000'000'000;

// Entries of the time-zone list by offset + 12 that carry a language text (the others are "GMT±n").
struct NamedZone
{
    // Whole hours from GMT; the list index is this plus 12, so 8 stands at index 20.
    int offset;
    UINT textId;
};
// An offset that is absent here keeps its plain text, for instance "GMT-5" for -5.
constexpr NamedZone kNamedZones[] = {{-7, 26940}, {-4, 26944}, {0, 26948}, {1, 26952}, {2, 26956},
                                     {3, 26960},  {8, 26964},  {9, 26968}, {10, 26972}};

CString LoadText(UINT id)
{
    return CTextRes::GetInstance()->LoadStringW(id);
}

// Height and face are fixed here, so the bar's three fonts differ just in weight, underline and
// character set.
void CreateSongFont(CFont& font, int weight, BOOL underline, BYTE charset)
{
    font.CreateFont(12, 0, 0, 0, weight, FALSE, underline, 0, charset, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                    PROOF_QUALITY, DEFAULT_PITCH | FF_SWISS, L"宋体");
}

// Theme 1 is the light one; any other value takes the dark icons and list colours.
bool IsLightTheme()
{
    return CColorManager::GetInstance()->GetTheme() == 1;
}

// The disclaimer link's colours, read from the theme table at every paint so a theme switch
// repaints them.
COLORREF LinkColour(bool hover)
{
    return CColorManager::GetInstance()->GetColor(hover ? kLinkHoverSlot : kLinkSlot);
}

} // namespace

// Fonts and pictures are made before the window exists, because OnCreate already measures the
// clock text with m_statusFont.
CQKStatusBar::CQKStatusBar()
{
    CreateSongFont(m_linkFont, 520, TRUE, DEFAULT_CHARSET);
    CreateSongFont(m_statusFont, 520, FALSE, DEFAULT_CHARSET);
    CreateSongFont(m_messageFont, FW_NORMAL, FALSE, 136);
    LoadPngResource(384, m_linkIcon);
    LoadPngResource(500, m_messageIcon[0]);
    LoadPngResource(592, m_messageIcon[1]);
    // The first index is the theme (1 light, 0 otherwise), the second the connection (1 connected,
    // 0 down), as DrawNetworkIcon reads them; picture 594 is thus the dark theme's connected icon.
    LoadPngResource(593, m_networkIcons[0][0]);
    LoadPngResource(594, m_networkIcons[0][1]);
    LoadPngResource(596, m_networkIcons[1][0]);
    LoadPngResource(597, m_networkIcons[1][1]);
    m_cornerGrip.LoadBitmap(kCornerGripPicture);
    g_statusBar = this;
}

// The window goes while the object is still a CQKStatusBar, so that OnDestroy of this class runs;
// from the base destructor its override could no longer be reached.
CQKStatusBar::~CQKStatusBar()
{
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
    // A bar constructed later has taken over the pointer and must keep it.
    if (g_statusBar == this)
        g_statusBar = nullptr;
}

CQKStatusBar* CQKStatusBar::GetInstance()
{
    return g_statusBar;
}

// Creates the bar with an empty rectangle; its real size comes later through OnSize. Timers and
// registrations need the window handle, so they follow a successful Create, and a failed one
// returns FALSE with none of them started.
BOOL CQKStatusBar::Init(CWnd* parent)
{
    WriteRunLog(1, L"qkstatusbar::init ");
    if (!Create(nullptr, L"StatusBar", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), parent,
                kStatusBarId)) {
        WriteRunLog(1, L"qkstatusbar::init create fail");
        return FALSE;
    }
    SetTimer(kTimerClock, 1000, nullptr);
    SetTimer(kTimerNetwork, 2000, nullptr);
    SetTimer(kTimerSkin, 1000, nullptr);
    // Each of these six registrations has its RemoveWnd in OnDestroy; a store added here needs one
    // there as well.
    CData::GetInstance()->GetMarketData().AddWnd(GetSafeHwnd());
    CData::GetInstance()->AddWnd(GetSafeHwnd());
    CState::GetInstance()->AddWnd(GetSafeHwnd());
    pxr9::foundation::ConfigChanges().AddWnd(GetSafeHwnd());
    CLangPublic::GetInstance()->AddWnd(GetSafeHwnd());
    CData::GetInstance()->GetDict().AddWnd(GetSafeHwnd());
    return TRUE;
}

// Runs inside Create, before Init starts the timers. Answering -1 makes the creation fail, which
// Init reports as FALSE.
int CQKStatusBar::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    {
        // The clock pane is as wide as a sample clock text in the status font, with a margin.
        CClientDC dc(this);
        CFont* old = dc.SelectObject(&m_statusFont);
        const CString sample = L"0000-00-00 00:00:00";
        // A sample 114 pixels wide gives a pane of 130; DrawClock centres the text, which spreads
        // the margin over both sides.
        m_clockWidth = dc.GetTextExtent(sample, sample.GetLength()).cx + 16;
        dc.SelectObject(old);
    }
    m_strPageName = LoadText(kTextDefaultPage);
    if (!m_timeZoneList.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(0, 0, 0, 0), this, kTimeZoneListId))
        return -1;
    // The font has to be set before FillTimeZones, which measures the entries in the list's own
    // font to find the pane's width.
    m_timeZoneList.SetFont(&m_statusFont);
    FillTimeZones();
    ApplyListSkin();
    return 0;
}

void CQKStatusBar::OnDestroy()
{
    m_speedOrders.reset(); // its window is owned by the frame that goes with the bar
    // Counts on the timer ids being consecutive, with kTimerClock the lowest and kTimerSkin the
    // highest; an id outside that range would need its own KillTimer.
    for (UINT_PTR timer = kTimerClock; timer <= kTimerSkin; ++timer)
        KillTimer(timer);
    // No store keeps the handle of a window that is gone.
    const HWND self = GetSafeHwnd();
    if (CData* data = CData::GetInstance(); data != nullptr) {
        data->GetMarketData().RemoveWnd(self);
        data->RemoveWnd(self);
        data->GetDict().RemoveWnd(self);
    }
    CState::GetInstance()->RemoveWnd(self);
    pxr9::foundation::ConfigChanges().RemoveWnd(self);
    CLangPublic::GetInstance()->RemoveWnd(self);
    CWnd::OnDestroy();
}

// Rebuilds the 25 entries from -12 to +12 in the current language and selects the display zone
// again. The order of the entries is the rule the other methods build on: index minus 12 is the
// offset, so index 7 is -5.
void CQKStatusBar::FillTimeZones()
{
    m_timeZoneList.ResetContent();
    for (int offset = -12; offset <= 12; ++offset) {
        CString text;
        // A negative number brings its own minus sign, so just the other case needs the plus
        // written out.
        text.Format(offset < 0 ? L"GMT%d" : L"GMT+%d", offset);
        for (const NamedZone& zone : kNamedZones) {
            if (zone.offset == offset)
                text = LoadText(zone.textId);
        }
        m_timeZoneList.AddString(text);
    }
    // Emptying the list dropped the selection, so it is set again from the display zone: zone 8
    // selects index 20.
    m_timeZoneList.SetCurSel(pxr9::marketdata::GetDisplayTimeZone() + 12);
    // Longer zone names in another language widen the pane, which moves its neighbours; the whole
    // bar is then laid out again. An unchanged width skips that.
    if (const int width = TimeZonePaneWidth(); width != m_timeZoneWidth) {
        m_timeZoneWidth = width;
        if (GetSafeHwnd() != nullptr) {
            CRect client;
            GetClientRect(&client);
            LayOut(client.Width(), client.Height());
        }
    }
}

// Measures the widest entry in the list's font and lets the Qt style add its frame and arrow. A
// styled width of 120 becomes 120 + 4 + kGripWidth, and kTimeZonePaneWidth is the lower limit.
int CQKStatusBar::TimeZonePaneWidth() const
{
    const auto* combo = qobject_cast<const QComboBox*>(m_timeZoneList.GetWidget());
    // Also taken when the list has no widget yet, since qobject_cast passes null through.
    if (combo == nullptr)
        return StatusBarLayout::kTimeZonePaneWidth;
    const QFontMetrics metrics(combo->font());
    int widest = 0;
    for (int i = 0; i < combo->count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(combo->itemText(i)));
    QStyleOptionComboBox option;
    option.initFrom(combo);
    const QSize list =
        combo->style()->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(widest, metrics.height()), combo);
    return std::max(StatusBarLayout::kTimeZonePaneWidth,
                    list.width() + kTimeZoneListSlack + StatusBarLayout::kGripWidth);
}

// Called every second by the skin timer as well as on a configuration change, so the usual call
// has to end at the comparison without setting a style sheet.
void CQKStatusBar::ApplyListSkin()
{
    // The list follows the theme: redrawn only when the theme changed since the last time.
    const int skin = IsLightTheme() ? 3 : 0;
    if (skin == m_nListSkin)
        return;
    // The skin is recorded even when there is no widget to style, so the list must exist before
    // the first call; OnCreate keeps that order.
    m_nListSkin = skin;
    if (QWidget* list = m_timeZoneList.GetWidget(); list != nullptr) {
        list->setStyleSheet(
            skin == 3 ? QStringLiteral("QComboBox, QComboBox QAbstractItemView { background: rgb(222, 222, 222);"
                                       " color: rgb(51, 51, 51); }")
                      : QStringLiteral("QComboBox, QComboBox QAbstractItemView { background: rgb(47, 47, 47);"
                                       " color: rgb(204, 204, 204); border: 1px solid rgb(80, 80, 80); }"));
    }
}

// Moves the list to the display zone after it was changed elsewhere and writes the zone back as
// the setting. The formulas' zone is not touched here; ApplyUserTimeZone and OnCommand set it
// themselves.
void CQKStatusBar::UpdateTimeZone()
{
    CQKStatusBar* bar = GetInstance();
    if (bar == nullptr || bar->m_timeZoneList.GetSafeHwnd() == nullptr)
        return;
    const int index = pxr9::marketdata::GetDisplayTimeZone() + 12;
    if (bar->m_timeZoneList.GetCurSel() == index)
        return;
    // A zone outside -12 to +12 has no entry: zone 13 would be index 25 of a list ending at 24,
    // and the selection stays as it was.
    if (index >= 0 && index < bar->m_timeZoneList.GetCount()) {
        bar->m_timeZoneList.SetCurSel(index);
        SetTimeZoneSetting(index - 12);
    }
}

// Puts the user's zone into the list, the setting, the account's store and the formulas. The last
// two steps also run without a bar, since they take the zone from GetDisplayTimeZone.
void CQKStatusBar::ApplyUserTimeZone()
{
    // The result is not used; the call has to precede UpdateTimeZone, which reads the display
    // zone.
    GetTimeZoneSetting();
    UpdateTimeZone();
    if (const CQKStatusBar* bar = GetInstance(); bar != nullptr && bar->m_timeZoneList.GetSafeHwnd() != nullptr) {
        // UpdateTimeZone returns early when the list already shows the zone, so the setting is
        // written here for that case too. With nothing selected the index is -1 and the setting
        // stays.
        const int selection = bar->m_timeZoneList.GetCurSel();
        if (selection >= 0 && selection < bar->m_timeZoneList.GetCount())
            SetTimeZoneSetting(selection - 12);
    }
    // The account's store holds the zone it shows, its brand's default included.
    const int zone = pxr9::marketdata::GetDisplayTimeZone();
    SetUserTimeZone(zone);
    pxr9::formula::SetFormulaTimeZone(zone);
    WriteRunLog(1, L"The display time zone of %s is %d.", pxr9::foundation::CurrentLogin().GetUserName().GetString(),
                zone);
}

// Opens the speed-order window, or offers a new login when the trade login is due. The window is
// made on the first use and kept until OnDestroy, so later calls show the same one again.
void CQKStatusBar::ShowSpeedOrders()
{
    if (IsTradeLoginDue(CurrentNetworkStates())) {
        if (m_reLoginOffer)
            m_reLoginOffer(LoadText(kTradeLoggedOutText));
        return;
    }
    // The maker is a hook set from outside. Without one the click does nothing, and a maker that
    // answered null is asked again next time.
    if (!m_speedOrders && GetSpeedOrderMaker())
        m_speedOrders = GetSpeedOrderMaker()(GetParent());
    if (m_speedOrders)
        m_speedOrders->ShowCentred();
}

BOOL CQKStatusBar::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The high word is zero for a command sent as a bare id, the form OnLButtonDown uses towards
    // the parent.
    if (LOWORD(wParam) == kSpeedOrderCommand && HIWORD(wParam) == 0) {
        ShowSpeedOrders();
        return TRUE;
    }
    if (LOWORD(wParam) == kTimeZoneListId && HIWORD(wParam) == CBN_SELCHANGE) {
        const int index = m_timeZoneList.GetCurSel();
        // No selection gives -1 and is skipped; index 20 sets zone 8.
        if (index >= 0 && index < m_timeZoneList.GetCount()) {
            SetTimeZoneSetting(index - 12);
            // The formulas' time values follow the zone the user chose.
            pxr9::formula::SetFormulaTimeZone(index - 12);
        }
        return TRUE;
    }
    return CWnd::OnCommand(wParam, lParam);
}

// Takes the message into the bar's own fields, the content chosen by language type (1 takes
// contentTrad). A null message, or no bar, changes nothing. Before the window exists the text is
// just stored and appears with the first paint.
void CQKStatusBar::ShowTradeMessage(const TradeMsgInfo* message)
{
    CQKStatusBar* bar = GetInstance();
    if (message == nullptr || bar == nullptr)
        return;
    bar->m_strMessageTime = FormatDisplayTime(message->time);
    bar->m_strMessageText = CTextRes::GetInstance()->GetLangType() == 1 ? message->contentTrad : message->content;
    bar->m_messageSymbol = message->symbol;
    // Works on the stored text with the stored symbol, so both must be set first.
    bar->LocalizeMessageSymbol();
    if (bar->GetSafeHwnd() != nullptr) {
        bar->InvalidateRect(&bar->m_layout.messageTime, TRUE);
        bar->InvalidateRect(&bar->m_layout.messageText, TRUE);
    }
}

// Repaints only if the symbol's name in the shown message was in fact replaced.
void CQKStatusBar::RelocalizeTradeMessage()
{
    CQKStatusBar* bar = GetInstance();
    if (bar == nullptr || !bar->LocalizeMessageSymbol() || bar->GetSafeHwnd() == nullptr)
        return;
    bar->InvalidateRect(&bar->m_layout.messageTime, TRUE);
    bar->InvalidateRect(&bar->m_layout.messageText, TRUE);
}

// Swaps the symbol's name at the start of the stored message from one language to another and
// answers whether it did. The rest of the message stays as it was received. Without a symbol or a
// text there is nothing to swap.
bool CQKStatusBar::LocalizeMessageSymbol()
{
    if (m_messageSymbol.empty() || m_strMessageText.IsEmpty())
        return false;
    const SymbolNameSwap swap =
        TradeMessageNameSwap(CLangPublic::CurrentLanguage(), CTextRes::GetInstance()->GetLangType());
    const pxr9::trading::TradeShowNames names(*CTradeData::GetInstance());
    return ReplaceLeadingName(m_strMessageText, names.GetShowNameByLang(swap.from, nullptr, m_messageSymbol),
                              names.GetShowNameByLang(swap.to, nullptr, m_messageSymbol));
}

// Maps a click to the command it stands for, 0 for none. The disclaimer link is not a command;
// OnLButtonDown handles it after this answers 0.
UINT CQKStatusBar::ClickCommand(CPoint point) const
{
    // The frame's speed test: the servers chosen there take over the connections.
    if (m_layout.networkIcon.PtInRect(point))
        return ID_SERVER_SPEED_TEST;
    // The trade messages tell of orders: the area opens the window that handles the pending ones.
    if (m_layout.messageArea.PtInRect(point))
        return kSpeedOrderCommand;
    return 0;
}

void CQKStatusBar::OnLButtonDown(UINT nFlags, CPoint point)
{
    // SendMessage returns after the parent has handled the command, so the base class sees the
    // click only then.
    if (const UINT command = ClickCommand(point); command != 0)
        GetParent()->SendMessage(WM_COMMAND, command, 0);
    else if (m_layout.disclaimerLink.PtInRect(point))
        pxr9::login::ShowDisclaimerViewer(GetParent());
    CWnd::OnLButtonDown(nFlags, point);
}

// With both texts empty DrawTradeMessage draws nothing, not even its icon. The symbol may stay
// behind, because LocalizeMessageSymbol stops at the empty text.
void CQKStatusBar::ClearTradeMessage()
{
    m_strMessageTime.Empty();
    m_strMessageText.Empty();
    if (GetSafeHwnd() != nullptr) {
        InvalidateRect(&m_layout.messageTime, TRUE);
        InvalidateRect(&m_layout.messageText, TRUE);
    }
}

CString CQKStatusBar::ClockText() const
{
    // Before the quote server told its time the clock reads the seconds since start: no clock yet.
    const std::uint32_t serverTime = GetQuoteServerTime();
    // A value such as 5000 is still the count since start and gives an empty text; 1,700,000,000
    // is a real time and is formatted.
    return serverTime < kFirstPlausibleServerTime ? CString() : FormatStatusClock(serverTime);
}

// Takes a fresh snapshot of the feed, the trade link and the trade dialog on each call. The icon,
// the tool tip and the speed-order click all judge by it, each with its own rule.
NetworkStates CQKStatusBar::CurrentNetworkStates() const
{
    NetworkStates states;
    const CState* state = CState::GetInstance();
    states.quoteFeed = state->GetQuoteServerState();
    states.tradeLink = state->GetTradeReconnectState() != 0;
    const CBrasswickerDlg* dialog = GetTradeDialog();
    // A dialog object without a window counts as no dialog, and the login and reconnect states
    // then keep their defaults.
    states.tradeDialog = dialog != nullptr && dialog->GetSafeHwnd() != nullptr;
    if (states.tradeDialog) {
        const auto& channels = const_cast<CBrasswickerDlg*>(dialog)->Channels();
        const int tradeChannel = channels.State(0);
        states.tradeLoggedIn = tradeChannel == pxr9::trading::session::kChannelLoggedIn;
        // Not logged in counts as reconnecting while automatic reconnection is on or the channel
        // is doing anything; an idle channel without automatic reconnection does not.
        states.tradeReconnecting = !states.tradeLoggedIn &&
                                   (channels.IsAutoReconnect() || tradeChannel != pxr9::trading::session::kChannelIdle);
    }
    return states;
}

// Chooses the icon's picture. The tool tip asks AreServersConnected instead, so a change to one
// rule does not carry over to the other.
bool CQKStatusBar::IsNetworkShownConnected() const
{
    return IsNetworkConnected(CurrentNetworkStates());
}

void CQKStatusBar::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    LayOut(cx, cy);
}

// Whatever alters the bar's size or a pane's width has to come through here, or drawing and hit
// tests keep using old rectangles.
void CQKStatusBar::LayOut(int cx, int cy)
{
    m_layout = StatusBarLayout::Make(CSize(cx, cy), m_clockWidth, m_timeZoneWidth);
    // A size message can arrive during creation, before the list exists.
    if (m_timeZoneList.GetSafeHwnd() != nullptr)
        m_timeZoneList.MoveWindow(&m_layout.timeZoneList);
    Invalidate(FALSE);
}

void CQKStatusBar::OnTimer(UINT_PTR nIDEvent)
{
    switch (nIDEvent) {
    case kTimerClock:
        RepaintPart(&CQKStatusBar::DrawClock, m_layout.clock);
        break;
    case kTimerNetwork:
        RepaintPart(&CQKStatusBar::DrawNetworkIcon, m_layout.networkIcon);
        break;
    case kTimerSkin:
        ApplyListSkin();
        break;
    default:
        break;
    }
    CWnd::OnTimer(nIDEvent);
}

// Redraws one part straight onto the window, without a paint message for the whole bar. The
// drawing method given must stay inside the part, as no clipping is set.
void CQKStatusBar::RepaintPart(void (CQKStatusBar::*draw)(CDC&), const CRect& part)
{
    if (GetSafeHwnd() == nullptr || part.IsRectEmpty())
        return;
    CClientDC dc(this);
    // The texts are drawn transparently, so without a new background each second's digits would
    // pile up on the last ones.
    DrawBackground(dc, part);
    (this->*draw)(dc);
}

LRESULT CQKStatusBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_DATA_NOTIFY:
        OnDataNotify(wParam);
        return 1;
    case WM_STATUS_PAGENAME:
        // The wParam points to the sender's text, which is copied during this call; it has to stay
        // valid until the message has been handled.
        if (wParam != 0)
            m_strPageName =
                StatusPageName(CString(reinterpret_cast<const wchar_t*>(wParam)), LoadText(kTextLatestPage));
        return 1;
    // Answered as handled without any effect, so it does not reach the base class.
    case WM_STATUS_CLEARNOTICE:
        return 1;
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
}

void CQKStatusBar::OnDataNotify(WPARAM kind)
{
    switch (kind) {
    case kConfigChanged:
        ApplyListSkin(); // the theme may have changed
        Invalidate(FALSE);
        break;
    case DN_DETAIL_TIMEOUT:
        Invalidate(FALSE);
        break;
    // Both kinds concern the links, so repainting the icon is enough.
    case DN_NET_STATE:
    case DN_TRADE_RECONNECT:
        RepaintPart(&CQKStatusBar::DrawNetworkIcon, m_layout.networkIcon);
        break;
    case DN_LANGUAGE_CHANGED:
        m_strPageName = RelocalizedPageName(m_strPageName, LoadText(kTextPageVertical), LoadText(kTextPageHorizontal));
        // The named zones are language texts: a list filled in another language would keep it.
        FillTimeZones();
        // FillTimeZones repaints only when the pane's width changes, while the disclaimer text is
        // loaded in the new language at each paint and needs this repaint in any case.
        Invalidate(FALSE);
        break;
    default:
        break;
    }
}

void CQKStatusBar::OnMouseMove(UINT nFlags, CPoint point)
{
    // A leave request is good for one leave message; the flag avoids asking on each move, and
    // OnMouseLeave clears it so that the next entry asks again.
    if (m_bTracking == 0) {
        TrackMouseEvent(TME_LEAVE);
        m_bTracking = 1;
    }
    const int hover = m_layout.disclaimerLink.PtInRect(point) ? 1 : 0;
    // Repainting just on a change keeps the link from being redrawn with every mouse move.
    if (hover != m_bLinkHover) {
        m_bLinkHover = hover;
        InvalidateRect(&m_layout.disclaimerLink, FALSE);
    }
    m_bMessageHover = m_layout.messageArea.PtInRect(point) ? 1 : 0;
    const bool overIcon = m_layout.networkIcon.PtInRect(point) != FALSE;
    // The tip pops up while the trade link or either feed server is down (also when only the second
    // feed is, which the icon does not show): the rule and the states the tip itself tells.
    const bool tipDue = !pxr9::login::windows::AreAllLinksUp(CDlgNetTip::CurrentLinks());
    // The network icon's tool tip names the state of the quote and trade servers (the second feed
    // is the tip's to tell), the message area's the window it opens.
    if (QWidget* widget = GetWidget(); widget != nullptr) {
        // Stays empty over the other parts, which clears the tool tip left from the icon or the
        // message area.
        CString tip;
        if (overIcon)
            tip = LoadText(AreServersConnected(CurrentNetworkStates()) ? kTextNetConnected : kTextNetDown);
        else if (m_bMessageHover != 0)
            tip = LoadText(kTextSpeedOrderTip);
        widget->setToolTip(QString::fromWCharArray(tip.GetString()));
    }
    if (overIcon && tipDue)
        ShowNetworkTip();
    CWnd::OnMouseMove(nFlags, point);
}

// Does nothing while the login windows or their tip do not exist. It is called on each move over
// the icon as long as a link is down.
void CQKStatusBar::ShowNetworkTip()
{
    LoginWindows* windows = LoginWindows::GetInstance();
    CDlgNetTip* tip = windows != nullptr ? windows->GetNetTip() : nullptr;
    if (tip == nullptr)
        return;
    tip->ShowTip(true, true);
}

// Without this reset the link would stay highlighted and OnMouseMove would not ask for the next
// leave message.
void CQKStatusBar::OnMouseLeave()
{
    m_bTracking = 0;
    m_bMessageHover = 0;
    if (m_bLinkHover != 0) {
        m_bLinkHover = 0;
        InvalidateRect(&m_layout.disclaimerLink, FALSE);
    }
    CWnd::OnMouseLeave();
}

BOOL CQKStatusBar::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    ::SetCursor(::LoadCursor(nullptr, m_bLinkHover != 0 || m_bMessageHover != 0 ? IDC_HAND : IDC_ARROW));
    // TRUE ends the cursor handling here, so the default does not put its own cursor back.
    return TRUE;
}

void CQKStatusBar::OnPaint()
{
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    // Declared after the paint DC, so it is destroyed first, while the DC it was built on is still
    // valid.
    CMemDCLy dc(&paint, client);
    DrawAll(dc, client);
}

// Paints from back to front: the background, then the texts and icons over it. The clock and the
// network icon are drawn by the same methods the timers use, so both routes look alike.
void CQKStatusBar::DrawAll(CDC& dc, const CRect& client)
{
    // The theme's background picture, stretched over the bar; a bar wider than 1500 pixels takes
    // it once into each half, so one stretch never spans more than 1500 pixels.
    constexpr int kOneStretchWidth = 1500;
    if (client.Width() > kOneStretchWidth) {
        // At 1920 pixels the halves are 0 to 960 and 960 to 1920; the second runs to the right
        // edge, so an odd width leaves no gap.
        const int half = client.left + client.Width() / 2;
        DrawBackground(dc, CRect(client.left, client.top, half, client.bottom));
        DrawBackground(dc, CRect(half, client.top, client.right, client.bottom));
    } else {
        DrawBackground(dc, client);
    }
    dc.SetBkMode(TRANSPARENT);
    CFont* old = dc.SelectObject(&m_statusFont);
    dc.SetTextColor(GetShellColor(ShellColor::StatusText));
    CRect tip = m_layout.tipText;
    dc.DrawText(CClientConfig::GetInstance()->GetClientText(kClientTextTip), &tip,
                DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_END_ELLIPSIS);
    // The font returned here is the status font, so it is not kept; the one saved first is put
    // back at the end.
    dc.SelectObject(&m_linkFont);
    dc.SetTextColor(LinkColour(m_bLinkHover != 0));
    CRect link = m_layout.disclaimerLink;
    dc.DrawText(LoadText(kTextDisclaimer), &link, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    // The icon stands directly left of the link and is centred for a height of 16: a link 22
    // pixels high places it 3 below its top.
    DrawPngImage(&dc, m_linkIcon.get(), link.left - StatusBarLayout::kLinkIconWidth,
                 link.top + (link.Height() - 16) / 2);
    dc.SelectObject(old);
    DrawNetworkIcon(dc);
    DrawClock(dc);
    DrawCornerGrip(dc);
    DrawTradeMessage(dc);
}

void CQKStatusBar::DrawBackground(CDC& dc, const CRect& area)
{
    // The picture is a vertical band (a gradient over the bar's height ending in a darker bottom
    // row), stretched into the area; the parts repainted alone span the bar's height, so their
    // background matches the whole bar's.
    pxr9::app::ThemePictureSource picture(dc, ui::ThemeBitmaps::kStatusBarGroup);
    // Without a picture the area is left as it is.
    if (!picture.IsReady())
        return;
    const CSize size = picture.Size();
    dc.StretchBlt(area.left, area.top, area.Width(), area.Height(), &picture.Source(), 0, 0, size.cx, size.cy, SRCCOPY);
}

void CQKStatusBar::DrawCornerGrip(CDC& dc)
{
    if (m_cornerGrip.GetSafeHandle() == nullptr)
        return;
    const CSize size = m_cornerGrip.GetSize();
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    CBitmap* previous = memory.SelectObject(&m_cornerGrip);
    // With a bottom at 24 and a picture 12 high the grip starts at 10 and ends at 22, leaving the
    // gap of 2.
    dc.TransparentBlt(m_layout.cornerGrip.left, m_layout.cornerGrip.bottom - size.cy - kCornerGripBottomGap, size.cx,
                      size.cy, &memory, 0, 0, size.cx, size.cy, kPictureKey);
    // The grip bitmap has to leave the memory DC before that DC goes, since a bitmap can be
    // selected into just one DC at a time.
    if (previous != nullptr)
        memory.SelectObject(previous);
}

void CQKStatusBar::DrawNetworkIcon(CDC& dc)
{
    CBitmap* icon = m_networkIcons[IsLightTheme() ? 1 : 0][IsNetworkShownConnected() ? 1 : 0].get();
    DrawPngImage(&dc, icon, m_layout.networkIcon.left,
                 m_layout.networkIcon.top + (m_layout.networkIcon.Height() - 14) / 2);
}

// Sets its own font, colour and background mode, because RepaintPart calls it on a fresh DC. An
// empty clock text leaves plain background.
void CQKStatusBar::DrawClock(CDC& dc)
{
    CFont* old = dc.SelectObject(&m_statusFont);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(GetShellColor(ShellColor::StatusText));
    CRect clock = m_layout.clock;
    dc.DrawText(ClockText(), &clock, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    dc.SelectObject(old);
}

void CQKStatusBar::DrawTradeMessage(CDC& dc)
{
    if (m_strMessageText.IsEmpty() && m_strMessageTime.IsEmpty())
        return;
    DrawPngImage(&dc, m_messageIcon[IsLightTheme() ? 1 : 0].get(), m_layout.messageIcon.left, m_layout.messageIcon.top);
    CFont* old = dc.SelectObject(&m_messageFont);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(GetShellColor(ShellColor::StatusText));
    CRect time = m_layout.messageTime;
    dc.DrawText(m_strMessageTime, &time, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_END_ELLIPSIS);
    CRect text = m_layout.messageText;
    // The two spaces keep the message apart from the time to its left; a text too long for its
    // area ends in an ellipsis.
    dc.DrawText(L"  " + m_strMessageText, &text, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_END_ELLIPSIS);
    dc.SelectObject(old);
}

} // namespace pxr9::app
