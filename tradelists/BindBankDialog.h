#pragma once
// CBindBankDialog: the bank-binding prompt, a small modal window with one message ("labelText"),
// one button ("btnOk") and the caption's close box ("closebtn"). By the open-API status the button
// opens the customer centre's page (bind the card, upload again) before it closes the prompt, or
// only closes it. The caller builds it on its stack, sets the skin, the status and the message, and
// runs it with ShowModal; the owner is disabled while it runs. Its colours are the current theme's.
// UI thread.

#include "tradelists/BindBankTexts.h"

#include "outside/plinthkit/SkinButton.h"
#include "ui/BaseSkinDialog.h"

#include <functional>

class CBindBankDialog final : public IBaseSkinDialog
{
public:
    static constexpr UINT kTemplateId = 4411;
    static constexpr UINT kOkButtonId = 4412;
    static constexpr UINT kOkMessage = WM_USER + 111;

    CBindBankDialog();

    void SetMessage(const CString& message) { m_statusMessage = message; }
    void SetStatus(int status) { m_status = status; }
    // What the button runs before closing when it leads to the customer centre.
    void SetCustomerCentre(std::function<void()> open) { m_openCustomerCentre = std::move(open); }
    // Runs the prompt modally over the owner; 1 when closed by one of its buttons.
    int ShowModal(CWnd* owner);

    [[nodiscard]] const CString& MessageText() const { return m_text; }
    [[nodiscard]] CSkinButton& OkButton() { return m_ok; }
    [[nodiscard]] bool OpensCustomerCentre() const { return m_opensCentre; }

protected:
    BOOL OnInitDialog() override;
    void OnPaint() override;
    void OnCancel() override;
    void OnOK() override {}
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void OnOkButton();

    CSkinButton m_ok;
    CFont m_textFont;
    CString m_text;
    CString m_statusMessage;
    int m_status = 0;
    bool m_opensCentre = false;
    std::function<void()> m_openCustomerCentre;
};
