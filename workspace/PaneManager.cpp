/*
 * Moves one panel window between the dock, a floating window and closed, as requests arrive by
 * window message. WindowProc hands each request to Apply, which records the previous and the new
 * state before it runs Float, Dock or Close, because Float and Dock read the previous state to
 * decide what to carry over. m_pDockedPanel is set only while the panel is docked, and setting or
 * clearing it goes together with a new bottom height for the main view. The floating window is
 * supplied from outside and may be missing, so its pointer is checked before use.
 */
#include "workspace/PaneManager.h"

#include "workspace/DragWnd.h"
#include "workspace/MainView.h"

#include "foundation/DataBase.h"
#include "foundation/RunLog.h"
#include "foundation/UserSetting.h"
#include "foundation/UserUsageHabit.h"
#include "marketdata/State.h"
#include "platform/gui/PaintDC.h"
#include "trading/session/SessionMessages.h"
#include "ui/skinned/MemDCLy.h"

namespace {

CPaneManager* g_dockSite = nullptr;

constexpr UINT kDockSiteId = 1;
constexpr int kTopBand = 5; // the face-coloured strip along the top edge

} // namespace

CPaneManager::CPaneManager(CMainView& view) : m_view(view)
{
    g_dockSite = this;
}

CPaneManager::~CPaneManager()
{
    // Readers must never reach a dock site that is gone.
    if (g_dockSite == this)
        g_dockSite = nullptr;
}

CPaneManager* CPaneManager::GetInstance()
{
    return g_dockSite;
}

CSize CPaneManager::GetFrameExtraSize()
{
    const CDragWnd* floating = g_dockSite != nullptr ? g_dockSite->m_pFloating : nullptr;
    return floating != nullptr ? floating->ExtraSize() : CSize(0, 0);
}

BOOL CPaneManager::Create(const RECT& rect, CWnd* parent)
{
    // WS_CLIPCHILDREN keeps the fills of OnPaint from drawing over the docked panel.
    return CWnd::Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_TABSTOP, rect,
                        parent, kDockSiteId);
}

LRESULT CPaneManager::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_TRADEWND_SHOW)
        return CWnd::WindowProc(message, wParam, lParam);
    HandleRequest(static_cast<int>(wParam), CWnd::FromHandle(reinterpret_cast<HWND>(lParam)));
    return 1;
}

void CPaneManager::HandleRequest(int request, CWnd* panel)
{
    Apply(request, panel, true);
}

void CPaneManager::CloseWithSession()
{
    Apply(kClosed, nullptr, false);
}

void CPaneManager::Apply(int request, CWnd* panel, bool closedByTrader)
{
    // A restyle changes no place, so it must leave both states alone. From docked, a float request
    // gives previous 2 and state 1.
    if (request != kRestyle) {
        m_nPreviousState = m_nState;
        m_nState = request;
    }
    switch (request) {
    case kFloating:
        // The notice goes out before Float, which clears m_pDockedPanel through Undock; afterwards
        // NotifyPanel would find no panel. Docking needs the reverse order, since Dock sets the
        // pointer.
        NotifyPanel(kFloating);
        Float(m_pDockedPanel == nullptr ? panel : nullptr);
        break;
    case kDocked:
        Dock(panel);
        NotifyPanel(kDocked);
        break;
    case kClosed:
        Close(closedByTrader);
        break;
    case kRestyle:
        if (IsFloatingWindowVisible())
            m_pFloating->RestyleButtons();
        break;
    default:
        break;
    }
    if (IsFloatingWindowVisible()) {
        m_pFloating->PostMessage(WM_SIZE, 0, 0);
        m_pFloating->RestyleButtons();
    }
    WriteRunLog(1, L"CPaneManager request %d: state %d, panel %s", request, m_nState,
                m_pDockedPanel != nullptr   ? L"docked"
                : IsFloatingWindowVisible() ? L"floating"
                                            : L"not shown");
}

void CPaneManager::Float(CWnd* panel)
{
    const bool hasFloatingWindow = m_pFloating != nullptr && m_pFloating->GetSafeHwnd() != nullptr;
    if (m_pDockedPanel != nullptr && m_pDockedPanel->GetSafeHwnd() != nullptr) {
        if (hasFloatingWindow) {
            if (m_nPreviousState == kDocked)
                m_pFloating->SetCompact(m_bCompact);
            // Must run before Undock below, which forgets the panel pointer.
            m_pFloating->AttachPanel(m_pDockedPanel, &m_rcLast);
            m_pFloating->SetShowAllowed(1);
            m_pFloating->ShowWindow(SW_SHOW);
        }
        Undock();
        return;
    }
    if (!hasFloatingWindow || panel == nullptr || panel->GetSafeHwnd() == nullptr)
        return;
    panel->GetWindowRect(&m_rcLast);
    // Floated from closed (the placement after a login): at the size the trader left it, centred,
    // set while the window is still hidden.
    m_pFloating->RestoreStoredSize();
    m_pFloating->AttachPanel(panel, nullptr);
    m_pFloating->SetShowAllowed(1);
    m_pFloating->ShowWindow(SW_SHOW);
    // A panel that floats without having been docked is told too: its title strip shows the way
    // back into the dock, as after any other float.
    if (m_pFloating->AttachedPanel() == panel)
        panel->PostMessage(WM_DATA_NOTIFY, kPanelPlaceNotify, kFloating);
}

