#pragma once
// COpenApiInterface: asks the open API whether the logged-in account's bank-card binding is settled
// ("<base>?service=open.isBindBank&company_id=&login=&platform=PXR9&sign=", signed with RequestSign
// over company id + login + "PXR9open.isBindBank" + key) and posts WM_OPENAPI_RESULT with the status.
// The check runs on the client's worker (one in flight, cancelled and joined on the next start and
// at destruction) with a time-out; the status is kept under a lock.
//
// One client serves the process (GetInstance): the login window starts a check after every login
// (StartCheckThread with the request of the logged-in account) and stores the result it receives
// (StoreResult); the main frame asks it whether its once-per-login reminder is due.

#include "platform/core/Messages.h"

#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

// The binding status arrived (wParam the status 0..10, lParam 0); posted by the worker to the
// window of the request.
inline constexpr UINT WM_OPENAPI_RESULT = WM_USER + 6624;
// A window asks itself to check whether a bank-binding reminder is due (wParam 0, lParam 0); posted
// on the UI thread once a result has arrived.
inline constexpr UINT WM_OPENAPI_CHECK_BIND = WM_USER + 6625;

namespace pxr9::web {

enum OpenApiStatus : int
{
    kOpenApiUnknown = 0,
    kNoExistLogin = 1,
    kNoActivate = 2,
    kNoCommit = 3,
    kNewProposal = 4,
    kFailProposal = 5,
    kSuccessProposal = 6,
    kNoCommitLessThreeDay = 7,
    kNewProposalLessThreeDay = 8,
    kFailProposalLessThreeDay = 9,
    kSuccessProposalLessThreeDay = 10,
};

// The status of a reply; nothing when it is not JSON (the remembered status then stays).
[[nodiscard]] std::optional<OpenApiStatus> ParseOpenApiReply(std::string_view reply);
[[nodiscard]] std::string OpenApiUrl(const std::string& baseUrl, int companyId, const std::string& login,
                                     const std::string& signKey);

[[nodiscard]] bool IsBindBankPending(int status);            // 3, 4, 5
[[nodiscard]] bool IsBindBankPendingInThreeDays(int status); // 7, 8, 9
[[nodiscard]] bool IsBindBankReminderDue(int status);        // 3, 4, 5, 7, 9

// What a check asks: the open API's address ("<base>/open"), the account and its company, the
// signing key, and the window the result goes to.
struct OpenApiRequest
{
    std::string baseUrl;
    int companyId = 0;
    std::string login;
    std::string signKey;
    HWND window = nullptr;
    std::chrono::milliseconds timeout{15000};
};

class COpenApiInterface final
{
public:
    COpenApiInterface() = default;
    ~COpenApiInterface() = default;
    COpenApiInterface(const COpenApiInterface&) = delete;
    COpenApiInterface& operator=(const COpenApiInterface&) = delete;

    // The process's client, made on the first call. UI thread.
    [[nodiscard]] static COpenApiInterface& GetInstance();

    // Starts a check; an empty login posts status 0 without a request.
    void StartCheck(const std::string& baseUrl, int companyId, const std::string& login, const std::string& signKey,
                    HWND window, std::chrono::milliseconds timeout);
    // A new login: no result yet and the main frame's reminder not shown; then a check of its
    // account, answered to the request's window.
    void StartCheckThread(const OpenApiRequest& request);
    [[nodiscard]] int Status() const;

    // A receiver of WM_OPENAPI_RESULT keeps the posted status: the result has arrived. UI thread.
    void StoreResult(int status);
    [[nodiscard]] bool HasResult() const { return m_resultArrived; }
    // The main frame's reminder is due once per login, for status 7 (no binding, account younger
    // than three days); taking it marks it shown.
    [[nodiscard]] bool TakeFrameReminder();

private:
    mutable std::mutex m_mutex;
    int m_status = kOpenApiUnknown;
    bool m_resultArrived = false;
    bool m_frameReminderShown = false;
    std::jthread m_worker;
};

} // namespace pxr9::web
