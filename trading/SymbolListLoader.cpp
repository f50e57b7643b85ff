/*
 * Brings a login's symbol and trade-time lists into the trade store, from the stored copies when
 * they match the announced versions and otherwise page by page from the server. OnLoginInfo clears
 * the paging state, OnListVersion tries the stored copies and requests what is missing, and the
 * page handlers ask for the next page and save a complete list. Pages may arrive before the
 * versions: the flags in m_state and the static buffers of the two answer classes carry the
 * progress between the handlers. Symbols from both sources pass through LoadAllSymbol, whose last
 * call finishes the loading.
 */
#include "trading/SymbolListLoader.h"

#include "foundation/RunLog.h"
#include "foundation/TextConvert.h"
#include "marketdata/CodeKey.h"
#include "marketdata/Data.h"
#include "marketdata/DataNotifyKinds.h"
#include "marketdata/DeepReportData.h"
#include "marketdata/KLineData.h"
#include "outside/stashbook/Stashbook.h"
#include "platform/core/Paths.h"
#include "trading/DealNotifier.h"
#include "trading/InterfaceLockSymbol.h"
#include "trading/InterfaceSymbol.h"
#include "trading/PositionProcessor.h"
#include "trading/ProductDataRefresher.h"
#include "trading/StoredTradeLists.h"
#include "trading/SymbolFields.h"
#include "trading/SymbolQueries.h"
#include "trading/TradeData.h"
#include "trading/TradeProductParams.h"

