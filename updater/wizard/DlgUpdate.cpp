/*
 * Runs the update wizard's window as a series of steps, with a worker thread doing the download
 * and install. SetStep chooses the buttons, texts and size for a step, and the paint methods draw
 * from the members it leaves behind. Button presses and the worker's reports both arrive in
 * WindowProc as WM_UPDATE_* messages, which change the step, the progress or m_busy. While m_busy
 * is set, EndWizard refuses to close. The worker refers to m_sink, so it has to be joined before
 * the window and the sink go away.
 */
#include "updater/wizard/DlgUpdate.h"

#include "updater/lib/FinishAction.h"
#include "updater/lib/UpdateInfoPage.h"
#include "updater/lib/UpdateTexts.h"
#include "updater/lib/WorkThread.h"
#include "updater/wizard/UpdateMessages.h"
#include "updater/wizard/WizardButtonSkin.h"
#include "updater/wizard/WizardLook.h"

#include "platform/core/Paths.h"
#include "platform/core/Profile.h"
#include "platform/gui/Brush.h"
#include "platform/gui/PaintDC.h"

#include <QPalette>
#include <QWidget>

#include <algorithm>

using namespace pxr9::updater;

namespace {

// The task of the wizard's worker: the update task, then a note that it has returned so the
// wizard joins the thread.
class WizardTask final : public CInnerThread
{
public:
    WizardTask(UpdateContext& context, UpdateTaskOptions options, WizardTaskSink& sink, std::stop_token stop)
        : CInnerThread(kDownloadUpdateTask, context, std::move(options), sink, std::move(stop)), m_wizardSink(sink)
    {
    }
    // The base class finishes first, so the end note follows whatever it does. The note makes the
    // wizard join this thread, so nothing lengthy should come after it.
    void OnTaskDone() override
    {
        CInnerThread::OnTaskDone();
        m_wizardSink.OnTaskEnded();
    }

private:
    // Held by reference: the sink must stay alive until the thread is joined.
    WizardTaskSink& m_wizardSink;
};

} // namespace

CDlgUpdate::CDlgUpdate(UpdateContext& context, UpdateTaskOptions options)
    : CDialog(kTemplateId, nullptr), m_context(context), m_options(std::move(options)),
      m_palette(WizardPaletteOf(context.theme))
{
    // The template carries no controls; OnCreate makes them. As a popup without a caption, the
    // window depends on OnNcHitTest for dragging.
    DialogTemplate layout;
    layout.size = kSmallSize;
    layout.style = WS_POPUP | WS_SYSMENU;
    SetDialogTemplate(layout);
}

// The body of a destructor runs before the members are destroyed, so m_sink still exists while the
// worker is being joined.
CDlgUpdate::~CDlgUpdate()
{
    StopAndJoinWorker();
}

CString CDlgUpdate::Text(int id) const
{
    return CString(LoadLangString(id, m_context.language));
}

// Fonts and the shared skin are made before the controls that use them. The controls start with
// empty rectangles and get their places from LayOut.
int CDlgUpdate::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    const int result = CDialog::OnCreate(lpCreateStruct);
    CreateWizardFont(m_fontText, WizardFont::Text);
    CreateWizardFont(m_fontBold, WizardFont::Bold);
    CreateWizardFont(m_fontButton, WizardFont::Button);
    const struct
    {
        CSkinButtonEx* button;
        int text;
        UINT id;
        UINT message;
    } buttons[] = {
        {&m_btnStart, kTextStart, kStartId, WM_UPDATE_START},
        {&m_btnRetry, kTextRetry, kRetryId, WM_UPDATE_RETRY},
        {&m_btnRestart, kTextRestart, kRestartId, WM_UPDATE_RESTART},
        {&m_btnCancel, kTextCancel, kCancelId, WM_UPDATE_CANCEL},
    };
    MakeWizardButtonSkin(m_buttonSkin, m_palette);
    for (const auto& entry : buttons) {
        entry.button->Create(Text(entry.text), CRect(), this, entry.id, entry.message);
        entry.button->ShowWindow(SW_HIDE);
        entry.button->SetSkinBitmap(m_buttonSkin);
        // The button is given the address of the member font, so one font serves all of them.
        entry.button->SetCaptionFont(&m_fontButton);
        entry.button->m_crText = m_palette.buttonText;
        entry.button->m_crTextDisabled = m_palette.buttonTextDisabled;
        entry.button->m_crEdgeBackground = m_palette.background;
    }
    m_notes.Create(CRect(), this, kNotesId);
    m_notes.SetFont(&m_fontText);
    m_notes.SetColours(m_palette.notesBackground, m_palette.text);
    return result;
}

