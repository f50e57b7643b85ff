#pragma once
// What the real/demo switch asks of the login subsystem: the login logic's web requests (each runs
// on the logic's own worker thread and posts its result record to the given window, see
// RealDemoRecords.h), its stored credentials and bind flags, its error texts, and the login
// dialogs that confirm a password or bind an account. The login subsystem plugs its implementation
// in. UI thread.

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"
#include "trading/session/RealDemoRecords.h"

#include <optional>
#include <string>
#include <vector>

namespace pxr9::trading::session {

// What a password confirmation binds first (the real account, else the demo account) and as which
// account its result is reported (the real account, else the demo account).
struct BindConfirmation
{
    bool bindReal = false;
    bool reportReal = false;
};

class IRealDemoLogic
{
public:
    // The four result callbacks (demo-to-real, real-to-demo, new demo, bound accounts) post to the
    // dialog's window from now on.
    virtual void InstallResultCallbacks(HWND dialog) = 0;

    // The login logic's fixed AES-128 key text (16 digits, the same for every company); empty when
    // there is none.
    [[nodiscard]] virtual std::string GetFixedKey(int companyId) const = 0;
    // The config-centre sign-on address of the account (real or demo account type).
    [[nodiscard]] virtual CString BuildConfigCenterUrl(const CString& account, const CString& password, bool real) = 0;
    // Runs the sign-on on a worker thread; posts `message` (wParam the kind) with a ConfigCenterResult.
    virtual void StartConfigCenterLogin(const CString& url, HWND window, UINT message, int kind) = 0;
    // Asks which accounts the phone holds; the answer comes through the result callback of the type.
    virtual void QueryBindAccount(const CString& phone, const CString& password, int type, HWND window) = 0;
    // Opens a new demo account; the answer comes through the new-demo callback.
    virtual void NewDemoAccount(const CString& uuid, const CString& account, const CString& phone) = 0;
    // Binds the account (real or demo); posts WM_BINDREAL_RESULT / WM_BINDDEMO_RESULT to the window.
    virtual void StartBindCustomer(const CString& account, const CString& password, bool real, HWND window) = 0;

    // The real-account page is to be offered once the bind of a demo account answers (with the
    // value passed on as the agreed flag); Take returns and clears it.
    virtual void SetOfferAfterBind(int agreed) = 0;
    [[nodiscard]] virtual std::optional<int> TakeOfferAfterBind() = 0;
    // A bind answer arrived: its pending flag is cleared.
    virtual void ClearPendingBind(bool real) = 0;

    // The phone number of the last login and the stored login (SetLoginInfo).
    [[nodiscard]] virtual CString GetPhoneNo() const = 0;
    virtual void SetLoginInfo(const CString& phone, const CString& account, const CString& password, bool real) = 0;
    // The login window's account and password members and edits (when the window exists).
    virtual void SetLoginWindowCredentials(const CString& account, const CString& password) = 0;

    // User texts of a failed web reply.
    [[nodiscard]] virtual CString FormatReplyError(const CString& reply, const CString& code) const = 0;
    [[nodiscard]] virtual CString FormatErrorCode(const CString& code, const CString& message) const = 0;
    // The query of the real-account page.
    [[nodiscard]] virtual CString BuildAddInfoQuery(int companyId, const CString& account, const CString& phone,
                                                    const CString& uuid) const = 0;

    // The login dialogs (modal). ConfirmPassword answers 1 on OK, having started the bind itself.
    virtual int ConfirmPassword(const CString& realAccount, const CString& demoAccount, const CString& message,
                                int errorNumber, BindConfirmation confirmation) = 0;
    virtual void ShowBindDemoAccounts(const std::vector<PhoneAccountRecord>& accounts, const CString& current,
                                      int errorNumber) = 0;
    virtual void ShowBindRealAccount(const CString& account, const CString& password,
                                     const std::vector<PhoneAccountRecord>& accounts, const CString& current,
                                     int errorNumber) = 0;

protected:
    ~IRealDemoLogic() = default;
};

} // namespace pxr9::trading::session
