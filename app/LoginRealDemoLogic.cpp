/*
 * Carries the requests of the real/demo switch to the login logic and brings the answers back in
 * the switch's own records. A request first notes the window that waits for it, then starts with
 * the relay window as receiver; HandleMessage later takes the reply, converts it and posts the
 * result to the noted window. There is one slot for each kind of request, so a second request
 * before the first is answered redirects the first answer too. InstallResultCallbacks has to come
 * before new demo accounts and the binding dialogs, because their results go to the dialog it
 * stores. The password of the last StartBindCustomer is kept for later lookup answers.
 */
#include "app/LoginRealDemoLogic.h"
#include "platform/core/Clock.h"

#include "foundation/Config.h"
#include "foundation/RunLog.h"
#include "login/AccountReplies.h"
#include "login/CentreRequest.h"
#include "login/NewDemoAccount.h"
#include "login/SwitchAnswers.h"
#include "login/windows/DLgBindDemoAccount.h"
#include "login/windows/DlgBindRealAccount.h"
#include "login/windows/DlgConfirmPwd.h"
#include "login/windows/DlgLogin.h"
#include "login/windows/LoginWindows.h"
#include "platform/gui/Wnd.h"
#include "trading/session/RealDemoRecords.h"

#include <memory>
#include <utility>

