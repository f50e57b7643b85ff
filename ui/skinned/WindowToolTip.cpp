/*
 * Creates a tool tip control on the first Init and keeps it for later text changes and relayed
 * input. The other operations check Exists first, so they also do nothing once the control's
 * window is gone.
 */
#include "ui/skinned/WindowToolTip.h"

#include "platform/gui/ToolTipCtrl.h"

namespace pxr9::ui {

WindowToolTip::WindowToolTip() = default;

WindowToolTip::~WindowToolTip() = default;

bool WindowToolTip::Init(CWnd& owner, const CString& text, int delayMs)
{
    if (owner.m_hWnd == nullptr)
        return false;
    if (m_tip) {
        m_tip->UpdateTipText(text, &owner);
    } else {
        // Held locally until Create succeeds, so a failure leaves m_tip null and the next Init
        // tries again.
        auto tip = std::make_unique<CToolTipCtrl>();
        if (!tip->Create(&owner, TTS_ALWAYSTIP))
            return false;
        // The owner is also the key by which later calls find this tool's text.
        tip->AddTool(&owner, text);
        tip->SetMaxTipWidth(kMaxTipWidth);
        tip->Activate(TRUE);
        m_tip = std::move(tip);
    }
    m_tip->SetDelayTime(static_cast<UINT>(delayMs));
    return true;
}

bool WindowToolTip::Exists() const
{
    return m_tip && m_tip->m_hWnd != nullptr;
}

CString WindowToolTip::GetText(CWnd& owner) const
{
    CString text;
    if (Exists())
        m_tip->GetText(text, &owner);
    return text;
}

void WindowToolTip::SetText(CWnd& owner, const CString& text)
{
    if (Exists())
        m_tip->UpdateTipText(text, &owner);
}

void WindowToolTip::RefreshText(CWnd& owner)
{
    if (Exists())
        m_tip->UpdateTipText(GetText(owner), &owner);
}

void WindowToolTip::Relay(MSG* msg)
{
    if (Exists())
        m_tip->RelayEvent(msg);
}

} // namespace pxr9::ui
