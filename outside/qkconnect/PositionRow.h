#pragma once
// PXR9_CHICANG_INDENT: one row of the positions grid and of the trade store's position rows,
// filled from a position by CCommTools::CopyStruct. It never travels on the connection. Packed;
// the fields keep the offsets the terminal's row readers use, except that the product pointer at
// offset 174 has the 8 bytes of a pointer here, so the row is 182 bytes long.

#include "outside/qkconnect/RecordHandle.h"

#include <cstddef>
#include <cstdint>

struct TradeProduct; // the trade store's product record

#pragma pack(push, 1)

struct PXR9_CHICANG_INDENT
{
    pxr9::qkconnect::RecordText id;         // the position id as text
    pxr9::qkconnect::RecordNarrowText code; // product code: the trade name in the ANSI code page
    std::uint8_t reserved8[20]{};
    double lots = 0;
    double margin = 0; // computed by the terminal
    double swap = 0;
    std::int64_t opentime = 0;
    double openprice = 0;
    double commission = 0;
    std::uint8_t dir = 0;
    double profit = 0;      // floating profit
    double totalprofit = 0; // floating profit + swap + commission
    double closeprice = 0;
    std::int32_t orderid = 0;
    double reserved105[2]{};
    std::uint8_t status = 0;
    double stoploss = 0;
    double takeprofit = 0;
    std::int32_t property = 0;
    double reserved142[4]{};
    TradeProduct* product = nullptr; // set by the trade store; null until resolved
};

#pragma pack(pop)

static_assert(sizeof(PXR9_CHICANG_INDENT) == 182);
static_assert(offsetof(PXR9_CHICANG_INDENT, lots) == 28 && offsetof(PXR9_CHICANG_INDENT, dir) == 76);
static_assert(offsetof(PXR9_CHICANG_INDENT, totalprofit) == 85 && offsetof(PXR9_CHICANG_INDENT, stoploss) == 122);
static_assert(offsetof(PXR9_CHICANG_INDENT, property) == 138 && offsetof(PXR9_CHICANG_INDENT, product) == 174);