BOOL CDlgUpdate::OnInitDialog()
{
    const BOOL result = CDialog::OnInitDialog();
    // The sink needs a window handle, so it cannot be made in the constructor. StartTask
    // dereferences it, so it must exist before the first start.
    m_sink = std::make_unique<WizardTaskSink>(GetSafeHwnd());
    SetStep(kStepLoading);
    MoveWindow(0, 0, kSmallSize.cx, kSmallSize.cy);
    CenterWindow();
    SetWindowText(Text(kTextWindowTitle));
    // The wizard passes from Loading to Ready within this call; no worker is needed for it.
    SetStep(kStepReady);
    SetWizardWindowIcon(*this);
    return result;
}

// Measured from the current bottom edge, so the box moves along when the window grows or shrinks.
// At a client height of 300 it spans 274 to 289.
CRect CDlgUpdate::ToggleRect() const
{
    CRect client;
    GetClientRect(&client);
    return CRect(9, client.bottom - 26, 23, client.bottom - 11);
}

// Status, progress and notes hang from the top edge, while the label and buttons hang from the
// bottom. Start and Retry share one place, as do Cancel and Restart, which works because SetStep
// never shows both of a pair.
void CDlgUpdate::LayOut()
{
    CRect client;
    GetClientRect(&client);
    const int right = client.right;
    const int bottom = client.bottom;
    m_statusRect = CRect(9, 105, right, 121);
    m_percentRect = CRect(250, 105, right, 121);
    m_progressRect = CRect(9, 122, right - client.left - 9, 139);
    m_labelRect = CRect(28, bottom - 26, right, bottom - 5);
    m_notesRect = CRect(9, 147, right - client.left - 9, 270);
    // The rectangles can be worked out before the buttons have windows; moving the buttons has to
    // wait until they do.
    if (m_btnStart.GetSafeHwnd()) {
        m_btnStart.MoveWindow(222, bottom - 30, 72, 22);
        m_btnRetry.MoveWindow(222, bottom - 30, 72, 22);
        m_btnCancel.MoveWindow(304, bottom - 30, 72, 22);
        m_btnRestart.MoveWindow(304, bottom - 30, 72, 22);
    }
}

// Uses m_notesRect as LayOut last left it, so LayOut has to run first.
void CDlgUpdate::PlaceBrowser(bool show)
{
    if (!m_notes.GetSafeHwnd())
        return;
    if (show) {
        m_notes.MoveWindow(&m_notesRect);
        m_notes.ShowWindow(SW_SHOW);
    } else {
        m_notes.ShowWindow(SW_HIDE);
    }
}

