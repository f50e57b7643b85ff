#pragma once
// CDlgAccount: the account pane, a small skinned window with a five-row table of the logged-in
// trading account (account, currency, balance, equity, margin, warning level, free margin,
// floating profit, margin level). The trade windows object creates it hidden with the trading
// dialog's windows and shows it centred from the account command; the trade store's account notice
// and the session's UpdateAccount refresh it. It sounds the margin warning once each time equity
// falls to the account's warning level. UI thread only.

#include "tradelists/AccountStrip.h"

#include "ui/BaseSkinDialog.h"
#include "ui/GridCtrl.h"

class CDlgAccount final : public IBaseSkinDialog
{
public:
    static constexpr UINT kTemplateId = 1684;
    static constexpr UINT kGridId = 1806;
    CDlgAccount();

    // Creates the hidden pane with the host as parent.
    BOOL CreateHidden(CWnd* host);
    // Recomputes every figure from the trade store.
    void UpdateAccount();
    void ApplyLanguage();
    void ApplySkin();

    [[nodiscard]] CString CellText(int row, int column) const { return m_grid.GetItemText(row, column); }
    [[nodiscard]] COLORREF CellColour(int row, int column) const;

protected:
    BOOL OnInitDialog() override;
    // The trade store stops telling the window of changes.
    void OnDestroy() override;
    void OnPaint() override;
    void OnSize(UINT nType, int cx, int cy) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

private:
    void CreateGrid();
    void PlaceGrid();
    void SetLabels();
    void SetValue(int row, int column, const CString& text);
    void SoundMarginWarning();

    pxr9::tradelists::AccountStrip m_figures;
    CGridCtrl m_grid;
    CFont m_labelFont;
    CFont m_valueFont;
};
