#pragma once
// COpenApiInterface: asks the open API whether the logged-in account's bank-card binding is settled
// ("<base>?service=open.isBindBank&company_id=&login=&platform=PXR9&sign=", signed with RequestSign
// over company id + login + "PXR9open.isBindBank" + key) and posts WM_OPENAPI_RESULT with the status.
// The check runs on the client's worker (one in flight, cancelled and joined on the next start and
// at destruction) with a time-out; the status is kept under a lock.

#include "platform/core/Messages.h"

#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

// The binding status arrived (wParam the status 0..10, lParam 0).
inline constexpr UINT WM_OPENAPI_RESULT = WM_USER + 6624;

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

class COpenApiInterface final
{
public:
    COpenApiInterface() = default;
    ~COpenApiInterface() = default;
    COpenApiInterface(const COpenApiInterface&) = delete;
    COpenApiInterface& operator=(const COpenApiInterface&) = delete;

    // Starts a check; an empty login posts status 0 without a request.
    void StartCheck(const std::string& baseUrl, int companyId, const std::string& login, const std::string& signKey,
                    HWND window, std::chrono::milliseconds timeout);
    [[nodiscard]] int Status() const;

private:
    mutable std::mutex m_mutex;
    int m_status = kOpenApiUnknown;
    std::jthread m_worker;
};

} // namespace pxr9::web