// Everything is hidden first, so each case lists only what it shows. Loading and Ready force the
// small size; the later steps keep whatever the user chose with the toggle.
void CDlgUpdate::SetStep(int step)
{
    m_nStep = step;
    LayOut();
    for (CSkinButtonEx* button : {&m_btnStart, &m_btnRetry, &m_btnRestart, &m_btnCancel})
        button->ShowWindow(SW_HIDE);
    PlaceBrowser(false);
    switch (step) {
    case kStepLoading:
        m_bToggleShown = 0;
        m_bCollapsed = 1;
        m_btnCancel.ShowWindow(SW_SHOW);
        SetText(0, Text(kTextLoadingScript));
        break;
    case kStepReady: {
        m_bToggleShown = 1;
        m_bCollapsed = 1;
        m_btnCancel.ShowWindow(SW_SHOW);
        m_btnStart.ShowWindow(SW_SHOW);
        m_btnStart.SetFocus();
        SetText(0, Text(kTextScriptLoaded));
        SetText(1, Text(kTextDetails));
        // The notes page the terminal wrote (or, when it is missing, one written here).
        if (!m_context.moduleFolder.empty())
            m_notes.ShowPage(
                pxr9::updater::WriteUpdateInfoHtml(m_context.moduleFolder, m_context.version, m_context.comment));
        break;
    }
    case kStepWorking:
        m_bToggleShown = 1;
        m_btnCancel.ShowWindow(SW_SHOW);
        m_btnCancel.SetFocus();
        SetText(0, Text(kTextDownloading));
        SetText(2, L"0%");
        // Clears what a failed attempt left, so a retry starts with an empty bar.
        m_fProgress = 0;
        break;
    case kStepDone:
        m_bToggleShown = 1;
        m_btnRestart.ShowWindow(SW_SHOW);
        m_btnRestart.SetFocus();
        SetText(2, L"");
        // The version is read from disk after the install, so the text shows what the installation
        // folder now holds.
        SetText(0, Text(kTextCompleted) + InstalledVersion());
        // The user may have minimised the wizard during the download, so it is brought back to
        // show the result.
        ShowWindow(SW_RESTORE);
        SetForegroundWindow();
        break;
    // Sets no status text, so the error message already shown stays in place.
    case kStepFailed:
        m_bToggleShown = 1;
        m_btnCancel.ShowWindow(SW_SHOW);
        m_btnRetry.ShowWindow(SW_SHOW);
        break;
    default:
        break;
    }
    // A failure can be reported while m_busy is still set. Cancel then stays disabled until
    // WM_UPDATE_TASK_ENDED clears the flag.
    m_btnCancel.EnableWindow(!m_busy);
    // Comes after the switch because it acts on the collapse and toggle flags the cases have just
    // set.
    SetCollapsed(m_bCollapsed);
    Invalidate();
}

// The folder and the relative path are simply joined, so installFolder must end with a separator.
// Major=9, Minor=9 and ThirdVer=9 give "9.9.9"; missing values give "1.0.0".
CString CDlgUpdate::InstalledVersion() const
{
    const CString ini(m_context.installFolder + "config/qksvr.ini");
    CString version;
    version.Format(L"%d.%d.%d", GetPrivateProfileInt(L"Version", L"Major", 1, ini),
                   GetPrivateProfileInt(L"Version", L"Minor", 0, ini),
                   GetPrivateProfileInt(L"Version", L"ThirdVer", 0, ini));
    return version;
}

void CDlgUpdate::SetText(int slot, const CString& text)
{
    switch (slot) {
    case 0: {
        m_strStatus = text;
        // A long status wraps upwards under the title band.
        CRect area(0, kTitleBandHeight, m_statusRect.right, m_statusRect.bottom);
        InvalidateRect(&area);
        break;
    }
    case 1:
        m_strLabel = text;
        InvalidateRect(&m_labelRect);
        break;
    case 2:
        m_strPercent = text;
        InvalidateRect(&m_percentRect);
        break;
    default:
        break;
    }
}

void CDlgUpdate::SetCollapsed(int collapsed)
{
    // Stored before the window is resized, because OnSize reads it to decide whether the notes are
    // shown.
    m_bCollapsed = collapsed;
    CRect window;
    GetWindowRect(&window);
    const CSize size = collapsed ? kSmallSize : kLargeSize;
    if (window.Width() != size.cx || window.Height() != size.cy)
        MoveWindow(window.left, window.top, size.cx, size.cy);
    LayOut();
    // Without a toggle the notes stay as SetStep left them, which is hidden.
    if (m_bToggleShown)
        PlaceBrowser(collapsed == 0);
    Invalidate();
}

void CDlgUpdate::OnProgress(std::uint64_t total, std::int64_t done)
{
    // An unknown length (-1) arrives as the largest value: no percentage is worked out then.
    if (total == 0 || total == static_cast<std::uint64_t>(-1))
        return;
    const double percent = static_cast<double>(done) * 100.0 / static_cast<double>(total);
    // Clamped so the fill cannot leave its frame. With 50000 of 200000 bytes the fraction is 0.25
    // and the text "25%".
    m_fProgress = static_cast<float>(std::clamp(percent / 100.0, 0.0, 1.0));
    CString text;
    // The cast cuts off decimals: 1999 of 2000 is 99.95 and shows "99%", so "100%" does not appear
    // early.
    text.Format(L"%d%%", static_cast<int>(percent));
    SetText(2, text);
    InvalidateRect(&m_progressRect);
    // The percentage is painted straight after the status text, not at a fixed place, so the whole
    // status line has to be redrawn.
    InvalidateRect(&m_statusRect);
}

