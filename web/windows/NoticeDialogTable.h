#pragma once
// The notice dialogs of the trading session and the process-wide table that finds them: slot 0 the
// notice pop-up, slot 5 the latest-notices dialog (CWebPageDlg), slot 6 the message centre
// (CWebPageDlg1). A slot is null while its dialog does not exist. NoticeDialogs makes the
// latest-notices dialog at once and the message centre when it is first shown (its page starts the
// browser engine, which a session that never opens the centre does without), both hidden, and
// fills their slots; it empties them again when it goes. UI thread only.

#include "platform/gui/Wnd.h"
#include "web/windows/WebPageDlg.h"
#include "web/windows/WebPageDlg1.h"

#include <array>
#include <cstddef>
#include <functional>
#include <memory>

namespace pxr9::web {

class CPushSystem;

enum NoticeDialogSlot : std::size_t
{
    kNoticePopupSlot = 0,
    kLatestNoticesSlot = 5,
    kMessageCentreSlot = 6,
    kNoticeDialogSlots = 7,
};

[[nodiscard]] std::array<CWnd*, kNoticeDialogSlots>& NoticeDialogTable();

// The push-message client of the logged-in account (null when there is none).
using PushClientSource = std::function<CPushSystem*()>;

class NoticeDialogs final
{
public:
    explicit NoticeDialogs(PushClientSource pushClient);
    ~NoticeDialogs();
    NoticeDialogs(const NoticeDialogs&) = delete;
    NoticeDialogs& operator=(const NoticeDialogs&) = delete;

    [[nodiscard]] CWebPageDlg& LatestNotices() { return m_latestNotices; }
    // The message centre, made hidden on first use; null when its window cannot be made.
    [[nodiscard]] CWebPageDlg1* MessageCentre();
    [[nodiscard]] CPushSystem* PushClient() const { return m_pushClient ? m_pushClient() : nullptr; }

private:
    PushClientSource m_pushClient;
    CWebPageDlg m_latestNotices;
    std::unique_ptr<CWebPageDlg1> m_messageCentre; // null until first used
};

// Shows (or hides) the message centre opening the message of the id (0: the first), and asks the
// push-message client for the first page of the list; false when the dialogs do not exist.
bool ShowMessageCenterDlg(int messageId, BOOL show);
// After a language change: a visible message centre takes the new language.
void RefreshNoticeDialogs();

} // namespace pxr9::web
