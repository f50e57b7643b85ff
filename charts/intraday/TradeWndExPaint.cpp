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
#include "platform/gui/Pen.h"
#include "trading/TradeData.h"
#include "trading/TradeShowNames.h"
#include "ui/LangPublic.h"
#include "ui/PngImage.h"
#include "ui/VirtualScreen.h"

namespace {

constexpr int kBackgroundColour = 86;
constexpr int kBandColour = 90;
constexpr int kTitleColour = 162;
constexpr int kLabelColour = 163;
constexpr int kNeutralColour = 165;
constexpr int kLineColour = 170;
constexpr COLORREF kEditFrame = 0x994101;
constexpr COLORREF kEditFillEnabled = RGB(255, 255, 255);
constexpr COLORREF kEditFillDisabled = 0xC8D0D4;
constexpr COLORREF kTransparentWhite = RGB(255, 255, 255);
constexpr UINT kLotsLabelText = 13334;
constexpr UINT kRangeLabelText = 13338;
constexpr UINT kEndTimeLabelText = 12053;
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
constexpr std::size_t kFallDarkRed = 7;  // 710

COLORREF ThemeColour(int number)
{
    return pxr9::intraday::PanelColour(number);
}

void DrawLeft(CDC& dc, const CString& text, CRect rect)
{
    dc.DrawText(text, &rect, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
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
    const CSize size = bitmap.GetSize();
    const int half = size.cx / 2;
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    CBitmap* previous = memory.SelectObject(&bitmap);
    dc.TransparentBlt(target.left, target.top, target.Width(), target.Height(), &memory, rightHalf ? half : 0, 0, half,
                      size.cy, kTransparentWhite);
    if (previous != nullptr) {
        memory.SelectObject(previous);
    }
}

} // namespace

COLORREF CTradeWndEx::ChangeColour(float value, float reference) const
{
    return ThemeColour(GetChangeColor(value, reference));
}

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
    if (!product || !product->symbol || product->symbol->type != kContractSymbol) {
        return code.strEnglishName;
    }
    CString contract;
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
    dc.SelectObject(previousPen);
    dc.SetBkMode(TRANSPARENT);
    if (m_bCodeSet != 0) {
        PaintTitle(dc);
    }
    PaintPriceRow(dc);
    PaintLabels(dc);
    PaintQuoteTable(dc);
    PaintEditFrame(dc, m_lotsEdit, m_layout.lotsEdit, m_layout.lotsUp, m_layout.lotsDown);
    PaintEditFrame(dc, m_rangeEdit, m_layout.rangeEdit, m_layout.rangeUp, m_layout.rangeDown);
}

void CTradeWndEx::PaintTitle(CDC& dc)
{
    const CString name = TitleText();
    CFont* previous = dc.SelectObject(&m_titleFont);
    CRect measured(0, 0, 0, 0);
    dc.DrawText(name, &measured, DT_CALCRECT | DT_SINGLELINE);
    CRect band = m_layout.titleBand;
    dc.SetTextColor(ThemeColour(kTitleColour));
    const UINT centre = measured.Width() <= band.Width() ? static_cast<UINT>(DT_CENTER) : 0U;
    dc.DrawText(name, &band, DT_VCENTER | DT_SINGLELINE | centre);
    dc.SelectObject(previous);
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
            index = light ? (redRising ? kRiseLightRed : kRiseLight) : (redRising ? kRiseDarkRed : kRiseDark);
        } else {
            index = light ? (redRising ? kFallLightRed : kFallLight) : (redRising ? kFallDarkRed : kFallDark);
        }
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
    const float ratio = offset ? pxr9::marketdata::QuoteFloat(quote, *offset) : 0.0f;
    CString rate = L"---";
    if (offset && pxr9::intraday::HasNonZeroValue(ratio, true)) {
        rate.Format(L"%.2f%%", static_cast<double>(ratio) * 100.0 + 0.0001);
    }
    DrawCentred(dc, rate, m_layout.changeRate);
    dc.SelectObject(previous);
}

void CTradeWndEx::PaintLabels(CDC& dc)
{
    CFont* previous = dc.SelectObject(&m_labelFont);
    dc.SetTextColor(ThemeColour(kLabelColour));
    DrawLeft(dc, LoadLangText(kLotsLabelText), m_layout.lotsLabel);
    DrawLeft(dc, LoadLangText(kRangeLabelText), m_layout.rangeLabel);
    dc.SelectObject(previous);
    if (m_bEndTime == 0) {
        return;
    }
    previous = dc.SelectObject(&m_tableFont);
    DrawLeft(dc, LoadLangText(kEndTimeLabelText), m_layout.endTimeLabel);
    DrawLeft(dc, m_strEndTime, m_layout.endTimeValue);
    dc.SelectObject(previous);
}

void CTradeWndEx::PaintQuoteTable(CDC& dc)
{
    using Layout = pxr9::intraday::TradeWndExLayout;
    const MarketInfo& quote = m_quote.Quote();
    const COLORREF neutral = ThemeColour(kNeutralColour);
    struct Cell
    {
        UINT label;
        CString value;
        COLORREF colour;
    };
    const auto price = [this](float value) { return FormatFloatPrice(m_nDigits, value, false); };
    const std::array<Cell, 6> cells{{
        {7180, price(quote.fHigh), ChangeColour(quote.fHigh, quote.fPreClose)},
        {7176, price(quote.fOpen), ChangeColour(quote.fOpen, quote.fPreClose)},
        {7184, price(quote.fLow), ChangeColour(quote.fLow, quote.fPreClose)},
        {7188, price(quote.fPreClose), neutral},
        {26864, m_strBuyRate, neutral},
        {26868, m_strSellRate, neutral},
    }};
    CFont* previous = dc.SelectObject(&m_tableFont);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const int row = static_cast<int>(i / 2);
        const int column = static_cast<int>(i % 2) * 2;
        dc.SetTextColor(ThemeColour(kLabelColour));
        DrawLeft(dc, LoadLangText(cells[i].label), Layout::TableCell(row, column));
        dc.SetTextColor(cells[i].colour);
        DrawLeft(dc, cells[i].value, Layout::TableCell(row, column + 1));
    }
    dc.SelectObject(previous);
}

void CTradeWndEx::PaintEditFrame(CDC& dc, CTradeEdit2& edit, const CRect& rect, const CRect& up, const CRect& down)
{
    if (edit.GetSafeHwnd() == nullptr || m_pScreen == nullptr || !m_pScreen->IsChildWindowShown(this, &edit)) {
        return;
    }
    const bool enabled = edit.IsWindowEnabled() != FALSE;
    CRect frame(rect.left - 1, rect.top - 1, rect.right + 13, rect.bottom + 1);
    CPen pen(PS_SOLID, 1, kEditFrame);
    CPen* previousPen = dc.SelectObject(&pen);
    dc.FillSolidRect(&frame, enabled ? kEditFillEnabled : kEditFillDisabled);
    dc.MoveTo(frame.left, frame.top);
    dc.LineTo(frame.right - 1, frame.top);
    dc.LineTo(frame.right - 1, frame.bottom - 1);
    dc.LineTo(frame.left, frame.bottom - 1);
    dc.LineTo(frame.left, frame.top);
    dc.SelectObject(previousPen);
    DrawSpinHalf(dc, m_spinUp, up, enabled);
    DrawSpinHalf(dc, m_spinDown, down, enabled);
}
