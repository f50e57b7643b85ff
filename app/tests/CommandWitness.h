#pragma once
// Watches what one command does in the running main frame: the dialogs, message boxes, menus,
// print and file dialogs it shows (each answered with Cancel at once), the web addresses it opens,
// the top-level windows it shows, the trade side's windows and pages it asks for, the panes' data
// requests and new orders, and the frame's, the panes' and the settings files' state. UI thread.

#include "app/MainFrame.h"
#include "workspace/ContentPane.h"
#include "workspace/MainView.h"
#include "workspace/PaneContent.h"
#include "workspace/PaneLayout.h"

#include "foundation/ChartSwitches.h"
#include "foundation/Config.h"
#include "platform/core/Profile.h"
#include "platform/gui/DesktopBrowser.h"
#include "platform/gui/DesktopFiles.h"
#include "platform/gui/DialogWindows.h"
#include "platform/gui/FileDialog.h"
#include "platform/gui/Menu.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/MessagePump.h"
#include "platform/gui/PrintDialog.h"
#include "platform/gui/PrintPreview.h"
#include "platform/gui/Dialog.h"
#include "testsupport/SessionTestSupport.h"
#include "ui/LangPublic.h"
#include "testsupport/AnsweredMessages.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

namespace pxr9::app::testing {

// A pane content that tells the log when it is asked for its data again.
class RecordingContent final : public pxr9::workspace::IPaneContent
{
public:
    RecordingContent(std::unique_ptr<pxr9::workspace::IPaneContent> inner, std::vector<std::string>& log)
        : m_inner(std::move(inner)), m_log(log)
    {
    }
    [[nodiscard]] CWnd* Window() override { return m_inner->Window(); }
    [[nodiscard]] std::vector<std::uint8_t> SaveState() override { return m_inner->SaveState(); }
    void LoadState(std::span<const std::uint8_t> state) override { m_inner->LoadState(state); }
    [[nodiscard]] int GetCodeId() const override { return m_inner->GetCodeId(); }
    void ShowSymbol(int codeId) override { m_inner->ShowSymbol(codeId); }
    void ShowSymbolInChart(int codeId, int chartMode, int klinePeriod) override
    {
        m_inner->ShowSymbolInChart(codeId, chartMode, klinePeriod);
    }
    bool TakeCaptionCommand() override { return m_inner->TakeCaptionCommand(); }
    void ReRequestData() override
    {
        m_log.push_back("data requested again");
        m_inner->ReRequestData();
    }
    bool StepBack() override { return m_inner->StepBack(); }
    void OnTradeEvent(int kind, int first, int second, int codeId) override
    {
        m_inner->OnTradeEvent(kind, first, second, codeId);
    }
    void ReloadTradeLines() override { m_inner->ReloadTradeLines(); }
    void UpdateSkin() override { m_inner->UpdateSkin(); }
    [[nodiscard]] int GetChartMode() const override { return m_inner->GetChartMode(); }
    [[nodiscard]] int GetPaneCount() const override { return m_inner->GetPaneCount(); }
    [[nodiscard]] bool IsIndicatorOverlay() const override { return m_inner->IsIndicatorOverlay(); }
    [[nodiscard]] bool IsKLineLinked() const override { return m_inner->IsKLineLinked(); }
    void SetIndicator(const CString& formulaName) override { m_inner->SetIndicator(formulaName); }

private:
    std::unique_ptr<pxr9::workspace::IPaneContent> m_inner;
    std::vector<std::string>& m_log;
};

// The program's pane contents, each telling the log of its data requests, and the new orders.
class RecordingPaneContents final : public pxr9::workspace::IPaneContentMaker
{
public:
    void SetInner(pxr9::workspace::IPaneContentMaker* inner) { m_inner = inner; }
    [[nodiscard]] std::unique_ptr<pxr9::workspace::IPaneContent> MakeContent(int kind, CWnd& pane,
                                                                             int chartNumber) override
    {
        auto content = m_inner->MakeContent(kind, pane, chartNumber);
        if (content == nullptr)
            return nullptr;
        return std::make_unique<RecordingContent>(std::move(content), log);
    }
    bool RunCommand(UINT command, CWnd& owner) override
    {
        const bool ran = m_inner->RunCommand(command, owner);
        if (ran)
            log.push_back("chart dialog " + std::to_string(command));
        return ran;
    }
    void OpenNewOrder(int codeId) override { log.push_back("new order " + std::to_string(codeId)); }
    void ForgetChartTemplates() override { m_inner->ForgetChartTemplates(); }

    std::vector<std::string> log;

private:
    pxr9::workspace::IPaneContentMaker* m_inner = nullptr;
};

class CommandWitness
{
public:
    using TradeRecorder = pxr9::trading::session::testing::RecordingWebAndWindows;

    CommandWitness(CMainFrame& frame, RecordingPaneContents& contents, TradeRecorder& trade, const int& quits)
        : m_frame(frame), m_contents(contents), m_trade(trade), m_quits(quits)
    {
    }

