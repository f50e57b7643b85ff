#pragma once
// CWebPageDlg: the latest-notices dialog. A hidden window for the whole session: at every login it
// fetches the company's ten latest notices from the message service and then the first notice's
// detail; the replies stay in their reply files (config/webmsg.txt, config/webmsgD.txt) and the
// notices in memory. Nothing shows it, so it holds no page: its "do not prompt again" box is kept
// as the markup the page would carry. UI thread only; the requests run on the message-service
// client's download task and come back as WM_DOWNLOAD_DONE.

#include "platform/gui/Dialog.h"
#include "web/MessageService.h"

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace pxr9::web {

class CWebPageDlg final : public CDialog
{
public:
    static constexpr UINT kTemplateId = 583;
    static constexpr UINT kSkipCheckBoxText = 27000;

    explicit CWebPageDlg(std::chrono::milliseconds timeout = std::chrono::milliseconds(15000));
    ~CWebPageDlg() override;

    // Creates the hidden window (modeless, no parent).
    BOOL CreateHidden();
    BOOL OnInitDialog() override;

    void LoadAccountSettings();
    // The message service's address: the environment's [NEWS] redirect with the current domain.
    void LoadNewsSettings();
    void SetNewsUrl(std::string newsUrl);
    void RenderSkipCheckBox();
    // The latest notices of the login's company (CConfig::GetCompanyId) in the user's language, into
    // config/webmsg.txt.
    void RequestLatestNotices();
    // One notice by id, into config/webmsgD.txt.
    void RequestNoticeDetail(int noticeId);
    // Keeps the valid notices of a successful list reply; any other reply keeps the notices held.
    void ParseNoticeList(std::string_view reply);

    [[nodiscard]] const std::vector<WebMsgItem>& Notices() const { return m_notices; }
    [[nodiscard]] bool SkipOldMsg() const { return m_skipOldMsg; }
    [[nodiscard]] const CString& SkipCheckBoxHtml() const { return m_skipCheckBoxHtml; }

private:
    void OnReply(WPARAM outcome, LPARAM result);

    CString m_account;
    bool m_skipOldMsg = false;
    CString m_skipCheckBoxHtml;
    std::vector<WebMsgItem> m_notices;
    std::string m_newsUrl;
    CMessageRequests m_task;
};

} // namespace pxr9::web