namespace pxr9::app {
namespace {

using namespace trading::session;

// The relay's own numbers for what the login logic posts without a number of its own choice.
constexpr UINT kRelaySignOn = WM_USER + 7790;
// Has to differ from kRelaySignOn and from the login logic's result messages, since HandleMessage
// tells the replies apart by number alone.
constexpr UINT kRelayNewDemo = WM_USER + 7791;

std::string Narrow(const CString& text)
{
    return text.ToUtf8();
}

// Copies field by field because the names differ on the two sides: requestResult becomes failed,
// combination becomes errorNumber and transportErrorText becomes reply. The UTF-8 texts become
// CString, and the matchPassword flags become 1 or 0.
BoundAccountResult ToBoundAccountResult(const login::SwitchAnswer& answer)
{
    BoundAccountResult result;
    result.status = answer.status;
    result.number = CString(answer.account);
    result.password = CString(answer.password);
    result.uuid = CString(answer.uuid);
    result.failed = answer.requestResult;
    result.errorCode = CString(answer.errorCode);
    result.errorMessage = CString(answer.errorMessage);
    result.reply = CString(answer.transportErrorText);
    result.agreed = answer.agreed;
    result.errorNumber = answer.combination;
    result.match = answer.matchPassword ? 1 : 0;
    for (const login::PhoneAccountRecord& account : answer.accounts)
        result.accounts.push_back({CString(account.customerNumber), static_cast<std::uint8_t>(account.matchPassword)});
    return result;
}

} // namespace

// Reads the configuration afresh at each call. A company id that does not start with a number
// gives 0.
LoginRealDemoSettings LoginRealDemoSettings::FromConfig()
{
    CConfig* config = CConfig::GetInstance();
    LoginRealDemoSettings settings;
    settings.companyId = static_cast<int>(std::wcstol(config->GetCompanyId().GetString(), nullptr, 10));
    // The environment's message-service address ([NEWS] redirect) with the reachable domain.
    CString redirect;
    CString newsCompany;
    config->SetEnvironment(redirect, newsCompany);
    // Without a domain service the configured address is used unchanged.
    const pxr9::foundation::IDomainServiceLink* domain = config->GetLinks().domainService;
    settings.redirectUrl = (domain != nullptr ? domain->RewriteUrl(redirect) : redirect).ToUtf8();
    return settings;
}

// Registers the relay window but calls neither source, so the object can be built before the login
// logic and the settings are ready.
CLoginRealDemoLogic::CLoginRealDemoLogic(LogicSource logic, SettingsSource settings)
    : m_logic(std::move(logic)), m_settings(std::move(settings)), m_relay(core::RegisterWindow(this))
{
}

CLoginRealDemoLogic::CLoginRealDemoLogic()
    : CLoginRealDemoLogic([]() -> login::CLoginLogic& { return *login::CLoginLogic::GetInstance(); },
                          &LoginRealDemoSettings::FromConfig)
{
}

CLoginRealDemoLogic::~CLoginRealDemoLogic()
{
    // Results still on their way find no window; the message system frees their records.
    core::UnregisterWindow(m_relay);
}

// Ignores the company number, unlike BuildAddInfoQuery, which picks its key by it.
std::string CLoginRealDemoLogic::GetFixedKey(int) const
{
    return login::GetAesIv();
}

// Takes the settings once into a local copy, so the address and the company number come from the
// same read. The current wall-clock time goes into the call, so a URL should be built for each
// sign-on rather than kept.
CString CLoginRealDemoLogic::BuildConfigCenterUrl(const CString& account, const CString& password, bool real)
{
    const login::LoginLogicSettings& centre = m_logic().Settings();
    const LoginRealDemoSettings settings = m_settings();
    const std::int64_t now = pxr9::core::WallNow();
    return CString(login::ConfigCenterLoginUrl(settings.redirectUrl, centre.centre.loginName, centre.centre.keyFile,
                                               Narrow(account), Narrow(password), real, settings.companyId, now));
}

void CLoginRealDemoLogic::StartConfigCenterLogin(const CString& url, HWND window, UINT message, int kind)
{
    // The caller's window and message number stay here, while the login logic gets the relay's
    // own. The kind travels as the WPARAM and returns with the reply, so it needs no field.
    m_signOn = {window, message};
    m_logic().StartConfigCenterLogin(Narrow(url), m_relay, kRelaySignOn, static_cast<WPARAM>(kind));
}

void CLoginRealDemoLogic::QueryBindAccount(const CString& phone, const CString& password, int type, HWND window)
{
    // Noted before the request starts, because RelayLookup posts to whatever window is stored when
    // the reply arrives.
    m_lookupWindow = window;
    m_logic().StartGetCustomerByMobile(phone, password, type, m_relay);
}

// Takes no window: RelayNewDemo answers to the dialog set with InstallResultCallbacks.
void CLoginRealDemoLogic::NewDemoAccount(const CString& uuid, const CString& account, const CString& phone)
{
    m_logic().StartNewDemoAccount(uuid, account, phone, m_settings().companyId, m_relay, kRelayNewDemo);
}

void CLoginRealDemoLogic::StartBindCustomer(const CString& account, const CString& password, bool real, HWND window)
{
    m_bindWindow = window;
    // Kept for real and demo binds alike and replaced by the next call. RelayLookup puts it into
    // its answers; binds made inside the dialogs do not change it.
    m_bindPassword = Narrow(password);
    WriteRunLog(1, L"[realdemo]: post request BindCustomer %s acc=%s", real ? L"real" : L"demo", account.GetString());
    m_logic().StartBindCustomer(account, password, real, m_relay);
}

std::optional<int> CLoginRealDemoLogic::TakeOfferAfterBind()
{
    // Reads and clears in one step: after SetOfferAfterBind(1) the first call gives 1 and the next
    // gives nothing. A stored 0 is still an answer, distinct from nothing.
    return std::exchange(m_offerAfterBind, std::nullopt);
}

void CLoginRealDemoLogic::ClearPendingBind(bool)
{
    // Nothing to clear: the login logic runs one bind request at a time in its worker slot, so no
    // marker of a pending bind is kept.
}

void CLoginRealDemoLogic::SetLoginInfo(const CString& phone, const CString& account, const CString& password, bool real)
{
    // The last two arguments are flags: 1 for a real account, and 1 when a phone number is given.
    m_logic().SetLoginInfo(phone, account, password, real ? 1 : 0, phone.IsEmpty() ? 0 : 1);
}

void CLoginRealDemoLogic::SetLoginWindowCredentials(const CString& account, const CString& password)
{
    // The login window offers the account switched to at the next relogin.
    LoginWindows* windows = LoginWindows::GetInstance();
    CDlgLogin* login = windows != nullptr ? windows->FindLoginDlg() : nullptr;
    if (login == nullptr)
        return;
    login->SetAccountText(account);
    login->SetPasswordText(password);
}

CString CLoginRealDemoLogic::FormatReplyError(const CString& reply, const CString& code) const
{
    // The login function takes the code first and the reply second, the reverse of this method's
    // order.
    return login::FormatReplyError(Narrow(code), Narrow(reply));
}

CString CLoginRealDemoLogic::FormatErrorCode(const CString& code, const CString& message) const
{
    return login::FormatErrorCode(Narrow(code), Narrow(message));
}

CString CLoginRealDemoLogic::BuildAddInfoQuery(int companyId, const CString& account, const CString& phone,
                                               const CString& uuid) const
{
    return CString(
        login::BuildNewDemoQuery(companyId, Narrow(account), Narrow(phone), Narrow(uuid), login::GetAesKey(companyId)));
}

CWnd* CLoginRealDemoLogic::DialogParent() const
{
    return CWnd::FromHandle(m_dialog);
}

// Blocks until the dialog closes. The window and the result target are set before DoModal, because
// the dialog's result can reach the relay while its message loop is still running.
int CLoginRealDemoLogic::RunBindDialog(login::BindDialogBase& dialog, int errorNumber)
{
    // The dialog's final result comes to the relay, which hands the switch its own record.
    m_bindWindow = m_dialog;
    dialog.m_nStatusCode = errorNumber;
    dialog.SetResultWindow(m_relay);
    return static_cast<int>(dialog.DoModal());
}

// Gives 1 when the dialog closes with IDOK and 0 for every other way out. The binding's data is
// not in this return value; it arrives as a posted record through RelayBind.
int CLoginRealDemoLogic::ConfirmPassword(const CString& realAccount, const CString& demoAccount, const CString& message,
                                         int errorNumber, BindConfirmation confirmation)
{
    CDlgConfirmPwd dialog(DialogParent(), m_logic());
    dialog.SetRealAccount(realAccount);
    dialog.SetDemoAccount(demoAccount);
    dialog.SetPrompt(message);
    dialog.m_bBindReal = confirmation.bindReal ? 1 : 0;
    dialog.m_bReportReal = confirmation.reportReal ? 1 : 0;
    return RunBindDialog(dialog, errorNumber) == IDOK ? 1 : 0;
}

// Converts the switch's account list into the login module's record type, where any non-zero match
// counts as true. The modal result is dropped, since the outcome comes through RelayBind.
void CLoginRealDemoLogic::ShowBindDemoAccounts(const std::vector<PhoneAccountRecord>& accounts, const CString& current,
                                               int errorNumber)
{
    std::vector<login::PhoneAccountRecord> list;
    for (const PhoneAccountRecord& account : accounts) {
        login::PhoneAccountRecord record;
        record.customerNumber = Narrow(account.account);
        record.matchPassword = account.match != 0;
        list.push_back(std::move(record));
    }
    CDLgBindDemoAccount dialog(DialogParent(), m_logic());
    dialog.SetAccountList(list);
    // Here current is the real account, while in ShowBindRealAccount it is the demo account.
    dialog.m_strRealAccount = current;
    RunBindDialog(dialog, errorNumber);
}

// The password and the account list are not used; the dialog gets the two account numbers.
void CLoginRealDemoLogic::ShowBindRealAccount(const CString& account, const CString&,
                                              const std::vector<PhoneAccountRecord>&, const CString& current,
                                              int errorNumber)
{
    CDlgBindRealAccount dialog(DialogParent(), m_logic());
    dialog.m_strRealAccount = account;
    dialog.m_strDemoAccount = current;
    dialog.FormatPrompt();
    RunBindDialog(dialog, errorNumber);
}

// The WPARAM differs by message: the lookup mode for a customer lookup, the caller's kind for a
// sign-on. For the other replies it is not read.
LRESULT CLoginRealDemoLogic::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CUSTOMER_LOOKUP_RESULT:
        RelayLookup(wParam, lParam);
        break;
    case kRelaySignOn:
        RelaySignOn(wParam, lParam);
        break;
    case kRelayNewDemo:
        RelayNewDemo(lParam);
        break;
    case WM_BIND_REAL_RESULT:
    case WM_BIND_DEMO_RESULT:
        RelayBind(message == WM_BIND_REAL_RESULT, lParam);
        break;
    default:
        break;
    }
    return 0;
}

