/*
 * Translates menu command ids into chart settings and finds the next entry when the user steps
 * through names, periods or codes. Constant tables back the three lookups, each scanned from the
 * front, and an id missing from a table gives -1 or an empty string. The stepping functions keep
 * no state between calls: the caller passes the current entry and gets the next one back. Whether
 * an entry counts is decided by a callback or by the entry's own switch, and each walk is bounded,
 * so a list without an acceptable entry still ends.
 */
#include "charts/kline/ChartCommands.h"

#include "marketdata/KLinePeriod.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <set>

namespace pxr9::kline {
namespace {

struct CommandName
{
    UINT command;
    const wchar_t* name;
};

// The ids have gaps, so a name cannot be found by subtracting a base: CCI is 33264 and the next
// entry, ENV, is 33268.
constexpr CommandName kIndicatorCommands[] = {
    {33250, L"MA"},       {33251, L"BOLL"},     {33252, L"MIKE"},     {33253, L"BBI"},      {33254, L"VOL"},
    {33255, L"MACD"},     {33256, L"RSI"},      {33257, L"KD"},       {33258, L"KDJ"},      {33259, L"W&R"},
    {33260, L"LW&R"},     {33261, L"ARBR"},     {33262, L"BIAS"},     {33263, L"OBV"},      {33264, L"CCI"},
    {33268, L"ENV"},      {33269, L"PBX"},      {33270, L"SAR"},      {33271, L"BBIBOLL"},  {33272, L"CDP"},
    {33273, L"DKX"},      {33274, L"EXPMA"},    {33275, L"RAIL"},     {33276, L"DMA"},      {33277, L"DMI"},
    {33278, L"MTM"},      {33279, L"PRICEOSC"}, {33280, L"TRIX"},     {33281, L"DDI"},      {33282, L"VMACD"},
    {33283, L"STD"},      {33284, L"ZIG"},      {33285, L"DBCD"},     {33286, L"DPO"},      {33287, L"ROC"},
    {33288, L"SI"},       {33289, L"SLOWKD"},   {33290, L"SRDM"},     {33291, L"VROC"},     {33292, L"VRSI"},
    {33293, L"B3612"},    {33294, L"CR"},       {33295, L"PSY"},      {33296, L"VR"},       {33297, L"ASI"},
    {33298, L"PVT"},      {33299, L"SOBV"},     {33300, L"WVAD"},     {33301, L"AMOUNT"},   {33302, L"OI"},
    {33303, L"ADTM"},     {33304, L"MFI"},      {33305, L"AD"},       {33306, L"ATR"},      {33307, L"MI"},
    {33308, L"MICD"},     {33309, L"RC"},       {33310, L"RCCD"},     {33311, L"SRMI"},     {33312, L"ZDZB"},
    {33313, L"QSS"},      {33314, L"QHLSR"},    {33315, L"LONG"},     {33316, L"SHORT"},    {33318, L"波段看盘"},
    {33319, L"波段预警"}, {33321, L"ZVOL"},     {33322, L"ZAMOUNT"},  {33436, L"股市黑洞"}, {33437, L"极光彩虹"},
    {33438, L"极光飞龙"}, {33439, L"极光江龙"}, {33440, L"极光魔王"}, {33441, L"BDDTQ"},
};

// Command -> bar style (candles, bars, tower, open, close, high and low lines).
constexpr std::array<UINT, 7> kStyleCommands = {33471, 33472, 33473, 33480, 33474, 33478, 33477};

struct CommandPeriod
{
    UINT command;
    int period;
};

// The ids do not rise with the period (1 minute is 32891, 5 minutes 32890, 3 minutes 50243), so
// each pair is spelled out.
constexpr CommandPeriod kPeriodCommands[] = {
    {32891, KLINE_1MIN},  {50243, KLINE_3MIN},  {32890, KLINE_5MIN},  {32889, KLINE_15MIN},
    {32888, KLINE_30MIN}, {32892, KLINE_1HOUR}, {50244, KLINE_2HOUR}, {50245, KLINE_4HOUR},
    {32896, KLINE_DAY},   {32897, KLINE_WEEK},  {32898, KLINE_MONTH},
};

} // namespace

int PeriodOfCommand(UINT command)
{
    const auto found = std::find_if(std::begin(kPeriodCommands), std::end(kPeriodCommands),
                                    [command](const CommandPeriod& entry) { return entry.command == command; });
    return found == std::end(kPeriodCommands) ? -1 : found->period;
}

int StyleOfCommand(UINT command)
{
    const auto found = std::find(kStyleCommands.begin(), kStyleCommands.end(), command);
    // The position in the table is the style number, so reordering the table changes the styles:
    // 33480 gives 3 and 33474 gives 4.
    return found == kStyleCommands.end() ? -1 : static_cast<int>(found - kStyleCommands.begin());
}

CString IndicatorOfCommand(UINT command)
{
    const auto found = std::find_if(std::begin(kIndicatorCommands), std::end(kIndicatorCommands),
                                    [command](const CommandName& entry) { return entry.command == command; });
    return found == std::end(kIndicatorCommands) ? CString() : CString(found->name);
}

CString NextNameInCycle(std::vector<CString> names, const CString& current, bool forward,
                        const std::function<bool(const CString&)>& accepts)
{
    // Going backward swaps the operands instead of negating the result, so equal names compare
    // false both ways, as std::sort requires.
    std::sort(names.begin(), names.end(),
              [forward](const CString& a, const CString& b) { return forward ? a.Compare(b) < 0 : b.Compare(a) < 0; });
    const auto found = std::find(names.begin(), names.end(), current);
    // Starting one past `current` leaves it for last. With three different names and `current` at
    // index 2, start is 3 and the loop tries 0, 1, 2, so `current` itself is returned only when
    // the others are refused.
    const std::size_t start = found == names.end() ? 0 : static_cast<std::size_t>(found - names.begin()) + 1;
    for (std::size_t k = 0; k < names.size(); ++k) {
        const CString& candidate = names[(start + k) % names.size()];
        if (accepts(candidate)) {
            return candidate;
        }
    }
    return CString();
}

int NextPeriodInCycle(const std::vector<KLinePeriodEntry>& periods, int current, bool forward)
{
    // Signed on purpose: the backward walk subtracts from the position.
    const int count = static_cast<int>(periods.size());
    const auto isCurrent = [current](const KLinePeriodEntry& entry) { return entry.nPeriod == current; };
    // The walk starts at the current period (its first entry forward, its last backward); without
    // one, just before the first entry forward and just after the last backward.
    int position = forward ? 0 : count - 1;
    if (forward) {
        if (const auto found = std::find_if(periods.begin(), periods.end(), isCurrent); found != periods.end())
            position = static_cast<int>(found - periods.begin());
    } else if (const auto found = std::find_if(periods.rbegin(), periods.rend(), isCurrent); found != periods.rend()) {
        // Turns the reverse iterator into a forward index: in a list of 4 with the match at the
        // last entry, rend - found is 4 and the position 3.
        position = static_cast<int>(periods.rend() - found) - 1;
    }
    const int step = forward ? 1 : -1;
    // k reaches count, so the entry at the starting position is tested last and is the answer when
    // it is the only one on. An empty list skips the loop, and with it the modulo by zero.
    for (int k = 1; k <= count; ++k) {
        // Adding count keeps the sum from going negative: from position 0 backward in a list of 4,
        // k = 1 gives (0 - 1 + 4) % 4 = 3.
        const KLinePeriodEntry& entry = periods[static_cast<std::size_t>((position + step * k + count) % count)];
        if (entry.nShown != 0)
            return entry.nPeriod;
    }
    return -1;
}

int StepThroughList(int start, const std::function<int(int)>& neighbour, const std::function<bool(int)>& hasProduct)
{
    std::set<int> met{start};
    int code = start;
    for (;;) {
        const int next = neighbour(code);
        // An unchanged code means the list ends here, and `start` means a full round. Both are
        // tested before `hasProduct`, so the code returned here may be one without a product.
        if (next == code || next == start) {
            return next;
        }
        code = next;
        if (hasProduct(code)) {
            return code;
        }
        // Guards against a loop that bypasses `start`: from 5 with neighbours 7, 8, 7 and no
        // products, the second 7 is already in the set and 5 is returned.
        if (!met.insert(code).second) {
            return start; // round and round without `start` and without a known code
        }
    }
}

} // namespace pxr9::kline
