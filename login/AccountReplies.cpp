/*
 * Turns JSON replies about accounts into structs, numeric codes and user texts. The parsers check
 * the reply's shape level by level and read fields through small typed getters, which give an
 * empty string, 0 or false for a missing or mistyped field. ParsePhoneAccountJson fills four
 * account lists, and ClassifyPhoneAccounts reduces their sizes to one code. The functions keep no
 * state between calls; they share only the structs passed to them.
 */
#include "login/AccountReplies.h"

#include "foundation/JsonParse.h"
#include "outside/glossa/TextRes.h"

#include <json/value.h>

namespace pxr9::login {
namespace {

constexpr UINT kTextReplyUnreadable = 9530;
constexpr UINT kTextPostFailed = 9806;
constexpr UINT kTextAccountLocked = 13571;

CString Text(UINT id)
{
    return CTextRes::GetInstance()->LoadStringW(id);
}

std::string StringOf(const Json::Value& object, const char* key)
{
    // Looking up a key in a JSON value that is neither an object nor null is an error in jsoncpp,
    // so the type is tested first. This lets callers pass a node without checking it, as
    // ParseBindReply does with "error".
    if (!object.isObject())
        return {};
    const Json::Value& value = object[key];
    return value.isString() ? value.asString() : std::string();
}

int IntOf(const Json::Value& object, const char* key)
{
    // Binding to the null singleton avoids a dangling reference and makes the type tests below
    // fail, so the result is 0. A number sent as a string, such as "12", also reads as 0.
    const Json::Value& value = object.isObject() ? object[key] : Json::Value::nullSingleton();
    return value.isInt() ? value.asInt() : (value.isUInt() ? static_cast<int>(value.asUInt()) : 0);
}

bool BoolOf(const Json::Value& object, const char* key)
{
    const Json::Value& value = object.isObject() ? object[key] : Json::Value::nullSingleton();
    return value.isBool() && value.asBool();
}

bool StartsWith(const CString& text, const wchar_t* prefix)
{
    return std::wstring_view(text.GetString()).starts_with(prefix);
}

void ParseBoundCustomer(const Json::Value& record, CustomerLookup& lookup)
{
    if (!record.isObject())
        return;
    lookup.uuid = StringOf(record, "uuid");
    lookup.mobilePhone = StringOf(record, "mobilePhone");
    PhoneAccountRecord account;
    account.companyId = IntOf(record, "companyId");
    account.bound = true;
    account.mobilePhone = lookup.mobilePhone;
    account.mobilePhonePrefix = StringOf(record, "mobilePhonePrefix");
    account.uuid = lookup.uuid;
    account.matchPassword = BoolOf(record, "matchPassword");
    // One record can name both a real and a demo account. Each gets its own copy of the shared
    // fields, so a record with both numbers adds one entry to boundReal and one to boundDemo. The
    // numbers must be strings here, whereas ParseBindReply expects integers.
    if (const std::string real = StringOf(record, "customerNumber"); !real.empty()) {
        PhoneAccountRecord entry = account;
        entry.environment = 0;
        entry.platformCustomerId = IntOf(record, "pxr9CustomerId");
        entry.customerNumber = real;
        lookup.boundReal.push_back(entry);
    }
    if (const std::string demo = StringOf(record, "demoCustomerNumber"); !demo.empty()) {
        PhoneAccountRecord entry = account;
        entry.environment = 1;
        entry.platformCustomerId = IntOf(record, "pxr9DemoCustomerId");
        entry.customerNumber = demo;
        lookup.boundDemo.push_back(entry);
    }
}

void ParseCustomerList(const Json::Value& context, const char* key, int environment,
                       std::vector<PhoneAccountRecord>& list)
{
    if (!context.isObject() || !context[key].isArray())
        return;
    // Each element adds one entry, even one that is not an object, which leaves the getters'
    // defaults. The list size therefore equals the array size, and ClassifyPhoneAccounts counts by
    // it. These entries keep bound false and uuid empty.
    for (const Json::Value& element : context[key]) {
        PhoneAccountRecord entry;
        entry.environment = environment;
        entry.companyId = IntOf(element, "companyId");
        entry.platformCustomerId = IntOf(element, "pxr9CustomerId");
        entry.customerNumber = StringOf(element, "customerNumber");
        entry.mobilePhone = StringOf(element, "mobilePhone");
        entry.mobilePhonePrefix = StringOf(element, "mobilePhonePrefix");
        entry.matchPassword = BoolOf(element, "matchPassword");
        list.push_back(std::move(entry));
    }
}

// The number as decimal text when it is a non-negative integer; empty otherwise.
std::string NonNegativeNumber(const Json::Value& value)
{
    // 0 gives "0", while -1 and the string "12" both give empty text, which ParseBindReply takes
    // as no account number.
    if (value.isUInt64())
        return std::to_string(value.asUInt64());
    return {};
}

} // namespace

bool MatchAccountPattern(int companyId, const CString& account)
{
    const int length = account.GetLength();
    // This test also guarantees that account[0] below exists.
    if (length < 8)
        return false;
    const wchar_t first = account[0];
    switch (companyId) {
    // The two prefixes are accepted at any length from 8 up, before the length rules apply:
    // "6012345678" passes with 10 characters. Otherwise the first character must suit the length:
    // "212345678" passes with 9, but "21234567" fails with 8.
    case 2:
        if (StartsWith(account, L"60") || StartsWith(account, L"86"))
            return true;
        if (length == 9)
            return first == L'1' || first == L'2' || first == L'3' || first == L'6';
        return length == 8 && (first == L'1' || first == L'6');
    case 9:
        return StartsWith(account, L"90") || StartsWith(account, L"20") || StartsWith(account, L"80") ||
               StartsWith(account, L"82");
    case 13:
        return StartsWith(account, L"80");
    case 18:
        return StartsWith(account, L"10");
    default:
        return false;
    }
}

std::string ParsePhoneAccountReply(std::string_view reply)
{
    Json::Value root;
    if (!ParseJson(reply, root) || !root.isObject() || !root["ret"].isInt() || root["ret"].asInt() != 200 ||
        !root["data"].isArray())
        return {};
    std::string accounts;
    for (const Json::Value& element : root["data"]) {
        // The strings "a" and "b" give "a|b|". The closing "|" matters to SplitText, which drops a
        // piece that no separator follows. Elements of other types are skipped.
        if (element.isString())
            accounts += element.asString() + "|";
    }
    return accounts;
}

int SplitText(const CString& text, const CString& separator, std::vector<CString>& pieces)
{
    // An empty separator would be found at every start position without moving it forward, and the
    // loop below would never end.
    if (separator.IsEmpty())
        return 0;
    const std::wstring_view whole = text.GetString();
    const std::wstring_view mark = separator.GetString();
    int count = 0;
    std::size_t start = 0;
    // "a||b" split at "|" yields "a" and an empty piece, then stops with "b" dropped and returns
    // 2. The pieces are added to what the vector already holds, while the count covers this call
    // alone.
    for (std::size_t found = whole.find(mark); found != std::wstring_view::npos; found = whole.find(mark, start)) {
        // A view's substring has no terminating null, so it goes through a wstring before c_str()
        // is used.
        pieces.emplace_back(std::wstring(whole.substr(start, found - start)).c_str());
        start = found + mark.size();
        ++count;
    }
    return count;
}

CustomerLookupResult ParsePhoneAccountJson(std::string_view reply, CustomerLookup& lookup)
{
    lookup = CustomerLookup{};
    Json::Value root;
    if (!ParseJson(reply, root) || !root.isObject()) {
        lookup.errorMessage = Text(kTextReplyUnreadable).ToUtf8();
        return kLookupNotJson;
    }
    // The outer "code" tells whether the service answered, and the inner one, checked below,
    // whether the lookup succeeded. A string "error" here only triggers the general text; its own
    // wording is not passed on.
    if (StringOf(root, "code") != "SUCCESS") {
        if (root["error"].isString())
            lookup.errorMessage = Text(kTextReplyUnreadable).ToUtf8();
        return kLookupCodeNotSuccess;
    }
    const Json::Value& result = root["result"];
    const Json::Value& error = result.isObject() ? result["error"] : Json::Value::nullSingleton();
    if (StringOf(result, "code") != "OK") {
        if (error.isObject()) {
            lookup.errorCode = StringOf(error, "code");
            lookup.errorMessage = StringOf(error, "message");
        }
        return kLookupResultNotOk;
    }
    // Indexing result is valid here because its "code" was read as "OK", which a non-object could
    // not have given.
    ParseBoundCustomer(result["result"], lookup);
    ParseCustomerList(result["context"], "realCustomerList", 0, lookup.realList);
    ParseCustomerList(result["context"], "demoCustomerList", 1, lookup.demoList);
    // The lists are already filled at this point, so kLookupOkWithError still carries usable
    // accounts. Even an empty error object leads here, unlike in ParseBindReply, which needs a
    // code or message.
    if (error.isObject()) {
        lookup.errorCode = StringOf(error, "code");
        lookup.errorMessage = StringOf(error, "message");
        return kLookupOkWithError;
    }
    return kLookupOk;
}

int ClassifyPhoneAccounts(const CustomerLookup& lookup)
{
    const bool real = !lookup.boundReal.empty();
    const bool demo = !lookup.boundDemo.empty();
    const bool anyReal = real || !lookup.realList.empty();
    const std::size_t demos = lookup.demoList.size();
    const int many = demos >= 2 ? 2 : static_cast<int>(demos); // 0, 1 or "2 or more"
    // The tests run from most to least specific, and each relies on the earlier ones having
    // failed. One bound real account, no bound demo and three in demoList give many = 2 and so
    // 4113. After the second test no real account is bound, so anyReal then speaks for realList
    // alone.
    if (real && demo)
        return many == 2 ? 4114 : 4108;
    if (real)
        return many == 0 ? 4106 : (many == 1 ? 4107 : 4113);
    if (demo && anyReal)
        return many == 2 ? 4112 : 4105;
    if (demo)
        return many == 2 ? 4111 : 4104;
    if (anyReal)
        return many == 0 ? 4102 : (many == 1 ? 4103 : 4110);
    return many == 0 ? 4100 : (many == 1 ? 4101 : 4109);
}

int ParseBindReply(std::string_view reply, BindCustomerResult& result)
{
    result = BindCustomerResult{};
    Json::Value root;
    if (!ParseJson(reply, root) || !root.isObject())
        return -1;
    if (StringOf(root, "code") != "SUCCESS")
        return -3;
    const Json::Value& answer = root["result"];
    if (!answer.isObject())
        return -2;
    const Json::Value& error = answer["error"];
    result.errorCode = StringOf(error, "code");
    result.errorMessage = StringOf(error, "message");
    if (error.isObject() && (!result.errorCode.empty() || !result.errorMessage.empty())) {
        result.status = -1;
        return -5;
    }
    // Only a JSON true counts as success. The record below is read even when the status is -1, so
    // filled fields do not prove that the binding worked.
    result.status = answer["ok"].isBool() && answer["ok"].asBool() ? 0 : -1;
    const Json::Value& record = answer["result"];
    if (record.isObject()) {
        if (const std::string real = NonNegativeNumber(record["customerNumber"]); !real.empty()) {
            result.customerNumber = real;
            result.real = true;
        }
        // The demo number is read last and wins when both are present: real 5 and demo 7 leave "7"
        // with real set to false.
        if (const std::string demo = NonNegativeNumber(record["demoCustomerNumber"]); !demo.empty()) {
            result.customerNumber = demo;
            result.real = false;
        }
        result.matchPassword = BoolOf(record, "matchPassword");
        result.uuid = StringOf(record, "uuid");
        result.mobilePhone = StringOf(record, "mobilePhone");
    }
    return result.status;
}

CString FormatReplyError(const std::string& code, const std::string& message)
{
    CString text;
    // The code is searched as a substring, and this test comes first, so a code containing both
    // markers gets the locked text. The temporary strings live until the end of the statement,
    // which keeps the GetString pointers valid during Format.
    if (code.find("1026") != std::string::npos)
        text.Format(L"%s(%s)", Text(kTextAccountLocked).GetString(), CString(code.c_str()).GetString());
    else if (code.find("NOT JSON FORMAT DATA") != std::string::npos)
        text.Format(L"%s(-1001)", Text(kTextReplyUnreadable).GetString());
    else
        text.Format(L"%s %s", CString(code.c_str()).GetString(), CString(message.c_str()).GetString());
    return text;
}

CString FormatErrorCode(const std::string& code, const std::string& message)
{
    struct KnownCode
    {
        const char* code;
        UINT textId;
    };
    // Matched as substrings in table order. A code with no entry, such as "RA0006", falls through
    // to the general unreadable-reply text.
    static constexpr KnownCode kCodes[] = {
        {"RA0001", 13567}, {"RA0002", 13623}, {"RA0003", 13615},
        {"RA0004", 13619}, {"RA0005", 13627}, {"RA0007", 13571},
    };
    for (const KnownCode& known : kCodes) {
        if (code.find(known.code) != std::string::npos) {
            CString text;
            text.Format(L"%s(%s)", Text(known.textId).GetString(), CString(code.c_str()).GetString());
            return text;
        }
    }
    // Here the match is exact: "0" with a message shows that message, and "0" without one gets the
    // general text.
    if (code == "0" && !message.empty())
        return CString(message.c_str());
    return Text(kTextReplyUnreadable);
}

CString FormatPostError(int transportResult)
{
    CString text;
    // A result of 12 is shown as "(3012)" and -1 as "(2999)".
    text.Format(L"%s(%d)", Text(kTextPostFailed).GetString(), transportResult + 3000);
    return text;
}

} // namespace pxr9::login
