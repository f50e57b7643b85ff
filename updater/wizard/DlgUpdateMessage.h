#pragma once
// CDlgUpdateMessage: the updater's own message box, in the wizard's look (its palette for the
// theme of the command line, its fonts and its skinned button): a painted title band with the
// updater's name, the message as plain text wrapped to at most kMaxWidth, and an OK button, all in
// the language of the command line. The box sizes itself to the message and, like the wizard, is
// dragged by any point outside its button. The OK button, Enter, Escape and a close request end it,
// each with IDOK, as a system box with only an OK button answers. UI thread.

#include "updater/wizard/WizardPalette.h"

#include "platform/gui/Bitmap.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/Font.h"
#include "ui/skinned/SkinButtonEx.h"

class CDlgUpdateMessage final : public CDialog
{
public:
    static constexpr UINT kTemplateId = 133;
    static constexpr int kMinWidth = 300;
    static constexpr int kMaxWidth = 480;
    static constexpr int kTitleBandHeight = 28;

    // language: 0 simplified Chinese, 1 traditional Chinese, 2 English; theme: 0 dark, 1 light.
    CDlgUpdateMessage(const CString& text, int language, int theme);

    BOOL OnInitDialog() override;

    [[nodiscard]] const CString& Text() const { return m_strText; }
    [[nodiscard]] CSkinButtonEx& OkButton() { return m_btnOk; }
    [[nodiscard]] const pxr9::updater::WizardPalette& Palette() const { return m_palette; }
    // Where the message is written (client coordinates).
    [[nodiscard]] const CRect& TextRect() const { return m_textRect; }

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override { return TRUE; }
    LRESULT OnNcHitTest(CPoint point) override;
    void OnCancel() override;

private:
    // Sizes the window to the message and places the text and the button.
    void LayOut();
    [[nodiscard]] CString LanguageText(int id) const;

    CString m_strText;
    int m_language;
    const pxr9::updater::WizardPalette& m_palette;
    CFont m_fontText;
    CFont m_fontBold;
    CFont m_fontButton;
    CBitmap m_buttonSkin;
    CSkinButtonEx m_btnOk;
    CRect m_textRect;
};

namespace pxr9::updater {

// Shows the message modally in the language and theme and returns when it is closed.
void ShowUpdateMessage(const CString& text, int language, int theme);

} // namespace pxr9::updater
