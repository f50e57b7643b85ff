/*
 * Fills two grids from the configured server lists, has the speed-test library measure them, and
 * turns the user's ticks into a choice of servers. Each server row carries two numbers through
 * sorting: the data of column 0 is the index of its record, the data of column 4 says whether the
 * server may be chosen. StartTest blanks the rows and starts a measurement; the library's message
 * then reaches ShowResults through OnPingbenchResult, which updates cells and records together,
 * and OnApply reads both back. The grids must exist before the server lists are loaded, and the
 * lists before a test starts.
 */
#include "login/windows/DlgTestServerSpeed.h"

#include "foundation/ColorManager.h"
#include "foundation/ConfigLogin.h"
#include "foundation/RunLog.h"
#include "foundation/UserUsageHabit.h"
#include "login/DomainService.h"
#include "outside/glossa/TextRes.h"
#include "platform/core/Clock.h"
#include "platform/gui/Brush.h"
#include "platform/gui/DialogTypes.h"
#include "platform/gui/Pen.h"
#include "platform/gui/PaintDC.h"
#include "ui/GridCell.h"
#include "ui/GridPublic.h"
#include "ui/ThemeSlots.h"
#include "ui/TradeDraw.h"
#include "ui/TradeGridSkin.h"
#include "ui/ShellServices.h"

#include <algorithm>
#include <list>
#include <utility>

