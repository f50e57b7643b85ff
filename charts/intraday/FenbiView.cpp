/*
 * Hosts the quick-trade panel, a compact tick list and a full-page tick list on one virtual
 * screen, and shows either the first two or the last. Create builds the children and subscribes
 * the window to the data stores; their notices arrive in WindowProc, and OnDataNotify passes them
 * to the panel and the lists, with live ticks held back and delivered by a timer. The view mode,
 * the end-time flag and the collapsed flag together decide the geometry, so a change to one of
 * them is followed by Layout or FollowColumnState. A switch of mode also posts a request to the
 * parent pane to change its size.
 */
#include "charts/intraday/FenbiView.h"

#include "workspace/MainView.h"
#include "workspace/PaneLayout.h"
#include "workspace/WorkspaceMessages.h"
#include "foundation/Config.h"
#include "foundation/ConfigNotices.h"
#include "marketdata/CodeKey.h"
#include "marketdata/Data.h"
#include "marketdata/DataNotifyKinds.h"
#include "marketdata/DetailData.h"
#include "marketdata/Dict.h"
#include "marketdata/MarketData.h"
#include "marketdata/State.h"
#include "trading/TradeData.h"
#include "platform/gui/VirtualKeys.h"
#include "ui/LangPublic.h"
#include "marketdata/QuoteArrivals.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>

namespace {

constexpr UINT kScreenId = 0;
constexpr int kLayerCount = 3;
constexpr int kSymbolWithEndTime = 2;
// The collapse button's picture in the skin's image folder: normal and pressed, stacked.
constexpr const wchar_t* kCollapseImage = L"Size_right.png";
constexpr int kCollapseImageStates = 2;
constexpr int kStackedStates = 1;
constexpr int kCollapseButtonRightGap = 6;

// The collapse button's colours in the white style and in the others.
struct CollapseButtonColours
{
    COLORREF background;
    COLORREF collapsedBackground;
    COLORREF pressedBackground;
    COLORREF text;
    COLORREF arrowFill;
    COLORREF arrowOutline;
    COLORREF frame;
};
constexpr CollapseButtonColours kWhiteCollapseColours{
    RGB(0xEE, 0xEE, 0xEE), RGB(0xFF, 0xFF, 0xFF), RGB(0xF5, 0xF5, 0xF5), RGB(0, 0, 0),
    RGB(0, 0, 0),          RGB(0x64, 0x64, 0x64), RGB(0xB9, 0xC4, 0xCB)};
constexpr CollapseButtonColours kDarkCollapseColours{
    RGB(0x1A, 0x1A, 0x1A), RGB(0x1A, 0x1A, 0x1A), RGB(0x14, 0x14, 0x14), RGB(0xFF, 0xFF, 0xFF),
    RGB(0xFF, 0xFF, 0xFF), RGB(0xC8, 0xC8, 0xC8), RGB(0x4C, 0x4C, 0x4C)};

// The stores and notices the view reads on.
std::array<std::reference_wrapper<CDataBase>, 6> NoticeSources()
{
    // Create and the destructor both walk this list, so a source added here is subscribed and
    // unsubscribed alike. CTradeData is not in it and is handled separately in both places.
    CData* data = CData::GetInstance();
    return {data->GetMarketData(),
            data->GetDetailData(),
            *CState::GetInstance(),
            *CLangPublic::GetInstance(),
            pxr9::foundation::ConfigChanges(),
            *data};
}

// A code without a product, or a product without a symbol, counts as having no end time, which
// gives the lower panel.
bool HasEndTime(int codeId)
{
    const TradeProductPtr product = CTradeData::GetInstance()->GetProduct(IdToKey(codeId));
    return product != nullptr && product->symbol != nullptr && product->symbol->type == kSymbolWithEndTime;
}

} // namespace

CFenbiView::~CFenbiView()
{
    // Without a window there is no handle to take off the sources' lists.
    if (GetSafeHwnd() == nullptr)
        return;
    for (CDataBase& source : NoticeSources())
        source.RemoveWnd(GetSafeHwnd());
    CTradeData::GetInstance()->RemoveWnd(GetSafeHwnd());
}

