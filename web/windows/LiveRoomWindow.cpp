/*
 * Makes the live-room window at the first show and reuses it afterwards. ShowIdle and ShowLive go
 * through MadeDialog and do nothing when the window cannot be made, while Hide, IsVisible and
 * SetTopMost act only on a window that exists already.
 */
#include "web/windows/LiveRoomWindow.h"

namespace pxr9::web {

LiveRoomWindow::LiveRoomWindow(std::function<CString()> pageUrl) : m_pageUrl(std::move(pageUrl)) {}

LiveRoomWindow::~LiveRoomWindow()
{
    if (m_dialog != nullptr && m_dialog->GetSafeHwnd() != nullptr)
        m_dialog->DestroyWindow();
}

bool LiveRoomWindow::IsVisible() const
{
    return m_dialog != nullptr && m_dialog->GetSafeHwnd() != nullptr && m_dialog->IsWindowVisible();
}

void LiveRoomWindow::Hide()
{
    if (m_dialog != nullptr && m_dialog->GetSafeHwnd() != nullptr)
        m_dialog->CloseRoom();
}

void LiveRoomWindow::ShowIdle()
{
    if (CDlgLiveRoom* dialog = MadeDialog()) {
        dialog->SetProgram(LiveItem(), false, false);
        dialog->SetSmall(false);
        dialog->ShowInPlace();
    }
}

void LiveRoomWindow::ShowLive(const LiveItem& item)
{
    if (CDlgLiveRoom* dialog = MadeDialog()) {
        dialog->SetProgram(item, true, true);
        dialog->ShowInPlace();
    }
}

CDlgLiveRoom* LiveRoomWindow::MadeDialog()
{
    if (m_dialog == nullptr) {
        auto dialog = std::make_unique<CDlgLiveRoom>(m_pageUrl);
        // A dialog whose creation fails is dropped here and m_dialog stays null, so the next show
        // tries again.
        if (!dialog->CreateHidden())
            return nullptr;
        m_dialog = std::move(dialog);
        // Applies a choice made before the window existed; m_dialog must be set first, because
        // SetTopMost works on it.
        if (m_topMost)
            SetTopMost(true);
    }
    return m_dialog.get();
}

void LiveRoomWindow::SetTopMost(bool on)
{
    m_topMost = on;
    if (m_dialog != nullptr && m_dialog->GetSafeHwnd() != nullptr)
        m_dialog->SetWindowPos(on ? &CWnd::wndTopMost : &CWnd::wndNoTopMost, 0, 0, 0, 0,
                               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

} // namespace pxr9::web
