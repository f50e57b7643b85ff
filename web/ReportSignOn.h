#pragma once
// The web report window's single sign-on, as plain values: the chain of requests it makes and the
// replies it reads. The chain runs on one code:
//   login request (code n: 0 for the trade record, a multiple of 100 for a portal page)
//   -> login reply (session id, token, customer id)
//   -> register request (code 1 after 0, n + 1 otherwise)
//   -> register reply (the register data)
//   -> the trade-record page (code 1) or the portal page of code n + 1.
// Every secret travels in a request body or, for the page the window finally opens, in the
// address handed to the embedded browser; none is ever put into a log line or a file. Replies are
// JSON; anything else (an error page, a truncated or oversized text, a deep nesting) ends the chain.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pxr9::web {

// The largest reply of the login step and of the register step the window reads. The login reply
// is read whole: besides the session it carries the customer's record, which a broker may fill
// with many fields; the bound only keeps a hostile reply out.
inline constexpr std::size_t kSignOnLoginReplyLimit = 64 * 1024;
inline constexpr std::size_t kSignOnRegisterReplyLimit = 1023;

// Code 0 or a positive multiple of 100: the reply is the login step's.
[[nodiscard]] bool IsSignOnLoginCode(int code);
// Code 1 or a code above 100 that is no multiple of 100: the reply is the register step's.
[[nodiscard]] bool IsSignOnRegisterCode(int code);
// The code the register step runs on: 1 after 0, code + 1 otherwise.
[[nodiscard]] int SignOnRegisterCode(int loginCode);
// "zh_CN" for the interface language type 0, "zh_TW" for any other.
[[nodiscard]] std::string SignOnLanguage(int languageType);
// "GMT+8", "GMT+0", "GMT-5".
[[nodiscard]] std::string SignOnTimeZone(int hours);

// A POST: the address and its form body.
struct SignOnPost
{
    std::string url;
    std::string body;
};

// The login step: "<redirect>/loginApi" with "apiUser=<user>&param=<encrypted parameter>" in the
// body; nothing when the parameter cannot be encrypted with the key file.
[[nodiscard]] std::optional<SignOnPost> SignOnLoginPost(const std::string& redirectUrl, const std::string& apiUser,
                                                        const std::string& keyFile, const std::string& param);

struct SignOnSession
{
    std::string sid;
    std::string token;
    std::int64_t customerId = 0;
};

// A success reply of the login step with a non-empty session id and token; nothing otherwise.
[[nodiscard]] std::optional<SignOnSession> ParseSignOnLoginReply(std::string_view reply);

// The register step: "<redirect>/sso/register" with the session id, the customer id, the report's
// link id "PXTC_REPORT", "PXTC" and the report's trade-record address in the body.
[[nodiscard]] SignOnPost SignOnRegisterPost(const std::string& redirectUrl, const SignOnSession& session,
                                            const std::string& reportUrl);

// The register data of a success reply of the register step when it is a non-empty text; nothing
// otherwise.
[[nodiscard]] std::optional<std::string> ParseSignOnRegisterReply(std::string_view reply);

struct TradeRecordPageValues
{
    std::string reportUrl;
    int timeZoneHours = 0;
    std::string accountSessionId; // the MD5 text of the trade store's session; empty: none sent
    std::string registerData;
    int languageType = 0;
};

// "<report>/rgsLogin.rgs?token=<data>&lang=<lang>&platform=PXR9&service=<encoded trade-record
// address>", the page the trade-record kind opens.
[[nodiscard]] std::string TradeRecordPageUrl(const TradeRecordPageValues& values);

} // namespace pxr9::web
