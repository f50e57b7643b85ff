/*
 * Compares two snapshots of one bitmap, taken after the background fill and after the callback has
 * drawn, device row by device row. Rows whose bytes differ are mapped back to logical rows and
 * merged into one span, so unchanged rows between two changed ones are part of it.
 */
#include "charts/intraday/InkRows.h"

#include "platform/gui/Bitmap.h"
#include "platform/gui/DC.h"

#include <cstring>
#include <vector>

namespace pxr9::intraday {

namespace {

std::vector<unsigned char> BitsOf(const CBitmap& bitmap, const BITMAP& info)
{
    std::vector<unsigned char> bits(static_cast<std::size_t>(info.bmWidthBytes) *
                                    static_cast<std::size_t>(info.bmHeight));
    // Shrinks to the byte count really copied, so a failed read gives an empty vector, which the
    // size checks in FindInkRows turn into no result.
    bits.resize(bitmap.GetBitmapBits(static_cast<DWORD>(bits.size()), bits.data()));
    return bits;
}

} // namespace

std::optional<InkRows> FindInkRows(CDC& picture, int width, int height, COLORREF background,
                                   const std::function<void(CDC& strip)>& draw)
{
    CBitmap bitmap;
    CDC strip;
    if (width <= 0 || height <= 0 || !bitmap.CreateCompatibleBitmap(&picture, width, height) ||
        !strip.CreateCompatibleDC(&picture))
        return std::nullopt;
    CBitmap* previous = strip.SelectObject(&bitmap);
    strip.FillSolidRect(0, 0, width, height, background);
    BITMAP info{};
    bitmap.GetBitmap(&info);
    const std::vector<unsigned char> blank = BitsOf(bitmap, info);
    draw(strip);
    strip.SelectObject(previous);
    const std::vector<unsigned char> drawn = BitsOf(bitmap, info);
    if (blank.size() != drawn.size() || info.bmHeight < height)
        return std::nullopt;
    const auto rowBytes = static_cast<std::size_t>(info.bmWidthBytes);
    std::optional<InkRows> rows;
    for (int y = 0; y < info.bmHeight; ++y) {
        const std::size_t offset = static_cast<std::size_t>(y) * rowBytes;
        if (offset + rowBytes > drawn.size() || std::memcmp(&blank[offset], &drawn[offset], rowBytes) == 0)
            continue;
        // The logical rows the device row lies in (a resolution that is not a whole multiple
        // splits a device row between two).
        const int first = y * height / info.bmHeight;
        // Rounds up where the line above rounds down. With height 20 on 30 device rows, device row
        // 1 gives first 0 and end 2, covering both logical rows it touches.
        const int end = ((y + 1) * height + info.bmHeight - 1) / info.bmHeight;
        if (!rows)
            rows = InkRows{first, end};
        rows->bottom = end;
    }
    return rows;
}

} // namespace pxr9::intraday
