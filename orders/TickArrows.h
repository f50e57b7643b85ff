#pragma once
// The arrows the trade dialogs draw beside a price that moved with the last tick: PNG 459 (up) and
// 460 (down), or 681 and 680 while the user's colours show rises in red. The pictures are read with
// the first arrow drawn. UI thread.

#include "platform/gui/Bitmap.h"

#include <memory>

class CDC;

namespace pxr9::orders {

class TickArrows final
{
public:
    // Draws the arrow of the move at (x, y), in the user's colours.
    void Draw(CDC& dc, bool up, int x, int y);

private:
    void Load();

    bool m_loaded = false;
    std::unique_ptr<CBitmap> m_up;
    std::unique_ptr<CBitmap> m_down;
    std::unique_ptr<CBitmap> m_redUp;
    std::unique_ptr<CBitmap> m_redDown;
};

} // namespace pxr9::orders