void CDlgUpdate::StartTask(int task)
{
    StopAndJoinWorker(); // a finished earlier task
    // A stop request cannot be withdrawn, and the join above has just made one. Without a fresh
    // source the new task would start already told to stop.
    m_stop = std::stop_source();
    m_busy = false;
    // The options are copied into the task, so a retry starts from the same ones.
    m_worker = zv::StartThread(std::make_unique<WizardTask>(m_context, m_options, *m_sink, m_stop.get_token()));
}

// Waits on the calling thread until the worker has returned, so how soon it comes back depends on
// how quickly the task heeds the stop token. It is also called when no task was ever started.
void CDlgUpdate::StopAndJoinWorker()
{
    m_stop.request_stop();
    m_worker.Join();
}

void CDlgUpdate::EndWizard(int result)
{
    if (m_busy)
        return; // unpacking or installing: the install must end whole
    // The join comes before EndDialog, so the worker is finished by the time the dialog starts to
    // close.
    StopAndJoinWorker();
    EndDialog(result);
}

LRESULT CDlgUpdate::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_UPDATE_STATUS: {
        // Taken over before any branch is chosen, so the text has an owner even when no branch
        // shows it.
        const auto text = pxr9::core::TakePayload<std::string>(lParam);
        // A status whose low word is 1 is shown at any step. Others are shown only while Working;
        // during Loading they just move the wizard on to Ready, and at the remaining steps they
        // are dropped.
        if (LOWORD(wParam) == 1)
            SetText(0, CString(*text));
        else if (m_nStep == kStepLoading)
            SetStep(kStepReady);
        else if (m_nStep == kStepWorking)
            SetText(0, CString(*text));
        return 0;
    }
    case WM_UPDATE_DONE:
        SetStep(kStepDone);
        return 0;
    case WM_UPDATE_FAILED:
        SetStep(kStepFailed);
        return 0;
    case WM_UPDATE_PROGRESS:
        OnProgress(static_cast<std::uint64_t>(wParam), static_cast<std::int64_t>(lParam));
        return 0;
    case WM_UPDATE_PHASE:
        // Any phase after or other than downloading blocks closing: Cancel is disabled here, and
        // EndWizard turns away the close box and OnClose.
        m_busy = static_cast<UpdatePhase>(wParam) != UpdatePhase::Downloading;
        m_btnCancel.EnableWindow(!m_busy);
        return 0;
    case WM_UPDATE_TASK_ENDED:
        // The task has made its last report, so the lock on closing is lifted and the thread can
        // be joined without a stop request.
        m_busy = false;
        m_worker.Join();
        m_btnCancel.EnableWindow(TRUE);
        return 0;
    case WM_UPDATE_START:
    case WM_UPDATE_RETRY:
        // A press is ignored while a worker still runs, for instance a quick Retry between the
        // failure report and the end of the task, so two tasks never work side by side.
        if (m_worker.IsRunning())
            return 0;
        // The step is set first, so the old percentage is cleared before the new worker exists.
        SetStep(kStepWorking);
        StartTask(CInnerThread::kDownloadUpdateTask);
        return 0;
    case WM_UPDATE_RESTART:
        RestartTerminal(m_context);
        EndWizard(IDOK);
        return 0;
    case WM_UPDATE_CANCEL:
        EndWizard(IDCANCEL);
        return 0;
    default:
        return CDialog::WindowProc(message, wParam, lParam);
    }
}