namespace pxr9::login {
namespace {

namespace theme = pxr9::ui::theme;

constexpr CSize kClientSize(540, 400);
constexpr int kRowHeight = 25;
constexpr int kColumnCount = 5;
constexpr int kVietnamese = 3;

// Language texts of the dialog.
constexpr UINT kCaptionText = 26732;
constexpr UINT kBackText = 26740;
constexpr UINT kApplyText = 26756;
constexpr UINT kStartText = 26716;
constexpr UINT kTestingText = 26712;
constexpr UINT kCurrentText = 26760;
constexpr UINT kNoticeText = 26704;
constexpr UINT kNoChoiceText = 26792;
constexpr UINT kUnusableChoiceText = 26800;
constexpr UINT kNoSpeedTestText = 26908;
constexpr UINT kMarketLabelText = 26720;
constexpr UINT kTradeLabelText = 26724;
// Indexed by grid column, as is kSortKinds below, so the two arrays must keep the same order. The
// 0 of the first column is not a text id: CreateGrid gives that column an empty title.
constexpr UINT kTitleTexts[kColumnCount] = {0, 26692, 26700, 26696, 26748};
constexpr int kSortKinds[kColumnCount] = {kSortAsText, kSortAsText, kSortAsFloat, kSortAsInteger, kSortAsText};

constexpr COLORREF kNoticeFill = RGB(255, 245, 237);
constexpr COLORREF kNoticeFrame = RGB(225, 163, 168);
constexpr COLORREF kNoticeTextColour = RGB(255, 100, 112);

CString Text(UINT id)
{
    return CTextRes::GetInstance()->LoadStringW(id);
}

bool VietnameseLayout()
{
    return CTextRes::GetInstance()->GetLangType() == kVietnamese;
}

// The trade windows' shared 12-pixel face: the notice and both lists read as the trade lists do.
CFont* TradeFont()
{
    constexpr int kTradeFontSlot = 2;
    return CTradeDraw::GetInstance()->GetFont(kTradeFontSlot);
}

COLORREF Theme(int slot)
{
    return CColorManager::GetInstance()->GetColor(slot);
}

// Translates the dialog's list index into the library's kind. OnPingbenchResult does the reverse,
// so the two must agree.
int KindOfList(int list)
{
    return list == CDlgTestServerSpeed::kMarketList ? kPingbenchMarketServers : kPingbenchTradeServers;
}

// Interfaces of closed dialogs, each with the tick count of its close: the library may still be
// finishing a test, so an interface is released only at a close at least 30 s later.
std::vector<std::pair<DWORD, PingbenchHandle>>& PendingReleases()
{
    // Shared by all dialogs of the process and used without a lock, which holds only while dialogs
    // are closed on one thread.
    static std::vector<std::pair<DWORD, PingbenchHandle>> pending;
    return pending;
}

} // namespace

// Leaves getInterface at its default and showMessage empty, so ShowMessage falls back to the
// terminal's own message dialog. A rewrite pair the domain list does not have stays
// default-constructed.
ServerSpeedTestSetup ServerSpeedTestSetup::FromConfig()
{
    const pxr9::foundation::ConfigLogin* config = &pxr9::foundation::CurrentLogin();
    ServerSpeedTestSetup setup;
    setup.demo = config->IsDemo();
    setup.companyId = config->GetCompanyId();
    setup.ownListUser = config->GetUserName();
    // The domain list's replacement pairs of the server hosts.
    const DomainService& domain = DomainService::GetInstance();
    if (const auto pair = domain.TradePair())
        setup.tradeRewrite = {pair->first, pair->second};
    if (const auto pair = domain.MarketPair())
        setup.marketRewrite = {pair->first, pair->second};
    return setup;
}

CDlgTestServerSpeed::CDlgTestServerSpeed(CWnd* parent, ServerSpeedTestSetup setup)
    : CDialog(kTemplateId, parent), m_setup(std::move(setup))
{
    // The template is built in memory from a size and a caption; OnInitDialog replaces this
    // caption with the text of the interface language.
    DialogTemplate dialogTemplate;
    dialogTemplate.size = kClientSize;
    dialogTemplate.caption = L"系统测速";
    SetDialogTemplate(dialogTemplate);
    // The three buttons are created with these message numbers in CreateButtons, so a click
    // arrives here as a message and not as a command id.
    MapMessage(WM_BACK_CLICK, [this](WPARAM, LPARAM) {
        EndDialog(IDCANCEL);
        return LRESULT{0};
    });
    MapMessage(WM_START_CLICK, [this](WPARAM, LPARAM) {
        OnStart();
        return LRESULT{0};
    });
    MapMessage(WM_APPLY_CLICK, [this](WPARAM, LPARAM) {
        OnApply();
        return LRESULT{0};
    });
    MapMessage(WM_PINGBENCH_RESULT, [this](WPARAM wParam, LPARAM lParam) { return OnPingbenchResult(wParam, lParam); });
    MapMessage(WM_USER + 205, [](WPARAM, LPARAM) { return LRESULT{1}; });
}

CDlgTestServerSpeed::~CDlgTestServerSpeed()
{
    // Queues an interface the dialog still holds. Without this call the member's own destruction
    // would let go of it at once, even in the middle of a test.
    ReleaseInterface();
}

BOOL CDlgTestServerSpeed::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(Text(kCaptionText));
    // The font must be created before CreateButtons, because StyleButton stores its address in
    // each button. The buttons keep that pointer, so m_font has to live as long as they do.
    m_font.CreateFont(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, 0, 136, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                      PROOF_QUALITY, DEFAULT_PITCH | FF_SWISS, L"宋体");
    CreateButtons();
    CreateGrid(kMarketList);
    CreateGrid(kTradeList);
    CRect client;
    GetClientRect(&client);
    // Buttons and grids are created with empty rectangles, and a WM_SIZE that came before them was
    // ignored by Layout, so they get their first real positions here.
    Layout(client.Width(), client.Height());

