/*
 * Carries the user between a real and a demo account from the trading dialog. An entry action
 * shows the waiting window and starts a config-centre sign-on or a bound-account query. The
 * answers come back as posted messages, which OnMessage unpacks and hands to a handler that logs
 * in, asks for a password, starts the next request or shows an error. A successful sign-on yields
 * the phone number and leads into the bound-account query. Credentials and the pending offer are
 * kept by the peers between steps, so each handler reads them afresh.
 */
#include "trading/session/RealDemoSwitch.h"

#include "foundation/ClientConfig.h"
#include "foundation/JsonParse.h"
#include "foundation/RunLog.h"
#include "marketdata/Data.h"
#include "marketdata/DataInterface.h"
#include "marketdata/State.h"
#include "platform/core/Utf8.h"
#include "trading/TradeData.h"
#include "trading/session/TradeTexts.h"

#include <json/json.h>

#include <cwchar>
#include <string>

namespace pxr9::trading::session {

namespace {

constexpr int kHttpOk = 200;
constexpr int kErrorDirectLoginA = 4108;
constexpr int kErrorNoOffer = 4109;
constexpr int kErrorDirectLoginB = 4114;
constexpr unsigned kPhoneIndex = 3; // the phone among the user record's texts
constexpr const wchar_t* kNotJson = L"NOT JSON FORMAT DATA";
// The confirmations of the switch. The password typed is the one the prompt asks for, so the account
// bound with it is the account the prompt names (binding the other one would send this password as
// another account's and the switch could never succeed): a real-to-demo switch binds the demo account
// and reports it, a demo-to-real switch binds the real account and reports it. (The account centre's
// combinations that need the real account bound first still bind it first, in the dialog.)
constexpr BindConfirmation kConfirmDemo{false, false};
constexpr BindConfirmation kConfirmReal{true, true};

CString UserPhone()
{
    return CTradeData::GetInstance()->GetUser().texts[kPhoneIndex];
}

CString Joined(const CString& code, const CString& message)
{
    return code + L" " + message;
}

// A missing member or one of another type gives an empty text, so callers need to test only for
// empty.
CString JsonText(const Json::Value& value)
{
    return value.isString() ? CString(value.asString()) : CString();
}

} // namespace

// The password is used without asking only when both conditions hold. A match of 1 with error
// number 4108 or 4114 gives true; a match of 1 with error number 0 still leads to the confirmation
// dialog, and so does a match of 0 with 4108.
bool IsDirectLogin(std::uint8_t match, int errorNumber)
{
    return match != 0 && (errorNumber == kErrorDirectLoginA || errorNumber == kErrorDirectLoginB);
}

// --- Entry actions -----------------------------------------------------------------------------

void RealDemoSwitch::RegisterRealAccount()
{
    StartConfigCenterLogin(kSwitchRegisterReal, WM_CONFIGCENTER_REGREAL, L"toolbarClickRegisterRealAccount");
}

void RealDemoSwitch::SwitchDemoToReal()
{
    StartConfigCenterLogin(kSwitchDemoToReal, WM_CONFIGCENTER_DEMO2REAL, L"switchdemo2real");
}

void RealDemoSwitch::SwitchRealToDemo()
{
    // A known phone number makes the sign-on unnecessary, because this flow needs the sign-on's
    // reply only to learn the phone. Without one, the sign-on runs first and OnConfigCenterResult
    // sends the query.
    const CString phone = UserPhone();
    if (!phone.IsEmpty()) {
        m_peers.windows.ShowWaiting();
        QueryBindAccount(phone, m_peers.popup.GetPassword(), kSwitchRealToDemo);
        return;
    }
    WriteRunLog(1, L"[realdemo] maindlg:: userinfo.phone is NULL!");
    // The missing phone has just been logged, so the null entry name keeps the callee from logging
    // it again.
    StartConfigCenterLogin(kSwitchRealToDemo, WM_CONFIGCENTER_REAL2DEMO, nullptr);
}

void RealDemoSwitch::QueryBindAccount(const CString& phone, const CString& password, int type)
{
    // Drops a leading 86, so "86123" is queried as "123", while "123" passes unchanged.
    const CString number = phone.Left(2) == L"86" ? phone.Mid(2) : phone;
    WriteRunLog(1, L"[realdemo] maindlg::querybindaccount phone=%s,type=%d, sNum=%s", number.GetString(), type,
                CTradeData::GetInstance()->GetLoginAccount().GetString());
    m_peers.logic.QueryBindAccount(number, password, type, m_peers.host.Window());
}

// The message id selects the result message and the kind returns in its wParam. Both must name the
// same flow: the kind later becomes the query type, and the message decides what happens when the
// transfer failed.
void RealDemoSwitch::StartConfigCenterLogin(int kind, UINT message, const wchar_t* entry)
{
    if (entry != nullptr && UserPhone().IsEmpty())
        WriteRunLog(1, L"[realdemo] maindlg::%s userinfo.phone is NULL!", entry);
    // This is the type of the account being left, not the target: only a real-to-demo switch signs
    // on with a real account, and the other kinds pass false.
    const bool real = kind == kSwitchRealToDemo;
    const CString url =
        m_peers.logic.BuildConfigCenterUrl(m_peers.popup.GetAccount(), m_peers.popup.GetPassword(), real);
    m_peers.windows.ShowWaiting();
    m_peers.logic.StartConfigCenterLogin(url, m_peers.host.Window(), message, kind);
}

// --- Result messages -------------------------------------------------------------------------------

bool RealDemoSwitch::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A message of the switch counts as handled even when it carries no record; then the waiting
    // window is hidden and the flow ends. False leaves the message to the caller.
    switch (message) {
    case WM_CONFIGCENTER_DEMO2REAL:
    case WM_CONFIGCENTER_REAL2DEMO:
    case WM_CONFIGCENTER_REGREAL:
        // Taking the payload makes this handler the owner of the heap record, so a message may be
        // taken only once, and with the record type its sender posted.
        if (const auto result = core::TakePayload<ConfigCenterResult>(lParam))
            OnConfigCenterResult(*result, message, static_cast<int>(wParam));
        else
            HideWaiting();
        return true;
    case WM_REAL2DEMO_RESULT:
    case WM_DEMO2REAL_RESULT:
    case WM_BINDACCOUNT_RESULT: {
        // The three messages share one record type, so the record is taken once and only the
        // handler differs.
        const auto result = core::TakePayload<BoundAccountResult>(lParam);
        if (!result)
            HideWaiting();
        else if (message == WM_REAL2DEMO_RESULT)
            OnRealToDemo(*result);
        else if (message == WM_DEMO2REAL_RESULT)
            OnDemoToReal(*result);
        else
            OnBindAccount(*result);
        return true;
    }
    case WM_NEWDEMO_RESULT:
        if (const auto result = core::TakePayload<NewDemoResult>(lParam))
            OnNewDemo(*result);
        else
            HideWaiting();
        return true;
    case WM_BINDREAL_RESULT:
    case WM_BINDDEMO_RESULT:
        // The message id, not the record's own real field, tells the handler which kind of bind
        // answered.
        if (const auto result = core::TakePayload<BindResult>(lParam))
            OnBindResult(*result, message == WM_BINDDEMO_RESULT);
        else
            HideWaiting();
        return true;
    default:
        return false;
    }
}

