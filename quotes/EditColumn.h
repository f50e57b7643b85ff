#pragma once
// CEditColumn: the modal dialog in which the user chooses which columns the quote board shows on
// each of its pages, and in which order. A tab per page; the left list holds the page's columns
// in display order, the right list the columns it can still show. Add, Remove, Up and Down work
// on the lists' selections (ColumnEditModel holds the rules); nothing reaches the column tables
// before the opener calls ApplyColumns after OK. Enter never closes the dialog. UI thread only.

#include "quotes/logic/ColumnEditModel.h"

#include "platform/gui/Button.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/Edit.h"
#include "platform/gui/Font.h"
#include "platform/gui/ListCtrl.h"
#include "ui/PageWnd.h"
#include "ui/TabCtlBarEx.h"

#include <map>
#include <vector>

class CEditColumn final : public CDialog
{
public:
    static constexpr UINT kTemplateId = 177;
    static constexpr UINT kTabId = 933;
    static constexpr UINT kChosenListId = 1014;
    static constexpr UINT kAvailableListId = 992;
    static constexpr UINT kAddId = 981;
    static constexpr UINT kRemoveId = 978;
    static constexpr UINT kUpId = 1010;
    static constexpr UINT kDownId = 1011;
    static constexpr UINT kNameEditId = 1000;
    // The tab bar's selection (wParam = the tab picked).
    static constexpr UINT WM_EDITOR_TAB = WM_USER + 100;

    CEditColumn(CWnd* parent, int initialPage);

    // The quote board's pages by position, before the dialog is shown.
    void SetPages(const std::map<int, PageInfo>& pages);
    // After OK: every page's chosen columns become its column list.
    void ApplyColumns();

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    [[nodiscard]] const pxr9::quotes::ColumnEditModel& Model() const { return m_model; }
    [[nodiscard]] int CurrentPage() const { return m_currentPage; }
    [[nodiscard]] CListCtrl& ChosenList() { return m_chosenList; }
    [[nodiscard]] CListCtrl& AvailableList() { return m_availableList; }
    [[nodiscard]] CTabCtlBarEx& Tabs() { return m_tabs; }

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;

private:
    void CreateControls();
    void ShowPage(int page);
    void OnTabChanged(int tab);
    void OnAdd();
    void OnRemove();
    void OnUp();
    void OnDown();
    // Shows the outcome of a button: the lists again with the moved rows selected, or the refusal.
    void ShowResult(const pxr9::quotes::ColumnEditResult& result, CListCtrl& target);
    void EnableButtons(bool enable);
    [[nodiscard]] static std::vector<int> SelectedRows(const CListCtrl& list);
    static void Fill(CListCtrl& list, const std::vector<pxr9::quotes::ColumnChoice>& entries);
    [[nodiscard]] bool HasPage() const;
    [[nodiscard]] std::size_t PageIndex() const { return static_cast<std::size_t>(m_currentPage); }

    pxr9::quotes::ColumnEditModel m_model;
    int m_currentPage = 0;
    CTabCtlBarEx m_tabs;
    CListCtrl m_chosenList;
    CListCtrl m_availableList;
    CEdit m_nameEdit;
    CButton m_addButton;
    CButton m_removeButton;
    CButton m_upButton;
    CButton m_downButton;
    CButton m_okButton;
    CButton m_cancelButton;
    CFont m_font;
};
