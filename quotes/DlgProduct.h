#pragma once
// CDlgProduct: the product lookup, modal: the symbols of one category at a time (tabs above the
// table) or the matches of a query by code or pinyin initials (the box below it). The mode tells
// the callers apart: -1 only looks codes up (OK closes), 2 changes a chart's product and 3
// overlays one, both of which need a chosen row (OK or a double click).

#include "quotes/logic/ProductChoice.h"

#include "platform/gui/Dialog.h"
#include "platform/gui/Edit.h"
#include "platform/gui/Font.h"
#include "ui/PngButtonEx.h"
#include "ui/TabCtlBarEx.h"

#include <memory>
#include <optional>
#include <vector>

class CGridCtrl;

class CDlgProduct final : public CDialog
{
public:
    static constexpr UINT kTemplateId = 181;
    static constexpr UINT kTabId = 1025;
    static constexpr UINT kGridId = 1026;
    static constexpr UINT kQueryEditId = 1047;
    static constexpr UINT kQueryButtonId = 1048;
    static constexpr UINT WM_LOOKUP_TAB = WM_USER + 100;
    static constexpr UINT WM_LOOKUP_OK = WM_USER + 111;
    static constexpr UINT WM_LOOKUP_QUERY = WM_USER + 114;
    static constexpr int kLookupOnly = -1;
    static constexpr int kChangeProduct = 2;
    static constexpr int kOverlayProduct = 3;

    explicit CDlgProduct(CWnd* parent = nullptr);
    ~CDlgProduct() override;

    // Set between construction and the modal run.
    int m_nMode = kLookupOnly;

    BOOL OnInitDialog() override;
    // The product chosen with OK (modes 2 and 3).
    [[nodiscard]] const std::optional<pxr9::quotes::ProductRow>& GetResult() const { return m_result; }

    [[nodiscard]] CGridCtrl& GetGrid() { return *m_grid; }
    [[nodiscard]] CEdit& GetQueryEdit() { return m_query; }
    [[nodiscard]] const std::vector<pxr9::quotes::SelectBlock>& GetBlocks() const { return m_blocks; }

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnSize(UINT nType, int cx, int cy) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void OnOK() override;

private:
    void ListBlock();
    void Query();
    void ShowRows(const std::vector<pxr9::quotes::ProductRow>& rows);
    void Choose(bool fromDoubleClick);
    [[nodiscard]] CRect GridRect() const;

    std::vector<pxr9::quotes::SelectBlock> m_blocks;
    int m_currentBlock = 0;
    std::vector<pxr9::quotes::ProductRow> m_rows;
    std::optional<pxr9::quotes::ProductRow> m_result;
    CTabCtlBarEx m_tabBar;
    std::unique_ptr<CGridCtrl> m_grid;
    CEdit m_query;
    CPngButtonEx m_okButton;
    CPngButtonEx m_queryButton;
    CFont m_font;
};
