/*
 * Redirects a paint into a picture of the clip box, or passes the target through when it is null
 * or printing.
 */
#include "ui/XCMemDC.h"

#include "platform/gui/DC.h"

XCMemDC::XCMemDC(CDC* pTargetDC) : m_pTargetDC(pTargetDC)
{
    if (m_pTargetDC == nullptr || m_pTargetDC->IsPrinting()) {
        return;
    }
    CRect rect;
    m_pTargetDC->GetClipBox(&rect);
    m_memory.emplace(m_pTargetDC, rect);
    // With a clip box starting at (100, 40), the target's point (100, 40) lands on bitmap pixel
    // (0, 0).
    m_memory->SetWindowOrg(rect.left, rect.top);
    m_memory->FillSolidRect(&rect, m_pTargetDC->GetBkColor());
}

XCMemDC::~XCMemDC()
{
    if (m_memory) {
        // CMemDCLy copies its picture from its own origin.
        m_memory->SetWindowOrg(0, 0);
        m_memory.reset();
    }
}

CDC* XCMemDC::GetDC()
{
    return m_memory ? static_cast<CDC*>(&*m_memory) : m_pTargetDC;
}
