#pragma once
// CDlgUpdate: the updater's wizard, a borderless window that paints its own title bar and walks
// through five steps: 0 loading, 1 ready (with the update notes), 2 downloading and installing,
// 3 finished, 4 failed (retry offered). The start and retry buttons run the update task on a
// worker thread; its reports arrive as posted messages (UpdateMessages.h). While the task unpacks
// or installs, cancel and close are refused; the worker is always joined before the window goes.
// It paints in the terminal's theme named by the update context, and is dragged by any point
// outside its title-bar elements and child controls (it has no system caption).

#include "updater/lib/UpdateContext.h"
#include "updater/lib/UpdateTask.h"
#include "updater/wizard/NotesView.h"
#include "updater/wizard/WizardPalette.h"
#include "updater/wizard/WizardTaskSink.h"

#include "outside/zvbase/ZvBase.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/Edit.h"
#include "platform/gui/Bitmap.h"
#include "platform/gui/Font.h"
#include "ui/skinned/SkinButtonEx.h"

#include <memory>
#include <stop_token>

class CDlgUpdate : public CDialog
{
public:
    static constexpr UINT kTemplateId = 132;
    static constexpr UINT kStartId = 100001;
    static constexpr UINT kRetryId = 100002;
    static constexpr UINT kRestartId = 100003;
    static constexpr UINT kCancelId = 100004;
    static constexpr UINT kNotesId = 1007;
    static constexpr CSize kLargeSize{385, 322};
    static constexpr CSize kSmallSize{385, 205};
    static constexpr int kTitleBandHeight = 40;

    enum Step
    {
        kStepLoading = 0,
        kStepReady = 1,
        kStepWorking = 2,
        kStepDone = 3,
        kStepFailed = 4,
    };
    enum HoverElement
    {
        kHoverNone = -1,
        kHoverMinimise = 0,
        kHoverClose = 1,
        kHoverToggle = 2,
    };

    CDlgUpdate(pxr9::updater::UpdateContext& context, pxr9::updater::UpdateTaskOptions options);
    ~CDlgUpdate() override;

    BOOL OnInitDialog() override;

    void SetStep(int step);
    void SetText(int slot, const CString& text);
    void SetCollapsed(int collapsed);
    void OnProgress(std::uint64_t total, std::int64_t done);
    void StartTask(int task);

    [[nodiscard]] int GetStep() const { return m_nStep; }
    [[nodiscard]] bool IsTaskBusy() const { return m_busy; }
    [[nodiscard]] bool IsTaskRunning() const { return m_worker.IsRunning(); }
    [[nodiscard]] const CString& StatusText() const { return m_strStatus; }
    [[nodiscard]] const CString& PercentText() const { return m_strPercent; }
    [[nodiscard]] float Progress() const { return m_fProgress; }
    [[nodiscard]] int IsCollapsed() const { return m_bCollapsed; }
    CSkinButtonEx& StartButton() { return m_btnStart; }
    CSkinButtonEx& RetryButton() { return m_btnRetry; }
    CSkinButtonEx& RestartButton() { return m_btnRestart; }
    CSkinButtonEx& CancelButton() { return m_btnCancel; }

    // Element rectangles of the layout (client coordinates).
    [[nodiscard]] static CRect MinimiseRect() { return CRect(316, 0, 344, 16); }
    [[nodiscard]] static CRect CloseRect() { return CRect(344, 0, 372, 16); }
    [[nodiscard]] CRect ToggleRect() const;
    [[nodiscard]] const pxr9::updater::WizardPalette& Palette() const { return m_palette; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override { return TRUE; }
    void OnSize(UINT nType, int cx, int cy) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    LRESULT OnNcHitTest(CPoint point) override;
    void OnOK() override;
    void OnCancel() override;
    void OnClose() override;
    void OnDestroy() override;

private:
    void LayOut();
    void PlaceBrowser(bool show);
    void Paint(CDC& dc);
    void PaintStatus(CDC& dc, const CString& text);
    void PaintElements(CDC& dc);
    void PaintProgress(CDC& dc);
    void EndWizard(int result);
    void StopAndJoinWorker();
    [[nodiscard]] CString InstalledVersion() const;
    [[nodiscard]] CString Text(int id) const;
    // The title-bar element under a client point (kHoverNone for none).
    [[nodiscard]] int ElementAt(CPoint point) const;

    pxr9::updater::UpdateContext& m_context;
    pxr9::updater::UpdateTaskOptions m_options;
    const pxr9::updater::WizardPalette& m_palette;
    int m_nStep = kStepLoading;
    float m_fProgress = 0;
    int m_bCollapsed = 1;
    int m_bToggleShown = 0;
    int m_nHover = kHoverNone;
    bool m_busy = false; // unpacking or installing: no cancel, no close
    CString m_strStatus;
    CString m_strLabel;
    CString m_strPercent;
    CFont m_fontText;
    CFont m_fontBold;
    CFont m_fontButton;
    CBitmap m_buttonSkin; // the four buttons' skin
    CSkinButtonEx m_btnStart;
    CSkinButtonEx m_btnRetry;
    CSkinButtonEx m_btnRestart;
    CSkinButtonEx m_btnCancel;
    CNotesView m_notes;
    CRect m_statusRect;
    CRect m_percentRect;
    CRect m_progressRect;
    CRect m_labelRect;
    CRect m_notesRect;
    std::unique_ptr<pxr9::updater::WizardTaskSink> m_sink;
    std::stop_source m_stop;
    zv::ThreadHandle m_worker;
};
