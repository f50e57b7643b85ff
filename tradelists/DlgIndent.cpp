#include "tradelists/DlgIndent.h"

#include "app/workspace/DragWnd.h"
#include "app/workspace/PaneManager.h"
#include "foundation/ColorManager.h"
#include "foundation/DataBase.h"
#include "foundation/UserSetting.h"
#include "foundation/UserUsageHabit.h"
#include "marketdata/State.h"
#include "platform/gui/Brush.h"
#include "platform/gui/PaintDC.h"
#include "tradelists/PanelFrame.h"
#include "ui/MemDCLy.h"

#include <algorithm>

namespace {

constexpr CSize kInitialSize{1130, 420};

bool IsConnected()
{
    const int state = CState::GetInstance()->GetQuoteServerState();
    return state == CState::kStateConnected || state == CState::kStateLoggedIn;
}

} // namespace

BOOL CDlgIndent::CreatePanel(CWnd* host)
{
    const DWORD style = host != nullptr ? WS_CHILD | WS_CLIPCHILDREN : WS_POPUP | WS_CLIPCHILDREN;
    if (!Create(nullptr, nullptr, style, CRect(CPoint(0, 0), kInitialSize), host, kPanelId))
        return FALSE;
    return m_dlgTop.CreateStrip(this);
}

LRESULT CDlgIndent::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DATA_NOTIFY && wParam == CPaneManager::kPanelPlaceNotify) {
        OnPlaceChanged(lParam);
        return 1;
    }
    return CWnd::WindowProc(message, wParam, lParam);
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

void CDlgIndent::RestoreFloatSize()
{
    const CUserUsageHabit* habit = CUserUsageHabit::GetInstance();
    const CSize extra = CPaneManager::GetFrameExtraSize();
    const CPaneManager* dockSite = CPaneManager::GetInstance();
    CDragWnd* floating = dockSite != nullptr ? dockSite->FloatingWindow() : nullptr;
    if (floating == nullptr || floating->GetSafeHwnd() == nullptr)
        return;
    const int width = std::max(habit->GetFloatWidth(), kMinFloatWidth) + extra.cx;
    const int height = std::max(habit->GetFloatHeight(), kMinFloatHeight) + extra.cy;
    floating->SetWindowPos(nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
}

void CDlgIndent::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    if (m_dlgTop.GetSafeHwnd() != nullptr)
        m_dlgTop.MoveWindow(0, 0, cx, CDlgIndentTop::kHeight);
}

void CDlgIndent::OnPaint()
{
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    CMemDCLy dc(&paint, client);
    pxr9::tradelists::PaintPanelFrame(dc, client.Width(), client.Height());
}
