#pragma once
// A picture of one of the updater's windows, read in window pixels on a display of any density,
// with the counts the picture tests check: pixels near a colour and the height of a colour's ink.

#include "platform/core/WinTypes.h"

#include <QImage>

#include <cmath>
#include <cstdlib>
#include <utility>

namespace pxr9::updater::testing {

[[nodiscard]] inline QRgb AsRgb(COLORREF colour)
{
    return qRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

class WizardPicture
{
public:
    explicit WizardPicture(QImage image) : m_image(std::move(image)), m_ratio(m_image.devicePixelRatio()) {}

    [[nodiscard]] bool IsNull() const { return m_image.isNull(); }
    [[nodiscard]] CSize Size() const
    {
        return CSize(static_cast<int>(std::lround(m_image.width() / m_ratio)),
                     static_cast<int>(std::lround(m_image.height() / m_ratio)));
    }
    [[nodiscard]] QRgb At(int x, int y) const
    {
        return m_image.pixel(static_cast<int>(x * m_ratio), static_cast<int>(y * m_ratio)) | 0xFF000000u;
    }
    // Device pixels of the rectangle that the predicate (QRgb -> bool) accepts.
    template <class Predicate>
    [[nodiscard]] int CountWhere(const CRect& rect, Predicate accepts) const
    {
        int count = 0;
        for (int y = static_cast<int>(rect.top * m_ratio); y < static_cast<int>(rect.bottom * m_ratio); ++y) {
            for (int x = static_cast<int>(rect.left * m_ratio); x < static_cast<int>(rect.right * m_ratio); ++x) {
                if (accepts(m_image.pixel(x, y)))
                    ++count;
            }
        }
        return count;
    }
    // Device pixels of the rectangle within `tolerance` of the colour in every channel.
    [[nodiscard]] int CountNear(const CRect& rect, COLORREF colour, int tolerance = 40) const
    {
        return CountWhere(rect, [&](QRgb pixel) {
            return std::abs(qRed(pixel) - GetRValue(colour)) <= tolerance &&
                   std::abs(qGreen(pixel) - GetGValue(colour)) <= tolerance &&
                   std::abs(qBlue(pixel) - GetBValue(colour)) <= tolerance;
        });
    }
    // The height in window pixels of the rows of the rectangle that hold the colour.
    [[nodiscard]] int InkHeight(const CRect& rect, COLORREF colour) const
    {
        int first = -1;
        int last = -1;
        for (int y = rect.top; y < rect.bottom; ++y) {
            if (CountNear(CRect(rect.left, y, rect.right, y + 1), colour) > 0) {
                first = first < 0 ? y : first;
                last = y;
            }
        }
        return first < 0 ? 0 : last - first + 1;
    }

private:
    QImage m_image;
    qreal m_ratio;
};

} // namespace pxr9::updater::testing
