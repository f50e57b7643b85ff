#pragma once
// What the compact and the full-page tick lists draw alike: the column captions, the tick cells
// (time, price coloured against the tick before it with the change arrow, volume) and their texts.
// UI thread.

#include "charts/intraday/TickPanelColours.h"
#include "charts/intraday/TickPagePicture.h"
#include "marketdata/TickBuffer.h"
#include "outside/barfetch/KDataRecords.h"
#include "platform/core/CString.h"
#include "platform/core/Geometry.h"
#include "platform/gui/Bitmap.h"
#include "platform/gui/Font.h"
#include "ui/PngImage.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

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
    // nothing for direction 0 or when any of the four pictures is missing. UI thread.
    void Draw(CDC* pDC, int direction, int left, int top, int right, int bottom) const;
    // The picture Draw draws for the direction (not 0) in the user's colour mode; null when any
    // of the four pictures is missing.
    [[nodiscard]] CBitmap* Picture(int direction) const;

private:
    TickArrows();
    [[nodiscard]] bool AllLoaded() const;

    // Up and down of the rise-red mode, up and down of the rise-green mode.
    std::array<std::unique_ptr<CBitmap>, 4> m_images;
};

// Writes a list's header texts in the header font and colour, selected into the DC while it lives.
class TickHeaderPainter final
{
public:
    explicit TickHeaderPainter(CDC& dc);
    ~TickHeaderPainter();
    TickHeaderPainter(const TickHeaderPainter&) = delete;
    TickHeaderPainter& operator=(const TickHeaderPainter&) = delete;

    // The time, price and volume captions over their columns; no volume for a price-only symbol.
    void DrawCaptions(const CRect& time, const CRect& price, const CRect& volume, bool priceOnly) const;
    void DrawText(const CString& text, const CRect& box, UINT format) const;

private:
    CDC& m_dc;
    CFont m_font;
    CFont* m_previous = nullptr;
};

// What the cells' pixels depend on besides their ticks: the order, the colours, the arrows' colour
// mode, the time zone and the fonts.
struct TickCellStyle
{
    bool oldestFirst = false;
    bool redRising = false;
    int timeZone = 0;
    TickPanelColours colours{};
    COLORREF timeColour = 0;
    COLORREF volumeColour = 0;
    CString timeFace;
    LONG timeHeight = 0;
    CString valueFace;
    LONG valueHeight = 0;

    bool operator==(const TickCellStyle&) const = default;
    [[nodiscard]] static TickCellStyle Current();
};

// Paints the ticks a buffer holds, each in the cells its list gives for its place: list order is
// newest first unless the user lists oldest first.
class TickCellPainter final
{
public:
    struct Cells
    {
        CRect band; // filled in alternating colours by the tick's order; empty: not filled
        CRect time;
        CRect price;
        CRect arrow;
        CRect volume;
    };

    TickCellPainter(CDC& dc, int codeId, int digits, int symbolKind);
    ~TickCellPainter();
    TickCellPainter(const TickCellPainter&) = delete;
    TickCellPainter& operator=(const TickCellPainter&) = delete;

    void Paint(const TickBuffer& ticks, const std::function<Cells(int place)>& cellsOf);
    // What each of `places` places shows of the buffer (empty looks past its ticks).
    [[nodiscard]] std::vector<TickCellLook> Looks(const TickBuffer& ticks, int places) const;
    // Draws one place's texts and arrow (not its band) over what lies there.
    void PaintCell(const TickCellLook& look, const Cells& cells);
    // Draws the arrows from copies of their own from now on (called on the UI thread): then the
    // painter may paint cells on one paint thread, its DC being that thread's alone (the texts read
    // nothing shared that changes while threads paint; each thread keeps its own laid-out lines).
    void UseOwnArrows();
    // Draws, one by one in the cells, every character the cells' texts are made of (with the side
    // letters `sides`) and both arrows: where a cell of any tick may put ink.
    void PaintEveryGlyph(const Cells& cells, const CString& sides);

private:
    [[nodiscard]] int PlaceOf(int order, int count) const { return m_oldestFirst ? order : count - 1 - order; }
    [[nodiscard]] TickCellLook LookOf(const TickBuffer& ticks, int order) const;
    void PaintEachCharacter(const CString& characters, const CRect& cell, UINT format);
    void PaintArrow(int direction, const CRect& arrow);

    CDC& m_dc;
    CFont m_timeFont;
    CFont m_valueFont;
    CFont* m_previous = nullptr;
    int m_nDigits;
    int m_nSymbolKind;
    bool m_priceOnly;
    bool m_oldestFirst;
    TickPanelColours m_colours;
    TickPriceColours m_priceColours;
    COLORREF m_timeColour;
    COLORREF m_volumeColour;
    std::array<std::unique_ptr<HeldPicture>, 2> m_ownArrows; // up and down, with UseOwnArrows
};

} // namespace pxr9::intraday
