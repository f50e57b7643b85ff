#pragma once
// The five price-line switches that every chart page reads and the side toolbar changes: one set
// for the process, kept per user in setting.ini, section "ChartParas". UI thread.

namespace pxr9::charts {

struct ChartLineSwitches
{
    int dealLine = 0;        // "DealLine": the trader's position lines
    int dealAverageLine = 0; // "DealAverageLine": the positions' average-price line
    int consignLine = 0;     // "ConsignLine": the pending-order lines
    int askPrice = 1;        // "AskPrice"
    int bidPrice = 1;        // "BidPrice"
};

// The process-wide switches.
[[nodiscard]] ChartLineSwitches& LineSwitches();

// Reads the three trade-line switches (default 0), each made 0 or 1.
void LoadTradeLineSwitches();
// Reads the ask and bid switches of the current user (default 1), each made 0 or 1.
void LoadPriceLineSwitches();

// The keys of section "ChartParas".
inline constexpr const wchar_t* kChartParasSection = L"ChartParas";
inline constexpr const wchar_t* kDealLineKey = L"DealLine";
inline constexpr const wchar_t* kDealAverageLineKey = L"DealAverageLine";
inline constexpr const wchar_t* kConsignLineKey = L"ConsignLine";
inline constexpr const wchar_t* kAskPriceKey = L"AskPrice";
inline constexpr const wchar_t* kBidPriceKey = L"BidPrice";

// Writes one switch under its key.
void SaveLineSwitch(const wchar_t* key, int value);

} // namespace pxr9::charts
