/*
 * Runs a small popup whose template is built in the constructor. CreateHidden creates the window,
 * and OnInitDialog starts the picture in a child window. ShowCentred can be used again and again,
 * because OnOK and OnCancel hide the window instead of ending the dialog.
 */
#include "orders/DlgWaiting.h"

#include "foundation/ColorManager.h"
#include "platform/core/Paths.h"
#include "platform/gui/PaintDC.h"
#include "ui/skinned/MemDCLy.h"

namespace {

constexpr int kBackgroundSlot = 111;

} // namespace

CDlgWaiting::CDlgWaiting() : CDialog(kTemplateId, nullptr)
{
    DialogTemplate layout;
    layout.size = kSize;
    layout.style = WS_POPUP;
    SetDialogTemplate(layout);
}

CDlgWaiting::~CDlgWaiting()
{
    // The window goes while m_animation still exists, since members are destroyed after this body.
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

BOOL CDlgWaiting::CreateHidden(CWnd* parent)
{
    if (!Create(kTemplateId, parent))
        return FALSE;
    ShowWindow(SW_HIDE);
    return TRUE;
}

BOOL CDlgWaiting::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowPos(nullptr, 0, 0, kSize.cx, kSize.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (m_animation.LoadImage(GetAppDir() + L"img/loading.gif"))
        m_animation.Create(GetSafeHwnd(), 0, 0, kSize.cx, kSize.cy);
    if (CWnd* animation = CWnd::FromHandle(m_animation.GetWindow()))
        animation->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    CenterWindow();
    return TRUE;
}

void CDlgWaiting::ShowCentred()
{
    if (GetSafeHwnd() == nullptr)
        return;
    // Centred anew at each showing, as the owner may have moved since.
    CenterWindow();
    ShowWindow(SW_SHOW);
}

void CDlgWaiting::OnPaint()
{
    CPaintDC paintDC(this);
    CRect client;
    GetClientRect(&client);
    CMemDCLy dc(&paintDC, client);
    dc.FillSolidRect(&client, CColorManager::GetInstance()->GetColor(kBackgroundSlot));
}

void CDlgWaiting::OnOK()
{
    ShowWindow(SW_HIDE);
}

void CDlgWaiting::OnCancel()
{
    ShowWindow(SW_HIDE);
}
