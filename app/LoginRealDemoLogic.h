#pragma once
// CLoginRealDemoLogic: the real/demo switch of the trading session served by the login logic
// (CLoginLogic). The switch asks for its web requests through IRealDemoLogic and expects its own
// result records; the login logic posts its records. A relay window of this object receives every
// login-logic result, converts the record (the customer lookup into the switch's answer, the
// sign-on reply, the new demo account, the bind answer) and posts the switch's record to the window
// that asked. The bind answers of both sides use the same message numbers with other records, so
// they never reach the switch unconverted.
//
// The binding dialogs (password confirmation, demo-account choice, real-account password) run
// modally over the trading dialog, bind through the login logic themselves and hand their final
// record to the relay, which converts it for the switch like any bind answer. UI thread only; the
// relay window lives as long as the object.

#include "login/LoginLogic.h"
#include "platform/core/Messages.h"
#include "trading/session/RealDemoLogic.h"

#include <functional>

class CWnd;

namespace pxr9::login {
class BindDialogBase;
}
#include <optional>
#include <string>

namespace pxr9::app {

struct LoginRealDemoSettings
{
    int companyId = 0;
    std::string redirectUrl; // the config centre's sign-on service ("<redirect>/loginApi")

    [[nodiscard]] static LoginRealDemoSettings FromConfig();
};

class CLoginRealDemoLogic final : public trading::session::IRealDemoLogic, private core::IMessageTarget
{
public:
    // Where the login logic and the settings come from; asked at each request, so the program's
    // logic and configuration are taken once the login has settled them. The logic must outlive
    // this object.
    using LogicSource = std::function<login::CLoginLogic&()>;
    using SettingsSource = std::function<LoginRealDemoSettings()>;
    CLoginRealDemoLogic(LogicSource logic, SettingsSource settings);
    // The program's login logic (CLoginLogic::GetInstance) and configuration.
    CLoginRealDemoLogic();
    ~CLoginRealDemoLogic();
    CLoginRealDemoLogic(const CLoginRealDemoLogic&) = delete;
    CLoginRealDemoLogic& operator=(const CLoginRealDemoLogic&) = delete;

    void InstallResultCallbacks(HWND dialog) override { m_dialog = dialog; }
    [[nodiscard]] std::string GetFixedKey(int companyId) const override;
    [[nodiscard]] CString BuildConfigCenterUrl(const CString& account, const CString& password, bool real) override;
    void StartConfigCenterLogin(const CString& url, HWND window, UINT message, int kind) override;
    void QueryBindAccount(const CString& phone, const CString& password, int type, HWND window) override;
    void NewDemoAccount(const CString& uuid, const CString& account, const CString& phone) override;
    void StartBindCustomer(const CString& account, const CString& password, bool real, HWND window) override;
    void SetOfferAfterBind(int agreed) override { m_offerAfterBind = agreed; }
    [[nodiscard]] std::optional<int> TakeOfferAfterBind() override;
    void ClearPendingBind(bool real) override;
    [[nodiscard]] CString GetPhoneNo() const override { return m_logic().GetPhoneNo(); }
    void SetLoginInfo(const CString& phone, const CString& account, const CString& password, bool real) override;
    void SetLoginWindowCredentials(const CString& account, const CString& password) override;
    [[nodiscard]] CString FormatReplyError(const CString& reply, const CString& code) const override;
    [[nodiscard]] CString FormatErrorCode(const CString& code, const CString& message) const override;
    [[nodiscard]] CString BuildAddInfoQuery(int companyId, const CString& account, const CString& phone,
                                            const CString& uuid) const override;
    int ConfirmPassword(const CString& realAccount, const CString& demoAccount, const CString& message, int errorNumber,
                        trading::session::BindConfirmation confirmation) override;
    void ShowBindDemoAccounts(const std::vector<trading::session::PhoneAccountRecord>& accounts, const CString& current,
                              int errorNumber) override;
    void ShowBindRealAccount(const CString& account, const CString& password,
                             const std::vector<trading::session::PhoneAccountRecord>& accounts, const CString& current,
                             int errorNumber) override;

private:
    struct Target
    {
        HWND window = nullptr;
        UINT message = 0;
    };

    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The trading dialog's window object (the binding dialogs' parent); null when it has none.
    [[nodiscard]] CWnd* DialogParent() const;
    // Runs the binding dialog for the account combination; answers its modal result.
    int RunBindDialog(login::BindDialogBase& dialog, int errorNumber);
    void RelayLookup(WPARAM mode, LPARAM payload);
    void RelaySignOn(WPARAM kind, LPARAM payload);
    void RelayNewDemo(LPARAM payload);
    void RelayBind(bool real, LPARAM payload);

    const LogicSource m_logic;
    const SettingsSource m_settings;
    HWND m_relay = nullptr;
    HWND m_dialog = nullptr; // the trading dialog (new demo accounts answer here)
    HWND m_lookupWindow = nullptr;
    Target m_signOn;
    HWND m_bindWindow = nullptr;
    std::string m_bindPassword; // of the last bind request: the real account's password to log in with
    std::optional<int> m_offerAfterBind;
};

} // namespace pxr9::app
