/*
 * Formats and paints the rows and header of the tick list. TickCellPainter turns each buffered
 * tick into a TickCellLook, with its colour and arrow taken from the tick before it, and then
 * draws that look into the cells the caller supplies. The painters read the user's settings when
 * they are built and keep their own font selected in the device context until they are destroyed,
 * so they must not outlive it. The arrow pictures are shared by all through one TickArrows object.
 */
#include "charts/intraday/TickListDrawing.h"

#include "foundation/ClientConfig.h"
#include "charts/intraday/TickPanelColours.h"
#include "foundation/Config.h"
#include "foundation/UserUsageHabit.h"
#include "marketdata/Data.h"
#include "marketdata/DayHelpers.h"
#include "marketdata/Dict.h"
#include "marketdata/PriceText.h"
#include "marketdata/TradeSide.h"
#include "outside/glossa/TextRes.h"
#include "platform/gui/DC.h"
#include "ui/ConfigTables.h"
#include "ui/PngImage.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace pxr9::intraday {

namespace {

constexpr int kTimeCaptionText = 10;
constexpr int kTickListOrderFlag = 3;
constexpr int kVolumeSideKind = 1;
// Literal text looked for in the caption, not a format string.
constexpr const wchar_t* kZonePlaceholder = L"(GMT+d)";
constexpr int kHeaderFont = 5;
constexpr int kHeaderTextColour = 23;
constexpr int kTimeFont = 2;
constexpr int kValueFont = 3;
constexpr int kTimeColour = 5;
constexpr int kVolumeColour = 6;
constexpr UINT kPriceCaption = 20740;
constexpr UINT kVolumeCaption = 20744;
constexpr UINT kCellFormat = DT_VCENTER | DT_SINGLELINE;
// DT_NOCLIP lets a value wider than its cell run out of it instead of being cut; being
// right-aligned, it grows to the left.
constexpr UINT kValueFormat = DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP;
// The arrows' PNG resources: up and down of the rise-red mode, up and down of the rise-green mode.
constexpr std::array<UINT, 4> kArrowResources{5645, 5647, 589, 590};

std::int64_t OnDigitGrid(float value, int digits)
{
    // Adding 0.501 before truncation rounds prices from zero up to the nearest step; the extra
    // 0.001 lifts a product that float noise left just under a half.
    return static_cast<std::int64_t>(static_cast<double>(value) * std::pow(10.0, digits) + 0.501);
}

} // namespace

bool IsPriceOnlyKind(int symbolKind)
{
    return symbolKind == 4 || symbolKind == 8;
}

int GetSymbolDigits(int codeId)
{
    const auto symbol = marketdata::GetTradeSide().GetSymbolInfo(codeId);
    // An unknown symbol gets 3 digits, the same fallback as in TickPriceColours.
    return symbol ? symbol->digits : 3;
}

bool IsTickListOldestFirst()
{
    return CConfig::GetInstance()->m_nDisplayFlags[kTickListOrderFlag] != 0;
}

int TickDirection(float price, float previous, int digits)
{
    const std::int64_t change = OnDigitGrid(price, digits) - OnDigitGrid(previous, digits);
    return change > 0 ? 1 : (change < 0 ? -1 : 0);
}

TickPriceColours::TickPriceColours(int codeId)
{
    int digits = 3;
    // Set again on failure, so the fallback holds whatever the call left in digits.
    if (!CData::GetInstance()->GetDict().GetDigits(codeId, digits))
        digits = 3;
    // A tenth of the smallest price step: 2 digits give 0.001. Smaller differences count as
    // unchanged.
    m_threshold = std::pow(10.0, -(digits + 1));
    const TickPanelColours colours = TickPanelColours::Current();
    m_rise = colours.rise;
    m_fall = colours.fall;
    m_unchanged = colours.unchanged;
}

COLORREF TickPriceColours::Of(float price, float previous) const
{
    // Uses the raw difference, not the digit grid of TickDirection, so a change finer than the
    // digits can colour a price without giving it an arrow.
    const double change = static_cast<double>(price) - static_cast<double>(previous);
    if (change > m_threshold)
        return m_rise;
    if (change < -m_threshold)
        return m_fall;
    return m_unchanged;
}