BOOL CFenbiView::Create(const RECT& rect, CWnd* parent, UINT id)
{
    if (!CWnd::Create(nullptr, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, parent, id))
        return FALSE;
    // The field starts as kFullListMode. The value -1 is neither mode, so Layout shows the panel
    // with the compact list, and the first SetViewMode(kFullListMode) is not dismissed as already
    // done.
    m_nViewMode = -1;
    if (!m_screen.CreateHost(CRect(), this, kScreenId))
        return FALSE;
    for (int layer = 0; layer < kLayerCount; ++layer)
        m_screen.CreateLayer(layer);
    m_screen.AddChild(&m_fullList, nullptr, FALSE, CRect());
    m_screen.AddChild(&m_list, nullptr, FALSE, CRect());
    m_screen.AddChild(&m_panel, nullptr, FALSE, CRect());
    // Made after the screen, so it lies above it.
    m_collapseButton.Create(L"", CRect(), this, kCollapseButtonId, WM_TICKVIEW_COLLAPSE);
    for (CDataBase& source : NoticeSources())
        source.AddWnd(GetSafeHwnd());
    CTradeData::GetInstance()->AddWnd(GetSafeHwnd());
    // If the state is not accepting yet, the compact list stays inactive here; ReRequestData
    // activates it later.
    if (CState::GetInstance()->IsAccepting())
        m_list.SetActive(TRUE);
    Layout();
    UpdateSkin();
    return TRUE;
}

void CFenbiView::SetCode(int codeId)
{
    m_nCodeId = codeId;
    m_list.SetCode(codeId);
    m_fullList.SetCode(codeId);
    m_panel.SetCode(codeId);
    // The flag feeds GetListTop, so it is set before Layout places the panel and the compact list
    // for the new code.
    m_bEndTime = HasEndTime(codeId) ? 1 : 0;
    m_panel.SetProductTimeState(m_bEndTime);
    Layout();
}

int CFenbiView::GetListTop() const
{
    return m_bEndTime != 0 ? CTradeWndEx::kHeightWithEndTime : CTradeWndEx::kHeight;
}

void CFenbiView::UpdateSkin()
{
    ColourCollapseButton();
    m_panel.UpdateSkin();
    m_collapseButton.SetImage(CConfig::GetInstance()->GetSkinImgDir() + kCollapseImage, kCollapseImageStates,
                              kStackedStates);
    RepaintLists();
}

void CFenbiView::ColourCollapseButton()
{
    const bool white = CConfig::GetInstance()->IsWhiteStyle();
    const CollapseButtonColours& colours = white ? kWhiteCollapseColours : kDarkCollapseColours;
    CPngButtonEx& button = m_collapseButton;
    button.m_crBk = m_bCollapsed ? colours.collapsedBackground : colours.background;
    button.m_crPressedBk = colours.pressedBackground;
    button.m_crText = colours.text;
    button.m_crTextDisabled = colours.text;
    button.m_crArrowFill = colours.arrowFill;
    button.m_crArrowOutline = colours.arrowOutline;
    // The old brush is released first, because the brush object can own one handle at a time.
    button.m_borderBrush.DeleteObject();
    button.m_borderBrush.CreateSolidBrush(colours.frame);
    // The colours may be set before the button has a window; then there is nothing to repaint.
    if (button.GetSafeHwnd() != nullptr)
        button.Invalidate(TRUE);
}

void CFenbiView::ToggleCollapsed()
{
    CMainView* view = CMainView::GetMainView();
    IBusinessWnd* column = view != nullptr ? view->TickListPane() : nullptr;
    // Without a main view or a tick-list pane there is no column to toggle, and the view keeps its
    // state.
    if (column == nullptr)
        return;
    view->Layout().ToggleColumn(*column, 0, CMainView::kTickListWidth);
    FollowColumnState();
}

void CFenbiView::FollowColumnState()
{
    // The state is read from the pane layout and not kept by the button, so a column collapsed by
    // other means is noticed too. A parent that is missing or is no tree node counts as not
    // collapsed.
    const auto* pane = dynamic_cast<const ITreeNode*>(GetParent());
    const bool collapsed = pane != nullptr && CPaneLayout::IsColumnCollapsed(*pane);
    if (collapsed != m_bCollapsed) {
        m_bCollapsed = collapsed;
        ColourCollapseButton();
    }
    m_screen.ShowWindow(collapsed ? SW_HIDE : SW_SHOW);
}

