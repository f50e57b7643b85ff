/*
 * Turns a symbol's JSON specification into caption and value rows for display. The entry function
 * parses the text and hands the object to a row writer, which appends rows in display order.
 * Values come from the JSON, while the context supplies the account currency, language, settlement
 * time and margin tiers. Missing or wrongly typed fields become empty text or 0, so one bad field
 * doesn't stop the table.
 */
#include "quotes/logic/SpecificationRows.h"

#include "foundation/JsonParse.h"
#include "foundation/TextConvert.h"
#include "marketdata/DayHelpers.h"
#include "outside/glossa/TextRes.h"

#include <json/json.h>

#include <algorithm>
#include <cmath>

namespace pxr9::quotes {

namespace {

constexpr int kWeekdays = 7;
constexpr UINT kLotsText = 11184;
constexpr UINT kLotText = 13852;
// The trading session's language codes of the Chinese scripts and of English.
constexpr int kSessionSimplified = 2;
constexpr int kSessionEnglish = 1;

// What the end-time row shows when the symbol has no end time, in the session's language.
CString NoEndTimeText(int sessionLanguage)
{
    // Any session language other than the two named here gets the traditional character.
    switch (sessionLanguage) {
    case kSessionSimplified:
        return L"\u65E0"; // 无
    case kSessionEnglish:
        return L"None";
    default:
        return L"\u7121"; // 無
    }
}

CString Text(UINT id)
{
    return CTextRes::GetInstance()->LoadStringW(id);
}

// A missing key reads as a JSON null and gives empty text, and so does a number: only JSON strings
// are shown.
CString String(const Json::Value& spec, const char* key)
{
    const Json::Value& value = spec[key];
    return value.isString() ? Utf8ToCString(value.asCString()) : CString();
}

// Missing, negative, fractional and string values all give 0, so a caller can't tell them from a
// stored 0.
unsigned Unsigned(const Json::Value& spec, const char* key)
{
    const Json::Value& value = spec[key];
    if (value.isUInt())
        return value.asUInt();
    if (value.isInt() && value.asInt() >= 0)
        return static_cast<unsigned>(value.asInt());
    return 0;
}

// The arguments go through C-style varargs: each must match its format specifier, and strings are
// passed as GetString() pointers.
CString Format(const wchar_t* format, auto... values)
{
    CString text;
    text.Format(format, values...);
    return text;
}

bool IsWordAfterNumber(int languageType)
{
    return languageType == 2 || languageType == 3;
}

// Half up to two decimals; magnitudes of 0.0001 or less read "0.00".
CString RoundedMoney(double value)
{
    if (std::fabs(value) <= 0.0001)
        return L"0.00";
    // 12.346 becomes floor(1235.1) / 100 = 12.35. Negative halves round upwards: -1.125 gives
    // -1.12.
    const double rounded = std::floor(value * 100.0 + 0.5) / 100.0;
    return Format(L"%.2f", rounded);
}

// Matches the code without regard to case; any currency but these two is shown by its code as it
// stands.
CString CurrencyWord(const CString& currency)
{
    if (currency.CompareNoCase(L"USD") == 0)
        return Text(13451);
    if (currency.CompareNoCase(L"CNY") == 0)
        return Text(13455);
    return currency;
}

// Holds references only, so the JSON value, the context and the row vector must outlive it. The
// order of the Add calls is the order of the rows.
class RowWriter
{
public:
    RowWriter(const Json::Value& spec, const SpecContext& context, std::vector<SpecRow>& rows)
        : m_spec(spec), m_context(context), m_rows(rows)
    {
    }