// Enter stands in for the main button of the step by posting that button's message, so both take
// the same path. Loading and Working have no such button and ignore it. The base class is not
// called, since its OnOK would close the dialog.
void CDlgUpdate::OnOK()
{
    if (m_nStep == kStepReady)
        PostMessage(WM_UPDATE_START);
    else if (m_nStep == kStepDone)
        PostMessage(WM_UPDATE_RESTART);
    else if (m_nStep == kStepFailed)
        PostMessage(WM_UPDATE_RETRY);
}

void CDlgUpdate::OnCancel()
{
    // Escape never closes the wizard.
}

void CDlgUpdate::OnClose()
{
    EndWizard(IDCANCEL);
}

void CDlgUpdate::OnDestroy()
{
    // Nothing of the task may outlive the window it reports to.
    m_busy = false;
    // Unlike EndWizard, this does not respect m_busy: the window is already going, so it waits for
    // the worker even in the middle of an install.
    StopAndJoinWorker();
    CDialog::OnDestroy();
}

void CDlgUpdate::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    // The notes are placed from rectangles that depend on the new size, so the layout is renewed
    // first.
    LayOut();
    if (m_bToggleShown)
        PlaceBrowser(m_bCollapsed == 0);
    Invalidate();
}

// Expects client coordinates. Hit testing, hovering and clicking all ask this method, so they
// agree on where an element lies; the toggle counts only while it is shown.
int CDlgUpdate::ElementAt(CPoint point) const
{
    if (MinimiseRect().PtInRect(point))
        return kHoverMinimise;
    if (CloseRect().PtInRect(point))
        return kHoverClose;
    if (m_bToggleShown && ToggleRect().PtInRect(point))
        return kHoverToggle;
    return kHoverNone;
}

LRESULT CDlgUpdate::OnNcHitTest(CPoint point)
{
    // The window has no system caption: every point but the title-bar elements works as one, so
    // the wizard is dragged from anywhere outside them and its child controls.
    CPoint client = point;
    ScreenToClient(&client);
    CRect area;
    GetClientRect(&area);
    if (!area.PtInRect(client))
        return HTNOWHERE;
    // Only points reported as HTCLIENT reach OnMouseMove and OnLButtonDown, so the drawn elements
    // must be excluded from the caption to be clickable.
    return ElementAt(client) == kHoverNone ? HTCAPTION : HTCLIENT;
}

void CDlgUpdate::OnMouseMove(UINT nFlags, CPoint point)
{
    const int hover = ElementAt(point);
    // Repaints only when the pointer crosses into another element, not on every move.
    if (hover != m_nHover) {
        m_nHover = hover;
        Invalidate();
    }
    CDialog::OnMouseMove(nFlags, point);
}

void CDlgUpdate::OnLButtonDown(UINT nFlags, CPoint point)
{
    switch (ElementAt(point)) {
    case kHoverMinimise:
        ShowWindow(SW_MINIMIZE);
        // No mouse move follows to clear the highlight once the window is minimised, so it is
        // cleared here.
        m_nHover = kHoverNone;
        break;
    case kHoverClose:
        EndWizard(IDOK);
        // Skips the base class, because the dialog may just have been ended.
        return;
    case kHoverToggle:
        SetCollapsed(m_bCollapsed ? 0 : 1);
        break;
    default:
        break;
    }
    CDialog::OnLButtonDown(nFlags, point);
}

void CDlgUpdate::OnPaint()
{
    CPaintDC dc(this);
    Paint(dc);
}

void CDlgUpdate::Paint(CDC& dc)
{
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, m_palette.background);
    dc.FillSolidRect(0, 0, client.Width(), kTitleBandHeight, m_palette.titleBand);
    dc.Draw3dRect(&client, m_palette.frame, m_palette.frame);

    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(m_palette.titleText);
    // The previous font is kept and selected again at the end, so the context does not hold on to
    // a member font.
    CFont* oldFont = dc.SelectObject(&m_fontBold);
    CRect title(32, 12, client.right, client.bottom);
    dc.DrawText(Text(kTextTitleLine), &title, DT_SINGLELINE | DT_LEFT | DT_TOP);
    PaintElements(dc);

    dc.SetTextColor(m_palette.text);
    dc.SelectObject(&m_fontText);
    // Before the work starts there is nothing to measure, so neither percentage nor bar is drawn.
    if (m_nStep == kStepLoading || m_nStep == kStepReady) {
        PaintStatus(dc, m_strStatus);
    } else {
        PaintStatus(dc, m_strStatus + L"  " + m_strPercent);
        PaintProgress(dc);
    }
    // The label gets its text at Ready, so there is none to draw during Loading.
    if (m_nStep != kStepLoading) {
        dc.SelectObject(&m_fontBold);
        CRect label = m_labelRect;
        dc.DrawText(m_strLabel, &label, DT_SINGLELINE | DT_LEFT | DT_VCENTER);
    }
    dc.SelectObject(oldFont);
}

