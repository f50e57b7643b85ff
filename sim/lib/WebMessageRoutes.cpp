/*
 * Answers notice queries from a fixed table, either with one notice by its id or with a company's
 * list in one language. Reply first parses both filters, then lets an integer "dataid" take
 * precedence over the list filters, and NoticeJson builds the entry for both forms. Nothing is
 * stored between requests.
 */
#include "sim/lib/WebMessageRoutes.h"

#include "sim/lib/WebJson.h"

#include "foundation/JsonParse.h"

namespace pxr9::sim {
namespace {

struct Notice
{
    int id;
    const char* lang;
    const char* title;
    const char* updated;
    int valid; // 1 valid, 0 no longer valid, -1 no "isvalid" member
};

// The list is sent in table order with no sorting, so the entries of a language must stay newest
// first.
constexpr Notice kNotices[] = {
    {103, "en_US", "Holiday trading hours", "2026-12-10 09:00:00", 1},
    {102, "en_US", "Withdrawn notice", "2026-12-09 09:00:00", 0},
    {101, "en_US", "New gold contract", "2026-12-08 09:00:00", 1},
    {100, "en_US", "Draft without a state", "2026-12-07 09:00:00", -1},
    {203, "zh_CN", "节假日交易时间", "2026-12-10 09:00:00", 1},
    {202, "zh_CN", "已撤回的公告", "2026-12-09 09:00:00", 0},
    {201, "zh_CN", "黄金新合约上线", "2026-12-08 09:00:00", 1},
};

Json::Value NoticeJson(const Notice& notice, const std::string& site)
{
    Json::Value entry;
    entry["dataid"] = notice.id;
    entry["title"] = notice.title;
    entry["content"] = std::string("<p>") + notice.title + " &amp; details</p>";
    entry["url"] = site + "/pages/notice?id=" + std::to_string(notice.id);
    entry["updatetime"] = notice.updated;
    // A state of -1 leaves the member out, while 0 and 1 write false and true.
    if (notice.valid >= 0)
        entry["isvalid"] = notice.valid == 1;
    return entry;
}

// The object check matters because Reply looks members up by name, which jsoncpp does not allow on
// an array or a plain value.
bool ParseFilter(const std::string& text, Json::Value& filter)
{
    return ParseJson(text, filter) && filter.isObject();
}

} // namespace

void WebMessageRoutes::Mount(httplib::Server& server)
{
    server.Get("/queryMsg/query", [](const httplib::Request& request, httplib::Response& response) {
        response.set_content(Reply(request), "application/json");
    });
}

std::string WebMessageRoutes::Reply(const httplib::Request& request)
{
    const std::string failure = R"({"code":"fail","msg":"bad query"})";
    Json::Value filter;
    Json::Value sort;
    if (!ParseFilter(request.get_param_value("_doc"), filter) || !ParseFilter(request.get_param_value("_sort"), sort) ||
        !sort["createtime"].isInt() || sort["createtime"].asInt() != -1)
        return failure;
    Json::Value reply;
    reply["code"] = "success";
    if (filter["dataid"].isInt()) {
        if (request.get_param_value("_sid").empty())
            return R"({"code":"fail","msg":"no session"})";
        for (const Notice& notice : kNotices) {
            if (notice.id == filter["dataid"].asInt()) {
                reply["data"] = NoticeJson(notice, SiteOf(request));
                return CompactJson(reply);
            }
        }
        return failure;
    }
    const bool knownCompany =
        filter["companyId"].isInt() && (filter["companyId"].asInt() == 1 || filter["companyId"].asInt() == 9);
    // The dotted names are plain member names, not paths, and asString lets the number 4 pass as
    // well as the string "4".
    if (!knownCompany || filter["type.column"].asString() != "4" || filter["channel.PXTC"].asString() != "1")
        return failure;
    const std::string limitText = request.get_param_value("_limit");
    // Notices no longer valid count toward the limit: a _limit of 2 with en_US gives 103 and 102.
    const int limit = limitText.empty() ? 10 : std::atoi(limitText.c_str());
    // Set to an array beforehand so that a language without notices answers [] instead of lacking
    // the member.
    reply["data"] = Json::Value(Json::arrayValue);
    for (const Notice& notice : kNotices) {
        if (filter["lang"].isString() && filter["lang"].asString() == notice.lang &&
            static_cast<int>(reply["data"].size()) < limit)
            reply["data"].append(NoticeJson(notice, SiteOf(request)));
    }
    return CompactJson(reply);
}

} // namespace pxr9::sim