    // The chart page and the quote board of the page in view; null when the page has none.
    [[nodiscard]] CWnd* ChartPage() const { return ContentWindow(kPaneChart); }
    [[nodiscard]] CWnd* QuoteBoard() const { return ContentWindow(kPaneQuoteBoard); }

    // Puts the frame back in its usual state (windowed, both bars shown, simplified Chinese, dark,
    // the default page afresh with its chart page active, no other window shown), then into the
    // state in which the command can act (a language, theme, price adjustment or scale other than
    // the one it chooses; the quote board active for the command that makes it a chart page).
    void Reset(UINT command)
    {
        // Leaving a new page may ask whether to keep it: that question is answered as well.
        Watch([&] { Restore(command); });
    }

    // Runs the action with every dialog answered and returns what it did, one line an effect.
    std::vector<std::string> Watch(const std::function<void()>& action);

    // What the system answers while Watch runs, when asked whether it has a default printer.
    bool hasDefaultPrinter = true;

private:
    void Restore(UINT command)
    {
        if (m_frame.IsFullScreen())
            m_frame.ToggleFullScreen();
        if (!m_frame.IsToolbarVisible())
            m_frame.ToggleToolbar();
        if (!m_frame.IsStatusBarVisible())
            m_frame.ToggleStatusBar();
        m_frame.SwitchLanguage(command == 32860 ? 2 : 0);
        m_frame.SetTheme(command == 33211 ? 1 : 0);
        // Fresh panes of the default page: a chart command finds the chart as the page makes it.
        m_frame.MainView()->SendMessage(WM_COMMAND, 32980, 0);
        // A price adjustment other than the one the command chooses.
        pxr9::foundation::SetExRightsMode(command == 33245 ? 1 : 0);
        // A main-chart scale other than the one the command chooses (the chart keeps its scale).
        if (CWnd* chart = ChartPage(); chart != nullptr)
            chart->SendMessage(WM_COMMAND, command == 33365 ? 33370 : 33365, 0);
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->isVisible() && widget != m_frame.GetWidget())
                widget->hide();
        // The drawing-tool bar hidden above does not come back with the chart page.
        m_frame.MainView()->SetDrawToolbarShown(false);
        // The K-line command changes the active pane into a chart page: it starts on the quote board.
        std::list<IBusinessWnd*> panes;
        m_frame.MainView()->CollectPanes(m_frame.MainView()->Root(), command == 33233 ? kPaneQuoteBoard : kPaneChart,
                                         panes);
        if (!panes.empty())
            IBusinessWnd::SetActiveWnd(panes.front());
        pxr9::gui::MessagePump::ProcessPending();
        // The quote board menu's command that slides the full-screen toolbar away: the frame in
        // full screen with the toolbar slid into view.
        if (command == kHideFloatingToolbarCommand) {
            m_frame.ToggleFullScreen();
            CFloatingToolbar& bar = m_frame.MainView()->FloatingToolbar();
            bar.StartSlide(TRUE);
            for (int tick = 0; tick < kSlideTicks && bar.SlideStep() != 0; ++tick)
                bar.SendMessage(WM_TIMER, CFloatingToolbar::kSlideTimer, 0);
        }
    }

    [[nodiscard]] CWnd* ContentWindow(int kind) const
    {
        std::list<IBusinessWnd*> panes;
        m_frame.MainView()->CollectPanes(m_frame.MainView()->Root(), kind, panes);
        for (IBusinessWnd* pane : panes)
            if (auto* content = dynamic_cast<CContentPane*>(pane); content != nullptr && content->Content() != nullptr)
                return content->Content()->Window();
        return nullptr;
    }

    static void EndDialogs(std::vector<std::string>& effects)
    {
        for (const HWND window : CollectDialogWindows()) {
            auto* dialog = dynamic_cast<CDialog*>(CWnd::FromHandle(window));
            if (dialog == nullptr || !dialog->IsWindowVisible())
                continue;
            effects.push_back(std::string("dialog shown: ") + typeid(*dialog).name());
            dialog->EndDialog(IDCANCEL);
        }
    }