    // An empty getInterface function counts the same as one that returns null: the dialog opens
    // without measuring.
    m_pingbench = m_setup.getInterface ? m_setup.getInterface() : PingbenchHandle();
    if (m_pingbench != nullptr) {
        m_pingbench->Init();
        // The result window is set before the tests below start, so that their completion messages
        // have a window to go to.
        m_pingbench->SetResultWindow(GetSafeHwnd(), WM_PINGBENCH_RESULT);
        m_pingbench->NotifyRegistered();
        m_pingbench->SetOption(1);
        m_pingbench->SetCompanyId(m_setup.companyId);
        m_pingbench->SetDomainPair(m_setup.tradeRewrite.from, m_setup.tradeRewrite.to);
        m_pingbench->SetDomainPair2(m_setup.marketRewrite.from, m_setup.marketRewrite.to);
        m_notice = Text(kNoticeText);
    } else {
        // Without the library nothing can be measured: the lists show, the test stays off.
        WriteRunLog(1, L"CDlgTestServerSpeed::OnInitDialog no speed-test interface");
        m_notice = Text(kNoSpeedTestText);
    }
    LoadServerLists();
    StartTest(kMarketList);
    StartTest(kTradeList);
    // StartTest returns before it reaches UpdateStartButton when there is no interface, so the
    // button has to be disabled here.
    if (m_pingbench == nullptr) {
        m_startButton.EnableWindow(FALSE);
    }
    return TRUE;
}

void CDlgTestServerSpeed::StyleButton(CPngButtonEx& button, UINT imageId)
{
    button.SetImageResource(imageId, 3);
    button.m_pFont = &m_font;
    button.m_crText = Theme(theme::kDialogText);
    button.m_crBk = Theme(theme::kDialogBackground);
    button.m_crPressedBk = Theme(theme::kDialogBackground);
}

void CDlgTestServerSpeed::CreateButtons()
{
    const UINT image = CUserUsageHabit::GetInstance()->GetTheme() == 1 ? 640 : 645;
    const CRect none(0, 0, 0, 0);
    m_backButton.Create(Text(kBackText), none, this, kBackId, WM_BACK_CLICK);
    m_applyButton.Create(Text(kApplyText), none, this, kApplyId, WM_APPLY_CLICK);
    m_startButton.Create(Text(kStartText), none, this, kStartId, WM_START_CLICK);
    for (CPngButtonEx* button : {&m_backButton, &m_applyButton, &m_startButton}) {
        StyleButton(*button, image);
    }
}

// Prepares an empty grid with its titles, sort kinds and comparison function; FillRows adds the
// servers later. The control id is kGridId plus the list index, 12001 for market and 12002 for
// trade, and the click handlers subtract kGridId to get the list back.
void CDlgTestServerSpeed::CreateGrid(int list)
{
    CGridCtrl& grid = Grid(list);
    grid.Create(CRect(0, 0, 0, 0), this, kGridId + static_cast<UINT>(list));
    grid.SetDefaultCellType<CGridCell>();
    std::vector<CString> titles;
    for (const UINT id : kTitleTexts) {
        titles.push_back(id == 0 ? CString() : Text(id));
    }
    CGridPublic::GetInstance()->InitGrid(titles, &grid);
    grid.SetFont(TradeFont(), FALSE);
    for (int column = 0; column < kColumnCount; ++column) {
        grid.SetColumnSortType(column, kSortKinds[column]);
    }
    grid.SetCompareFunction(&CDlgTestServerSpeed::CompareRows);
    // Column 2 shows the delay, so the grid starts out set to sort by delay, ascending.
    // ShowResults sorts by the same column after each test.
    grid.SetSortColumn(2, FALSE);
    grid.SetSortAscending(TRUE);
    ApplyTradeGridRowColours(&grid, -1);
    const bool wide = VietnameseLayout();
    // The usual widths add up to 25 + 3 * 120 + 118 = 503 pixels. FillRows sets the same widths
    // again after adding rows, so a change here must be made there too.
    const int widths[kColumnCount] = {wide ? 60 : 25, 120, 120, 120, wide ? 168 : 118};
    for (int column = 0; column < kColumnCount; ++column) {
        grid.SetColumnWidth(column, widths[column]);
    }
    grid.SetRowHeight(0, kRowHeight);
}

CString CDlgTestServerSpeed::ServerLabel(int list, int recordIndex) const
{
    CString label;
    // The number comes from the position in the records, not from the row: record 0 is labelled 1
    // wherever sorting has put it.
    label.Format(L"%s%d", Text(list == kMarketList ? kMarketLabelText : kTradeLabelText).GetString(), recordIndex + 1);
    return label;
}

