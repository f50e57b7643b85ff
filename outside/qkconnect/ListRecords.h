#pragma once
// The list records of the deal and position-history commands.

#include "outside/qkconnect/OrderRecords.h"

#include <cstdint>
#include <vector>

// One page of today's deals with its two summary values.
struct PXR9_DATA_DEALTODAYLIST
{
    std::vector<PXR9_DATA_DEAL> deals;
    std::int32_t uSize = 0;  // deals in this page
    std::int32_t uTotal = 0; // deals of the whole list
};

// The closed positions of a history page.
struct PXR9_DATA_POSHISTORYLIST
{
    std::vector<_st_Data2_Pos> positions;
};
