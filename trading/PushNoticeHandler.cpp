/*
 * Filters push messages in two steps, cheap checks before parsing and the pop kind after it, and
 * passes what remains to the window interface.
 */
#include "trading/PushNoticeHandler.h"

#include "outside/glossa/TextRes.h"
#include "trading/PushNotice.h"

namespace pxr9::trading {
namespace {

constexpr UINT kNoticeCaptionText = 13182;

} // namespace

void PushNoticeHandler::OnPushMessage(int kind, std::unique_ptr<std::string> json)
{
    // The text is freed on this early return too, by its unique_ptr.
    if ((kind != 1 && kind != 2) || json == nullptr || m_windows.IsNoticeCentreVisible()) {
        return;
    }
    PushNotice notice;
    if (!DecodePushNotice(*json, notice) || notice.popKind != kPushPopLower) {
        return;
    }
    m_windows.ShowNoticePopup(notice, CTextRes::GetInstance()->LoadStringW(kNoticeCaptionText));
}

} // namespace pxr9::trading
