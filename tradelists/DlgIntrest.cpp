/*
 * Runs one query at a time and carries its answer from the report service through a file on disk
 * into the grid. kQueryMessage starts Query, which deletes the old file and starts the download;
 * WM_DOWNLOAD_DONE leads to OnDownloaded, then ShowAnswer fills the grid and EndQuery releases the
 * window. m_busy guards this cycle: while it is set, Query returns at once, so each way out has to
 * clear it together with the page bar's busy flag and stop the timer. Layout, skin and language
 * methods return early while the windows they need do not exist.
 */
#include "tradelists/DlgIntrest.h"

#include "tradelists/SwapReport.h"

#include "foundation/ColorManager.h"
#include "foundation/Config.h"
#include "foundation/XmlDoc.h"
#include "outside/glossa/TextRes.h"
#include "platform/core/Paths.h"
#include "platform/gui/DialogTypes.h"
#include "platform/gui/PaintDC.h"
#include "trading/TradeData.h"
#include "ui/GridCell.h"
#include "ui/skinned/MemDCLy.h"
#include "ui/ThemeSlots.h"
#include "ui/TradeGridSkin.h"
#include "ui/TradeSkin.h"
#include "ui/ShellServices.h"

#include <algorithm>
#include <ctime>
#include <filesystem>

namespace {

constexpr int kWidth = 680;
constexpr int kHeight = 260;
// Travels with the download and comes back in its result, where WindowProc compares it before
// using the answer.
constexpr int kDownloadTag = 6;
constexpr UINT kCaptionText = 10523;
constexpr UINT kQueryText = 8492;
constexpr UINT kBeginLabelText = 10527;
constexpr UINT kEndLabelText = 10531;
constexpr UINT kDatesRefusedText = 10451;
constexpr UINT kNoticeCaptionText = 10441;
constexpr UINT kFailedText = 8584;
constexpr UINT kDoneText = 8588;
constexpr UINT kTimedOutText = 8612;
// Column titles: time, product, swap long, swap short, swap mode.
const std::vector<int> kColumnTitles = {10495, 10499, 10503, 10507, 10511};

CString Text(UINT id)
{
    return CTextRes::GetInstance()->LoadStringW(id);
}

bool IsEnglish()
{
    return CTextRes::GetInstance()->GetLangType() == CTextRes::kEnglish;
}

// Seconds of the picked day's local midnight.
std::int64_t DayOf(const CDateTimeCtrl& picker)
{
    SYSTEMTIME picked{};
    picker.GetTime(&picked);
    std::tm local{};
    // The tm structure counts years from 1900 and months from 0: a picked year 2000 becomes 100
    // and a picked March becomes 2. Hours, minutes and seconds stay zero from the initialisation,
    // which gives midnight.
    local.tm_year = picked.wYear - 1900;
    local.tm_mon = picked.wMonth - 1;
    local.tm_mday = picked.wDay;
    // A negative value lets mktime work out whether daylight saving time applies on that day; a
    // fixed 0 would put midnight an hour off in summer.
    local.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&local));
}

constexpr int kPickerWidth = 100;

// LayOut places the end picker and the query button from this value and OnPaint places the end
// label from it, so all three move together. In English the picker spans 250 to 350 and the button
// starts at 360; otherwise they are at 265 to 365 and 375.
int EndPickerLeft(bool english)
{
    return english ? 250 : 265;
}

COLORREF Slot(int slot)
{
    return CColorManager::GetInstance()->GetColor(slot);
}

} // namespace

CDlgIntrest::CDlgIntrest() : IBaseSkinDialog(kTemplateId)
{
    DialogTemplate layout;
    layout.size = CSize(kWidth, kHeight);
    layout.style = WS_POPUP;
    SetDialogTemplate(layout);
    // The negative height asks for characters 12 pixels high, not for a line cell of 12.
    m_boldFont.CreateFont(-12, 0, 0, 0, FW_BOLD, FALSE, FALSE, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                          CLIP_DEFAULT_PRECIS, PROOF_QUALITY, FF_SWISS, L"宋体");
    // The default warning, which SetWarning can replace. The window handle is read when the
    // warning is shown, because no window exists yet at this point.
    m_warning = [this](const CString& text, const CString& caption) {
        pxr9::ui::ShowMessageDlgEx(text, caption, MB_OK | MB_ICONWARNING, GetSafeHwnd());
    };
}

