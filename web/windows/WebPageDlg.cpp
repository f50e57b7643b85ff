#include "web/windows/WebPageDlg.h"

#include "foundation/Config.h"
#include "foundation/HttpTask.h"
#include "foundation/RunLog.h"
#include "outside/glossa/TextRes.h"

namespace pxr9::web {
namespace {

constexpr CSize kWindowSize(850, 550);

} // namespace

CWebPageDlg::CWebPageDlg(std::chrono::milliseconds timeout) : CDialog(kTemplateId, nullptr), m_task(timeout)
{
    DialogTemplate dialogTemplate;
    dialogTemplate.size = kWindowSize;
    dialogTemplate.caption = L"\u6700\u65B0\u516C\u544A"; // 最新公告
    dialogTemplate.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    SetDialogTemplate(dialogTemplate);
    MapMessage(WM_DOWNLOAD_DONE, [this](WPARAM wParam, LPARAM lParam) {
        OnReply(wParam, lParam);
        return LRESULT{0};
    });
}

CWebPageDlg::~CWebPageDlg()
{
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

BOOL CWebPageDlg::CreateHidden()
{
    if (!Create(kTemplateId, nullptr))
        return FALSE;
    CenterWindow();
    ShowWindow(SW_HIDE);
    return TRUE;
}

BOOL CWebPageDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    LoadAccountSettings();
    return TRUE;
}

void CWebPageDlg::LoadAccountSettings()
{
    m_account = CConfig::GetInstance()->GetUserName();
    m_skipOldMsg = CMessageReadMarks().GetSkipOldMsg(m_account);
    RenderSkipCheckBox();
}

void CWebPageDlg::RenderSkipCheckBox()
{
    m_skipCheckBoxHtml.Format(L"<div> <input type=\"checkbox\" class=\"vcen\" id=\"qk_chk1\"%s />%s</div>",
                              m_skipOldMsg ? L" checked" : L"",
                              CTextRes::GetInstance()->LoadStringW(kSkipCheckBoxText).GetString());
}

void CWebPageDlg::LoadNewsSettings()
{
    // The message service's address: the environment's [NEWS] "redirect" with the current domain.
    const CConfig* config = CConfig::GetInstance();
    CString redirect;
    CString environmentCompanyId; // the version check's company, not the notices'
    config->SetEnvironment(redirect, environmentCompanyId);
    const foundation::IDomainServiceLink* domain = config->GetLinks().domainService;
    SetNewsUrl((domain != nullptr ? domain->RewriteUrl(redirect) : redirect).ToUtf8());
}

void CWebPageDlg::SetNewsUrl(std::string newsUrl)
{
    m_newsUrl = std::move(newsUrl);
}

void CWebPageDlg::RequestLatestNotices()
{
    LoadAccountSettings();
    ShowWindow(SW_HIDE);
    // The notices of the logged-in account's company.
    m_task.StartLatestNotices(GetSafeHwnd(), m_newsUrl, CConfig::GetInstance()->GetCompanyId().ToUtf8(),
                              CTextRes::GetInstance()->GetLangType());
}

void CWebPageDlg::RequestNoticeDetail(int noticeId)
{
    // The web session of the report window's sign-on (empty before one); the request's address is
    // never logged.
    int timeLow = 0;
    int timeHigh = 0;
    m_task.StartNotice(GetSafeHwnd(), m_newsUrl, CConfig::GetInstance()->GetWebSid(timeLow, timeHigh), noticeId);
}

void CWebPageDlg::ParseNoticeList(std::string_view reply)
{
    if (std::optional<std::vector<WebMsgItem>> notices = ParseNoticeReply(reply))
        m_notices = std::move(*notices);
}

void CWebPageDlg::OnReply(WPARAM outcome, LPARAM result)
{
    const std::unique_ptr<foundation::HttpTaskResult> reply = core::TakePayload<foundation::HttpTaskResult>(result);
    if (outcome == foundation::kHttpTaskFailed || reply == nullptr)
        return;
    if (reply->param != kLatestNoticesRequest)
        return; // a notice's detail stays in its reply file
    ParseNoticeList(ReadMessageReplyFile(MessageReplyFile(kLatestNoticesRequest)));
    // The kept first notice's detail (a failed list asks for the one kept from before); a notice
    // without an id has none to ask for.
    if (!m_notices.empty() && m_notices.front().id > 0)
        RequestNoticeDetail(static_cast<int>(static_cast<std::uint32_t>(m_notices.front().id)));
    WriteRunLog(3, L"CWebPageDlg: %d notices kept.", static_cast<int>(m_notices.size()));
}

} // namespace pxr9::web
