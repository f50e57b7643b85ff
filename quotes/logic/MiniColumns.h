#pragma once
// The optional columns of the mini mode's product grid: high, low, quote time, the two swap rates
// and the change in percent. Each has a switch in the user's setting.ini (section
// "MiniGridTitle"); a column switched on is appended after the columns shown, one switched off
// leaves, so the columns come in the order the user switched them on until the next start, which
// reads the switches in table order.

#include <array>
#include <vector>

namespace pxr9::quotes {

struct MiniColumn
{
    int id;             // the header's item data and the menu command
    const wchar_t* key; // the switch in section "MiniGridTitle"
    unsigned textId;    // header and menu text
};

inline constexpr const wchar_t* kMiniColumnSection = L"MiniGridTitle";
inline constexpr std::size_t kMiniColumnCount = 6;
inline constexpr int kMiniColumnHigh = 4003;
inline constexpr int kMiniColumnLow = 4004;
inline constexpr int kMiniColumnTime = 4005;
inline constexpr int kMiniColumnSaleRate = 4006;
inline constexpr int kMiniColumnBuyRate = 4007;
inline constexpr int kMiniColumnChange = 4008;
inline constexpr std::array<MiniColumn, kMiniColumnCount> kMiniColumns{{
    {kMiniColumnHigh, L"HighPrice", 13355},
    {kMiniColumnLow, L"LowPrice", 13359},
    {kMiniColumnTime, L"Time", 9966},
    {kMiniColumnSaleRate, L"SaleRate", 14132},
    {kMiniColumnBuyRate, L"BuyRate", 14136},
    {kMiniColumnChange, L"Zhangdie", 13475},
}};

using MiniColumnSwitches = std::array<bool, kMiniColumnCount>;

// The optional columns shown after a change of the switches: those switched off leave, those
// switched on and not shown are appended in table order.
[[nodiscard]] std::vector<int> ApplyMiniColumnSwitches(const std::vector<int>& shown, const MiniColumnSwitches& on);
// The index of the column id in kMiniColumns; -1 for another id.
[[nodiscard]] int MiniColumnIndex(int id);

} // namespace pxr9::quotes
