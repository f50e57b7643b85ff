#pragma once
// CCommTools: record helpers the terminal calls.

#include "outside/qkconnect/OrderRecords.h"
#include "outside/qkconnect/PositionRow.h"

class CCommTools
{
public:
    // Zeroes every number of an order request; its texts become empty (and stay valid).
    static void ZeroStruct(PXR9_DATA_ORDER* order);
    // Fills a positions-grid row from a position: id text, product code (the trade name in the ANSI
    // code page), lots, amounts, times, prices, direction, status and stops. The row's margin and
    // product pointer are left to the caller.
    static void CopyStruct(PXR9_CHICANG_INDENT* row, const _st_Data2_Pos* position);
};
