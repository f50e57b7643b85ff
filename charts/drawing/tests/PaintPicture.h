#pragma once
// An off-screen picture for the painter's tests: a memory DC over a 32-bit bitmap filled with the
// chart background, pixel reads, and a PNG of it in the build tree for a person to look at.

#include "platform/gui/Bitmap.h"
#include "testsupport/SourceTree.h"
#include "platform/gui/DC.h"

#include <QDir>
#include <QImage>
#include <QString>

#include <cstring>
#include <vector>

namespace pxr9::drawing::testing {

class PaintPicture
{
public:
    PaintPicture(int width, int height, COLORREF background) : m_width(width), m_height(height)
    {
        dc.CreateCompatibleDC(nullptr);
        m_bitmap.CreateCompatibleBitmap(&dc, width, height);
        dc.SelectObject(&m_bitmap);
        dc.FillSolidRect(0, 0, width, height, background);
    }

    [[nodiscard]] COLORREF At(int x, int y) const { return dc.GetPixel(x, y); }
    // Every pixel, row by row.
    [[nodiscard]] std::vector<COLORREF> Pixels() const
    {
        std::vector<COLORREF> pixels;
        pixels.reserve(static_cast<std::size_t>(m_width * m_height));
        for (int y = 0; y < m_height; ++y) {
            for (int x = 0; x < m_width; ++x)
                pixels.push_back(At(x, y));
        }
        return pixels;
    }
    [[nodiscard]] int Count(COLORREF colour, const CRect& area) const
    {
        int count = 0;
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x)
                count += At(x, y) == colour ? 1 : 0;
        }
        return count;
    }
    // Pixels of the area within `tolerance` of the colour in each channel (antialiased text is
    // seldom exactly its colour).
    [[nodiscard]] int CountNear(COLORREF colour, const CRect& area, int tolerance) const
    {
        const auto near = [tolerance](int a, int b) { return a - b <= tolerance && b - a <= tolerance; };
        int count = 0;
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x) {
                const COLORREF c = At(x, y);
                count += near(GetRValue(c), GetRValue(colour)) && near(GetGValue(c), GetGValue(colour)) &&
                                 near(GetBValue(c), GetBValue(colour))
                             ? 1
                             : 0;
            }
        }
        return count;
    }
    // Pixels of the area that are not the colour.
    [[nodiscard]] int CountOther(COLORREF colour, const CRect& area) const
    {
        return area.Width() * area.Height() - Count(colour, area);
    }
    // Writes the picture as screenshots/drawing/<name>.png under the working folder.
    bool Save(const char* name) const
    {
        QImage image(m_width, m_height, QImage::Format_RGB32);
        for (int y = 0; y < m_height; ++y) {
            for (int x = 0; x < m_width; ++x) {
                const COLORREF c = At(x, y);
                image.setPixel(x, y, qRgb(GetRValue(c), GetGValue(c), GetBValue(c)));
            }
        }
        const QString folder = QString::fromStdString(pxr9::testing::PictureFolder("drawing").string());
        QDir().mkpath(folder);
        return image.save(folder + "/" + name + ".png");
    }

    CDC dc;

private:
    CBitmap m_bitmap;
    int m_width;
    int m_height;
};

} // namespace pxr9::drawing::testing