// The reply is examined before the transfer outcome, so a failed transfer that still brought an
// error list shows those errors. A failed transfer with an empty reply ends at the JSON check.
void RealDemoSwitch::OnConfigCenterResult(const ConfigCenterResult& result, UINT message, int kind)
{
    const CString reply(core::Utf8ToWide(result.reply).c_str());
    WriteRunLog(1, L"[realdemo] maindlg::_handlerloginconfigcenterresult ret=%d,querytype=%d,errmsg=%s", result.outcome,
                kind, reply.GetString());
    Json::Value root;
    // The object check matters because the lookups by name below are valid only on a JSON object
    // or null.
    if (!ParseJson(result.reply, root) || !root.isObject()) {
        HideWaiting();
        WriteRunLog(1, L"[realdemo] maindlg::_handlerloginconfigcenterresult parse json error[%s]!", reply.GetString());
        ShowError(m_peers.logic.FormatReplyError(reply, kNotJson));
        return;
    }
    const CString phone = JsonText(root["mobilePhone"]);
    if (phone.IsEmpty()) {
        HideWaiting();
        WriteRunLog(1, L"[realdemo] maindlg::_handlerloginconfigcenterresult mobilePhone is NULL!");
        CString code;
        CString text;
        const Json::Value& errorList = root["errors"];
        if (errorList.isArray() && !errorList.empty() && errorList[0].isObject()) {
            const Json::Value& first = errorList[0];
            // The code may arrive as a number or as a string; 4108 and "4108" both become the text
            // "4108".
            code =
                first["code"].isNumeric() ? CString(std::to_string(first["code"].asInt64())) : JsonText(first["code"]);
            text = JsonText(first["message"]);
        }
        // With neither code nor text, a general message is shown. A code that starts with a
        // non-zero number, such as "4108", goes through the logic's error texts. A code such as
        // "0" or "ABC" reads as 0, so the server's text is shown with the code behind it.
        if (code.IsEmpty() && text.IsEmpty())
            ShowError(LangText(9530));
        else if (std::wcstol(code.GetString(), nullptr, 10) != 0)
            ShowError(m_peers.logic.FormatReplyError(text, code));
        else
            ShowError(text + code);
        return;
    }
    // 0 stands for no related demo account and turns the comparison below off.
    const Json::Value& related = root["relatedCustomer"];
    const std::uint32_t demoNumber =
        related.isObject() && related["demoCustomerNumber"].isNumeric() ? related["demoCustomerNumber"].asUInt() : 0;
    // Only the kinds that start from a demo account are compared; in a real-to-demo switch the
    // logged-in account is the real one and would differ anyway. With a related number of 5001 and
    // a logged-in 7002 the user is asked, while 7002 or 0 goes on.
    if ((kind == kSwitchDemoToReal || kind == kSwitchRegisterReal) && demoNumber != 0 &&
        demoNumber != CTradeData::GetInstance()->GetAccount().AccID) {
        // The phone's demo account is another one than the logged-in account: a fresh login.
        HideWaiting();
        if (m_peers.shell.AskMessageDlg(LangText(13607)) == 1)
            SendBackToLogin();
        // Declining the new login also ends the switch; no query is sent for a different demo
        // account.
        return;
    }
    if (result.outcome == kHttpOk) {
        // The kind serves as the query type and so fixes the answering message: 1 leads to
        // OnRealToDemo, 2 to OnDemoToReal and 4 to OnBindAccount. The waiting window stays up for
        // that answer.
        QueryBindAccount(phone, m_peers.popup.GetPassword(), kind);
        return;
    }
    HideWaiting();
    // The phone is known but the transfer failed. Registration can still go on in the browser,
    // whereas the two switches can only show the reply.
    if (message == WM_CONFIGCENTER_REGREAL) {
        const CString page = m_peers.web.GetPageUrl(1);
        if (IsWebAddress(page))
            m_peers.web.OpenInBrowser(page);
    } else {
        ShowError(reply);
    }
}

