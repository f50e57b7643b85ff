/*
 * Measures the contrast of two colours and shifts a text colour's lightness until it can be read
 * on a fill. ReadableOn first decides whether to go lighter or darker, then converts the text to
 * hue, saturation and lightness and searches along the lightness alone. Each candidate is
 * converted back to whole RGB channels before it is measured, so the test applies to the colour
 * that is really returned. The functions keep no state.
 */
#include "foundation/ReadableColour.h"

#include <algorithm>
#include <cmath>

namespace pxr9::foundation {
namespace {

// Undoes the sRGB curve, because the luminance weights hold for linear light and not for stored
// channel values.
double LinearChannel(int channel)
{
    const double value = channel / 255.0;
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

struct Hsl
{
    double hue;        // 0 to 6, by sextant
    double saturation; // 0 to 1
    double lightness;  // 0 to 1
};

Hsl ToHsl(COLORREF colour)
{
    const double red = GetRValue(colour) / 255.0;
    const double green = GetGValue(colour) / 255.0;
    const double blue = GetBValue(colour) / 255.0;
    const double high = std::max({red, green, blue});
    const double low = std::min({red, green, blue});
    const double chroma = high - low;
    const double lightness = (high + low) / 2;
    // Greys have no hue, and leaving here also avoids dividing by zero below: black and white
    // would make both divisors zero.
    if (chroma <= 0) {
        return {0, 0, lightness};
    }
    double hue = 0;
    if (high == red) {
        // Adding 6 before the remainder keeps the hue from going negative when blue exceeds green:
        // red 1, green 0, blue 0.5 gives -0.5 + 6 = 5.5.
        hue = std::fmod((green - blue) / chroma + 6, 6);
    } else if (high == green) {
        hue = (blue - red) / chroma + 2;
    } else {
        hue = (red - green) / chroma + 4;
    }
    return {hue, chroma / (1 - std::abs(2 * lightness - 1)), lightness};
}

COLORREF FromHsl(const Hsl& hsl)
{
    const double chroma = (1 - std::abs(2 * hsl.lightness - 1)) * hsl.saturation;
    const double second = chroma * (1 - std::abs(std::fmod(hsl.hue, 2) - 1));
    double red = 0;
    double green = 0;
    double blue = 0;
    switch (static_cast<int>(hsl.hue) % 6) {
    case 0:
        red = chroma, green = second;
        break;
    case 1:
        red = second, green = chroma;
        break;
    case 2:
        green = chroma, blue = second;
        break;
    case 3:
        green = second, blue = chroma;
        break;
    case 4:
        red = second, blue = chroma;
        break;
    default:
        red = chroma, blue = second;
        break;
    }
    // Lifts all three channels equally so that the middle of the highest and lowest is the wanted
    // lightness.
    const double offset = hsl.lightness - chroma / 2;
    const auto channel = [offset](double value) {
        return static_cast<BYTE>(std::clamp(std::lround((value + offset) * 255), 0L, 255L));
    };
    return RGB(channel(red), channel(green), channel(blue));
}

} // namespace

double RelativeLuminance(COLORREF colour)
{
    return 0.2126 * LinearChannel(GetRValue(colour)) + 0.7152 * LinearChannel(GetGValue(colour)) +
           0.0722 * LinearChannel(GetBValue(colour));
}

double ContrastRatio(COLORREF first, COLORREF second)
{
    const double a = RelativeLuminance(first);
    const double b = RelativeLuminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

COLORREF ReadableOn(COLORREF text, COLORREF fill, double minimum)
{
    if (ContrastRatio(text, fill) >= minimum) {
        return text;
    }
    // Lighter text on a dark fill, darker on a light one, unless only the other way can reach.
    const double fillLuminance = RelativeLuminance(fill);
    const bool lighterReaches = (1.05 / (fillLuminance + 0.05)) >= minimum;
    const bool darkerReaches = ((fillLuminance + 0.05) / 0.05) >= minimum;
    // Near luminance 0.18 white and black contrast about equally with the fill. At 0.05 white
    // reaches 10.5 and black 2, so 4.5 means lightening; at 0.5 white reaches 1.9 and black 11, so
    // it means darkening.
    const bool lighten = lighterReaches && (!darkerReaches || fillLuminance < 0.18);
    // A high minimum may be out of reach both ways, as 7 is at luminance 0.18; the better of white
    // and black is then the answer.
    if (!lighterReaches && !darkerReaches) {
        return ContrastRatio(RGB(255, 255, 255), fill) >= ContrastRatio(RGB(0, 0, 0), fill) ? RGB(255, 255, 255)
                                                                                            : RGB(0, 0, 0);
    }
    Hsl hsl = ToHsl(text);
    // The contrast grows steadily as the lightness moves away from the fill: search the least move.
    double near = hsl.lightness;
    double far = lighten ? 1.0 : 0.0;
    // Throughout, `far` meets the minimum and `near` does not. After 24 halvings the gap is far
    // below one channel step, and `far` is the side to use.
    for (int step = 0; step < 24; ++step) {
        const double middle = (near + far) / 2;
        hsl.lightness = middle;
        (ContrastRatio(FromHsl(hsl), fill) >= minimum ? far : near) = middle;
    }
    hsl.lightness = far;
    COLORREF readable = FromHsl(hsl);
    // Rounding to whole channels may land a hair short: step on until it reaches.
    for (int step = 0; step < 8 && ContrastRatio(readable, fill) < minimum; ++step) {
        // 0.004 of lightness is about one channel step of 1/255.
        hsl.lightness = std::clamp(hsl.lightness + (lighten ? 0.004 : -0.004), 0.0, 1.0);
        readable = FromHsl(hsl);
    }
    return readable;
}

} // namespace pxr9::foundation
