#include "sim/lib/WebPushRoutes.h"
#include "platform/core/Clock.h"

#include "sim/lib/SimLog.h"
#include "sim/lib/WebJson.h"
#include "sim/lib/WebSign.h"

namespace pxr9::sim {
namespace {

constexpr std::int64_t kDisplaySeconds = 86400;

std::int64_t NowSeconds()
{
    return core::WallNow();
}

Json::Value Message(const char* id, std::int64_t created, const char* title, const char* typeId)
{
    Json::Value entry;
    entry["id"] = id;
    entry["ctime"] = std::to_string(created);
    entry["app_display_second"] = std::to_string(kDisplaySeconds);
    entry["title"] = title;
    entry["description"] = std::string("About ") + title;
    entry["is_burn"] = "N";
    entry["messageText"] = "notice";
    entry["typeId"] = typeId;
    return entry;
}

std::string Refusal()
{
    return R"({"ret":403,"msg":"bad signature"})";
}

} // namespace

void WebPushRoutes::Mount(httplib::Server& server)
{
    server.Get("/tools/", [this](const httplib::Request& request, httplib::Response& response) {
        const std::string service = request.get_param_value("service");
        if (service == "Pushsystem.getPushInfoList")
            response.set_content(ListReply(request), "application/json");
        else if (service == "Pushsystem.getDetail")
            response.set_content(DetailReply(request), "application/json");
        else
            response.set_content(R"({"ret":404,"msg":"unknown service"})", "application/json");
    });
}

std::string WebPushRoutes::ListReply(const httplib::Request& request) const
{
    const std::string signedText = request.get_param_value("category_id") + request.get_param_value("company_id") +
                                   request.get_param_value("loginAccount") + request.get_param_value("page") +
                                   "Pushsystem.getPushInfoList" + request.get_param_value("tag") + "pxtc" + m_signKey;
    if (request.get_param_value("sign") != Md5Hex(signedText))
        return Refusal();
    SimLog("web push: message list served");
    const std::int64_t now = NowSeconds();
    Json::Value reply;
    reply["ret"] = 200;
    Json::Value type;
    type["id"] = "1";
    type["pid"] = "3";
    type["english_name"] = "notice";
    type["message_type "] = "system";
    reply["typeList"].append(type);
    reply["data"]["time"] = static_cast<Json::Int64>(now);
    reply["data"]["list"].append(Message("20001", now - 60, "Welcome", "1"));
    reply["data"]["list"].append(Message("20002", now - 3600, "Trading hours", "9"));
    reply["data"]["list"].append(Message("20000", now - 2 * kDisplaySeconds, "Expired", "1"));
    return CompactJson(reply);
}

std::string WebPushRoutes::DetailReply(const httplib::Request& request) const
{
    const std::string id = request.get_param_value("detailId");
    if (request.get_param_value("sign") != Md5Hex(id + "Pushsystem.getDetail" + m_signKey))
        return Refusal();
    if (id != "20001" && id != "20002")
        return R"({"ret":404,"msg":"no such message"})";
    Json::Value reply;
    reply["ret"] = 200;
    reply["data"]["detailId"] = id;
    reply["data"]["title"] = id == "20001" ? "Welcome" : "Trading hours";
    reply["data"]["content"] = "<p>Message " + id + "</p>";
    reply["data"]["link"] = SiteOf(request) + "/pages/notice?id=" + id;
    reply["data"]["ctime"] = std::to_string(NowSeconds() - 60);
    return CompactJson(reply);
}

} // namespace pxr9::sim
