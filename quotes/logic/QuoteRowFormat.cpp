/*
 * Turns one quote row and a field id into a cell's look: text, colours, font and marks. FormatCell
 * chooses by market: 1 to 3 go to the exchange formatter, which hands the field to a price,
 * volume, ratio or label helper, while 4 and 8 go to the trade product formatter. Some colours
 * compare with the previous close, others with m_memory, which is kept per code. Tile and
 * LastChanged compare with the prices that Remember stores, so Remember must run after the row's
 * cells are formatted. VolumeColor differs: it stores its value while formatting.
 */
#include "quotes/logic/QuoteRowFormat.h"

#include "quotes/logic/ReportFields.h"

#include "marketdata/DayHelpers.h"
#include "marketdata/DecimalMath.h"
#include "marketdata/MarketData.h"
#include "marketdata/PriceText.h"
#include "marketdata/QuoteBytes.h"
#include "marketdata/TradeTimeInfo.h"

#include <cmath>

namespace pxr9::quotes {
namespace {

using pxr9::marketdata::QuoteFloat;

constexpr float kChangeEpsilon = 0.000001f;
// Compared for exact equality, which works because a float holds this number exactly.
constexpr float kSellUnavailable = 1000000000.0f;

// Offsets of the market-dependent quote fields.
constexpr std::size_t kTradeRatio14 = 64;
constexpr std::size_t kTradeRatio17 = 68;
constexpr std::size_t kQuoteRatio14 = 76; // markets 1 and 3
constexpr std::size_t kQuoteRatio17 = 80;
constexpr std::size_t kQuote2Ratio14 = 84;
constexpr std::size_t kQuote2Ratio17 = 88;
// The same offset has a different meaning by market: 64 is a ratio in a trade product but a price
// in markets 2 and 3, and 72 is a ratio in market 1 but a volume in the other two. Check the
// market before reading.
constexpr std::size_t kPrice534 = 64;
constexpr std::size_t kValue279 = 68;
constexpr std::size_t kValue276 = 72;
constexpr std::size_t kVolume533 = 72;
constexpr std::size_t kPrice280 = 104;
constexpr std::size_t kPrice281 = 108;
constexpr std::size_t kValue277 = 112;

// The quote store of this terminal marks a row whose code has a stored quote with the valid flag;
// the feed's own has-data mark (offset 56) is not kept by the store.
bool HasData(const MarketItem& item)
{
    return item.nValid != 0;
}

// One tenth of the last shown digit's unit: 2 digits give 0.001, 5 digits give 0.000001, and -3
// gives 100. Smaller differences count as no move.
float Tolerance(int digits)
{
    return digits == -3 ? 100.0f : std::pow(10.0f, static_cast<float>(-digits - 1));
}

PriceDirection DirectionOf(float value, float previous, int digits)
{
    const float epsilon = Tolerance(digits);
    // A previous price below the tolerance, such as the 0 of a fresh memory entry, is no
    // reference. With 2 digits, 1.50 to 1.51 differs by 0.01, more than 0.001, and is a rise.
    if (previous < epsilon)
        return PriceDirection::None;
    if (value - previous > epsilon)
        return PriceDirection::Rise;
    if (value - previous < -epsilon)
        return PriceDirection::Fall;
    return PriceDirection::None;
}

// The colour choices below compare a cell's text with this one to tell whether it is blank, so the
// helpers that show a missing value must use exactly this text.
CString Dash()
{
    return L"---";
}

CString TradePrice(const QuoteRowFacts& facts, float value, bool force = false)
{
    return FormatPriceOrDash(force, facts.digits, value);
}

bool IsZero4(float value)
{
    return pxr9::marketdata::IsZeroAt(4, value);
}

} // namespace

CString FormatSpread(double buy, double sell, int digits, int pipsRatio)
{
    // A point is pipsRatio units of the last digit. With 5 digits and a ratio of 10 it is 0.0001,
    // so prices 1.10012 and 1.10000 are 1.2 points apart.
    double point = pxr9::marketdata::PowerOfTen(-digits) * pipsRatio;
    // Written as a negation so that NaN is caught too. A ratio of 0 or less would otherwise divide
    // by zero or turn the sign; with 1 the spread stays in price units.
    if (!(point > 0))
        point = 1;
    // The distance between the two prices, whichever side the feed quotes higher.
    const double spread = std::fabs(RoundHalfUp(digits, buy) - RoundHalfUp(digits, sell)) / point;
    CString text = FormatPrice(CountDigits(pipsRatio), spread);
    // True when the text holds nothing but zeros and points, so "0.0" is shortened to "0" while
    // "10.0" stays, because of its 1.
    if (text.SpanIncluding(L"0.") == text)
        return L"0";
    return text;
}

CString FormatQuoteTime(std::int64_t time)
{
    // Both 0 and -1 stand for a missing time. Month and day are written without a leading zero,
    // the clock with one: 2024-3-5 09:07:02.
    if (time == 0 || time == -1)
        return Dash();
    TimeParts parts;
    SplitLocalTime(time, parts);
    CString text;
    text.Format(L"%d-%d-%d %02d:%02d:%02d", parts.year, parts.month, parts.day, parts.hour, parts.minute, parts.second);
    return text;
}

CString FormatRatio(float ratio)
{
    if (CMarketData::IsInvalidValue(ratio))
        return Dash();
    CString text;
    // The ratio is a fraction: 0.0123 becomes "1.23%".
    text.Format(L"%.2f%%", static_cast<double>(ratio) * 100.0);
    return text;
}

std::optional<QuoteCellLook> QuoteRowFormatter::FormatCell(const MarketItem& item, int fieldId, int market,
                                                           const QuoteRowFacts& facts) const
{
    switch (market) {
    case 1:
    case 2:
    case 3:
        return FormatExchangeQuote(item, fieldId, market, facts);
    case 4:
    case 8:
        return FormatTradeProduct(item, fieldId, facts);
    default:
        // No value means that this market has no format here, which differs from a cell showing a
        // dash for a field the market lacks.
        return std::nullopt;
    }
}

void QuoteRowFormatter::Remember(const MarketItem& item) const
{
    // A row without data leaves the memory alone, so when data returns its prices are compared
    // with the last real ones. Tile states and volumes are not stored here; Tile and VolumeColor
    // write those.
    if (!HasData(item))
        return;
    CodeMemory& memory = m_memory.Of(item.nCodeId);
    memory.buy = item.quote.fBuy;
    memory.sell = item.quote.fSell;
    memory.last = item.quote.fPrice;
}

COLORREF QuoteRowFormatter::UpDown(int digits, float value, float reference) const
{
    // The digits set how large a move must be to get a colour: with 2 digits, 1.1005 against
    // 1.1000 is flat, since 0.0005 is below 0.001; with 5 digits it is a rise. A reference below
    // the tolerance gives grey.
    const float epsilon = Tolerance(digits);
    if (reference < epsilon)
        return kNoDataGrey;
    if (value - reference > epsilon)
        return m_theme.rise;
    if (value - reference < -epsilon)
        return m_theme.fall;
    return m_theme.flat;
}

COLORREF QuoteRowFormatter::ChangeColor(float value) const
{
    if (!CMarketData::IsInvalidValue(value) && value > kChangeEpsilon)
        return m_theme.changeRise;
    if (!CMarketData::IsInvalidValue(value) && value < -kChangeEpsilon)
        return m_theme.changeFall;
    // Invalid values end up here as well, since both tests above exclude them.
    return m_theme.changeFlat;
}

COLORREF QuoteRowFormatter::VolumeColor(int codeId, int fieldId, float value) const
{
    auto& volumes = m_memory.Of(codeId).volumes;
    const auto found = volumes.find(fieldId);
    // The old value must be read before it is overwritten below. A first value counts as
    // unchanged. Formatting the same cell again without new data compares the value with itself
    // and drops the changed colour.
    const bool same = found == volumes.end() || IsZero4(found->second - value);
    volumes[fieldId] = value;
    return same ? m_theme.volume : m_theme.volumeChanged;
}

bool QuoteRowFormatter::LastChanged(const MarketItem& item) const
{
    // Find is used rather than Of, so that asking creates no entry. An entry may exist before
    // Remember has run, made by VolumeColor or Tile; its last price is still 0 and gives no mark.
    const CodeMemory* memory = m_memory.Find(item.nCodeId);
    if (!HasData(item) || memory == nullptr || memory->last == 0)
        return false;
    return std::fabs(item.quote.fPrice - memory->last) > kChangeEpsilon;
}

QuoteCellLook QuoteRowFormatter::Tile(const MarketItem& item, int fieldId, const QuoteRowFacts& facts) const
{
    QuoteCellLook look;
    const bool buy = fieldId == kFieldBuy;
    const float price = buy ? item.quote.fBuy : item.quote.fSell;
    look.text = TradePrice(facts, price);
    look.textColor = m_theme.tileText;
    look.font = CellFont::BuySell;
    look.clickable = true;
    // Returns before the memory is touched, so the tile's state survives a spell without data.
    if (!HasData(item)) {
        look.background = kNoDataGrey;
        return look;
    }
    CodeMemory& memory = m_memory.Of(item.nCodeId);
    TileState& tile = buy ? memory.buyTile : memory.sellTile;
    const float previous = buy ? memory.buy : memory.sell;
    // The first price has nothing to compare with. After that just a real move changes the state:
    // at 2 digits, 1.50, 1.52, 1.52 gives grey, rise, and rise again, because a standing price
    // keeps its colour.
    if (previous < Tolerance(facts.digits)) {
        tile = TileState::NoReference;
    } else {
        const PriceDirection direction = DirectionOf(price, previous, facts.digits);
        if (direction == PriceDirection::Rise)
            tile = TileState::Rise;
        else if (direction == PriceDirection::Fall)
            tile = TileState::Fall;
    }
    switch (tile) {
    case TileState::Rise:
        look.background = m_theme.rise;
        break;
    case TileState::Fall:
        look.background = m_theme.fall;
        break;
    case TileState::NoReference:
        look.background = kNoDataGrey;
        break;
    // Reached when Remember stored a price before this tile was first formatted and the price has
    // not moved since.
    case TileState::Unset:
        look.background = m_theme.background;
        break;
    }
    return look;
}

QuoteCellLook QuoteRowFormatter::FormatTradeProduct(const MarketItem& item, int fieldId,
                                                    const QuoteRowFacts& facts) const
{
    const MarketInfo& quote = item.quote;
    const bool hasData = HasData(item);
    QuoteCellLook look;
    // The default for the cases below; a case that sets no colour of its own shows grey while the
    // row has no data.
    look.textColor = hasData ? m_theme.text : kNoDataGrey;
    switch (fieldId) {
    case kFieldCode:
        look.text = facts.codeText;
        break;
    case kFieldName:
        look.text = facts.nameText.IsEmpty() ? item.strDisplayName : facts.nameText;
        look.font = CellFont::Shared;
        break;
    case kFieldLast:
        look.text = TradePrice(facts, quote.fPrice);
        if (hasData)
            look.textColor = UpDown(2, quote.fPrice, quote.fPreClose);
        look.changed = LastChanged(item);
        break;
    case kFieldBuy:
    case kFieldSell:
        return Tile(item, fieldId, facts);
    case kFieldChange:
        look.text = CMarketData::IsInvalidValue(quote.fChange) ? Dash() : TradePrice(facts, quote.fChange, true);
        if (hasData)
            look.textColor = ChangeColor(quote.fChange);
        break;
    case kFieldTime:
        look.text = FormatQuoteTime(quote.nTime);
        look.textColor = m_theme.text;
        look.font = CellFont::Shared;
        break;
    case kFieldOpen:
        look.text = TradePrice(facts, quote.fOpen);
        if (hasData)
            look.textColor = UpDown(2, quote.fOpen, quote.fPreClose);
        break;
    case kFieldHigh:
    case kFieldLow: {
        const float value = fieldId == kFieldHigh ? quote.fHigh : quote.fLow;
        look.text = TradePrice(facts, value);
        look.font = CellFont::Shared;
        // Measured with the product's own digits, unlike last and open, which use 2. Without data
        // the normal text colour stays instead of grey.
        look.textColor = hasData ? UpDown(facts.digits, value, quote.fPreClose) : m_theme.text;
        break;
    }
    case kFieldPreviousClose:
        look.text = TradePrice(facts, quote.fPreClose);
        if (hasData)
            look.textColor = UpDown(2, quote.fPreClose, quote.fPreClose);
        break;
    case kFieldChangePercent:
    case kFieldSecondPercent: {
        const float ratio = QuoteFloat(quote, fieldId == kFieldChangePercent ? kTradeRatio14 : kTradeRatio17);
        look.text = FormatRatio(ratio);
        if (!hasData)
            break;
        // The change percent takes its colour from the rounded text, so that colour and text
        // agree: a ratio of 0.00003 reads "0.00%" and is flat. The second percent is judged by the
        // ratio itself.
        if (look.text == Dash())
            look.textColor = kNoDataGrey;
        else if (fieldId == kFieldSecondPercent)
            look.textColor = ChangeColor(ratio);
        else if (look.text[0] == L'-')
            look.textColor = m_theme.fall;
        else if (look.text.SpanIncluding(L"0.%") == look.text)
            look.textColor = m_theme.flat;
        else
            look.textColor = m_theme.rise;
        break;
    }
    case kFieldSellRate:
    case kFieldBuyRate:
        if (facts.hasProduct)
            look.text.Format(L"%.2f%%", fieldId == kFieldSellRate ? facts.sellRate : facts.buyRate);
        else
            look.text = Dash();
        look.font = CellFont::Shared;
        break;
    case kFieldSpread:
        look.text = FormatSpread(quote.fBuy, quote.fSell, facts.digits, facts.pipsRatio);
        look.font = CellFont::Shared;
        break;
    case kFieldPosition:
        look.text.Format(L"%d", item.nPosition);
        break;
    case kFieldQuickTradeQuantity:
        if (facts.quickQuantity)
            look.text.Format(L"%.2f", *facts.quickQuantity);
        else
            look.text = Dash();
        look.textColor = m_theme.text;
        break;
    case kFieldTradeTime:
        look.text = facts.hasProduct ? FormatQuoteTime(facts.productTime) : Dash();
        break;
    default:
        look.text = Dash();
        break;
    }
    return look;
}

QuoteCellLook QuoteRowFormatter::FormatExchangeQuote(const MarketItem& item, int fieldId, int market,
                                                     const QuoteRowFacts& facts) const
{
    QuoteCellLook look;
    switch (fieldId) {
    case kFieldLast:
    case kFieldBuy:
    case kFieldSell:
    case kFieldOpen:
    case kFieldHigh:
    case kFieldLow:
    case kFieldPreviousClose:
    case kFieldPreviousClose532:
    case kField280:
    case kField281:
    case kFieldPrice534:
        look = ExchangePriceCell(item, fieldId, market, facts);
        break;
    case kFieldCurrentVolume:
    case kFieldVolume:
    case kFieldAmount:
    case kFieldVolume533:
    case kFieldSideVolume18:
    case kFieldSideVolume19:
        look = ExchangeVolumeCell(item, fieldId, market);
        break;
    case kFieldChange:
    case kFieldChangePercent:
    case kFieldSecondPercent:
    case kField276:
    case kField277:
    case kField279:
        look = ExchangeRatioCell(item.quote, fieldId, market, facts);
        break;
    default:
        look = ExchangeLabelCell(item, fieldId, market, facts);
        break;
    }
    // Must come after the helpers, since it replaces whatever text colour they chose.
    if (!HasData(item))
        look.textColor = kNoDataGrey;
    return look;
}

QuoteCellLook QuoteRowFormatter::ExchangePriceCell(const MarketItem& item, int fieldId, int market,
                                                   const QuoteRowFacts& facts) const
{
    const MarketInfo& quote = item.quote;
    const auto price = [&](float value) { return FormatFloatPrice(facts.digits, value, false); };
    QuoteCellLook look;
    look.textColor = m_theme.other;
    float value = 0;
    switch (fieldId) {
    case kFieldLast:
        look.text = price(quote.fPrice);
        look.textColor = UpDown(2, quote.fPrice, quote.fPreClose);
        // A price of 0 is not marked as changed, even when a real price was remembered before.
        look.changed = quote.fPrice != 0 && LastChanged(item);
        return look;
    case kFieldBuy:
    case kFieldSell:
        value = fieldId == kFieldBuy ? quote.fBuy : quote.fSell;
        look.text = market == 2 && fieldId == kFieldSell && value == kSellUnavailable ? facts.noSellText : price(value);
        look.textColor = UpDown(2, value, quote.fPreClose);
        look.font = CellFont::BuySell;
        look.clickable = true;
        return look;
    case kFieldOpen:
    case kFieldHigh:
    case kFieldLow:
        value = fieldId == kFieldOpen ? quote.fOpen : fieldId == kFieldHigh ? quote.fHigh : quote.fLow;
        break;
    case kFieldPreviousClose:
    case kFieldPreviousClose532:
        // Each of the two fields belongs to one side: kFieldPreviousClose to market 1,
        // kFieldPreviousClose532 to markets 2 and 3. Field 532 in market 1 compares false with
        // true, which differ, so it shows a dash.
        if ((fieldId == kFieldPreviousClose) != (market == 1)) {
            look.text = Dash();
            return look;
        }
        value = quote.fPreClose;
        break;
    default: // the extra prices: 280 and 281 of the first market, 534 of the others
        // Equal means the wrong market: 534 in market 1 (true, true) and 280 or 281 in markets 2
        // and 3 (false, false) get a dash. This must precede the read, whose offsets hold for the
        // matching market.
        if ((fieldId == kFieldPrice534) == (market == 1)) {
            look.text = Dash();
            return look;
        }
        value = QuoteFloat(quote, fieldId == kField280 ? kPrice280 : fieldId == kField281 ? kPrice281 : kPrice534);
        break;
    }
    look.text = price(value);
    look.textColor = UpDown(2, value, quote.fPreClose);
    return look;
}

QuoteCellLook QuoteRowFormatter::ExchangeVolumeCell(const MarketItem& item, int fieldId, int market) const
{
    const MarketInfo& quote = item.quote;
    QuoteCellLook look;
    look.textColor = m_theme.other;
    // The side volumes have a fixed colour and leave the memory alone.
    if (fieldId == kFieldSideVolume18 || fieldId == kFieldSideVolume19) {
        look.text = FormatVolume(fieldId == kFieldSideVolume18 ? quote.fSortValue18 : quote.fSortValue19);
        look.textColor = m_theme.sideVolume;
        return look;
    }
    // Returns before VolumeColor, so a field the market lacks leaves no value in the memory.
    if ((fieldId == kFieldAmount && market != 1) || (fieldId == kFieldVolume533 && market == 1)) {
        look.text = Dash();
        return look;
    }
    float value = quote.fCurVolume;
    if (fieldId == kFieldVolume)
        value = quote.fVolume;
    else if (fieldId == kFieldAmount)
        value = quote.fAmount;
    else if (fieldId == kFieldVolume533)
        value = QuoteFloat(quote, kVolume533);
    // Volume takes the amount format in markets 2 and 3 and the volume format in market 1; the
    // amount field gets here in market 1 alone.
    look.text =
        fieldId == kFieldAmount || (fieldId == kFieldVolume && market != 1) ? FormatAmount(value) : FormatVolume(value);
    look.textColor = VolumeColor(item.nCodeId, fieldId, value);
    return look;
}

QuoteCellLook QuoteRowFormatter::ExchangeRatioCell(const MarketInfo& quote, int fieldId, int market,
                                                   const QuoteRowFacts& facts) const
{
    QuoteCellLook look;
    look.textColor = m_theme.other;
    switch (fieldId) {
    case kFieldChange:
        look.text = quote.fPrice == 0 || quote.fChange == 0 || CMarketData::IsInvalidValue(quote.fChange)
                        ? Dash()
                        : FormatFloatPrice(facts.digits, quote.fChange, false);
        // A dash is grey in markets 2 and 3; in market 1 it keeps the colour the change value
        // itself gives.
        look.textColor = market != 1 && look.text == Dash() ? kNoDataGrey : ChangeColor(quote.fChange);
        return look;
    case kFieldChangePercent:
    case kFieldSecondPercent: {
        const bool percent = fieldId == kFieldChangePercent;
        const std::size_t offset =
            market == 2 ? (percent ? kQuote2Ratio14 : kQuote2Ratio17) : (percent ? kQuoteRatio14 : kQuoteRatio17);
        const float ratio = QuoteFloat(quote, offset);
        // A ratio needs a price to mean something, and the second percent needs a previous close
        // as well.
        const bool blank = quote.fPrice == 0 || ratio == 0 || (!percent && quote.fPreClose == 0);
        look.text = blank ? Dash() : FormatRatio(ratio);
        // The grey dash is split by market: for the change percent it applies in markets 2 and 3,
        // for the second percent in market 1. Elsewhere a dash is coloured by its ratio.
        const bool greyDash = percent ? market != 1 : market == 1;
        look.textColor = greyDash && look.text == Dash() ? kNoDataGrey : ChangeColor(ratio);
        return look;
    }
    default: { // the plain ratios 276, 277 and 279 of the first market
        if (market != 1) {
            look.text = Dash();
            return look;
        }
        const float value = QuoteFloat(quote, fieldId == kField276   ? kValue276
                                              : fieldId == kField277 ? kValue277
                                                                     : kValue279);
        // Field 277 is blank at 0, while 276 and 279 show a 0 as "0.00" unless it counts as
        // invalid.
        const bool blank = fieldId == kField277 ? value == 0 : CMarketData::IsInvalidValue(value);
        if (blank)
            look.text = Dash();
        else
            look.text.Format(L"%.2f", static_cast<double>(value));
        return look;
    }
    }
}

QuoteCellLook QuoteRowFormatter::ExchangeLabelCell(const MarketItem& item, int fieldId, int market,
                                                   const QuoteRowFacts& facts) const
{
    QuoteCellLook look;
    look.textColor = m_theme.other;
    switch (fieldId) {
    case kFieldCode:
        look.text = item.strCode;
        look.textColor = m_theme.name;
        break;
    case kFieldName:
        look.text = item.strDisplayName;
        look.textColor = m_theme.name;
        break;
    case kFieldTime:
        look.text = FormatQuoteTime(item.quote.nTime);
        look.textColor = m_theme.time;
        break;
    case kFieldPosition:
        look.text.Format(L"%d", item.nPosition);
        look.textColor = m_theme.time;
        break;
    case kFieldState:
        if (market != 3) {
            look.text = Dash();
            break;
        }
        // A first status byte of 1 picks the first text, any other value the second. Market 3
        // alone reaches this line.
        look.text = facts.stateTexts[item.quote.szStatus80[0] == 1 ? 0 : 1];
        look.textColor = m_theme.name;
        break;
    default:
        look.text = Dash();
        break;
    }
    return look;
}

} // namespace pxr9::quotes
