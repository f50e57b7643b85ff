#pragma once
// CDlgTestServerSpeed: the modal server speed test. It lists the market servers and the trade
// servers of the terminal's server lists in two grids, measures them with an interface of the
// speed-test library of its own (both lists at once when it opens, again on the start button),
// rates each server, and lets the user tick at most one server of each list and reconnect with
// them: the dialog then ends with IDOK and GetChoice names the servers; the caller switches to
// them. Without a speed-test interface the lists still show, the start button stays disabled and
// the notice band says why.
//
// Results come as WM_PINGBENCH_RESULT (lParam = the kind of list measured; no payload) and are
// read back from the interface on the UI thread. When the dialog is destroyed its interface stops
// posting to it and waits in a process-wide list; interfaces older than 30 s in that list are shut
// down and released at the next close. UI thread only.

#include "login/windows/ServerSpeedRows.h"
#include "outside/pingbench/Pingbench.h"
#include "outside/pingbench/ServerLists.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/Font.h"
#include "trading/session/SpeedTestServerLists.h"
#include "ui/GridCtrl.h"
#include "ui/PngButtonEx.h"

#include <array>
#include <functional>
#include <optional>
#include <vector>

// Posted by the speed-test library when a list has been measured; lParam = kind, wParam 0.
inline constexpr UINT WM_PINGBENCH_RESULT = WM_USER + 5005;

namespace pxr9::login {

// Where the lists come from and the dialog's neighbours; FromConfig fills it for the running
// terminal.
struct ServerSpeedTestSetup
{
    bool demo = false;
    CString companyId;
    CString ownListUser; // the account whose own trade list is tested, when it has one
    pingbench::HostRewrite tradeRewrite;
    pingbench::HostRewrite marketRewrite;
    // A new speed-test interface; null when the library offers none.
    std::function<PingbenchHandle()> getInterface = [] { return trading::session::OpenConfiguredPingbench(); };
    // The terminal's message dialog.
    std::function<void(const CString&)> showMessage;

    [[nodiscard]] static ServerSpeedTestSetup FromConfig();
};

// The servers the user chose; either may be missing, never both.
struct ServerSpeedChoice
{
    std::optional<pingbench::ServerAddress> market;
    std::optional<pingbench::ServerAddress> trade;
};

class CDlgTestServerSpeed final : public CDialog
{
public:
    static constexpr UINT kTemplateId = 451;
    static constexpr int kMarketList = 0;
    static constexpr int kTradeList = 1;
    static constexpr UINT kGridId = 12001; // + list
    static constexpr UINT kStartId = 1227;
    static constexpr UINT kBackId = 1229;
    static constexpr UINT kApplyId = 1230;
    static constexpr UINT WM_START_CLICK = WM_USER + 100;
    static constexpr UINT WM_APPLY_CLICK = WM_USER + 111;
    static constexpr UINT WM_BACK_CLICK = WM_USER + 112;
    static constexpr UINT kPendingReleaseMs = 30000;

    CDlgTestServerSpeed(CWnd* parent, ServerSpeedTestSetup setup);
    ~CDlgTestServerSpeed() override;

    BOOL OnInitDialog() override;

    void LoadServerLists();
    void StartTest(int list);
    LRESULT OnPingbenchResult(WPARAM wParam, LPARAM kind);
    void OnStart();
    void OnApply();
    void OnGridClick(const GV_NOTIFY& notify);
    void OnGridDblClick(const GV_NOTIFY& notify);
    [[nodiscard]] int GetChosenRow(int list) const;
    void UpdateStartButton(int running);
    void RelabelServers(int list);
    static int CompareRows(const CGridCellBase* pCellA, const CGridCellBase* pCellB, LPARAM lParam);

    [[nodiscard]] const ServerSpeedChoice& GetChoice() const { return m_choice; }
    [[nodiscard]] CGridCtrl& Grid(int list) { return m_lists[static_cast<std::size_t>(list)].grid; }
    [[nodiscard]] CPngButtonEx& StartButton() { return m_startButton; }
    [[nodiscard]] bool IsRunning(int list) const { return m_lists[static_cast<std::size_t>(list)].running != 0; }
    [[nodiscard]] bool HasInterface() const { return m_pingbench != nullptr; }
    [[nodiscard]] const CString& NoticeText() const { return m_notice; }
    // The record of a grid row (by its column-0 data); null for a title row or a foreign row.
    [[nodiscard]] const TestSvrSpeed_Server* RecordOfRow(int list, int row) const;

    // Whether the interface waits in the process-wide list of released interfaces (false once it
    // has been freed).
    [[nodiscard]] static bool IsPendingRelease(const IPingbench* pingbench);

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override { return TRUE; }
    void OnSize(UINT nType, int cx, int cy) override;
    void OnDestroy() override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void OnOK() override {}

private:
    struct ServerList
    {
        CGridCtrl grid;
        std::vector<TestSvrSpeed_Server> records;
        int running = 0;
    };

    void CreateButtons();
    void CreateGrid(int list);
    void StyleButton(CPngButtonEx& button, UINT imageId);
    void Layout(int width, int height);
    void FillRows(int list);
    void ShowResults(int list, const std::list<SpeedTestResult>& results);
    [[nodiscard]] CString ServerLabel(int list, int recordIndex) const;
    [[nodiscard]] int RowOfCell(int list, const CGridCellBase* cell, int column) const;
    [[nodiscard]] int ListOfGrid(const CGridCtrl* grid) const;
    void ShowMessage(UINT textId) const;
    void ReleaseInterface();

    ServerSpeedTestSetup m_setup;
    PingbenchHandle m_pingbench;
    std::array<ServerList, 2> m_lists;
    CPngButtonEx m_startButton;
    CPngButtonEx m_applyButton;
    CPngButtonEx m_backButton;
    CFont m_font;
    CRect m_noticeRect;
    CString m_notice;
    ServerSpeedChoice m_choice;
};

// Shows the speed test modally over the parent; the chosen servers when the user reconnected
// with a choice, nothing when the dialog was closed.
[[nodiscard]] std::optional<ServerSpeedChoice>
ShowServerSpeedTest(CWnd* parent, ServerSpeedTestSetup setup = ServerSpeedTestSetup::FromConfig());

} // namespace pxr9::login
