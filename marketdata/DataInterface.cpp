/*
 * Carries requests from the terminal to two feed interfaces and routes their callbacks into the
 * hub's stores and the state object. A request loads an atomic interface pointer once into a
 * local, so a restart that swaps the pointer cannot turn it null between check and call; a missing
 * interface gives 0. A callback with a null record does nothing and returns 0, and the bulk data
 * ones return kDropped while CState refuses data. A feed restart runs on its own thread as exit,
 * pause, fetch and initialise, with m_restartMutex guarding the hand-over of blocks. Subscription
 * changes gather in a set and reach the market interface only through SendSubscription.
 */
#include "marketdata/DataInterface.h"

#include "foundation/RunLog.h"
#include "marketdata/BuySellData.h"
#include "marketdata/Data.h"
#include "marketdata/DataNotifyKinds.h"
#include "marketdata/DataRequestInfo.h"
#include "marketdata/DayHelpers.h"
#include "marketdata/DetailData.h"
#include "marketdata/Dict.h"
#include "marketdata/QuoteArrivals.h"
#include "marketdata/KLineData.h"
#include "marketdata/MarketData.h"
#include "marketdata/ServerClock.h"
#include "marketdata/State.h"
#include "marketdata/TradeSide.h"
#include "marketdata/UptrendData.h"
#include "platform/core/Clock.h"
#include "platform/core/Paths.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <mutex>

namespace {

// Guards the pointer g_instance only; calls on the adapter itself run without this lock.
std::mutex g_instanceMutex;
std::unique_ptr<CDataInterface> g_instance;

// The result of a data callback that dropped its record because the terminal does not accept data.
constexpr int kDropped = 1;

bool IsAccepting()
{
    return CState::GetInstance()->IsAccepting();
}

// A higher run level logs more: at run level 3, LogsAt(3) is true and LogsAt(4) is false. Callers
// ask first where preparing the log arguments costs work of its own.
bool LogsAt(int level)
{
    return GetRunLogLevel() >= level;
}

// Writes one quote at level 4 with its time broken down in UTC. The time is broken down before
// WriteRunLog is reached, so the caller checks LogsAt(4) first to spare that work on each live
// quote.
void LogQuote(const wchar_t* prefix, const MarketInfo& q)
{
    TimeParts parts;
    // The cast reads the 32-bit time as unsigned, so a value with the top bit set stays a date
    // after January 2038 instead of one before 1970.
    pxr9::marketdata::BreakDownUtc(static_cast<std::uint32_t>(q.nTime), parts);
    WriteRunLog(4,
                L"%s, ID:%d, PRICE:%0.5f, OPEN:%0.6f, CLOSE:%0.6f, VOL:%0.2f, CUR VOL:%0.2f, AMOUNT:%0.2f, "
                L"CUR AMOUNT: %0.2f, TIME:%d, %02u:%02u:%02u, %d/%d/%d",
                prefix, q.nCodeId, q.fPrice, q.fOpen, q.fPreClose, q.fVolume, q.fCurVolume, q.fAmount, q.fCurAmount,
                q.nTime, parts.hour, parts.minute, parts.second, parts.year, parts.month, parts.day);
}

CData& Hub()
{
    return *CData::GetInstance();
}

} // namespace

CDataInterface* CDataInterface::GetInstance()
{
    std::lock_guard lock(g_instanceMutex);
    // The constructor is private, so std::make_unique could not reach it; the member function
    // calls new itself.
    if (!g_instance)
        g_instance.reset(new CDataInterface());
    return g_instance.get();
}

// Takes the adapter out of g_instance under the lock, then waits and exits with the lock released.
// A thread that calls GetInstance meanwhile is not held up by a running restart, but it gets a new
// adapter, not the one being closed.
void CDataInterface::DestroyInstance()
{
    std::unique_ptr<CDataInterface> instance;
    {
        std::lock_guard lock(g_instanceMutex);
        instance = std::move(g_instance);
    }
    if (instance) {
        {
            // A restart still waiting never runs; the one under way ends first.
            std::lock_guard restart(instance->m_restartMutex);
            instance->m_pendingRestart.reset();
        }
        // The join comes before the exit because a running restart may still initialise the
        // interfaces again; exiting first would leave them attached to an adapter about to be
        // freed.
        instance->m_restartThread.Join();
        // The adapter is freed when the local pointer goes out of scope, after both Exit calls
        // have returned.
        instance->ExitInterfaces();
    }
}

