#pragma once
// One command the trade server sends to the sessions of an account, as the trade engine decides
// it: the command code, the request number it answers (0 when unasked) and its record.

#include "outside/qkconnect/AccountRecords.h"
#include "outside/qkconnect/AckRecords.h"
#include "outside/qkconnect/OrderRecords.h"

#include <cstdint>
#include <variant>
#include <vector>

namespace pxr9::sim {

struct TradeNotice
{
    using Record =
        std::variant<PXR9_DATA_ORDER, _st_Data2_Pos, PXR9_DATA_DEAL, PXR9_ACCOUNT_INFO, qkconnect::SimpleResponseRecord,
                     qkconnect::OrderCancelRecord, qkconnect::SettlementNotice>;

    std::uint16_t code = 0;
    std::uint32_t sequence = 0;
    Record record;
};

using TradeNotices = std::vector<TradeNotice>;

} // namespace pxr9::sim
