#pragma once
// CTradeData: the trade-side store. The gateway library pushes every decoded command into its
// queue on the library's thread; the command dispatch pops them on the UI thread, stores what they
// carry here and lets the store tell the registered windows (WM_DATA_NOTIFY with the trade kinds
// below). The store holds the login's account, user and group records, the account list, the trade
// products, positions, rows, orders, deals, pending requests, trade settings, margin levels,
// holidays and trade times, and answers the symbol questions of every trade window.
//
// Records that windows may still hold (products, rows, orders, deals, holidays) are shared: the
// store hands out shared pointers, and a record lives as long as anyone holds it.
//
// Threads: PushCommand runs on the gateway thread, SetServerTime on the feed thread; the margin
// levels have their own lock; everything else is UI thread only. Lock order: the store lock, then
// the queue's own lock.

#include "foundation/MyCriticalSection.h"
#include "foundation/SyncQueue.h"
#include "marketdata/QuoteSubscription.h"
#include "outside/qkconnect/AccountRecords.h"
#include "outside/qkconnect/SymbolRecords.h"
#include "outside/qkconnect/TradeDataBase.h"
#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"
#include "trading/GatewaySessionValues.h"
#include "trading/HolidayTable.h"
#include "trading/MarginLevelTable.h"
#include "trading/PositionBook.h"
#include "trading/ProductTable.h"
#include "trading/RequestTable.h"
#include "trading/TradeScheduleLink.h"
#include "trading/TradeSettingFiles.h"
#include "trading/TradeSideLink.h"
#include "trading/TradeTimeTable.h"
#include "trading/TradeUserRecord.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

// Trade change kinds (wParam of WM_DATA_NOTIFY), posted by CTradeData::NotifyWnds from the UI
// thread to every registered window.
enum TradeNotifyKind : WPARAM
{
    TDN_SYMBOL_UPDATE = 0x98,    // lParam symbol id
    TDN_SYMBOL_ADD = 0x99,       // lParam symbol id
    TDN_SYMBOL_DELETE = 0x9a,    // lParam 0
    TDN_TRADETIME_UPDATE = 0x9b, // lParam trade-time id
    TDN_TRADETIME_ADD = 0x9c,    // lParam trade-time id
    TDN_TRADETIME_DELETE = 0x9d, // lParam trade-time id
    TDN_HOLIDAY_UPDATE = 0x9e,   // lParam holiday id
    TDN_HOLIDAY_ADD = 0x9f,      // lParam holiday id
    TDN_ACCOUNT_UPDATE = 0xae,   // lParam 0: group, current account or balance changed
};

class CTradeData final : public CTradeDataBase
{
public:
    // The store, created on first use (first called on the UI thread).
    [[nodiscard]] static CTradeData* GetInstance();
    // Deletes the store; the next GetInstance creates a fresh one.
    static void DestroyInstance();

    CTradeData();
    ~CTradeData() override;
    CTradeData(const CTradeData&) = delete;
    CTradeData& operator=(const CTradeData&) = delete;

    // Command queue.
    void PushCommand(std::unique_ptr<pxr9::CCommand> command) override;
    std::unique_ptr<pxr9::CCommand> PopCommand() override;
    // Deletes every queued command (those of a trade connection that was closed).
    void DiscardCommands();

    // The quote server's time (0 is ignored); read with the tick it arrived at.
    void SetServerTime(std::int64_t serverTime);
    [[nodiscard]] std::int64_t GetServerTime() const { return m_serverTime; }
    [[nodiscard]] std::uint32_t GetServerTimeTick() const { return m_serverTimeTick; }

    // Clears the totals and the server times, the manual-login flag and sets the company id to 1.
    bool Reset();
    // Clears what belongs to one login (see ClearSession), then the positions and their totals.
    void ClearAll();
    // Clears rows, products, deals, holidays, requests, orders, aliases, margin levels and today's
    // deal totals; positions, trade times, the account, user and group records stay.
    void ClearSession();

    // Windows told of trade changes (registration order; duplicates kept until removed).
    void AddWnd(HWND hWnd);
    // Stops the notices to a window (every registration of it).
    void RemoveWnd(HWND hWnd);
    // RemoveWnd on the store when it exists: a window destroyed after the store (at exit) makes no
    // new one. For the windows' OnDestroy.
    static void RemoveWndIfAlive(HWND hWnd);
    // Whether the window is told of trade changes.
    [[nodiscard]] bool IsWndRegistered(HWND hWnd) const;
    void NotifyWnds(WPARAM kind, LPARAM lParam) const;

    // Session values the gateway library hands over from its answers (its thread).
    void SetSessionText1(const CString& text) override { m_gatewayValues.SetText1(text); }
    void SetSessionText4(const CString& text) override { m_gatewayValues.SetText4(text); }
    void SetSessionValue(std::int32_t value) override { m_gatewayValues.SetValue(value); }
    void SetSessionFlagA(std::uint8_t flag) override { m_gatewayValues.SetFlagA(flag); }
    void SetSessionFlagB(std::uint8_t flag) override { m_gatewayValues.SetFlagB(flag); }
    [[nodiscard]] pxr9::trading::SessionValues GetGatewaySessionValues() const { return m_gatewayValues.Get(); }

