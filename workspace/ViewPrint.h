#pragma once
// Printing the main view: what the view shows now, as one landscape page in greys. The chart
// background prints white and the light lines and texts of the dark charts print black, so a
// chart printed from the dark theme reads on paper; the light theme's charts, dark on light
// already, print in the greys of their own colours. The picture is taken when the print command
// starts (menus and dialogs are not in it) and kept until the next print. UI thread only.

#include "platform/core/CString.h"
#include "platform/core/Geometry.h"
#include "platform/core/WinTypes.h"

#include <array>
#include <cstdint>
#include <vector>

class CDC;
class CWnd;

namespace pxr9::workspace {

// The chart colours that print white (the backgrounds) and black (lines and texts).
struct PrintColorKeys
{
    std::array<COLORREF, 4> toWhite{};
    std::array<COLORREF, 4> toBlack{};
    // Set for the dark theme: its light ink and dark backgrounds are turned over for the paper.
    bool turnOver = true;
};

// The keys of the configuration's current chart colours and theme.
[[nodiscard]] PrintColorKeys CurrentPrintColorKeys();

// The grey a screen colour prints as. Turned over, a background key prints white and a key of the
// lines, or any colour with red above 127 and green and blue of at least 128, prints black; every
// colour then becomes the mean of its three channels.
[[nodiscard]] COLORREF PrintedColor(COLORREF screen, const PrintColorKeys& keys);

class ViewPrintCapture final
{
public:
    // Takes the picture of the window's client area in greys; false when it has no picture.
    bool Capture(const CWnd& window, const PrintColorKeys& keys);
    [[nodiscard]] bool IsEmpty() const { return m_size.cx <= 0 || m_size.cy <= 0; }
    // The picture's size in screen pixels.
    [[nodiscard]] CSize Size() const { return m_size; }
    // The printed colour at a pixel of the picture; black outside it.
    [[nodiscard]] COLORREF PixelAt(int x, int y) const;
    // Draws the picture at the page's top left, scaled from the screen's resolution to the
    // printer's; a picture larger than the page is made smaller to fit, keeping its proportions.
    void DrawPage(CDC& printer) const;
    // The whole document: one page with the picture.
    void PrintDocument(CDC& printer, const CString& title) const;

private:
    std::vector<std::uint32_t> m_pixels; // 0xFFRRGGBB (a bitmap's layout), rows top down
    CSize m_size;
    int m_screenDpiX = 96;
    int m_screenDpiY = 96;
};

} // namespace pxr9::workspace