// Rows and records are emptied together, because the data of column 0 indexes the records and a
// leftover row would point at the wrong server. The interface is told the account here, before any
// test, so that it gets the same account as the query that fills the grid.
void CDlgTestServerSpeed::LoadServerLists()
{
    for (ServerList& list : m_lists) {
        list.grid.DeleteNonFixedRows();
        list.records.clear();
    }
    if (m_pingbench != nullptr) {
        m_pingbench->SetOwnListUser(m_setup.ownListUser);
    }
    for (int list = kMarketList; list <= kTradeList; ++list) {
        pingbench::ServerListQuery query;
        query.kind = KindOfList(list);
        query.demo = m_setup.demo;
        query.companyId = m_setup.companyId;
        query.ownListUser = m_setup.ownListUser;
        query.tradeRewrite = m_setup.tradeRewrite;
        query.marketRewrite = m_setup.marketRewrite;
        for (const pingbench::ServerAddress& server : trading::session::ReadConfiguredServerList(query)) {
            m_lists[static_cast<std::size_t>(list)].records.push_back({server.host, server.port});
        }
        FillRows(list);
    }
}

void CDlgTestServerSpeed::FillRows(int list)
{
    ServerList& serverList = m_lists[static_cast<std::size_t>(list)];
    CGridCtrl& grid = serverList.grid;
    for (std::size_t index = 0; index < serverList.records.size(); ++index) {
        const int row = grid.InsertRow(CString());
        // This index is the only link from a row to its record. It moves with the row when the
        // grid is sorted, so code must go through it and never take the row number for a record
        // index.
        grid.SetItemData(row, 0, static_cast<LPARAM>(index));
        grid.SetItemText(row, 1, ServerLabel(list, static_cast<int>(index)));
        for (int column = 2; column < kColumnCount; ++column) {
            grid.SetItemText(row, column, L"---");
        }
    }
    grid.SetupCheckColumn();
    ApplyTradeGridRowColours(&grid, -1);
    for (int row = 0; row < grid.GetRowCount(); ++row) {
        grid.SetRowHeight(row, kRowHeight);
    }
    const bool wide = VietnameseLayout();
    const int widths[kColumnCount] = {wide ? 60 : 25, 120, 120, 120, wide ? 168 : 118};
    for (int column = 0; column < kColumnCount; ++column) {
        grid.SetColumnWidth(column, widths[column]);
    }
    RelabelServers(list);
    grid.ResetScrollBars();
    grid.Invalidate();
}

void CDlgTestServerSpeed::RelabelServers(int list)
{
    CGridCtrl& grid = Grid(list);
    // Row 0 holds the titles, so server rows start at 1 here and in the other loops that touch
    // servers.
    for (int row = 1; row < grid.GetRowCount(); ++row) {
        grid.SetItemText(row, 1, ServerLabel(list, static_cast<int>(grid.GetItemData(row, 0))));
    }
    grid.RedrawColumn(1);
}

// Blanks the figures of a list and starts its measurement. The call returns without results; they
// are fetched when WM_PINGBENCH_RESULT arrives. The records themselves are left untouched until
// ShowResults.
void CDlgTestServerSpeed::StartTest(int list)
{
    ServerList& serverList = m_lists[static_cast<std::size_t>(list)];
    CGridCtrl& grid = serverList.grid;
    for (int row = 1; row < grid.GetRowCount(); ++row) {
        for (int column = 2; column < kColumnCount; ++column) {
            grid.SetItemText(row, column, L"---");
        }
        // Marks the server as not usable until a result says otherwise, so OnApply refuses a row
        // ticked while its test is still running.
        grid.SetItemData(row, 4, 0);
    }
    grid.ResetScrollBars();
    grid.Invalidate();
    if (m_pingbench == nullptr) {
        return; // nothing measures: the list stays as it is, not running
    }
    serverList.running = 1;
    // The button follows the market list's flag. Both callers deal with the market list before the
    // trade list, so the flag is already 1 when the trade test starts and the button keeps its
    // testing text.
    UpdateStartButton(m_lists[kMarketList].running);
    m_pingbench->SetMode(0);
    m_pingbench->SetDemo(m_setup.demo ? 1 : 0);
    std::list<SpeedTestResult> unused;
    // A first argument of 1 starts the test and leaves nothing to read, hence the throwaway list;
    // OnPingbenchResult passes 0 to collect the results.
    m_pingbench->Test(1, KindOfList(list), &unused);
}

