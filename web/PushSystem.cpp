/*
 * Builds the signed push-message requests, runs them on workers and turns the replies into records
 * for a window. StartList and StartDetail make the address on the calling thread; the worker then
 * calls, logs, parses and posts either the records or zeros. A request that was stopped in the
 * meantime posts nothing. The address builders and parsers are free functions without shared
 * state, so the result code that one detail reply leaves for the next is passed in and out by
 * StartDetail's worker.
 */
#include "web/PushSystem.h"

#include "foundation/JsonParse.h"
#include "foundation/PushLoginLine.h"
#include "foundation/RunLog.h"
#include "foundation/TextConvert.h"
#include "foundation/WebCall.h"
#include "login/CentreRequest.h"
#include "web/RequestLogText.h"
#include "web/RequestSign.h"

#include <json/value.h>

#include <limits>
#include <map>
#include <memory>

namespace pxr9::web {
namespace {

// A missing key or a value of another kind, a JSON number included, reads as empty. The argument
// has to be a JSON object, since JsonCpp does not allow a key lookup on an array or a text; the
// callers check this first.
std::string Text(const Json::Value& object, const char* key)
{
    const Json::Value& value = object[key];
    return value.isString() ? value.asString() : std::string();
}

// strtoll gives 0 for a text without a number and stops at the ends of the 64-bit range, so
// DisplayEnd can be handed extreme values.
std::int64_t Number(const std::string& text)
{
    return std::strtoll(text.c_str(), nullptr, 10);
}

// When a message leaves the display. The reply's numbers are the server's: a sum past the range of
// times stays at its end instead of overflowing.
std::int64_t DisplayEnd(std::int64_t start, std::int64_t seconds)
{
    // A sum overflows only when both numbers have the same sign, so the sign of seconds alone
    // tells which end was passed: the largest time plus 1 stays the largest time.
    std::int64_t end = 0;
    if (__builtin_add_overflow(start, seconds, &end))
        return seconds > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    return end;
}

// One entry of the reply's "typeList"; messages refer to it by their "typeId".
struct MessageType
{
    std::string englishName;
    std::string messageType;
    std::string pid;
};

} // namespace

// The demo flag goes before the status: status 5 gives "demo" with it and "activator" without it.
std::string PushTag(bool demo, int openApiStatus)
{
    if (demo)
        return "demo";
    return openApiStatus == 0 || openApiStatus == 1 || openApiStatus == 2 ? "real" : "activator";
}

std::string PushListUrl(const PushSettings& settings, bool demo, int page, const std::string& pageSize,
                        const std::string& categoryId)
{
    const std::string login = foundation::EncryptPushLogin(settings.login, settings.appKey);
    const std::string tag = PushTag(demo, settings.openApiStatus);
    const std::string company = std::to_string(settings.companyId);
    // The signed text is the bare values in the alphabetical order of their parameter names, then
    // the key. Category "3", company 12, page 1 and tag "real" give "312", the encrypted login,
    // "1", the service name, "realpxtc" and the key. The page size takes no part in it.
    const std::string sign = RequestSign(categoryId + company + login + std::to_string(page) +
                                         "Pushsystem.getPushInfoList" + tag + "pxtc" + settings.signKey);
    std::string url = settings.baseUrl + "/tools/?service=Pushsystem.getPushInfoList&sign=" + sign +
                      "&company_id=" + company + "&loginAccount=" + login +
                      "&terminal=pxtc&page=" + std::to_string(page) + "&tag=" + tag;
    // The signature covers the category as given and the address carries it encoded. An empty
    // category adds nothing to either, so the two stay in step.
    if (!categoryId.empty())
        url += "&category_id=" + login::CentreValue(categoryId);
    if (!pageSize.empty())
        url += "&perpage=" + login::CentreValue(pageSize);
    return url;
}

std::string PushDetailUrl(const PushSettings& settings, const std::string& detailId)
{
    // Signed like the list: the unencoded id, the service name, then the key.
    return settings.baseUrl + "/tools/?service=Pushsystem.getDetail&detailId=" + login::CentreValue(detailId) +
           "&sign=" + RequestSign(detailId + "Pushsystem.getDetail" + settings.signKey);
}

std::optional<PushList> ParsePushList(std::string_view reply, std::int64_t displayOffsetSeconds)
{
    Json::Value root;
    // The object test has to come before the lookup of "data", which is not allowed on an array.
    if (!ParseJson(reply, root) || !root.isObject() || !root["data"].isObject())
        return std::nullopt;
    std::map<std::string, MessageType> types; // by id; the first entry of an id stays
    if (root["typeList"].isArray()) {
        for (const Json::Value& entry : root["typeList"]) {
            if (entry.isObject())
                types.try_emplace(Text(entry, "id"), MessageType{Text(entry, "english_name"),
                                                                 Text(entry, "message_type "), Text(entry, "pid")});
        }
    }
    const Json::Value& data = root["data"];
    PushList list;
    // Without an integer time the server time is 0, and the display check below then drops only
    // messages whose end is negative.
    list.serverTime = data["time"].isInt64() ? data["time"].asInt64() : 0;
    if (!data["list"].isArray())
        return list;
    for (const Json::Value& entry : data["list"]) {
        if (!entry.isObject())
            continue;
        WebMsgItem item;
        item.id = Number(Text(entry, "ctime"));
        item.displaySeconds = Number(Text(entry, "app_display_second"));
        // The last second still counts: a message of time 1000 shown for 60 seconds stays at
        // server time 1060 and is dropped at 1061.
        if (list.serverTime > DisplayEnd(item.id, item.displaySeconds))
            continue; // no longer on display
        item.title = Text(entry, "title");
        item.content = Text(entry, "description");
        item.timeText = FormatMsgTime(item.id, MsgTimeUnit::Seconds, displayOffsetSeconds);
        item.idText = Text(entry, "id");
        // Only an exact "N" gives 0; a missing or different value gives 1.
        item.burn = Text(entry, "is_burn") == "N" ? 0 : 1;
        item.typeText = Text(entry, "messageText");
        // A message whose type is not in the table is kept, with its type fields at their
        // defaults.
        if (const auto type = types.find(Text(entry, "typeId")); type != types.end()) {
            item.pushText = type->second.messageType;
            item.typeName = type->second.englishName;
            item.messageType = static_cast<int>(Number(type->second.pid));
        }
        list.items.push_back(std::move(item));
    }
    return list;
}

std::optional<WebMsgItem> ParsePushDetail(std::string_view reply, int& lastResult, std::int64_t displayOffsetSeconds)
{
    Json::Value root;
    if (!ParseJson(reply, root))
        return std::nullopt;
    if (root.isObject() && root["ret"].isInt())
        lastResult = root["ret"].asInt();
    // The caller's stored result begins at 0, so a reply without "ret" is refused until an earlier
    // one has brought 200.
    if (lastResult != 200 || !root.isObject() || !root["data"].isObject())
        return std::nullopt;
    const Json::Value& data = root["data"];
    WebMsgItem item;
    item.title = Text(data, "title");
    item.content = Text(data, "content");
    item.idText = Text(data, "detailId");
    item.link = Text(data, "link");
    item.id = Number(Text(data, "ctime"));
    item.timeText = FormatMsgTime(item.id, MsgTimeUnit::Seconds, displayOffsetSeconds);
    return item;
}

void CPushSystem::StartList(HWND window, bool demo, int page, const std::string& pageSize,
                            const std::string& categoryId)
{
    // This return leaves a list worker that is already running alone, so its answer can still
    // arrive afterwards.
    if (m_settings.login.empty()) {
        PostMessage(window, WM_CHECK_GPushInfoListInfo, 0, 0);
        return;
    }
    const std::string url = PushListUrl(m_settings, demo, page, pageSize, categoryId);
    // The new thread starts first; the assignment then stops the previous worker and joins it, so
    // the caller waits for that one to end and the two may overlap briefly. Capturing this is
    // sound because the workers are declared after m_settings and are therefore joined before it
    // is destroyed.
    m_listWorker = std::jthread([this, url, window](std::stop_token stop) {
        foundation::WebCallOptions options;
        options.timeout = m_settings.timeout;
        options.stop = stop;
        const foundation::WebCallResult call = foundation::WebCall(url, options);
        if (IsRunLogWritten(3)) {
            WriteRunLog(3, L"GPushInfoListInfo sUrl=%s, nRet=%d, sRet=%s nLen=%d",
                        CString(PushLogAddress(url)).GetString(), call.ReturnCode(),
                        Utf8StringToCString(TruncateString(call.body)).GetString(), static_cast<int>(call.body.size()));
        }
        // Keeps the answer of a replaced request from reaching the window.
        if (stop.stop_requested())
            return;
        std::optional<PushList> list =
            call.Ok() ? ParsePushList(call.body, m_settings.displayOffsetSeconds) : std::nullopt;
        // A failed call, an unreadable reply and a page with nothing left on display all post the
        // same zeros, so the window cannot tell them apart.
        if (!list || list->items.empty()) {
            PostMessage(window, WM_CHECK_GPushInfoListInfo, 0, 0);
            return;
        }
        // Read before the list is moved into the payload, as the moved-from list no longer has a
        // dependable size.
        const WPARAM count = list->items.size();
        core::PostPayload(window, WM_CHECK_GPushInfoListInfo, count, std::make_unique<PushList>(std::move(*list)));
    });
}

void CPushSystem::StartDetail(HWND window, const std::string& detailId)
{
    const std::string url = PushDetailUrl(m_settings, detailId);
    m_detailWorker = std::jthread([this, url, window](std::stop_token stop) {
        foundation::WebCallOptions options;
        options.timeout = m_settings.timeout;
        options.stop = stop;
        const foundation::WebCallResult call = foundation::WebCall(url, options);
        if (IsRunLogWritten(3)) {
            WriteRunLog(3, L"GetDetail sUrl=%s, nRet=%d, sRet=%s", CString(PushLogAddress(url)).GetString(),
                        call.ReturnCode(), Utf8StringToCString(call.body).GetString());
        }
        if (stop.stop_requested())
            return;
        std::optional<WebMsgItem> item;
        if (call.Ok()) {
            int lastResult = m_lastDetailResult.load();
            item = ParsePushDetail(call.body, lastResult, m_settings.displayOffsetSeconds);
            // Stored even when no record came out, so a refusing "ret" also governs a following
            // reply that has none. After a failed call the old value stays.
            m_lastDetailResult.store(lastResult);
        }
        if (!item) {
            PostMessage(window, WM_PUSH_DETAIL_INFO, 0, 0);
            return;
        }
        core::PostPayload(window, WM_PUSH_DETAIL_INFO, 1, std::make_unique<WebMsgItem>(std::move(*item)));
    });
}

} // namespace pxr9::web