CDataInterface::~CDataInterface() = default;

void CDataInterface::FetchInterfaces()
{
    m_history = GetKDataInterface();
    // The market interface is asked for only once the history interface exists, so a failed
    // history fetch leaves both pointers null.
    m_market = m_history.load() ? GetKDataInterface_Market() : nullptr;
}

// Stores plain pointers without taking ownership: the adapter calls Exit on the interfaces but
// does not delete them, so they must outlive their use here.
void CDataInterface::SetInterfaces(IKDataInterface* history, IKDataInterface* market)
{
    m_history = history;
    m_market = market;
}

// Skips an interface that is missing. Both get the address of the caller's list, which must stay
// valid during the two calls, and this adapter as the callback target.
void CDataInterface::InitInterfaces(const FeedServerList& servers)
{
    if (IKDataInterface* market = m_market.load())
        market->Init(this, &servers);
    if (IKDataInterface* history = m_history.load())
        history->Init(this, &servers);
}

int CDataInterface::Login(const CString& userName, int kind)
{
    if (kind != 0) {
        IKDataInterface* history = m_history.load();
        if (!history)
            return 0;
        // Set before the call and whatever it returns, so the flag means that a login was sent,
        // not that it succeeded. The outcome arrives later through OnLoginState, and
        // ExitInterfaces clears the flag.
        m_historyLoggedIn = true;
        WriteRunLog(4, L"Login, User Name:%s.", userName.GetString());
        return history->Login(userName.GetString());
    }
    IKDataInterface* market = m_market.load();
    if (!market)
        return 0;
    m_marketLoggedIn = true;
    WriteRunLog(4, L"Login market, User Name:%s.", userName.GetString());
    return market->Login(userName.GetString());
}

int CDataInterface::ReqZiXuan(const ZiXuanRequest& request)
{
    IKDataInterface* market = m_market.load();
    if (!market)
        return 0;
    // The check keeps the loop over the pairs from running when level 4 is not logged.
    if (LogsAt(4)) {
        WriteRunLog(4, L"REQ ZiXuan, ID:%d, Num:%d", request.nRequestId, request.nCount);
        const ZiXuanCodePair* pairs = request.Pairs();
        for (int i = 0; i < request.nCount; ++i)
            WriteRunLog(4, L"REQ ZiXuan, CodeID:%d, TypeID:%d", pairs[i].nCodeId, pairs[i].nTypeId);
    }
    return market->ReqZiXuan(&request);
}

int CDataInterface::ReqUptrend(const UptrendRequest& request)
{
    IKDataInterface* history = m_history.load();
    if (!history)
        return 0;
    WriteRunLog(3, L"REQ Uptrend, ID:%d, Code ID:%d, Start Day:%d, Num:%d", request.nRequestId, request.nCodeId,
                request.nStartDay, request.nCount);
    return history->ReqUptrend(&request);
}

int CDataInterface::ReqKLine(const KLineRequest& request)
{
    IKDataInterface* history = m_history.load();
    if (!history)
        return 0;
    WriteRunLog(3, L"REQ KLine, ID:%d, Code ID:%d, KLine Type:%d, Start Time:%d, Num:%d", request.nRequestId,
                request.nCodeId, request.nKLineType, request.nStartTime, request.nCount);
    // A start time of 0 is not printed as a date, since it would show as a day around the start of
    // 1970. The check of the level also spares the conversion when the line would not be written.
    if (request.nStartTime != 0 && LogsAt(3)) {
        const auto start = static_cast<std::time_t>(request.nStartTime);
        std::tm tm{};
        localtime_r(&start, &tm);
        // The C library counts years from 1900 and months from 0, so tm_year 124 and tm_mon 0
        // print as 2024-1. The time is in the machine's local zone.
        WriteRunLog(3, L"KLine Start Time:%d-%d-%d %d:%d:%d.", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                    tm.tm_min, tm.tm_sec);
    }
    return history->ReqKLine(&request);
}

