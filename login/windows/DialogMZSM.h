#pragma once
// CDialogMZSM: the disclaimer viewer. A modal window with the brand's disclaimer page (in the
// user's language and skin) and one close button centred in a band at the bottom, painted in the
// page's background. UI thread only.

#include "platform/browser/Explorer.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/Font.h"
#include "ui/PngButtonEx.h"

namespace pxr9::login {

class CDialogMZSM final : public CDialog
{
public:
    static constexpr UINT kTemplateId = 337;
    static constexpr UINT kPageId = 2031;
    static constexpr UINT WM_CLOSE_CLICK = WM_USER + 501;

    explicit CDialogMZSM(CWnd* parent);

    BOOL OnInitDialog() override;

    [[nodiscard]] CExplorer& Page() { return m_page; }
    [[nodiscard]] CPngButtonEx& CloseButton() { return m_closeButton; }

protected:
    void OnSize(UINT nType, int cx, int cy) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;

private:
    CExplorer m_page;
    CPngButtonEx m_closeButton;
    CFont m_buttonFont;
};

// The entry point of the status bar and the main window's disclaimer command.
void ShowDisclaimerViewer(CWnd* parent);

} // namespace pxr9::login
