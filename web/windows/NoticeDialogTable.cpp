/*
 * Makes the notice dialogs reachable from free functions that hold no object: NoticeDialogs enters
 * its windows in a static table, and the functions look them up there by slot, checking the type
 * with dynamic_cast. ShowMessageCenterDlg also needs g_noticeDialogs, because it may have to make
 * the message centre and takes the push client from that object. The destructor withdraws both
 * kinds of entry, so later calls find null instead of a destroyed dialog.
 */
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

NoticeDialogs::NoticeDialogs(PushClientSource pushClient) : m_pushClient(std::move(pushClient))
{
    // If the window cannot be made the slot stays null, and ShowMessageCenterDlg then returns
    // false although g_noticeDialogs is set.
    if (m_latestNotices.CreateHidden())
        NoticeDialogTable()[kLatestNoticesSlot] = &m_latestNotices;
    g_noticeDialogs = this;
}

NoticeDialogs::~NoticeDialogs()
{
    std::array<CWnd*, kNoticeDialogSlots>& table = NoticeDialogTable();
    // Clears the slot only while it still holds this object's dialog, so an entry made by a later
    // NoticeDialogs survives.
    if (table[kLatestNoticesSlot] == &m_latestNotices)
        table[kLatestNoticesSlot] = nullptr;
    if (m_messageCentre != nullptr && table[kMessageCentreSlot] == m_messageCentre.get())
        table[kMessageCentreSlot] = nullptr;
    if (g_noticeDialogs == this)
        g_noticeDialogs = nullptr;
}

CWebPageDlg1* NoticeDialogs::MessageCentre()
{
    if (m_messageCentre == nullptr) {
        auto centre = std::make_unique<CWebPageDlg1>([] { ShowMessageCenterDlg(0, TRUE); });
        // The centre stays local until its window exists; a failure drops it, leaves the slot null
        // and lets the next call try again.
        if (!centre->CreateHidden())
            return nullptr;
        m_messageCentre = std::move(centre);
        NoticeDialogTable()[kMessageCentreSlot] = m_messageCentre.get();
    }
    return m_messageCentre.get();
}

bool ShowMessageCenterDlg(int messageId, BOOL show)
{
    const std::array<CWnd*, kNoticeDialogSlots>& table = NoticeDialogTable();
    auto* latest = dynamic_cast<CWebPageDlg*>(table[kLatestNoticesSlot]);
    if (latest == nullptr || g_noticeDialogs == nullptr)
        return false;
    if (show == FALSE) {
        if (table[kMessageCentreSlot] != nullptr) // a centre never made has nothing to hide
            table[kMessageCentreSlot]->ShowWindow(SW_HIDE);
        return true;
    }
    CWebPageDlg1* centre = g_noticeDialogs->MessageCentre();
    if (centre == nullptr)
        return false;
    latest->ShowWindow(SW_HIDE);
    centre->TakeCurrentLanguage();
    centre->ShowWindow(SW_SHOW);
    centre->SetForegroundWindow();
    centre->LoadReadMarks();
    centre->SelectMessage(messageId);
    CPushSystem* push = g_noticeDialogs->PushClient();
    centre->SetPushClient(push);
    // With no client there is no list to request, so the centre gets the message with zero
    // parameters; being posted, it is handled only after this function has returned.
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
    // A hidden centre is skipped, since ShowMessageCenterDlg calls TakeCurrentLanguage each time
    // it shows the window.
    if (table[kLatestNoticesSlot] != nullptr && centre != nullptr && centre->IsWindowVisible())
        centre->RefreshLanguage();
}

} // namespace pxr9::web
