#pragma once
// The main frame offscreen in a program folder with the installed language tables and settings,
// logged in as 80001, with a host that records what the frame asks of the application.

#include "app/MainFrame.h"
#include "app/ProgramPaneContents.h"
#include "workspace/ContentPane.h"

#include "charts/intraday/FenShiWnd.h"
#include "charts/intraday/TickWnd.h"
#include "charts/kline/KLineView.h"
#include "foundation/ColorManager.h"
#include "foundation/Config.h"
#include "foundation/UserUsageHabit.h"
#include "marketdata/State.h"
#include "outside/glossa/TextRes.h"
#include "outside/stashbook/Stashbook.h"
#include "platform/core/Profile.h"
#include "testsupport/SourceTree.h"
#include "testsupport/TempProgramFolder.h"
#include "platform/gui/DialogTypes.h"
#include "platform/gui/MessagePump.h"
#include "quotes/logic/StockPublic.h"
#include "ui/LangPublic.h"
#include "testsupport/ProgramTheme.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace pxr9::app {

// The application object's part the frame needs, recorded.
class RecordingFrameHost final : public IFrameHost
{
public:
    [[nodiscard]] bool IsMainShown() const override { return mainShown; }
    [[nodiscard]] bool IsLoginDone() const override { return loginDone; }
    void ShowLoginWindow(const CString& text) override { loginShown.push_back(text); }
    void RestoreLoginWindow() override { RecordLoginWindowBack("RestoreLoginWindow"); }
    void RestoreLoginWindowAsLeft() override { RecordLoginWindowBack("RestoreLoginWindowAsLeft"); }
    [[nodiscard]] bool IsLoginWindowVisible() const override { return loginWindowVisible; }
    void DestroyLoginWindows() override { ++loginWindowsDestroyed; }
    void QuitEventLoop() override { ++quits; }
    void ConnectMarketFeed() override { ++marketFeedConnects; }
    void SetLoginState(int state) override { loginStates.push_back(state); }
    void StopLoginTimers() override { calls.emplace_back("StopLoginTimers"); }
    void EndWebSession() override { calls.emplace_back("EndWebSession"); }
    void ClearLoggedIn() override
    {
        calls.emplace_back("ClearLoggedIn");
        mainShown = false;
    }
    void FocusLoginWindow() override { calls.emplace_back("FocusLoginWindow"); }
    void ReloadQuoteCaptions() override { calls.emplace_back("ReloadQuoteCaptions"); }

    bool mainShown = true;
    bool loginDone = true;
    bool loginWindowVisible = false;
    std::vector<CString> loginShown;
    int loginWindowsDestroyed = 0;
    int quits = 0;
    int marketFeedConnects = 0;
    std::vector<int> loginStates;
    std::vector<std::string> calls; // the session-reset requests, in order

private:
    // The login window came back (an empty status line), recorded with the request's name.
    void RecordLoginWindowBack(const char* request)
    {
        calls.emplace_back(request);
        loginShown.emplace_back();
    }
};

class MainFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The language tables and client settings the frame reads, as installed.
        const std::filesystem::path source = pxr9::testing::SourceDir();
        for (const char* folder : {"Glossa", "config", "company", "img"})
            std::filesystem::copy(source / "resources" / folder, folder_.Path(folder),
                                  std::filesystem::copy_options::recursive);
        CConfig::GetInstance()->Init();
        CConfig::GetInstance()->SetLoginAccount(L"80001", CString(), 0);
        CLangPublic::GetInstance()->SetLanguage(0);
        // The quote tables as the application fills them at start, before any login.
        CStockPublic::GetInstance()->Init();
        CUserUsageHabit::GetInstance()->SetTheme(0);
        // One chart per page, as a first start has it: a test that arranged two or four leaves
        // its choice in the process's habits.
        CUserUsageHabit::GetInstance()->SetChartMode(0);
        // A new chart starts from the chart changed last and the page closed last, which the
        // process keeps: a frame of an earlier test (a week chart of its four) must not set this
        // frame's periods. Each frame starts as a first start has it.
        CKLineWnd::ClearLastState();
        CFenShiWnd::ClearLastState();
        CTickWnd::ClearLastState();
        CKLineView::ClearPresets();
        frame = std::make_unique<CMainFrame>(host);
        frame->SetPingbench(FramePingbench());
        ASSERT_TRUE(frame->CreateFrame());
        frame->SetExitConfirmation([this](CWnd*) {
            ++confirmations;
            return confirmAnswer;
        });
        frame->SetFullScreenConfirmation([](CWnd*) { return true; });
    }

    void TearDown() override
    {
        frame.reset();
        CStockPublic::ReleaseInstance();
        CLangPublic::FreeLanguage();
        CTextRes::DestroyInstance();
        pxr9::testing::UseProgramTheme(0);
        CConfig::ReleaseInstance();
        CState::DestroyInstance();
        // The local store reads its shipped defaults once: the next test's folder has its own.
        CStashbook::ReleaseInstance();
    }

    // The speed-test interface the frame is made with; none by default.
    virtual IPingbench* FramePingbench() { return nullptr; }

    // Delivers posted messages until the condition holds (other threads post them); false after
    // the limit.
    static bool PumpUntil(const std::function<bool()>& done,
                          std::chrono::milliseconds limit = std::chrono::milliseconds(20'000))
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            pxr9::gui::MessagePump::ProcessPending();
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    // Shows the frame at 1280 x 720 with its main view on the user's start page, the panes made by
    // the maker.
    void ShowMainViewWith(pxr9::workspace::IPaneContentMaker& maker)
    {
        frame->SetPaneContentMaker(&maker);
        frame->MoveWindow(0, 0, 1280, 720);
        frame->ShowWindow(SW_SHOW);
        frame->ShowMainView();
        pxr9::gui::MessagePump::ProcessPending();
    }

    // The main view's chart panes that hold their content, in tree order.
    [[nodiscard]] std::vector<CContentPane*> ChartPanes() const
    {
        std::list<IBusinessWnd*> panes;
        frame->MainView()->CollectPanes(frame->MainView()->Root(), kPaneChart, panes);
        std::vector<CContentPane*> charts;
        for (IBusinessWnd* pane : panes) {
            if (auto* chart = dynamic_cast<CContentPane*>(pane); chart != nullptr && chart->Content() != nullptr)
                charts.push_back(chart);
        }
        return charts;
    }

    // The main view's first pane of the kind; null when it has none.
    [[nodiscard]] IBusinessWnd* FirstPane(int kind) const
    {
        std::list<IBusinessWnd*> panes;
        frame->MainView()->CollectPanes(frame->MainView()->Root(), kind, panes);
        return panes.empty() ? nullptr : panes.front();
    }

    void Command(UINT id)
    {
        frame->SendMessage(WM_COMMAND, id, 0);
        pxr9::gui::MessagePump::ProcessPending();
    }

    void SetTrayOnClose(bool on)
    {
        WritePrivateProfileString(L"system", L"tray", on ? L"1" : L"0", GetAppDir() + L"config/syssetting.ini");
    }

    [[nodiscard]] CString TopMenuText(int position) const
    {
        CString text;
        frame->MainMenu().GetMenuString(static_cast<UINT>(position), text, MF_BYPOSITION);
        return text;
    }

    pxr9::core::testing::TempProgramFolder folder_{"pxr9-frame"};
    RecordingFrameHost host;
    std::unique_ptr<CMainFrame> frame;
    int confirmations = 0;
    int confirmAnswer = IDCANCEL;
};

// A shown frame whose main view holds the program's default page: a chart page and a quote board.
class ChartPageFrameTest : public MainFrameTest
{
protected:
    void SetUp() override
    {
        MainFrameTest::SetUp();
        frame->SetPaneContentMaker(&contents_);
        frame->ShowMainView();
        ASSERT_NE(nullptr, frame->MainView());
        pxr9::gui::MessagePump::ProcessPending();
        chart = FirstPane(kPaneChart);
        board = FirstPane(kPaneQuoteBoard);
        ASSERT_NE(nullptr, chart);
        ASSERT_NE(nullptr, board);
    }

    void TearDown() override
    {
        frame.reset(); // the frame and its panes go before the maker
        // The chart layouts chosen here are process-wide habits: the next test starts with one chart.
        CUserUsageHabit::GetInstance()->SetChartMode(0);
        MainFrameTest::TearDown();
    }

    void Activate(IBusinessWnd* pane)
    {
        IBusinessWnd::SetActiveWnd(pane);
        pxr9::gui::MessagePump::ProcessPending();
    }

    ProgramPaneContents contents_;
    IBusinessWnd* chart = nullptr;
    IBusinessWnd* board = nullptr;
};

} // namespace pxr9::app
