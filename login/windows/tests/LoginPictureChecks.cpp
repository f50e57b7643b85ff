/*
 * Measures colours in a grabbed window picture, so that tests can judge painted text by numbers.
 * Contrast works on luminance, while the ink search uses the plain sum of channel differences.
 * Rectangles arrive in window coordinates and are scaled by the picture's pixel ratio: at ratio 2,
 * x 10 reads column 20.
 */
#include "login/windows/tests/LoginPictureChecks.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace pxr9::login::windows::testing {
namespace {

double Luminance(QRgb color)
{
    const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    // The weights add up to 1, so black gives 0 and white 1.
    return 0.2126 * channel(qRed(color)) + 0.7152 * channel(qGreen(color)) + 0.0722 * channel(qBlue(color));
}

int Distance(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

} // namespace

double Contrast(QRgb a, QRgb b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    // Black on white gives 1.05 / 0.05 = 21, equal colours 1; the order of the arguments does not
    // matter.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

double TextContrast(const QImage& picture, const CRect& rect)
{
    const qreal ratio = picture.devicePixelRatio();
    const QRgb background = picture.pixel(int(rect.left * ratio), int(rect.top * ratio));
    double best = 1;
    for (int y = int(rect.top * ratio); y < int(rect.bottom * ratio); ++y)
        for (int x = int(rect.left * ratio); x < int(rect.right * ratio); ++x)
            best = std::max(best, Contrast(picture.pixel(x, y), background));
    return best;
}

QRgb StrongestInk(const QImage& picture, const CRect& rect, COLORREF background)
{
    const qreal ratio = picture.devicePixelRatio();
    const QRgb ground = qRgb(GetRValue(background), GetGValue(background), GetBValue(background));
    // A rectangle without ink returns the background itself.
    QRgb strongest = ground;
    for (int y = int(rect.top * ratio); y < int(rect.bottom * ratio) && y < picture.height(); ++y) {
        for (int x = int(rect.left * ratio); x < int(rect.right * ratio) && x < picture.width(); ++x) {
            if (Distance(picture.pixel(x, y), ground) > Distance(strongest, ground))
                strongest = picture.pixel(x, y);
        }
    }
    return strongest;
}

QRgb CaptionInk(const QImage& picture, CRect button)
{
    const qreal ratio = picture.devicePixelRatio();
    // Sampled before the rectangle shrinks, since the 3 pixels count from the button's outer edge.
    const QRgb face = picture.pixel(qRound((button.left + 3) * ratio), qRound((button.top + 3) * ratio));
    button.DeflateRect(4, 4);
    return StrongestInk(picture, button, RGB(qRed(face), qGreen(face), qBlue(face)));
}

int ChannelGap(QRgb pixel, COLORREF colour)
{
    // Gaps of 8, 0 and 19 give 19, where Distance would give 27.
    return std::max({std::abs(qRed(pixel) - GetRValue(colour)), std::abs(qGreen(pixel) - GetGValue(colour)),
                     std::abs(qBlue(pixel) - GetBValue(colour))});
}

} // namespace pxr9::login::windows::testing