    // Session values.
    [[nodiscard]] CString GetLoginAccount() const { return m_loginAccount; }
    void SetLoginAccount(const CString& account) { m_loginAccount = account; }
    void SetPassword(const CString& password) { m_password = password; }
    [[nodiscard]] const CString& GetPassword() const { return m_password; }
    [[nodiscard]] CString GetSessionToken() const { return m_sessionToken; }
    // Copies for the web report window's sign-on text and its "AccountSessionID".
    [[nodiscard]] CString GetLoginPassword() const { return m_password; }
    [[nodiscard]] CString GetSessionText() const { return m_sessionToken; }
    void SetSessionToken(const CString& token) { m_sessionToken = token; }
    [[nodiscard]] CString GetCompanyCode() const { return m_companyCode; }
    [[nodiscard]] int GetCompanyId() const { return m_companyId; }
    void SetCompanyId(int companyId) { m_companyId = companyId; }

    // The quote board's block set-up (block name -> the block's code ids in order), copied in by the
    // quote board so that it outlives the board's own lists.
    using BlockMap = std::map<CString, std::vector<int>>;
    void SetBlockMap(const BlockMap& blocks) { m_blockMap = blocks; }
    [[nodiscard]] const BlockMap& GetBlockMap() const { return m_blockMap; }
    [[nodiscard]] std::uint8_t GetManualLoginFlag() const { return m_manualLogin; }
    void SetManualLoginFlag(std::uint8_t flag) { m_manualLogin = flag; }
    // The quote dictionary has arrived since the last Reset.
    [[nodiscard]] bool IsDictArrived() const { return m_dictArrived != 0; }
    void SetDictArrived() { m_dictArrived = 1; }

    // Account, user and group.
    [[nodiscard]] PXR9_ACCOUNT_INFO& GetAccount() { return m_account; }
    [[nodiscard]] const PXR9_ACCOUNT_INFO& GetAccount() const { return m_account; }
    [[nodiscard]] TradeUserRecord& GetUser() { return m_user; }
    [[nodiscard]] const PXR9_GROUP_INFO& GetGroup() const { return m_group; }
    void SetGroup(const PXR9_GROUP_INFO& group);
    // The group's currency; readable from any thread.
    [[nodiscard]] CString GetGroupCurrency() const;
    [[nodiscard]] std::vector<PXR9_ACCOUNT_INFO>& GetAccountList() { return m_accounts; }
    [[nodiscard]] int GetAccountGroupID() const { return static_cast<int>(m_account.GroupID); }
    // The id when an account of the list has it, else 0.
    [[nodiscard]] std::uint32_t FindAccount(std::uint32_t accountId) const;
    void SetAccountFromItem(const CItemAccout& item);
    void SetUserFromItem(const CItemUser& item);
    // An account switch: the account, user and group records of the account before are forgotten,
    // and the account switched to is the one being logged in until its login answers.
    void StartAccountSwitch(const CString& loginAccount);

    // Products, aliases and symbol lookups.
    [[nodiscard]] pxr9::trading::ProductTable& Products() { return m_products; }
    [[nodiscard]] const pxr9::trading::ProductTable& Products() const { return m_products; }
    void AddProduct(const TradeProductPtr& product) { m_products.AddProduct(product); }
    int UpdateProductFromSymbol(const PXR9_DATA_SYMBOL& record);
    int DeleteProductBySymbolId(std::uint32_t symbolId);
    void ClearProducts();
    void AddAlias(const std::string& name, const std::string& displayName) { m_products.AddAlias(name, displayName); }
    [[nodiscard]] std::string TranslateName(const std::string& name) const { return m_products.TranslateName(name); }
    [[nodiscard]] std::string TranslateNameBack(const std::string& name) const
    {
        return m_products.TranslateNameBack(name);
    }
    [[nodiscard]] TradeProductPtr GetProduct(const std::string& key) const { return m_products.GetProduct(key); }
    [[nodiscard]] TradeProductPtr GetProductByKeyText(const CString& key) const;
    [[nodiscard]] TradeProductPtr GetProductByTradeName(const CString& text) const
    {
        return m_products.GetProductByTradeName(text);
    }
    [[nodiscard]] TradeProductPtr GetProductByName(const std::string& name) const;
    [[nodiscard]] TradeProductPtr GetProductBySymbolName(const CString& name) const
    {
        return m_products.GetProductBySymbolName(name);
    }
    // The product a pending order is on: by its symbol name, else by its translated trade name.
    [[nodiscard]] TradeProductPtr GetProductOfOrder(const PXR9_DATA_ORDER& order) const;
    [[nodiscard]] int GetCodeIdBySymbolName(const CString& name) const;
    [[nodiscard]] TradeProductPtr GetProductByCurrencyPair(const CString& pair) const
    {
        return m_products.GetProductByCurrencyPair(pair);
    }
    [[nodiscard]] TradeProductPtr GetFirstEnabledProduct() const { return m_products.GetFirstEnabledProduct(); }
    bool FindUsdCross(const CString& currency, int& codeId, bool* inverted) const;
    [[nodiscard]] TradeProductPtr GetGroupProfitProduct() const { return m_groupProfitProduct; }
    // The product whose price converts USD into the account's currency (none for a USD account):
    // its quotes stay subscribed while the store holds it, as no window need show it.
    void SetGroupProfitProduct(TradeProductPtr product);
    // Attaches every row without a product to the product of its code (not to its row list).
    void LinkRowsToProducts();

