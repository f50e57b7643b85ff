/*
 * Builds the query addresses for notices, sends them through one download task and turns the
 * stored replies into WebMsgItem lists. Each public start call ends in Start, which prepares the
 * reply file and hands it to the task; the window later reads that file with ReadMessageReplyFile
 * and passes the text to ParseNoticeReply. The read marks are separate from this path: IsRead and
 * MarkRead work on the id text alone, so a caller loads it, changes it and stores it again itself.
 */
#include "web/MessageService.h"

#include "foundation/JsonParse.h"
#include "foundation/RunLog.h"
#include "foundation/TextConvert.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/FileBytes.h"
#include "platform/core/Paths.h"
#include "platform/core/Profile.h"

#include <json/value.h>

namespace pxr9::web {
namespace {

// Compared byte for byte, so a space after the colon or another key in front makes the reply a
// failure.
constexpr std::string_view kSuccessHead = R"({"code":"success")";
// Bounds both the download and the later read of the reply file.
constexpr std::size_t kMaxReplyBytes = 8 * 1024 * 1024;
// Counts the terminating null, which leaves 1199 characters for ids.
constexpr DWORD kReadIdsBuffer = 1200;
constexpr const wchar_t* kSortNewestFirst = LR"({"createtime":-1})";

std::string Encoded(const CString& value)
{
    std::string encoded;
    UrlEncodeUtf8(value, encoded);
    return encoded;
}

// A missing key reads as a JSON null, so it gives an empty text just as a number or an object
// does.
std::string Text(const Json::Value& object, const char* key)
{
    const Json::Value& value = object[key];
    return value.isString() ? value.asString() : std::string();
}

std::optional<WebMsgItem> ReadNotice(const Json::Value& notice)
{
    // The object test comes first because looking up a key in a text, number or array value is an
    // error in JsonCpp. The flag must be a JSON boolean: "true" as text or the number 1 drops the
    // notice.
    if (!notice.isObject() || !notice["isvalid"].isBool() || !notice["isvalid"].asBool())
        return std::nullopt;
    WebMsgItem item;
    // An id sent as text, or outside the 64-bit range, becomes 0 and the notice is still kept.
    item.id = notice["dataid"].isInt64() ? notice["dataid"].asInt64() : 0;
    item.title = Text(notice, "title");
    item.content = Text(notice, "content");
    item.link = Text(notice, "url");
    item.timeText = Text(notice, "updatetime");
    item.column = 4;
    return item;
}

} // namespace

const char* MessageLanguageCode(int languageType)
{
    switch (languageType) {
    case 1:
        return "zh_TW";
    case 2:
        return "en_US";
    case 3:
        return "vi_VN";
    default:
        return "zh_CN";
    }
}

std::string LatestNoticesUrl(const std::string& base, const std::string& companyId, int languageType)
{
    CString filter;
    // The company id goes in without quotes, so it must be the text of a number for the filter to
    // be valid JSON. Company 12 with language type 2 gives
    // {"companyId":12,"type.column":"4","lang":"en_US","channel.PXTC":"1"}.
    filter.Format(LR"({"companyId":%s,"type.column":"4","lang":"%S","channel.PXTC":"1"})",
                  CString(companyId).GetString(), MessageLanguageCode(languageType));
    return base + "/queryMsg/query?_limit=10&_skip=0&_doc=" + Encoded(filter) + "&_sort=" + Encoded(kSortNewestFirst);
}

std::string NoticeUrl(const std::string& base, const CString& sessionId, int noticeId)
{
    CString filter;
    filter.Format(LR"({"dataid":%d})", noticeId);
    return base + "/queryMsg/query?_sid=" + Encoded(sessionId) + "&_limit=1&_skip=0&_doc=" + Encoded(filter) +
           "&_sort=" + Encoded(kSortNewestFirst);
}

CString MessageReplyFile(MessageRequestKind kind)
{
    return GetAppDir() + (kind == kNoticeRequest ? L"config/webmsgD.txt" : L"config/webmsg.txt");
}

bool IsMessageSuccess(std::string_view reply)
{
    return reply.starts_with(kSuccessHead);
}

std::optional<std::vector<WebMsgItem>> ParseNoticeReply(std::string_view reply)
{
    Json::Value root;
    // The prefix test runs first and spares parsing a reply that is a failure anyway.
    if (!IsMessageSuccess(reply) || !ParseJson(reply, root) || !root.isObject())
        return std::nullopt;
    std::vector<WebMsgItem> notices;
    const Json::Value& data = root["data"];
    // A success without "data" reaches ReadNotice as null and is left out there, so the result is
    // an empty list, which callers can tell from the missing value of a failed reply.
    if (data.isArray()) {
        for (const Json::Value& notice : data) {
            if (std::optional<WebMsgItem> item = ReadNotice(notice))
                notices.push_back(std::move(*item));
        }
    } else if (std::optional<WebMsgItem> item = ReadNotice(data)) {
        notices.push_back(std::move(*item));
    }
    return notices;
}

std::string ReadMessageReplyFile(const CString& path)
{
    // The empty text of a failed read does not pass IsMessageSuccess, so ParseNoticeReply reports
    // it as a failure without a separate check.
    std::optional<std::string> bytes = core::ReadFileBytes(path, kMaxReplyBytes);
    return bytes ? std::move(*bytes) : std::string();
}

CMessageRequests::CMessageRequests(std::chrono::milliseconds timeout)
{
    m_task.SetLimits({timeout, kMaxReplyBytes});
}

void CMessageRequests::StartLatestNotices(HWND window, const std::string& base, const std::string& companyId,
                                          int languageType)
{
    Start(window, kLatestNoticesRequest, LatestNoticesUrl(base, companyId, languageType));
}

void CMessageRequests::StartNotice(HWND window, const std::string& base, const CString& sessionId, int noticeId)
{
    Start(window, kNoticeRequest, NoticeUrl(base, sessionId, noticeId));
}

void CMessageRequests::Start(HWND window, MessageRequestKind kind, const std::string& url)
{
    // The reply file is emptied first, so a failed request never leaves the previous reply to be
    // taken for its own.
    const CString file = MessageReplyFile(kind);
    if (!core::CreateDirectories(GetAppDir() + L"config") || !core::WriteFileAtomically(file, std::string()))
        WriteRunLog(1, L"queryMsg kind=%d: the reply file cannot be written", static_cast<int>(kind));
    // The address may carry the session id: only the kind is logged.
    WriteRunLog(3, L"queryMsg kind=%d", static_cast<int>(kind));
    m_task.StartGet(CString(url), file, kind, window);
}

CMessageReadMarks::CMessageReadMarks() : m_file(GetAppDir() + L"config/webmsg_account.ini") {}

bool CMessageReadMarks::GetSkipOldMsg(const CString& account) const
{
    // An account with no entry counts as not skipping.
    return GetPrivateProfileInt(account, L"SkipOldMsg", 0, m_file) != 0;
}

void CMessageReadMarks::SetSkipOldMsg(const CString& account, bool skip) const
{
    WritePrivateProfileString(account, L"SkipOldMsg", skip ? L"1" : L"0", m_file);
}

CString CMessageReadMarks::GetLastReadIds(const CString& account) const
{
    wchar_t buffer[kReadIdsBuffer] = {};
    // When a longer list is cut inside its last mark, that mark loses its closing bar and IsRead
    // no longer finds it.
    GetPrivateProfileString(account, L"LastReadId1", L"", buffer, kReadIdsBuffer, m_file);
    return CString(buffer);
}

void CMessageReadMarks::SetLastReadIds(const CString& account, const CString& ids) const
{
    WritePrivateProfileString(account, L"LastReadId1", ids, m_file);
}

bool CMessageReadMarks::IsRead(const CString& ids, std::int64_t id)
{
    CString mark;
    // The bars on both sides keep one id from matching inside another: 10 is not found in "|101|".
    mark.Format(L"|%I64d|", static_cast<long long>(id));
    return ids.Find(mark) >= 0;
}

// Only returns the new text; nothing is saved until the caller passes it to SetLastReadIds.
// Marking 102 in "|101|" gives "|101||102|", each id with its own pair of bars, and marking 101
// again changes nothing.
CString CMessageReadMarks::MarkRead(const CString& ids, std::int64_t id)
{
    if (IsRead(ids, id))
        return ids;
    CString marked = ids;
    marked.AppendFormat(L"|%I64d|", static_cast<long long>(id));
    return marked;
}

} // namespace pxr9::web