void CFenbiView::Layout()
{
    // A size message can arrive during creation, before the screen has a window.
    if (m_screen.GetSafeHwnd() == nullptr)
        return;
    CRect client;
    GetClientRect(&client);
    // One pixel is left free on each side: a client area of 300 by 500 gives a screen of 298 by
    // 498 at (1, 1).
    const int width = client.Width() - 2;
    const int height = client.Height() - 2;
    m_screen.MoveWindow(1, 1, width, height, TRUE);
    // A view lower than the panel gets a compact list whose bottom lies above its top: nothing of
    // it shows.
    m_screen.MoveChild(&m_panel, 0, 0, width, GetListTop());
    m_screen.MoveChild(&m_list, 0, GetListTop(), width, std::max(height, GetListTop()));
    m_screen.MoveChild(&m_fullList, 1, 1, client.Width() - 1, client.Height() - 1);
    // Both -1 and kPanelMode give the panel layout; the test is for the full list alone.
    const bool full = m_nViewMode == kFullListMode;
    m_screen.ShowChild(&m_panel, full ? FALSE : TRUE);
    m_screen.ShowChild(&m_list, full ? FALSE : TRUE);
    m_screen.ShowChild(&m_fullList, full ? TRUE : FALSE);
    // This refreshes m_bCollapsed, which the button's visibility below depends on.
    FollowColumnState();
    // The button sits at the right end of the compact list's header, above the screen.
    const int buttonLeft = 1 + width - kCollapseButtonRightGap - kCollapseButtonSize;
    const int buttonTop = 1 + GetListTop() + (CFenBiWnd::kHeaderHeight - kCollapseButtonSize) / 2;
    m_collapseButton.MoveWindow(buttonLeft, buttonTop, kCollapseButtonSize, kCollapseButtonSize, TRUE);
    m_collapseButton.ShowWindow(full || m_bCollapsed ? SW_HIDE : SW_SHOW);
}

void CFenbiView::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    Layout();
}

void CFenbiView::OnSetFocus(CWnd* pOldWnd)
{
    CWnd::OnSetFocus(pOldWnd);
    Invalidate(FALSE);
    if (m_screen.GetSafeHwnd() != nullptr)
        m_screen.SetFocus();
}

void CFenbiView::ToggleFullList()
{
    // Leaving the full list is done here in full, since SetViewMode handles entering it and
    // ignores other modes.
    if (m_nViewMode == kFullListMode) {
        m_nViewMode = kPanelMode;
        m_fullList.SetActive(FALSE);
        m_list.SetActive(TRUE);
        Layout();
        ToggleMaximised();
        return;
    }
    SetViewMode(kFullListMode);
}

void CFenbiView::SetViewMode(int mode)
{
    // Repeating the current mode must do nothing: ToggleMaximised flips the pane, so a second call
    // would undo the first.
    if (mode != kFullListMode || m_nViewMode == kFullListMode)
        return;
    m_nViewMode = kFullListMode;
    m_list.SetActive(FALSE);
    m_fullList.SetActive(TRUE);
    Layout();
    m_screen.SetFocusChild(&m_fullList);
    // ResetFilter clears the bounds and the paging state but does not read, so rows fetched under
    // the old filter need another read.
    m_fullList.ResetFilter();
    if (CState::GetInstance()->IsAccepting())
        m_fullList.SetActive(TRUE); // reads again without the filter
    ToggleMaximised();
}

void CFenbiView::ToggleMaximised()
{
    // Posted and not sent, so the pane changes its size after the current handler has returned.
    if (CWnd* pane = GetParent(); pane != nullptr && pane->GetSafeHwnd() != nullptr)
        pane->PostMessage(WM_PANE_COMMAND, kPaneToggleMaximised, 0);
}

void CFenbiView::ReRequestData()
{
    m_panel.Activate();
    m_list.SetActive(TRUE);
    if (m_nViewMode == kFullListMode)
        m_fullList.SetActive(TRUE);
}

