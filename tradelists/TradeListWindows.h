#pragma once
// The trade windows the trading dialog hosts from this library: the positions panel. The other
// hosted windows (order entry, account, reports) are not part of the terminal yet and answer as
// absent (NoTradeWindows). UI thread only.

#include "tradelists/DlgIndent.h"

#include "trading/session/NoTradeWindows.h"

namespace pxr9::tradelists {

class TradeListWindows final : public pxr9::trading::session::NoTradeWindows
{
public:
    void CreateAll(HWND host) override;
    void DestroyAll() override;
    [[nodiscard]] HWND PanelWindow() const override { return m_panel.GetSafeHwnd(); }
    [[nodiscard]] bool IsPanelVisible() const override;
    void ShowPanelCentred() override;
    void CentrePanel() override;
    void ShowPanel() override;
    void BringPanelToTop() override;
    void RestorePanelFloatSize() override;
    void ApplyLanguage() override;
    void ApplySkin() override;

    [[nodiscard]] CDlgIndent& Panel() { return m_panel; }

private:
    CDlgIndent m_panel;
};

} // namespace pxr9::tradelists
