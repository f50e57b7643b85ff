#pragma once
// CMarketData: the latest quote of every symbol the feed delivered. The feed adapter hands it market
// pages, live pushes, snapshots, finance blocks and special prices on the feed's threads; windows
// copy a quote out (GetOneMarket) or a sorted window of a watch-list block or a category on the UI
// thread. Live pushes are not announced one by one: the code is marked changed, and the main
// frame's 500 ms timer calls FlushNotify, which posts the changed codes. Every live push is also
// handed on to the tick, minute and K-line stores.

#include "foundation/DataBase.h"
#include "marketdata/FlatCodeMap.h"
#include "marketdata/MarketItem.h"
#include "marketdata/QuoteCodeFacts.h"
#include "marketdata/QuoteView.h"
#include "outside/barfetch/KDataRecords.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

struct DataRequestInfo;

class CMarketData final : public CDataBase
{
public:
    // Modes of SaveOneMarket.
    static constexpr int kModePageSingle = 1; // the one quote of a one-quote page
    static constexpr int kModeLivePush = 2;
    static constexpr int kModePageMulti = 4; // a quote of a multi-quote page (not marked changed)

    static constexpr std::uint32_t kInvalidMarkerBits = 0xFFFFFFFFu;
    // Above this many changed codes in one flush, each window gets one DN_ALL instead of a
    // DN_MARKET/DN_TICK_UPDATE pair per code: the UI thread stays responsive however busy the feed.
    // Every receiver of this store's notices must therefore treat DN_ALL as "every code changed"
    // and refresh all the codes it shows; one that waits for DN_MARKET alone stops updating as soon
    // as the feed is busy.
    static constexpr std::size_t kMaxPerCodeFlush = 64;

    CMarketData() = default;
    ~CMarketData() = default;

    // The invalid-value marker (0 until the hub's Init sets the 0xFFFFFFFF pattern).
    static void SetInvalidMarker(std::uint32_t bits);
    [[nodiscard]] static bool IsInvalidValue(float value);

    // Copies the code's quote into the row with the fields windows read derived; false for a code
    // the dictionary does not know or that has no quote yet (the row's quote is then all 0xFF).
    // With `ask`, cancels the slot's previous request and asks the feed for the code's quote.
    bool GetOneMarket(int codeId, MarketItem& row, DataRequestInfo& slot, bool ask);
    // The prices GetOneMarket would copy for the code, without its names and derived fields (a
    // trade product's refresh reads thousands a flush); none where GetOneMarket finds no quote.
    [[nodiscard]] std::optional<pxr9::marketdata::QuotePrices> GetQuotePrices(int codeId) const;
    bool SaveOneMarket(int codeId, const MarketInfo& delivered, int mode);
    bool AddOneMarket(int codeId, const MarketInfo& delivered);
    void OnMarketPage(const MarketPage& page, bool notify);
    void SaveSnapshot(int codeId, const MarketInfo& delivered);
    // The last snapshot (first 84 bytes as delivered) and its code id.
    void GetSnapshot(MarketInfo& snapshot, int& codeId) const;
    void SaveFinance(int codeId, const FinanceRecord& record);
    void SetNominalPrice(int codeId, const CodePriceRecord& price);
    void SetFairPrice(int codeId, const FairPriceRecord& price);
    void SetJiesuanPrice(int codeId, const CodePriceRecord& price);
    void MarkChanged(int codeId);
    // Posts the changes since the last flush (UI thread, every 500 ms).
    void FlushNotify();
    void NotifyRequestAgain();
    void CancelQuote(int codeId);

    // The rows of a watch-list block from the `firstRow`th of its sorted list on: the codes with a
    // stored quote first, then those without one (valid flag clear, every quote value unset), each
    // part sorted by the column and direction. Field 26 is the code's place in the block, first
    // place first for direction 1.
    void GetZiXuanMarkets(const CString& blockName, int listKey, int sortColumn, int direction, int firstRow,
                          int rowCount, MarketItemList& list, DataRequestInfo& slot, bool ask);
    void GetFenLeiMarkets(int listKey, int sortColumn, int direction, int rowCount, MarketItemList& list,
                          DataRequestInfo& slot, bool ask);

    // Which rows of a category's sorted page a windowed read copies: of the rows whose code `keep`
    // accepts (every row when it is empty), `count` from the `first`th (0-based).
    struct PageWindow
    {
        std::function<bool(int codeId)> keep;
        int first = 0;
        int count = MarketItemList::kMaxRows;
    };
    // GetFenLeiMarkets for the rows of `window` alone: the page of `rowCount` rows is put in the
    // same order, but only the rows copied read their quotes and names, so a dozen tiles cost a
    // dozen rows and not the whole page. `list` holds the window's rows from its top (nCount of
    // them); each keeps the position of its row in the page. The feed is asked and the page's list
    // positions are recorded as GetFenLeiMarkets does.
    void GetFenLeiWindow(int listKey, int sortColumn, int direction, int rowCount, const PageWindow& window,
                         MarketItemList& list, DataRequestInfo& slot, bool ask);