std::vector<std::uint8_t> CFenbiView::SaveState() const
{
    // No setting is stored: the block has a fixed size and holds zeros, and LoadState accordingly
    // takes no argument.
    return std::vector<std::uint8_t>(kStateSize, 0);
}

void CFenbiView::LoadState()
{
    Layout();
    SetCode(CData::GetInstance()->GetDict().GetFirstQueryCodeId());
}

void CFenbiView::RepaintLists()
{
    m_screen.InvalidateChild(0, &m_fullList);
    m_screen.InvalidateChild(0, &m_list);
}

void CFenbiView::RefreshLists(int codeId)
{
    // Both lists are updated whichever one is visible. This is also the callback of m_liveRefresh,
    // so held ticks end up here.
    pxr9::marketdata::NoteQuotesTaken(pxr9::marketdata::QuoteScreen::TickList);
    m_fullList.UpdateData(codeId, FALSE);
    m_list.UpdateData(codeId, FALSE);
}

void CFenbiView::OnTimer(UINT_PTR nIDEvent)
{
    // A timer that m_liveRefresh does not claim goes on to the base class.
    if (!m_liveRefresh.OnTimer(nIDEvent, true)) {
        CWnd::OnTimer(nIDEvent);
    }
}

void CFenbiView::OnDataNotify(WPARAM kind, LPARAM id)
{
    const int code = static_cast<int>(id);
    switch (kind) {
    case DN_MARKET:
        // A quote change reaches the panel and the compact list; the full-page list is not updated
        // for this kind.
        m_panel.OnQuoteChanged(code);
        m_list.UpdateData(code, FALSE);
        break;
    case DN_CONFIG_16: // the theme: the panel and both lists paint in the new colours
        Layout();
        UpdateSkin();
        break;
    case DN_LANGUAGE_CHANGED:
        m_panel.ApplyLanguage();
        m_fullList.UpdateTexts();
        RepaintLists();
        break;
    case DN_TICK_UPDATE: // a live tick: the lists take the ticks of each interval together
        m_liveRefresh.Hold(code);
        break;
    case DN_ALL: // too many codes changed to name them: the panel's quote as well as the lists
        if (code == -1) {
            // The codes still held are dropped first, or the timer would read them a second time.
            m_liveRefresh.Forget(); // every code is read again now
        }
        m_panel.OnQuoteChanged(code);
        RefreshLists(code);
        break;
    case DN_TICK:
    case DN_REQUEST_AGAIN:
        RefreshLists(code);
        break;
    case DN_DETAIL_TIMEOUT:
        RepaintLists();
        m_panel.SetProductTimeState(m_bEndTime);
        break;
    case TDN_SYMBOL_UPDATE:
        m_panel.OnSymbolUpdated(static_cast<std::uint32_t>(id));
        break;
    default:
        break;
    }
}

void CFenbiView::KeyToFocusChild(UINT key)
{
    // With no focused child the key is dropped.
    if (CVirtualWnd* focus = m_screen.GetFocusChild(); focus != nullptr)
        focus->OnKeyDown(key);
}

BOOL CFenbiView::PreTranslateMessage(MSG* pMsg)
{
    const CWnd* target = CWnd::FromHandle(pMsg->hwnd);
    // IsChild covers descendants at any depth, so Esc typed in one of the full list's filter boxes
    // is caught as well.
    const bool mine = target == this || (target != nullptr && IsChild(target));
    if (mine && pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) {
        // Esc belongs to the focused list; the pane does not go back.
        KeyToFocusChild(VK_ESCAPE);
        return TRUE;
    }
    return CWnd::PreTranslateMessage(pMsg);
}

LRESULT CFenbiView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DATA_NOTIFY) {
        OnDataNotify(wParam, lParam);
        return 0;
    }
    if (message == WM_KEYDOWN) {
        KeyToFocusChild(static_cast<UINT>(wParam));
        return 0;
    }
    // Reporting the background as erased keeps Windows from filling it before each paint, which
    // would flicker.
    if (message == WM_ERASEBKGND)
        return 1;
    if (message == WM_TICKVIEW_COLLAPSE) {
        ToggleCollapsed();
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
