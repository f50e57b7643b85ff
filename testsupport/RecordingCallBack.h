/*
 * Records what a market-data library delivers on its own thread so that a test can examine it from
 * another. The recording callbacks copy their delivery inside the call and pass through Store,
 * which runs the test's observer, appends the copy under the mutex and wakes the waiters. A test
 * blocks in WaitUntil until the record satisfies it, or takes a snapshot with Get. The mutex
 * guards both the record and the observer.
 */
#pragma once
// Test support: an IKDataCallBack that copies every delivery it receives and lets the test wait,
// with a time-out, until what it recorded satisfies a condition.

#include "outside/barfetch/KDataInterface.h"

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

namespace pxr9::barfetch::testing {

// The fixed part of a delivery and the entries that came with it, held apart: `bars` owns its
// copies and has header.nCount of them. The tick and uptrend copies below are built alike.
struct KLineCopy
{
    KLineDelivery header{};
    std::vector<FeedKLineBar> bars;
};

struct TickCopy
{
    TickDelivery header{};
    std::vector<TickItem> ticks;
};

struct UptrendCopy
{
    UptrendDelivery header{};
    std::vector<FeedUptrendItem> items;
};

// The quotes are copied out one at a time, as a quote in the page takes fewer bytes than a
// MarketInfo may.
struct PageCopy
{
    MarketPage header{};
    std::vector<MarketInfo> quotes; // only the first kMarketPageQuoteSize bytes of each are set
};

// What the callback has seen, in arrival order per kind.
struct Recorded
{
    std::vector<ServerStateRecord> serverStates;
    std::vector<LoginStateRecord> loginStates;
    // Needed because the two lists above cannot tell how their entries interleave: a login state
    // between two server states gives 1, 2, 1.
    std::vector<int> stateOrder; // 1 server state, 2 login state, in the order they came
    std::vector<DictRecord> dictionary;
    // Counts deliveries, while `dictionary` holds only the last: one of 5 records followed by one
    // of 3 leaves 3 records and a count of 2.
    int dictionaryDeliveries = 0;
    std::vector<TradeTimeRecord> tradeTimes;
    // A later delivery for the same code replaces its times. One without times still leaves an
    // empty entry, so the key shows that it came.
    std::map<int, std::vector<std::int32_t>> exRights; // code id -> its ex-rights times
    std::vector<std::int32_t> serverTimes;
    std::vector<DataSourceStateRecord> dataSourceStates;
    std::vector<MarketInfo> pushes;
    std::vector<BuySellRecord> depths;
    std::vector<PageCopy> pages;
    std::vector<KLineCopy> kLines;
    std::vector<TickCopy> ticks;
    std::vector<UptrendCopy> uptrends;

    [[nodiscard]] int CountServerState(std::int32_t state) const
    {
        int count = 0;
        for (const auto& record : serverStates)
            count += record.nState == state ? 1 : 0;
        return count;
    }
};

class RecordingCallBack final : public IKDataCallBack
{
public:
    static constexpr std::chrono::milliseconds kDefaultWait{10000};

    // Waits until the condition holds for what was recorded (called under the lock).
    template <typename Condition>
    bool WaitUntil(Condition condition, std::chrono::milliseconds timeout = kDefaultWait)
    {
        // The condition is checked before the first wait, so something already recorded returns at
        // once, and once more at the time-out, whose result is returned. It must not call Get,
        // Edit or SetObserver: the mutex is already held and is not recursive.
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, timeout, [&] { return condition(m_recorded); });
    }

    // A copy of what was recorded so far.
    [[nodiscard]] Recorded Get() const
    {
        std::lock_guard lock(m_mutex);
        return m_recorded;
    }

    // Runs at the start of every recording callback, on the library's thread.
    void SetObserver(std::function<void()> observer)
    {
        // A delivery under way may have copied the previous observer and can still run it after
        // this returns, so what that one captured must live on. An empty function turns observing
        // off.
        std::lock_guard lock(m_mutex);
        m_observer = std::move(observer);
    }

    // Changes the record in place, for instance to clear a list between two steps of a test. It
    // wakes nobody: a WaitUntil begun later sees the change, one already waiting checks again at
    // the next delivery.
    template <typename Change>
    void Edit(Change change)
    {
        std::lock_guard lock(m_mutex);
        change(m_recorded);
    }

