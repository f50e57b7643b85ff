#include "web/windows/NoticeDialogTable.h"

#include "foundation/Config.h"
#include "web/PushSystem.h"

namespace pxr9::web {
namespace {

// The record whose dialogs fill the table; null while there is none.
NoticeDialogs* g_noticeDialogs = nullptr;

} // namespace

std::array<CWnd*, kNoticeDialogSlots>& NoticeDialogTable()
{
    static std::array<CWnd*, kNoticeDialogSlots> table{};
    return table;
}

NoticeDialogs::NoticeDialogs(PushClientSource pushClient)
    : m_pushClient(std::move(pushClient)), m_messageCentre([] { ShowMessageCenterDlg(0, TRUE); })
{
    std::array<CWnd*, kNoticeDialogSlots>& table = NoticeDialogTable();
    if (m_latestNotices.CreateHidden())
        table[kLatestNoticesSlot] = &m_latestNotices;
    if (m_messageCentre.CreateHidden())
        table[kMessageCentreSlot] = &m_messageCentre;
    g_noticeDialogs = this;
}

NoticeDialogs::~NoticeDialogs()
{
    std::array<CWnd*, kNoticeDialogSlots>& table = NoticeDialogTable();
    if (table[kLatestNoticesSlot] == &m_latestNotices)
        table[kLatestNoticesSlot] = nullptr;
    if (table[kMessageCentreSlot] == &m_messageCentre)
        table[kMessageCentreSlot] = nullptr;
    if (g_noticeDialogs == this)
        g_noticeDialogs = nullptr;
}

bool ShowMessageCenterDlg(int messageId, BOOL show)
{
    const std::array<CWnd*, kNoticeDialogSlots>& table = NoticeDialogTable();
    auto* latest = dynamic_cast<CWebPageDlg*>(table[kLatestNoticesSlot]);
    auto* centre = dynamic_cast<CWebPageDlg1*>(table[kMessageCentreSlot]);
    if (latest == nullptr || centre == nullptr || g_noticeDialogs == nullptr)
        return false;
    if (show == FALSE) {
        centre->ShowWindow(SW_HIDE);
        return true;
    }
    latest->ShowWindow(SW_HIDE);
    centre->ShowWindow(SW_SHOW);
    centre->SetForegroundWindow();
    centre->LoadReadMarks();
    centre->SelectMessage(messageId);
    CPushSystem* push = g_noticeDialogs->PushClient();
    centre->SetPushClient(push);
    if (push != nullptr)
        push->StartList(centre->GetSafeHwnd(), CConfig::GetInstance()->IsDemo(), 1, std::string(), std::string());
    else
        ::PostMessage(centre->GetSafeHwnd(), WM_CHECK_GPushInfoListInfo, 0, 0);
    return true;
}

void RefreshNoticeDialogs()
{
    const std::array<CWnd*, kNoticeDialogSlots>& table = NoticeDialogTable();
    auto* centre = dynamic_cast<CWebPageDlg1*>(table[kMessageCentreSlot]);
    if (table[kLatestNoticesSlot] != nullptr && centre != nullptr && centre->IsWindowVisible())
        centre->RefreshLanguage();
}

} // namespace pxr9::web
