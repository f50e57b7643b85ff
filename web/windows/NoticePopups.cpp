/*
 * Routes pushed notices into one reused pop-up, which lives from the first notice until
 * CloseAllPopups; a notice after that makes a new one.
 */
#include "web/windows/NoticePopups.h"

#include "outside/glossa/TextRes.h"

namespace pxr9::web {
NoticePopups::NoticePopups(std::function<bool()> centreVisible, std::function<void(int)> showNoticePage)
    : m_centreVisible(std::move(centreVisible)), m_showNoticePage(std::move(showNoticePage))
{
}

NoticePopups::~NoticePopups()
{
    CloseAllPopups();
}

void NoticePopups::ShowNoticePopup(const PushNotice& notice, const CString& caption)
{
    if (m_popup == nullptr) {
        auto popup = std::make_unique<CNewPopDlg>(m_showNoticePage);
        // A pop-up without a window is not kept: this notice is dropped and the next one tries
        // again.
        if (!popup->CreateHidden())
            return;
        m_popup = std::move(popup);
    }
    m_popup->SetNotice(notice, caption, CTextRes::GetInstance()->GetLangType());
}

void NoticePopups::CloseAllPopups()
{
    if (m_popup != nullptr && m_popup->GetSafeHwnd() != nullptr)
        m_popup->DestroyWindow();
    m_popup.reset();
}

} // namespace pxr9::web
