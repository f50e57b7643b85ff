#pragma once
// CCjrlView: an embedded page that its owner navigates (the hot-key dialog's help page) and whose
// web links go to the owner: a clicked address that begins with "http" is posted to the parent
// window as WM_VIEW_OPENURL (the parent takes the payload); other addresses are dropped. No
// context menu. UI thread.

#include "platform/browser/QKHtmlView.h"

class CCjrlView final : public CQKHtmlView
{
public:
    CCjrlView();

    [[nodiscard]] int PageCounter() const { return m_nPageCounter; }

protected:
    void OnOpenLink(const std::string& address) override;
    // GetMoreNews shows more news (ShowMoreNews); ClickItem does nothing.
    void OnExternalCall(const CString& method) override;
};