CString TickTimeText(std::int32_t time)
{
    TimeParts parts;
    SplitLocalTime(time, parts);
    // Written digit by digit: a page of the full list writes thousands of these, and the printf
    // machinery cost more than putting the text on the screen.
    std::array<wchar_t, 8> text{};
    // Writes exactly two digits, so 7 becomes 07; the value must lie in 0 to 99.
    const auto put = [&text](std::size_t at, int value) {
        text[at] = static_cast<wchar_t>(L'0' + value / 10);
        text[at + 1] = static_cast<wchar_t>(L'0' + value % 10);
    };
    put(0, parts.hour);
    text[2] = L':';
    put(3, parts.minute);
    text[5] = L':';
    put(6, parts.second);
    // The array is filled to its last unit and has no terminating zero, so the length must be
    // passed.
    return {text.data(), static_cast<int>(text.size())};
}

CString TickVolumeText(const TickItem& tick, int symbolKind)
{
    CString text = FormatVolume(tick.fVolume) + L"  ";
    if (symbolKind == kVolumeSideKind) {
        // The low byte of the attribute is the side character itself: 0x142 gives 0x42, the letter
        // B. Zero means no side and is padded with blanks.
        const auto side = static_cast<wchar_t>(tick.nAttribute & 0xFF);
        if (side != 0)
            text += side;
        else
            text += L"  ";
    }
    return text;
}

CString TickTimeCaption()
{
    CString caption = CClientConfig::GetInstance()->GetClientText(kTimeCaptionText);
    if (caption.Find(kZonePlaceholder) >= 0) {
        CString zone;
        // The plus flag prints the sign for both directions: 8 gives (GMT+8) and -5 gives (GMT-5).
        // A caption without the placeholder is returned as it is.
        zone.Format(L"(GMT%+d)", marketdata::GetDisplayTimeZone());
        caption.Replace(kZonePlaceholder, zone);
    }
    return caption;
}

void CreateConfigFont(int index, CFont& font)
{
    const ui::ConfigFont entry = ui::GetConfigFont(index);
    font.CreateFont(entry.height, 0, 0, 0, entry.weight, entry.italic, entry.underline, entry.strikeOut, entry.charSet,
                    OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, entry.quality, entry.pitchAndFamily,
                    entry.faceName.GetString());
}

TickArrows& TickArrows::Get()
{
    // Built on the first call and kept until the program ends, so the pictures are loaded once.
    static TickArrows arrows;
    return arrows;
}

TickArrows::TickArrows()
{
    for (std::size_t i = 0; i < kArrowResources.size(); ++i)
        LoadPngResource(kArrowResources[i], m_images[i]);
}

// All or nothing: if one picture failed to load, no arrow is drawn in either mode, rather than
// only rises or only falls.
bool TickArrows::AllLoaded() const
{
    for (const auto& image : m_images) {
        if (image == nullptr)
            return false;
    }
    return true;
}

void TickArrows::Draw(CDC* pDC, int direction, int left, int top, int right, int bottom) const
{
    // Zero must be stopped here, since Picture treats anything not above zero as a fall.
    if (direction == 0 || !AllLoaded())
        return;
    DrawPngImageRect(pDC, Picture(direction), left, top, right, bottom);
}

CBitmap* TickArrows::Picture(int direction) const
{
    if (!AllLoaded())
        return nullptr;
    const std::size_t mode = CUserUsageHabit::GetInstance()->IsRedRising() ? 0 : 2;
    // The first two pictures belong to the rise-red mode and the last two to the rise-green mode;
    // a fall in rise-green mode is 2 + 1 = 3. The picture stays owned by TickArrows.
    return m_images[mode + (direction > 0 ? 0 : 1)].get();
}

TickHeaderPainter::TickHeaderPainter(CDC& dc) : m_dc(dc)
{
    CreateConfigFont(kHeaderFont, m_font);
    m_previous = m_dc.SelectObject(&m_font);
    m_dc.SetBkMode(TRANSPARENT);
    m_dc.SetTextColor(ui::GetConfigColour(kHeaderTextColour));
}

TickHeaderPainter::~TickHeaderPainter()
{
    // The old font must go back before the member font is destroyed, which happens right after
    // this body. Background mode and text colour are not restored.
    m_dc.SelectObject(m_previous);
}

