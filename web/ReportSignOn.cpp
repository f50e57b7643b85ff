/*
 * Builds the requests of the sign-on chain and reads their replies; it sends nothing and keeps no
 * state. The session from ParseSignOnLoginReply goes into SignOnRegisterPost, and the text from
 * ParseSignOnRegisterReply becomes the registerData of TradeRecordPageUrl. The code functions tell
 * which step a reply belongs to. A reply that cannot be used comes back as nothing, which ends the
 * chain.
 */
#include "web/ReportSignOn.h"

#include "foundation/JsonParse.h"
#include "login/CentreRequest.h"

#include <json/value.h>

namespace pxr9::web {
namespace {

using login::CentreValue;

constexpr int kPortalStep = 100;

// The reply as a JSON object whose "code" is "success", within the limit; nothing otherwise.
std::optional<Json::Value> SuccessReply(std::string_view reply, std::size_t limit)
{
    Json::Value root;
    // The size is tested first so that an oversized reply is not parsed at all; a reply of exactly
    // the limit still passes.
    if (reply.size() > limit || !ParseJson(reply, root) || !root.isObject() || !root["code"].isString() ||
        root["code"].asString() != "success")
        return std::nullopt;
    return root;
}

std::string TextOf(const Json::Value& root, const char* key)
{
    return root[key].isString() ? root[key].asString() : std::string();
}

} // namespace

bool IsSignOnLoginCode(int code)
{
    // The sign test keeps out negative multiples such as -100, whose remainder is 0 too.
    return code == 0 || (code > 0 && code % kPortalStep == 0);
}

bool IsSignOnRegisterCode(int code)
{
    // Codes 2 to 99 and negative codes belong to neither step.
    return code == 1 || (code > kPortalStep && code % kPortalStep != 0);
}

int SignOnRegisterCode(int loginCode)
{
    // A login code always leads to a register code: 0 gives 1, and 200 gives 201, which is above
    // 100 and no multiple of it.
    return loginCode == 0 ? 1 : loginCode + 1;
}

std::string SignOnLanguage(int languageType)
{
    return languageType == 0 ? "zh_CN" : "zh_TW";
}

std::string SignOnTimeZone(int hours)
{
    // to_string writes the minus itself, so only zero and positive hours need a sign added.
    return (hours >= 0 ? "GMT+" : "GMT") + std::to_string(hours);
}

std::optional<SignOnPost> SignOnLoginPost(const std::string& redirectUrl, const std::string& apiUser,
                                          const std::string& keyFile, const std::string& param)
{
    const std::optional<std::string> encrypted = login::EncryptCentreParam(param, keyFile);
    // An empty redirect address also yields nothing, as there would be no host to post to.
    if (!encrypted || redirectUrl.empty())
        return std::nullopt;
    return SignOnPost{redirectUrl + "/loginApi", "apiUser=" + CentreValue(apiUser) + "&param=" + *encrypted};
}

std::optional<SignOnSession> ParseSignOnLoginReply(std::string_view reply)
{
    const std::optional<Json::Value> root = SuccessReply(reply, kSignOnLoginReplyLimit);
    if (!root)
        return std::nullopt;
    SignOnSession session{TextOf(*root, "sid"), TextOf(*root, "token"), 0};
    // The customer id is optional: when it is missing or not an integer it stays 0, and the
    // register step sends "0" as the login name.
    if ((*root)["pxr9CustomerId"].isInt64())
        session.customerId = (*root)["pxr9CustomerId"].asInt64();
    if (session.sid.empty() || session.token.empty())
        return std::nullopt;
    return session;
}

SignOnPost SignOnRegisterPost(const std::string& redirectUrl, const SignOnSession& session,
                              const std::string& reportUrl)
{
    return {redirectUrl + "/sso/register",
            "_sid=" + CentreValue(session.sid) + "&loginname=" + CentreValue(std::to_string(session.customerId)) +
                "&weblinkId=" + CentreValue("PXTC_REPORT") + "&fromURL=" + CentreValue("PXTC") +
                "&toURL=" + CentreValue(reportUrl + "/tradeRecord.do")};
}

std::optional<std::string> ParseSignOnRegisterReply(std::string_view reply)
{
    const std::optional<Json::Value> root = SuccessReply(reply, kSignOnRegisterReplyLimit);
    if (!root)
        return std::nullopt;
    // Data that is not a text reads as empty and so ends the chain as well.
    std::string data = TextOf(*root, "data");
    if (data.empty())
        return std::nullopt;
    return data;
}

std::string TradeRecordPageUrl(const TradeRecordPageValues& values)
{
    // The service is an address with a query of its own. It is put together first and encoded as a
    // whole below, so its '&' signs do not split the outer query.
    std::string service =
        values.reportUrl + "/tradeRecord.do?locale=zh_CN&timeZones=" + SignOnTimeZone(values.timeZoneHours);
    if (!values.accountSessionId.empty())
        service += "&AccountSessionID=" + values.accountSessionId;
    service += "&deviceType=PXTC";
    return values.reportUrl + "/rgsLogin.rgs?token=" + CentreValue(values.registerData) +
           "&lang=" + SignOnLanguage(values.languageType) + "&platform=PXR9&service=" + CentreValue(service);
}

} // namespace pxr9::web
