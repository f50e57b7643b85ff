#pragma once
// CKBWizard: the keyboard wizard's body: an upper-case edit box on top and a list below it that
// every change of the text refills with the type-ahead search (hot-key commands, indicator
// formulas, symbols). Up and Down move through the list with wrap-around, Enter or a double click
// confirm the selected row to the owner (the owner message, wParam 0, lParam 0), and an empty
// text hides the popup that holds the wizard.

#include "ui/CustomListCtrl.h"

#include "platform/gui/Edit.h"
#include "platform/gui/Font.h"
#include "platform/gui/Wnd.h"

class CKBWizard final : public CWnd
{
public:
    static constexpr UINT kEditId = 15001;
    static constexpr UINT kListId = 15000;
    static constexpr int kIdColumnWidth = 60;
    static constexpr int kEditHeight = 16;
    static constexpr int kListTop = 18;
    static constexpr COLORREF kBackground = RGB(127, 157, 185);

    // What a confirmed row stands for.
    static constexpr int kCommandKind = -1; // a hot-key command, or nothing selected
    static constexpr int kFormulaKind = 0;
    static constexpr int kSymbolKind = 1;

    BOOL Create(const RECT& rect, CWnd* parent, UINT id, HWND owner, UINT ownerMessage);
    using CWnd::Create;

    // Replaces the text (caret at its end, focus on the edit box), which runs the search.
    void SetText(const CString& text);
    [[nodiscard]] CString GetText() const;
    [[nodiscard]] int GetSelectedKind() const;
    // The selected row's code id (symbols) or 0.
    [[nodiscard]] int GetSelectedData() const;
    // The selected command's or formula's name; empty for symbols and without a selection.
    [[nodiscard]] CString GetSelectedCaption() const;

    [[nodiscard]] CEdit& GetEdit() { return m_edit; }
    [[nodiscard]] CCustomListCtrl& GetList() { return m_list; }

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnDestroy() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
    void Search();
    void MoveSelection(int step);
    void Select(int row);
    [[nodiscard]] int SelectedRow() const;
    void Confirm();

    CEdit m_edit;
    CCustomListCtrl m_list;
    CFont m_font;
    HWND m_owner = nullptr;
    UINT m_ownerMessage = 0;
};
