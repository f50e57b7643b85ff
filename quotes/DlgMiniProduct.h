#pragma once
// CDlgMiniProduct: the products of the default watch-list block, chosen modally. Tabs offer the
// brand's product categories; the left list shows the category's tradable products not chosen
// yet, the right list the chosen ones (at most 20). "->" and "<-" (or a double click) move a
// product across; OK writes the choice into the block, saves it and uploads it to the portfolio
// store; Cancel writes nothing.

#include "quotes/logic/ProductChoice.h"

#include "platform/gui/Dialog.h"
#include "platform/gui/Font.h"
#include "ui/PngButtonEx.h"
#include "ui/TabCtlBarEx.h"

#include <memory>
#include <vector>

class CGridCtrl;

class CDlgMiniProduct final : public CDialog
{
public:
    static constexpr UINT kTemplateId = 633;
    static constexpr UINT kTabId = 4080;
    static constexpr UINT kLeftListId = 4081;
    static constexpr UINT kRightListId = 4082;
    static constexpr UINT WM_CHOOSER_TAB = WM_USER + 100;
    static constexpr UINT WM_CHOOSER_OK = WM_USER + 111;
    static constexpr UINT WM_CHOOSER_CANCEL = WM_USER + 112;
    static constexpr UINT WM_CHOOSER_ADD = WM_USER + 113;
    static constexpr UINT WM_CHOOSER_REMOVE = WM_USER + 114;

    explicit CDlgMiniProduct(CWnd* parent = nullptr);
    ~CDlgMiniProduct() override;

    BOOL OnInitDialog() override;

    [[nodiscard]] CGridCtrl& GetLeftList() { return *m_left; }
    [[nodiscard]] CGridCtrl& GetRightList() { return *m_right; }
    [[nodiscard]] CTabCtlBarEx& GetTabBar() { return m_tabBar; }
    [[nodiscard]] const std::vector<pxr9::quotes::SelectBlock>& GetBlocks() const { return m_blocks; }
    [[nodiscard]] const std::vector<int>& GetChosen() const { return m_chosen; }

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
    void FillRight();
    void FillLeft();
    void AddRow(CGridCtrl& grid, const pxr9::quotes::ProductRow& product);
    // Moves the product of the left list's row (the focused one for -1) to the chosen ones.
    void Add(int row);
    void Remove(int row);
    void Save();
    void MakeButton(CPngButtonEx& button, const CString& text, const CRect& rect, UINT id, UINT message);
    [[nodiscard]] static int DataRow(const CGridCtrl& grid, int row);

    std::vector<pxr9::quotes::SelectBlock> m_blocks;
    int m_currentBlock = 0;
    std::vector<int> m_chosen;
    std::vector<int> m_listed; // the chosen codes as the dialog found them
    CString m_blockName;
    CTabCtlBarEx m_tabBar;
    std::unique_ptr<CGridCtrl> m_left;
    std::unique_ptr<CGridCtrl> m_right;
    CPngButtonEx m_okButton;
    CPngButtonEx m_cancelButton;
    CPngButtonEx m_addButton;
    CPngButtonEx m_removeButton;
    CFont m_font;
};