    [[nodiscard]] std::set<QWidget*> ShownWindows() const
    {
        std::set<QWidget*> shown;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->isVisible() && widget != m_frame.GetWidget())
                shown.insert(widget);
        return shown;
    }

    // The frame's modes and bars, the language and theme, and every pane's kind and saved state.
    [[nodiscard]] std::string State() const
    {
        std::ostringstream state;
        state << m_frame.IsFullScreen() << m_frame.IsToolbarVisible() << m_frame.IsStatusBarVisible()
              << CConfig::GetInstance()->m_nStyle << CLangPublic::CurrentLanguage() << m_frame.IsZoomed()
              << pxr9::foundation::GetExRightsMode() << m_frame.GetSkinCommand()
              << m_frame.MainView()->FloatingToolbar().SlideStep() << '|' << IBusinessWnd::GetActiveWnd() << '|'
              << m_frame.StatusBar().PageName().ToUtf8();
        CPaneLayout::ForEachPane(m_frame.MainView()->Root(), [&state](IBusinessWnd& pane) {
            state << '|' << &pane << ':' << pane.GetBusinessType() << ':';
            if (auto* content = dynamic_cast<CContentPane*>(&pane); content != nullptr && content->Content() != nullptr)
                for (const std::uint8_t byte : content->Content()->SaveState())
                    state << static_cast<int>(byte) << ',';
        });
        return state.str();
    }

    // The contents of the user's and the program's settings files.
    [[nodiscard]] static std::string SettingsFiles()
    {
        std::string all;
        for (const char* folder : {"UserData", "config"}) {
            const std::filesystem::path root = (GetAppDir() + CString(folder)).ToUtf8();
            if (!std::filesystem::exists(root))
                continue;
            for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
                if (!entry.is_regular_file())
                    continue;
                std::ifstream file(entry.path(), std::ios::binary);
                all += entry.path().string() + '\n' + std::string(std::istreambuf_iterator<char>(file), {}) + '\n';
            }
        }
        return all;
    }

    static constexpr UINT kHideFloatingToolbarCommand = 50004;
    static constexpr int kSlideTicks = 200;

    CMainFrame& m_frame;
    RecordingPaneContents& m_contents;
    TradeRecorder& m_trade;
    const int& m_quits;
};

inline std::vector<std::string> CommandWitness::Watch(const std::function<void()>& action)
{
    std::vector<std::string> effects;
    const std::string stateBefore = State();
    const std::string filesBefore = SettingsFiles();
    const std::set<QWidget*> shownBefore = ShownWindows();
    const std::size_t logBefore = m_contents.log.size();
    const std::size_t callsBefore = m_trade.calls.size() + m_trade.opened.size();
    const int quitsBefore = m_quits;
    {
        const ::pxr9::testing::ScopedAnsweredMessages boxes([&](const pxr9::gui::MessageBoxRequest& request) {
            effects.push_back("message box: " + request.text.ToUtf8());
            return IDCANCEL;
        });
        const pxr9::gui::ScopedWebAddressOpener browser([&](const CString& url) {
            effects.push_back("address opened: " + url.ToUtf8());
            return true;
        });
        const pxr9::gui::ScopedDesktopFileOpener desktop([&](pxr9::gui::DesktopFileAction action, const CString& path) {
            effects.push_back((action == pxr9::gui::DesktopFileAction::Open ? "file opened: " : "file shown: ") +
                              path.ToUtf8());
            return true;
        });
        const pxr9::gui::ScopedPopupMenuPresenter menus([&](const pxr9::gui::PopupMenuRequest&) {
            effects.push_back("menu shown");
            return 0U;
        });
        const pxr9::gui::ScopedFileDialogPresenter files([&](const pxr9::gui::FileDialogRequest&, CString&) {
            effects.push_back("file dialog shown");
            return IDCANCEL;
        });
        const pxr9::gui::ScopedPrintDialogPresenter printer(
            {.hasDefaultPrinter = [this] { return hasDefaultPrinter; },
             .print =
                 [&](const pxr9::gui::PrintDialogRequest&) {
                     effects.push_back("print dialog shown");
                     return false;
                 },
             .setup =
                 [&](CWnd* owner) {
                     effects.push_back(owner == &m_frame ? "print setup shown over the frame" : "print setup shown");
                     return false;
                 }});
        const pxr9::gui::ScopedPrintPreviewPresenter preview([&](const pxr9::gui::PrintPreviewRequest&) {
            effects.push_back("print preview shown");
            return false;
        });
        // Dialogs run their own loops: a timer inside them ends each one it finds.
        QTimer dialogs;
        QObject::connect(&dialogs, &QTimer::timeout, [&] { EndDialogs(effects); });
        dialogs.start(5);
        action();
        pxr9::gui::MessagePump::ProcessPending();
        EndDialogs(effects);
    }
    for (QWidget* widget : ShownWindows())
        if (!shownBefore.contains(widget))
            effects.push_back(std::string("window shown: ") + typeid(*widget).name());
    for (std::size_t i = logBefore; i < m_contents.log.size(); ++i)
        effects.push_back(m_contents.log[i]);
    if (m_trade.calls.size() + m_trade.opened.size() != callsBefore)
        effects.emplace_back("trade side asked");
    if (m_quits != quitsBefore)
        effects.emplace_back("program ended");
    if (m_quits == quitsBefore && State() != stateBefore)
        effects.emplace_back("frame or panes changed");
    if (m_quits == quitsBefore && SettingsFiles() != filesBefore)
        effects.emplace_back("settings changed");
    return effects;
}

} // namespace pxr9::app::testing
