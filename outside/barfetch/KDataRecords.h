#pragma once
// The records that pass through the K-line download interfaces: request records the terminal hands
// to IKDataInterface, and the records IKDataCallBack receives. All are packed little-endian layouts
// (the same bytes travel on the feed connection), so their sizes are fixed by static_assert.
//
// Records with a trailing array (a count in the header, then count items) are delivered as one
// contiguous block; the accessor of the header returns the items that follow it. A delivered block
// is valid only during the callback that receives it; the library has checked that the block holds
// exactly the items its count announces.

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)

// ---------------------------------------------------------------------------------------------
// Requests (terminal -> library)

// One code of a watch-list quotes request.
struct ZiXuanCodePair
{
    std::int32_t nCodeId;
    std::int32_t nTypeId; // the code's 24-bit category key
};
static_assert(sizeof(ZiXuanCodePair) == 8);

// Watch-list quotes request ("REQ ZiXuan"): followed in memory by nCount ZiXuanCodePair records.
// pxr9::barfetch::ZiXuanRequestBuffer builds such a block.
struct ZiXuanRequest
{
    std::int32_t nRequestId;
    std::uint16_t nCount;
    std::uint16_t nReserved;

    [[nodiscard]] const ZiXuanCodePair* Pairs() const { return reinterpret_cast<const ZiXuanCodePair*>(this + 1); }
};
static_assert(sizeof(ZiXuanRequest) == 8);

// Market list request ("REQ Market"): one page of a category, ranked by a sort column.
struct MarketListRequest
{
    std::int32_t nRequestId;
    std::int32_t nListKey; // 24-bit category key
    std::uint16_t nSortColumn;
    std::uint16_t nOrder;    // 2 = descending
    std::uint16_t nPosition; // first rank of the page
    std::uint16_t nCount;
};
static_assert(sizeof(MarketListRequest) == 16);

// Cancel request ("REQ Cancel"): stops the answers and pushes of an earlier request.
struct CancelRequest
{
    std::int32_t nTypeId; // category key, or 0
    std::int32_t nCodeId; // or 0
    std::int32_t nRequestId;
};
static_assert(sizeof(CancelRequest) == 12);

// Minute-data request ("REQ Uptrend"): nCount trading days from nStartDay (0 or below: backwards).
struct UptrendRequest
{
    std::int32_t nRequestId;
    std::int32_t nCategoryKey;
    std::int32_t nCodeId;
    std::int32_t nStartDay; // UTC seconds of the trading day's start; 0 = the current trading day
    std::int16_t nCount;
};
static_assert(sizeof(UptrendRequest) == 18);

// K-line request ("REQ KLine").
struct KLineRequest
{
    std::int32_t nRequestId;
    std::int32_t nCategoryKey;
    std::int32_t nCodeId;
    std::int32_t nStartTime; // UTC seconds
    std::int16_t nCount;     // negative: towards older bars; see pxr9::barfetch::ClampKLineCount
    std::uint16_t nReserved;
    std::int32_t nKLineType; // a base type: 35, 1, 4 or 5 (2 and 3 are served as well)
    std::int32_t nEdgeTime;
};
static_assert(sizeof(KLineRequest) == 28);

// Tick request ("REQ Tick").
struct TickRequest
{
    std::int32_t nRequestId;
    std::int32_t nCategoryKey;
    std::int32_t nCodeId;
    std::int32_t nIndex;           // -1 = the newest tick
    std::int32_t nCount;           // negative: towards older ticks
    std::int32_t nLastIndex;       // last delivered index the requester holds
    std::int32_t nFirstBlockIndex; // first index of its contiguous delivered block
};
static_assert(sizeof(TickRequest) == 28);

// Clear-data request ("ClearData, "): the library forgets what it cached for the code.
struct ClearDataRequest
{
    std::int32_t nDataKind;      // 0 K-line, 1 minute data
    std::int32_t nBaseKLineType; // 0 for minute data
    std::int32_t nCodeId;
};
static_assert(sizeof(ClearDataRequest) == 12);

#pragma pack(pop)