    // Positions, rows, orders, deals and per-product totals.
    [[nodiscard]] pxr9::trading::PositionBook& Book() { return m_book; }
    [[nodiscard]] const pxr9::trading::PositionBook& Book() const { return m_book; }

    // Requests.
    void AddRequest(const TradeRequestRecord& record) { m_requests.AddRequest(record); }
    [[nodiscard]] pxr9::trading::RequestTable& Requests() { return m_requests; }

    // Totals of the position rows.
    double m_dFloatingProfitTotal = 0;
    double m_dMarginTotal = 0;
    // Server times of the gateway (seconds).
    std::int64_t m_nLastServerTime = 0;
    std::int64_t m_nFirstServerTime = 0;
    // Today's deal totals of the last deal page.
    std::int32_t m_nTodayDealSize = 0;
    std::int32_t m_nTodayDealTotal = 0;
    // The day-list time: the gateway's server time when today's deal list came (UTC seconds); the
    // contract specifications show its time of day as the daily settlement. 0 while unknown.
    std::int64_t m_nDayListTime = 0;
    // 1 once the group symbol list of the login was loaded.
    std::uint8_t m_bySymbolsLoaded = 0;
    // The five trade settings.
    TradeSettings m_tradeSettings;

    // Trade settings files of the current login account.
    bool LoadTradeSetting();
    // LoadTradeSetting; without a settings file the defaults (kDefaultTradeSettings) are taken
    // and saved. True when the file was there.
    bool LoadTradeSettingOrDefaults();
    void SaveTradeSetting() const;
    void SaveOrderHands(double lots, const CString& product) const;
    void SaveOrderBand(int range, const CString& product) const;
    void SaveOrderDigits(const std::vector<pxr9::trading::OrderDigits>& products) const;
    bool GetOrderDigits(const CString& product, int& digits, int& pips) const;

    // Margin levels, holidays and trade times.
    [[nodiscard]] pxr9::trading::MarginLevelTable& MarginLevels() { return m_marginLevels; }
    [[nodiscard]] const pxr9::trading::MarginLevelTable& MarginLevels() const { return m_marginLevels; }
    [[nodiscard]] pxr9::trading::HolidayTable& Holidays() { return m_holidays; }
    [[nodiscard]] const pxr9::trading::HolidayTable& Holidays() const { return m_holidays; }
    [[nodiscard]] pxr9::trading::TradeTimeTable& TradeTimes() { return m_tradeTimes; }
    [[nodiscard]] const pxr9::trading::TradeTimeTable& TradeTimes() const { return m_tradeTimes; }
    // Stores a holiday; overwriting a known one posts DN_TRADE_SYMBOLS to the depth-report windows.
    void AddOrUpdateHoliday(const PXR9_HOLIDAY_INFO& holiday);

private:
    [[nodiscard]] pxr9::trading::TradeSettingFiles SettingFiles() const;

    CSyncQueue<std::unique_ptr<pxr9::CCommand>> m_commands;
    mutable CMyCriticalSection m_storeLock; // the queue operations and the window list
    std::vector<HWND> m_wnds;

    std::atomic<std::int64_t> m_serverTime{0};
    std::atomic<std::uint32_t> m_serverTimeTick{0};

    pxr9::trading::GatewaySessionValues m_gatewayValues;
    CString m_loginAccount;
    CString m_password;
    CString m_sessionToken;
    CString m_companyCode = L"QK";
    int m_companyId = 1;
    std::uint8_t m_manualLogin = 0;
    std::uint8_t m_dictArrived = 0;
    BlockMap m_blockMap;

    PXR9_ACCOUNT_INFO m_account;
    TradeUserRecord m_user;
    PXR9_GROUP_INFO m_group;
    mutable std::mutex m_currencyLock; // m_groupCurrency, read by the market-data threads
    CString m_groupCurrency;
    std::vector<PXR9_ACCOUNT_INFO> m_accounts;

    pxr9::trading::ProductTable m_products;
    TradeProductPtr m_groupProfitProduct;
    pxr9::marketdata::QuoteSubscription m_groupProfitQuotes; // of m_groupProfitProduct
    pxr9::trading::PositionBook m_book;
    pxr9::trading::RequestTable m_requests;
    pxr9::trading::MarginLevelTable m_marginLevels;
    pxr9::trading::HolidayTable m_holidays;
    pxr9::trading::TradeTimeTable m_tradeTimes;
    pxr9::trading::TradeSideLink m_tradeSide{*this};     // installed for market data while the store lives
    pxr9::trading::TradeScheduleLink m_schedules{*this}; // likewise
};
