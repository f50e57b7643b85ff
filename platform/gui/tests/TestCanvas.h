#pragma once
// A memory DC over a bitmap of its own, for tests that draw and then read pixels back.

#include "platform/gui/Bitmap.h"
#include "platform/gui/DC.h"

#include <algorithm>
#include <vector>

namespace pxr9::gui::test {

// A memory DC over a bitmap of its own, filled white.
class Canvas
{
public:
    Canvas(int width, int height) : m_width(width), m_height(height)
    {
        m_dc.CreateCompatibleDC(nullptr);
        m_bitmap.CreateCompatibleBitmap(&m_dc, width, height);
        m_previous = m_dc.SelectObject(&m_bitmap);
        m_dc.FillSolidRect(0, 0, width, height, RGB(255, 255, 255));
    }
    ~Canvas() { m_dc.SelectObject(m_previous); }

    CDC& dc() { return m_dc; }
    [[nodiscard]] std::vector<COLORREF> Pixels()
    {
        std::vector<COLORREF> pixels;
        for (int y = 0; y < m_height; ++y) {
            for (int x = 0; x < m_width; ++x) {
                pixels.push_back(m_dc.GetPixel(x, y));
            }
        }
        return pixels;
    }
    // The bounding box of the pixels that are not white; empty when all are white.
    [[nodiscard]] CRect Ink()
    {
        CRect box;
        bool any = false;
        for (int y = 0; y < m_height; ++y) {
            for (int x = 0; x < m_width; ++x) {
                if (m_dc.GetPixel(x, y) == RGB(255, 255, 255)) {
                    continue;
                }
                box = any ? CRect(std::min<int>(box.left, x), std::min<int>(box.top, y),
                                  std::max<int>(box.right, x + 1), std::max<int>(box.bottom, y + 1))
                          : CRect(x, y, x + 1, y + 1);
                any = true;
            }
        }
        return box;
    }

private:
    int m_width;
    int m_height;
    CDC m_dc;
    CBitmap m_bitmap;
    CBitmap* m_previous = nullptr;
};

} // namespace pxr9::gui::test
