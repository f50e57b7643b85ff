/*
 * Gives the binding dialogs one look: a font, skinned buttons and a painted face, with the colours
 * taken from the current theme. The dialog creates the font first, because buttons and painting
 * both borrow it.
 */
#include "login/windows/BindDialogLook.h"

#include "foundation/ColorManager.h"
#include "platform/gui/PaintDC.h"
#include "ui/PngImage.h"
#include "ui/skinned/MemDCLy.h"

namespace pxr9::login {
namespace {

constexpr UINT kWhiteButtonPicture = 640;
constexpr UINT kDarkButtonPicture = 645;
constexpr int kButtonStates = 3;

COLORREF ThemeColour(int slot)
{
    return CColorManager::GetInstance()->GetColor(slot);
}

} // namespace

void CreateBindFont(CFont& font)
{
    // A positive height asks for a cell 12 units high, internal leading included; a negative one
    // would set the character height and give larger glyphs.
    font.CreateFont(12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, 0, 136, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                    PROOF_QUALITY, FF_SWISS, L"宋体");
}

void CreateBindButton(CPngButtonEx& button, CWnd& parent, const CString& caption, UINT id, UINT message, CFont& font,
                      int captionColour)
{
    button.Create(caption, CRect(), &parent, id, message);
    // The light theme is the user's white style.
    const bool white = CColorManager::GetInstance()->IsLightTheme();
    button.SetImageResource(white ? kWhiteButtonPicture : kDarkButtonPicture, kButtonStates);
    // The button keeps only a pointer, so the font must outlive it.
    button.m_pFont = &font;
    button.m_crBk = ThemeColour(kBindBackgroundColour);
    button.m_crPressedBk = button.m_crBk;
    button.m_crText = ThemeColour(captionColour);
}

void PaintBindFace(CWnd& window, CFont& font, const CString& prompt, const CRect& promptBox)
{
    CPaintDC paintDC(&window);
    CRect client;
    window.GetClientRect(&client);
    // Declared after the paint context, the memory context is destroyed first, while its target is
    // still open.
    CMemDCLy dc(&paintDC, client);
    dc.FillSolidRect(&client, ThemeColour(kBindBackgroundColour));
    // The old font goes back in at the end so that the dialog's font is not left selected in the
    // context.
    CFont* previous = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(ThemeColour(kBindTextColour));
    DrawTextLines(&dc, prompt, promptBox);
    dc.SelectObject(previous);
}

} // namespace pxr9::login