void CDlgTestServerSpeed::UpdateStartButton(int running)
{
    m_startButton.SetText(Text(running != 0 ? kTestingText : kStartText));
    // Without an interface the button stays disabled even when nothing is running.
    m_startButton.EnableWindow(running == 0 && m_pingbench != nullptr);
    InvalidateRect(&m_noticeRect, FALSE);
}

// Skips a list whose test is still running, so a start message that arrives during a test does not
// launch a second one for that list.
void CDlgTestServerSpeed::OnStart()
{
    for (int list = kMarketList; list <= kTradeList; ++list) {
        if (!IsRunning(list)) {
            StartTest(list);
        }
    }
}

LRESULT CDlgTestServerSpeed::OnPingbenchResult(WPARAM /*wParam*/, LPARAM kind)
{
    // The dialog gives its interface away when it is destroyed, so a message handled after that
    // has nothing to read from.
    if (m_pingbench == nullptr) {
        return 0;
    }
    const int list = kind == kPingbenchMarketServers ? kMarketList : kTradeList;
    m_lists[static_cast<std::size_t>(list)].running = 0;
    // Each list reports on its own. If market finishes first, the button stays disabled until the
    // trade result has cleared its flag as well.
    if (!IsRunning(kMarketList) && !IsRunning(kTradeList)) {
        UpdateStartButton(0);
    }
    std::list<SpeedTestResult> results;
    m_pingbench->Test(0, static_cast<int>(kind), &results);
    ShowResults(list, results);
    return 0;
}

// Matches results to rows by host and port, so the order of the results does not matter and a
// result without a row is ignored. Cells and record are updated for each row before the sort,
// because CompareRows reads its figures from the records.
void CDlgTestServerSpeed::ShowResults(int list, const std::list<SpeedTestResult>& results)
{
    ServerList& serverList = m_lists[static_cast<std::size_t>(list)];
    CGridCtrl& grid = serverList.grid;
    const auto current =
        std::find_if(results.begin(), results.end(), [](const SpeedTestResult& result) { return result.current != 0; });
    for (int row = 1; row < grid.GetRowCount(); ++row) {
        // Cleared first, so that a row left early by one of the branches below cannot keep the
        // usable mark of an earlier test.
        grid.SetItemData(row, 4, 0);
        const auto index = static_cast<std::size_t>(grid.GetItemData(row, 0));
        if (index >= serverList.records.size()) {
            continue;
        }
        TestSvrSpeed_Server& record = serverList.records[index];
        const auto found = std::find_if(results.begin(), results.end(), [&record](const SpeedTestResult& result) {
            return result.host == record.host && result.port == record.port;
        });
        if (found == results.end()) {
            grid.SetItemText(row, 2, L"---");
            grid.SetItemText(row, 3, L"---");
            grid.SetItemText(row, 4, Text(kRatingUnavailable));
            // Keeps only the address, so figures of an earlier test do not take part in sorting.
            record = {record.host, record.port};
            continue;
        }
        const SpeedRating rating = RateResult(*found, list == kMarketList);
        grid.SetItemText(row, 2, FormatDelay(*found));
        grid.SetItemText(row, 3, FormatPercent(found->countA, found->countB));
        CString ratingText = Text(rating.textId);
        // The server in use is marked only when it is rated usable; otherwise the rating stands
        // alone.
        if (rating.usable && current != results.end() && current->host == record.host && current->port == record.port) {
            ratingText += L"(" + Text(kCurrentText) + L")";
        }
        grid.SetItemText(row, 4, ratingText);
        grid.SetItemData(row, 4, rating.usable ? 1 : 0);
        record = RecordOf(record, *found);
    }
    // Sorting waits until the loop is done, since moving rows during it could skip some servers
    // and visit others twice.
    grid.SortItems(2, TRUE);
    grid.ResetScrollBars();
    grid.Invalidate();
}