int CDataInterface::ReqTick(const TickRequest& request)
{
    IKDataInterface* history = m_history.load();
    if (!history)
        return 0;
    WriteRunLog(3, L"REQ Tick, ID:%d, Code ID:%d, Pos:%d, Num:%d, last index:%d, first index:%d", request.nRequestId,
                request.nCodeId, request.nIndex, request.nCount, request.nLastIndex, request.nFirstBlockIndex);
    return history->ReqTick(&request);
}

// Returns 0 whether or not a cancel was sent; the library's result is dropped, so callers cannot
// tell the cases apart.
int CDataInterface::ReqCancel(const CancelRequest& request)
{
    IKDataInterface* market = m_market.load();
    if (!market)
        return 0;
    WriteRunLog(3, L"REQ Cancel, ID:%d, CodeID:%d.", request.nRequestId, request.nCodeId);
    market->ReqCancel(&request);
    return 0;
}

int CDataInterface::ClearData(const ClearDataRequest& request)
{
    IKDataInterface* history = m_history.load();
    if (!history)
        return 0;
    WriteRunLog(3, L"ClearData, ");
    return history->ClearData(&request);
}

// Works on the caller's slot without changing it: the caller must have put the old request into
// the nPrev fields and a fresh id into nRequestId before the call. Without a market interface
// neither the cancel nor the request goes out.
int CDataInterface::ReqMarket(int listKey, int sortColumn, int order, int count, DataRequestInfo& slot)
{
    IKDataInterface* market = m_market.load();
    if (!market)
        return 0;
    if (slot.nPrevRequestId != 0)
        ReqCancel(CancelRequest{slot.nPrevTypeId, 0, slot.nPrevRequestId});
    MarketListRequest request{};
    request.nRequestId = slot.nRequestId;
    // Keeps the low 24 bits of the key: 0x01000005 is sent as 5.
    request.nListKey = listKey & 0xFFFFFF;
    // The column, order and count travel as 16 bits, so a value outside 0 to 65535 wraps: a count
    // of 70000 would be sent as 4464.
    request.nSortColumn = static_cast<std::uint16_t>(sortColumn);
    request.nOrder = static_cast<std::uint16_t>(order);
    request.nPosition = 0;
    request.nCount = static_cast<std::uint16_t>(count);
    WriteRunLog(4, L"REQ Market, ID:%d, Bourse:%d, Seq:%d, Order:%d, Pos:%d, Num:%d", request.nRequestId,
                request.nListKey, sortColumn, order, 0, count);
    return market->ReqMarket(&request);
}

// Changes the set only, without an owner and without the cross option; the market interface hears
// of it at the next SendSubscription. The span covers just the parameter, so it must not be kept
// beyond the call.
int CDataInterface::AddSubscription(int codeId)
{
    m_subscriptions->Update(1, false, CSubscribeSet::kNoOwner, std::span<const int>(&codeId, 1));
    return 0;
}

// Like AddSubscription it sends nothing, but here the caller decides on the cross option. Pass the
// value that was used when the code was added.
int CDataInterface::Unsubscribe(int codeId, bool withCross)
{
    m_subscriptions->Update(-1, withCross, CSubscribeSet::kNoOwner, std::span<const int>(&codeId, 1));
    return 0;
}

// Makes both changes in the set before sending, so the library gets one list with the swap already
// done rather than a list from the middle of it. If the result equals the list sent last, nothing
// goes out.
int CDataInterface::ChangeSubscription(int oldCodeId, int newCodeId, bool withCross)
{
    m_subscriptions->Update(-1, withCross, CSubscribeSet::kNoOwner, std::span<const int>(&oldCodeId, 1));
    m_subscriptions->Update(1, withCross, CSubscribeSet::kNoOwner, std::span<const int>(&newCodeId, 1));
    return SendSubscription(true);
}

// Takes a copy of the codes and works on that, so the comparison, the remembered list and the
// request all use the same codes even if the set changes meanwhile.
int CDataInterface::SendSubscription(bool onlyIfChanged)
{
    std::vector<int> codes = m_subscriptions->GetSubscribedCodes();
    if (codes.empty())
        return 0;
    if (onlyIfChanged && m_subscriptions->IsSameAsLastSent(codes))
        return 0;
    m_subscriptions->SetLastSent(codes);
    IKDataInterface* market = m_market.load();
    if (!market)
        return 0;
    SubscriptionRequest request;
    request.nCount = static_cast<std::int32_t>(codes.size());
    // Points into the local vector, so the address is good only until this function returns.
    request.pCodeIds = codes.data();
    return market->Subscribe(&request);
}

