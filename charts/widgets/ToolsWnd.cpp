/*
 * Builds, lays out and paints the tool strip's buttons and turns their clicks into chart commands.
 * kButtonSpecs is paired with m_buttons by index: OnCreate gives the buttons their ids from it,
 * and layout, painting and tips then tell them apart by id. Mouse messages pass through
 * RelayToButtons, and a click comes back to WindowProc as kButtonCommandMessage, from where
 * OnButtonCommand opens the chart-count menu or hands the id to m_commands. Leaving the strip
 * hides it, and the next WM_SHOWWINDOW lays it out afresh.
 */
#include "charts/widgets/ToolsWnd.h"

#include "charts/widgets/ChartLineSwitches.h"

#include "foundation/ColorManager.h"
#include "foundation/Config.h"
#include "foundation/ConfigPaths.h"
#include "foundation/DataBase.h"
#include "marketdata/DataNotifyKinds.h"
#include "ui/LangPublic.h"
#include "ui/PngButtonEx.h"
#include "ui/skinned/MemDCLy.h"

#include "platform/gui/Brush.h"
#include "platform/gui/Menu.h"
#include "platform/gui/PaintDC.h"
#include "platform/gui/VirtualKeys.h"
#include "platform/gui/Pen.h"

using namespace pxr9::charts;

namespace {

constexpr int kButtonSize = 22;
constexpr int kFrameColourSlot = 6;
constexpr COLORREF kWhiteBackground = RGB(250, 250, 250);
constexpr COLORREF kDarkBackground = RGB(20, 20, 20);
// Read in step with kChartCounts: entry i is the menu text for kChartCounts[i] charts.
constexpr UINT kChartCountTexts[] = {10896, 10900, 10904};
// The counts double as menu command ids, so 0 cannot be one of them: TrackPopupMenu returns 0 when
// nothing is picked.
constexpr int kChartCounts[] = {1, 2, 4};

struct ButtonSpec
{
    int id;
    const wchar_t* image;
    UINT toolTip;
};

// The buttons left to right (the tick-list column's at the right end).
constexpr ButtonSpec kButtonSpecs[] = {
    {kToolQuoteBoardColumn, L"Size_left.png", 10876}, {kToolChartLayout, L"SwichChart.png", 13282},
    {kToolTradeLines, L"DealLine.png", 10884},        {kToolRightSpace, L"KlinePos.png", 10888},
    {kToolFormulaManager, L"ZhiBiaoMgr.png", 13286},  {kToolAskLine, L"kline-askline.png", 10932},
    {kToolBidLine, L"kline-bidline.png", 10936},      {kToolRefreshData, L"refreshdata.png", 10892},
    {kToolTickListColumn, L"Size_right.png", 10876},
};
// m_buttons has the same size and is walked with the same index. A new button needs a row here, a
// larger array in the class, and its id in kPaintOrder and in UpdateToolTip's list, or it is
// neither drawn nor given a tip.
static_assert(std::size(kButtonSpecs) == 9);

// The order the buttons draw in.
constexpr int kPaintOrder[] = {kToolChartLayout,      kToolTradeLines,  kToolRightSpace,
                               kToolFormulaManager,   kToolRefreshData, kToolTickListColumn,
                               kToolQuoteBoardColumn, kToolAskLine,     kToolBidLine};

constexpr wchar_t kHoverOverlayImage[] = L"hover-overlay.png";

// The shared hover overlay of picture buttons in the current style: one process-wide picture per
// style, read again from the style's folder on every skin change.
CImageObj* StyleHoverOverlay(bool white)
{
    // Static, because g_pHoverOverlayImage keeps the returned address after the call; a new read
    // replaces the picture inside the same object.
    static CImageObj light;
    static CImageObj dark;
    CImageObj& overlay = white ? light : dark;
    overlay.SetImage(CConfig::GetInstance()->GetSkinImgDir() + kHoverOverlayImage, 1, CImageObj::kStacked, L"png");
    return &overlay;
}

} // namespace

// The host is kept as a plain pointer and not deleted here. It may be null: HasColumn then reports
// no column and the chart-count menu does not open.
CToolsWnd::CToolsWnd(IChartToolsHost* host) : m_host(host), m_commands(host)
{
    LoadTradeLineSwitches();
}

CToolsWnd::~CToolsWnd() = default;

// The rectangle is empty and WS_VISIBLE is left out, so the owner has to size the strip and show
// it.
BOOL CToolsWnd::Create(CWnd* parent)
{
    return CWnd::Create(nullptr, L"", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, CRect(), parent, 0);
}

int CToolsWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1) {
        return -1;
    }
    // The buttons come first: the tool tip control below takes its delay from the first button,
    // which has one only after LoadToolTips has run.
    SetUpButtons();
    m_toolTip.Create(this, TTS_ALWAYSTIP);
    m_toolTip.Activate(TRUE);
    m_toolTip.SetMaxTipWidth(200);
    m_toolTip.SetDelayTime(static_cast<UINT>(m_buttons.front().GetToolTipDelay()));
    CLangPublic::GetInstance()->AddWnd(GetSafeHwnd());
    UpdateSkin();
    return 0;
}

void CToolsWnd::OnDestroy()
{
    // Undoes the AddWnd of OnCreate while the window handle still exists.
    CLangPublic::GetInstance()->RemoveWnd(GetSafeHwnd());
    if (m_toolTip.GetSafeHwnd() != nullptr) {
        m_toolTip.DestroyWindow();
    }
    CWnd::OnDestroy();
}

void CToolsWnd::SetUpButtons()
{
    const CString folder = GetImgDir(0);
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        m_buttons[i].Create(this, static_cast<UINT>(kButtonSpecs[i].id));
        m_buttons[i].SetImage(folder + kButtonSpecs[i].image, 3);
    }
    LoadToolTips();
}

// Also runs on a language change, so it touches only the texts and leaves ids and images alone.
void CToolsWnd::LoadToolTips()
{
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        m_buttons[i].SetToolTipInfo(LoadLangText(kButtonSpecs[i].toolTip), kToolTipDelay);
    }
}

const CXDIButton* CToolsWnd::FindButton(int id) const
{
    for (const CXDIButton& button : m_buttons) {
        if (static_cast<int>(button.GetId()) == id) {
            return &button;
        }
    }
    return nullptr;
}

void CToolsWnd::UpdateSkin()
{
    const bool white = CConfig::GetInstance()->IsWhiteStyle();
    m_clrBackground = white ? kWhiteBackground : kDarkBackground;
    g_pHoverOverlayImage = StyleHoverOverlay(white);
    // The colour and the overlay are set even without a window; only the repaint needs one.
    if (GetSafeHwnd() != nullptr) {
        Invalidate(FALSE);
    }
}

void CToolsWnd::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    // The tick-list button hangs on the right edge, so a new width moves it.
    RecalcLayout(cx);
}

bool CToolsWnd::HasColumn(SideColumn column) const
{
    return m_host != nullptr && m_host->HasSideColumn(column);
}

// Places the buttons from the strip's width alone. The middle ones start at 38 and step by 27 (22
// wide plus 5), giving 38..60, 65..87 and so on, and they stay there when the quote-board button
// is missing. At a width of 300 the tick-list button spans 277..299.
void CToolsWnd::RecalcLayout(int width)
{
    // The quote-board column's button at the left, then the rest 5 pixels apart after a 15-pixel
    // gap, and the tick-list column's button at the right end. A column the page does not have
    // beside its charts gets no button (an empty place is neither drawn nor clicked).
    int left = 1 + 23 + 14;
    for (CXDIButton& button : m_buttons) {
        const int id = static_cast<int>(button.GetId());
        if (id == kToolQuoteBoardColumn) {
            button.SetRect(HasColumn(SideColumn::QuoteBoard) ? CRect(1, 0, 23, kButtonSize) : CRect());
        } else if (id == kToolTickListColumn) {
            button.SetRect(HasColumn(SideColumn::TickList) ? CRect(width - 23, 1, width - 1, 1 + kButtonSize)
                                                           : CRect());
        } else {
            button.SetRect(CRect(left, 0, left + kButtonSize, kButtonSize));
            left += kButtonSize + 5;
        }
    }
}

void CToolsWnd::OnPaint()
{
    CPaintDC paintDC(this);
    CRect client;
    GetClientRect(&client);
    CMemDCLy dc(&paintDC, client);
    // OnEraseBkgnd erases nothing, so the whole client area has to be covered here.
    dc.FillSolidRect(&client, m_clrBackground);
    CPen frame(PS_SOLID, 1, CColorManager::GetInstance()->GetColor(kFrameColourSlot));
    CBrush background(m_clrBackground);
    CPen* oldPen = dc.SelectObject(&frame);
    CBrush* oldBrush = dc.SelectObject(&background);
    dc.Rectangle(&client);
    // The old pen and brush go back in before frame and background are destroyed at the end of the
    // function; a GDI object must not be deleted while it is selected.
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
    for (const int id : kPaintOrder) {
        if (const CXDIButton* button = FindButton(id); button != nullptr) {
            button->Draw(&dc);
        }
    }
}

void CToolsWnd::RelayToButtons(UINT message, WPARAM wParam, LPARAM lParam)
{
    bool changed = false;
    for (CXDIButton& button : m_buttons) {
        // RelayEvent stands left of the || so that it runs for each button. The other way round,
        // the first change would short-circuit the rest, and a button the mouse has just left
        // might miss the move.
        changed = button.RelayEvent(message, wParam, lParam) != FALSE || changed;
    }
    if (changed) {
        Invalidate(FALSE);
    }
}

