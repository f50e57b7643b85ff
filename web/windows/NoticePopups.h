#pragma once
// NoticePopups: where the trading session's pushed notices show. One notice pop-up serves them all:
// made at the first notice, it shows each next notice in place of the last one (a burst of pushes
// never opens more than the one window, and the last notice stays), and closing it only hides it.
// While the latest-notices window is visible, pushed notices wait. UI thread only.

#include "trading/BrokerContentWindows.h"
#include "web/windows/NewPopDlg.h"

#include <functional>
#include <memory>

namespace pxr9::web {

class NoticePopups final : public trading::INoticeWindows
{
public:
    // `centreVisible` tells whether the latest-notices window is visible; `showNoticePage` shows
    // the message centre's page of a notice id.
    NoticePopups(std::function<bool()> centreVisible, std::function<void(int)> showNoticePage);
    ~NoticePopups();
    NoticePopups(const NoticePopups&) = delete;
    NoticePopups& operator=(const NoticePopups&) = delete;

    [[nodiscard]] bool IsNoticeCentreVisible() const override { return m_centreVisible(); }
    void ShowNoticePopup(const PushNotice& notice, const CString& caption) override;
    void CloseAllPopups() override;

    // The pop-up, when a notice has made it.
    [[nodiscard]] CNewPopDlg* Popup() const { return m_popup.get(); }

private:
    std::function<bool()> m_centreVisible;
    std::function<void(int)> m_showNoticePage;
    std::unique_ptr<CNewPopDlg> m_popup;
};

} // namespace pxr9::web