void CDlgUpdate::PaintStatus(CDC& dc, const CString& text)
{
    // One line where it fits; a longer text (the error texts, some with a line break) wraps upwards
    // from the status line into the free space under the title band, so none of it is cut off.
    CRect block(m_statusRect.left, 0, m_progressRect.right, 0);
    // DT_CALCRECT draws nothing; it only sets the height the wrapped text would need at this
    // width.
    dc.DrawText(text, &block, DT_CALCRECT | DT_WORDBREAK | DT_LEFT);
    if (block.Height() <= m_statusRect.Height() && text.Find(L'\n') < 0) {
        CRect line = m_statusRect;
        dc.DrawText(text, &line, DT_SINGLELINE | DT_LEFT | DT_VCENTER);
        return;
    }
    // The bottom edge stays fixed and the top moves up. A 48-pixel block ending at 121 starts at
    // 73, unless that would come closer than 4 pixels to the title band.
    block = CRect(m_statusRect.left, std::max(kTitleBandHeight + 4, m_statusRect.bottom - block.Height()),
                  m_progressRect.right, m_statusRect.bottom);
    dc.DrawText(text, &block, DT_WORDBREAK | DT_LEFT);
}

void CDlgUpdate::PaintElements(CDC& dc)
{
    const COLORREF glyph = m_palette.titleText;
    for (const auto& [rect, hover] : {std::pair{MinimiseRect(), kHoverMinimise}, std::pair{CloseRect(), kHoverClose}}) {
        if (m_nHover == hover)
            dc.FillSolidRect(&rect, hover == kHoverClose ? m_palette.closeHover : m_palette.elementHover);
        const CPoint centre = rect.CenterPoint();
        if (hover == kHoverMinimise) {
            dc.FillSolidRect(centre.x - 5, centre.y + 2, 10, 2, glyph);
        } else {
            // Nine steps of 2 by 2 squares along both diagonals make a cross 10 pixels wide, the
            // same width as the minimise bar.
            for (int d = -4; d <= 4; ++d) {
                dc.FillSolidRect(centre.x + d, centre.y + d, 2, 2, glyph);
                dc.FillSolidRect(centre.x + d, centre.y - d, 2, 2, glyph);
            }
        }
    }
    if (m_bToggleShown) {
        const CRect toggle = ToggleRect();
        if (m_nHover == kHoverToggle)
            dc.FillSolidRect(&toggle, m_palette.elementHover);
        dc.Draw3dRect(&toggle, m_palette.frame, m_palette.frame);
        const CPoint centre = toggle.CenterPoint();
        // A plus to expand, a minus to collapse.
        dc.FillSolidRect(centre.x - 4, centre.y, 9, 1, m_palette.text);
        if (m_bCollapsed)
            dc.FillSolidRect(centre.x, centre.y - 4, 1, 9, m_palette.text);
    }
}

void CDlgUpdate::PaintProgress(CDC& dc)
{
    dc.FillSolidRect(&m_progressRect, m_palette.barFill);
    dc.Draw3dRect(&m_progressRect, m_palette.frame, m_palette.frame);
    // Leaves room for the frame: a full bar 101 pixels wide gives 100, and the fill is then 99
    // wide, ending just inside the right edge. A result of 0 or 1 leaves nothing to fill.
    const int width = static_cast<int>((m_progressRect.Width() - 1) * m_fProgress);
    if (width > 1)
        dc.FillSolidRect(m_progressRect.left + 1, m_progressRect.top + 1, width - 1, m_progressRect.Height() - 2,
                         m_palette.barDone);
}
