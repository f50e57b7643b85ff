#pragma once
// CExplorer: the plain browser window that dialogs place over one of their controls and navigate
// to a page. It never passes right-button presses to the page, so no context menu shows; every
// other mouse, key and wheel message reaches the page.

#include "platform/browser/HtmlView.h"

class CExplorer : public CHtmlView
{
public:
    // Opens a local page or an https address (flags, target frame, post data and headers are not
    // used by the callers); FALSE when refused.
    BOOL Navigate(LPCTSTR URL, const void* Flags = nullptr, const void* TargetFrameName = nullptr,
                  const void* PostData = nullptr, const void* Headers = nullptr);

    BOOL PreTranslateMessage(MSG* pMsg) override;
};
