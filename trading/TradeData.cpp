/*
 * Holds the state of one trade login: the account, user and group records, the command queue, the
 * products, the position, order and deal book, the holidays and the settings. Commands pushed here
 * wait in arrival order until the dispatcher pops them and stores their content back through the
 * setters. The queue and the window list share m_storeLock and the group currency has its own
 * lock, while the other members are used here without one. Product lookups and setting files are
 * delegated, and this class keeps the links between them consistent, such as rows to products and
 * the group profit product to its quotes.
 */
#include "trading/TradeData.h"

#include "foundation/ConfigLogin.h"
#include "foundation/DataBase.h"
#include "foundation/SyncObjectGuard.h"
#include "foundation/TextConvert.h"
#include "marketdata/CodeKey.h"
#include "marketdata/DataNotifyKinds.h"
#include "marketdata/DeepReportData.h"
#include "platform/core/Clock.h"
#include "trading/GroupType.h"
#include "trading/SymbolFields.h"

#include <algorithm>

namespace {

// Gives access to the pointer without creating the store, which lets DestroyInstance and
// RemoveWndIfAlive work when there is none.
std::unique_ptr<CTradeData>& Instance()
{
    static std::unique_ptr<CTradeData> instance;
    return instance;
}

} // namespace

CTradeData* CTradeData::GetInstance()
{
    auto& instance = Instance();
    if (!instance)
        instance = std::make_unique<CTradeData>();
    return instance.get();
}

// Pointers handed out earlier dangle after this, and a later GetInstance builds a new, empty
// store.
void CTradeData::DestroyInstance()
{
    Instance().reset();
}

CTradeData::CTradeData()
{
    pxr9::marketdata::SetTradeSide(&m_tradeSide);
    pxr9::marketdata::SetTradeSchedules(&m_schedules);
}

// The market data side holds plain addresses of two members, so they are withdrawn here, before
// the members are destroyed.
CTradeData::~CTradeData()
{
    pxr9::marketdata::SetTradeSchedules(nullptr);
    pxr9::marketdata::SetTradeSide(nullptr);
}

void CTradeData::StartAccountSwitch(const CString& loginAccount)
{
    m_account = {};
    m_user = {};
    // Goes through SetGroup so that the locked currency copy is emptied together with the group
    // record.
    SetGroup({});
    m_loginAccount = loginAccount;
}

// The currency is kept a second time under its own lock, so GetGroupCurrency never has to read
// m_group. Change the group only through here, or the two drift apart.
void CTradeData::SetGroup(const PXR9_GROUP_INFO& group)
{
    m_group = group;
    std::lock_guard lock(m_currencyLock);
    m_groupCurrency = CString(group.currency.Get());
}

CString CTradeData::GetGroupCurrency() const
{
    std::lock_guard lock(m_currencyLock);
    return m_groupCurrency;
}

void CTradeData::PushCommand(std::unique_ptr<pxr9::CCommand> command)
{
    SyncObjectGuard guard(m_storeLock);
    m_commands.Push(std::move(command));
}

// Hands ownership to the caller. The result of Pop is not passed on, so a null pointer is the sign
// of an empty queue.
std::unique_ptr<pxr9::CCommand> CTradeData::PopCommand()
{
    SyncObjectGuard guard(m_storeLock);
    std::unique_ptr<pxr9::CCommand> command;
    m_commands.Pop(command);
    return command;
}

// The lock is held over the whole drain, so no command can be pushed in between. Each one is freed
// before the next is taken.
void CTradeData::DiscardCommands()
{
    SyncObjectGuard guard(m_storeLock);
    std::unique_ptr<pxr9::CCommand> command;
    while (m_commands.Pop(command))
        command.reset();
}

// Zero counts as no time and leaves the last pair in place. Time and tick are stored together
// because the tick marks when the time was received; it counts milliseconds and wraps after about
// 49.7 days, so differences must be taken unsigned.
void CTradeData::SetServerTime(std::int64_t serverTime)
{
    if (serverTime == 0)
        return;
    m_serverTime = serverTime;
    m_serverTimeTick = GetTickCount();
}

// Resets only these counters and flags, not the lists. The company id goes back to 1, not 0.
bool CTradeData::Reset()
{
    m_dFloatingProfitTotal = 0;
    m_dMarginTotal = 0;
    m_nLastServerTime = 0;
    m_nFirstServerTime = 0;
    m_manualLogin = 0;
    m_dictArrived = 0;
    m_companyId = 1;
    return true;
}