// Create runs OnInitDialog before it returns, so after TRUE the controls are in place although the
// window is hidden.
BOOL CDlgIntrest::CreateHidden(CWnd* host)
{
    if (!Create(kTemplateId, host))
        return FALSE;
    ShowWindow(SW_HIDE);
    return TRUE;
}

// The rectangles given to the controls here are provisional; LayOut sets the final ones at the
// end, when the grid and the page bar it depends on have been created.
BOOL CDlgIntrest::OnInitDialog()
{
    IBaseSkinDialog::OnInitDialog();
    SetWindowText(Text(kCaptionText));
    m_begin.Create(WS_CHILD | WS_VISIBLE, CRect(80, 24, 160, 44), this, kBeginDateId);
    m_end.Create(WS_CHILD | WS_VISIBLE, CRect(245, 24, 325, 44), this, kEndDateId);
    if (m_grid.Create(CRect(10, 49, 100, 100), this, kGridId)) {
        m_grid.SetDefaultCellType<CGridCell>();
        InitTradeGridColumns(&m_grid, kColumnTitles);
    }
    m_query.Create(Text(kQueryText), CRect(335, 24, 395, 44), this, kQueryButtonId, kQueryMessage);
    m_query.m_pFont = &m_boldFont;
    m_pageBar.CreateBar(this);
    SetWindowPos(nullptr, 0, 0, kWidth, kHeight, SWP_NOMOVE | SWP_NOZORDER);
    // Called directly because SetWindowPos sends a size message only if the size really changes.
    LayOut();
    return TRUE;
}

// Before the window exists there is nothing to update: OnInitDialog reads its texts in the
// language current at that time. Afterwards the controls are also moved, since their positions
// depend on the language, and the repaint redraws the two date labels.
void CDlgIntrest::ApplyLanguage()
{
    if (m_hWnd == nullptr)
        return;
    SetWindowText(Text(kCaptionText));
    RetitleColumns();
    // The button draws its new caption (it does not move, so nothing else repaints it).
    m_query.SetWindowTextW(Text(kQueryText));
    LayOut();
    m_pageBar.ApplyLanguage();
    Invalidate(FALSE);
}

// Recolours what is already there. Rows added later get their colours in ShowAnswer, and the
// labels read theirs on each paint.
void CDlgIntrest::ApplySkin()
{
    if (m_grid.GetSafeHwnd() == nullptr)
        return;
    ApplyTradeGridRowColours(&m_grid, -1);
    m_grid.SetBkColor(Slot(pxr9::ui::theme::kGridBackground));
    SizeColumns();
    m_grid.Invalidate();
    m_pageBar.Invalidate(FALSE);
    Invalidate(FALSE);
}

void CDlgIntrest::RetitleColumns()
{
    // Row 0 is the title row, which ShowAnswer leaves standing when it deletes the non-fixed rows.
    for (int column = 0; column < static_cast<int>(kColumnTitles.size()); ++column)
        m_grid.SetItemText(0, column, Text(static_cast<UINT>(kColumnTitles[static_cast<std::size_t>(column)])));
    m_grid.Invalidate();
}

void CDlgIntrest::OnSize(UINT nType, int cx, int cy)
{
    IBaseSkinDialog::OnSize(nType, cx, cy);
    LayOut();
}

void CDlgIntrest::LayOut()
{
    // Size messages can arrive while the window is still being built, before these two exist.
    if (m_grid.GetSafeHwnd() == nullptr || m_pageBar.GetSafeHwnd() == nullptr)
        return;
    CRect client;
    GetClientRect(&client);
    const bool english = IsEnglish();
    // The pickers are wider than the labels' layout asks so that a whole date shows.
    m_begin.MoveWindow(english ? 60 : 80, 24, kPickerWidth, 20);
    m_end.MoveWindow(EndPickerLeft(english), 24, kPickerWidth, 20);
    m_query.MoveWindow(EndPickerLeft(english) + kPickerWidth + 10, 24, 60, 20);
    // In a client area of 680 by 260 the grid is 660 by 181 and ends at y = 230; the page bar
    // starts at 231 and ends at 258.
    m_grid.MoveWindow(10, 49, client.Width() - 20, client.Height() - 79);
    // The columns share the grid's width: the time and the product narrower than the figures.
    SizeColumns();
    m_pageBar.MoveWindow(7, client.Height() - 29, client.Width() - 14, 27);
}

