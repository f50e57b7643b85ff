#pragma once
// CExitMarket: the modal question whether to leave the terminal, asked when the main frame closes.
// DoModal answers IDOK (1) to leave and IDCANCEL (2) to stay; it paints itself in the colours of
// the current theme, a question mark (PNG resource 695) before the question, with two skinned
// buttons. UI thread only.

#include "platform/gui/Dialog.h"
#include "platform/gui/Font.h"
#include "ui/PngButtonEx.h"

#include <memory>

namespace pxr9::app {

class CExitMarket final : public CDialog
{
public:
    static constexpr UINT kTemplateId = 322;
    static constexpr UINT WM_EXIT_CONFIRM = WM_USER + 111;
    static constexpr UINT WM_EXIT_CANCEL = WM_USER + 112;

    explicit CExitMarket(CWnd* parent);

    BOOL OnInitDialog() override;

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override { return TRUE; }

private:
    void MakeButton(CPngButtonEx& button, UINT textId, const RECT& rect, UINT id, UINT message);

    CPngButtonEx m_confirm;
    CPngButtonEx m_cancel;
    CFont m_textFont;
    CFont m_buttonFont;
    std::unique_ptr<CBitmap> m_question; // none when the picture is missing
};

} // namespace pxr9::app
