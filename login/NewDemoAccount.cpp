/*
 * Builds the encrypted request for a new demo account and reads the broker's answer, both chosen
 * by company number. The builders encrypt the login, phone and uuid separately and join the hex
 * texts under the company's parameter names. An answer first passes ParseRoot, which guarantees a
 * JSON object, and then the parser of the company's format, which fills the caller's
 * NewDemoResult. A new company needs a case in the builders and in the reply parser alike, or its
 * request stays empty or its answer goes unread.
 */
#include "login/NewDemoAccount.h"

#include "foundation/AesEcb.h"
#include "foundation/JsonParse.h"
#include "foundation/KeySettings.h"
#include "foundation/RunLog.h"

#include <json/value.h>

#include <cmath>

namespace pxr9::login {
namespace {

// These three companies also share one query format and one reply format, so a change here has to
// agree with their cases in the switches below.
bool UsesLoginLogicKey(int companyId)
{
    return companyId == 2 || companyId == 9 || companyId == 13;
}

// The result is hex digits, which need no percent-encoding in a query. Passing c_str() ends the
// value at its first NUL byte.
std::string Encrypted(const std::string& value, const std::string& key)
{
    return CAesEcb(key).EncryptToHex(value.c_str(), true);
}

// Drops the whole leading run of the digits 8 and 6, in any order: "86123" gives "123", and a text
// made only of these digits gives an empty one.
std::string WithoutLeading86(const std::string& mobile)
{
    const std::size_t first = mobile.find_first_not_of("86");
    return first == std::string::npos ? std::string() : mobile.substr(first);
}

// A missing key reads as a null value here, so missing and non-string members both come back as an
// empty text.
std::string Text(const Json::Value& object, const char* key)
{
    const Json::Value& value = object[key];
    return value.isString() ? value.asString() : std::string();
}

// Leaves the error texts as they are, so whatever a parser read before failing still reaches the
// caller. The line is logged through "%ls" so that it is not itself taken as a format.
void Fail(NewDemoResult& result, int status, const wchar_t* logLine)
{
    result.status = status;
    result.demoAccount.clear();
    WriteRunLog(1, L"%ls", logLine);
}

// A reply that does not parse as an object: status -1 and "parse json error".
bool ParseRoot(std::string_view reply, Json::Value& root, NewDemoResult& result)
{
    if (ParseJson(reply, root) && root.isObject())
        return true;
    result.status = -1;
    result.demoAccount.clear();
    result.errorCode.clear();
    result.errorMessage = "parse json error";
    WriteRunLog(1, L"[realdemo] logic::parsenewdemojson error!");
    return false;
}

// Companies 1 and 14 (and the error fields of company 8).
void ReadErrorFields(const Json::Value& root, NewDemoResult& result)
{
    const Json::Value& error = root["error"];
    result.errorCode = error.isObject() ? Text(error, "webCode") : std::string();
    result.errorMessage = error.isObject() ? Text(error, "message") : std::string();
}

void ParseFormat1(const Json::Value& root, NewDemoResult& result)
{
    // Read before the code is checked, because the failure branches return early and the broker's
    // texts matter most then.
    ReadErrorFields(root, result);
    if (Text(root, "code") != "OK")
        return Fail(result, -2, L"[realdemo] logic::parsenewdemojson code error!");
    const Json::Value& account = root["account"];
    if (!account.isObject())
        return Fail(result, -3, L"[realdemo] logic::parsenewdemojson account is NOT an OBJ!");
    result.demoAccount = Text(account, "customerNumber");
    result.password = Text(account, "password");
    result.status = 0;
}

// In this format "error" is a plain string rather than an object, and it is read only once the
// code has proved to be "OK".
void ParseFormat2(const Json::Value& root, NewDemoResult& result)
{
    if (!root["code"].isString())
        return Fail(result, -2, L"[realdemo] logic::parsenewdemojson2 code error2!");
    if (root["code"].asString() != "OK")
        return Fail(result, -2, L"[realdemo] logic::parsenewdemojson2 code error!");
    result.errorCode.clear();
    if (root["error"].isString())
        result.errorMessage = root["error"].asString();
    const Json::Value& account = root["account"];
    if (!account.isObject())
        return Fail(result, -3, L"[realdemo] logic::parsenewdemojson2 account is NOT an OBJ!");
    result.demoAccount = Text(account, "customerNumber");
    result.password = Text(account, "password");
    result.status = 0;
}

void ParseFormat8(const Json::Value& root, NewDemoResult& result)
{
    ReadErrorFields(root, result);
    if (Text(root, "code") != "OK")
        return Fail(result, -2, L"[realdemo] logic::parsenewdemojson code error!");
    const Json::Value& context = root["context"];
    if (!context.isObject())
        return Fail(result, -3, L"[realdemo] logic::parsenewdemojson account is NOT an OBJ!");
    // A non-empty "PXR9" text wins over "customerNumber", which may be a number or a text. With
    // neither usable the status becomes -4.
    const std::string platformAccount = Text(context, "PXR9");
    const Json::Value& number = context["customerNumber"];
    if (!platformAccount.empty()) {
        result.demoAccount = platformAccount;
    } else if (number.isIntegral()) {
        // Non-negative numbers take the unsigned conversion, which also holds values above the
        // signed 64-bit range; negative ones take the signed one. A real without a fraction, such
        // as 1001.0, lands here too and gives "1001".
        result.demoAccount = number.isUInt64() ? std::to_string(number.asUInt64()) : std::to_string(number.asInt64());
    } else if (number.isDouble() && std::isfinite(number.asDouble()) && std::fabs(number.asDouble()) < 9.2e18) {
        // The fraction is cut off, so 1001.7 gives "1001". The bound in the condition lies below 2
        // to the 63rd, about 9.22e18, because converting a larger double to long long is
        // undefined.
        result.demoAccount = std::to_string(static_cast<long long>(std::trunc(number.asDouble())));
    } else if (number.isString()) {
        result.demoAccount = number.asString();
    } else {
        result.status = -4;
        result.demoAccount.clear();
        return;
    }
    result.password = Text(context, "password");
    result.status = 0;
}

void ParseFormat16(const Json::Value& root, NewDemoResult& result)
{
    const Json::Value& error = root["error"];
    // A string or an object under "error" marks a failure whatever else the answer holds; a null
    // or absent one lets parsing go on.
    if (error.isString() || error.isObject()) {
        result.errorCode = Text(root, "message");
        result.errorMessage = error.isString() ? Text(root, "msg") : Text(root, "message");
        result.status = -3;
        result.demoAccount.clear();
        result.password.clear();
        return;
    }
    const Json::Value& context = root["context"];
    if (!context.isObject())
        return Fail(result, -2, L"[realdemo] logic::parsenewdemojson context error!");
    // Both members are checked before either is stored, so a success carries an account and a
    // password that were both sent as text.
    if (!context["PXR9"].isString() || !context["password"].isString())
        return Fail(result, -3, L"[realdemo] logic::parsenewdemojson customerNumber error!");
    result.demoAccount = context["PXR9"].asString();
    result.password = context["password"].asString();
    result.status = 0;
}

} // namespace

std::string GetAesKey(int companyId)
{
    return foundation::KeySettings::Read(UsesLoginLogicKey(companyId) ? L"login-logic-key" : L"app-key");
}

std::string GetAesIv()
{
    return foundation::KeySettings::Read(L"login-logic-iv");
}

std::string BuildNewDemoQuery(int companyId, const std::string& login, const std::string& mobile,
                              const std::string& uuid, const std::string& key)
{
    const std::string encryptedLogin = Encrypted(login, key);
    const std::string encryptedMobile = Encrypted(mobile, key);
    const std::string encryptedUuid = Encrypted(uuid, key);
    switch (companyId) {
    case 1:
    case 14:
        // The country prefix goes out in plain text here, while company 16 gets it encrypted.
        return "?&openFrom=px_tc&mobilePrefix=86&mobileNo=" + encryptedMobile + "&uuid=" + encryptedUuid +
               "&login=" + encryptedLogin;
    case 2:
    case 9:
    case 13:
        return "?login=" + encryptedLogin + "&mobile=" + encryptedMobile + "&uuid=" + encryptedUuid;
    case 8:
        return "?login=" + encryptedLogin + "&mobileNo=" + encryptedMobile + "&uuid=" + encryptedUuid;
    case 16:
        return "?login=" + encryptedLogin + "&mobilePhonePrefix=" + Encrypted("86", key) +
               "&mobilePhone=" + encryptedMobile + "&uuid=" + encryptedUuid;
    default:
        return {};
    }
}

// Companies 1, 14, 8 and 16 are sent the logged-in phone and no login; 2, 9 and 13 are sent the
// login and the switch's mobile number, and phone is ignored.
std::string NewDemoParam(int companyId, const std::string& login, const std::string& mobile, const std::string& phone,
                         const std::string& uuid, const std::string& key)
{
    switch (companyId) {
    case 1:
    case 14:
        return "openFrom=px_tc&mobilePrefix=86&uuid=" + Encrypted(uuid, key) + "&mobileNo=" + Encrypted(phone, key);
    case 2:
    case 9:
    case 13:
        // The query for these companies starts with "?", so substr(1) has a valid position and
        // leaves a plain form body.
        return BuildNewDemoQuery(companyId, login, WithoutLeading86(mobile), uuid, key).substr(1);
    case 8:
        return "mobileNo=" + Encrypted(phone, key) + "&uuid=" + Encrypted(uuid, key);
    case 16:
        return "mobilePhonePrefix=" + Encrypted("86", key) + "&mobilePhone=" + Encrypted(phone, key) +
               "&uuid=" + Encrypted(uuid, key);
    default:
        return {};
    }
}

// True means only that the company has a format. Whether the request succeeded is in
// result.status, which is also set when the reply is not JSON.
bool ParseNewDemoReply(int companyId, std::string_view reply, NewDemoResult& result)
{
    Json::Value root;
    switch (companyId) {
    case 1:
    case 14:
        if (ParseRoot(reply, root, result))
            ParseFormat1(root, result);
        return true;
    case 2:
    case 9:
    case 13:
        if (ParseRoot(reply, root, result))
            ParseFormat2(root, result);
        return true;
    case 8:
        if (ParseRoot(reply, root, result))
            ParseFormat8(root, result);
        return true;
    case 16:
        if (ParseRoot(reply, root, result))
            ParseFormat16(root, result);
        return true;
    default:
        return false;
    }
}

} // namespace pxr9::login