// Any row outside the server rows gives null, including the -1 that GetChosenRow and RowOfCell
// return for nothing found, so callers can pass their result straight in. The pointer goes into
// the records vector and is valid only until the lists are loaded again.
const TestSvrSpeed_Server* CDlgTestServerSpeed::RecordOfRow(int list, int row) const
{
    const ServerList& serverList = m_lists[static_cast<std::size_t>(list)];
    if (row < 1 || row >= serverList.grid.GetRowCount()) {
        return nullptr;
    }
    // A negative value becomes a huge unsigned number in this cast, so the single size check below
    // rejects it too.
    const auto index = static_cast<std::size_t>(serverList.grid.GetItemData(row, 0));
    return index < serverList.records.size() ? &serverList.records[index] : nullptr;
}

int CDlgTestServerSpeed::ListOfGrid(const CGridCtrl* grid) const
{
    for (int list = kMarketList; list <= kTradeList; ++list) {
        if (grid == &m_lists[static_cast<std::size_t>(list)].grid) {
            return list;
        }
    }
    return -1;
}

// Finds the row by comparing cell addresses one by one. CompareRows calls it for both cells of
// each comparison, so the cost of a sort grows quickly with the number of rows.
int CDlgTestServerSpeed::RowOfCell(int list, const CGridCellBase* cell, int column) const
{
    const CGridCtrl& grid = m_lists[static_cast<std::size_t>(list)].grid;
    for (int row = 1; row < grid.GetRowCount(); ++row) {
        if (grid.GetCell(row, column) == cell) {
            return row;
        }
    }
    return -1;
}

// Being static, it finds its dialog through the cell: cell to grid, grid to parent window, then
// the grid's address to the list index. If any step fails it returns 0, which treats the two cells
// as equal.
int CDlgTestServerSpeed::CompareRows(const CGridCellBase* pCellA, const CGridCellBase* pCellB, LPARAM /*lParam*/)
{
    CGridCtrl* grid = pCellA != nullptr ? pCellA->GetGrid() : nullptr;
    const auto* dialog = grid != nullptr ? dynamic_cast<const CDlgTestServerSpeed*>(grid->GetParent()) : nullptr;
    const int list = dialog != nullptr ? dialog->ListOfGrid(grid) : -1;
    if (list < 0 || pCellB == nullptr) {
        return 0;
    }
    const int column = grid->GetSortColumn();
    const auto keyOf = [&](const CGridCellBase* cell) {
        SpeedRowKey key;
        key.text = cell->GetText();
        // A cell whose row or record is not found keeps the key's default figures and is compared
        // with its text alone filled in.
        if (const TestSvrSpeed_Server* record = dialog->RecordOfRow(list, dialog->RowOfCell(list, cell, column))) {
            key.delay = record->delay;
            key.percent = TruncatedPercent(record->countA, record->countB);
        }
        return key;
    };
    const int kind = column >= 0 && column < kColumnCount ? kSortKinds[column] : kSortAsText;
    return CompareSpeedRows(keyOf(pCellA), keyOf(pCellB), column, kind, grid->GetSortAscending() != FALSE);
}

BOOL CDlgTestServerSpeed::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* notify = reinterpret_cast<const GV_NOTIFY*>(lParam);
    // Only the header is read until the id matches one of the two grids, since notifications of
    // other controls need not carry the grid's longer structure.
    if (notify != nullptr && (notify->hdr.idFrom == kGridId || notify->hdr.idFrom == kGridId + 1)) {
        if (notify->hdr.code == static_cast<UINT>(NM_CLICK)) {
            OnGridClick(*notify);
            return TRUE;
        }
        if (notify->hdr.code == static_cast<UINT>(NM_DBLCLK)) {
            OnGridDblClick(*notify);
            return TRUE;
        }
    }
    return CDialog::OnNotify(wParam, lParam, pResult);
}