void CTradeData::ClearSession()
{
    pxr9::trading::SetGroupTypeKnown(false);
    m_dFloatingProfitTotal = 0;
    m_dMarginTotal = 0;
    // The product totals are the sums of the rows: they go with them, so a row added again by the
    // next fill is never counted twice.
    m_book.ClearPositionRows();
    m_book.ClearProductInfos();
    // Calls the member rather than m_products.Clear, so the group profit product and its quotes
    // are let go too.
    ClearProducts();
    m_book.ClearDeals();
    m_holidays.Clear();
    m_requests.Clear();
    m_book.ClearOrders();
    m_products.ClearAliases();
    m_marginLevels.Clear();
    m_nTodayDealSize = 0;
    m_nTodayDealTotal = 0;
    m_nDayListTime = 0;
}

// Also drops the positions, which ClearSession leaves in the book.
void CTradeData::ClearAll()
{
    ClearSession();
    m_book.ClearPositions();
    m_book.ClearProductInfos();
}

// Duplicates are not checked: a window added twice gets each notification twice, though one
// RemoveWnd erases both entries.
void CTradeData::AddWnd(HWND hWnd)
{
    SyncObjectGuard guard(m_storeLock);
    m_wnds.push_back(hWnd);
}

void CTradeData::RemoveWnd(HWND hWnd)
{
    SyncObjectGuard guard(m_storeLock);
    std::erase(m_wnds, hWnd);
}

// Looks at the pointer directly, because GetInstance would create a new store for a window that
// closes after DestroyInstance.
void CTradeData::RemoveWndIfAlive(HWND hWnd)
{
    if (const std::unique_ptr<CTradeData>& instance = Instance())
        instance->RemoveWnd(hWnd);
}

bool CTradeData::IsWndRegistered(HWND hWnd) const
{
    SyncObjectGuard guard(m_storeLock);
    return std::find(m_wnds.begin(), m_wnds.end(), hWnd) != m_wnds.end();
}

void CTradeData::NotifyWnds(WPARAM kind, LPARAM lParam) const
{
    SyncObjectGuard guard(m_storeLock);
    // PostMessage only queues, so no window procedure runs while the lock is held. Each window
    // gets the same lParam, so it must not carry something a receiver would free.
    for (HWND hWnd : m_wnds)
        PostMessage(hWnd, WM_DATA_NOTIFY, kind, lParam);
}

// Returns the id itself when it is in the list, otherwise 0.
std::uint32_t CTradeData::FindAccount(std::uint32_t accountId) const
{
    for (const PXR9_ACCOUNT_INFO& account : m_accounts)
        if (account.AccID == accountId)
            return accountId;
    return 0;
}

// Overwrites field by field, so fields not named here keep their earlier values.
void CTradeData::SetAccountFromItem(const CItemAccout& item)
{
    // The id too: every list page and order request of the login names the account by it.
    m_account.AccID = item.GetID();
    m_account.UserID = item.GetUserID();
    m_account.GroupID = item.GetGroupID();
    m_account.Enable = item.GetEnable();
    m_account.CloseOnly = item.IsCloseOnly() ? 1 : 0;
    m_account.Balance = item.GetBalance();
    m_account.Credit = item.GetCredit();
    m_account.Bonus = item.GetBonus();
    m_account.Equity = item.GetEquity();
    m_account.Margin = item.GetMargin();
    m_account.FreeMargin = item.GetFreeMargin();
    m_account.MarginLevel = item.GetMarginLevel();
    m_account.Status = item.GetStatus();
    m_account.LastDealID = item.GetLastDealID();
}

void CTradeData::SetUserFromItem(const CItemUser& item)
{
    m_user = TradeUserRecord::FromItem(item);
}

int CTradeData::UpdateProductFromSymbol(const PXR9_DATA_SYMBOL& record)
{
    m_products.UpdateProductFromSymbol(record);
    return 1;
}

int CTradeData::DeleteProductBySymbolId(std::uint32_t symbolId)
{
    const TradeProductPtr removed = m_products.DeleteProductBySymbolId(symbolId);
    if (!removed)
        return 0;
    // Without this the store would go on holding the deleted product and following its quotes.
    if (removed == m_groupProfitProduct)
        SetGroupProfitProduct(nullptr);
    return 1;
}