// Shared by InformExit, DestroyInstance and the restart. The history interface exits first and its
// result is dropped. The pointers stay set, so the interfaces can still be reached until
// FetchInterfaces or SetInterfaces replaces them.
int CDataInterface::ExitInterfaces()
{
    m_historyLoggedIn = false;
    m_marketLoggedIn = false;
    if (IKDataInterface* history = m_history.load()) {
        WriteRunLog(3, L"Inform Exit!");
        history->Exit();
    }
    IKDataInterface* market = m_market.load();
    return market ? market->Exit() : 0;
}

int CDataInterface::InformExit()
{
    return ExitInterfaces();
}

// Leaves the block in the single waiting place and starts a thread only if none is taking blocks.
// With restart A running and B waiting, a new block C frees B unrun, and C runs when A is over.
void CDataInterface::StartFeedRestart(std::unique_ptr<FeedRestartBlock> block)
{
    std::lock_guard lock(m_restartMutex);
    m_pendingRestart = std::move(block);
    if (m_restartRunning)
        return; // the running thread takes the block when its restart is over
    m_restartRunning = true;
    // Joining with the mutex held cannot deadlock, because the old thread cleared the flag under
    // this mutex and does not take it again.
    m_restartThread.Join(); // a thread that took its last block: it has returned or is returning
    m_restartThread.Start([this](std::stop_token) { RunFeedRestarts(); }, "FeedRestart");
}

// Looks for a block and clears the flag within one locked section. A new block is therefore either
// found by this loop or meets a cleared flag and starts a new thread; split into two sections, a
// block could be left with nobody to run it.
void CDataInterface::RunFeedRestarts()
{
    for (;;) {
        std::unique_ptr<FeedRestartBlock> block;
        {
            std::lock_guard lock(m_restartMutex);
            if (!m_pendingRestart) {
                m_restartRunning = false;
                return;
            }
            block = std::move(m_pendingRestart);
        }
        // Runs with the mutex released, so StartFeedRestart can leave another block during the
        // one-second pause.
        RunFeedRestart(std::move(block));
    }
}

// Does nothing without a block or an adapter. Without a server list it still exits and fetches the
// interfaces but does not initialise them. The block and its list are freed on return.
void CDataInterface::RunFeedRestart(std::unique_ptr<FeedRestartBlock> block)
{
    if (!block || !block->pAdapter)
        return;
    CDataInterface& adapter = *block->pAdapter;
    adapter.ExitInterfaces();
    Sleep(1000);
    adapter.FetchInterfaces();
    // Both interfaces are required here, although InitInterfaces alone would accept just one.
    if (adapter.m_history.load() && adapter.m_market.load() && block->pServers)
        adapter.InitInterfaces(*block->pServers);
}

// ------------------------------------------------------------------------------------------------
// Callbacks

int CDataInterface::OnNotifyMarket(const MarketInfo* pQuote)
{
    if (!pQuote)
        return 0;
    if (!IsAccepting())
        return kDropped;
    // Counted after the accept check, so dropped quotes are not in the count; snapshot quotes do
    // not pass here either.
    pxr9::marketdata::CountQuoteArrival();
    if (LogsAt(4))
        LogQuote(L"Recv Notify Market", *pQuote);
    Hub().GetMarketData().SaveOneMarket(pQuote->nCodeId, *pQuote, CMarketData::kModeLivePush);
    return 0;
}

int CDataInterface::OnMarket(const MarketPage* pPage, int nNotify)
{
    if (!pPage)
        return 0;
    if (!IsAccepting())
        return kDropped;
    WriteRunLog(4, L"Recv Market, Bourse:%d, Seq:%d, Pos:%d, Num:%d", pPage->nListKey, pPage->nSortColumn,
                pPage->nPosition, pPage->nCount);
    Hub().GetMarketData().OnMarketPage(*pPage, nNotify != 0);
    return 0;
}

