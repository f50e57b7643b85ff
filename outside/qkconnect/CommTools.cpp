/*
 * Resets order requests and fills positions-grid rows from trade positions; a null pointer makes
 * either call do nothing.
 */
#include "outside/qkconnect/CommTools.h"

#include "platform/core/CodePage.h"

#include <string>

void CCommTools::ZeroStruct(PXR9_DATA_ORDER* order)
{
    // Assigning a fresh record, rather than clearing bytes, lets the text members go through their
    // own assignment.
    if (order != nullptr)
        *order = PXR9_DATA_ORDER{};
}

void CCommTools::CopyStruct(PXR9_CHICANG_INDENT* row, const _st_Data2_Pos* position)
{
    if (row == nullptr || position == nullptr)
        return;
    row->id.Set(std::to_wstring(static_cast<std::int32_t>(position->posid)));
    row->code.Set(pxr9::core::EncodeText(position->symbol.Get(), pxr9::core::CodePage::Gbk));
    row->lots = position->volume;
    row->swap = position->swap;
    row->opentime = position->time;
    row->openprice = position->price;
    row->commission = position->commission;
    row->dir = position->dr;
    row->profit = position->profit;
    // Charges are added with their sign: profit 100, swap -2 and commission -5 give 93.
    row->totalprofit = position->profit + position->swap + position->commission;
    row->closeprice = position->closeprice;
    row->orderid = static_cast<std::int32_t>(position->orderid);
    row->status = position->Status;
    row->stoploss = position->stoploss;
    row->takeprofit = position->takeprofit;
}