void TickHeaderPainter::DrawCaptions(const CRect& time, const CRect& price, const CRect& volume, bool priceOnly) const
{
    CTextRes* texts = CTextRes::GetInstance();
    DrawText(TickTimeCaption(), time, DT_LEFT | kCellFormat);
    DrawText(texts->LoadStringW(kPriceCaption), price, DT_CENTER | kCellFormat);
    if (!priceOnly)
        DrawText(texts->LoadStringW(kVolumeCaption), volume, DT_CENTER | kCellFormat);
}

void TickHeaderPainter::DrawText(const CString& text, const CRect& box, UINT format) const
{
    // Draws through a copy because the call takes a rectangle it may change.
    CRect cell = box;
    m_dc.DrawText(text, &cell, format);
}

// Gathers the current settings behind the list's appearance into one value. For the two fonts it
// sets the face and height only.
TickCellStyle TickCellStyle::Current()
{
    TickCellStyle style;
    style.oldestFirst = IsTickListOldestFirst();
    style.redRising = CUserUsageHabit::GetInstance()->IsRedRising();
    style.timeZone = marketdata::GetDisplayTimeZone();
    style.colours = TickPanelColours::Current();
    style.timeColour = ui::GetConfigColour(kTimeColour);
    style.volumeColour = ui::GetConfigColour(kVolumeColour);
    const ui::ConfigFont timeFont = ui::GetConfigFont(kTimeFont);
    const ui::ConfigFont valueFont = ui::GetConfigFont(kValueFont);
    style.timeFace = timeFont.faceName;
    style.timeHeight = timeFont.height;
    style.valueFace = valueFont.faceName;
    style.valueHeight = valueFont.height;
    return style;
}

// The order, colours and fonts are read once here, so a painter built before a change of settings
// goes on using the old ones.
TickCellPainter::TickCellPainter(CDC& dc, int codeId, int digits, int symbolKind)
    : m_dc(dc), m_nDigits(digits), m_nSymbolKind(symbolKind), m_priceOnly(IsPriceOnlyKind(symbolKind)),
      m_oldestFirst(IsTickListOldestFirst()), m_colours(TickPanelColours::Current()), m_priceColours(codeId),
      m_timeColour(ui::GetConfigColour(kTimeColour)), m_volumeColour(ui::GetConfigColour(kVolumeColour))
{
    CreateConfigFont(kTimeFont, m_timeFont);
    CreateConfigFont(kValueFont, m_valueFont);
    m_previous = m_dc.SelectObject(&m_timeFont);
    m_dc.SetBkMode(TRANSPARENT);
}

TickCellPainter::~TickCellPainter()
{
    m_dc.SelectObject(m_previous);
}

TickCellLook TickCellPainter::LookOf(const TickBuffer& ticks, int order) const
{
    const int i = ticks.nStart + order;
    const TickItem& tick = ticks.ticks[static_cast<std::size_t>(i)];
    TickCellLook look{tick.nIndex, tick.nTime, tick.fPrice, tick.fVolume, tick.nAttribute, m_colours.unchanged, 0};
    // The first tick has a predecessor in the buffer only when bEarlierTick is set; then nStart -
    // 1 is a valid position. Otherwise the tick keeps the unchanged colour and no arrow.
    if (order > 0 || ticks.bEarlierTick != 0) {
        const TickItem& before = ticks.ticks[static_cast<std::size_t>(i - 1)];
        look.priceColour = m_priceColours.Of(tick.fPrice, before.fPrice);
        look.direction = TickDirection(tick.fPrice, before.fPrice, m_nDigits);
    }
    return look;
}

std::vector<TickCellLook> TickCellPainter::Looks(const TickBuffer& ticks, int places) const
{
    // Places beyond the returned ticks keep a default look. A negative number of places gives an
    // empty list, and the loop below does not run.
    std::vector<TickCellLook> looks(static_cast<std::size_t>(std::max(places, 0)));
    const int count = std::min(ticks.nReturned, places);
    for (int order = 0; order < count; ++order)
        looks[static_cast<std::size_t>(PlaceOf(order, count))] = LookOf(ticks, order);
    return looks;
}

