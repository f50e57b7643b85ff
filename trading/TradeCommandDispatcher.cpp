/*
 * Takes gateway commands off the trade store's queue and routes each by the high byte of its code
 * to the handler of its family. A handler casts the command to the class its code stands for,
 * applies it to the store or passes it to a helper, and for many codes then notifies windows and
 * writes a log line. The helpers share the store, the peers and m_state, where the login info puts
 * the group id that symbol commands are later compared with. Commands run one after another, so a
 * handler sees the effects of those before it.
 */
#include "trading/TradeCommandDispatcher.h"

#include "foundation/RunLog.h"
#include "marketdata/DataNotifyKinds.h"
#include "marketdata/DeepReportData.h"
#include "marketdata/ServerClock.h"
#include "outside/qkconnect/FixedText.h"
#include "outside/qkconnect/GatewayCommands.h"
#include "trading/GroupType.h"
#include "trading/SymbolFields.h"
#include "trading/TradeData.h"
#include "trading/TradeMessages.h"

namespace pxr9::trading {

namespace {

// The command as the class its code names; null (and a log line) when it is not.
template <class Cmd>
const Cmd* As(const pxr9::CCommand& command)
{
    // The code alone does not prove the class, so the cast is checked at run time. Callers test
    // for null and skip the command, which turns a mismatch into a log line instead of a read
    // through the wrong type.
    const auto* typed = dynamic_cast<const Cmd*>(&command);
    if (typed == nullptr)
        WriteRunLog(2, L"CBrasswickerDlg::OnPXR9Cmd command 0x%x of an unexpected form, dropped.",
                    static_cast<unsigned>(command.GetCode()));
    return typed;
}

// The arguments go through a variable argument list, so their number, order and types must match
// the format. The add form has one argument more than the update form, the profit currency at the
// end; a field added to one text has to be added to its argument list as well.
void LogSymbolCommand(const PXR9_DATA_SYMBOL& symbol, std::uint16_t code)
{
    const std::vector<double> volumes = symbol.volumes.Get();
    // The volume list may be empty, and front() on an empty vector is undefined, so 0.0 is logged
    // then.
    const double firstVolume = volumes.empty() ? 0.0 : volumes.front();
    const CString name = SymbolName(symbol);
    const CString source(symbol.source.Get());
    const CString displayName = SymbolDisplayName(symbol);
    const int pips = static_cast<int>(EffectivePipsRatio(symbol));
    if (code == CMD_SYMBOL_ADD)
        WriteRunLog(1,
                    L"CMD_SYMBOL_ADD(0x%x) , id = %u , Groupid = %u, Name = %s,Source = %s, Enable = %d ,Digits = %d "
                    L",LargePipsRatio = %d, Tradable = %d, Contract = %u, MlVolume = %.2f, uRange_ = %u, DipName = %s, "
                    L"spread = %d(%d),strProfitCurrency_=%s.",
                    code, symbol.id, symbol.groupid, name.GetString(), source.GetString(), symbol.enable, symbol.digits,
                    pips, symbol.tradestate, symbol.contractsize, firstVolume, symbol.range, displayName.GetString(),
                    symbol.spread, symbol.spread2, symbol.profitcurrency.Get().c_str());
    else
        WriteRunLog(1,
                    L"CMD_SYMBOL_UPDATE(0x%x) , id = %u , Groupid = %u, Name = %s,Source = %s, Enable = %d ,Digits = "
                    L"%d ,LargePipsRatio = %d, Tradable = %d, Contract = %u, MlVolume = %.2f, uRange_ = %u, DipName = "
                    L"%s, spread = %d(%d).",
                    code, symbol.id, symbol.groupid, name.GetString(), source.GetString(), symbol.enable, symbol.digits,
                    pips, symbol.tradestate, symbol.contractsize, firstVolume, symbol.range, displayName.GetString(),
                    symbol.spread, symbol.spread2);
}

// withCode must agree with the format: true needs a leading conversion for the command code, false
// needs none. A mismatch shifts the arguments that follow, and a %s would then take a number for a
// pointer.
void LogGroup(int level, const wchar_t* format, const PXR9_GROUP_INFO& group, std::uint16_t code, bool withCode)
{
    const CString name(group.name.Get());
    const CString currency(group.currency.Get());
    const CString company(group.company.Get());
    if (withCode)
        WriteRunLog(level, format, code, group.id, name.GetString(), currency.GetString(), company.GetString(),
                    static_cast<int>(group.createuserid));
    else
        WriteRunLog(level, format, group.id, name.GetString(), currency.GetString(), company.GetString(),
                    static_cast<int>(group.createuserid));
}

// withEnable works like the flag of LogGroup, for the Enable field expected right after the code.
// The account figures keep one order in both branches, which the caller's format has to follow.
void LogAccount(const wchar_t* format, int level, std::uint16_t code, const PXR9_ACCOUNT_INFO& account, bool withEnable)
{
    if (withEnable)
        WriteRunLog(level, format, code, account.Enable, account.AccID, account.UserID,
                    static_cast<int>(account.GroupID), account.Status, account.Balance, account.Credit, account.Margin,
                    account.Equity);
    else
        WriteRunLog(level, format, code, account.AccID, account.UserID, static_cast<int>(account.GroupID),
                    account.Status, account.Balance, account.Credit, account.Margin, account.Equity);
}

// Serves the add and the update text, so both formats must take the same arguments in this order,
// ending with type, sequence number and position id.
void LogOrder(const wchar_t* format, std::uint16_t code, const PXR9_DATA_ORDER& order, std::uint32_t sequence)
{
    WriteRunLog(1, format, code, order.id, order.dir, order.status, order.symbol.Get().c_str(), order.price,
                order.Comment.Get().c_str(), static_cast<unsigned>(order.type), static_cast<int>(sequence),
                static_cast<int>(order.posid));
}

void LogDeal(std::uint16_t code, const PXR9_DATA_DEAL& deal)
{
    WriteRunLog(
        1,
        L"CMD_DEAL_ADD(0x%x) , id = %u , posid = %u dr = %d,Status = %d, Reason = %d ,Symbol = %s ,price = %.5f,"
        L"Comment = %s, ASrc = %.5f, ADst = %.5f, \t\t\t\t\t\t\t\t\t Profit = %.2f, Swap = %.2f, Commission = %.2f.",
        code, deal.id, deal.posid, deal.dr, deal.Status, deal.Reason, deal.Symbol.Get().c_str(), deal.price,
        deal.Comment.Get().c_str(), deal.ASrc, deal.ADst, deal.Profit, deal.Swap, deal.Commission);
}

// The times are widened to long long because the formats print them with %lld; a narrower argument
// could throw off those behind it.
void LogHoliday(const wchar_t* format, std::uint16_t code, const PXR9_HOLIDAY_INFO& holiday)
{
    WriteRunLog(3, format, code, static_cast<long long>(holiday.FromTime), static_cast<long long>(holiday.ToTime),
                holiday.Enable, holiday.id, holiday.name.Get().c_str());
}

// The format has to take the code, Enable, symbol id and record id in that order.
void LogTradeTime(const wchar_t* format, std::uint16_t code, const PXR9_TRADETIME_INFO& record)
{
    WriteRunLog(3, format, code, record.Enable, static_cast<int>(record.symbolid), record.id);
}

// Goes out through CDeepReportData, a different channel from the store's own NotifyWnds. Single
// trade time changes are announced on both, so windows registered with either one hear of them.
void NotifyTradeSymbolsChanged()
{
    CDeepReportData::GetInstance()->NotifyWnds(DN_TRADE_SYMBOLS, 0);
}

} // namespace

// Members are built in the order of their declaration, not in the order written here. The helpers
// take the peers, the state, the summary and one another as arguments, so keep those declared
// ahead of the helpers that receive them.
TradeCommandDispatcher::TradeCommandDispatcher(CTradeData& store, const TradeDispatchPeers& peers,
                                               const CString& summaryFolder)
    : m_store(store), m_peers(peers), m_summary(summaryFolder), m_positions(store, m_peers, m_state),
      m_deals(store, m_peers, m_state, m_summary), m_refresher(store, m_peers, m_state, m_positions, m_deals),
      m_lists(store, m_peers, m_state, m_positions, m_deals, m_refresher), m_responses(store, m_peers, m_state)
{
    // The refresher takes m_positions in its constructor, so m_positions cannot get the refresher
    // in its own. This call closes the circle and belongs here, before a first command can be
    // dispatched.
    m_positions.SetRefresher(m_refresher);
}

LRESULT TradeCommandDispatcher::OnPXR9Cmd()
{
    // One message drains the whole queue, including commands that arrive while the loop runs; a
    // later message may therefore find nothing and just return 0. The pointer owns its command for
    // one pass of the loop, so a handler must not keep a pointer or reference into it.
    while (std::unique_ptr<pxr9::CCommand> command = m_store.PopCommand())
        Dispatch(*command);
    return 0;
}

void TradeCommandDispatcher::Dispatch(const pxr9::CCommand& command)
{
    // The low byte is shifted out and the rest names the family: a code of 0x1705 gives 0x17 and
    // goes to the order handler, which then looks at the full code.
    switch (command.GetCode() >> 8) {
    case 0x10:
    case 0x23:
        OnServerCommand(command);
        break;
    case 0x11:
        OnSymbolCommand(command);
        break;
    case 0x12:
        // Family 0x12 holds both group and margin level codes, split by value: from
        // CMD_SYMBOL_MARGIN_LEVEL_ADD upwards they are margin levels. A new group code in this
        // family has to stay below that value. Family 0x32 goes to the same margin handler without
        // a split.
        if (command.GetCode() >= CMD_SYMBOL_MARGIN_LEVEL_ADD)
            OnMarginLevelCommand(command);
        else
            OnGroupCommand(command);
        break;
    case 0x32:
        OnMarginLevelCommand(command);
        break;
    case 0x13:
        OnUserCommand(command);
        break;
    case 0x14:
        OnAccountCommand(command);
        break;
    case 0x17:
        OnOrderCommand(command);
        break;
    case 0x18:
        OnDealCommand(command);
        break;
    case 0x19:
        OnPositionCommand(command);
        break;
    case 0x1c:
        OnHolidayCommand(command);
        break;
    case 0x1e:
        OnTradeTimeCommand(command);
        break;
    case 0x40:
        OnSimpleResponse(command);
        break;
    // An unknown family is dropped without a log line.
    default:
        break;
    }
}

void TradeCommandDispatcher::OnServerCommand(const pxr9::CCommand& command)
{
    const std::uint16_t code = command.GetCode();
    // The heartbeat is not cast, since its arrival is all that counts. The message is posted, not
    // sent, so the dialog's handling does not hold up the queue.
    if (code == CMD_SERVER_HEARTBEAT) {
        PostMessage(m_peers.dialog, WM_TRADE_RECEIVED, 0, 0);
    } else if (code == CMD_SERVER_NOTIFY_SETTLEMENT) {
        if (const auto* cmd = As<CServerNotifySettlementCmd>(command)) {
            const auto& notice = cmd->Data();
            WriteRunLog(3, L"CMD_SERVER_NOTIFY_SETTLEMENT id(0x%x),weekend=%d,time=%lld.", code,
                        notice.weekend != 0 ? 1 : 0, static_cast<long long>(notice.time));
            // The grids are cleared only while the panel has its window; the notice is logged
            // either way.
            if (m_peers.panel.HasPanelWindow())
                m_peers.panel.ClearSettlementGrids();
        }
    } else if (code == CMD_SERVER_GET_TIME) {
        if (const auto* cmd = As<CServerGetTimeCmd>(command)) {
            const std::int64_t time = cmd->Data().time;
            // The last time is stored even when it is 0, while the first time is filled once.
            // Replies of 0, 500 and 700 leave the first at 500 and the last at 700, because a
            // leading 0 keeps the first unset.
            m_store.m_nLastServerTime = time;
            if (m_store.m_nFirstServerTime == 0)
                m_store.m_nFirstServerTime = time;
            // A reply without a time must not set the trade server clock to zero; the validity
            // window of a symbol is checked against that clock.
            if (time != 0)
                pxr9::marketdata::SetTradeServerTime(time);
            WriteRunLog(3, L"CMD_SERVER_GET_TIME(0x%x) , time = %lld . ", code, static_cast<long long>(time));
        }
    } else if (code == CMD_COMPANY_GET) {
        if (const auto* cmd = As<CCompanyGetCmd>(command))
            WriteRunLog(3, L"CMD_COMPANY_GET id(0x%x), ID=%d .", code, static_cast<int>(cmd->Data().id));
    }
}

void TradeCommandDispatcher::OnSymbolCommand(const pxr9::CCommand& command)
{
    const std::uint16_t code = command.GetCode();
    if (code == CMD_SYMBOL_ADD || code == CMD_SYMBOL_UPDATE) {
        // Add and update arrive in the same class and take the same path, as AddOneSymbol handles
        // new and known symbols alike. The code decides just the notification and the log text.
        const auto* cmd = As<CSymbolAddAckCmd>(command);
        if (cmd == nullptr)
            return;
        PXR9_DATA_SYMBOL symbol;
        cmd->GetSymbolInfo(symbol);
        // A symbol of another group does not enter the tables, but the notification and the log
        // line below still go out for it.
        if (symbol.groupid == m_state.groupId)
            m_lists.AddOneSymbol(symbol, true);
        // Sent after the tables have changed, so a window that looks up the id on this message
        // finds the new record.
        m_store.NotifyWnds(code == CMD_SYMBOL_ADD ? TDN_SYMBOL_ADD : TDN_SYMBOL_UPDATE, symbol.id);
        LogSymbolCommand(symbol, code);
    } else if (code == CMD_SYMBOL_DELETE) {
        if (const auto* cmd = As<CSymbolDeleteCmd>(command)) {
            // A delete carries an id and no group, so there is no group test here. The
            // notification passes 0 in place of the id, so its receivers cannot learn from it
            // which symbol went.
            m_lists.DeleteOneSymbol(cmd->GetDeleteID());
            m_store.NotifyWnds(TDN_SYMBOL_DELETE, 0);
            WriteRunLog(1, L"CMD_SYMBOL_DELETE(0x%x) , id = %u.", code, cmd->GetDeleteID());
        }
    }
}

void TradeCommandDispatcher::OnGroupCommand(const pxr9::CCommand& command)
{
    const std::uint16_t code = command.GetCode();
    switch (code) {
    // A group add is logged and leaves the stored group alone.
    case CMD_GROUP_ADD:
        if (const auto* cmd = As<CGroupAddAckCmd>(command))
            LogGroup(3, L"CMD_GROUP_ADD(0x%x) , id = %u , Name = %s, Currency = %s, Company = %s, CreateUserID = %d.",
                     cmd->Data(), code, true);
        break;
    case CMD_GROUP_UPDATE:
        if (const auto* cmd = As<CGroupUpdateAckCmd>(command)) {
            const PXR9_GROUP_INFO& group = cmd->Data();
            // The stored group is replaced only by an update that has a name and carries the
            // current group's id; a nameless one or one for another group changes nothing in the
            // store.
            if (!group.name.IsEmpty() && group.id == m_store.GetGroup().id) {
                m_store.SetGroup(group);
                // Follows SetGroup because it is given nothing but the log format and has to work
                // from the stored group. The %s in that format is left for the callee to fill.
                m_positions.ApplyGroupProfitRule(
                    L"OnPXR9Cmd.CMD_GROUP_UPDATE: %s cannot find group profit symbol in PXR9!");
            }
            // Sent for a group update that was not taken over as well.
            m_store.NotifyWnds(TDN_ACCOUNT_UPDATE, 0);
            LogGroup(1, L"CMD_GROUP_UPDATE , id = %u , Name = %s, Currency = %s, Company = %s, CreateUserID = %d.",
                     group, code, false);
        }
        break;
    case CMD_GROUP_GET:
        if (const auto* cmd = As<CGroupGetAckCmd>(command)) {
            // Unlike an update, this reply replaces the stored group without a test of id or name.
            // The profit rule and MakeGroupType, neither of which is passed the group, run after
            // it is stored.
            m_store.SetGroup(cmd->Data());
            m_positions.ApplyGroupProfitRule(L"OnPXR9Cmd.CMD_GROUP_GET: %s cannot find group profit symbol in PXR9!");
            if (!MakeGroupType())
                WriteRunLog(2, L"MakeGroupType error! Name = %s", cmd->Data().name.Get().c_str());
            // Set whether or not MakeGroupType succeeded; a failure leaves a log line and does not
            // stop the sequence.
            SetGroupTypeKnown(true);
            LogGroup(3, L"CMD_GROUP_GET(0x%x) , id = %u , Name = %s, Currency = %s, Company = %s, CreateUserID = %d.",
                     cmd->Data(), code, true);
        }
        break;
    case CMD_GROUP_SYMBOL_LIST:
        // For the list and version cases this handler just checks the class; the paging and the
        // stored copies are the business of m_lists.
        if (const auto* cmd = As<CGroupSymbolListAckCmd>(command))
            m_lists.OnSymbolListPage(*cmd);
        break;
    case CMD_GROUP_TRADETIME_LIST:
        if (const auto* cmd = As<CGroupTradeTimeListAckCmd>(command))
            m_lists.OnTradeTimeListPage(*cmd);
        break;
    case CMD_GROUP_LIST_VERSION:
        if (const auto* cmd = As<CGroupListVersionAckCmd>(command))
            m_lists.OnListVersion(cmd->Data());
        break;
    default:
        break;
    }
}

void TradeCommandDispatcher::OnMarginLevelCommand(const pxr9::CCommand& command)
{
    MarginLevelTable& levels = m_store.MarginLevels();
    switch (command.GetCode()) {
    case CMD_SYMBOL_MARGIN_LEVEL_ADD:
        if (const auto* cmd = As<CSymbolMarginLevelAddAckCmd>(command))
            levels.Add(cmd->Data());
        break;
    case CMD_SYMBOL_MARGIN_LEVEL_UPDATE:
        // Passes on just the id and the level, so the other fields of the received record are not
        // taken over.
        if (const auto* cmd = As<CSymbolMarginLevelUpdateAckCmd>(command))
            levels.Update(cmd->Data().id, cmd->Data().level);
        break;
    case CMD_SYMBOL_MARGIN_LEVEL_DELETE:
        if (const auto* cmd = As<CSymbolMarginLevelDeleteAckCmd>(command))
            levels.Delete(cmd->GetDeleteID());
        break;
    case CMD_SYMBOL_MARGIN_LEVEL_LIST:
        if (const auto* cmd = As<CSymbolListMarginLevelAckCmd>(command)) {
            std::vector<PXR9_SYMBOL_MARGIN_LEVEL> page;
            cmd->GetList(page);
            // The finished flag goes along so that the table can tell the last page from those
            // before it.
            levels.LoadPage(page, cmd->GetFinished() != 0);
            // The next page is requested after this one is loaded, at the offset the reply
            // carries, so the pages come one at a time and the reply with the finished flag ends
            // the chain. The group is that of the current account, which must not change halfway
            // through.
            if (cmd->GetFinished() == 0)
                m_peers.requests.GetMarginLevelList(m_store.GetAccount().GroupID, cmd->GetOffset());
        }
        break;
    case CMD_SYMBOL_MARGIN_LEVEL_BATCH_UPDATE:
        if (const auto* cmd = As<CSymbolMarginLevelBatchUpdateAckCmd>(command)) {
            std::vector<PXR9_SYMBOL_MARGIN_LEVEL> page;
            cmd->GetList(page);
            // Paged like the list, but tied to a key instead of a group: the key of the reply goes
            // back with the offset to fetch the next page of the same batch.
            levels.BatchUpdate(page, cmd->GetKey(), cmd->GetOffset());
            if (cmd->GetFinished() == 0)
                m_peers.requests.GetMarginLevelBatchUpdateList(cmd->GetKey(), cmd->GetOffset());
            // Done after each page, not just the last, so the margin in an open order dialog
            // follows the batch as it arrives.
            if (m_peers.orders.IsOrderDialogVisible())
                m_peers.orders.UpdateMargin();
        }
        break;
    default:
        break;
    }
}

void TradeCommandDispatcher::OnUserCommand(const pxr9::CCommand& command)
{
    const std::uint16_t code = command.GetCode();
    switch (code) {
    // Both logout codes share one class; the reply is logged and changes no state here.
    case CMD_USER_LOGOUT:
    case CMD_USER_LOGOUT2:
        if (const auto* cmd = As<CUserLogoutAckCmd>(command))
            WriteRunLog(1,
                        code == CMD_USER_LOGOUT ? L"CMD_USER_LOGOUT , ret = %u, comment = %s."
                                                : L"CMD_USER_LOGOUT2 , ret = %u, comment = %s.",
                        static_cast<unsigned>(cmd->Data().result), cmd->GetComment().GetString());
        break;
    case CMD_USER_LOGIN_INFO:
        if (const auto* cmd = As<CUserLoginInfoAckCmd>(command)) {
            // A reference into the command, valid during this dispatch only. The comment inside it
            // is a fixed-size field, so it is read together with its size, as a full field may
            // have no terminator.
            const PXR9_USERLOGININFO& info = cmd->Data();
            // The session token is a secret: the log line names its presence only.
            WriteRunLog(1, L"CMD_USER_LOGIN_INFO , ret = %u,id=%d, AccID = %u, GroupID = %u,token=%s,comment=%s.",
                        static_cast<unsigned>(info.result), static_cast<int>(info.id), info.account.GetID(),
                        info.account.GetGroupID(), info.szToken[0] != 0 ? L"***" : L"",
                        CString(qkconnect::ReadFixedText(info.szComment, sizeof info.szComment)).GetString());
            // The order counts: the list paging is reset first, then the new group and account ids
            // go into the shared state, and only then does the host start its work after login.
            // Started earlier, the host's follow-up could meet the ids and page buffers of the
            // previous login.
            m_lists.OnLoginInfo();
            m_state.groupId = info.account.GetGroupID();
            m_state.accountId = info.account.GetID();
            // The result is not tested here, so a refused login takes the same path and the host
            // gets the code along with the record. The pointer leads into the command, so the host
            // has to copy what it wants to keep.
            m_peers.host.StartAfterLogin(info.result, &info);
        }
        break;
    case CMD_USER_ACCOUNT_LIST:
        if (const auto* cmd = As<CUserAccountListAckCmd>(command)) {
            // Fills the store's own account list in place; the current account is not chosen or
            // changed here.
            cmd->GetList(m_store.GetAccountList());
            for (const PXR9_ACCOUNT_INFO& account : m_store.GetAccountList())
                LogAccount(L"CMD_USER_ACCOUNT_LIST(0x%x) , AccID = %u, UserID = %u , GroupID = %d,Status = %d ,Balance "
                           L"= %.5f ,Credit = %.2f,Margin = %.2f,Equity = %.5f.",
                           3, code, account, false);
        }
        break;
    case CMD_USER_FORCE_LOGOUT:
        if (const auto* cmd = As<CUserForceLogoutCmd>(command)) {
            // The gateway's reason goes to the host unchanged, and the panel is reattached after
            // the kick-out. UpdateAccount uses the same pair of calls in the same order for a
            // disabled account.
            m_peers.host.OnKickOut(static_cast<int>(cmd->Data().reason));
            m_peers.host.ReattachPanel();
            WriteRunLog(1, L"CMD_USER_FORCE_LOGOUT, UserID = %u, Reason = %u ", cmd->Data().userid, cmd->Data().reason);
        }
        break;
    default:
        break;
    }
}

void TradeCommandDispatcher::UpdateAccount(const PXR9_ACCOUNT_INFO& account, bool checkEnable)
{
    auto& accounts = m_store.GetAccountList();
    // Replaces the first entry with the same AccID and stops. An account missing from the list is
    // not added.
    for (PXR9_ACCOUNT_INFO& entry : accounts) {
        if (entry.AccID == account.AccID) {
            entry = account;
            break;
        }
    }
    // Data of another account ends here: its list entry is refreshed, but the current account
    // stays as it is and no window is notified.
    if (account.AccID != m_store.GetAccount().AccID)
        return;
    // Stored before the kick-out below, so code that runs from there already sees Enable 0 and the
    // new figures.
    m_store.GetAccount() = account;
    // The kick-out uses the fixed reason 2, as an account record brings no reason of its own. The
    // notification after it goes out in this case too.
    if (checkEnable && account.Enable == 0) {
        m_peers.host.OnKickOut(2);
        m_peers.host.ReattachPanel();
    }
    m_store.NotifyWnds(TDN_ACCOUNT_UPDATE, 0);
}

void TradeCommandDispatcher::OnAccountCommand(const pxr9::CCommand& command)
{
    const std::uint16_t code = command.GetCode();
    // Other account codes leave before the cast, so they do not produce a line about an unexpected
    // form.
    if (code != CMD_ACCOUNT_UPDATE && code != CMD_ACCOUNT_GET)
        return;
    const auto* cmd = As<CAccountGetAckCmd>(command);
    if (cmd == nullptr)
        return;
    // The Enable test is switched on for a fetched account only. A pushed update with Enable 0 is
    // stored and its value logged, but it does not kick the user out here.
    UpdateAccount(cmd->Data(), code == CMD_ACCOUNT_GET);
    if (code == CMD_ACCOUNT_UPDATE)
        LogAccount(L"CMD_ACCOUNT_UPDATE(0x%x) , Enable = %u, AccID = %u, UserID = %u , GroupID = %d,Status = %d "
                   L",Balance = %.5f ,Credit = %.2f,Margin = %.2f,Equity = %.5f.",
                   1, code, cmd->Data(), true);
    else
        LogAccount(L"CMD_ACCOUNT_GET(0x%x) , AccID = %u, UserID = %u , GroupID = %d,Status = %d ,Balance = %.5f "
                   L",Credit = %.2f,Margin = %.2f,Equity = %.5f.",
                   1, code, cmd->Data(), false);
}

void TradeCommandDispatcher::OnOrderCommand(const pxr9::CCommand& command)
{
    const std::uint16_t code = command.GetCode();
    switch (code) {
    case CMD_ORDER_ADD:
    case CMD_ORDER_UPDATE:
        // Add and update share one class and differ in the host call and the log format. The order
        // is handed to the host, and this handler makes no store call for it.
        if (const auto* cmd = As<CPendOrderAckCmd>(command)) {
            if (code == CMD_ORDER_ADD)
                m_peers.host.OnOrderAdded(cmd->Data());
            else
                m_peers.host.OnOrderChanged(cmd->Data());
            LogOrder(code == CMD_ORDER_ADD ? L"CMD_ORDER_ADD(0x%x) , id = %u , dr = %d,Status = %d ,Symbol = %s ,price "
                                             L"= %.5f,Comment = %s, Type = %u, seq = %d, pos = %d."
                                           : L"CMD_ORDER_UPDATE(0x%x) , id = %u , dr = %d,Status = %d ,Symbol = %s "
                                             L",price = %.5f,Comment = %s, Type = %u, seq = %d, pos = %d.",
                     code, cmd->Data(), command.GetSequence());
        }
        break;
    case CMD_ORDER_DELETE:
        // A delete is logged and nothing more; it is the cancel case below that tells the host
        // about an order.
        if (const auto* cmd = As<COrderDeleteCmd>(command))
            WriteRunLog(3, L"CMD_ORDER_DELETE(0x%x) , id = %u , AccountID = %d.", code, cmd->Data().orderid,
                        static_cast<int>(cmd->Data().accountid));
        break;
    case CMD_ORDER_LIST:
        // The page's list is read in place: a decoded page always has one.
        if (const auto* cmd = As<COrderListAckCmd>(command))
            m_positions.OnOrderListPage(cmd->Records(), true, cmd->GetFinished() != 0, cmd->GetOffset());
        break;
    case CMD_ORDER_CANCEL:
        if (const auto* cmd = As<COrderCancelAckCmd>(command)) {
            const auto& cancel = cmd->Data();
            PXR9_DATA_ORDER order;
            // The reply may come without an order record. The host then gets null and has to
            // manage with the order id.
            const bool hasOrder = cmd->GetOrderInfo(order);
            // Looked up before ReleaseHalf further down, which may change the entry under this
            // sequence number. It is true when the request table holds a cancel for that number,
            // so a cancel that did not start from a request here gives false.
            const bool madeHere = m_store.Requests().Find(command.GetSequence()) == kRequestCancelOrder;
            // A refused cancel (a non-zero code) leaves the order where it is; the refusal reaches
            // the trader through the request's response.
            if (cancel.code == 0) {
                m_peers.host.OnOrderCancelled(cancel.orderid, hasOrder ? &order : nullptr, madeHere);
                m_peers.host.SetStatusText(L"\u64A4\u5355\u6210\u529F");
            }
            // Released whatever the result code, because the reply has arrived in either case;
            // left out for a refusal, the request would keep a half that this reply should have
            // closed. A cancel not made here has no entry to release.
            if (madeHere)
                m_store.Requests().ReleaseHalf(command.GetSequence());
            m_deals.WriteTradeSummary();
            WriteRunLog(3, L"CMD_ORDER_CANCEL(0x%x) , id = %u , AccountID = %d, Ret = %d, seq = %d.", code,
                        cancel.orderid, static_cast<int>(cancel.accountid), cancel.result,
                        static_cast<int>(cancel.code));
        }
        break;
    default:
        break;
    }
}

void TradeCommandDispatcher::OnDealCommand(const pxr9::CCommand& command)
{
    const std::uint16_t code = command.GetCode();
    if (code == CMD_DEAL_ADD || code == CMD_DEAL_UPDATE) {
        const auto* cmd = As<CDealAddAckCmd>(command);
        if (cmd == nullptr)
            return;
        const PXR9_DATA_DEAL& deal = cmd->Data();
        // The book is updated before the notice is shown, and the result tells whether the deal
        // was new to it. A deal that CMD_DEAL_ADD delivers twice therefore brings one notice, and
        // CMD_DEAL_UPDATE brings none, even for an unknown deal.
        const bool isNew = m_store.Book().AddOrUpdateDeal(deal);
        if (code == CMD_DEAL_ADD && isNew)
            m_deals.ShowDealNotice(deal, command.GetSequence(), true);
        LogDeal(code, deal);
        // Depends on the code alone, not on isNew: an add reaches the summary, an update does not.
        if (code == CMD_DEAL_ADD)
            m_deals.WriteDealSummary(deal);
    } else if (code == CMD_DEAL_TODAY_LIST) {
        if (const auto* cmd = As<CDealTodayListAckCmd>(command)) {
            PXR9_DATA_DEALTODAYLIST page;
            cmd->GetList(page);
            // The size, total, finished flag and offset travel with the deals, so m_deals has what
            // it needs to follow the paging.
            m_deals.OnDealTodayListPage(page.deals, page.uSize, page.uTotal, cmd->GetFinished() != 0, cmd->GetOffset());
        }
    }
}

void TradeCommandDispatcher::OnPositionCommand(const pxr9::CCommand& command)
{
    const std::uint16_t code = command.GetCode();
    switch (code) {
    case CMD_POSITION_ADD:
        if (const auto* cmd = As<CPosAddAckCmd>(command)) {
            const _st_Data2_Pos& position = cmd->Data();
            // Runs before the book receives the position, so inside OnPositionAdd the book does
            // not yet hold it from this command. The update case below works the other way round;
            // swapping either pair changes what the processor finds in the book.
            m_positions.OnPositionAdd(position);
            m_store.Book().AddPosition(position);
            const auto direction = pxr9::qkconnect::DirectionOf(position.dr);
            // Other directions are not reported. The event is called "Buy" for both sides, and its
            // last argument tells them apart: "1" for a buy, "0" for a sell.
            if (direction == pxr9::qkconnect::TradeDirection::kBuy ||
                direction == pxr9::qkconnect::TradeDirection::kSell)
                m_peers.host.ReportUsageEvent("Trade", "Buy",
                                              direction == pxr9::qkconnect::TradeDirection::kBuy ? "1" : "0");
            WriteRunLog(1,
                        L"CMD_POSITION_ADD(0x%x) ,posid = %u , dr = %d,Status = %d ,volume = %.2f ,price = %.5f,time = "
                        L"%lld,swap = %.2f ,Comment = %s, seq = %d.",
                        code, position.posid, position.dr, position.Status, position.volume, position.price,
                        static_cast<long long>(position.time), position.swap, position.Comment.Get().c_str(),
                        static_cast<int>(command.GetSequence()));
        }
        break;
    case CMD_POSITION_UPDATE:
        if (const auto* cmd = As<CPosUpdateAckCmd>(command)) {
            const _st_Data2_Pos& position = cmd->Data();
            // The book comes first here, so OnPositionUpdate finds the new values there and can no
            // longer read the previous ones from it. The sequence number goes along so that the
            // update can be matched to a request.
            m_store.Book().OverwritePosition(position);
            m_positions.OnPositionUpdate(position, command.GetSequence());
            WriteRunLog(1,
                        L"CMD_POSITION_UPDATE(0x%x) ,posid = %u , dr = %d,Status = %d ,volume = %.2f ,price = "
                        L"%.5f,time = %lld,close_time=%lld, swap = %.2f ,Comment = %s, seq = %d.",
                        code, position.posid, position.dr, position.Status, position.volume, position.price,
                        static_cast<long long>(position.time), static_cast<long long>(position.close_time),
                        position.swap, position.Comment.Get().c_str(), static_cast<int>(command.GetSequence()));
        }
        break;
    case CMD_POSITION_LIST:
        if (const auto* cmd = As<CPosListAckCmd>(command))
            m_positions.OnPositionListPage(cmd->Records(), true, cmd->GetFinished() != 0, cmd->GetOffset());
        break;
    case CMD_POSITION_HISTORY_LIST:
        if (const auto* cmd = As<CPosHistoryListAckCmd>(command)) {
            PXR9_DATA_POSHISTORYLIST page;
            cmd->GetList(page);
            // History positions go straight into the book and bypass m_positions, so neither the
            // handling of a new position nor the usage event runs for them.
            for (const _st_Data2_Pos& position : page.positions) {
                m_store.Book().AddPosition(position);
                WriteRunLog(3,
                            L"CMD_POSITION_HISTORY_LIST(0x%x) ,posid = %u , dr = %d,type = %d ,volume = %.2f ,price = "
                            L"%.5f,time = %lld,swap = %.2f ,Comment = %s, seq = %d.",
                            code, position.posid, position.dr, position.Status, position.volume, position.price,
                            static_cast<long long>(position.time), position.swap, position.Comment.Get().c_str(),
                            static_cast<int>(command.GetSequence()));
            }
        }
        break;
    default:
        break;
    }
}

void TradeCommandDispatcher::OnHolidayCommand(const pxr9::CCommand& command)
{
    const std::uint16_t code = command.GetCode();
    if (code == CMD_HOLIDAY_LIST) {
        if (const auto* cmd = As<CHolidayListAckCmd>(command)) {
            std::vector<PXR9_HOLIDAY_INFO> holidays;
            cmd->GetList(holidays);
            // List entries are stored and logged without a notification, unlike the single records
            // below.
            for (const PXR9_HOLIDAY_INFO& holiday : holidays) {
                m_store.AddOrUpdateHoliday(holiday);
                LogHoliday(L"CMD_HOLIDAY_LIST(0x%x) FromTime(%lld) ToTime(%lld) Enable(%d) ID(%u) name(%s).", code,
                           holiday);
            }
        }
        return;
    }
    const wchar_t* format = nullptr;
    WPARAM kind = TDN_HOLIDAY_ADD;
    // Picks the log format and the notification kind. A fetched holiday keeps the add kind, so
    // windows treat it like a new one. Codes not listed return here, which is why format cannot be
    // null further down.
    switch (code) {
    case CMD_HOLIDAY_ADD:
        format = L"CMD_HOLIDAY_ADD(0x%x) FromTime(%lld) ToTime(%lld) Enable(%d) ID(%u) name(%s).";
        break;
    case CMD_HOLIDAY_UPDATE:
        format = L"CMD_HOLIDAY_UPDATE(0x%x) FromTime(%lld) ToTime(%lld) Enable(%d) ID(%u) name(%s).";
        kind = TDN_HOLIDAY_UPDATE;
        break;
    case CMD_HOLIDAY_GET:
        format = L"CMD_HOLIDAY_GET(0x%x) FromTime(%lld) ToTime(%lld) Enable(%d) ID(%u) name(%s).";
        break;
    default:
        return;
    }
    if (const auto* cmd = As<CHolidayAddAckCmd>(command)) {
        // Stored before the notification, so a window that looks up the id finds the record.
        m_store.AddOrUpdateHoliday(cmd->Data());
        m_store.NotifyWnds(kind, cmd->Data().id);
        LogHoliday(format, code, cmd->Data());
    }
}

void TradeCommandDispatcher::OnTradeTimeCommand(const pxr9::CCommand& command)
{
    const std::uint16_t code = command.GetCode();
    TradeTimeTable& tradeTimes = m_store.TradeTimes();
    if (code == CMD_TRADETIME_DELETE) {
        if (const auto* cmd = As<CTradeTimeDeleteCmd>(command)) {
            const std::uint32_t id = cmd->GetDeleteID();
            WriteRunLog(3, L"CMD_TRADETIME_DELETE id(%d).", static_cast<int>(id));
            // Removed before both notifications, so a window that rereads the table no longer
            // meets the record. The id in the message can be compared with what a window shows,
            // but not looked up any more.
            tradeTimes.Remove(id);
            m_store.NotifyWnds(TDN_TRADETIME_DELETE, id);
            NotifyTradeSymbolsChanged();
        }
        return;
    }
    if (code == CMD_TRADETIME_LIST) {
        if (const auto* cmd = As<CTradeTimeListAckCmd>(command)) {
            WriteRunLog(3, L"CMD_TRADETIME_LIST(0x%x).", code);
            std::vector<PXR9_TRADETIME_INFO> records;
            cmd->GetList(records);
            // Records of the list enter the table without a message on either channel; a single
            // add, update or fetched record below is announced on both.
            for (const PXR9_TRADETIME_INFO& record : records) {
                tradeTimes.AddOrUpdate(record);
                LogTradeTime(L"CMD_TRADETIME_LIST(0x%x) Enable(%d) SymbolID(%d) ID(%u).", code, record);
            }
        }
        return;
    }
    const wchar_t* format = nullptr;
    WPARAM kind = TDN_TRADETIME_ADD;
    // Works like the holiday switch: a fetched record is announced as an add, and an unlisted code
    // returns before format could be used as null.
    switch (code) {
    case CMD_TRADETIME_ADD:
        format = L"CMD_TRADETIME_ADD(0x%x) Enable(%d) SymbolID(%d) ID(%u).";
        break;
    case CMD_TRADETIME_UPDATE:
        format = L"CMD_TRADETIME_UPDATE(0x%x) Enable(%d) SymbolID(%d) ID(%u).";
        kind = TDN_TRADETIME_UPDATE;
        break;
    case CMD_TRADETIME_GET:
        format = L"CMD_TRADETIME_GET(0x%x) Enable(%d) SymbolID(%d) ID(%u).";
        break;
    default:
        return;
    }
    if (const auto* cmd = As<CTradeTimeAddAckCmd>(command)) {
        LogTradeTime(format, code, cmd->Data());
        // The table has to change before the two notifications, because windows may answer them by
        // asking again whether a symbol can be traded, and that answer depends on the trading
        // hours.
        tradeTimes.AddOrUpdate(cmd->Data());
        m_store.NotifyWnds(kind, cmd->Data().id);
        NotifyTradeSymbolsChanged();
    }
}

void TradeCommandDispatcher::OnSimpleResponse(const pxr9::CCommand& command)
{
    // The one code of family 0x40 that is handled; the others are ignored without a log line.
    if (command.GetCode() != CMD_SIMPLE_RESPONSE)
        return;
    if (const auto* cmd = As<CSimpleResponseCmd>(command)) {
        const auto& response = cmd->Data();
        WriteRunLog(2, L"\u3010SimpleResponse\u3011cmd=0x%X,id=%u,ret=%d,Msgid=%u,comment=\"%s\"",
                    static_cast<unsigned>(response.command), response.id, response.result, response.messageid,
                    response.comment.Get().c_str());
        // Called after the log line, so the raw response stands in the log ahead of whatever its
        // handling writes there.
        m_responses.OnSimpleResponse(response);
    }
}

} // namespace pxr9::trading
