/*
 * Answers three kinds of account request over HTTP with JSON, reading the test accounts from the
 * directory and the account table. Mount ties the addresses to AnswerOpen, AnswerInvoke and
 * AnswerLoginApi. The open API checks a signature over plain parameters, while the other two first
 * decrypt one "param" value and parse the plain text as a second query string. The config-centre
 * calls work on WebDirectory, where a lookup reads and a binding writes; the login API checks
 * TradeAccounts and records its session in the shared WebSessionBook.
 */
#include "sim/lib/WebAccountRoutes.h"

#include "sim/lib/WebJson.h"
#include "sim/lib/WebSign.h"

#include <cstdio>

namespace pxr9::sim {
namespace {

using Params = std::multimap<std::string, std::string>;

// AnswerInvoke compares these with the decrypted "_url" as whole strings, so a trailing slash or
// other capitals give "unknown call".
constexpr const char* kLookupCall = "/related_account/getCustomerByMobileNoAndPassword";
constexpr const char* kBindCall = "/related_account/bindCustomer";

// A missing name and an empty value both come back as an empty string, so callers cannot tell them
// apart. Where a name occurs more than once, one of its values is returned.
std::string Param(const Params& params, const std::string& name)
{
    const auto found = params.find(name);
    return found == params.end() ? std::string() : found->second;
}

// Gives -1 for text that does not start with a number or overflows an int, so a bad company id
// becomes a lookup for company -1 instead of an exception in the handler. std::stoi stops at the
// first non-digit: "9" and "9x" both give 9, "" gives -1.
int ToInt(const std::string& text)
{
    try {
        return std::stoi(text);
    } catch (...) {
        return -1;
    }
}

void AnswerJson(httplib::Response& response, const Json::Value& value)
{
    response.set_content(CompactJson(value), "application/json");
}

// A config-centre refusal has two levels: the outer code stays SUCCESS because the call itself was
// carried out, and the inner result carries FAIL with the error. BindCustomer adds its own "ok" to
// the reply built here.
Json::Value CentreError(const char* code, const char* message)
{
    Json::Value reply;
    reply["code"] = "SUCCESS";
    reply["result"]["code"] = "FAIL";
    reply["result"]["error"]["code"] = code;
    reply["result"]["error"]["message"] = message;
    return reply;
}

// One account in the lookup's real or demo list. The password is compared with this account's own,
// so one reply can hold entries that match beside entries that do not. The platform customer id is
// sent twice, as "pxr9CustomerId" and as "id".
Json::Value ListEntry(const WebCustomer& customer, const WebAccount& account, const std::string& password)
{
    Json::Value entry;
    entry["companyId"] = customer.companyId;
    entry["pxr9CustomerId"] = account.platformCustomerId;
    entry["customerNumber"] = account.number;
    entry["mobilePhone"] = customer.phone;
    entry["mobilePhonePrefix"] = customer.phonePrefix;
    entry["matchPassword"] = account.password == password;
    entry["id"] = account.platformCustomerId;
    return entry;
}

// The bank-card binding state the open API reports for an account when no option names it.
const char* DefaultBindBankStatus(const std::string& login)
{
    if (login == "90001")
        return "SUCCESS_PROPOSAL";
    if (login == "80001")
        return "NEW_PROPOSAL_LESS_THREE_DAY";
    return "NO_COMMIT";
}

} // namespace

// The options are moved into a const member and stay fixed for the life of the routes; the other
// four are kept as references.
WebAccountRoutes::WebAccountRoutes(WebAccountOptions options, WebDirectory& directory, const CentreDecryptor& decryptor,
                                   const TradeAccounts& accounts, WebSessionBook& sessions)
    : m_options(std::move(options)), m_directory(directory), m_decryptor(decryptor), m_accounts(accounts),
      m_sessions(sessions)
{
}

// The handlers capture this, so the routes must live as long as the server can still dispatch
// requests to them.
void WebAccountRoutes::Mount(httplib::Server& server)
{
    server.Get("/open",
               [this](const httplib::Request& request, httplib::Response& response) { AnswerOpen(request, response); });
    server.Post("/invokeApi/invoke", [this](const httplib::Request& request, httplib::Response& response) {
        AnswerInvoke(request, response);
    });
    // The web report window posts its values in the body; the watch-list client sends a query.
    const auto loginApi = [this](const httplib::Request& request, httplib::Response& response) {
        AnswerLoginApi(request, response);
    };
    // One handler serves both methods, since AnswerLoginApi merges the query and the body before
    // it looks for "param".
    server.Get("/loginApi", loginApi);
    server.Post("/loginApi", loginApi);
}

void WebAccountRoutes::AnswerOpen(const httplib::Request& request, httplib::Response& response) const
{
    const std::string service = request.get_param_value("service");
    const std::string companyText = request.get_param_value("company_id");
    // Both services sign the company id, the phone or login, "PXR9", the service and the key.
    const std::string subject = request.get_param_value(service == "open.isBindBank" ? "login" : "mobile");
    Json::Value reply;
    // The order of the checks matters: the service name first, then the signature, and only then
    // data. For company 9, login 90001 and open.isBindBank the signed text is
    // "990001PXR9open.isBindBank" followed by the key. The company id is signed as the text
    // received, before ToInt. Refusals are told by "ret" in the body; the HTTP status is not set
    // here.
    if (service != "open.getAccounts" && service != "open.isBindBank") {
        reply["ret"] = 404;
        reply["msg"] = "unknown service";
    } else if (request.get_param_value("sign") !=
               Md5Hex(companyText + subject + "PXR9" + service + m_options.signKey)) {
        reply["ret"] = 403;
        reply["msg"] = "bad signature";
    } else if (service == "open.isBindBank") {
        reply["ret"] = 200;
        // A status configured for the login wins over the built-in one.
        const auto named = m_options.bindBankStatus.find(subject);
        reply["data"]["status"] =
            named != m_options.bindBankStatus.end() ? named->second : std::string(DefaultBindBankStatus(subject));
        reply["data"]["comment"] = "";
    } else {
        reply["ret"] = 200;
        // Set to an array up front so that a phone without accounts answers [] and not null.
        reply["data"] = Json::Value(Json::arrayValue);
        for (const std::string& number : m_directory.AccountNumbers(ToInt(companyText), subject))
            reply["data"].append(number);
    }
    AnswerJson(response, reply);
}

// The decrypted text is itself a query string, so it is parsed again to reach "_url" and the
// arguments of the call. A text that cannot be decrypted is answered at once, without touching the
// directory. The method is not const because a binding changes the directory.
void WebAccountRoutes::AnswerInvoke(const httplib::Request& request, httplib::Response& response)
{
    std::string plain;
    if (!m_decryptor.Decrypt(request.get_param_value("param"), plain)) {
        response.set_content(R"({"code":"NOT JSON FORMAT DATA","error":"cannot decrypt param"})", "application/json");
        return;
    }
    Params params;
    httplib::detail::parse_query_text(plain, params);
    const std::string call = Param(params, "_url");
    if (call == kLookupCall)
        response.set_content(CustomerLookup(params), "application/json");
    else if (call == kBindCall)
        response.set_content(BindCustomer(params), "application/json");
    else
        response.set_content(R"({"code":"FAIL","error":"unknown call"})", "application/json");
}

// Finds the customer by phone within the configured centre company. Only an unknown phone is an
// error; a wrong password still gets the full record, with "matchPassword" false.
std::string WebAccountRoutes::CustomerLookup(const Params& params) const
{
    const std::optional<WebCustomer> customer = m_directory.Find(m_options.centreCompanyId, Param(params, "mobileNo"));
    if (!customer)
        return CompactJson(CentreError("RA0001", "no customer for this mobile number"));
    const std::string password = Param(params, "password");
    Json::Value record;
    record["companyId"] = customer->companyId;
    record["mobilePhone"] = customer->phone;
    record["mobilePhonePrefix"] = customer->phonePrefix;
    record["uuid"] = customer->uuid;
    // An unbound side is sent as an empty number and a customer id of 0, so the fields are present
    // in each record.
    record["customerNumber"] = customer->boundReal ? customer->boundReal->number : "";
    record["demoCustomerNumber"] = customer->boundDemo ? customer->boundDemo->number : "";
    record["pxr9CustomerId"] = customer->boundReal ? customer->boundReal->platformCustomerId : 0;
    record["pxr9DemoCustomerId"] = customer->boundDemo ? customer->boundDemo->platformCustomerId : 0;
    // The bound real account decides when there is one; the demo account's password counts only
    // without it. With both bound, the demo password alone gives false.
    record["matchPassword"] =
        (customer->boundReal && customer->boundReal->password == password) ||
        (!customer->boundReal && customer->boundDemo && customer->boundDemo->password == password);
    record["isBind"] = customer->boundReal.has_value() || customer->boundDemo.has_value();
    Json::Value context;
    // Both lists start as empty arrays, so a customer without accounts of one kind gets [] there.
    context["realCustomerList"] = Json::Value(Json::arrayValue);
    context["demoCustomerList"] = Json::Value(Json::arrayValue);
    for (const WebAccount& account : customer->realAccounts)
        context["realCustomerList"].append(ListEntry(*customer, account, password));
    for (const WebAccount& account : customer->demoAccounts)
        context["demoCustomerList"].append(ListEntry(*customer, account, password));
    Json::Value reply;
    reply["code"] = "SUCCESS";
    reply["result"]["code"] = "OK";
    reply["result"]["result"] = record;
    reply["result"]["context"] = context;
    return CompactJson(reply);
}

// Any tradeEnvironment other than exactly "REAL" binds as demo. Bind checks the number and
// password and fills the customer in one call, and its refusal is answered with a single message
// for either cause.
std::string WebAccountRoutes::BindCustomer(const Params& params)
{
    const bool real = Param(params, "tradeEnvironment") == "REAL";
    WebCustomer bound;
    if (!m_directory.Bind(m_options.centreCompanyId, Param(params, "customerNumber"), Param(params, "password"), real,
                          bound)) {
        Json::Value reply = CentreError("RA0003", "account or password wrong");
        reply["result"]["ok"] = false;
        return CompactJson(reply);
    }
    // This relies on a successful Bind having set the account of the environment asked for;
    // dereferencing an empty optional would be undefined.
    const WebAccount& account = real ? *bound.boundReal : *bound.boundDemo;
    Json::Value reply;
    reply["code"] = "SUCCESS";
    reply["result"]["ok"] = true;
    // The field name tells the client which environment was bound. The number goes out as a JSON
    // integer here, while CustomerLookup sends it as text.
    reply["result"]["result"][real ? "customerNumber" : "demoCustomerNumber"] = ToInt(account.number);
    reply["result"]["result"]["matchPassword"] = true;
    reply["result"]["result"]["uuid"] = bound.uuid;
    reply["result"]["result"]["mobilePhone"] = bound.phone;
    return CompactJson(reply);
}

// Checks the decrypted login and password, then issues a session and describes the account.
void WebAccountRoutes::AnswerLoginApi(const httplib::Request& request, httplib::Response& response)
{
    Params values = request.params;
    httplib::detail::parse_query_text(request.body, values);
    std::string plain;
    Params params;
    // When decryption fails params stays empty, so the lookup runs with an empty login and ends in
    // the same refusal as an unknown account or a wrong password.
    if (m_decryptor.Decrypt(Param(values, "param"), plain))
        httplib::detail::parse_query_text(plain, params);
    const TradeAccount* account = m_accounts.FindByLogin(Param(params, "userId"));
    Json::Value reply;
    if (!account || account->password != Param(params, "password")) {
        reply["code"] = "fail";
        reply["message"] = "login refused";
        AnswerJson(response, reply);
        return;
    }
    // The clock is read once so that the session's expiry in the book and the "expireTime" sent
    // are the same number. With the default lifetime, a login at 1,000,000 ms expires at 4,600,000
    // ms.
    const std::int64_t now = WebClockMs();
    const std::string sid = m_sessions.Issue(account->login, now, now + m_options.sessionMs);
    reply["code"] = "success";
    reply["sid"] = sid;
    reply["token"] = RandomWebKey();
    reply["userId"] = account->login;
    // The phone of the account's own customer; the standard accounts several test phones share
    // answer with the phone that holds them all.
    reply["mobilePhone"] =
        m_directory.SolePhoneOfReal(m_options.centreCompanyId, account->login).value_or("13800000002");
    // An object even when nothing is configured, so the client gets {} and not null.
    reply["relatedCustomer"] = Json::Value(Json::objectValue);
    if (const auto large = m_options.customerRecordBytes.find(account->login);
        large != m_options.customerRecordBytes.end()) {
        reply["relatedCustomer"]["customerNumber"] = account->login;
        // The size is that of the filler text alone: an entry of 60000 gives 60,000 letters, and
        // the rest of the reply comes on top.
        reply["relatedCustomer"]["remarks"] = std::string(large->second, 'r');
    }
    reply["systemTime"] = static_cast<Json::Int64>(now);
    reply["expireTime"] = static_cast<Json::Int64>(now + m_options.sessionMs);
    reply["pxr9CustomerId"] = static_cast<Json::Int64>(account->userId);
    AnswerJson(response, reply);
}

} // namespace pxr9::sim