// The order matters: the logout goes out while the sessions still exist, and automatic
// reconnecting is turned off before the teardown so that the closed connections are not brought
// back. The new login is requested last, after the market data has been cleared.
void RealDemoSwitch::SendBackToLogin()
{
    m_peers.switcher.LogOut();
    m_peers.host.Channels().SetAutoReconnect(false);
    CState::GetInstance()->SetTradeReconnectState(0);
    m_peers.popup.RelayLoginState(kLoginStateIdle);
    m_peers.switcher.TearDownSessions();
    CDataInterface::GetInstance()->InformExit();
    CData::GetInstance()->Clear();
    m_peers.shell.RequestReLogin(CString());
}

// Prepares an answer for the two switch handlers: a missing password is replaced by the one of the
// current login, which is why the record is passed writable. False means the failure has been
// shown and the waiting window hidden, so the caller just returns.
bool RealDemoSwitch::TakeSwitchAnswer(BoundAccountResult& result)
{
    if (result.password.IsEmpty())
        result.password = m_peers.popup.GetPassword();
    return !ReportFailure(result);
}

bool RealDemoSwitch::ReportFailure(const BoundAccountResult& result)
{
    // Only the failed flag decides. An answer may carry an error message with the flag at 0, and
    // the status handlers deal with that themselves.
    if (result.failed == 0)
        return false;
    HideWaiting();
    IRealDemoLogic& logic = m_peers.logic;
    // Code and message together take precedence over the raw reply. A code without a message is
    // formatted only when there is no reply text; otherwise the reply is shown.
    if (!result.errorCode.IsEmpty() && !result.errorMessage.IsEmpty())
        ShowError(logic.FormatErrorCode(result.errorCode, result.errorMessage));
    else if (!result.reply.IsEmpty())
        ShowError(logic.FormatReplyError(result.reply, kNotJson));
    else
        ShowError(logic.FormatErrorCode(result.errorCode, result.errorMessage));
    return true;
}

void RealDemoSwitch::ConfirmPassword(const CString& realAccount, const CString& demoAccount, unsigned textId,
                                     const CString& askedAccount, int errorNumber, BindConfirmation confirmation)
{
    CString message;
    // The language text serves as the format string, so each translation must keep exactly one
    // string placeholder, for the account.
    message.Format(LangText(textId).GetString(), askedAccount.GetString());
    // On 1 the dialog has already started the bind, and the waiting window stays for its answer,
    // which OnBindResult handles. Any other result ends the switch.
    if (m_peers.logic.ConfirmPassword(realAccount, demoAccount, message, errorNumber, confirmation) != 1)
        HideWaiting();
}

