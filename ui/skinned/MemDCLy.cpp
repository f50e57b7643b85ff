/*
 * Pairs an off-screen bitmap with a copy to the target at destruction.
 */
#include "ui/skinned/MemDCLy.h"

CMemDCLy::CMemDCLy(CDC* pTargetDC, const RECT& rect) : m_pTargetDC(pTargetDC), m_rect(rect)
{
    CreateCompatibleDC(m_pTargetDC);
    // Made from the target because a new memory DC starts with a monochrome bitmap.
    m_bitmap.CreateCompatibleBitmap(m_pTargetDC, m_rect.Width(), m_rect.Height());
    m_pOldBitmap = SelectObject(&m_bitmap);
}

CMemDCLy::~CMemDCLy()
{
    // The copy needs m_bitmap still selected.
    if (m_pTargetDC != nullptr) {
        m_pTargetDC->BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), this, 0, 0, SRCCOPY);
    }
    if (m_pOldBitmap != nullptr) {
        SelectObject(m_pOldBitmap);
    }
    DeleteDC();
}