// Works like a radio button that can be switched off: a click on a ticked row clears it, a click
// on another row clears all ticks and then sets its own. Clicks on the title row or in column 0
// are ignored here.
void CDlgTestServerSpeed::OnGridClick(const GV_NOTIFY& notify)
{
    const int list = static_cast<int>(notify.hdr.idFrom - kGridId);
    CGridCtrl& grid = Grid(list);
    const int row = notify.iRow;
    if (row < 1 || notify.iColumn <= 0 || row >= grid.GetRowCount()) {
        return;
    }
    if (grid.IsChecked(row, 0)) {
        grid.SetCheck(row, 0, FALSE);
        grid.RedrawCell(row, 0);
        return;
    }
    for (int other = 1; other < grid.GetRowCount(); ++other) {
        grid.SetCheck(other, 0, FALSE);
    }
    grid.SetCheck(row, 0, TRUE);
    grid.RedrawColumn(0);
}

void CDlgTestServerSpeed::OnGridDblClick(const GV_NOTIFY& notify)
{
    const int list = static_cast<int>(notify.hdr.idFrom - kGridId);
    CGridCtrl& grid = Grid(list);
    if (notify.iRow == 0 && notify.iColumn >= 1) {
        // Sorts again by the grid's current sort column and direction; the clicked column only has
        // to be 1 or higher.
        grid.SortItems(grid.GetSortColumn(), grid.GetSortAscending());
        grid.Invalidate();
    }
}

// Returns the first row whose check box exists, is ticked and is not disabled, or -1 when there is
// none.
int CDlgTestServerSpeed::GetChosenRow(int list) const
{
    const CGridCtrl& grid = m_lists[static_cast<std::size_t>(list)].grid;
    for (int row = 1; row < grid.GetRowCount(); ++row) {
        const CGridCellBase* cell = grid.GetCell(row, 0);
        if (cell != nullptr && cell->HasCheckBox() && grid.IsChecked(row, 0) && !cell->IsCheckDisabled()) {
            return row;
        }
    }
    return -1;
}

void CDlgTestServerSpeed::ShowMessage(UINT textId) const
{
    if (m_setup.showMessage) {
        m_setup.showMessage(Text(textId));
    } else {
        pxr9::ui::ShowMessageDlg(Text(textId), MB_OK, GetSafeHwnd());
    }
}

// One ticked list is enough. Both checks come before m_choice is touched, so a refusal leaves the
// dialog open with its ticks and its choice unchanged.
void CDlgTestServerSpeed::OnApply()
{
    const int market = GetChosenRow(kMarketList);
    const int trade = GetChosenRow(kTradeList);
    if (market < 0 && trade < 0) {
        ShowMessage(kNoChoiceText);
        return;
    }
    for (const auto& [list, row] : {std::pair{kMarketList, market}, std::pair{kTradeList, trade}}) {
        // The row >= 0 test lets a list without a tick pass: with market row 2 and trade -1, only
        // the market server has to be usable.
        if (row >= 0 && Grid(list).GetItemData(row, 4) == 0) {
            ShowMessage(kUnusableChoiceText);
            return;
        }
    }
    // With trade at -1, RecordOfRow gives null and the trade half stays empty, which tells the
    // caller that no trade server was chosen.
    m_choice = {};
    if (const TestSvrSpeed_Server* record = RecordOfRow(kMarketList, market)) {
        m_choice.market = pingbench::ServerAddress{record->host, record->port};
    }
    if (const TestSvrSpeed_Server* record = RecordOfRow(kTradeList, trade)) {
        m_choice.trade = pingbench::ServerAddress{record->host, record->port};
    }
    EndDialog(IDOK);
}