    // Every write to a stored quote takes the next write stamp, so a reader that remembers the stamp
    // of its last pass asks for the codes written since instead of reading every quote again.
    struct WrittenCodes
    {
        std::vector<int> codeIds; // codes with a stored quote written after the stamp asked about
        std::uint64_t stamp = 0;  // the stamp they are current to: the one to ask with next time
    };
    [[nodiscard]] std::uint64_t GetWriteStamp() const;
    [[nodiscard]] WrittenCodes GetCodesWrittenSince(std::uint64_t stamp) const;
    // The same for the codes of `among` alone (in its order): a reader that follows a few codes
    // asks about those, not about every code the feed wrote.
    [[nodiscard]] WrittenCodes GetCodesWrittenSince(std::uint64_t stamp, const std::vector<int>& among) const;

    // Frees every stored quote and the page rank tables; marks, snapshot and sort buffer survive.
    void Clear() override;
    [[nodiscard]] std::size_t GetStoredCount() const;

private:
    using RankTable = std::map<int, int>; // rank position -> code id

    void AddFinance(int codeId, const FinanceRecord& record);
    // What a live push reads and writes comes first, so that it touches as few cache lines as can be.
    struct StoredQuote
    {
        std::uint64_t writtenAt = 0; // the write stamp of its last write
        bool marked = false;         // marked changed since the last flush
        // The dictionary's and the trade side's answers about the code (kept for readers too).
        mutable pxr9::marketdata::QuoteCodeFacts facts{};
        // Its buy and sell once took a trade product's spread. While the product's pricing is gone
        // (its symbols reloading) they are kept rather than replaced by the feed's raw prices; a
        // code never priced so takes the feed's buy and sell as they come.
        bool tradePriced = false;
        MarketInfo quote{};
    };
    // The digits of the code's trade product (none without one), from its kept answers.
    [[nodiscard]] static std::optional<int> ProductDigitsLocked(int codeId, const StoredQuote& stored);
    // Stores the first quote of a code (which carries over a mark made before it was stored).
    void StoreLocked(int codeId, const MarketInfo& quote);
    void MarkChangedLocked(int codeId);
    void MarkChangedLocked(int codeId, StoredQuote& stored);

    void StampWriteLocked(StoredQuote& stored);
    void AskFullQuote(int codeId, int categoryKey);
    // The stored quote of the code with its derived fields into row.quote (row.nCategoryHigh set
    // first); false when none is stored.
    bool DeriveStoredQuote(int codeId, MarketItem& row);
    // The code ids of the page's first `rows` rows in rank order (0 where the page has no rank); none
    // before the feed delivered the page's ranks for the column.
    [[nodiscard]] std::optional<std::vector<int>> ReadRankedCodes(int listKey, int columnSent, int direction,
                                                                  int codeCount, int rows) const;
    // The rows' order for the sort column: indices into `codes` (whose first `sortedCount` rows take
    // part in a sort).
    [[nodiscard]] std::vector<std::size_t> SortedRowOrder(int listKey, int sortColumn, int direction,
                                                          const std::vector<int>& codes, int sortedCount);
    // Records the 1-based rank position of each row GetOneMarket would find a quote for.
    void RecordListPositions(int listKey, const std::vector<int>& codes);

    mutable std::recursive_mutex m_lock;
    pxr9::marketdata::FlatCodeMap<StoredQuote> m_quotes; // code id -> stored record
    std::map<int, std::map<int, RankTable>> m_pageRanks; // list key -> sort column -> ranks
    std::vector<int> m_changed;                          // codes marked since the last flush
    std::unordered_set<int> m_markedUnstored;            // marked codes without a stored quote
    MarketInfo m_snapshot{};
    int m_snapshotCodeId = 0;

    std::uint64_t m_storedGeneration = 0; // changes whenever a code is stored or all are freed
    std::uint64_t m_writeStamp = 0;       // the stamp of the newest write

    // A page's layout is worked out again only when what it depends on changed: the codes of its
    // rows, the dictionary's records and which codes have a stored quote.
    struct CategoryOrderMemo
    {
        int listKey = 0;
        std::uint64_t dictionary = 0;
        std::vector<int> codes;
        std::vector<std::size_t> order;
    };
    struct PositionsMemo
    {
        std::uint64_t dictionary = 0;
        std::uint64_t stored = 0;
        std::vector<int> codes;
    };
    std::mutex m_memoMutex;                           // the two below
    CategoryOrderMemo m_categoryOrder;                // the last category order
    std::map<int, PositionsMemo> m_recordedPositions; // list key -> what its positions were recorded from

    std::mutex m_sortMutex; // the sort buffer (UI thread)
    std::vector<MarketItem> m_sortBuffer = std::vector<MarketItem>(50);
};

// Applies the trade symbol's spread (in points) to a delivered buy and sell price; false and
// nothing changed without a trade product for the code.
bool ApplySymbolSpread(float& buy, float& sell, int codeId);
