#pragma once
// CDlgSetWeb: the modal proxy settings dialog of the trading login popup. It edits the section the
// gateway connections read their proxy from (SetWebProxy.h): the proxy type (none, HTTP, SOCKS5)
// and, for a proxy, its address, port (digits, at most 5), user and password. "Set" saves and
// stays open, OK saves and closes, Cancel closes without saving; nothing is stored before one of
// the first two. Enter and Escape close nothing. The password field hides its text. UI thread.

#include "platform/gui/Button.h"
#include "platform/gui/ComboBox.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/Edit.h"
#include "platform/gui/Static.h"

#include <array>

class CDlgSetWeb final : public CDialog
{
public:
    static constexpr UINT kTemplateId = 1577;
    static constexpr int kTypeList = 993;
    static constexpr int kAddressEdit = 1310;
    static constexpr int kPortEdit = 1312;
    static constexpr int kUserEdit = 986;
    static constexpr int kPasswordEdit = 1313;
    static constexpr int kSystemRadio = 1317;
    static constexpr int kOwnRadio = 1318;
    static constexpr int kOkButton = 1314;
    static constexpr int kCancelButton = 1315;
    static constexpr int kSetButton = 1316;

    explicit CDlgSetWeb(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // Writes the fields as they stand (the Set button; OK saves first).
    void SaveSettings();

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void CreateControls();
    // The four edits follow the type: disabled (their texts kept) for "no proxy".
    void EnableProxyFields();
    [[nodiscard]] CString FieldText(const CEdit& edit) const;

    CComboBox m_typeList;
    CEdit m_addressEdit;
    CEdit m_portEdit;
    CEdit m_userEdit;
    CEdit m_passwordEdit;
    CButton m_systemRadio;
    CButton m_ownRadio;
    CButton m_okButton;
    CButton m_cancelButton;
    CButton m_setButton;
    std::array<CStatic, 5> m_labels;
    int m_nMode = 1; // 0 the system's settings, 1 own settings
};