void TickCellPainter::Paint(const TickBuffer& ticks, const std::function<Cells(int place)>& cellsOf)
{
    const int count = ticks.nReturned;
    for (int order = 0; order < count; ++order) {
        const Cells cells = cellsOf(PlaceOf(order, count));
        // The band is filled before the text, which it would otherwise cover. The stripe follows
        // the tick's order in the buffer, not its place; an empty band leaves the background to
        // the caller.
        if (!cells.band.IsRectEmpty())
            m_dc.FillSolidRect(&cells.band, order % 2 == 0 ? m_colours.alternate : m_colours.row);
        PaintCell(LookOf(ticks, order), cells);
    }
}

void TickCellPainter::PaintCell(const TickCellLook& look, const Cells& cells)
{
    // An id of -1 marks a place without a tick, so nothing is drawn.
    if (look.id == -1)
        return;
    m_dc.SelectObject(&m_timeFont);
    m_dc.SetTextColor(m_timeColour);
    CRect cell = cells.time;
    m_dc.DrawRepeatedText(TickTimeText(look.time), &cell, DT_LEFT | kCellFormat);

    m_dc.SelectObject(&m_valueFont);
    m_dc.SetTextColor(look.priceColour);
    cell = cells.price;
    m_dc.DrawRepeatedText(FormatFloatPrice(m_nDigits, look.price, false), &cell, kValueFormat);
    PaintArrow(look.direction, cells.arrow);
    if (!m_priceOnly) {
        // Rebuilt with just the two fields that TickVolumeText reads; if that function comes to
        // need more, the look must carry them too.
        TickItem tick{};
        tick.fVolume = look.volume;
        tick.nAttribute = look.attribute;
        m_dc.SetTextColor(m_volumeColour);
        cell = cells.volume;
        m_dc.DrawRepeatedText(TickVolumeText(tick, m_nSymbolKind), &cell, kValueFormat);
    }
}

void TickCellPainter::UseOwnArrows()
{
    for (const int direction : {1, -1}) {
        // Takes the pictures of the colour mode in force now; a later change of mode needs another
        // call. A missing picture leaves its slot as it was, and with an empty slot PaintArrow
        // uses the shared arrows.
        if (const CBitmap* picture = TickArrows::Get().Picture(direction); picture != nullptr)
            m_ownArrows[direction > 0 ? 0 : 1] = std::make_unique<HeldPicture>(&m_dc, *picture);
    }
}

void TickCellPainter::PaintArrow(int direction, const CRect& arrow)
{
    if (direction == 0)
        return;
    if (HeldPicture* own = m_ownArrows[direction > 0 ? 0 : 1].get(); own != nullptr) {
        own->DrawRect(&m_dc, arrow.left, arrow.top, arrow.right, arrow.bottom);
        return;
    }
    TickArrows::Get().Draw(&m_dc, direction, arrow.left, arrow.top, arrow.right, arrow.bottom);
}

// Draws each listed character and both arrows once, with the fonts and formats of real cells. They
// pile up on one another, so the cells hold no readable row afterwards. The lists must follow the
// formatters: the time list holds just what TickTimeText can write, and `sides` adds the side
// characters of the volume.
void TickCellPainter::PaintEveryGlyph(const Cells& cells, const CString& sides)
{
    m_dc.SelectObject(&m_timeFont);
    m_dc.SetTextColor(m_timeColour);
    PaintEachCharacter(L"0123456789:", cells.time, DT_LEFT | kCellFormat);
    m_dc.SelectObject(&m_valueFont);
    m_dc.SetTextColor(m_colours.unchanged);
    PaintEachCharacter(L"0123456789.-", cells.price, kValueFormat);
    for (const int direction : {1, -1})
        TickArrows::Get().Draw(&m_dc, direction, cells.arrow.left, cells.arrow.top, cells.arrow.right,
                               cells.arrow.bottom);
    if (!m_priceOnly) {
        m_dc.SetTextColor(m_volumeColour);
        PaintEachCharacter(CString(L"0123456789.-KM") + sides, cells.volume, kValueFormat);
    }
}

void TickCellPainter::PaintEachCharacter(const CString& characters, const CRect& cell, UINT format)
{
    for (int i = 0; i < characters.GetLength(); ++i) {
        // Each character starts from a fresh copy of the cell, so all are aligned to the same
        // edge.
        CRect box = cell;
        m_dc.DrawText(characters.Mid(i, 1), &box, format);
    }
}

} // namespace pxr9::intraday
