/*
 * Turns an indicator's float into text and tells how each formula wants its numbers written. A
 * caller looks the formula up by name, takes a scale or value code from the entry and passes it to
 * the formatter with the symbol's price digits, which matter only for the price code. Negative
 * codes hand the value to the quote views' formatters, the rest are decimals written here. Nothing
 * here keeps mutable state of its own, so the calls need no set order.
 */
#include "charts/widgets/IndicatorFormat.h"

#include "marketdata/PriceText.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>

namespace {

// The oscillators' levels: the bottom, the oversold line, the middle, the overbought line, the top.
constexpr std::array<float, 5> kOscillatorLevels{0.0f, 20.0f, 50.0f, 80.0f, 100.0f};
// Taken from the array, so the count in an entry can't drift from the levels its pointer leads to.
constexpr int kLevels = static_cast<int>(kOscillatorLevels.size());

constexpr IndicatorFormatEntry Plain(const wchar_t* name, int scale, int value)
{
    return {name, scale, value, 0, nullptr};
}

constexpr IndicatorFormatEntry Oscillator(const wchar_t* name)
{
    // Every oscillator entry points at the one shared array, which has static storage, so the
    // pointer stays valid as long as the table does. Axis labels get no decimals, values get two.
    return {name, 0, 2, kLevels, kOscillatorLevels.data()};
}

constexpr IndicatorFormatEntry kFormats[] = {
    Plain(L"DDI", 2, 4),   Plain(L"DMI", 0, 2),      Plain(L"DMA", -1, -1),   Plain(L"MACD", -1, -1),
    Plain(L"MTM", -1, -1), Plain(L"PRICEOSC", 1, 2), Plain(L"STD", 2, 4),     Plain(L"TRIX", 2, 4),
    Plain(L"VMACD", 0, 2), Plain(L"BIAS", 1, 2),     Plain(L"B3612", -1, -1), Plain(L"CCI", 0, 2),
    Plain(L"DBCD", 3, 4),  Plain(L"DPO", 2, 4),      Oscillator(L"KD"),       Oscillator(L"KDJ"),
    Oscillator(L"LW&R"),   Plain(L"SI", 0, 2),       Plain(L"ROC", 0, 2),     Oscillator(L"RSI"),
    Oscillator(L"SLOWKD"), Plain(L"SRDM", 2, 4),     Plain(L"VROC", 0, 2),    Oscillator(L"VRSI"),
    Oscillator(L"W&R"),    Plain(L"ARBR", 0, 2),     Plain(L"CR", 0, 2),      Plain(L"PSY", 2, 2),
    Plain(L"VR", 0, 2),    Plain(L"ASI", -1, -1),    Plain(L"OBV", 0, 2),     Plain(L"PVT", 0, 2),
    Plain(L"SOBV", 0, 2),  Plain(L"WVAD", 0, 2),     Plain(L"AMOUNT", 0, 2),  Oscillator(L"MFI"),
    Plain(L"OI", 0, 2),    Plain(L"VOL", 0, 2),      Plain(L"ATR", -1, -1),   Plain(L"AD", 0, 2),
    Plain(L"MI", -1, -1),  Plain(L"MICD", -1, -1),   Plain(L"RC", 1, 2),      Plain(L"RCCD", 2, 4),
    Plain(L"SRMI", 2, 4),  Plain(L"ZDZB", 2, 4),     Plain(L"QHLSR", 1, 2),   Plain(L"QSS", 3, 4),
    Plain(L"SHORT", 0, 2), Plain(L"LONG", 0, 2),     Plain(L"BDDTQ", 2, 3),
};

// Values this close to zero are written as exactly zero; otherwise -1e-9 would print as "-0.00".
constexpr double kZeroBand = 1e-8;
constexpr double kMillion = 1000000.0;
constexpr double kThousand = 1000.0;

// "%0.2f" of the scaled value with the zeros and the point that end it dropped, then the suffix.
CString Abbreviated(double scaled, const wchar_t* suffix)
{
    // Zeros must go before the point: 2.00 becomes "2." and then "2", and 1.50 becomes "1.5". The
    // point also stops the zero trimming, so 10.00 ends as "10" and not "1".
    CString text;
    text.Format(L"%0.2f", scaled);
    text.TrimRight(L'0');
    text.TrimRight(L'.');
    return text + suffix;
}

} // namespace

const IndicatorFormatEntry* FindIndicatorFormat(const CString& name)
{
    const auto found = std::find_if(std::begin(kFormats), std::end(kFormats),
                                    [&name](const IndicatorFormatEntry& entry) { return name == entry.name; });
    // The pointer leads into the static table; the caller owns nothing and must handle null.
    return found != std::end(kFormats) ? &*found : nullptr;
}

CString& FormatIndicatorValue(CString& text, int precision, float value, int priceDigits)
{
    switch (precision) {
    case kPrecisionPrice:
        text = FormatFloatPrice(priceDigits, value, true);
        return text;
    case kPrecisionVolume:
        text = FormatVolume(value);
        return text;
    case kPrecisionAmount:
        text = FormatAmount(value);
        return text;
    default:
        break;
    }
    double number = value;
    if (number > -kZeroBand && number < kZeroBand) {
        number = 0.0;
    }
    const double magnitude = std::fabs(number);
    // The size is tested without its sign, so negative values shorten too: -2500 gives "-2.5K" and
    // 1234567 gives "1.23M". The precision code has no effect on these two branches.
    if (magnitude >= kMillion) {
        text = Abbreviated(number / kMillion, L"M");
    } else if (magnitude >= kThousand) {
        text = Abbreviated(number / kThousand, L"K");
    } else {
        // A negative code that matched no case above is written with no decimals.
        text.Format(L"%0.*f", std::max(precision, 0), number);
    }
    return text;
}

int DecimalsOfPrecision(int precision, int priceDigits)
{
    if (precision == kPrecisionPrice) {
        return priceDigits;
    }
    return precision < 0 ? 0 : precision;
}