int CDataInterface::OnKLine(const KLineDelivery* pDelivery)
{
    if (!pDelivery)
        return 0;
    if (!IsAccepting())
        return kDropped;
    WriteRunLog(3, L"Recv KLine, Code ID:%d, KLine Type:%d, Num:%d", pDelivery->nCodeId, pDelivery->nKLineType,
                pDelivery->nCount);
    Hub().GetKLineData().OnRecvKLine(pDelivery->nCodeId, pDelivery->nKLineType, *pDelivery);
    return 0;
}

// Only logs the result code; nothing is stored, yet a refused record still returns kDropped.
int CDataInterface::OnPriPriceFeed(const PriPriceFeedResult* pResult)
{
    if (!pResult)
        return 0;
    if (!IsAccepting())
        return kDropped;
    WriteRunLog(1, L"Recv PriPriceFeed, ResultCode:%d", pResult->nResultCode);
    return 0;
}

int CDataInterface::OnTick(const TickDelivery* pDelivery)
{
    if (!pDelivery)
        return 0;
    if (!IsAccepting())
        return kDropped;
    WriteRunLog(3, L"Recv Tick, Code ID:%d, Num:%d", pDelivery->nCodeId, pDelivery->nCount);
    CDetailData& ticks = Hub().GetDetailData();
    // Outdated ticks are cleared and the windows told before the new delivery is stored. Clearing
    // afterwards would throw away the ticks that have just arrived.
    if (ticks.IsOutdated(pDelivery->nCodeId, *pDelivery)) {
        ticks.ClearCode(pDelivery->nCodeId);
        Hub().NotifyWnds(DN_DETAIL_TIMEOUT, 0);
        WriteRunLog(3, L"DetailData OutTime DoClear ID(%d)", pDelivery->nCodeId);
    }
    ticks.OnRecvTicks(pDelivery->nCodeId, *pDelivery);
    return 0;
}

// Stores the records one by one under the code each carries, so a single delivery may cover many
// codes. It does not ask IsAccepting; a count of 0 stores nothing.
int CDataInterface::OnFinance(const FinanceDelivery* pDelivery)
{
    if (!pDelivery)
        return 0;
    WriteRunLog(4, L"Recv Finance, Num:%d", pDelivery->nCount);
    const FinanceRecord* records = pDelivery->Records();
    for (int i = 0; i < pDelivery->nCount; ++i)
        Hub().GetMarketData().SaveFinance(records[i].nCodeId, records[i]);
    return 0;
}

int CDataInterface::OnDict(const DictDelivery* pDelivery)
{
    if (!pDelivery)
        return 0;
    WriteRunLog(1, L"Recv Dict, Num:%d", pDelivery->nCount);
    // No separator is added, so the folder lies inside the application directory only if GetAppDir
    // ends with one.
    const CString folder = GetAppDir() + L"dict";
    // The folder is made before the dictionary store sees the records. A failure is only logged,
    // and the records are still handed over.
    if (!pxr9::core::FileExists(folder) && !pxr9::core::CreateDirectories(folder))
        WriteRunLog(1, L"create dict dir : fail. code=%d", errno);
    Hub().GetDict().OnRecvDict(pDelivery->nCount, pDelivery->Records());
    return 0;
}

int CDataInterface::OnUptrend(const UptrendDelivery* pDelivery)
{
    if (!pDelivery)
        return 0;
    if (!IsAccepting())
        return kDropped;
    WriteRunLog(3, L"Recv Uptrend, Code ID:%d, Day:%d, Num:%d, Close:%0.4f", pDelivery->nCodeId, pDelivery->nDay,
                pDelivery->nCount, pDelivery->fClose);
    Hub().GetUptrendData().OnRecvUptrend(pDelivery->nCodeId, pDelivery->nDay, *pDelivery);
    return 0;
}

