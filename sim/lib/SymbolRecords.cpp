/*
 * Converts one catalog entry into the two feed records that describe it, both carrying the spec's
 * code id so they can be matched. Neither function keeps state: each starts from a zeroed record
 * and fills in what the spec or a constant supplies.
 */
#include "sim/lib/SymbolRecords.h"

#include "outside/barfetch/Utf16Field.h"
#include "platform/core/Utf8.h"
#include "sim/lib/TradingDay.h"

namespace pxr9::sim {
namespace {

// Every company may see every symbol.
constexpr std::int32_t kVisibleToAll = -1;

} // namespace

DictRecord MakeDictRecord(const SymbolSpec& spec)
{
    using barfetch::WriteUtf16Field;
    DictRecord record{};
    record.nCodeId = spec.codeId;
    record.nCategory = spec.categoryKey;
    record.nDigits = spec.digits;
    record.nPipsRatio = spec.pipsRatio;
    // The catalog's names are UTF-8, so each is widened before it is written; the size passed is
    // the field's length in bytes, not in characters.
    WriteUtf16Field(core::Utf8ToWide(spec.code), record.szCode, sizeof record.szCode);
    WriteUtf16Field(core::Utf8ToWide(spec.simplifiedName), record.szSimplifiedName, sizeof record.szSimplifiedName);
    WriteUtf16Field(core::Utf8ToWide(spec.traditionalName), record.szTraditionalName, sizeof record.szTraditionalName);
    WriteUtf16Field(core::Utf8ToWide(spec.englishName), record.szEnglishName, sizeof record.szEnglishName);
    record.nVisibleMaskLow = kVisibleToAll;
    record.nVisibleMaskHigh = kVisibleToAll;
    return record;
}

TradeTimeRecord MakeTradeTimeRecord(const SymbolSpec& spec)
{
    TradeTimeRecord record{};
    record.nCodeId = spec.codeId;
    // Begin and end are the same minute in both seasons, which stands for trading round the clock.
    record.nSummerBegin = kSessionBeginMinute;
    record.nSummerEnd = kSessionBeginMinute;
    record.nWinterEnd = kSessionBeginMinute;
    record.nWinterBegin = kSessionBeginMinute;
    return record;
}

} // namespace pxr9::sim
