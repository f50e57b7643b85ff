#pragma once
// The K-line download libraries' interface: Barfetch (history: K-lines, minute data, ticks) and
// Barfetch_market (quotes: market lists, watch-list quotes, live quote subscription). Each library
// hands out one IKDataInterface; the terminal gives both the same IKDataCallBack.
//
// Threads: every request operation only queues the request for the library's own thread and
// returns at once (1 = queued, 0 = refused: not initialised, no record, or a malformed record).
// Every callback runs on that library's thread. Exit() is the one operation that waits: when it
// returns, no callback of that interface is running and none follows until the next Init.
// A callback object may therefore be destroyed once Exit() of every interface it was given to has
// returned.

#include "outside/barfetch/FeedServerList.h"
#include "outside/barfetch/KDataRecords.h"

#include <cstdint>

class IKDataCallBack
{
public:
    // Operations in the order of the interface's table. Unless said otherwise a callback returns 0;
    // callbacks that check whether the terminal accepts data return 1 when they dropped the record.
    virtual int OnNotifyMarket(const MarketInfo* pQuote) = 0; // live quote push
    virtual int OnMarket(const MarketPage* pPage, int nNotify) = 0;
    virtual int OnKLine(const KLineDelivery* pDelivery) = 0;
    virtual int OnPriPriceFeed(const PriPriceFeedResult* pResult) = 0;
    virtual int OnTick(const TickDelivery* pDelivery) = 0;
    virtual int OnFinance(const FinanceDelivery* pDelivery) = 0;
    virtual int OnDict(const DictDelivery* pDelivery) = 0;
    virtual int OnUptrend(const UptrendDelivery* pDelivery) = 0;
    virtual int OnServerTime(std::int32_t nServerTime) = 0; // UTC seconds
    virtual int OnServerState(const ServerStateRecord* pState) = 0;
    virtual int OnBourseInfo(const BourseInfoDelivery* pDelivery) = 0;
    virtual int OnBuySell(const BuySellRecord* pRecord) = 0;
    virtual int OnSnapShotMarket(const MarketInfo* pQuote) = 0;
    virtual int OnLoginState(const LoginStateRecord* pState) = 0;
    virtual int OnSpreadInfo(const SpreadInfoRecord* pRecord) = 0;
    virtual int OnNotifyMarketState(const MarketStateRecord* pState) = 0;
    virtual int OnSnapshotNum(const CountRecord* pCount) = 0;
    virtual int OnPastDictNotify(const DictDelivery* pDelivery) = 0;
    virtual int OnNominalPrice(const CodePriceRecord* pPrice) = 0;
    virtual int OnFairPrice(const FairPriceRecord* pPrice) = 0;
    virtual int OnJiesuanPrice(const CodePriceRecord* pPrice) = 0;
    virtual int OnDataSrcState(const DataSourceStateRecord* pState) = 0;
    virtual int OnNetFlow(const NetFlowRecord* pFlow) = 0;
    virtual int OnPackageNum(const CountRecord* pCount) = 0;
    virtual int OnTradeTime(const TradeTimeRecord* pRecord) = 0;
    virtual int OnExRights(const ExRightsDelivery* pDelivery) = 0;
    // Four operations the libraries never call.
    virtual int OnReserved1() { return 0; }
    virtual int OnReserved2() { return 0; }
    virtual int OnReserved3() { return 0; }
    virtual int OnReserved4() { return 0; }
    virtual ~IKDataCallBack() = default;
    // Two operations the libraries never call.
    virtual int OnReserved5() { return 0; }
    virtual int OnReserved6() { return 0; }
};

class IKDataInterface
{
public:
    // Attaches the callback object and copies the server list (the caller may free it afterwards),
    // then connects to the first reachable server of the list. Returns 1, or 0 without a callback
    // or without servers.
    virtual int Init(IKDataCallBack* pCallBack, const FeedServerList* pServers) = 0;
    virtual int ReqMarket(const MarketListRequest* pRequest) = 0; // market interface
    virtual int ReqZiXuan(const ZiXuanRequest* pRequest) = 0;     // market interface
    virtual int ReqUptrend(const UptrendRequest* pRequest) = 0;   // history interface
    virtual int ReqKLine(const KLineRequest* pRequest) = 0;       // history interface
    virtual int ReqTick(const TickRequest* pRequest) = 0;         // history interface
    virtual int ReqCancel(const CancelRequest* pRequest) = 0;     // market interface
    // Three operations the terminal never calls; they return 0.
    virtual int Reserved1() { return 0; }
    virtual int Reserved2() { return 0; }
    virtual int Reserved3() { return 0; }
    // Logs the user in once the server reported state 1 (OnServerState); the result arrives as
    // OnLoginState, and as OnServerState with state 3 on success.
    virtual int Login(const wchar_t* pUserName) = 0;
    // Detaches the callback object and closes the connection; waits as described above. Returns 1.
    virtual int Exit() = 0;
    virtual int ClearData(const ClearDataRequest* pRequest) = 0;    // history interface
    virtual int Subscribe(const SubscriptionRequest* pRequest) = 0; // market interface
    // Copies the server of the open connection into *pServer and returns 1; 0 (the entry left as it
    // is) while no connection is open or without an entry. Waits for the library's thread.
    virtual int GetConnectedServer(FeedServerEntry* pServer) = 0;

protected:
    ~IKDataInterface() = default; // owned by the library, never deleted through this interface
};

// The two libraries' entry points. Each returns the same process-wide interface on every call
// (created on first use, alive until the process ends); the caller never frees it.
IKDataInterface* GetKDataInterface();        // Barfetch: history
IKDataInterface* GetKDataInterface_Market(); // Barfetch_market: quotes

namespace pxr9::barfetch {

// The largest magnitude a K-line request count can carry in its 16-bit field.
inline constexpr int kMaxKLineRequestCount = 32767;
// Clamps a wanted bar count (negative: older bars) into the 16-bit count field of KLineRequest,
// keeping its sign, so a large request asks for the most bars the field can hold instead of
// wrapping around to the opposite direction.
[[nodiscard]] constexpr std::int16_t ClampKLineCount(long long wanted)
{
    if (wanted > kMaxKLineRequestCount)
        return static_cast<std::int16_t>(kMaxKLineRequestCount);
    if (wanted < -kMaxKLineRequestCount)
        return static_cast<std::int16_t>(-kMaxKLineRequestCount);
    return static_cast<std::int16_t>(wanted);
}

// A subscription with more codes than this travels as several records on the connection.
inline constexpr int kMaxCodesPerSubscriptionRecord = 128;

// Server kinds of ServerStateRecord::nKind / FeedServerEntry::nKind.
inline constexpr std::int32_t kMarketLibraryKind = 0;
inline constexpr std::int32_t kHistoryLibraryKind = 1;
inline constexpr std::int32_t kQuoteServerType = 1;
// Server states reported by OnServerState.
inline constexpr std::int32_t kServerStateConnected = 1;
inline constexpr std::int32_t kServerStateLoggedIn = 3;
inline constexpr std::int32_t kServerStateDisconnected = 4;

} // namespace pxr9::barfetch