int CDataInterface::OnServerTime(std::int32_t nServerTime)
{
    if (LogsAt(3)) {
        const auto time = static_cast<std::time_t>(nServerTime);
        std::tm tm{};
        localtime_r(&time, &tm);
        WriteRunLog(3, L"Recv Sever Time: %d-%d-%d %d:%d:%d.", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                    tm.tm_min, tm.tm_sec);
    }
    // A time of 0 leaves the quote clock as it was, while the season update and the trade side
    // below still run.
    if (nServerTime != 0)
        pxr9::marketdata::SetQuoteServerTime(static_cast<std::uint32_t>(nServerTime));
    Hub().UpdateSeason();
    // Going through the unsigned type first keeps the value from being sign-extended: a received
    // -2147483648 becomes 2147483648, a moment in January 2038.
    pxr9::marketdata::GetTradeSide().SetServerTime(static_cast<std::int64_t>(static_cast<std::uint32_t>(nServerTime)));
    return 0;
}

// Passes the record on without asking IsAccepting, which consults the same CState object; a check
// here would hold back state changes while data is refused.
int CDataInterface::OnServerState(const ServerStateRecord* pState)
{
    if (!pState)
        return 0;
    WriteRunLog(3, L"Recv Sever State: %d!", pState->nState);
    CState::GetInstance()->ChangeNetState(*pState);
    return 0;
}

int CDataInterface::OnBourseInfo(const BourseInfoDelivery* pDelivery)
{
    if (pDelivery)
        WriteRunLog(4, L"Recv Bourse Info, Num:%d", pDelivery->nCount);
    return 0;
}

int CDataInterface::OnBuySell(const BuySellRecord* pRecord)
{
    if (!pRecord)
        return 0;
    std::uint32_t flags = 0;
    // Copies the four bytes as they are, so the log shows the bit pattern as an integer without
    // any conversion of the field's value.
    std::memcpy(&flags, &pRecord->nFlags, sizeof(flags));
    WriteRunLog(5, L"Recv BuySell, Code ID:%d, flag:%d!", pRecord->nCodeId, static_cast<int>(flags));
    Hub().GetBuySellData().Save(pRecord->nCodeId, *pRecord);
    return 0;
}

int CDataInterface::OnSnapShotMarket(const MarketInfo* pQuote)
{
    if (!pQuote)
        return 0;
    if (!IsAccepting())
        return kDropped;
    WriteRunLog(4,
                L"Recv SnapShot Market, ID:%d, PRICE:%0.5f, OPEN:%0.6f, CLOSE:%0.6f, VOL:%0.2f, CUR VOL:%0.2f, "
                L"AMOUNT:%0.2f, CUR AMOUNT: %0.2f, Buy:%0.2f, Sell:%0.2f, TIME:%d",
                pQuote->nCodeId, pQuote->fPrice, pQuote->fOpen, pQuote->fPreClose, pQuote->fVolume, pQuote->fCurVolume,
                pQuote->fAmount, pQuote->fCurAmount, pQuote->fBuy, pQuote->fSell, pQuote->nTime);
    Hub().GetMarketData().SaveSnapshot(pQuote->nCodeId, *pQuote);
    return 0;
}

int CDataInterface::OnLoginState(const LoginStateRecord* pState)
{
    if (!pState)
        return 0;
    WriteRunLog(3, L"Recv Login State, Sever Kind:%d State:%d, User Type:%d!", pState->nServerKind, pState->nState,
                pState->nUserType);
    CState::GetInstance()->OnLoginState(*pState);
    return 0;
}

int CDataInterface::OnSpreadInfo(const SpreadInfoRecord* pRecord)
{
    if (!pRecord)
        return 0;
    std::int32_t count = 0;
    // Reads four bytes at offset 8 for the log line only, so the record must have at least 12
    // bytes. Copying avoids any demand on alignment; the store gets the whole record.
    std::memcpy(&count, reinterpret_cast<const unsigned char*>(pRecord) + 8, sizeof(count));
    WriteRunLog(4, L"Recv Spread Info, Num:%d", count);
    Hub().GetDict().OnRecvSpreadInfo(*pRecord);
    return 0;
}

int CDataInterface::OnNotifyMarketState(const MarketStateRecord* pState)
{
    if (!pState)
        return 0;
    WriteRunLog(4, L"Recv Notify Market State, Type:%d, State:%d.", pState->nType, pState->nState);
    // State 2 resets the quotes of the type reported, while state 5 counts for type 1 alone. So
    // type 3 with state 2 resets 3, type 3 with state 5 does nothing, and type 1 resets 1 in
    // either state.
    if (pState->nType == 1 && pState->nState == 5)
        Hub().ResetQuotes(1);
    else if (pState->nState == 2)
        Hub().ResetQuotes(pState->nType);
    return 0;
}