    void Write()
    {
        Add(13379, String(m_spec, "contractSize"));
        // Only the low byte decides: 0x0100 counts as 0 and gets the base and profit currency
        // rows, as does a missing symbolType.
        if ((Unsigned(m_spec, "symbolType") & 0xFF) == 0) {
            Add(13383, String(m_spec, "baseCurrency"));
            Add(13387, String(m_spec, "profitCurrency"));
        } else {
            Add(13511, String(m_spec, "marginCurrency"));
        }
        Add(13507, Format(L"%d", static_cast<int>(Unsigned(m_spec, "digits"))));
        Add(13367, String(m_spec, "pointDiff"));
        const CString lots = Text(13768);
        Add(13503, Format(L"%s%s ~ %s%s", String(m_spec, "minVolume").GetString(), lots.GetString(),
                          String(m_spec, "maxVolume").GetString(), lots.GetString()));
        Add(13375, String(m_spec, "minSLRange"));
        Add(13499, Format(L"%s%s", String(m_spec, "volumeStep").GetString(), Text(kLotText).GetString()));
        WriteMargins();
        WriteHedged();
        Add(13487, Format(L"%s / %s", String(m_spec, "buyRate").GetString(), String(m_spec, "saleRate").GetString()));
        Add(13435, String(m_spec, "threeDayInterest"));
        WriteWeekdays();
        Add(13479, m_context.settlementTime);
        CString end = String(m_spec, "endTime");
        if (end.IsEmpty())
            end = NoEndTimeText(m_context.sessionLanguage);
        Add(12053, end);
    }

private:
    // A caption id of 0 leaves the caption empty, which marks a row that continues the captioned
    // one above it.
    void Add(UINT caption, const CString& value, SpecRowKind kind = SpecRowKind::Plain, int tierCount = 0)
    {
        m_rows.push_back({caption == 0 ? CString() : Text(caption), value, kind, tierCount});
    }

    void WriteMargins()
    {
        // With tiered margins every account currency gets its rows. Otherwise only USD and CNY
        // accounts do, so the number of rows varies and a row's position can't identify it.
        if (m_context.levelMargin) {
            WriteTiers(13443, false);
            WriteTiers(13447, true);
            return;
        }
        const CString& currency = m_context.accountCurrency;
        const double normal = Unsigned(m_spec, "marginInitial");
        const double holiday = Unsigned(m_spec, "holidayMarginInitial");
        if (currency.CompareNoCase(L"USD") == 0) {
            const CString unit = Format(L"%s/%s", Text(13451).GetString(), Text(kLotText).GetString());
            Add(13443, Format(L"%.2f%s", normal, unit.GetString()));
            Add(13447, Format(L"%.2f%s", holiday, unit.GetString()));
        } else if (currency.CompareNoCase(L"CNY") == 0) {
            const CString unit = Format(L"%s/%s", Text(13455).GetString(), Text(kLotText).GetString());
            Add(13443, RoundedMoney(normal) + unit);
            Add(13447, RoundedMoney(holiday) + unit);
        }
    }

