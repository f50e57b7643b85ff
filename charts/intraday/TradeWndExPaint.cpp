// The painting of the tick-by-tick view's quick-trade panel (layer 0).

#include "charts/intraday/PanelColours.h"
#include "charts/intraday/PriceMove.h"
#include "charts/intraday/QuoteFields.h"
#include "charts/intraday/TradeWndEx.h"
#include "foundation/UserUsageHabit.h"
#include "marketdata/CodeInfo.h"
#include "marketdata/CodeKey.h"
#include "marketdata/Data.h"
#include "marketdata/Dict.h"
#include "marketdata/PriceText.h"
#include "marketdata/QuoteBytes.h"
#include "marketdata/SymbolNameMode.h"
#include "platform/gui/DC.h"
#include "platform/gui/PaintedCaptionDraw.h"
#include "platform/gui/Pen.h"
#include "trading/TradeData.h"
#include "trading/TradeShowNames.h"
#include "ui/LangPublic.h"
#include "ui/PngImage.h"
#include "ui/VirtualScreen.h"

namespace {

// Draws the panel from state that other methods have prepared: rectangles from m_layout, numbers
// from m_quote, fonts and images from the members. OnPaint fills the backgrounds first and then
// lays the title, price row, labels, table values and edit frames over them, so its order of calls
// matters. The title and labels are first built as captions holding text, font, rectangle and
// flags. Painting and GetPaintedTexts share those builders, so the reported texts follow what is
// drawn. Each font, pen or bitmap selected here is swapped back out after use.
constexpr int kBackgroundColour = 86;
constexpr int kBandColour = 90;
constexpr int kTitleColour = 162;
constexpr int kLabelColour = 163;
constexpr int kNeutralColour = 165;
constexpr int kLineColour = 170;
// A COLORREF holds blue, green, red from the high byte down, so this is RGB(1, 65, 153), a blue.
constexpr COLORREF kEditFrame = 0x994101;
constexpr COLORREF kEditFillEnabled = RGB(255, 255, 255);
// In the same byte order this is RGB(212, 208, 200), a light grey.
constexpr COLORREF kEditFillDisabled = 0xC8D0D4;
constexpr COLORREF kTransparentWhite = RGB(255, 255, 255);
constexpr UINT kLotsLabelText = 13334;
constexpr UINT kRangeLabelText = 13338;
constexpr UINT kEndTimeLabelText = 12053;
// The quote table's labels, two to a row: high, open, low, previous close, buy swap, sell swap.
constexpr std::array<UINT, 6> kTableLabels{7180, 7176, 7184, 7188, 26864, 26868};
constexpr int kLabelColumn = 0;
constexpr int kValueColumn = 1;
// DT_VCENTER takes effect only together with DT_SINGLELINE, so the two must stay paired.
constexpr UINT kOneLineLeft = DT_LEFT | DT_VCENTER | DT_SINGLELINE;
constexpr int kNamesTraditional = 1;
constexpr int kNamesEnglish = 2;
constexpr std::uint8_t kContractSymbol = 2;

// Indexes into the change arrows, as LoadImages fills them.
constexpr std::size_t kRiseLight = 0;    // 588
constexpr std::size_t kRiseLightRed = 1; // 5644
constexpr std::size_t kRiseDark = 2;     // 707
constexpr std::size_t kRiseDarkRed = 3;  // 709
constexpr std::size_t kFallLight = 4;    // 587
constexpr std::size_t kFallLightRed = 5; // 5646
constexpr std::size_t kFallDark = 6;     // 708
// The highest index. m_arrowImages has eight slots and is read with the unchecked operator[], so a
// further picture needs a larger array.
constexpr std::size_t kFallDarkRed = 7;  // 710

COLORREF ThemeColour(int number)
{
    return pxr9::intraday::PanelColour(number);
}

// The rectangle is taken by value because DrawText wants a modifiable one; the caller's layout
// stays untouched. The caller selects the font and text colour beforehand.
void DrawLeft(CDC& dc, const CString& text, CRect rect)
{
    dc.DrawText(text, &rect, kOneLineLeft);
}

// The table's cell of the label (kLabelColumn) or value (kValueColumn) of its i-th entry.
CRect TableCell(std::size_t entry, int part)
{
    // Entries fill the table row by row, two to a row, each taking a label and a value column.
    // Entry 3 as a value gives row 1 and column 1 * 2 + 1 = 3, the rectangle (217, 188, 290, 208).
    const int row = static_cast<int>(entry / 2);
    const int column = static_cast<int>(entry % 2) * 2 + part;
    return pxr9::intraday::TradeWndExLayout::TableCell(row, column);
}

void DrawCentred(CDC& dc, const CString& text, CRect rect)
{
    dc.DrawText(text, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

// The part of a bitmap's width (left or right half) drawn into the rectangle, white left out.
void DrawSpinHalf(CDC& dc, CBitmap& bitmap, const CRect& target, bool rightHalf)
{
    if (bitmap.GetSafeHandle() == nullptr) {
        return;
    }
    // The bitmap holds two pictures side by side. Integer halving drops the last pixel column of
    // an odd width.
    const CSize size = bitmap.GetSize();
    const int half = size.cx / 2;
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    CBitmap* previous = memory.SelectObject(&bitmap);
    dc.TransparentBlt(target.left, target.top, target.Width(), target.Height(), &memory, rightHalf ? half : 0, 0, half,
                      size.cy, kTransparentWhite);
    // A bitmap can be selected into only one device context at a time, so it is released before
    // the memory context goes away and can be selected again at the next paint.
    if (previous != nullptr) {
        memory.SelectObject(previous);
    }
}

} // namespace

COLORREF CTradeWndEx::ChangeColour(float value, float reference) const
{
    return ThemeColour(GetChangeColor(value, reference));
}

// Picks the name by the current name mode: traditional, English, or the display name for any other
// mode. In English, a contract product gets a name built from the trade product instead of the
// dictionary's.
CString CTradeWndEx::TitleText() const
{
    CodeInfo code;
    CData::GetInstance()->GetDict().GetCodeInfo(m_nCodeId, code);
    const int mode = pxr9::marketdata::CurrentNameMode();
    if (mode == kNamesTraditional) {
        return code.strTraditionalName;
    }
    if (mode != kNamesEnglish) {
        return code.strDisplayName;
    }
    const TradeProductPtr product = CTradeData::GetInstance()->GetProduct(IdToKey(m_nCodeId));
    // The tests run left to right, so a missing product or symbol record is never dereferenced and
    // falls back to the dictionary's English name.
    if (!product || !product->symbol || product->symbol->type != kContractSymbol) {
        return code.strEnglishName;
    }
    CString contract;
    // The formatted contract name is used only on success; otherwise the title is taken from the
    // product's own name.
    if (FormatContractName(CString(product->name.c_str()), contract)) {
        return contract;
    }
    return GetNameAfterSlash(product->name);
}

void CTradeWndEx::OnPaint(int layerId, CDC* pDC)
{
    if (layerId != 0) {
        return;
    }
    CDC& dc = *pDC;
    dc.FillSolidRect(0, 0, m_nWidth, m_nHeight, ThemeColour(kBackgroundColour));
    dc.FillSolidRect(&m_layout.orderBand, ThemeColour(kBandColour));
    CPen line(PS_SOLID, 1, ThemeColour(kLineColour));
    CPen* previousPen = dc.SelectObject(&line);
    dc.MoveTo(0, m_layout.orderBand.top);
    dc.LineTo(m_nWidth, m_layout.orderBand.top);
    // The pen is a local object, so it must leave the device context before it is destroyed.
    dc.SelectObject(previousPen);
    // With a transparent background mode, text drawn from here on leaves the fills visible between
    // its letters.
    dc.SetBkMode(TRANSPARENT);
    // Without a code there is no name to look up. The other parts are painted regardless, from
    // whatever the members hold.
    if (m_bCodeSet != 0) {
        PaintTitle(dc);
    }
    PaintPriceRow(dc);
    PaintLabels(dc);
    PaintQuoteValues(dc);
    PaintEditFrame(dc, m_lotsEdit, m_layout.lotsEdit, m_layout.lotsUp, m_layout.lotsDown);
    PaintEditFrame(dc, m_rangeEdit, m_layout.rangeEdit, m_layout.rangeUp, m_layout.rangeDown);
}

pxr9::gui::PaintedCaption CTradeWndEx::TitleCaption() const
{
    // A name wider than the band starts at its left edge rather than losing both ends.
    const CString name = TitleText();
    // Measuring uses its own memory context, so the caption can also be built outside a paint, as
    // GetPaintedTexts does.
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CFont* previous = dc.SelectObject(pxr9::gui::NamedFont(m_titleFont));
    CRect measured(0, 0, 0, 0);
    dc.DrawText(name, &measured, DT_CALCRECT | DT_SINGLELINE);
    dc.SelectObject(previous);
    // A name exactly as wide as the band still counts as fitting. Zero adds no flag and so means
    // left alignment.
    const UINT centre = measured.Width() <= m_layout.titleBand.Width() ? static_cast<UINT>(DT_CENTER) : 0U;
    return {name, pxr9::gui::NamedFont(m_titleFont), m_layout.titleBand, DT_VCENTER | DT_SINGLELINE | centre};
}

std::vector<pxr9::gui::PaintedCaption> CTradeWndEx::LabelCaptions() const
{
    using pxr9::gui::NamedFont;
    // The texts are loaded on each call, not cached, so a repaint after a language change picks up
    // the new ones.
    std::vector<pxr9::gui::PaintedCaption> labels{
        {LoadLangText(kLotsLabelText), NamedFont(m_labelFont), m_layout.lotsLabel, kOneLineLeft},
        {LoadLangText(kRangeLabelText), NamedFont(m_labelFont), m_layout.rangeLabel, kOneLineLeft}};
    if (m_bEndTime != 0) {
        labels.push_back(
            {LoadLangText(kEndTimeLabelText), NamedFont(m_tableFont), m_layout.endTimeLabel, kOneLineLeft});
    }
    for (std::size_t i = 0; i < kTableLabels.size(); ++i) {
        labels.push_back(
            {LoadLangText(kTableLabels[i]), NamedFont(m_tableFont), TableCell(i, kLabelColumn), kOneLineLeft});
    }
    return labels;
}

std::vector<pxr9::gui::PaintedCaption> CTradeWndEx::GetPaintedTexts() const
{
    std::vector<pxr9::gui::PaintedCaption> texts;
    if (m_bCodeSet != 0) {
        texts.push_back(TitleCaption());
    }
    // The loop keeps the returned temporary alive until it ends, so moving its elements out is
    // valid.
    for (pxr9::gui::PaintedCaption& label : LabelCaptions()) {
        texts.push_back(std::move(label));
    }
    return texts;
}

void CTradeWndEx::PaintTitle(CDC& dc)
{
    dc.SetTextColor(ThemeColour(kTitleColour));
    pxr9::gui::DrawPaintedCaption(dc, TitleCaption());
}

void CTradeWndEx::PaintPriceRow(CDC& dc)
{
    const MarketInfo& quote = m_quote.Quote();
    const int colourSlot = GetChangeColor(quote.fPrice, quote.fPreClose);
    const COLORREF colour = ThemeColour(colourSlot);
    CFont* previous = dc.SelectObject(&m_priceFont);
    dc.SetTextColor(colour);
    DrawCentred(dc, FormatFloatPrice(m_nDigits, quote.fPrice, false), m_layout.lastPrice);
    dc.SelectObject(previous);

    // The comparison precision comes from the code, not from m_nDigits, which only formats the
    // printed price. A move that is flat at that precision draws no arrow.
    const pxr9::intraday::PriceMove move =
        pxr9::intraday::ComparePrice(quote.fPrice, quote.fPreClose, pxr9::intraday::CompareDigits(m_nCodeId));
    if (move != pxr9::intraday::PriceMove::Flat) {
        const CUserUsageHabit& habits = *CUserUsageHabit::GetInstance();
        const bool light = habits.GetTheme() != 0;
        const bool redRising = habits.IsRedRising();
        const bool rising = move == pxr9::intraday::PriceMove::Rising;
        // An arrow is drawn only when both colour modes' pictures of its direction are there.
        const bool loaded = rising ? m_arrowImages[kRiseLight] && m_arrowImages[kRiseLightRed]
                                   : m_arrowImages[kFallLight] && m_arrowImages[kFallLightRed];
        std::size_t index = 0;
        if (rising) {
            // The theme picks the light or dark pair and the colour mode picks within it: a rise
            // in the dark theme with red rising gives kRiseDarkRed, index 3.
            index = light ? (redRising ? kRiseLightRed : kRiseLight) : (redRising ? kRiseDarkRed : kRiseDark);
        } else {
            index = light ? (redRising ? kFallLightRed : kFallLight) : (redRising ? kFallDarkRed : kFallDark);
        }
        // The loaded flag covers only the light theme's pictures, so the chosen picture is tested
        // as well before it is dereferenced.
        if (loaded && m_arrowImages[index]) {
            const CRect& arrow = m_layout.changeArrow;
            DrawPngImageRect(&dc, m_arrowImages[index].get(), arrow.left, arrow.top, arrow.right, arrow.bottom);
        }
    }
    // The change and its rate in the label font, in the price's colour.
    previous = dc.SelectObject(&m_labelFont);
    DrawCentred(dc, FormatFloatPrice(m_nDigits, quote.fChange, true), m_layout.change);
    CodeInfo code;
    CData::GetInstance()->GetDict().GetCodeInfo(m_nCodeId, code);
    // A missing ratio (the store's marker) shows as the other missing values do.
    const auto offset = pxr9::intraday::ChangeRatioOffset(code.nCategoryHigh);
    // The offset is tested before it is read. Without one the ratio stays 0 and the dashes below
    // remain.
    const float ratio = offset ? pxr9::marketdata::QuoteFloat(quote, *offset) : 0.0f;
    CString rate = L"---";
    if (offset && pxr9::intraday::HasNonZeroValue(ratio, true)) {
        // The ratio is a fraction and is shown as a percentage. The small addend lifts a product
        // that float error leaves just under a rounding step: 0.01235 becomes about 1.2351 and
        // prints as 1.24%.
        rate.Format(L"%.2f%%", static_cast<double>(ratio) * 100.0 + 0.0001);
    }
    DrawCentred(dc, rate, m_layout.changeRate);
    dc.SelectObject(previous);
}

void CTradeWndEx::PaintLabels(CDC& dc)
{
    dc.SetTextColor(ThemeColour(kLabelColour));
    for (const pxr9::gui::PaintedCaption& label : LabelCaptions()) {
        pxr9::gui::DrawPaintedCaption(dc, label);
    }
    if (m_bEndTime == 0) {
        return;
    }
    // The end time is not among the captions, so it is drawn here in the label colour set above,
    // and GetPaintedTexts does not report it.
    CFont* previous = dc.SelectObject(&m_tableFont);
    DrawLeft(dc, m_strEndTime, m_layout.endTimeValue);
    dc.SelectObject(previous);
}

void CTradeWndEx::PaintQuoteValues(CDC& dc)
{
    const MarketInfo& quote = m_quote.Quote();
    const COLORREF neutral = ThemeColour(kNeutralColour);
    struct Value
    {
        CString text;
        COLORREF colour;
    };
    // In the order of the table's labels.
    const auto price = [this](float value) { return FormatFloatPrice(m_nDigits, value, false); };
    // Position alone ties a value to its label, so a reordering must be made in kTableLabels too.
    // A list with too few entries would still compile and leave the last cells blank.
    const std::array<Value, kTableLabels.size()> values{{
        {price(quote.fHigh), ChangeColour(quote.fHigh, quote.fPreClose)},
        {price(quote.fOpen), ChangeColour(quote.fOpen, quote.fPreClose)},
        {price(quote.fLow), ChangeColour(quote.fLow, quote.fPreClose)},
        {price(quote.fPreClose), neutral},
        {m_strBuyRate, neutral},
        {m_strSellRate, neutral},
    }};
    CFont* previous = dc.SelectObject(&m_tableFont);
    for (std::size_t i = 0; i < values.size(); ++i) {
        dc.SetTextColor(values[i].colour);
        DrawLeft(dc, values[i].text, TableCell(i, kValueColumn));
    }
    dc.SelectObject(previous);
}

void CTradeWndEx::PaintEditFrame(CDC& dc, CTradeEdit2& edit, const CRect& rect, const CRect& up, const CRect& down)
{
    // The window handle is tested first, as the enabled state below needs a real window. A hidden
    // edit gets neither frame nor arrows.
    if (edit.GetSafeHwnd() == nullptr || m_pScreen == nullptr || !m_pScreen->IsChildWindowShown(this, &edit)) {
        return;
    }
    const bool enabled = edit.IsWindowEnabled() != FALSE;
    // One pixel of border surrounds the edit, and the right side adds the 12-pixel arrow column.
    // The lots edit, 110 to 160 across, gets a frame from 109 to 173 with its arrows at 160 to
    // 172.
    CRect frame(rect.left - 1, rect.top - 1, rect.right + 13, rect.bottom + 1);
    CPen pen(PS_SOLID, 1, kEditFrame);
    CPen* previousPen = dc.SelectObject(&pen);
    // The fill covers the whole frame, border included, so it must come before the lines.
    dc.FillSolidRect(&frame, enabled ? kEditFillEnabled : kEditFillDisabled);
    dc.MoveTo(frame.left, frame.top);
    // The right and bottom edges of a rectangle lie just outside it, so the border runs one pixel
    // inside them.
    dc.LineTo(frame.right - 1, frame.top);
    dc.LineTo(frame.right - 1, frame.bottom - 1);
    dc.LineTo(frame.left, frame.bottom - 1);
    dc.LineTo(frame.left, frame.top);
    dc.SelectObject(previousPen);
    // The arrows go on after the fill, which would otherwise cover them. An enabled edit uses the
    // right half of each bitmap, a disabled one the left.
    DrawSpinHalf(dc, m_spinUp, up, enabled);
    DrawSpinHalf(dc, m_spinDown, down, enabled);
}