// Subscription of live quotes. Not a packed record: it carries a pointer to the caller's array,
// which only needs to live during the call. Every code is sent, in records of at most
// pxr9::barfetch::kMaxCodesPerSubscriptionRecord codes on the connection; the set sent replaces
// the previous subscription.
struct SubscriptionRequest
{
    std::uint16_t nReserved0 = 0;
    std::uint8_t aReserved[2] = {0, 0};
    std::int32_t nCount = 0;
    const std::int32_t* pCodeIds = nullptr;
};
static_assert(offsetof(SubscriptionRequest, nCount) == 4);
static_assert(offsetof(SubscriptionRequest, pCodeIds) == 8);

#pragma pack(push, 1)

// ---------------------------------------------------------------------------------------------
// Deliveries (library -> terminal)

// Quote record: 136 bytes. Live pushes and snapshots deliver it whole; market pages carry its first
// kMarketPageQuoteSize bytes. Fields named after their meaning as delivered; some depend on the
// market kind (nCategoryHigh).
struct MarketInfo
{
    float fPreClose;        // 0
    float fOpen;            // 4
    float fHigh;            // 8
    float fLow;             // 12
    float fPrice;           // 16 last price
    float fCurVolume;       // 20
    float fVolume;          // 24
    float fAmount;          // 28
    float fChange;          // 32 copied, not interpreted
    float fBuy;             // 36
    float fSell;            // 40
    float fSortValue19;     // 44 value sorted by column 19
    float fSortValue18;     // 48 value sorted by column 18
    std::int32_t nTime;     // 52 quote time, UTC seconds
    std::int32_t nPriority; // 56 rows with a non-zero mark sort first
    std::int32_t nReserved60;
    std::uint8_t aKind64[4]; // 64 kind dependent
    std::uint8_t aKind68[4]; // 68 kind dependent
    float fCurAmount;        // 72 current amount
    char szStatus76[4];      // 76 kind 1: three status characters and a zero byte
    char szStatus80[4];      // 80 kind 3: status character in the first byte
    std::uint8_t aReserved84[4];
    char szStatus88[4];           // 88 kind 2: status character in the first byte
    std::uint8_t nCategoryLow;    // 92
    std::uint8_t nCategoryMiddle; // 93
    std::uint8_t nCategoryHigh;   // 94 market kind
    std::uint8_t nReserved95;
    std::int32_t nCodeId;    // 96
    std::int32_t nValue100;  // 100
    std::uint8_t aExtra[32]; // 104..135, not part of market pages
};
static_assert(sizeof(MarketInfo) == 136);
static_assert(offsetof(MarketInfo, nTime) == 52);
static_assert(offsetof(MarketInfo, fCurAmount) == 72);
static_assert(offsetof(MarketInfo, nCategoryLow) == 92);
static_assert(offsetof(MarketInfo, nCodeId) == 96);
inline constexpr std::size_t kMarketPageQuoteSize = 104;

// Market page (OnMarket): followed by nCount quotes of kMarketPageQuoteSize bytes each.
struct MarketPage
{
    std::int32_t nListKey;     // 24-bit category key
    std::uint16_t nSortColumn; // 255: a one-quote reply to a watch-list request
    std::uint16_t nOrder;      // 2 = descending
    std::uint16_t nPosition;
    std::uint16_t nCount;

    // Quote i of the page; only its first kMarketPageQuoteSize bytes exist.
    [[nodiscard]] const std::uint8_t* QuoteBytes(int i) const
    {
        return reinterpret_cast<const std::uint8_t*>(this + 1) + static_cast<std::size_t>(i) * kMarketPageQuoteSize;
    }
};
static_assert(sizeof(MarketPage) == 12);

// One bar as the feed delivers it (the stores turn it into their 36-byte KLineBar).
struct FeedKLineBar
{
    std::int32_t nTime; // intraday bars: the end of their period; day bars: 00:00 UTC of the trading day
    float fOpen;
    float fHigh;
    float fLow;
    float fClose;
    float fVolume;
    float fAmount;
};
static_assert(sizeof(FeedKLineBar) == 28);

// K-line delivery (OnKLine): followed by nCount bars in ascending time. The newest end is the last
// bar when nDirection is 0 and the first when it is 1.
struct KLineDelivery
{
    std::int32_t nCodeId;
    std::int32_t nKLineType;
    std::int32_t nDirection;
    std::int32_t nCount;