void CPaneManager::Dock(CWnd* panel)
{
    if (panel == nullptr || panel->GetSafeHwnd() == nullptr || m_pDockedPanel != nullptr)
        return;
    m_pDockedPanel = panel;
    // The panel gets its new parent before the floating window is hidden below; as a child of that
    // window it would vanish with it.
    panel->SetParent(this);
    panel->ShowWindow(SW_SHOW);
    // Both states start as docked, so a first dock request finds the previous state docked and
    // leaves m_rcLast as it was.
    if (m_nPreviousState != kDocked)
        panel->GetWindowRect(&m_rcLast);
    if (m_pFloating != nullptr) {
        if (m_nPreviousState == kFloating)
            m_bCompact = m_pFloating->GetCompact();
        m_pFloating->SetShowAllowed(0);
        m_pFloating->ShowWindow(SW_HIDE);
        m_pFloating->DetachPanel();
    }
    // m_bCompact starts at 1, so docking before any change reserves 220 pixels; a 0 taken from the
    // floating window reserves 420.
    m_view.SetBottomPanelHeight(m_bCompact ? kCompactBandHeight : kBandHeight);
}

// Forgets the panel and gives its band back to the main view; the panel window itself is neither
// hidden nor given another parent here.
void CPaneManager::Undock()
{
    if (m_pDockedPanel == nullptr || m_pDockedPanel->GetSafeHwnd() == nullptr)
        return;
    m_pDockedPanel = nullptr;
    m_view.SetBottomPanelHeight(0);
}

void CPaneManager::Close(bool byTrader)
{
    const bool hasFloatingWindow = m_pFloating != nullptr && m_pFloating->GetSafeHwnd() != nullptr;
    if (hasFloatingWindow)
        m_pFloating->SetShowAllowed(0);
    if (!IsFloatingWindowVisible()) {
        // When no panel is docked, both calls return without effect, so a repeated close changes
        // nothing here.
        NotifyPanel(kClosed);
        Undock();
        return;
    }
    if (m_pDockedPanel != nullptr) {
        NotifyPanel(kClosed);
    } else if (byTrader) {
        // Closed from the floating window while logged in: the trading dialog leaves the panel
        // closed at the next login.
        CUserUsageHabit* habit = CUserUsageHabit::GetInstance();
        const int state = CState::GetInstance()->GetQuoteServerState();
        // Stored once: a flag already set, or a quote server state other than connected or logged
        // in, skips the write.
        if (!habit->IsPaneClosed() && (state == CState::kStateConnected || state == CState::kStateLoggedIn)) {
            habit->SetPaneClosed(true);
            WriteUserSettingInt(L"IndentInfo", L"ClosePane", 1);
        }
    }
    m_pFloating->DetachPanel();
}

void CPaneManager::NotifyPanel(LPARAM place)
{
    if (m_pDockedPanel != nullptr && m_pDockedPanel->GetSafeHwnd() != nullptr)
        m_pDockedPanel->PostMessage(WM_DATA_NOTIFY, kPanelPlaceNotify, place);
}

bool CPaneManager::IsFloatingWindowVisible() const
{
    return m_pFloating != nullptr && m_pFloating->GetSafeHwnd() != nullptr && m_pFloating->IsWindowVisible();
}

void CPaneManager::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    if (m_pDockedPanel != nullptr && m_pDockedPanel->GetSafeHwnd() != nullptr)
        m_pDockedPanel->MoveWindow(0, 0, cx, cy);
}

// OnEraseBkgnd only reports TRUE, so the whole client area must be filled here.
void CPaneManager::OnPaint()
{
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    CMemDCLy dc(&paint, client);
    const CRect local(0, 0, client.Width(), client.Height());
    dc.FillSolidRect(&local, RGB(0, 0, 0));
    // Painted in layers: the 5-pixel face strip first, then row 0 dark and row 1 light over it,
    // which leaves rows 2 to 4 in the face colour.
    dc.FillSolidRect(CRect(0, 0, local.right, kTopBand), GetSysColor(COLOR_BTNFACE));
    dc.FillSolidRect(CRect(0, 0, local.right, 1), GetSysColor(COLOR_3DDKSHADOW));
    dc.FillSolidRect(CRect(0, 1, local.right, 2), GetSysColor(COLOR_BTNHIGHLIGHT));
}
