#pragma once
// What the market-data tests share: a sandbox that gives every test a fresh program folder, a
// manual clock, an empty message system and fresh market-data singletons; a feed library that
// records the requests; a trade side the tests fill; a window that records its notifications; and
// builders of feed records.

#include "formula/FormularContent.h"
#include "marketdata/CodeInfo.h"
#include "marketdata/TradeSide.h"
#include "outside/barfetch/KDataClient.h"
#include "outside/barfetch/KDataInterface.h"
#include "platform/core/Clock.h"
#include "platform/core/Messages.h"
#include "platform/core/Paths.h"
#include "testsupport/TempProgramFolder.h"
#include "testsupport/CStringPrinter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <initializer_list>
#include <cstring>
#include <map>
#include <set>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pxr9::marketdata::testing {

// A feed library that keeps every request it is given.
class RecordingFeed final : public IKDataInterface
{
public:
    int Init(IKDataCallBack* callBack, const FeedServerList*) override;
    int ReqMarket(const MarketListRequest* request) override;
    int ReqZiXuan(const ZiXuanRequest* request) override;
    int ReqUptrend(const UptrendRequest* request) override;
    int ReqKLine(const KLineRequest* request) override;
    int ReqTick(const TickRequest* request) override;
    int ReqCancel(const CancelRequest* request) override;
    int Login(const wchar_t* userName) override;
    int Exit() override;
    int ClearData(const ClearDataRequest* request) override;
    int Subscribe(const SubscriptionRequest* request) override;
    // It connects to no server.
    int GetConnectedServer(FeedServerEntry*) override { return 0; }

    IKDataCallBack* callBack = nullptr;
    std::vector<MarketListRequest> markets;
    std::vector<std::vector<ZiXuanCodePair>> ziXuans; // the pairs of each watch-list request
    std::vector<std::int32_t> ziXuanIds;
    std::vector<UptrendRequest> uptrends;
    std::vector<KLineRequest> klines;
    std::vector<TickRequest> ticks;
    std::vector<CancelRequest> cancels;
    std::vector<std::wstring> logins;
    std::vector<ClearDataRequest> clears;
    std::vector<std::vector<std::int32_t>> subscriptions;
    std::atomic<int> exits{0}; // a feed restart exits on its own thread
};

// A trade side the tests fill with symbols and products.
class FakeTradeSide final : public ITradeSide
{
public:
    std::optional<TradeSymbolSummary> GetSymbolInfo(int codeId) const override;
    // The name of `showNames` for the code; empty when it has none.
    std::optional<CString> GetShowName(int codeId) const override;
    std::optional<TradeProductPricing> GetProductPricing(int codeId) const override;
    // Rises with every SetProduct, RemoveProduct and ClearProducts, as the real trade side's does
    // with every change of its symbol records.
    std::uint64_t GetPricingGeneration() const override { return m_pricingGeneration.load(); }
    int GetSubscriptionCrossCode(int codeId) const override;
    CString GetAccountCurrency() const override { return accountCurrency; }
    bool IsLockSymbolKnown(int codeId) const override { return lockAll || lockSymbols.contains(codeId); }
    bool HasLockSymbolEntry(int codeId) const override { return lockAll || lockSymbols.contains(codeId); }
    int GetDisplayDigits(int codeId) const override;
    CString FormatContractName(const CString& englishName) const override;
    // Both feed libraries' threads hand their server times at once, as to the trade store.
    void SetServerTime(std::int64_t serverTime) override;
    std::optional<int> FindUsdCross(const CString& currency, bool& inverted) const override;
    std::optional<double> GetGroupProfitRate() const override { return groupProfitRate; }
    std::optional<int> GetCodeIdByTradeName(const CString& name) const override;
    // An enabled, fully tradable symbol whose code is not among `closedForOpening`.
    bool CanOpen(int codeId) const override;

    // Makes the code an enabled trade symbol.
    void Enable(int codeId, CString displayName = {});
    // The pricing of the code's product (the products' symbol records).
    void SetProduct(int codeId, const TradeProductPricing& pricing);
    void RemoveProduct(int codeId);
    void ClearProducts();

    std::map<int, TradeSymbolSummary> symbols;
    std::map<int, CString> showNames;
    std::map<int, int> crossCodes;
    std::map<int, int> displayDigits;
    std::map<std::wstring, std::wstring> contractNames;
    std::set<int> lockSymbols;
    bool lockAll = true;
    CString accountCurrency = L"USD";
    std::map<std::wstring, std::pair<int, bool>> usdCrosses; // currency -> (code id, inverted)
    std::optional<double> groupProfitRate;
    std::map<std::wstring, int> tradeNames; // trade symbol name -> quote code
    std::set<int> closedForOpening;         // outside their hours or validity

    // The server times handed so far, in their order.
    [[nodiscard]] std::vector<std::int64_t> ServerTimes() const;

private:
    std::map<int, TradeProductPricing> m_products;
    std::atomic<std::uint64_t> m_pricingGeneration{0};
    mutable std::mutex m_serverTimesMutex;
    std::vector<std::int64_t> m_serverTimes;
};