    [[nodiscard]] const FeedKLineBar* Bars() const { return reinterpret_cast<const FeedKLineBar*>(this + 1); }
};
static_assert(sizeof(KLineDelivery) == 16);

// One trade of the tick list: delivered and kept in this form.
struct TickItem
{
    std::int32_t nTime; // UTC seconds; 0 marks an empty record
    float fPrice;
    float fVolume;
    std::uint32_t nAttribute;
    std::int32_t nIndex; // the feed's running tick index of the code
};
static_assert(sizeof(TickItem) == 20);

// Tick delivery (OnTick): followed by nCount ticks in ascending index.
struct TickDelivery
{
    std::int32_t nCodeId;
    std::int32_t nCount;
    std::int32_t nNewestIndex; // the feed's newest index of the code when the delivery was made

    [[nodiscard]] const TickItem* Ticks() const { return reinterpret_cast<const TickItem*>(this + 1); }
};
static_assert(sizeof(TickDelivery) == 12);

// One minute as the feed delivers it (the minute store keeps it as a 20-byte UptrendItem).
struct FeedUptrendItem
{
    std::int32_t nTime; // the end of the minute, UTC seconds
    float fPrice;
    float fAveragePrice;
    float fVolume;
};
static_assert(sizeof(FeedUptrendItem) == 16);

// Minute delivery (OnUptrend): one trading day, followed by nCount minutes.
struct UptrendDelivery
{
    std::int32_t nCodeId;
    std::int32_t nDay; // UTC seconds of the trading day's start
    float fClose;      // reference price of the day
    std::int32_t aCarried[3];
    std::int32_t nCount;

    [[nodiscard]] const FeedUptrendItem* Items() const { return reinterpret_cast<const FeedUptrendItem*>(this + 1); }
};
static_assert(sizeof(UptrendDelivery) == 28);
static_assert(offsetof(UptrendDelivery, nCount) == 24);

// One symbol of the dictionary (OnDict, OnPastDictNotify). Texts are UTF-16, zero-terminated
// inside their field.
struct DictRecord
{
    std::int32_t nCodeId;
    std::uint32_t nCategory; // bits 0-7 low, 8-15 middle, 16-23 high (market kind)
    std::int32_t nDigits;
    std::uint16_t nPipsRatio;
    std::uint16_t nReserved14;
    std::uint8_t nZoneId;
    std::uint8_t nAttribute;
    char16_t szCode[25];
    char16_t szSimplifiedName[41];
    char16_t szTraditionalName[61];
    char16_t szEnglishName[64];
    std::int32_t nVisibleMaskLow;
    std::int32_t nVisibleMaskHigh;
};
static_assert(sizeof(DictRecord) == 408);
static_assert(offsetof(DictRecord, szCode) == 18);
static_assert(offsetof(DictRecord, szSimplifiedName) == 68);
static_assert(offsetof(DictRecord, szTraditionalName) == 150);
static_assert(offsetof(DictRecord, szEnglishName) == 272);
static_assert(offsetof(DictRecord, nVisibleMaskLow) == 400);

// Dictionary delivery (OnDict, OnPastDictNotify): followed by nCount DictRecord records.
struct DictDelivery
{
    std::int32_t nCount;

    [[nodiscard]] const DictRecord* Records() const { return reinterpret_cast<const DictRecord*>(this + 1); }
};
static_assert(sizeof(DictDelivery) == 4);

// One side of the order book: five levels, best first.
struct BuySellLevel
{
    float fPrice;
    float fVolume;
};
struct BuySellPart
{
    BuySellLevel aLevels[5];
};
static_assert(sizeof(BuySellPart) == 40);

// Buy/sell (depth) record (OnBuySell).
struct BuySellRecord
{
    std::int32_t nCodeId;
    std::uint8_t nFlags; // bit 0: buy part present; bit 4: sell part present
    std::uint8_t aReserved[3];
    BuySellPart buy;  // bids, highest first
    BuySellPart sell; // asks, lowest first
};
static_assert(sizeof(BuySellRecord) == 88);
inline constexpr std::uint8_t kBuySellHasBuy = 0x01;
inline constexpr std::uint8_t kBuySellHasSell = 0x10;

// Result of a private price feed request (OnPriPriceFeed).
struct PriPriceFeedResult
{
    std::int32_t nResultCode;
};

