#pragma once
// CEditBlockStock: the modal editor of the watch list's blocks. The block box picks a block whose
// codes (a working copy) show in the left list; the right list offers the codes of a category or
// of a search. Add, remove, move and empty work on the copy; new, delete and rename act on the
// watch list at once; OK writes every block back and saves the watch list, Cancel drops the
// copies. BlockEditModel holds the rules. UI thread only.

#include "quotes/logic/BlockEditModel.h"

#include "platform/gui/Button.h"
#include "platform/gui/ComboBox.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/Edit.h"
#include "platform/gui/Font.h"
#include "platform/gui/ListCtrl.h"

#include <vector>

class CPageWnd;

class CEditBlockStock final : public CDialog
{
public:
    static constexpr UINT kTemplateId = 176;
    static constexpr UINT kCategoryBoxId = 993;
    static constexpr UINT kBlockBoxId = 2060;
    static constexpr UINT kBlockListId = 1014;
    static constexpr UINT kChoiceListId = 988;
    static constexpr UINT kSearchEditId = 1001;
    static constexpr UINT kAddId = 981;
    static constexpr UINT kRemoveId = 978;
    static constexpr UINT kRemoveAllId = 1009;
    static constexpr UINT kUpId = 1010;
    static constexpr UINT kDownId = 1011;
    static constexpr UINT kTopId = 1013;
    static constexpr UINT kBottomId = 1012;
    static constexpr UINT kNewBlockId = 2057;
    static constexpr UINT kDeleteBlockId = 2058;
    static constexpr UINT kRenameBlockId = 1229;
    // The categories the choice list offers, in the category box's order.
    static constexpr int kCategoryCount = 12;

    // `pages`: the quote board whose page texts a block name may not take (null: none).
    explicit CEditBlockStock(CWnd* parent = nullptr, const CPageWnd* pages = nullptr);
    ~CEditBlockStock() override;

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    [[nodiscard]] const pxr9::quotes::BlockEditModel& Model() const { return m_model; }
    // The block the block box shows; empty when none.
    [[nodiscard]] CString CurrentBlock() const;
    [[nodiscard]] CListCtrl& BlockList() { return m_blockList; }
    [[nodiscard]] CListCtrl& ChoiceList() { return m_choiceList; }
    [[nodiscard]] CComboBox& BlockBox() { return m_blockBox; }
    [[nodiscard]] CEdit& SearchEdit() { return m_searchEdit; }

protected:
    void OnOK() override;
    void OnDestroy() override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;

private:
    void CreateControls();
    void FillBlockBox();
    void ShowBlock();
    void FillBlockList(int selectRow = -1);
    void ShowCategory();
    void OnSearchChanged();
    void OnAdd();
    void OnRemove();
    void OnRemoveAll();
    void Move(int (pxr9::quotes::BlockEditModel::*move)(const CString&, int));
    void OnNewBlock();
    void OnDeleteBlock();
    void OnRenameBlock();
    LRESULT OnDataNotify(WPARAM kind);
    void AddChoiceRow(const pxr9::quotes::BlockCode& entry);
    [[nodiscard]] static std::vector<int> SelectedRows(const CListCtrl& list);

    pxr9::quotes::BlockEditModel m_model;
    const CPageWnd* m_pages;
    std::vector<CString> m_blockNames; // the block box's entries, in the watch list's order
    int m_restorePosition = 0;
    CString m_lastSearch;
    CComboBox m_categoryBox;
    CComboBox m_blockBox;
    CListCtrl m_blockList;
    CListCtrl m_choiceList;
    CEdit m_searchEdit;
    CButton m_addButton;
    CButton m_removeButton;
    CButton m_removeAllButton;
    CButton m_upButton;
    CButton m_downButton;
    CButton m_topButton;
    CButton m_bottomButton;
    CButton m_newButton;
    CButton m_deleteButton;
    CButton m_renameButton;
    CButton m_okButton;
    CButton m_cancelButton;
    CFont m_font;
};
