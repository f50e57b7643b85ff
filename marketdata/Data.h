#pragma once
// CData: the process-wide hub of market data. It owns one instance of every market store, the
// counters the feed reports and the per-code trading-session table, and has a window list of its
// own (traffic and package counters, tick time-out, display time zone). Every window and every feed
// callback reaches a store through the hub's getters.

#include "foundation/DataBase.h"
#include "marketdata/TradeTimeInfo.h"

#include <atomic>
#include <cstdint>
#include <memory>

class CDict;
class CMarketData;
class CUptrendData;
class CKLineData;
class CDetailData;
class CBuySellData;
class CZiXuan;
class CFenLei;
struct NetFlowRecord;
struct TradeTimeRecord;

namespace pxr9::marketdata {
class ListPositionIndex;
class SessionTable;
} // namespace pxr9::marketdata

class CData : public CDataBase
{
public:
    // The list keys the quote board lists: four categories, the indices, and 255 (watch-list blocks).
    static constexpr int kListKeys[] = {0x80302, 0x80301, 0x80304, 0x80305, 0x80303, 255};

    // The hub, created on first use (thread-safe); the application's exit destroys it.
    static CData* GetInstance();
    static void DestroyInstance();

    // Sets the quote store's invalid-value marker, initialises the K-line store and the watch list,
    // and makes empty position maps for the list keys. Runs after every complete trade-symbol load.
    bool Init() override;
    // Clears the watch list, the categories, the tick, K-line, minute, quote, buy/sell stores and the
    // dictionary, in this order. The session table, the position index and the counters survive.
    void Clear() override;
    virtual ~CData();

    [[nodiscard]] CDict& GetDict() { return *m_dict; }
    [[nodiscard]] CMarketData& GetMarketData() { return *m_marketData; }
    [[nodiscard]] CUptrendData& GetUptrendData() { return *m_uptrendData; }
    [[nodiscard]] CKLineData& GetKLineData() { return *m_klineData; }
    [[nodiscard]] CDetailData& GetDetailData() { return *m_detailData; }
    [[nodiscard]] CBuySellData& GetBuySellData() { return *m_buySellData; }
    [[nodiscard]] CZiXuan& GetZiXuan() { return *m_ziXuan; }
    [[nodiscard]] CFenLei& GetFenLei() { return *m_fenLei; }
    [[nodiscard]] pxr9::marketdata::ListPositionIndex& GetListPositions() { return *m_listPositions; }

    // Posts DN_REQUEST_AGAIN to the quote store's windows, then drops the ticks of the market kind.
    void ResetQuotes(int marketKind);
    // Posts DN_ALL (lParam -1) to the quote store's windows.
    void NotifyAllQuotes();
    // Keeps the traffic totals and posts DN_NET_FLOW to the hub's windows.
    void SetNetFlow(const NetFlowRecord& flow);
    void SetSnapshotCount(int count) { m_snapshotCount = count; }
    // Keeps the package count and posts DN_PACKAGE_NUM to the hub's windows.
    void SetPackageCount(int count);
    [[nodiscard]] int GetSnapshotCount() const { return m_snapshotCount; }
    [[nodiscard]] int GetNetFlowTotal() const { return m_netFlowTotal; }
    [[nodiscard]] int GetNetFlowCurrent() const { return m_netFlowCurrent; }
    [[nodiscard]] int GetPackageCount() const { return m_packageCount; }

    // Trading sessions (the feed's 40-byte records, kept per code; they survive Clear).
    void SetTradeTime(const TradeTimeRecord& record);
    // The code's session of the current season (US summer time by the quote-server clock); false
    // when the code has no record.
    bool GetSessionTime(int codeId, int& beginHour, int& beginMinute, int* endHour = nullptr,
                        int* endMinute = nullptr) const;
    // The sessions of the code at time t (see the session lookup rules); always true.
    bool GetTradeTimeInfo(std::int64_t t, int codeId, TradeTimeInfo& info) const;
    // The sessions of times before mid-July 2011: a zero-length session at the table's begin.
    bool GetTradeTimeInfoOld(int codeId, TradeTimeInfo& info) const;
    bool GetTradeTimeInfoAt(int codeId, TradeTimeInfo& info, std::int64_t t) const;
    // The sessions alone (GetTradeTimeInfoAt without the digits), for the per-quote paths.
    void GetSessionsAt(int codeId, TradeTimeInfo& info, std::int64_t t) const;
    // Called with every quote-server time: s_nTimeDiff to 0, s_nDataSeason to -1.
    void UpdateSeason();

private:
    CData();
    void FillSessions(std::int64_t t, int codeId, TradeTimeInfo& info) const;
    void FillOldSessions(int codeId, TradeTimeInfo& info) const;

    std::atomic<int> m_snapshotCount{0};
    std::atomic<int> m_netFlowTotal{0};
    std::atomic<int> m_netFlowCurrent{0};
    std::atomic<int> m_packageCount{0};
    std::unique_ptr<CDict> m_dict;
    std::unique_ptr<CMarketData> m_marketData;
    std::unique_ptr<CUptrendData> m_uptrendData;
    std::unique_ptr<CKLineData> m_klineData;
    std::unique_ptr<CDetailData> m_detailData;
    std::unique_ptr<CBuySellData> m_buySellData;
    std::unique_ptr<CZiXuan> m_ziXuan;
    std::unique_ptr<CFenLei> m_fenLei;
    std::unique_ptr<pxr9::marketdata::ListPositionIndex> m_listPositions;
    std::unique_ptr<pxr9::marketdata::SessionTable> m_sessions;
};