// Finance block of one code (OnFinance).
struct FinanceRecord
{
    std::uint8_t aData[40];
    std::int32_t nReserved40;
    std::int32_t nCodeId;
};
static_assert(sizeof(FinanceRecord) == 48);

// Finance delivery: followed, from byte 8, by nCount FinanceRecord records.
struct FinanceDelivery
{
    std::uint16_t nCount;
    std::uint8_t aReserved[6];

    [[nodiscard]] const FinanceRecord* Records() const { return reinterpret_cast<const FinanceRecord*>(this + 1); }
};
static_assert(sizeof(FinanceDelivery) == 8);

// Connection state of one feed server (OnServerState).
struct ServerStateRecord
{
    std::int32_t nState;      // 1 connected (log in now), 3 logged in, 4 disconnected
    std::int32_t nServerType; // 1 quote server
    std::int32_t nKind;       // 0 market library, 1 history library
};
static_assert(sizeof(ServerStateRecord) == 12);

// Exchange information (OnBourseInfo).
struct BourseInfoItem
{
    std::uint8_t aData[20];
    std::int32_t nExchangeId;
};
static_assert(sizeof(BourseInfoItem) == 24);
struct BourseInfoDelivery
{
    std::uint16_t nCount;
    std::uint16_t nReserved;

    [[nodiscard]] const BourseInfoItem* Items() const { return reinterpret_cast<const BourseInfoItem*>(this + 1); }
};
static_assert(sizeof(BourseInfoDelivery) == 4);

// Result of a feed login (OnLoginState).
struct LoginStateRecord
{
    std::int32_t nServerKind;
    std::int32_t nState; // 0 or above: logged in; below 0: the error code
    std::int32_t nUserType;
};
static_assert(sizeof(LoginStateRecord) == 12);

// Spread tables (OnSpreadInfo): 1,852 bytes, carried unread by the terminal.
struct SpreadItem
{
    std::uint8_t aData[12];
};
struct SpreadInfoRecord
{
    std::uint16_t aKeys[3];
    std::uint16_t nReserved6;
    std::uint16_t aCounts[3];
    std::uint16_t nReserved14;
    SpreadItem aBlocks[3][51];
};
static_assert(sizeof(SpreadInfoRecord) == 1852);

// Market state change (OnNotifyMarketState).
struct MarketStateRecord
{
    std::uint8_t nType;
    std::uint8_t nState;
};
static_assert(sizeof(MarketStateRecord) == 2);

// A count (OnSnapshotNum, OnPackageNum).
struct CountRecord
{
    std::int32_t nCount;
};

// A special price of one code (OnNominalPrice, OnJiesuanPrice).
struct CodePriceRecord
{
    std::int32_t nCodeId;
    float fPrice;
};
static_assert(sizeof(CodePriceRecord) == 8);

// Fair price of one code (OnFairPrice).
struct FairPriceRecord
{
    std::int32_t nCodeId;
    float fPrice;
    float fSecondValue;
};
static_assert(sizeof(FairPriceRecord) == 12);

// Data-source connection (OnDataSrcState).
struct DataSourceStateRecord
{
    std::int32_t nConnected;
};

// Network traffic counters (OnNetFlow).
struct NetFlowRecord
{
    std::int32_t nTotal;
    std::int32_t nCurrent;
};

// The ex-rights days of one code (OnExRights): the day-bar times (UTC seconds) at which its prices
// were adjusted; nCount int32 times follow the header.
struct ExRightsDelivery
{
    std::int32_t nCodeId;
    std::int32_t nCount;

    [[nodiscard]] const std::int32_t* Times() const { return reinterpret_cast<const std::int32_t*>(this + 1); }
};
static_assert(sizeof(ExRightsDelivery) == 8);

// Trading session of one code (OnTradeTime); times are minutes after midnight UTC.
struct TradeTimeRecord
{
    std::int32_t nCodeId;
    std::uint8_t aReserved4[16];
    std::uint16_t nSummerBegin;
    std::uint16_t nSummerEnd;
    std::uint16_t nWinterEnd;
    std::uint16_t nWinterBegin;
    std::uint8_t aReserved28[12];
};
static_assert(sizeof(TradeTimeRecord) == 40);
static_assert(offsetof(TradeTimeRecord, nSummerBegin) == 20);

#pragma pack(pop)
