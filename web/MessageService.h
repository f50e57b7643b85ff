#pragma once
// The broker's message service: the latest notices of the company and one notice by id, each a GET
// of "<base>/queryMsg/query?..." whose query carries URL-encoded JSON filters. A request's reply is
// stored whole in its reply file under the program's config/ folder (config/webmsg.txt for the
// latest notices, config/webmsgD.txt for one notice) and the requesting window is told with
// WM_DOWNLOAD_DONE (the download task's completion message: wParam kHttpTaskSaved, or
// kHttpTaskFailed after a failed transfer, which leaves an empty reply file; lParam an owned
// HttpTaskResult whose param is the request kind). The receiver reads the file and judges the reply
// by its content (ParseNoticeReply).
//
// The per-account read marks of the latest-notices dialog and the message centre live in
// config/webmsg_account.ini (CMessageReadMarks).
//
// Threads: CMessageRequests runs its requests on its download task, bounded by a time-out and the
// reply size; a new request of a kind supersedes the previous one of that kind (which then neither
// writes nor reports), and the destructor aborts and joins them all. The session id travels in the
// address, so addresses are never logged.

#include "foundation/HttpTask.h"
#include "platform/core/CString.h"
#include "platform/core/Messages.h"
#include "web/WebMsgItem.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pxr9::web {

enum MessageRequestKind
{
    kNoticeRequest = 1,        // one notice by id, into config/webmsgD.txt
    kLatestNoticesRequest = 2, // the ten latest notices, into config/webmsg.txt
};

// "zh_CN", "zh_TW", "en_US", "vi_VN" for the language types 0 to 3; "zh_CN" for any other.
[[nodiscard]] const char* MessageLanguageCode(int languageType);
[[nodiscard]] std::string LatestNoticesUrl(const std::string& base, const std::string& companyId, int languageType);
[[nodiscard]] std::string NoticeUrl(const std::string& base, const CString& sessionId, int noticeId);
// The program's reply file of a request kind (config/webmsg.txt or config/webmsgD.txt).
[[nodiscard]] CString MessageReplyFile(MessageRequestKind kind);

// A reply is a success only when it begins with {"code":"success" (nothing before it).
[[nodiscard]] bool IsMessageSuccess(std::string_view reply);
// The valid notices of a successful reply ("data" an array of notices or one notice; a notice whose
// "isvalid" is not true is left out); nothing when the reply is no success or does not parse.
[[nodiscard]] std::optional<std::vector<WebMsgItem>> ParseNoticeReply(std::string_view reply);
// A reply file's text; empty when the file is missing, unreadable or larger than a reply can be.
[[nodiscard]] std::string ReadMessageReplyFile(const CString& path);

class CMessageRequests final
{
public:
    explicit CMessageRequests(std::chrono::milliseconds timeout = std::chrono::milliseconds(15000));

    void StartLatestNotices(HWND window, const std::string& base, const std::string& companyId, int languageType);
    void StartNotice(HWND window, const std::string& base, const CString& sessionId, int noticeId);

private:
    void Start(HWND window, MessageRequestKind kind, const std::string& url);

    CHttpTask m_task;
};

// The read marks of config/webmsg_account.ini, one section per login account.
class CMessageReadMarks final
{
public:
    // The program's file (config/webmsg_account.ini under the program folder).
    CMessageReadMarks();
    explicit CMessageReadMarks(CString file) : m_file(std::move(file)) {}

    [[nodiscard]] bool GetSkipOldMsg(const CString& account) const;
    void SetSkipOldMsg(const CString& account, bool skip) const;
    // "|101||102|": the ids listed once, in the order first seen; at most 1199 characters are kept.
    [[nodiscard]] CString GetLastReadIds(const CString& account) const;
    void SetLastReadIds(const CString& account, const CString& ids) const;

    [[nodiscard]] static bool IsRead(const CString& ids, std::int64_t id);
    // The ids with "|<id>|" appended when it is not there yet.
    [[nodiscard]] static CString MarkRead(const CString& ids, std::int64_t id);

private:
    CString m_file;
};

} // namespace pxr9::web