    // Runs once for the normal and once for the holiday margin, asking for the tiers each time.
    // Without a tiersOf callback, or with no tiers, one headline of 0.00 remains.
    void WriteTiers(UINT caption, bool holiday)
    {
        std::vector<SpecMarginTier> tiers;
        if (m_context.tiersOf)
            tiers = m_context.tiersOf(Unsigned(m_spec, "symbolID"));
        // The headline uses the first tier and the last one is written as open-ended, so both
        // depend on ascending lower bounds. Equal bounds keep the order they were supplied in.
        std::stable_sort(tiers.begin(), tiers.end(),
                         [](const SpecMarginTier& a, const SpecMarginTier& b) { return a.lower < b.lower; });
        const auto marginOf = [holiday](const SpecMarginTier& tier) {
            return holiday ? tier.holidayMargin : tier.margin;
        };
        const CString word = CurrencyWord(m_context.accountCurrency);
        const CString lot = Text(kLotText);
        // The margin of the tier with the smallest lower bound, not the minimum over all margins.
        const double lowest = tiers.empty() ? 0.0 : marginOf(tiers.front());
        const CString amount = Format(L"%.2f", lowest);
        const CString headline =
            tiers.size() > 1
                ? Format(L"%s%s%s/%s", Text(13459).GetString(), amount.GetString(), word.GetString(), lot.GetString())
                : Format(L"%s%s/%s", amount.GetString(), word.GetString(), lot.GetString());
        const int count = static_cast<int>(tiers.size());
        // The count covers the tier rows alone, without their header: three tiers give a headline
        // with count 3, one header row and three tier rows. A single tier is told by the headline,
        // so its count is 0.
        Add(caption, headline, SpecRowKind::MarginHeadline, count > 1 ? count : 0);
        if (count <= 1)
            return;
        const CString lots = Text(kLotsText);
        // The bar separates the two columns, range and margin, in this header and in the tier rows
        // below.
        Add(0,
            IsWordAfterNumber(m_context.languageType)
                ? Format(L"%s|%s", lots.GetString(), Text(13467).GetString())
                : Format(L"%s%s|%s", lots.GetString(), Text(13463).GetString(), Text(13467).GetString()),
            SpecRowKind::TierHeader);
        for (int index = 0; index < count; ++index) {
            const SpecMarginTier& tier = tiers[static_cast<std::size_t>(index)];
            // With L as the lots word and lower bounds 0, 5 and 10, the ranges read "0.00<L≤5.00",
            // "5.00<L≤10.00" and "L>10.00". The last tier's upper bound isn't read.
            const CString range = index + 1 < count
                                      ? Format(L"%.2f<%s\u2264%.2f", tier.lower, lots.GetString(), tier.upper)
                                      : Format(L"%s>%.2f", lots.GetString(), tier.lower);
            const CString margin = Format(L"%.2f%s/%s", marginOf(tier), word.GetString(), lot.GetString());
            Add(0, Format(L"%s|%s", range.GetString(), margin.GetString()), SpecRowKind::Tier);
        }
    }

    void WriteHedged()
    {
        const int percent = static_cast<int>(Unsigned(m_spec, "marginHedged"));
        const CString word = Text(13495);
        // For 50 and a word W this gives "50% W" in language types 2 and 3, and "W50%" in the
        // others.
        Add(13491, IsWordAfterNumber(m_context.languageType) ? Format(L"%d%% %s", percent, word.GetString())
                                                             : Format(L"%s%d%%", word.GetString(), percent));
    }

    void WriteWeekdays()
    {
        const Json::Value& times = m_spec["tradeTime"];
        for (int day = 0; day < kWeekdays; ++day) {
            CString value;
            // The size is checked before the element is read. A short array, a non-string entry or
            // no array at all leaves the value empty, yet the day's row is still added, so this
            // block is seven rows long.
            if (times.isArray() && static_cast<Json::ArrayIndex>(day) < times.size() &&
                times[static_cast<Json::ArrayIndex>(day)].isString()) {
                value = Format(L"%s:%s", Text(WeekdayNameTextId(day)).GetString(),
                               Utf8ToCString(times[static_cast<Json::ArrayIndex>(day)].asCString()).GetString());
            }
            // Only day 0 carries the caption; the other six rows continue it.
            Add(day == 0 ? 13483 : 0, value);
        }
    }

    const Json::Value& m_spec;
    const SpecContext& m_context;
    std::vector<SpecRow>& m_rows;
};

} // namespace

SpecTable BuildSpecificationRows(const std::string& json, const SpecContext& context)
{
    SpecTable table;
    Json::Value spec;
    // The object check comes before any lookup by key, since JsonCpp doesn't allow one on an array
    // or a plain value. Failure returns before parsed is set and before any row is added.
    if (!pxr9::ParseJson(json, spec) || !spec.isObject())
        return table;
    table.parsed = true;
    table.heading = String(spec, "showName");
    RowWriter(spec, context, table.rows).Write();
    return table;
}

} // namespace pxr9::quotes
