/*
 * Turns numeric results of the trading session into display texts. Gateway codes go through
 * ServerErrorTextId, whose id is loaded from the language library and then joined with the code by
 * WithCode; refusal reasons pick a text id directly and show no code. Trade times are formatted
 * from shifted UTC seconds. No state is kept here.
 */
#include "trading/session/TradeTexts.h"

#include "marketdata/DayHelpers.h"
#include "marketdata/TradeTimeInfo.h"
#include "outside/glossa/TextRes.h"

#include <optional>

namespace pxr9::trading::session {

namespace {

constexpr std::int64_t kLastFormattableTime = 32'535'244'800;

} // namespace

std::optional<unsigned> ServerErrorTextId(int code)
{
    switch (code) {
    case 1:
        return 8009;
    case 13:
        return 7997;
    case 14:
        return 8013;
    case 102:
        return 9702;
    case 105:
        return 9858;
    case 108:
    case 109:
        return 9862;
    default:
        // Codes 13 and 14 have returned above. The step of four leaves the next id free for the
        // detail text: code 5 gives 9474 with its detail at 9475, and code 6 starts at 9478. Code
        // 101 gets no id.
        if (code >= 2 && code <= 100)
            return 9454u + 4u * static_cast<unsigned>(code);
        return std::nullopt;
    }
}

namespace {

CString WithCode(const CString& text, int code)
{
    CString result;
    result.Format(L"%s(%d)", text.GetString(), code);
    return result;
}

} // namespace

CString LangText(unsigned id)
{
    return CTextRes::GetInstance()->LoadStringW(id);
}

CString FormatTradeTime(std::int64_t utcSeconds)
{
    // A broken record's time as far back as the last one lies ahead is not shifted into an overflow.
    if (utcSeconds >= kLastFormattableTime || utcSeconds <= -kLastFormattableTime)
        return {};
    TimeParts parts;
    // The zone counts in hours and is widened to 64 bits before the multiplication; zone 8 turns 0
    // into 28800, which reads 1970-01-01 08:00:00.
    const std::int64_t shifted = utcSeconds + static_cast<std::int64_t>(marketdata::GetDisplayTimeZone()) * 3600;
    if (!marketdata::BreakDownUtc(shifted, parts))
        return {};
    CString text;
    text.Format(L"%04d-%02d-%02d %02d:%02d:%02d", parts.year, parts.month, parts.day, parts.hour, parts.minute,
                parts.second);
    return text;
}

CString GetErrorText(int code)
{
    const std::optional<unsigned> id = ServerErrorTextId(code);
    return WithCode(id ? LangText(*id) : CString(), code);
}

std::pair<CString, CString> FormatServerErrorPair(int code)
{
    const std::optional<unsigned> id = ServerErrorTextId(code);
    // Returning here keeps the empty id from being dereferenced below; code 101 gives "(101)"
    // twice.
    if (!id)
        return {WithCode(CString(), code), WithCode(CString(), code)};
    return {WithCode(LangText(*id), code), WithCode(LangText(*id + 1), code)};
}

std::pair<CString, CString> FormatServerErrorForms(int code)
{
    const std::optional<unsigned> id = ServerErrorTextId(code);
    std::pair<CString, CString> forms;
    if (id) {
        // For code 14 the first try is id 8013 and the fallback 9454 + 56 = 9510; for code 1 they
        // are 8009 and 9458.
        forms = CTextRes::GetInstance()->LoadStringEx(*id);
        // Codes 1 and 14 have a text of their own; without it they read as the general range.
        if (forms.first.IsEmpty() && (code == 1 || code == 14))
            forms = CTextRes::GetInstance()->LoadStringEx(9454u + 4u * static_cast<unsigned>(code));
    }
    return {WithCode(forms.first, code), WithCode(forms.second, code)};
}

CString GetOpenRefusalText(int reason)
{
    switch (reason) {
    case 0:
        return LangText(10382);
    case 2:
        return LangText(kReferenceOnlyText);
    case 3:
        return LangText(kCloseOnlyText);
    case 405:
        return LangText(kMarketClosedText);
    default:
        return LangText(kCannotOpenText);
    }
}

// The trade mode counts only for kind 1. Kind 1 with mode 1 ends in the general text, as do
// unknown kinds.
CString GetCloseRefusalText(int kind, int tradeMode)
{
    if (kind == 1 && (tradeMode == 0 || tradeMode == 2))
        return LangText(10734);
    if (kind == 1 && tradeMode == 3)
        return LangText(kCloseOnlyText);
    if (kind == 3)
        return LangText(kMarketClosedText);
    return LangText(kCannotOpenText);
}

} // namespace pxr9::trading::session