void CDlgIntrest::SizeColumns()
{
    // The columns share the grid's width: the swap mode twice as wide as the others.
    CRect grid;
    m_grid.GetClientRect(&grid);
    // Six shares for five columns, as the last one counts double. A grid 660 wide gives 640 / 6 =
    // 106, so four columns of 106 and one of 212. The lower limit of 60 keeps a share at 10 pixels
    // or more when the grid is very narrow.
    const int share = std::max(grid.Width() - 20, 60) / 6;
    for (int column = 0; column < static_cast<int>(kColumnTitles.size()); ++column)
        m_grid.SetColumnWidth(column, column == 4 ? 2 * share : share);
}

void CDlgIntrest::OnPaint()
{
    CPaintDC paintDC(this);
    CRect client;
    GetClientRect(&client);
    CMemDCLy dc(&paintDC, client);
    DrawSkinFrame(this, &dc, CurrentSkinFramePalette().body, FALSE);
    dc.FillSolidRect(CRect(7, 22, client.Width() - 7, 52), Slot(pxr9::ui::theme::kGridBackground));
    const COLORREF labelColour = Slot(pxr9::ui::theme::kGridRowText);
    const bool english = IsEnglish();
    // The date labels are painted, not separate controls, so their boxes have to follow the
    // pickers: this one ends where LayOut puts the begin picker, at 60 in English and 80
    // otherwise. The end label takes the 70 pixels left of the end picker.
    DrawSkinText(this, {Text(kBeginLabelText), CRect(10, 23, english ? 60 : 80, 43), labelColour, &dc});
    const int endPicker = EndPickerLeft(english);
    DrawSkinText(this, {Text(kEndLabelText), CRect(endPicker - 70, 23, endPicker, 43), labelColour, &dc});
}

CString CDlgIntrest::QueryFile() const
{
    return GetAppDir() + L"config/RateOfInterest.xml";
}

// The query button starts again from the first page and has its dates checked; a call from the
// page bar keeps the page the bar has just moved to. A begin equal to the end is accepted and asks
// for a single day.
void CDlgIntrest::Query(bool fromPageBar)
{
    if (m_busy)
        return;
    SetTimer(kTimeoutTimer, kTimeoutMs, nullptr);
    m_busy = true;
    m_pageBar.Paging().SetBusy(true);
    const std::int64_t begin = DayOf(m_begin);
    const std::int64_t end = DayOf(m_end);
    if (!fromPageBar) {
        m_pageBar.Paging().Restart();
        m_pageBar.Invalidate(FALSE);
        if (begin > end) {
            // Everything set above is undone before the warning opens. The warning is modal and
            // handles messages while it stands, so a running timer could otherwise report a
            // time-out for a query that was never sent.
            m_busy = false;
            m_pageBar.Paging().SetBusy(false);
            KillTimer(kTimeoutTimer);
            m_warning(Text(kDatesRefusedText), Text(kNoticeCaptionText));
            return;
        }
    }
    m_pageBar.SetStatusText(CString());
    m_pageBar.Invalidate(FALSE);
    // The report is the logged-in account's own: its number is the report login.
    m_lastQuery = pxr9::tradelists::SwapQueryUrl(CConfig::GetInstance()->GetReportUrl(),
                                                 CTradeData::GetInstance()->GetLoginAccount(),
                                                 m_pageBar.Paging().Current(), begin, end);
    // The old answer is removed so that it cannot be read as the result of this query. The
    // error_code form does not throw, and a file that is not there is no error.
    std::error_code ignored;
    std::filesystem::remove(std::filesystem::path(QueryFile().ToUtf8()), ignored);
    m_download.StartDownload(m_lastQuery, QueryFile(), kDownloadTag, m_hWnd);
}

