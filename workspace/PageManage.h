#pragma once
// CPageManage: the modal dialog in which the user works on the main view's page list. Save mode
// (command 33205, the new-page prompt) saves the current page under a new or an existing name;
// manage mode (33206) reorders and deletes pages. Both modes mark the start page (the page the
// main view opens after the next login). Item 0 of the list is the system page; the other items
// are the entries of the main view's page list, which the dialog changes in place. Saving and
// deleting reach the store at once; a new order is applied when manage mode closes with its first
// button. UI thread only.

#include "outside/stashbook/StashbookTypes.h"
#include "platform/gui/Button.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/Edit.h"
#include "platform/gui/Font.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/Static.h"

#include <list>

class CMainView;

class CPageManage final : public CDialog
{
public:
    static constexpr UINT kTemplateId = 162;
    static constexpr UINT IDC_PAGE_LIST = 998;
    static constexpr UINT IDC_PAGE_NAME = 997;
    static constexpr UINT IDC_MOVE_UP = 996;
    static constexpr UINT IDC_MOVE_DOWN = 1012;
    static constexpr UINT IDC_DELETE = 1008;
    static constexpr UINT IDC_NAME_LABEL = 1049;
    static constexpr UINT IDC_LIST_LABEL = 1050;
    static constexpr UINT IDC_SET_START = 2017;

    explicit CPageManage(CWnd* parent);

    BOOL OnInitDialog() override;

    // The list's entries in display order (item 0 first).
    [[nodiscard]] std::vector<_LayoutInfo*> Entries() const;
    [[nodiscard]] CListBox& PageListBox() { return m_list; }
    [[nodiscard]] CEdit& NameEdit() { return m_nameEdit; }
    void MoveUp();
    void MoveDown();
    void DeleteSelected();
    void SetStartPage();
    // Button 1: save (save mode) or apply the order (manage mode); the dialog ends on success.
    void Finish();

    CString m_strPageName;
    std::list<_LayoutInfo> m_newOrder;
    int m_nSaveMode = 1;
    int m_bFromPrompt = 0;
    CMainView* m_pMainView = nullptr;
    _LayoutInfo m_systemPage;

protected:
    void OnOK() override;
    void OnPaint() override;
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;

private:
    void CreateControls();
    void OnSelectionChanged();
    void Swap(int first, int second);
    // The name check before every save; false (and the refusal shown) when it fails.
    bool CheckName(const CString& name);
    bool Overwrite(const CString& oldName, const CString& newName);
    bool SaveAsNew(const CString& name);
    void FinishSave();
    void FinishManage();
    int Refuse(UINT textId);
    int Ask(const CString& question, UINT flags);

    CListBox m_list;
    CEdit m_nameEdit;
    CStatic m_nameLabel;
    CStatic m_listLabel;
    CButton m_okButton;
    CButton m_cancelButton;
    CButton m_upButton;
    CButton m_downButton;
    CButton m_deleteButton;
    CButton m_startButton;
    CFont m_font;
};
