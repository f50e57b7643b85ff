/*
 * Keeps the size given at creation and on each resize, and fills that whole rectangle on layer 0
 * with a colour fetched from the colour manager at every paint.
 */
#include "ui/VirtualBorderWnd.h"

#include "foundation/ColorManager.h"
#include "platform/gui/DC.h"
#include "ui/ThemeSlots.h"

void CVirtualBorderWnd::OnCreate(CVirtualScreen* pScreen, int width, int height)
{
    m_pScreen = pScreen;
    m_width = width;
    m_height = height;
}

void CVirtualBorderWnd::OnSize(int width, int height)
{
    m_width = width;
    m_height = height;
}

void CVirtualBorderWnd::OnPaint(int layerId, CDC* pDC)
{
    if (layerId != 0) {
        return;
    }
    pDC->FillSolidRect(0, 0, m_width, m_height, CColorManager::GetInstance()->GetColor(pxr9::ui::theme::kSeparator));
}
