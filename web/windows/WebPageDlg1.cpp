/*
 * Keeps the message centre's state in members and turns it into one local HTML page. m_list holds
 * the entries with their unread state, m_bodyHtml the right pane, and Render joins both with the
 * theme's page, writes the file and shows it. Posted window messages deliver the list, then the
 * detail of the entry it names to open; clicks in the page return as navigations that
 * HandlePageAddress decodes. Handlers change the members first and call Render last, because the
 * page is built from them.
 */
#include "web/windows/WebPageDlg1.h"

#include "foundation/Config.h"
#include "foundation/ConfigPaths.h"
#include "foundation/RunLog.h"
#include "foundation/UserUsageHabit.h"
#include "marketdata/Data.h"
#include "outside/glossa/TextRes.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Clock.h"
#include "platform/core/Paths.h"
#include "platform/core/Profile.h"
#include "platform/gui/ControlLanguage.h"
#include "platform/gui/DesktopBrowser.h"
#include "web/PushSystem.h"

#include <ctime>
#include <cwchar>
#include <iterator>

namespace pxr9::web {
namespace {

constexpr CSize kWindowSize(1000, 580);

bool StartsWith(const CString& text, const wchar_t* prefix)
{
    return std::wstring_view(text.GetString()).starts_with(prefix);
}

bool Contains(const CString& text, const wchar_t* part)
{
    return text.Find(part) >= 0;
}

// The local time as "%Y-%m-%d %H:%M:%S".
CString NowText()
{
    // The longest usual result, such as "2024-01-31 09:05:07", has 19 characters and a terminator,
    // so the 32-character buffer holds it.
    const std::time_t now = core::WallNow();
    std::tm parts{};
    localtime_r(&now, &parts);
    wchar_t text[32] = {};
    std::wcsftime(text, std::size(text), L"%Y-%m-%d %H:%M:%S", &parts);
    return text;
}

} // namespace

// The template and the message handlers are set up here, before CreateHidden makes the window. The
// handlers capture this, so they rely on the dialog staying at its address.
CWebPageDlg1::CWebPageDlg1(std::function<void()> showCentre)
    : CDialog(kTemplateId, nullptr), m_showCentre(std::move(showCentre)), m_list(CMessageReadMarks())
{
    DialogTemplate dialogTemplate;
    dialogTemplate.size = kWindowSize;
    dialogTemplate.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    dialogTemplate.exStyle = WS_EX_APPWINDOW;
    SetDialogTemplate(dialogTemplate);
    MapMessage(WM_CHECK_GPushInfoListInfo, [this](WPARAM wParam, LPARAM lParam) {
        OnListArrived(wParam, lParam);
        return LRESULT{0};
    });
    MapMessage(WM_PUSH_DETAIL_INFO, [this](WPARAM wParam, LPARAM lParam) {
        OnDetailArrived(wParam, lParam);
        return LRESULT{0};
    });
    MapMessage(WM_DATA_NOTIFY, [this](WPARAM wParam, LPARAM) {
        OnDataNotify(wParam);
        return LRESULT{0};
    });
    ReadTitleMax();
}

CWebPageDlg1::~CWebPageDlg1()
{
    // The stores drop a window that is gone at their next notice; they may be released already
    // (the program ends its stores before its web pages), so they are not asked here.
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

BOOL CWebPageDlg1::CreateHidden()
{
    if (!Create(kTemplateId, nullptr))
        return FALSE;
    CenterWindow();
    ShowWindow(SW_HIDE);
    return TRUE;
}

// The order matters: the page view must exist before ClearMessageList renders, or Render would
// write the file without navigating to it, and m_script must be set because the list's markup uses
// it.
BOOL CWebPageDlg1::OnInitDialog()
{
    CDialog::OnInitDialog();
    CRect client;
    GetClientRect(&client);
    m_explorer.Create(nullptr, WS_CHILD | WS_VISIBLE, client, this, kPageId);
    SetWindowText(CTextRes::GetInstance()->LoadStringW(kCaptionText));
    m_script = MessageScriptOf(CTextRes::GetInstance()->GetLangType());
    CData::GetInstance()->AddWnd(GetSafeHwnd());
    CUserUsageHabit::GetInstance()->AddWnd(GetSafeHwnd());
    CConfig::GetInstance()->AddWnd(GetSafeHwnd());
    LoadReadMarks();
    ClearMessageList();
    return TRUE;
}

void CWebPageDlg1::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    // A size message can come before OnInitDialog has created the page view.
    if (m_explorer.GetSafeHwnd() != nullptr)
        m_explorer.MoveWindow(0, 0, cx, cy);
}

void CWebPageDlg1::OnClose()
{
    // Closing only hides the centre; the window it came from comes to the front.
    if (CWnd* owner = GetOwner(); owner != nullptr)
        owner->SetForegroundWindow();
    ShowWindow(SW_HIDE);
}

void CWebPageDlg1::LoadReadMarks()
{
    m_list.LoadReadMarks(CConfig::GetInstance()->GetUserName());
}

// Runs again at each SelectMessage, so a changed title limit or company takes effect without
// making the window anew. A missing key gives kDefaultTitleMax.
void CWebPageDlg1::ReadTitleMax()
{
    const CString clientIni = foundation::CompanyFile(CConfig::GetInstance()->GetCompanyId(), L"config/qkclt.ini");
    m_list.SetTitleMax(
        static_cast<int>(GetPrivateProfileInt(L"FUNCCTL", L"msg_title_max", kDefaultTitleMax, clientIni)));
}

// Built afresh for each use, because company, theme and language can change while the window
// lives. Any theme value other than 0 selects the white page.
MessageCentreFiles CWebPageDlg1::Files() const
{
    MessageCentreFiles files;
    files.programFolder = GetAppDir();
    files.companyFolder = CConfig::GetInstance()->GetCompanyPath();
    files.white = CUserUsageHabit::GetInstance()->GetTheme() != 0;
    files.languageSuffix = gui::LocalPageSuffix();
    return files;
}

void CWebPageDlg1::SelectMessage(int id)
{
    ReadTitleMax();
    m_list.Select(id);
    // No message and no noMessage flag selects the loading page, which stays until the list or a
    // detail arrives.
    ShowMessageBody(nullptr, false);
}

// Caption and script change before Render, so the placeholder entries come out in the new
// language. A visible centre then asks to be shown again, while a hidden one is only redrawn.
void CWebPageDlg1::RefreshLanguage()
{
    SetWindowText(CTextRes::GetInstance()->LoadStringW(kCaptionText));
    m_script = MessageScriptOf(CTextRes::GetInstance()->GetLangType());
    m_list.Select(0);
    Render();
    if (IsWindowVisible() && m_showCentre)
        m_showCentre();
}

void CWebPageDlg1::TakeCurrentLanguage()
{
    CString shown;
    GetWindowText(shown);
    // The caption serves as the record of the language last applied: RefreshLanguage sets it, so a
    // difference from the current text means that a change was missed.
    if (!IsWindowVisible() && shown != CTextRes::GetInstance()->LoadStringW(kCaptionText))
        RefreshLanguage();
}

void CWebPageDlg1::SetLeftLoading()
{
    WriteRunLog(3, L"\u3010CWebPageDlg1::SetLeftLoading\u3011 %s", Files().ThemePage().GetString());
    m_list.Select(0);
    Render();
    if (IsWindowVisible() && m_showCentre)
        m_showCentre();
}

// A visible window gets the no-message page as its body; a hidden one keeps m_bodyHtml and is only
// redrawn.
void CWebPageDlg1::ClearMessageList()
{
    m_list.Clear();
    if (IsWindowVisible())
        ShowMessageBody(nullptr, true);
    else
        Render();
}

void CWebPageDlg1::OnListArrived(WPARAM count, LPARAM envelope)
{
    // The payload is taken over before count is looked at, so it is released on every path, also
    // when count is 0.
    std::unique_ptr<PushList> list = core::TakePayload<PushList>(envelope);
    std::vector<WebMsgItem> messages;
    if (count > 0 && list != nullptr)
        messages = std::move(list->items);
    // An empty result means there is nothing to open, and the no-message page is shown. Otherwise
    // it holds the id whose detail is requested once the list is on the page.
    const std::optional<std::string> open = m_list.TakeList(std::move(messages));
    if (!open) {
        ShowMessageBody(nullptr, true);
        return;
    }
    Render();
    if (m_push != nullptr)
        m_push->StartDetail(GetSafeHwnd(), *open);
}

void CWebPageDlg1::OnDetailArrived(WPARAM read, LPARAM record)
{
    const std::unique_ptr<WebMsgItem> message = core::TakePayload<WebMsgItem>(record);
    // Only the body changes: in place, the list stays as the reader left it.
    if (TakeBody(message.get(), read == 0))
        Render(BodyChangeScript(m_bodyHtml));
}

void CWebPageDlg1::OnListItemClick(int n)
{
    const CMessageCentreList::Click click = m_list.OnClick(n);
    if (!click.handled)
        return;
    // The entry loses its mark and the body shows "loading" until the detail comes (the no-message
    // page when there is none to fetch), both in place.
    TakeBody(nullptr, click.detailId.empty());
    // Both scripts run as one change, and TakeBody has to come first because the second script
    // carries the new m_bodyHtml.
    Render(MarkGoneScript(n) + BodyChangeScript(m_bodyHtml));
    if (!click.detailId.empty() && m_push != nullptr)
        m_push->StartDetail(GetSafeHwnd(), click.detailId);
}

void CWebPageDlg1::ShowMessageBody(const WebMsgItem* message, bool noMessage)
{
    if (TakeBody(message, noMessage))
        Render();
}

// Only updates m_bodyHtml; callers render, which lets them choose between a full load and a
// script.
bool CWebPageDlg1::TakeBody(const WebMsgItem* message, bool noMessage)
{
    const MessageCentreFiles files = Files();
    std::optional<CString> page;
    if (message != nullptr && message->id > 0) {
        if (const std::optional<CString> bodyTemplate = ReadPageFile(files.BodyTemplate()))
            page = FillBodyTemplate(*bodyTemplate, *message);
        else
            return false; // no template: the body stays as it was
    } else {
        // A message whose id is not positive counts as no message, whatever the flag says.
        const bool showNoMessage = message != nullptr || noMessage;
        page = ReadPageFile(showNoMessage ? files.NoMessagePage() : files.LoadingPage());
    }
    // An unreadable placeholder page yields an empty frame, not a failure.
    m_bodyHtml = BodyFrameHtml(page.value_or(CString()));
    return true;
}

void CWebPageDlg1::OnDataNotify(WPARAM kind)
{
    if (kind == kNotifyRefetch) {
        if (IsWindowVisible() && m_showCentre)
            m_showCentre();
    } else if (kind == DN_USER_HABIT) {
        SetLeftLoading();
    }
}

// The full page is composed and written even for an in-place change, so a later load of the file
// matches what the view shows. If writing fails, the view is not touched.
void CWebPageDlg1::Render(const CString& inPlace)
{
    const MessageCentreFiles files = Files();
    const CString theme = ReadPageFile(files.ThemePage()).value_or(BuiltInCentrePage());
    m_shownPage = ComposeCentrePage(theme, m_list.ListHtml(NewMarkHtml(files), NowText(), m_script), m_bodyHtml);
    const CString path = files.ShownPage();
    if (!core::CreateDirectories(files.programFolder + L"webdlg") ||
        !core::WriteFileAtomically(path, m_shownPage.ToUtf8())) {
        WriteRunLog(1, L"CWebPageDlg1: the page could not be written.");
        return;
    }
    if (m_explorer.GetSafeHwnd() == nullptr)
        return;
    // A change the page on show can make itself is made there: reloading would take the list back
    // to its top and flash the page. (A load of the page still on its way reads the file just
    // written, with the change.)
    if (!inPlace.IsEmpty() && m_explorer.IsShowing(path))
        m_explorer.ExecScript(inPlace);
    else
        m_explorer.Navigate2(path);
}

bool CWebPageDlg1::HandlePageAddress(const CString& url)
{
    if (Contains(url, kCentreClickPrefix)) {
        const CString id = url.Mid(url.Find(kCentreClickPrefix) + static_cast<int>(std::wcslen(kCentreClickPrefix)));
        if (StartsWith(id, L"ButtonList"))
            OnListItemClick(static_cast<int>(std::wcstol(id.GetString() + 10, nullptr, 10)));
        else if (id == L"ButtonOK" || id == L"ButtonCancel")
            ShowWindow(SW_HIDE);
        return true;
    }
    if (Contains(url, kCentreCloseAddress)) {
        ShowWindow(SW_HIDE);
        return true;
    }
    if (Contains(url, kCentreSentinel))
        return true; // the browser sentinel, the category links
    if (Contains(url, L"http://") || Contains(url, L"https://")) {
        gui::OpenWebAddress(url);
        return true;
    }
    return false;
}

void CWebPageDlg1::CentreExplorer::OnBeforeNavigate2(LPCTSTR url, DWORD, LPCTSTR, BOOL* cancel)
{
    // Cancelling keeps the current page in the view; the file that Render navigates to is not
    // claimed and loads normally.
    if (m_owner.HandlePageAddress(CString(url)))
        *cancel = TRUE;
}

} // namespace pxr9::web
