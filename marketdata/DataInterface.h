#pragma once
// CDataInterface: the terminal's one contact with the market-data feed. The history library
// (Barfetch: bars, minute lines, ticks) and the market library (Barfetch_market: quote lists,
// watch-list quotes, live quote subscription) both call this adapter back on their own threads;
// every callback stores its data in a store of the hub, which notifies its windows. Requests go out
// through the Req* operations. The adapter also keeps the subscription set.
//
// Lifetime: the libraries may call back until their Exit() has returned, so DestroyInstance first
// makes both interfaces exit (and waits for a running feed restart), and only then frees the
// adapter. Its subscription set goes with it; windows reach the set of the adapter in use.

#include "marketdata/SubscribeSet.h"
#include "outside/barfetch/KDataInterface.h"
#include "platform/core/CString.h"
#include "platform/core/Thread.h"

#include <atomic>
#include <memory>
#include <mutex>

struct DataRequestInfo;
class CDataInterface;

// What the login window hands to a feed restart: the adapter and the server list (owned).
struct FeedRestartBlock
{
    CDataInterface* pAdapter = nullptr;
    std::unique_ptr<FeedServerList> pServers;
};

class CDataInterface final : public IKDataCallBack
{
public:
    // The adapter, created on first use with no interfaces and both login flags cleared.
    static CDataInterface* GetInstance();
    // Makes both interfaces exit, waits for a running feed restart, then frees the adapter.
    static void DestroyInstance();

    ~CDataInterface() override;
    CDataInterface(const CDataInterface&) = delete;
    CDataInterface& operator=(const CDataInterface&) = delete;

    // The two interfaces: fetched from the libraries, or set directly (tests, a second feed).
    void FetchInterfaces();
    void SetInterfaces(IKDataInterface* history, IKDataInterface* market);
    [[nodiscard]] IKDataInterface* GetHistoryInterface() const { return m_history.load(); }
    [[nodiscard]] IKDataInterface* GetMarketInterface() const { return m_market.load(); }
    // Attaches this adapter to the market interface, then to the history interface.
    void InitInterfaces(const FeedServerList& servers);

    // kind != 0: the history interface; 0: the market interface. 0 when that interface is missing.
    int Login(const CString& userName, int kind);
    int ReqZiXuan(const ZiXuanRequest& request);
    int ReqUptrend(const UptrendRequest& request);
    int ReqKLine(const KLineRequest& request);
    int ReqTick(const TickRequest& request);
    int ReqCancel(const CancelRequest& request);
    int ClearData(const ClearDataRequest& request);
    // Cancels the slot's previous request, then asks for a page of a category list.
    int ReqMarket(int listKey, int sortColumn, int order, int count, DataRequestInfo& slot);

    // Subscription of live quotes.
    int AddSubscription(int codeId);
    int Unsubscribe(int codeId, bool withCross);
    int ChangeSubscription(int oldCodeId, int newCodeId, bool withCross);
    // Sends every subscribed code (the library splits long lists into several records). With
    // `onlyIfChanged`, nothing is sent when the codes equal those sent last. Returns the library's
    // result, 0 when nothing was sent.
    int SendSubscription(bool onlyIfChanged);
    [[nodiscard]] CSubscribeSet& GetSubscribeSet() { return *m_subscriptions; }
    // The same set for a holder of references that may outlive this adapter (an account switch
    // deletes it): the holder keeps it weakly and releases nothing into a set that is gone.
    [[nodiscard]] std::shared_ptr<CSubscribeSet> SharedSubscribeSet() const { return m_subscriptions; }

    // Clears both login flags and makes the interfaces exit; returns the market interface's result.
    int InformExit();
    // Runs a feed restart on the adapter's own thread: exit, wait a second, fetch and initialise the
    // interfaces again, free the block. It never waits for a restart under way: a block handed in
    // meanwhile runs after it, and a newer one replaces a block still waiting (the latest choice of
    // servers is the one that counts).
    void StartFeedRestart(std::unique_ptr<FeedRestartBlock> block);

    [[nodiscard]] bool IsHistoryLoggedIn() const { return m_historyLoggedIn; }
    [[nodiscard]] bool IsMarketLoggedIn() const { return m_marketLoggedIn; }

    // IKDataCallBack (the libraries' threads).
    int OnNotifyMarket(const MarketInfo* pQuote) override;
    int OnMarket(const MarketPage* pPage, int nNotify) override;
    int OnKLine(const KLineDelivery* pDelivery) override;
    int OnPriPriceFeed(const PriPriceFeedResult* pResult) override;
    int OnTick(const TickDelivery* pDelivery) override;
    int OnFinance(const FinanceDelivery* pDelivery) override;
    int OnDict(const DictDelivery* pDelivery) override;
    int OnUptrend(const UptrendDelivery* pDelivery) override;
    int OnServerTime(std::int32_t nServerTime) override;
    int OnServerState(const ServerStateRecord* pState) override;
    int OnBourseInfo(const BourseInfoDelivery* pDelivery) override;
    int OnBuySell(const BuySellRecord* pRecord) override;
    int OnSnapShotMarket(const MarketInfo* pQuote) override;
    int OnLoginState(const LoginStateRecord* pState) override;
    int OnSpreadInfo(const SpreadInfoRecord* pRecord) override;
    int OnNotifyMarketState(const MarketStateRecord* pState) override;
    int OnSnapshotNum(const CountRecord* pCount) override;
    int OnPastDictNotify(const DictDelivery* pDelivery) override;
    int OnNominalPrice(const CodePriceRecord* pPrice) override;
    int OnFairPrice(const FairPriceRecord* pPrice) override;
    int OnJiesuanPrice(const CodePriceRecord* pPrice) override;
    int OnDataSrcState(const DataSourceStateRecord* pState) override;
    int OnNetFlow(const NetFlowRecord* pFlow) override;
    int OnPackageNum(const CountRecord* pCount) override;
    int OnTradeTime(const TradeTimeRecord* pRecord) override;
    // The code's ex-rights days go into the K-line store's marks; its charts hear of them.
    int OnExRights(const ExRightsDelivery* pDelivery) override;

private:
    CDataInterface() = default;
    // The restart thread's body: the waiting blocks, one after another, until none waits.
    void RunFeedRestarts();
    static void RunFeedRestart(std::unique_ptr<FeedRestartBlock> block);
    int ExitInterfaces();

    const std::shared_ptr<CSubscribeSet> m_subscriptions = std::make_shared<CSubscribeSet>();
    std::atomic<IKDataInterface*> m_history{nullptr};
    std::atomic<IKDataInterface*> m_market{nullptr};
    std::atomic<bool> m_historyLoggedIn{false};
    std::atomic<bool> m_marketLoggedIn{false};
    std::mutex m_restartMutex;                          // guards the two below
    std::unique_ptr<FeedRestartBlock> m_pendingRestart; // the next restart to run
    bool m_restartRunning = false;                      // the restart thread is taking blocks
    pxr9::core::WorkerThread m_restartThread;
};

// Cancels a request of the market interface; nothing for request id 0.
void CancelDataRequest(int requestId, int typeId, int codeId);
