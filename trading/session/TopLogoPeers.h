#pragma once
// What the top logo window reaches beyond itself: the title bar that paints the strip's
// background, the trading module's windows and actions, and the advertisement service. The
// application wires them to the real windows; tests record the calls.

#include "platform/core/CString.h"
#include "platform/core/Geometry.h"

class CDC;

class ITopLogoPeers
{
public:
    // The title bar paints its background behind the strip into the strip's memory DC; `client`
    // is the strip's client rectangle.
    virtual void PaintTitleBackground(CDC& dc, const RECT& client) = 0;
    // Shows the mini-mode window when it exists (CDlgMiniMode::ShowMiniWindow with 1).
    virtual void ShowMiniMode() = 0;
    // Shows the positions/orders panel (ShowIndentPanel).
    virtual void ShowPositionsPanel() = 0;
    // Starts the real/demo switch flows (CBrasswickerDlg::switchdemo2real / switchreal2demo).
    virtual void SwitchDemoToReal() = 0;
    virtual void SwitchRealToDemo() = 0;
    // The advertisement of a position (CAdService::DownloadAdPictures): its picture file, downloaded
    // when missing, and its link; false when there is none.
    virtual bool DownloadAdPicture(int position, bool demo, CString& text, CString& link, CString& pictureFile) = 0;

protected:
    ~ITopLogoPeers() = default;
};