void RealDemoSwitch::OnRealToDemo(BoundAccountResult& result)
{
    WriteRunLog(1, L"[realdemo] maindlg::'real->demo' end: status=%d,demoacc=%s,uuid=%s", result.status,
                result.number.GetString(), result.uuid.GetString());
    if (!TakeSwitchAnswer(result))
        return;
    const CString current = m_peers.popup.GetAccount();
    switch (result.status) {
    case 1:
        WriteRunLog(1, L"[realdemo] maindlg::handlerswitchreal2demo new one demoaccount: uuid=%s",
                    result.uuid.GetString());
        // The flow continues in OnNewDemo when the answer arrives, so the waiting window stays.
        m_peers.logic.NewDemoAccount(result.uuid, current, UserPhone());
        break;
    case 2:
        WriteRunLog(1, L"[realdemo] maindlg::handlerswitchreal2demo show bind one demo dlg: democount=%d",
                    static_cast<int>(result.accounts.size()));
        // The dialog is modal, so the waiting window is hidden only after the user has closed it.
        m_peers.logic.ShowBindDemoAccounts(result.accounts, current, result.errorNumber);
        HideWaiting();
        break;
    case 3:
        WriteRunLog(1, L"[realdemo] maindlg::handlerswitchreal2demo start login demo: acc=%s",
                    result.number.GetString());
        // The logged-in account is the real one in this direction, so it fills the real slot of
        // the confirmation and the demo account found fills the other.
        if (IsDirectLogin(result.match, result.errorNumber))
            m_peers.switcher.SwitchLoginEx(false, result.number, result.password);
        else
            ConfirmPassword(current, result.number, 13631, result.number, result.errorNumber, kConfirmDemo);
        break;
    case 4:
    case 5:
        WriteRunLog(1, L"[realdemo] maindlg::handlerswitchreal2demo confirm pwd related : demoacc=%s",
                    result.number.GetString());
        // No direct login here: these two statuses ask for the password even when the stored one
        // matches.
        ConfirmPassword(current, result.number, 13631, result.number, result.errorNumber, kConfirmDemo);
        HideWaiting();
        break;
    case 6:
        WriteRunLog(1, L"[realdemo] maindlg::handlerswitchreal2demo ERROR!");
        HideWaiting();
        break;
    default:
        break;
    }
}

void RealDemoSwitch::OnDemoToReal(BoundAccountResult& result)
{
    WriteRunLog(1, L"[realdemo] maindlg::'demo->real' end:  status=%d", result.status);
    if (!TakeSwitchAnswer(result))
        return;
    const CString current = m_peers.popup.GetAccount();
    switch (result.status) {
    case 1:
        HideWaiting();
        // An error message can arrive without the failed flag and takes precedence over the offer.
        // The agreed value 0 makes the offer ask the user before the page opens.
        if (!result.errorMessage.IsEmpty())
            ShowError(Joined(result.errorCode, result.errorMessage));
        else
            OfferRealAccount(result.number, result.uuid, 0);
        break;
    case 2:
    case 3:
        WriteRunLog(1, L"[realdemo] maindlg::_handlerloginconfigcenterresult show bind real dlg: acc=%s",
                    result.number.GetString());
        m_peers.logic.ShowBindRealAccount(result.number, result.password, result.accounts, current, result.errorNumber);
        HideWaiting();
        break;
    case 4: {
        // The match comes from the first listed account, not from the record's own match field as
        // in the other direction. An empty list counts as no match and leads to the password
        // prompt.
        const std::uint8_t match = result.accounts.empty() ? 0 : result.accounts.front().match;
        WriteRunLog(1, L"[realdemo] maindlg::_handlerloginconfigcenterresult start login real: acc=%s,bmatch=%d",
                    result.number.GetString(), static_cast<int>(match));
        if (IsDirectLogin(match, result.errorNumber))
            m_peers.switcher.SwitchLoginEx(true, result.number, result.password);
        else
            ConfirmPassword(result.number, current, 13635, result.number, result.errorNumber, kConfirmReal);
        break;
    }
    default:
        break;
    }
}

