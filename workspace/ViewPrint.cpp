/*
 * Takes a picture of a window, turns each pixel into its printed grey and later scales the result
 * onto a printer page. CurrentPrintColorKeys supplies the colour keys, Capture stores the
 * converted pixels together with the screen's resolution, and PrintDocument wraps DrawPage in a
 * print job. Capture must have succeeded first, as DrawPage draws nothing without a picture.
 */
#include "workspace/ViewPrint.h"

#include "foundation/Config.h"
#include "platform/gui/Bitmap.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/DC.h"
#include "platform/gui/Screenshot.h"
#include "platform/gui/Wnd.h"

#include <QImage>

#include <algorithm>
#include <cmath>

namespace pxr9::workspace {
namespace {

// Entries of the chart colour table: backgrounds, then lines and texts.
constexpr std::array<std::size_t, 4> kWhiteEntries{24, 0, 26, 38};
// Must have as many entries as kWhiteEntries, because one loop fills both key arrays.
constexpr std::array<std::size_t, 4> kBlackEntries{7, 6, 36, 29};

bool IsOneOf(COLORREF colour, const std::array<COLORREF, 4>& keys)
{
    return std::find(keys.begin(), keys.end(), colour) != keys.end();
}

// The dark theme's colour on paper: a background key white, a key of the lines or a light colour black.
COLORREF TurnedOver(COLORREF colour, const PrintColorKeys& keys)
{
    // Backgrounds are tested first, so a colour that is also light or among the line keys still
    // prints white.
    if (IsOneOf(colour, keys.toWhite))
        return RGB(255, 255, 255);
    // All three channels must be high: 200, 200, 200 turns black, while 200, 100, 100 keeps its
    // colour until the grey step.
    const bool light = GetRValue(colour) > 127 && GetGValue(colour) >= 128 && GetBValue(colour) >= 128;
    return light || IsOneOf(colour, keys.toBlack) ? RGB(0, 0, 0) : colour;
}

} // namespace

PrintColorKeys CurrentPrintColorKeys()
{
    const auto& scheme = CConfig::GetInstance()->m_clrScheme;
    PrintColorKeys keys;
    keys.turnOver = !CConfig::GetInstance()->IsWhiteStyle();
    for (std::size_t i = 0; i < kWhiteEntries.size(); ++i) {
        keys.toWhite[i] = scheme[kWhiteEntries[i]];
        keys.toBlack[i] = scheme[kBlackEntries[i]];
    }
    return keys;
}

COLORREF PrintedColor(COLORREF screen, const PrintColorKeys& keys)
{
    // The light theme's charts keep their own ink: its black texts stay black (black is among the
    // background keys of its colour table).
    const COLORREF colour = keys.turnOver ? TurnedOver(screen & 0xFFFFFFu, keys) : screen & 0xFFFFFFu;
    // The division drops the remainder; pure red becomes 85, and black and white stay as they are.
    const int grey = (GetRValue(colour) + GetGValue(colour) + GetBValue(colour)) / 3;
    return RGB(grey, grey, grey);
}

bool ViewPrintCapture::Capture(const CWnd& window, const PrintColorKeys& keys)
{
    // This format holds each pixel as a 32-bit QRgb, which the row loop below depends on.
    const QImage picture = pxr9::gui::GrabWindow(window).convertToFormat(QImage::Format_RGB32);
    if (picture.isNull()) {
        // A failed grab also discards the earlier picture, so the old one cannot be printed by
        // mistake.
        m_pixels.clear();
        m_size = CSize(0, 0);
        return false;
    }
    // The picture holds device pixels: at 200 % a screen inch holds twice the pixels.
    {
        CClientDC screen(const_cast<CWnd*>(&window));
        const double ratio = picture.devicePixelRatio();
        // A screen of 96 dpi at a ratio of 2 gives 192. The lower limit of 1 keeps DrawPage from
        // dividing by zero.
        m_screenDpiX = std::max(1, static_cast<int>(std::lround(screen.GetDeviceCaps(LOGPIXELSX) * ratio)));
        m_screenDpiY = std::max(1, static_cast<int>(std::lround(screen.GetDeviceCaps(LOGPIXELSY) * ratio)));
    }
    m_size = CSize(picture.width(), picture.height());
    m_pixels.resize(static_cast<std::size_t>(m_size.cx) * static_cast<std::size_t>(m_size.cy));
    // Pixels are stored row after row without padding, the order that PixelAt and CreateBitmap
    // read.
    std::size_t index = 0;
    for (int y = 0; y < m_size.cy; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < m_size.cx; ++x) {
            const COLORREF printed = PrintedColor(RGB(qRed(row[x]), qGreen(row[x]), qBlue(row[x])), keys);
            m_pixels[index++] = qRgb(GetRValue(printed), GetGValue(printed), GetBValue(printed));
        }
    }
    return true;
}

COLORREF ViewPrintCapture::PixelAt(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_size.cx || y >= m_size.cy)
        return RGB(0, 0, 0);
    const std::uint32_t pixel =
        m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_size.cx) + static_cast<std::size_t>(x)];
    return RGB(qRed(pixel), qGreen(pixel), qBlue(pixel));
}

void ViewPrintCapture::DrawPage(CDC& printer) const
{
    if (IsEmpty())
        return;
    CBitmap bitmap;
    if (!bitmap.CreateBitmap(m_size.cx, m_size.cy, 1, 32, m_pixels.data()))
        return;
    CDC source;
    source.CreateCompatibleDC(&printer);
    CBitmap* previous = source.SelectObject(&bitmap);
    // Keeps the physical size: 1920 pixels at 96 dpi become 12000 dots on a 600 dpi printer.
    const double scaleX = static_cast<double>(printer.GetDeviceCaps(LOGPIXELSX)) / m_screenDpiX;
    const double scaleY = static_cast<double>(printer.GetDeviceCaps(LOGPIXELSY)) / m_screenDpiY;
    double width = m_size.cx * scaleX;
    double height = m_size.cy * scaleY;
    const int pageWidth = printer.GetDeviceCaps(HORZRES);
    const int pageHeight = printer.GetDeviceCaps(VERTRES);
    if (pageWidth > 0 && pageHeight > 0) {
        // One factor for both axes keeps the proportions, and the 1.0 prevents enlarging. A width
        // of 12000 on a page of 6600 gives 0.55, if the height does not need less.
        const double fit = std::min({1.0, pageWidth / width, pageHeight / height});
        width *= fit;
        height *= fit;
    }
    printer.SetStretchBltMode(HALFTONE);
    printer.StretchBlt(0, 0, static_cast<int>(width), static_cast<int>(height), &source, 0, 0, m_size.cx, m_size.cy,
                       SRCCOPY);
    // The bitmap must be out of the device context before both are destroyed at the end of the
    // function.
    source.SelectObject(previous);
}

// Once StartDoc succeeds, EndDoc is called even if the page could not be started. An empty capture
// still produces a page, with nothing drawn on it.
void ViewPrintCapture::PrintDocument(CDC& printer, const CString& title) const
{
    if (printer.StartDoc(title) <= 0)
        return;
    if (printer.StartPage() > 0) {
        DrawPage(printer);
        printer.EndPage();
    }
    printer.EndDoc();
}

} // namespace pxr9::workspace