namespace pxr9::trading {

namespace {

constexpr std::uint8_t kTypeValidityWindow = 2;

template <class ListCmd>
qkconnect::ProtocolListHeader BufferHeader()
{
    return qkconnect::ReadProtocolListHeader(ListCmd::m_s_pList);
}

// The page buffer's list bytes: the length its header names, when the buffer holds that many.
template <class ListCmd>
std::span<const std::uint8_t> PageBufferBytes()
{
    const auto& buffer = ListCmd::m_s_pList;
    // The header's length is checked against the buffer before the span is made; the empty span
    // tells the save methods that there is nothing to store.
    const std::uint32_t length = BufferHeader<ListCmd>().length;
    if (length == 0 || length > buffer.size())
        return {};
    return std::span<const std::uint8_t>(buffer.data(), length);
}

// How a symbol's record is logged: from the stored list or from a page of the broker's list.
enum class SymbolLogForm
{
    Stored,
    Page
};

// The fields both forms log after the symbol's source, the pips ratio under the form's own label.
CString SymbolFieldsText(const PXR9_DATA_SYMBOL& symbol, const wchar_t* pipsLabel, const CString& displayName)
{
    // A record without volumes logs 0.00 as its MlVolume; front() on an empty vector would be
    // undefined.
    const std::vector<double> volumes = symbol.volumes.Get();
    CString fields;
    fields.Format(L"Enable = %d ,Digits = %d ,%s = %d, Tradable = %d, Contract = %u, MlVolume = %.2f, uRange_ = %u, "
                  L"DipName = %s, StopLevel = %u, MaxStopL = %u, type = %d, uTradeState = %d,starttime=%lld, "
                  L"endtime=%lld , strBaseCurrency_=%s, strProfitCurrency_=%s",
                  symbol.enable, symbol.digits, pipsLabel, static_cast<int>(EffectivePipsRatio(symbol)),
                  symbol.tradestate, symbol.contractsize, volumes.empty() ? 0.0 : volumes.front(), symbol.range,
                  displayName.GetString(), symbol.stoplevel, symbol.maxstoplevel, symbol.type, symbol.tradestate,
                  static_cast<long long>(symbol.starttime), static_cast<long long>(symbol.endtime),
                  symbol.basecurrency.Get().c_str(), symbol.profitcurrency.Get().c_str());
    return fields;
}

// One run-log line for a symbol's record. A page's line also names the code id made from the source
// and ends with the display name again.
void LogSymbol(int level, SymbolLogForm form, const PXR9_DATA_SYMBOL& symbol)
{
    // Tested before any text is built, since a list can hold many symbols and each line needs
    // several string conversions.
    if (!IsRunLogWritten(level))
        return;
    const CString name = SymbolName(symbol);
    const CString source(symbol.source.Get());
    const CString displayName = SymbolDisplayName(symbol);
    if (form == SymbolLogForm::Stored) {
        WriteRunLog(level,
                    L"read SYMBOL_LIST(0x%x) , CompanyId=%d, id = %u ,ContractSize =%d, Groupid = %u, Name = %s,"
                    L"Source = %s, %s.",
                    CMD_GROUP_LIST_VERSION, 0, symbol.id, symbol.contractsize, symbol.groupid, name.GetString(),
                    source.GetString(), SymbolFieldsText(symbol, L"LargePipsRatio", displayName).GetString());
        return;
    }
    WriteRunLog(level,
                L"CMD_GROUP_SYMBOL_LIST(0x%x) , CompanyId=%d, id = %u ,ContractSize =%d, Groupid = %u, Name = %s,"
                L"Source = %s, code =%d, %s, DisplayName=%s .",
                CMD_GROUP_SYMBOL_LIST, 0, symbol.id, symbol.contractsize, symbol.groupid, name.GetString(),
                source.GetString(), KeyToId(SymbolSourceAnsi(symbol)),
                SymbolFieldsText(symbol, L"PipsRatio", displayName).GetString(), displayName.GetString());
}

// StoreTradeTime passes the same six arguments to either format, so both need the same
// placeholders in the same order.
constexpr const wchar_t* kStoredTradeTimeFormat =
    L"read TRADETIME SymbolID = %u, Enable = %d, DayOfWeek = %u, StartTime = %u, EndTime = %u, Holiday = %d";
constexpr const wchar_t* kPageTradeTimeFormat =
    L"TRADETIME SymbolID = %u, Enable = %d, DayOfWeek = %u, StartTime = %u, EndTime = %u, Holiday = %d";

} // namespace

SymbolListLoader::SymbolListLoader(CTradeData& store, TradeDispatchPeers& peers, LoginLoadState& state,
                                   PositionProcessor& positions, DealNotifier& deals, ProductDataRefresher& refresher)
    : m_store(store), m_peers(peers), m_state(state), m_positions(positions), m_deals(deals), m_refresher(refresher)
{
}

void SymbolListLoader::OnLoginInfo()
{
    // The page buffers and offsets are static members of the answer classes, so they outlive a
    // login; without the resets, pages of the former login would count towards the new one.
    m_state.ResetListPaging();
    m_newOrderDigits.clear(); // the login empties the symbol tables: every symbol comes again as new
    CGroupSymbolListAckCmd::ResetBuf();
    CGroupTradeTimeListAckCmd::ResetBuf();
    CStashbook::GetInstance()->InitTradeInfo(GetAppDir() + L"UserData");
}

std::uint32_t SymbolListLoader::TradeTimeGroup() const
{
    // A group id of 0 in the login state means it is not set, and the group held by the store is
    // used instead.
    return m_state.groupId != 0 ? m_state.groupId : m_store.GetGroup().id;
}

// Leaves needRequest true unless a stored copy decodes. OnListVersion then decides between
// requesting the list and saving pages that are already complete.
void SymbolListLoader::LoadStoredSymbols(bool& needRequest)
{
    const auto buffer = StoredTradeLists::Load({StoredListType::GroupSymbols, m_state.groupId,
                                                m_state.versions.symbollistid, m_state.versions.symbollistversion});
    // When the pages came in full before the versions, the server's list is already loaded and the
    // stored copy must not be laid over it.
    if (!buffer || m_state.symbolListComplete)
        return;
    CGroupSymbolListAckCmd stored(0);
    if (stored.DecodeEx(*buffer)) {
        const std::vector<PXR9_DATA_SYMBOL>& symbols = stored.Records();
        needRequest = false;
        WriteRunLog(5, L"read SYMBOL_LIST list size = %d", static_cast<int>(symbols.size()));
        // Totals are compared only once paging has begun. With an offset of 200 and m_s_uAllSize
        // at 500, a stored list of 480 records sets needRequest back to true; at offset 0 the
        // stored list is accepted. Its records are loaded in either case.
        if (CGroupSymbolListAckCmd::m_s_uAllSize != symbols.size() && CGroupSymbolListAckCmd::m_s_uOffset > 0) {
            needRequest = true;
            WriteRunLog(1, L"read SYMBOL_LIST list error size all = %d !",
                        static_cast<int>(CGroupSymbolListAckCmd::m_s_uAllSize));
        }
        for (const PXR9_DATA_SYMBOL& symbol : symbols)
            LogSymbol(1, SymbolLogForm::Stored, symbol);
        // The stored copy is one whole list, so it counts as finished and sets off the closing
        // steps at once.
        LoadAllSymbol(symbols, true);
    }
    m_peers.host.RefreshQuotes();
}

void SymbolListLoader::LoadStoredTradeTimes(bool& needRequest)
{
    const auto buffer =
        StoredTradeLists::Load({StoredListType::GroupTradeTimes, m_state.groupId, m_state.versions.tradetimelistid,
                                m_state.versions.tradetimelistversion});
    if (!buffer || m_state.tradeTimeListComplete)
        return;
    CGroupTradeTimeListAckCmd stored(0);
    // An undecodable copy leaves needRequest true, so the list is requested from the server.
    if (!stored.DecodeEx(*buffer))
        return;
    const std::vector<PXR9_TRADETIME_INFO>& records = stored.Records();
    needRequest = false;
    WriteRunLog(3, L"read TRADETIME list size = %d", static_cast<int>(records.size()));
    if (CGroupTradeTimeListAckCmd::m_s_uAllSize != records.size() && CGroupTradeTimeListAckCmd::m_s_uOffset > 0) {
        needRequest = true;
        WriteRunLog(1, L"read TRADETIME list error size all = %d !",
                    static_cast<int>(CGroupTradeTimeListAckCmd::m_s_uAllSize));
    }
    for (const PXR9_TRADETIME_INFO& record : records)
        StoreTradeTime(record, kStoredTradeTimeFormat);
}

void SymbolListLoader::OnListVersion(const PXR9_GROUP_LIST_VERSION_ITEM& versions)
{
    // Stored before anything else, because the load and save methods take the list ids and
    // versions for their keys from m_state.
    m_state.versions = versions;
    WriteRunLog(1, L"CMD_GROUP_LIST_VERSION , symbol id = %u, ver=%llu, time id = %u, ver=%llu.",
                static_cast<unsigned>(versions.symbollistid),
                static_cast<unsigned long long>(versions.symbollistversion),
                static_cast<unsigned>(versions.tradetimelistid),
                static_cast<unsigned long long>(versions.tradetimelistversion));
    // From here on the page handlers request the next page and save a complete list themselves;
    // until now they only noted the offset.
    m_state.listVersionsReceived = true;

    bool symbolsNeedRequest = true;
    LoadStoredSymbols(symbolsNeedRequest);
    WriteRunLog(1, L"GroupListVer: Symbol Need request Finish = %d, offset = %d, bNeedReq = %d, uID(%d),goupid(%d)",
                m_state.symbolListComplete ? 1 : 0, static_cast<int>(CGroupSymbolListAckCmd::m_s_uOffset),
                symbolsNeedRequest ? 1 : 0, static_cast<int>(m_store.GetAccount().GroupID),
                static_cast<int>(m_state.groupId));
    // Three outcomes: a usable stored list needs nothing more; an unfinished one is requested from
    // the offset the early pages reached; one that completed before the versions came is saved
    // now, as its page handler had no version to save it under.
    if (symbolsNeedRequest) {
        if (!m_state.symbolListComplete)
            m_peers.requests.GetGroupSymbolList(m_store.GetAccount().GroupID, CGroupSymbolListAckCmd::m_s_uOffset);
        else
            SaveSymbolList();
    }

    // The stored trade times are used only together with the stored symbols.
    bool tradeTimesNeedRequest = true;
    // When the symbols have to be requested, tradeTimesNeedRequest keeps its true and the trade
    // times are requested or saved as well.
    if (!symbolsNeedRequest)
        LoadStoredTradeTimes(tradeTimesNeedRequest);
    const std::uint32_t group = TradeTimeGroup();
    WriteRunLog(1, L"GroupListVer: tradetime Need request Finish = %d, offset = %d, bNeedReq = %d, uID(%d),goupid(%d)",
                m_state.tradeTimeListComplete ? 1 : 0, static_cast<int>(CGroupTradeTimeListAckCmd::m_s_uOffset),
                tradeTimesNeedRequest ? 1 : 0, static_cast<int>(m_store.GetGroup().id), static_cast<int>(group));
    if (tradeTimesNeedRequest) {
        if (!m_state.tradeTimeListComplete)
            m_peers.requests.GetGroupTradeTimeList(group, CGroupTradeTimeListAckCmd::m_s_uOffset);
        else
            SaveTradeTimeList();
    }
}

void SymbolListLoader::OnSymbolListPage(const CGroupSymbolListAckCmd& page)
{
    // A page that cannot be unpacked is dropped whole: no flag changes and no next page is
    // requested.
    if (!page.Depack())
        return;
    const bool finished = page.GetFinished() != 0;
    m_state.symbolListComplete = finished;
    // The last page makes the list complete only if the received count equals the announced total.
    // With 500 announced and 480 received, the list is not saved, so a short list cannot come back
    // from the store at a later login.
    if (finished && page.GetAll() != CGroupSymbolListAckCmd::m_s_uRevSize) {
        m_state.symbolListComplete = false;
        WriteRunLog(1, L"CMD_GROUP_SYMBOL_LIST error rev Offset=%d,GetAll=%d\uFF01.",
                    static_cast<int>(page.GetOffset()), static_cast<int>(page.GetAll()));
    }
    if (m_state.listVersionsReceived) {
        if (m_state.symbolListComplete)
            SaveSymbolList();
        // Asks for the next page only while the server reports more; a short list whose last page
        // has come is not requested again here.
        if (!finished)
            m_peers.requests.GetGroupSymbolList(m_store.GetAccount().GroupID, page.GetOffset());
    } else {
        // Kept for OnListVersion, which resumes the paging from this offset.
        CGroupSymbolListAckCmd::m_s_uOffset = page.GetOffset();
    }

    // The page's list is read in place: a decoded page always has one.
    const std::vector<PXR9_DATA_SYMBOL>& symbols = page.Records();
    for (const PXR9_DATA_SYMBOL& symbol : symbols)
        LogSymbol(3, SymbolLogForm::Page, symbol);
    // Takes finished and not symbolListComplete: a list with a wrong count is not saved, yet the
    // login still goes on with the symbols it has.
    LoadAllSymbol(symbols, finished);
    if (finished) {
        m_peers.host.RefreshQuotes();
        if (m_peers.panel.HasPanelWindow())
            m_peers.panel.RefreshAllProductNames();
    }
}

void SymbolListLoader::OnTradeTimeListPage(const CGroupTradeTimeListAckCmd& page)
{
    if (!page.Depack())
        return;
    const std::vector<PXR9_TRADETIME_INFO>& records = page.Records();
    const bool finished = page.GetFinished() != 0;
    WriteRunLog(1, L"CMD_GROUP_TRADETIME_LIST count(%d),offset=%d,finished=%d", static_cast<int>(records.size()),
                static_cast<int>(page.GetOffset()), finished ? 1 : 0);
    // Follows the same rule as the symbol list: the flag stays set only when the received count
    // equals the announced total, and only then is the list saved.
    m_state.tradeTimeListComplete = finished;
    if (finished && page.GetAll() != CGroupTradeTimeListAckCmd::m_s_uRevSize) {
        m_state.tradeTimeListComplete = false;
        WriteRunLog(1, L"CMD_GROUP_TRADETIME_LIST error rev Offset=%d,GetAll=%d\uFF01.",
                    static_cast<int>(page.GetOffset()), static_cast<int>(page.GetAll()));
    }
    if (m_state.listVersionsReceived) {
        if (m_state.tradeTimeListComplete)
            SaveTradeTimeList();
        if (!finished) {
            WriteRunLog(1, L"GetGroupTradeTimeList uID(%d),goupid(%d)", static_cast<int>(m_store.GetGroup().id),
                        static_cast<int>(m_state.groupId));
            m_peers.requests.GetGroupTradeTimeList(m_state.groupId, page.GetOffset());
        }
    } else {
        CGroupTradeTimeListAckCmd::m_s_uOffset = page.GetOffset();
    }
    for (const PXR9_TRADETIME_INFO& record : records)
        StoreTradeTime(record, kPageTradeTimeFormat);
}

// Shared by stored and paged records. The begin and end values are logged as unsigned 16-bit
// numbers, so -1 would appear as 65535.
void SymbolListLoader::StoreTradeTime(const PXR9_TRADETIME_INFO& record, const wchar_t* format)
{
    m_store.TradeTimes().AddOrUpdate(record);
    WriteRunLog(3, format, record.symbolid, record.Enable, static_cast<unsigned>(record.weekday),
                static_cast<unsigned>(static_cast<std::uint16_t>(record.begin)),
                static_cast<unsigned>(static_cast<std::uint16_t>(record.end)), record.state26);
}

void SymbolListLoader::SaveSymbolList()
{
    // The bytes are saved as they lie in the page buffer, header included, because DecodeEx reads
    // the same layout when the copy is loaded.
    const auto bytes = PageBufferBytes<CGroupSymbolListAckCmd>();
    if (bytes.empty())
        return;
    StoredTradeLists::Save({StoredListType::GroupSymbols, m_state.groupId, m_state.versions.symbollistid,
                            m_state.versions.symbollistversion},
                           bytes);
    const auto header = BufferHeader<CGroupSymbolListAckCmd>();
    WriteRunLog(3, L"SaveSymbolList , total = %u, count = %d.", header.total, static_cast<int>(header.count));
}

void SymbolListLoader::SaveTradeTimeList()
{
    const auto bytes = PageBufferBytes<CGroupTradeTimeListAckCmd>();
    if (bytes.empty())
        return;
    StoredTradeLists::Save({StoredListType::GroupTradeTimes, m_state.groupId, m_state.versions.tradetimelistid,
                            m_state.versions.tradetimelistversion},
                           bytes);
    const auto header = BufferHeader<CGroupTradeTimeListAckCmd>();
    WriteRunLog(3, L"SaveTradeTimeList , total = %u, count = %d.", header.total, static_cast<int>(header.count));
}

// Called once per page, or once for a stored list. The symbols are added without notifying windows
// one by one; the closing steps run only for the last call and refresh everything together.
void SymbolListLoader::LoadAllSymbol(const std::vector<PXR9_DATA_SYMBOL>& symbols, bool finished)
{
    const MetalCodes codes = MetalCodes::Configured();
    for (const PXR9_DATA_SYMBOL& symbol : symbols)
        AddOneSymbol(symbol, false, codes);
    if (!finished)
        return;
    // Earlier pages returned above with their digits still collected, so this one call saves those
    // of the whole list.
    SaveNewOrderDigits();
    // These steps can run twice in one login: for the stored list, and again for the last page
    // when its count did not fit and the list was requested after all.
    m_state.symbolsLoaded = true;
    m_store.m_bySymbolsLoaded = 1;
    m_refresher.UpdateAllProductData();
    if (IsDataHubLoaded()) {
        m_positions.ApplyGroupProfitRule(L"LoadAllSymbol: %s cannot find group profit symbol in PXR9!");
        // Positions, orders and deals may arrive before the symbols. Those already here are filled
        // now; those still to come are skipped.
        if (m_state.positionsLoaded)
            m_positions.FillPositionsOnce();
        if (m_state.ordersLoaded)
            m_positions.FillOrdersOnce();
        if (m_state.dealsLoaded)
            m_deals.ShowDealsOnce();
    }
    m_peers.requests.GetDealTodayList(m_store.GetAccount().AccID, 0);
    m_store.LinkRowsToProducts();
    m_peers.host.InitDataHub();
    m_peers.host.ShowMainWindow();
    if (m_peers.panel.HasPanelWindow())
        m_peers.panel.RefreshAllProductNames();
    m_peers.host.RefreshQuotes();
    m_peers.host.NotifyPanesConfigChanged();
    WriteRunLog(3, L"LoadAllSymbol Finish!");
}

// The entry for a single symbol outside a list: it reads the metal codes itself and saves the
// digits at once, since no closing step follows.
void SymbolListLoader::AddOneSymbol(const PXR9_DATA_SYMBOL& symbol, bool notify)
{
    AddOneSymbol(symbol, notify, MetalCodes::Configured());
    SaveNewOrderDigits();
}

void SymbolListLoader::SaveNewOrderDigits()
{
    if (m_newOrderDigits.empty())
        return;
    // Cleared right after the save, so a later page or single symbol does not save the same
    // entries again.
    m_store.SaveOrderDigits(m_newOrderDigits);
    m_newOrderDigits.clear();
}

void SymbolListLoader::AddOneSymbol(const PXR9_DATA_SYMBOL& symbol, bool notify, const MetalCodes& codes)
{
    // Enable 0 or 2 removes a symbol only for types 0 and 1, and for type 2 when it has a name or
    // a new display name. A nameless type 2 record, or one of type 3, with enable 0 is still added
    // or updated.
    const bool named = !symbol.name.IsEmpty() || !symbol.newdisplayname.IsEmpty();
    const bool removable = (symbol.type == kTypeValidityWindow && named) || symbol.type == 0 || symbol.type == 1;
    if (removable && (symbol.enable == 0 || symbol.enable == 2)) {
        // The removal sends its own notifications, whatever notify says.
        DeleteOneSymbol(symbol.id);
        return;
    }
    if (CInterfaceSymbol::GetInstance()->FindSymbol(symbol.id))
        UpdateExistingSymbol(symbol, codes);
    else
        AddNewSymbol(symbol, codes);
    if (notify)
        CDeepReportData::GetInstance()->NotifyWnds(DN_TRADE_SYMBOLS, 0);
}

// Brings both symbol tables, the product and the product parameters up to date, in that order, as
// the parameters need the display name that the table holds after its update.
void SymbolListLoader::UpdateExistingSymbol(const PXR9_DATA_SYMBOL& symbol, const MetalCodes& codes)
{
    PXR9_DATA_SYMBOL record(symbol);
    record.newdisplayname = record.displayname;
    // Each table is updated on its own and gets the record added when its update reports failure,
    // so a symbol present in only one of them ends up in both.
    if (CInterfaceSymbol::GetInstance()->UpdateSymbol(record) == 0)
        CInterfaceSymbol::GetInstance()->AddSymbol(record);
    if (!CInterfaceLockSymbol::GetInstance()->UpdateSymbol(record))
        CInterfaceLockSymbol::GetInstance()->AddSymbol(record);
    m_store.UpdateProductFromSymbol(record);
    // Read back after the update, because the table's display name can differ from the incoming
    // one; the parameters receive the table's.
    if (const auto stored = CInterfaceSymbol::GetInstance()->FindSymbol(symbol.id))
        record.newdisplayname = stored->displayname;
    TradeProductParams::Instance().Update(record, codes);
    // The lookup can come back empty, and then there is no product whose cross symbol could be
    // resolved.
    if (const TradeProductPtr product = m_store.GetProductBySymbolName(SymbolName(record)))
        ResolveUsdCross(m_store, *product, L"AddOneSymbol(update): %s cannot find cross trade symbol in PXR9!",
                        L"AddOneSymbol(update): %s cannot find cross trade symbol in DataDict!");
}

void SymbolListLoader::AddNewSymbol(const PXR9_DATA_SYMBOL& symbol, const MetalCodes& codes)
{
    // Only new symbols queue their digits; SaveNewOrderDigits writes them later in one batch.
    m_newOrderDigits.push_back(OrderDigitsOf(symbol));
    PXR9_DATA_SYMBOL record(symbol);
    record.newdisplayname = record.displayname;
    // The locked table keeps its own copy (other threads read it); the UI table takes the record.
    CInterfaceLockSymbol::GetInstance()->AddSymbol(record);
    CInterfaceSymbol::GetInstance()->AddSymbol(std::move(record));
    // The record was moved from in the line above and must not be read again, so the product is
    // built from what the table returns.
    const std::shared_ptr<PXR9_DATA_SYMBOL> stored = CInterfaceSymbol::GetInstance()->FindSymbol(symbol.id);

    auto product = std::make_shared<TradeProduct>();
    product->name = CStringToAnsi(SymbolName(*stored));
    product->source = SymbolSourceAnsi(*stored);
    product->symbol = stored;
    product->displayName = SymbolDisplayName(*stored);
    product->codeId = KeyToId(product->source);
    const std::vector<double> figures = stored->volumes.Get();
    // The first volume is the default lot size: volumes of 0.1 and 1 give 0.1, and an empty list
    // gives 1.0.
    product->defaultLots = figures.empty() ? 1.0 : figures.front();
    m_store.AddProduct(product);
    m_store.AddAlias(product->name, CStringToAnsi(product->displayName));
    ResolveUsdCross(m_store, *product, L"AddOneSymbol(new): %s cannot find cross trade symbol in PXR9!",
                    L"AddOneSymbol(new): %s cannot find cross trade symbol in DataDict!");
    TradeProductParams::Instance().Add(*stored, codes);
}

// An unknown id changes nothing and notifies no window, so repeated removals of an id that was
// never added are harmless.
void SymbolListLoader::DeleteOneSymbol(std::uint32_t symbolId)
{
    const std::shared_ptr<PXR9_DATA_SYMBOL> record = CInterfaceSymbol::GetInstance()->FindSymbol(symbolId);
    if (!record)
        return;
    // Computed before the deletions because the last notification needs it; the shared pointer
    // keeps the record alive until then.
    const int codeId = SymbolCodeId(*record);
    m_store.DeleteProductBySymbolId(symbolId);
    // Marks the record itself, so other holders of the same shared record also see the symbol as
    // disabled.
    record->enable = 2;
    m_store.TradeTimes().RemoveSymbol(symbolId);
    CInterfaceLockSymbol::GetInstance()->DeleteSymbol(symbolId);
    CDeepReportData::GetInstance()->NotifyWnds(DN_TRADE_SYMBOLS, 0);
    // The chart side is told the code id of the removed symbol, whereas the notification before it
    // carries only 0. Both go out after the data is gone, so windows that read the store in
    // response no longer find the product.
    CData::GetInstance()->GetKLineData().NotifyWnds(DN_TRADE_SYMBOL_DELETED, codeId);
}

} // namespace pxr9::trading