void CDlgTestServerSpeed::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    // OnEraseBkgnd paints nothing, so the whole client area has to be filled here.
    dc.FillSolidRect(&client, Theme(theme::kDialogBackground));
    CBrush fill(kNoticeFill);
    CPen frame(PS_SOLID, 1, kNoticeFrame);
    CBrush* oldBrush = dc.SelectObject(&fill);
    CPen* oldPen = dc.SelectObject(&frame);
    dc.RoundRect(&m_noticeRect, CPoint(3, 3));
    // The old pen and brush go back before the function ends: fill and frame are destroyed before
    // dc, and a GDI object must not be deleted while it is still selected.
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
    CFont* oldFont = dc.SelectObject(TradeFont());
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(kNoticeTextColour);
    CRect text = m_noticeRect;
    // DT_VCENTER works only together with DT_SINGLELINE, so a notice too long for the band ends in
    // an ellipsis and does not wrap.
    dc.DrawText(m_notice, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    dc.SelectObject(oldFont);
}

void CDlgTestServerSpeed::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    Layout(cx, cy);
}

void CDlgTestServerSpeed::Layout(int w, int h)
{
    // WM_SIZE can arrive before OnInitDialog has created the controls. The buttons are created
    // before the grids, so an existing market grid means the buttons exist as well.
    if (Grid(kMarketList).GetSafeHwnd() == nullptr) {
        return;
    }
    m_noticeRect.SetRect(6, 3, w - 6, 28);
    // For a client area of 540 x 400, half is (400 - 45) / 2 = 177: the market grid spans 28 to
    // 172, the trade grid 187 to 355, and the buttons 366 to 390.
    const int half = (h - 45) / 2;
    Grid(kMarketList).MoveWindow(CRect(6, 28, w - 6, half - 5));
    Grid(kTradeList).MoveWindow(CRect(6, half + 10, w - 6, h - 45));
    const CRect start(10, h - 34, VietnameseLayout() ? 115 : 85, h - 10);
    m_startButton.MoveWindow(&start);
    const int applyLeft = start.right + 22;
    // The apply button is 15 pixels wider than the start button and follows its width: start at 10
    // to 85 puts apply at 107 to 197, and the wider Vietnamese start at 10 to 115 puts it at 137
    // to 257.
    m_applyButton.MoveWindow(CRect(applyLeft, h - 34, applyLeft + start.Width() + 15, h - 10));
    m_backButton.MoveWindow(CRect(w - 85, h - 34, w - 10, h - 10));
    Invalidate(FALSE);
}

// Runs from both OnDestroy and the destructor; the null check makes it do nothing when there is no
// interface to give away.
void CDlgTestServerSpeed::ReleaseInterface()
{
    if (m_pingbench == nullptr) {
        return;
    }
    auto& pending = PendingReleases();
    const DWORD now = GetTickCount();
    // The unsigned difference stays right when the tick count wraps: closed at 0xFFFFF000 and
    // checked at 0x00007000 gives 0x8000, or 32768 ms, which is past the 30000 limit.
    std::erase_if(pending, [now](const auto& entry) { return now - entry.first >= kPendingReleaseMs; });
    // Results of a test still running go nowhere from now on.
    m_pingbench->SetResultWindow(nullptr, 0);
    pending.emplace_back(now, std::move(m_pingbench));
}

// Compares addresses only and never follows the pointer, so it may be asked about an interface
// that has already been freed.
bool CDlgTestServerSpeed::IsPendingRelease(const IPingbench* pingbench)
{
    return std::ranges::any_of(PendingReleases(),
                               [pingbench](const auto& entry) { return entry.second.get() == pingbench; });
}

void CDlgTestServerSpeed::OnDestroy()
{
    // Done before the base class handles the message, so the library is told to stop posting
    // before this window is gone.
    ReleaseInterface();
    CDialog::OnDestroy();
}

std::optional<ServerSpeedChoice> ShowServerSpeedTest(CWnd* parent, ServerSpeedTestSetup setup)
{
    CDlgTestServerSpeed dialog(parent, std::move(setup));
    if (dialog.DoModal() != IDOK) {
        return std::nullopt;
    }
    // The choice is copied into the return value before the local dialog is destroyed, so the
    // caller holds no reference into it.
    return dialog.GetChoice();
}

} // namespace pxr9::login