void CTradeData::ClearProducts()
{
    m_products.Clear();
    SetGroupProfitProduct(nullptr);
}

void CTradeData::SetGroupProfitProduct(TradeProductPtr product)
{
    m_groupProfitProduct = std::move(product);
    if (m_groupProfitProduct)
        m_groupProfitQuotes.Follow(KeyToId(m_groupProfitProduct->source));
    else
        m_groupProfitQuotes.Release();
}

TradeProductPtr CTradeData::GetProductByKeyText(const CString& key) const
{
    return m_products.GetProduct(CStringToAnsi(key));
}

TradeProductPtr CTradeData::GetProductByName(const std::string& name) const
{
    return m_products.GetProductByTradeName(AnsiToCString(name));
}

// Tries the order's symbol as it stands first, then its translated name as a trade name. The
// result is null if both fail.
TradeProductPtr CTradeData::GetProductOfOrder(const PXR9_DATA_ORDER& order) const
{
    const CString symbol(order.symbol.Get());
    if (TradeProductPtr product = m_products.GetProductBySymbolName(symbol))
        return product;
    return GetProductByName(TranslateName(CStringToAnsi(symbol)));
}

int CTradeData::GetCodeIdBySymbolName(const CString& name) const
{
    const TradeProductPtr product = m_products.GetProductBySymbolName(name);
    return product ? product->codeId : 0;
}

bool CTradeData::FindUsdCross(const CString& currency, int& codeId, bool* inverted) const
{
    return m_products.FindUsdCross(currency, codeId, inverted);
}

// Links rows that have no product yet, with the same two lookups as GetProductOfOrder. Rows still
// without a match stay unlinked and are tried again on the next call.
void CTradeData::LinkRowsToProducts()
{
    for (const auto& [id, row] : m_book.GetPositionRows()) {
        if (row->product)
            continue;
        const std::string code = row->row.code.Get();
        TradeProductPtr product = m_products.GetProductBySymbolName(AnsiToCString(code));
        if (!product)
            product = GetProductByName(TranslateName(code));
        if (product) {
            // Both pointers are set together: the raw one in the inner row is valid only as long
            // as the owning one beside it holds the product.
            row->product = product;
            row->row.product = product.get();
        }
    }
}

// Built anew on each call from the current login, so after a change of user the next load or save
// uses that user's name.
pxr9::trading::TradeSettingFiles CTradeData::SettingFiles() const
{
    return pxr9::trading::TradeSettingFiles(pxr9::foundation::CurrentLogin().GetUserName());
}

bool CTradeData::LoadTradeSetting()
{
    return SettingFiles().LoadTradeSetting(m_tradeSettings);
}

// False means that nothing could be loaded and the defaults were put in place and saved. The whole
// record is replaced, so nothing of a failed load remains.
bool CTradeData::LoadTradeSettingOrDefaults()
{
    if (LoadTradeSetting())
        return true;
    m_tradeSettings = kDefaultTradeSettings;
    SaveTradeSetting();
    return false;
}

void CTradeData::SaveTradeSetting() const
{
    SettingFiles().SaveTradeSetting(m_tradeSettings);
}

void CTradeData::SaveOrderHands(double lots, const CString& product) const
{
    SettingFiles().SaveOrderHands(lots, product);
}

void CTradeData::SaveOrderBand(int range, const CString& product) const
{
    SettingFiles().SaveOrderBand(range, product);
}

void CTradeData::SaveOrderDigits(const std::vector<pxr9::trading::OrderDigits>& products) const
{
    SettingFiles().SaveOrderDigits(products);
}

bool CTradeData::GetOrderDigits(const CString& product, int& digits, int& pips) const
{
    return SettingFiles().GetOrderDigits(product, digits, pips);
}

void CTradeData::AddOrUpdateHoliday(const PXR9_HOLIDAY_INFO& holiday)
{
    // Windows are told only when AddOrUpdate returns true, and through the market data store's
    // list rather than m_wnds.
    if (m_holidays.AddOrUpdate(holiday))
        CDeepReportData::GetInstance()->NotifyWnds(DN_TRADE_SYMBOLS, 0);
}
