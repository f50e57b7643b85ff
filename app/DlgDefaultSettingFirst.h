#pragma once
// CDlgDefaultSettingFirst: the three display defaults (skin, charts per page, rise colour) on their
// own, as a small modal pop-up with a border that the login shows at most once per run to a user
// whose default modes were never saved (CUserUsageHabit::IsDefaultSettingDue). It holds the page
// of CDlgDefaultSetting, a hint bar that names where the choice can be changed later, and an OK
// button that stores the choices and ends the dialog. Enter and Escape do nothing, the body drags
// the window, and a close request ends it without storing anything. UI thread only.

#include "app/DlgDefaultSetting.h"

#include "platform/gui/Dialog.h"
#include "platform/gui/Font.h"
#include "ui/PngButtonEx.h"

namespace pxr9::app {

class CDlgDefaultSettingFirst final : public CDialog
{
public:
    static constexpr UINT kTemplateId = 646;
    static constexpr UINT kOkButtonId = 4100;
    // The OK button's click.
    static constexpr UINT WM_APPLY = WM_USER + 400;
    static constexpr int kWidth = 400;
    static constexpr int kHeight = 240;

    CDlgDefaultSettingFirst();

    BOOL OnInitDialog() override;
    // A press on the page outside its boxes drags the window.
    BOOL PreTranslateMessage(MSG* pMsg) override;

    [[nodiscard]] CDlgDefaultSetting& Page() { return m_page; }
    [[nodiscard]] CPngButtonEx& OkButton() { return m_okButton; }

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
    LRESULT OnNcHitTest(CPoint point) override;
    void OnOK() override {}

private:
    // The OK button's picture, caption and colours in the current theme.
    void DressOkButton(UINT captionId);
    void DrawHintLine(CDC& dc, const CRect& bar);

    CDlgDefaultSetting m_page;
    CPngButtonEx m_okButton;
    CFont m_font;
};

class CMainFrame;

// The first-run settings dialog of a run: shown at most once (the application keeps one of these),
// and only to a user whose default modes were never saved. While it shows, the frame's tray icon
// restores nothing: a click on it would otherwise bring the login window back over the dialog.
class FirstRunSettings
{
public:
    // Runs the dialog when it is due and did not run before; false when it did not run. The frame
    // may be null (no tray icon to hold back).
    bool RunOnce(CMainFrame* frame);

private:
    bool m_ran = false;
};

} // namespace pxr9::app