void CToolsWnd::OnMouseMove(UINT nFlags, CPoint point)
{
    // A TME_LEAVE request serves for one leave only, so it is made once per entry; m_bHover
    // records that it is pending.
    if (m_bHover == 0) {
        TrackMouseEvent(TME_LEAVE);
        m_bHover = 1;
        Invalidate(FALSE);
    }
    RelayToButtons(WM_MOUSEMOVE, nFlags, MAKELPARAM(point.x, point.y));
    UpdateToolTip();
}

// Keeps at most one tool registered for the whole strip and swaps its text as the hovered button
// changes. With no button hovered the text is empty and the tool is only removed.
void CToolsWnd::UpdateToolTip()
{
    // The tip of the last hovered button in id order.
    CString text;
    for (const int id : {101, 102, 103, 104, 105, 107, 108, 109, 110}) {
        if (const CXDIButton* button = FindButton(id); button != nullptr && button->GetState() == CXDIButton::kHover) {
            text = button->GetToolTip();
        }
    }
    // An unchanged text returns early, so moving within one button does not re-register the tip.
    if (text == m_strToolTip || m_toolTip.GetSafeHwnd() == nullptr) {
        return;
    }
    m_toolTip.DelTool(this);
    m_strToolTip = text;
    if (!text.IsEmpty()) {
        m_toolTip.AddTool(this, text);
    }
}

void CToolsWnd::OnMouseLeave()
{
    // Clearing the flag lets the next mouse move ask for a leave message again.
    m_bHover = 0;
    RelayToButtons(WM_MOUSELEAVE, 0, 0);
    ShowWindow(SW_HIDE);
}

void CToolsWnd::OnLButtonDown(UINT nFlags, CPoint point)
{
    RelayToButtons(WM_LBUTTONDOWN, nFlags, MAKELPARAM(point.x, point.y));
}

void CToolsWnd::OnLButtonUp(UINT nFlags, CPoint point)
{
    RelayToButtons(WM_LBUTTONUP, nFlags, MAKELPARAM(point.x, point.y));
}

BOOL CToolsWnd::PreTranslateMessage(MSG* pMsg)
{
    // Escape is swallowed here and is not dispatched any further.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) {
        return TRUE;
    }
    if (m_toolTip.GetSafeHwnd() != nullptr) {
        // The tip control sees the strip's mouse messages only through this relay.
        m_toolTip.RelayEvent(pMsg);
    }
    return CWnd::PreTranslateMessage(pMsg);
}

LRESULT CToolsWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kButtonCommandMessage) {
        OnButtonCommand(static_cast<int>(wParam));
        return 0;
    }
    if (message == WM_SHOWWINDOW && wParam != FALSE) {
        // The page may have gained or lost a column since the strip last showed.
        CRect client;
        GetClientRect(&client);
        RecalcLayout(client.Width());
        // No return here: the base class still has to handle WM_SHOWWINDOW.
        Invalidate(FALSE);
    }
    if (message == WM_DATA_NOTIFY && wParam == DN_LANGUAGE_CHANGED) {
        LoadToolTips();
        // Forgetting the last text makes UpdateToolTip register the hovered button's tip again
        // instead of taking it for unchanged.
        m_strToolTip.Empty();
        UpdateToolTip();
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

void CToolsWnd::OnButtonCommand(int command)
{
    // The layout command needs a choice from a menu placed under its button, so it is handled
    // here; other ids go straight to m_commands.
    if (command == kToolChartLayout) {
        ShowChartLayoutMenu();
        return;
    }
    m_commands.Run(command);
}

void CToolsWnd::ShowChartLayoutMenu()
{
    if (m_host == nullptr) {
        return;
    }
    CMenu menu;
    menu.CreatePopupMenu();
    const int current = m_host->GetChartCount();
    for (std::size_t i = 0; i < std::size(kChartCounts); ++i) {
        menu.AppendMenu(MF_STRING | (kChartCounts[i] == current ? MF_CHECKED : MF_UNCHECKED),
                        static_cast<UINT_PTR>(kChartCounts[i]), LoadLangText(kChartCountTexts[i]));
    }
    const CXDIButton* button = FindButton(kToolChartLayout);
    // kToolChartLayout is in kButtonSpecs, so the button is found once OnCreate has run. The menu
    // opens one pixel below it, in screen coordinates as TrackPopupMenu requires.
    CPoint place(button->GetRect().left, button->GetRect().bottom + 1);
    ClientToScreen(&place);
    // TPM_RETURNCMD returns the chosen id, which is the chart count itself, and TPM_NONOTIFY keeps
    // the menu from sending notifications to the strip.
    const int chosen = static_cast<int>(menu.TrackPopupMenu(TPM_RETURNCMD | TPM_NONOTIFY, place.x, place.y, this));
    if (chosen != 0) {
        m_host->SetChartCount(chosen);
    }
}
