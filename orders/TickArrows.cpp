/*
 * Picks one of four arrow pictures from the move's direction and the user's colour convention,
 * which is asked anew at every draw.
 */
#include "orders/TickArrows.h"

#include "foundation/UserUsageHabit.h"
#include "ui/PngImage.h"

namespace pxr9::orders {

void TickArrows::Load()
{
    // Set before the pictures are read, so Load runs once per object whatever its outcome.
    m_loaded = true;
    LoadPngResource(459, m_up);
    LoadPngResource(460, m_down);
    LoadPngResource(681, m_redUp);
    LoadPngResource(680, m_redDown);
}

void TickArrows::Draw(CDC& dc, bool up, int x, int y)
{
    if (!m_loaded)
        Load();
    const bool redRises = CUserUsageHabit::GetInstance()->IsRedRising();
    CBitmap* arrow = up ? (redRises ? m_redUp.get() : m_up.get()) : (redRises ? m_redDown.get() : m_down.get());
    DrawPngImage(&dc, arrow, x, y);
}

} // namespace pxr9::orders