// A window that records the WM_DATA_NOTIFY posts it receives (read them after Pump()).
class RecordingWindow final : public core::IMessageTarget
{
public:
    struct Notice
    {
        WPARAM kind;
        LPARAM lParam;
        bool operator==(const Notice&) const = default;
    };

    RecordingWindow();
    ~RecordingWindow();
    RecordingWindow(const RecordingWindow&) = delete;
    RecordingWindow& operator=(const RecordingWindow&) = delete;

    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    [[nodiscard]] HWND Handle() const { return m_hWnd; }
    // The notices of one kind, in arrival order.
    [[nodiscard]] std::vector<LPARAM> Of(WPARAM kind) const;
    [[nodiscard]] int Count(WPARAM kind) const { return static_cast<int>(Of(kind).size()); }

    std::vector<Notice> notices;
    std::vector<std::pair<WPARAM, std::int32_t>> loadingCodes; // DN_KLINE_LOADING payload code ids

private:
    HWND m_hWnd;
};

// Delivers every queued message.
void Pump();

// Feed client options for tests against a broker on loopback: quick reconnects and keep-alives.
barfetch::KDataClientOptions FastFeedOptions(barfetch::LibraryRole role);

// Fresh program folder, manual clock, message system and market-data singletons for one test.
class MarketSandbox
{
public:
    enum class ClockKind
    {
        Manual, // time stands still until the test advances it
        System, // real time shifted to the middle of the broker's trading day, for tests against real connections
    };

    explicit MarketSandbox(ClockKind clockKind = ClockKind::Manual);
    ~MarketSandbox();
    MarketSandbox(const MarketSandbox&) = delete;
    MarketSandbox& operator=(const MarketSandbox&) = delete;

    // Writes a file below the program folder (creating folders).
    void Write(const std::string& relative, const std::string& bytes) const { m_folder.Write(relative, bytes); }
    [[nodiscard]] std::filesystem::path Path(const std::string& relative) const { return m_folder.Path(relative); }
    // Writes the brand's client settings file and reloads the kept client settings.
    void WriteClientSettings(const std::string& iniText) const;
    // Sets the quote-server clock (and the wall clock) to t.
    void SetServerTime(std::uint32_t t);
    // The code trades 09:00 to 15:00 UTC all year, and minute times count from the day itself
    // ("uptrend-1day=0"). Call it after the dictionary delivery.
    void UseDaySession(int codeId) const;

    std::optional<core::ManualClock> clock;       // empty on the system clock
    std::optional<core::WallClockShift> dayShift; // on the system clock: to the middle of the trading day
    RecordingFeed history;
    RecordingFeed market;
    FakeTradeSide tradeSide;

private:
    core::testing::TempProgramFolder m_folder{"pxr9-md"};
};

// Builders of feed records.
[[nodiscard]] DictRecord MakeDictRecord(int codeId, int categoryKey, const std::u16string& code,
                                        const std::u16string& english, const std::u16string& simplified = u"",
                                        int digits = 2);
// A live quote of a code with the category key's market kind.
[[nodiscard]] MarketInfo MakeQuote(int codeId, int categoryKey, float price, std::int32_t time);
// A chart's first read of the code's bars, which asks the feed for them: from then on the K-line
// store keeps the code and live quotes move its bars.
void AskKLines(int codeId);
// A formula definition with its parameters' defaults (bounds 1 to 1000).
struct FormulaParam
{
    const wchar_t* name;
    float value;
};
[[nodiscard]] std::unique_ptr<CFormularContent> MakeFormula(const CString& name, const CString& text,
                                                            std::initializer_list<FormulaParam> params = {});
// Adds such a definition to the K-line store's working list.
void AddFormula(const CString& name, const CString& text, std::initializer_list<FormulaParam> params = {});
// Adds "VOL" (volume sticks and their 5-period average) and "MACD" (its two lines and sticks).
void AddVolumeAndMacdFormulas();
// Applies records as the feed's dictionary delivery.
void DeliverDict(const std::vector<DictRecord>& records);
// A delivery block (header followed by items), as the feed hands it over.
template <class Header, class Item>
std::vector<unsigned char> Block(const Header& header, const std::vector<Item>& items)
{
    std::vector<unsigned char> block(sizeof(Header) + items.size() * sizeof(Item));
    std::memcpy(block.data(), &header, sizeof(Header));
    if (!items.empty())
        std::memcpy(block.data() + sizeof(Header), items.data(), items.size() * sizeof(Item));
    return block;
}
template <class Header>
const Header& As(const std::vector<unsigned char>& block)
{
    return *reinterpret_cast<const Header*>(block.data());
}

// Code ids whose bytes are the code's characters ("XAU" -> 0x554158).
[[nodiscard]] constexpr int CodeIdOf(char a, char b, char c)
{
    return static_cast<unsigned char>(a) | static_cast<unsigned char>(b) << 8 | static_cast<unsigned char>(c) << 16;
}

// UTC seconds of a date and time.
[[nodiscard]] std::int64_t Utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

} // namespace pxr9::marketdata::testing
