/*
 * Keeps the remembered order inputs in a profile file per account and turns those texts into
 * usable starting numbers. Read and Write both take their path from File, where an empty path
 * means no file access, and share one key table. The two Starting functions touch no file; they
 * fall back step by step when a text is unusable.
 */
#include "orders/OrderInfoStore.h"

#include "foundation/DecimalCompare.h"
#include "platform/core/Paths.h"
#include "platform/core/Profile.h"

#include <algorithm>
#include <cmath>

namespace pxr9::orders {

namespace {

constexpr const wchar_t* kFileName = L"OrderInfo.ini";

struct KindKeys
{
    const wchar_t* first;
    const wchar_t* lots;
    const wchar_t* byPoints;
};
// Indexed by OrderInfoKind, so the rows must stay in the order market, pending.
constexpr KindKeys kKeys[2] = {
    {L"Band", L"Hands", L"nPips"},
    {L"ConPrice", L"ConHands", L"ConPips"},
};

// Matches an empty text or exactly "0"; a text such as "0.00" goes on to be parsed.
bool IsNothing(const CString& text)
{
    return text.IsEmpty() || text.CompareNoCase(L"0") == 0;
}

} // namespace

CString OrderInfoStore::File() const
{
    // The account becomes a folder in the path, so it is checked before the path is built.
    if (!core::IsSafePathComponent(m_account))
        return {};
    return GetAppDir() + L"UserData/" + m_account + L"/" + kFileName;
}

std::array<OrderInfoValues, 2> OrderInfoStore::Read(const std::string& product) const
{
    std::array<OrderInfoValues, 2> values;
    const CString file = File();
    if (product.empty() || file.IsEmpty())
        return values;
    const CString section(product.c_str());
    for (int kind = 0; kind < 2; ++kind) {
        values[kind].first = core::ReadProfileString(file, section, kKeys[kind].first, L"0");
        values[kind].lots = core::ReadProfileString(file, section, kKeys[kind].lots, L"0");
        values[kind].byPoints = core::ReadProfileInt(file, section, kKeys[kind].byPoints, 0);
    }
    return values;
}

void OrderInfoStore::Write(const std::string& product, OrderInfoKind kind, const OrderInfoValues& values) const
{
    const CString file = File();
    if (product.empty() || file.IsEmpty())
        return;
    core::CreateDirectories(GetAppDir() + L"UserData/" + m_account);
    const CString section(product.c_str());
    CString byPoints;
    byPoints.Format(L"%d", values.byPoints);
    core::WriteProfileString(file, section, kKeys[kind].first, values.first);
    core::WriteProfileString(file, section, kKeys[kind].lots, values.lots);
    core::WriteProfileString(file, section, kKeys[kind].byPoints, byPoints);
}

int StartingSlippage(const CString& remembered, int maxSlippage)
{
    if (IsNothing(remembered))
        return maxSlippage;
    const auto value = ReadNumber(remembered);
    if (!value || *value < 0 || *value > maxSlippage)
        return maxSlippage;
    // The cast drops any fraction: a remembered 2.7 with a maximum of 5 starts at 2.
    return static_cast<int>(*value);
}

double StartingLots(const CString& remembered, const ProductFigures& figures, const std::array<double, 5>& quickLots,
                    double lastLots)
{
    double lots = 0;
    if (!IsNothing(remembered)) {
        const auto value = ReadNumber(remembered);
        // An unreadable or non-positive text becomes 0, which skips both limits and leads to the
        // presets below.
        lots = value && IsPositiveNumber(*value) ? *value : 0.0;
        if (lots > 0 && CompareDecimal(4, lots, figures.minLots) < 0)
            lots = figures.minLots;
        if (lots > 0 && figures.maxLots > 0 && CompareDecimal(4, lots, figures.maxLots) > 0)
            lots = figures.maxLots;
    }
    if (lots <= 0) {
        // One unused preset makes the smallest 0: presets 0.1, 0.5, 0, 0, 0 with a minimum of 0.01
        // start at 0.01.
        lots = *std::min_element(quickLots.begin(), quickLots.end());
        if (CompareDecimal(4, lots, figures.minLots) < 0)
            lots = figures.minLots;
    }
    if (!IsPositiveNumber(lots) || lots < 0.0001)
        lots = IsPositiveNumber(lastLots) ? lastLots : 1.0;
    return lots;
}

} // namespace pxr9::orders
