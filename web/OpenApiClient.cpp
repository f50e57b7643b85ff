/*
 * Signs and sends the binding query on a worker thread, maps the reply to a status number and
 * keeps the latest one for the UI. The status has two writers, the worker after a readable reply
 * and StoreResult on the receiving side, so the mutex guards it. The two reminder flags are not
 * touched by the worker and need no lock. StartCheckThread clears them at a login, and
 * TakeFrameReminder can succeed only after StoreResult has run since then.
 */
#include "web/OpenApiClient.h"

#include "foundation/JsonParse.h"
#include "foundation/RunLog.h"
#include "foundation/TextConvert.h"
#include "foundation/WebCall.h"
#include "login/CentreRequest.h"
#include "web/RequestLogText.h"
#include "web/RequestSign.h"

#include <json/value.h>

namespace pxr9::web {
namespace {

// The position of each text is its OpenApiStatus value, so the order must follow the enum;
// "FAIL_PROPOSAL" at index 5 is kFailProposal. Index 0 only fills the place of kOpenApiUnknown and
// is not compared.
constexpr const char* kStatusTexts[] = {
    "",
    "NO_EXIST_LOGIN",
    "NO_ACTIVATE",
    "NO_COMMIT",
    "NEW_PROPOSAL",
    "FAIL_PROPOSAL",
    "SUCCESS_PROPOSAL",
    "NO_COMMIT_LESS_THREE_DAY",
    "NEW_PROPOSAL_LESS_THREE_DAY",
    "FAIL_PROPOSAL_LESS_THREE_DAY",
    "SUCCESS_PROPOSAL_LESS_THREE_DAY",
};

} // namespace

std::optional<OpenApiStatus> ParseOpenApiReply(std::string_view reply)
{
    Json::Value root;
    if (!ParseJson(reply, root))
        return std::nullopt;
    // Valid JSON that is not an object gets the shared null value here, since a key lookup on it
    // would be an error; the next test then turns it into kOpenApiUnknown.
    const Json::Value& data = root.isObject() ? root["data"] : Json::Value::nullSingleton();
    if (!data.isObject() || !data["status"].isString())
        return kOpenApiUnknown;
    const std::string status = data["status"].asString();
    for (int i = 1; i <= kSuccessProposalLessThreeDay; ++i) {
        if (status == kStatusTexts[i])
            return static_cast<OpenApiStatus>(i);
    }
    return kOpenApiUnknown;
}

std::string OpenApiUrl(const std::string& baseUrl, int companyId, const std::string& login, const std::string& signKey)
{
    const std::string company = std::to_string(companyId);
    // The signature covers the login as it is, while the address carries it encoded. Company 12,
    // login 800 and key "k" sign the text "12800PXR9open.isBindBankk".
    const std::string sign = RequestSign(company + login + "PXR9open.isBindBank" + signKey);
    return baseUrl + "?service=open.isBindBank&company_id=" + company + "&login=" + login::CentreValue(login) +
           "&platform=PXR9&sign=" + sign;
}

bool IsBindBankPending(int status)
{
    return status == kNoCommit || status == kNewProposal || status == kFailProposal;
}

bool IsBindBankPendingInThreeDays(int status)
{
    return status == kNoCommitLessThreeDay || status == kNewProposalLessThreeDay || status == kFailProposalLessThreeDay;
}

// Status 8 is left out although IsBindBankPendingInThreeDays includes it, while its counterpart 4
// is due.
bool IsBindBankReminderDue(int status)
{
    return IsBindBankPending(status) || status == kNoCommitLessThreeDay || status == kFailProposalLessThreeDay;
}

void COpenApiInterface::StartCheck(const std::string& baseUrl, int companyId, const std::string& login,
                                   const std::string& signKey, HWND window, std::chrono::milliseconds timeout)
{
    if (login.empty()) {
        PostMessage(window, WM_OPENAPI_RESULT, kOpenApiUnknown, 0);
        return;
    }
    const std::string url = OpenApiUrl(baseUrl, companyId, login, signKey);
    // Assigning over a running worker requests its stop and joins it, so the caller waits until
    // the old call has ended. The captures are copies because the caller's strings may be gone by
    // the time the thread uses them. m_worker is the last member, so it is destroyed and joined
    // first, while the mutex and the status still exist.
    m_worker = std::jthread([this, url, window, timeout](std::stop_token stop) {
        foundation::WebCallOptions options;
        options.timeout = timeout;
        options.stop = stop;
        const foundation::WebCallResult call = foundation::WebCall(url, options);
        if (IsRunLogWritten(3)) {
            WriteRunLog(3, L"Thread_CheckOpenApi sUrl=%s, nRet=%d, sRet=%s",
                        CString(HideQueryValues(url, {"sign"})).GetString(), call.ReturnCode(),
                        Utf8StringToCString(TruncateString(call.body)).GetString());
        }
        // A check stopped by now neither stores nor posts, so its result is not taken for the next
        // account's.
        if (stop.stop_requested())
            return;
        // A failed call or a reply that is not JSON leaves m_status as it was, but the window
        // still gets its message, with status 0.
        const std::optional<OpenApiStatus> status = call.Ok() ? ParseOpenApiReply(call.body) : std::nullopt;
        if (status) {
            const std::lock_guard lock(m_mutex);
            m_status = *status;
        }
        PostMessage(window, WM_OPENAPI_RESULT, status.value_or(kOpenApiUnknown), 0);
    });
}

COpenApiInterface& COpenApiInterface::GetInstance()
{
    static COpenApiInterface client;
    return client;
}

void COpenApiInterface::StartCheckThread(const OpenApiRequest& request)
{
    // m_status keeps its earlier value here; clearing the flag is what holds back a reminder based
    // on the previous account.
    m_resultArrived = false;
    m_frameReminderShown = false;
    StartCheck(request.baseUrl, request.companyId, request.login, request.signKey, request.window, request.timeout);
}

void COpenApiInterface::StoreResult(int status)
{
    {
        // The lock ends before the log is written, so the worker does not wait for the log.
        const std::lock_guard lock(m_mutex);
        m_status = status;
    }
    m_resultArrived = true;
    WriteRunLog(3, L"login OpenApiInterface nDataCode=%d, msg=%s", status, L"");
}

bool COpenApiInterface::TakeFrameReminder()
{
    // Status() takes the mutex itself, so this must not be called with it held. A status other
    // than 7 leaves the reminder untaken, and a later result of the same login can still trigger
    // it.
    if (!m_resultArrived || m_frameReminderShown || Status() != kNoCommitLessThreeDay)
        return false;
    m_frameReminderShown = true;
    return true;
}

int COpenApiInterface::Status() const
{
    const std::lock_guard lock(m_mutex);
    return m_status;
}

} // namespace pxr9::web
