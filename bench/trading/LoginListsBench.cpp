// Login to the complete lists over loopback against the broker's trade service, for an account
// with 2,000 symbols, 1,000 positions and 1,000 pending orders: the time from the login request to
// the last list page in the trade store (symbols, trade times, margin levels, holidays, positions,
// orders, today's deals). Baseline: the same login and the same page requests over the same
// loopback connection, with the pages decoded by the gateway library and dropped instead of being
// dispatched into the store.

#include "outside/qkconnect/CommandCodes.h"
#include "outside/qkconnect/GatewayCommands.h"
#include "outside/qkconnect/GroupListAckCmd.h"
#include "outside/qkconnect/QkConSession.h"
#include "testsupport/RecordingSession.h"
#include "testsupport/GatewayStoreRig.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

using namespace pxr9;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kSymbols = 2000;
constexpr std::size_t kPositions = 1000;
constexpr std::size_t kOrders = 1000;

sim::TradeServiceOptions BenchOptions()
{
    sim::TradeServiceOptions options = sim::testing::InProcessTradeService::TestOptions();
    options.pageSize = 50;                                 // the broker's standard page
    options.tickInterval = std::chrono::milliseconds(500); // the broker's standard pace
    return options;
}

// The standard symbols and synthetic ones up to kSymbols.
sim::SymbolCatalog BenchSymbols()
{
    const std::size_t standard = sim::SymbolCatalog().All().size();
    return sim::SymbolCatalog::WithSyntheticSymbols(kSymbols - standard);
}

// A rig whose broker holds the account's book before the login.
class LoginRig final : public trading::testing::GatewayStoreRig
{
public:
    LoginRig() : GatewayStoreRig(BenchOptions(), BenchSymbols())
    {
        broker.Run(
            [](sim::TradeService& service) { service.SeedBook(sim::testing::kDemoAccount, kPositions, kOrders); });
    }
};

// Pages every list of a login on the session's thread and drops the pages: what is left of a login
// without the trade store.
class ListPager final : public CTradeDataBase
{
public:
    void Attach(CQkConSession& session) { m_session = &session; }

    void PushCommand(std::unique_ptr<pxr9::CCommand> command) override
    {
        switch (command->GetCode()) {
        case CMD_USER_LOGIN_INFO: {
            const auto& info = static_cast<const CUserLoginInfoAckCmd&>(*command).Data();
            m_account = info.account.GetID();
            m_group = info.account.GetGroupID();
            m_session->GetOrderList(0, m_account, 0);
            m_session->GetPositionList(0, m_account, 0);
            break;
        }
        case CMD_GROUP_LIST_VERSION:
            m_session->GetGroupSymbolList(0, m_group, 0);
            m_session->GetGroupTradeTimeList(0, m_group, 0);
            break;
        case CMD_GROUP_SYMBOL_LIST:
            if (Page<CGroupSymbolListAckCmd>(*command, &CQkConSession::GetGroupSymbolList, m_group))
                m_session->GetDealTodayList(m_account, 0);
            break;
        case CMD_GROUP_TRADETIME_LIST:
            Page<CGroupTradeTimeListAckCmd>(*command, &CQkConSession::GetGroupTradeTimeList, m_group);
            break;
        case CMD_SYMBOL_MARGIN_LEVEL_LIST:
            Page<CSymbolListMarginLevelAckCmd>(*command, &CQkConSession::GetMarginLevelList, m_group);
            break;
        case CMD_ORDER_LIST:
            Page<COrderListAckCmd>(*command, &CQkConSession::GetOrderList, m_account);
            break;
        case CMD_POSITION_LIST:
            Page<CPosListAckCmd>(*command, &CQkConSession::GetPositionList, m_account);
            break;
        case CMD_DEAL_TODAY_LIST: {
            const auto& page = static_cast<const CDealTodayListAckCmd&>(*command);
            if (page.GetFinished() == 0)
                m_session->GetDealTodayList(m_account, page.GetOffset());
            else
                Finish();
            break;
        }
        default:
            break;
        }
    }
    std::unique_ptr<pxr9::CCommand> PopCommand() override { return nullptr; }

    // Waits until the six lists have arrived.
    bool WaitUntilComplete()
    {
        std::unique_lock lock(m_mutex);
        return m_done.wait_for(lock, std::chrono::seconds(30), [this] { return m_finished == kLists; });
    }

private:
    static constexpr int kLists = 6;

    // Asks for the next page; true on the last page.
    template <class Command>
    bool Page(const pxr9::CCommand& command, void (CQkConSession::*next)(int, DWORD, DWORD), DWORD key)
    {
        const auto& page = static_cast<const Command&>(command);
        if (page.GetFinished() == 0) {
            (m_session->*next)(0, key, page.GetOffset());
            return false;
        }
        Finish();
        return true;
    }
    void Finish()
    {
        {
            std::lock_guard lock(m_mutex);
            ++m_finished;
        }
        m_done.notify_all();
    }

    CQkConSession* m_session = nullptr;
    std::uint32_t m_account = 0;
    std::uint32_t m_group = 0;
    std::mutex m_mutex;
    std::condition_variable m_done;
    int m_finished = 0;
};

void ReportPage(benchmark::State& state, const LoginRig& rig)
{
    state.counters["symbols"] = static_cast<double>(rig.catalog.Symbols().size());
    state.counters["positions"] = static_cast<double>(kPositions);
    state.counters["orders"] = static_cast<double>(kOrders);
}

// The terminal's login: pages dispatched into the trade store on the UI thread.
void BM_LoginToCompleteListsIntoTradeStore(benchmark::State& state)
{
    for (auto _ : state) {
        LoginRig rig; // a fresh program folder: no stored list copies
        const auto start = Clock::now();
        if (!rig.LoginAndLoad()) {
            state.SkipWithError("the lists did not complete");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (rig.store.Book().GetPositions().size() != kPositions || rig.store.Book().GetOrders().size() != kOrders ||
            rig.store.Products().GetBySource().size() != kSymbols) {
            state.SkipWithError("the store does not hold the account's lists");
            return;
        }
        ReportPage(state, rig);
    }
}

// The baseline: the same requests and pages over the same kind of connection, pages dropped.
void BM_LoginToCompleteListsBaseline(benchmark::State& state)
{
    for (auto _ : state) {
        LoginRig rig;
        qkconnect::testing::RecordingSession handler;
        ListPager pager;
        auto session = CQkConSession::Open(&handler);
        pager.Attach(*session);
        session->SetTradeData(&pager);
        const auto start = Clock::now();
        session->Connect(0, L"127.0.0.1", rig.broker.Port(0), PROXY_TYPE_NONE, L"", 0, L"", L"");
        if (!handler.WaitForEvent(qkconnect::testing::SessionEventKind::Connected, 0)) {
            state.SkipWithError("no connection");
            return;
        }
        session->Login2(sim::testing::MakeLogin(L"80001", L"123456"));
        if (!handler.WaitForEvent(qkconnect::testing::SessionEventKind::LoginInfo, 0)) {
            state.SkipWithError("no login");
            return;
        }
        session->InitLoginInfo();
        if (!pager.WaitUntilComplete()) {
            state.SkipWithError("the lists did not complete");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        session.reset();
        ReportPage(state, rig);
    }
}

BENCHMARK(BM_LoginToCompleteListsBaseline)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LoginToCompleteListsIntoTradeStore)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