void CLoginRealDemoLogic::RelayLookup(WPARAM mode, LPARAM payload)
{
    // The pointer takes over the posted record, so it is freed on every path out. A missing record
    // ends the lookup without an answer to the switch.
    const std::unique_ptr<login::CustomerLookupReply> reply = core::TakePayload<login::CustomerLookupReply>(payload);
    if (!reply)
        return;
    login::SwitchAnswer answer;
    UINT message = WM_BINDACCOUNT_RESULT;
    if (mode == login::kSwitchRealToDemoMode) {
        answer = login::BuildRealToDemoAnswer(*reply);
        message = WM_REAL2DEMO_RESULT;
    } else if (mode == login::kSwitchDemoToRealMode) {
        answer = login::BuildDemoToRealAnswer(*reply, m_bindPassword);
        message = WM_DEMO2REAL_RESULT;
    } else {
        // Any mode other than the two switch directions is answered as a plain account list under
        // WM_BINDACCOUNT_RESULT. The password is empty if StartBindCustomer has not run yet.
        answer = login::BuildCustomerListAnswer(*reply, m_bindPassword);
    }
    core::PostPayload(m_lookupWindow, message, 0, std::make_unique<BoundAccountResult>(ToBoundAccountResult(answer)));
}

void CLoginRealDemoLogic::RelaySignOn(WPARAM kind, LPARAM payload)
{
    const std::unique_ptr<login::ConfigCenterReply> reply = core::TakePayload<login::ConfigCenterReply>(payload);
    // Created before the reply is checked: unlike a lookup, a sign-on without a record still posts
    // a result, with its default values, so the waiting window hears back.
    auto result = std::make_unique<ConfigCenterResult>();
    if (reply) {
        result->outcome = reply->status;
        result->reply = reply->body;
    }
    core::PostPayload(m_signOn.window, m_signOn.message, kind, std::move(result));
}

