#pragma once
// CDlgTradeMZSM: the statement of risk the trader accepts before a fast way of trading (one-click
// or double-click orders) is switched on. Run modally without a parent; IDOK means accepted, and
// then the "do not show again" box is kept as the risk-notice flag of the user's habits (written
// with the next configuration save). Callers skip the dialog while that flag is set. UI thread.

#include "platform/gui/Button.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/Static.h"

class CDlgTradeMZSM final : public CDialog
{
public:
    static constexpr UINT kTemplateId = 232;
    static constexpr UINT kNotAgainId = 1003;

    CDlgTradeMZSM();

    BOOL OnInitDialog() override;

protected:
    void OnOK() override;

private:
    CStatic m_heading;
    CStatic m_statement;
    CButton m_notAgain;
    CButton m_agree;
    CButton m_decline;
};

namespace pxr9::trading::session {

// Asks for the statement of risk unless the trader chose not to be asked again: true when fast
// trading may be switched on.
[[nodiscard]] bool ConfirmFastTrading();

} // namespace pxr9::trading::session