    int OnNotifyMarket(const MarketInfo* p) override
    {
        return Store([&](Recorded& r) { r.pushes.push_back(*p); });
    }
    int OnMarket(const MarketPage* p, int) override
    {
        return Store([&](Recorded& r) {
            PageCopy page;
            page.header = *p;
            for (int i = 0; i < p->nCount; ++i) {
                MarketInfo quote{};
                // The quote starts zeroed and only the bytes the page carries are copied over it,
                // so the fields beyond them read as zero.
                std::memcpy(&quote, p->QuoteBytes(i), kMarketPageQuoteSize);
                page.quotes.push_back(quote);
            }
            r.pages.push_back(page);
        });
    }
    int OnKLine(const KLineDelivery* p) override
    {
        return Store([&](Recorded& r) { r.kLines.push_back({*p, {p->Bars(), p->Bars() + p->nCount}}); });
    }
    // Kinds that return 0 directly are not recorded; they neither run the observer nor wake a
    // waiter.
    int OnPriPriceFeed(const PriPriceFeedResult*) override { return 0; }
    int OnTick(const TickDelivery* p) override
    {
        return Store([&](Recorded& r) { r.ticks.push_back({*p, {p->Ticks(), p->Ticks() + p->nCount}}); });
    }
    int OnFinance(const FinanceDelivery*) override { return 0; }
    int OnDict(const DictDelivery* p) override
    {
        return Store([&](Recorded& r) {
            ++r.dictionaryDeliveries;
            // Assigned, not appended: each delivery takes the place of the one before.
            r.dictionary.assign(p->Records(), p->Records() + p->nCount);
        });
    }
    int OnUptrend(const UptrendDelivery* p) override
    {
        return Store([&](Recorded& r) { r.uptrends.push_back({*p, {p->Items(), p->Items() + p->nCount}}); });
    }
    int OnServerTime(std::int32_t t) override
    {
        return Store([&](Recorded& r) { r.serverTimes.push_back(t); });
    }
    int OnServerState(const ServerStateRecord* p) override
    {
        return Store([&](Recorded& r) {
            r.serverStates.push_back(*p);
            r.stateOrder.push_back(1);
        });
    }
    int OnBourseInfo(const BourseInfoDelivery*) override { return 0; }
    int OnBuySell(const BuySellRecord* p) override
    {
        return Store([&](Recorded& r) { r.depths.push_back(*p); });
    }
    int OnSnapShotMarket(const MarketInfo*) override { return 0; }
    int OnLoginState(const LoginStateRecord* p) override
    {
        return Store([&](Recorded& r) {
            r.loginStates.push_back(*p);
            r.stateOrder.push_back(2);
        });
    }
    int OnSpreadInfo(const SpreadInfoRecord*) override { return 0; }
    int OnNotifyMarketState(const MarketStateRecord*) override { return 0; }
    int OnSnapshotNum(const CountRecord*) override { return 0; }
    int OnPastDictNotify(const DictDelivery*) override { return 0; }
    int OnNominalPrice(const CodePriceRecord*) override { return 0; }
    int OnFairPrice(const FairPriceRecord*) override { return 0; }
    int OnJiesuanPrice(const CodePriceRecord*) override { return 0; }
    int OnDataSrcState(const DataSourceStateRecord* p) override
    {
        return Store([&](Recorded& r) { r.dataSourceStates.push_back(*p); });
    }
    int OnNetFlow(const NetFlowRecord*) override { return 0; }
    int OnPackageNum(const CountRecord*) override { return 0; }
    int OnTradeTime(const TradeTimeRecord* p) override
    {
        return Store([&](Recorded& r) { r.tradeTimes.push_back(*p); });
    }
    int OnExRights(const ExRightsDelivery* p) override
    {
        return Store([&](Recorded& r) { r.exRights[p->nCodeId].assign(p->Times(), p->Times() + p->nCount); });
    }

private:
    template <typename Change>
    int Store(Change change)
    {
        std::function<void()> observer;
        {
            std::lock_guard lock(m_mutex);
            // The observer is copied under the lock and run without it, so it may call Get or
            // Edit, or hold the library's thread back, without blocking the test. What it sees in
            // the record does not yet include the delivery that triggered it.
            observer = m_observer;
        }
        if (observer)
            observer();
        {
            std::lock_guard lock(m_mutex);
            // The change reads the library's memory through the callback's pointer, which works
            // because it runs before the callback returns.
            change(m_recorded);
        }
        // Notified after the lock is released, so a woken waiter can take the mutex straight away.
        m_changed.notify_all();
        return 0;
    }

    // Mutable so that Get can lock it while being const.
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    Recorded m_recorded;
    std::function<void()> m_observer;
};

} // namespace pxr9::barfetch::testing
