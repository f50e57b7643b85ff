#pragma once
// CFormulaSkinDialog: the look the formula dialogs share. The client area is filled with the
// theme's dialog background, static texts are drawn transparently in the theme's dialog text
// colour, every control uses a 13-pixel "宋体" font, and the push buttons are skinned buttons
// that show the theme's three-state button picture and post WM_USER+111 (OK), +112 (cancel) and
// onward to the dialog. Modal, UI thread.

#include "platform/gui/Brush.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/Font.h"
#include "ui/PngButtonEx.h"

namespace pxr9::formulaui {

inline constexpr UINT WM_FORMULA_OK = WM_USER + 111;
inline constexpr UINT WM_FORMULA_CANCEL = WM_USER + 112;

// Shows the language text in an information box with an OK button.
void TellLangText(UINT textId);

class CFormulaSkinDialog : public CDialog
{
public:
    // The dialog's size is its client area; the caption is set again when it opens.
    CFormulaSkinDialog(UINT templateId, CSize clientSize, CWnd* parent);

    [[nodiscard]] static COLORREF BackgroundColor();
    [[nodiscard]] static COLORREF TextColor();

protected:
    BOOL OnInitDialog() override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) override;

    // Creates a skinned push button with a language text that posts `message` when clicked.
    void CreateSkinButton(CPngButtonEx& button, UINT textId, const RECT& rect, UINT id, UINT message);
    // Changes the client area's height, keeping its width and the frame around it.
    void SetClientHeight(int height);

    CFont m_font;

private:
    CBrush m_backgroundBrush;
};

} // namespace pxr9::formulaui
