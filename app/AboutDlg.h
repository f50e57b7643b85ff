#pragma once
// CAboutDlg: the about box of the help menu. It shows the installed version ("version：%d.%d.%d" of
// config/qksvr.ini [Version], 1 for a missing number) and the brand's line, in the colours of the
// current theme, with one OK button. UI thread only.

#include "platform/gui/Dialog.h"
#include "platform/gui/Font.h"
#include "ui/PngButtonEx.h"

namespace pxr9::app {

// The version line of the installed terminal.
[[nodiscard]] CString FormatVersionLine();

class CAboutDlg final : public CDialog
{
public:
    static constexpr UINT kTemplateId = 100;
    static constexpr UINT WM_ABOUT_OK = WM_USER + 100;

    explicit CAboutDlg(CWnd* parent);

    BOOL OnInitDialog() override;
    [[nodiscard]] const CString& VersionLine() const { return m_versionLine; }
    [[nodiscard]] CPngButtonEx& OkButton() { return m_okButton; }

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override { return TRUE; }

private:
    CPngButtonEx m_okButton;
    CFont m_font;
    CString m_versionLine;
    CString m_secondLine;
};

} // namespace pxr9::app