int CDataInterface::OnSnapshotNum(const CountRecord* pCount)
{
    if (!pCount)
        return 0;
    WriteRunLog(4, L"Recv Notify snapshot num:%d.", pCount->nCount);
    Hub().SetSnapshotCount(pCount->nCount);
    return 0;
}

int CDataInterface::OnPastDictNotify(const DictDelivery* pDelivery)
{
    if (!pDelivery)
        return 0;
    WriteRunLog(4, L"Recv Past Dict Notify, Num:%d.", pDelivery->nCount);
    Hub().GetDict().OnRecvPastDict(pDelivery->nCount, pDelivery->Records());
    return 0;
}

int CDataInterface::OnNominalPrice(const CodePriceRecord* pPrice)
{
    if (!pPrice)
        return 0;
    WriteRunLog(4, L"Recv Nominal Price Notify, CodeId:%d, Price:%.3f.", pPrice->nCodeId, pPrice->fPrice);
    Hub().GetMarketData().SetNominalPrice(pPrice->nCodeId, *pPrice);
    return 0;
}

int CDataInterface::OnFairPrice(const FairPriceRecord* pPrice)
{
    if (!pPrice)
        return 0;
    WriteRunLog(4, L"Recv Fair Price Notify, CodeId:%d, Price:%.3f.", pPrice->nCodeId, pPrice->fPrice);
    Hub().GetMarketData().SetFairPrice(pPrice->nCodeId, *pPrice);
    return 0;
}

int CDataInterface::OnJiesuanPrice(const CodePriceRecord* pPrice)
{
    if (!pPrice)
        return 0;
    WriteRunLog(4, L"Recv Jiesuan Price Notify, CodeId:%d, Price:%.3f.", pPrice->nCodeId, pPrice->fPrice);
    Hub().GetMarketData().SetJiesuanPrice(pPrice->nCodeId, *pPrice);
    return 0;
}

int CDataInterface::OnDataSrcState(const DataSourceStateRecord* pState)
{
    if (!pState)
        return 0;
    WriteRunLog(1, L"Recv data src state, is connected:%d.", pState->nConnected);
    CState::GetInstance()->SetDataSourceState(pState->nConnected != 0);
    return 0;
}

int CDataInterface::OnNetFlow(const NetFlowRecord* pFlow)
{
    if (!pFlow)
        return 0;
    WriteRunLog(4, L"Recv net flow, total:%d, current:%d.", pFlow->nTotal, pFlow->nCurrent);
    Hub().SetNetFlow(*pFlow);
    return 0;
}

int CDataInterface::OnPackageNum(const CountRecord* pCount)
{
    if (!pCount)
        return 0;
    WriteRunLog(4, L"Recv package num:%d.", pCount->nCount);
    Hub().SetPackageCount(pCount->nCount);
    return 0;
}

int CDataInterface::OnExRights(const ExRightsDelivery* pDelivery)
{
    if (!pDelivery)
        return 0;
    if (!IsAccepting())
        return kDropped;
    CKLineData& store = Hub().GetKLineData();
    for (int k = 0; k < pDelivery->nCount; ++k)
        store.AddMarkedBarTime(pDelivery->nCodeId, static_cast<std::uint32_t>(pDelivery->Times()[k]));
    // Sent once after the loop, so the charts find all the marks in place; a delivery with no
    // times still notifies.
    store.NotifyWnds(DN_KLINE, pDelivery->nCodeId);
    return 0;
}

int CDataInterface::OnTradeTime(const TradeTimeRecord* pRecord)
{
    if (pRecord)
        Hub().SetTradeTime(*pRecord);
    return 0;
}

// Goes to the market interface through the adapter, which GetInstance creates if there is none; a
// new adapter has no interface, so the cancel then does nothing. The parameters start with the
// request id, whereas CancelRequest starts with the type.
void CancelDataRequest(int requestId, int typeId, int codeId)
{
    if (requestId == 0)
        return;
    CDataInterface::GetInstance()->ReqCancel(CancelRequest{typeId, codeId, requestId});
}
