/*
 * Turns one received frame into one call on the callback interface. The frame's command picks both
 * the record type its payload is read as and the method that gets it, so the two must agree in
 * each case. The function keeps no state, and its result tells the caller whether the command was
 * known.
 */
#include "outside/barfetch/DeliveryDispatch.h"

#include "outside/barfetch/FeedProtocol.h"

namespace pxr9::barfetch {
namespace {

template <typename Record>
const Record* As(const net::Frame& frame)
{
    // The pointer views the frame's own bytes without copying, so it holds only while that payload
    // exists.
    return reinterpret_cast<const Record*>(frame.payload.data());
}

} // namespace

bool DispatchDelivery(IKDataCallBack& callBack, const net::Frame& frame)
{
    switch (static_cast<FeedCommand>(frame.command)) {
    case FeedCommand::Dict:
        callBack.OnDict(As<DictDelivery>(frame));
        return true;
    case FeedCommand::MarketPage:
        callBack.OnMarket(As<MarketPage>(frame), 1);
        return true;
    case FeedCommand::QuotePush:
        callBack.OnNotifyMarket(As<MarketInfo>(frame));
        return true;
    case FeedCommand::KLineData:
        callBack.OnKLine(As<KLineDelivery>(frame));
        return true;
    case FeedCommand::UptrendData:
        callBack.OnUptrend(As<UptrendDelivery>(frame));
        return true;
    case FeedCommand::TickData:
        callBack.OnTick(As<TickDelivery>(frame));
        return true;
    case FeedCommand::BuySell:
        callBack.OnBuySell(As<BuySellRecord>(frame));
        return true;
    case FeedCommand::ServerTime:
        // The time is read out here and passed by value, unlike the records passed by pointer.
        callBack.OnServerTime(As<FeedServerTimeRecord>(frame)->nTime);
        return true;
    case FeedCommand::TradeTime:
        callBack.OnTradeTime(As<TradeTimeRecord>(frame));
        return true;
    case FeedCommand::ExRights:
        callBack.OnExRights(As<ExRightsDelivery>(frame));
        return true;
    case FeedCommand::DataSourceState:
        callBack.OnDataSrcState(As<DataSourceStateRecord>(frame));
        return true;
    default:
        // No callback has been called for such a command.
        return false;
    }
}

} // namespace pxr9::barfetch