void CLoginRealDemoLogic::RelayNewDemo(LPARAM payload)
{
    const std::unique_ptr<login::NewDemoResult> created = core::TakePayload<login::NewDemoResult>(payload);
    if (!created)
        return;
    // Written with its full namespace because the login module has a record of the same name.
    auto result = std::make_unique<trading::session::NewDemoResult>();
    result->code = created->status;
    result->account = CString(created->demoAccount);
    result->password = CString(created->password);
    result->errorCode = CString(created->errorCode);
    result->errorMessage = CString(created->errorMessage);
    core::PostPayload(m_dialog, WM_NEWDEMO_RESULT, 0, std::move(result));
}

// The message that arrived decides which number the switch gets, while the real flag inside the
// record is copied from the login's own result.
void CLoginRealDemoLogic::RelayBind(bool real, LPARAM payload)
{
    const std::unique_ptr<login::BindCustomerResult> bound = core::TakePayload<login::BindCustomerResult>(payload);
    const UINT message = real ? WM_BINDREAL_RESULT : WM_BINDDEMO_RESULT;
    if (!bound || bound->status != 0) {
        // A failed binding reaches the switch without a record: it only hides the waiting window.
        WriteRunLog(1, L"[realdemo]: BindCustomer %s failed", real ? L"real" : L"demo");
        // WPARAM 1 with LPARAM 0 marks the failure; a success posts WPARAM 0 with a record. A
        // missing record counts as a failure too, so the receiver must check before it reads the
        // LPARAM.
        PostMessage(m_bindWindow, message, 1, 0);
        return;
    }
    auto result = std::make_unique<BindResult>();
    result->real = bound->real;
    result->account = CString(bound->customerNumber);
    // Comes from the bind result itself, not from m_bindPassword, so it is also right for a bind
    // made inside a dialog.
    result->password = CString(bound->password);
    result->phone = CString(bound->mobilePhone);
    result->uuid = CString(bound->uuid);
    core::PostPayload(m_bindWindow, message, 0, std::move(result));
}

} // namespace pxr9::app
