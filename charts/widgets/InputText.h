#pragma once
// CInputText: the small modal dialog in which the user types the text of a text drawing and may
// choose its font and colour (the font chooser's colour effect). The caller sets the text, the
// font and the colour before DoModal and reads them after IDOK; after Cancel it changes nothing.

#include "platform/gui/Button.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/Edit.h"

class CInputText final : public CDialog
{
public:
    static constexpr UINT IDD = 271;
    static constexpr UINT kTextEditId = 1000;
    static constexpr UINT kFontButtonId = 2068;

    CInputText();

    BOOL OnInitDialog() override;

    CString m_strText;
    LOGFONTW m_font{};
    COLORREF m_color = RGB(255, 0, 0);

    [[nodiscard]] CEdit& TextEdit() { return m_edit; }
    [[nodiscard]] CButton& FontButton() { return m_fontButton; }

protected:
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void ChooseFont();

    CEdit m_edit;
    CButton m_ok;
    CButton m_cancel;
    CButton m_fontButton;
};