void RealDemoSwitch::OnBindAccount(const BoundAccountResult& result)
{
    if (ReportFailure(result))
        return;
    const CString current = m_peers.popup.GetAccount();
    const PhoneAccountRecord bound = result.accounts.empty() ? PhoneAccountRecord{} : result.accounts.front();
    if (result.status == 0) {
        if (IsDirectLogin(bound.match, result.errorNumber))
            m_peers.switcher.SwitchLoginEx(true, bound.account, result.password);
        else
            ConfirmPassword(bound.account, current, 13635, bound.account, result.errorNumber, kConfirmReal);
        return;
    }
    // The order of these tests sets the priority for a non-zero status. A listed account whose
    // password does not match is confirmed first, then an error message is shown, then the offer
    // is made if there is a uuid. Error number 4109 skips the offer even with a uuid and goes on
    // to bind the demo account.
    if (!bound.account.IsEmpty() && bound.match == 0) {
        ConfirmPassword(bound.account, current, 13635, bound.account, result.errorNumber, kConfirmReal);
    } else if (!result.errorMessage.IsEmpty()) {
        HideWaiting();
        ShowError(Joined(result.errorCode, result.errorMessage));
    } else if (!result.uuid.IsEmpty() && result.errorNumber != kErrorNoOffer) {
        OfferRealAccount(result.number, result.uuid, result.agreed);
    } else {
        // Bind the logged-in demo account first; its answer offers the real-account page.
        m_peers.logic.SetOfferAfterBind(result.agreed);
        WriteRunLog(1, L"[realdemo]: post request BindCustomer %s acc=%s", L"demo", current.GetString());
        m_peers.logic.StartBindCustomer(current, m_peers.popup.GetPassword(), false, m_peers.host.Window());
    }
}

void RealDemoSwitch::OnNewDemo(const NewDemoResult& result)
{
    WriteRunLog(1, L"[realdemo] maindlg::handlernewdemo code=%d,demoacc=%s,errcode=%s,errmsg=%s", result.code,
                result.account.GetString(), result.errorCode.GetString(), result.errorMessage.GetString());
    if (result.code == 0) {
        WriteRunLog(1, L"SwitchLoginEx: . bReal=%d, account=%s", 0, result.account.GetString());
        // The reply brings the new account's password, so no confirmation is needed.
        m_peers.switcher.SwitchAccount(kEnvironmentDemo, result.account, result.password);
        m_peers.switcher.MarkSwitchPending();
        return;
    }
    HideWaiting();
    CString text;
    // The language text is a format string here too and needs one string placeholder, for the
    // error message.
    text.Format(LangText(13643).GetString(), result.errorMessage.GetString());
    ShowError(text);
}

void RealDemoSwitch::OnBindResult(const BindResult& result, bool demo)
{
    if (demo) {
        // Whether a value is present decides, not the value itself: a stored 0 still leads to the
        // offer, with the question asked first. Taking it clears it, so a later demo bind logs in
        // normally.
        if (const std::optional<int> agreed = m_peers.logic.TakeOfferAfterBind())
            OfferRealAccount(result.phone, result.uuid, *agreed);
        else
            m_peers.switcher.SwitchLoginEx(result.real, result.account, result.password);
    } else {
        m_peers.switcher.SwitchLoginEx(result.real, result.account, result.password);
    }
    // The argument means real, hence the negation: a demo answer clears the demo flag and leaves a
    // pending real bind alone.
    m_peers.logic.ClearPendingBind(!demo);
}

void RealDemoSwitch::OfferRealAccount(const CString& phoneGiven, const CString& uuid, int agreed)
{
    HideWaiting();
    const CString phone = phoneGiven.IsEmpty() ? m_peers.logic.GetPhoneNo() : phoneGiven;
    // A missing phone or uuid is only logged; the offer still goes ahead with the empty value in
    // the query.
    if (phone.IsEmpty() || uuid.IsEmpty())
        WriteRunLog(2, L"_HandlerNoRealAccount: phone %s null, uuid %s null", phone.IsEmpty() ? L"is" : L"not",
                    uuid.IsEmpty() ? L"is" : L"not");
    // A non-zero agreed value skips the question. With 0 the user is asked, and any answer other
    // than 1 ends the offer.
    if (agreed == 0 && m_peers.shell.ShowMessageDlgEx(LangText(13603), LangText(13599), 4) != 1)
        return;
    // The two parts are joined with nothing between them, so the query text must bring its own
    // separator.
    const CString url = m_peers.web.RewriteUrl(CClientConfig::GetInstance()->GetAddInfoUrl()) +
                        m_peers.logic.BuildAddInfoQuery(ConfiguredCompanyId(), m_peers.popup.GetAccount(), phone, uuid);
    if (IsWebAddress(url))
        m_peers.web.OpenInBrowser(url);
}

void RealDemoSwitch::ShowError(const CString& text)
{
    m_peers.shell.ShowMessageDlg(text);
}

} // namespace pxr9::trading::session
