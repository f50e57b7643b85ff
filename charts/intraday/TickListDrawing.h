#pragma once
// What the compact and the full-page tick lists draw alike: the row texts, the colour of a price
// against the tick before it, the change arrow and the time column's caption. UI thread.

#include "outside/barfetch/KDataRecords.h"
#include "platform/core/CString.h"
#include "platform/gui/Bitmap.h"
#include "platform/gui/Font.h"

#include <array>
#include <cstdint>
#include <memory>

class CDC;

namespace pxr9::intraday {

// Symbol kinds 4 and 8 trade without volume: their lists show time and price only.
[[nodiscard]] bool IsPriceOnlyKind(int symbolKind);
// The price decimals of the code's trading symbol; 3 when the trade side does not know it.
[[nodiscard]] int GetSymbolDigits(int codeId);
// Whether the user lists ticks oldest first from the top (else newest first).
[[nodiscard]] bool IsTickListOldestFirst();

// Signed change of `price` against `previous` on the grid of `digits` decimals: 0 no change.
[[nodiscard]] int TickDirection(float price, float previous, int digits);
// The colour of a tick's price against the one before it: the rise or the fall colour of the
// user's colour mode beyond a tenth of the code's last digit, else the neutral colour. Made once
// per paint: it reads the code's digits and the theme's colours.
class TickPriceColours
{
public:
    explicit TickPriceColours(int codeId);
    [[nodiscard]] COLORREF Of(float price, float previous) const;

private:
    double m_threshold;
    COLORREF m_rise;
    COLORREF m_fall;
    COLORREF m_unchanged;
};

// "hh:mm:ss" of a tick in the display time zone.
[[nodiscard]] CString TickTimeText(std::int32_t time);
// The volume column: the volume and two spaces; kind 1 adds the side letter or two more spaces.
[[nodiscard]] CString TickVolumeText(const TickItem& tick, int symbolKind);
// The time column's caption from the brand's texts, "(GMT+d)" showing the display time zone.
[[nodiscard]] CString TickTimeCaption();

// A font of the configuration's font table.
void CreateConfigFont(int index, CFont& font);

// The four change arrows (up and down in both rise/fall colour modes), loaded once per process
// from the program's pictures.
class TickArrows
{
public:
    [[nodiscard]] static TickArrows& Get();
    // Draws the up arrow (direction above 0) or the down arrow stretched into the rectangle;
    // nothing for direction 0 or when any of the four pictures is missing.
    void Draw(CDC* pDC, int direction, int left, int top, int right, int bottom) const;

private:
    TickArrows();
    [[nodiscard]] bool AllLoaded() const;

    // Up and down of the rise-red mode, up and down of the rise-green mode.
    std::array<std::unique_ptr<CBitmap>, 4> m_images;
};

} // namespace pxr9::intraday