// Does not stop the timer; both callers, OnDownloaded and OnTimer, do that before they get here.
void CDlgIntrest::EndQuery(UINT statusText)
{
    m_busy = false;
    m_pageBar.Paging().SetBusy(false);
    m_pageBar.SetStatusText(Text(statusText));
    m_pageBar.Invalidate(FALSE);
}

void CDlgIntrest::OnDownloaded(bool saved)
{
    KillTimer(kTimeoutTimer);
    // On failure the grid is not touched, so the rows of the previous answer stay visible under
    // the failure text.
    if (!saved) {
        EndQuery(kFailedText);
        return;
    }
    m_pageBar.SetStatusText(Text(kDoneText));
    // The busy flag is still set while the grid is filled, so a query message arriving meanwhile
    // is ignored.
    ShowAnswer();
    EndQuery(kDoneText);
}

// The old rows go first: if the file cannot be loaded or the answer is not accepted, the grid is
// left with its title row alone.
void CDlgIntrest::ShowAnswer()
{
    m_grid.DeleteNonFixedRows();
    CXmlDoc file;
    if (!file.LoadFile(QueryFile().GetString()))
        return;
    const pxr9::tradelists::SwapAnswer answer = pxr9::tradelists::ParseSwapAnswer(file.GetDoc());
    if (!answer.accepted)
        return;
    // The total is optional; without it the page bar keeps the page count it had.
    if (answer.total) {
        m_pageBar.Paging().SetCount(pxr9::orders::PageCountOf(*answer.total, pxr9::tradelists::kSwapRecordsPerPage));
        m_pageBar.Invalidate(FALSE);
    }
    const COLORREF background = Slot(pxr9::ui::theme::kGridRowBackground);
    const COLORREF text = Slot(pxr9::ui::theme::kGridRowText);
    const COLORREF selected = Slot(pxr9::ui::theme::kGridSelectedBackground);
    for (const pxr9::tradelists::SwapRow& row : answer.rows) {
        // InsertRow already fills column 0 with the time, which is why the texts below start at
        // column 1. A negative index means the row was not added, and the remaining records are
        // skipped.
        const int index = m_grid.InsertRow(row.time);
        if (index < 0)
            break;
        m_grid.SetItemText(index, 1, row.code);
        m_grid.SetItemText(index, 2, row.swapLong);
        m_grid.SetItemText(index, 3, row.swapShort);
        m_grid.SetItemText(index, 4, row.interestMode);
        m_grid.SetRowHeight(index, 20);
        // Colours are set cell by cell, so this count has to match the number of titles in
        // kColumnTitles.
        for (int column = 0; column < 5; ++column) {
            m_grid.SetItemBkColour(index, column, background);
            m_grid.SetItemSelectedBkColour(index, column, selected);
            m_grid.SetItemFgColour(index, column, text);
        }
    }
    // Measured again because new rows can bring up a scroll bar that narrows the grid's client
    // area.
    SizeColumns();
    m_grid.PostMessage(WM_VSCROLL, SB_TOP, 0);
    m_grid.Invalidate();
}

void CDlgIntrest::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kTimeoutTimer) {
        IBaseSkinDialog::OnTimer(nIDEvent);
        return;
    }
    // A download that finishes later is still shown.
    KillTimer(kTimeoutTimer);
    EndQuery(kTimedOutText);
}

LRESULT CDlgIntrest::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case kQueryMessage:
        // Just the value 1 marks a call from the page bar; anything else counts as a new query.
        Query(wParam == 1);
        return 0;
    case WM_DOWNLOAD_DONE: {
        // The tag lies inside the payload, so the payload is taken out of lParam before the tag
        // can be compared. An empty result or one with another tag is dropped, and the query state
        // stays as it is.
        const auto result = pxr9::core::TakePayload<pxr9::foundation::HttpTaskResult>(lParam);
        if (result && result->param == kDownloadTag)
            OnDownloaded(wParam == pxr9::foundation::kHttpTaskSaved);
        return 0;
    }
    default:
        return IBaseSkinDialog::WindowProc(message, wParam, lParam);
    }
}
