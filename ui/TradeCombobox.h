#pragma once
// CTradeCombobox: the combo box of the trade windows, with an optional flat skin and an optional
// numeric filter on its edit field. Changes reach the owner by a posted message or, when a handler
// is set, through ITradeComboboxMessageHandler instead.

#include "platform/gui/ComboBox.h"
#include "ui/TradeComboFilter.h"

class CDC;

class ITradeComboboxMessageHandler
{
public:
    virtual void OnComboChanged(UINT controlId) = 0;
    virtual void OnComboKillFocus(UINT controlId) = 0;

protected:
    ~ITradeComboboxMessageHandler() = default;
};

class CTradeCombobox : public CComboBox
{
public:
    CTradeCombobox();
    ~CTradeCombobox() override;

    void SetColors(COLORREF background, COLORREF text, COLORREF frame);
    // Shows the last accepted text again.
    void RestoreText();
    [[nodiscard]] bool IsCharAllowed(wchar_t character) const;
    // Turns the flat skin on or off (colours from SetColors).
    void SetSkinned(bool skinned);
    [[nodiscard]] const CString& GetLastAcceptedText() const { return m_strLastText; }
    // The text a refused edit falls back to, for an owner that puts a text in itself.
    void SetLastAcceptedText(const CString& text) { m_strLastText = text; }

    // A downward triangle in the rectangle, filled and framed one pixel wide.
    static void DrawArrow(CDC& dc, const CRect& rect, COLORREF fill, COLORREF frame);

    // Set by the owner.
    pxr9::ui::TradeComboRules m_rules;
    UINT m_nChangeMessage = 0;
    ITradeComboboxMessageHandler* m_pHandler = nullptr;
    bool m_bClickable = true;

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void OnKillFocus(CWnd* pNewWnd) override;

private:
    void OnEditChange();
    void Refresh();
    // Answers whether the parent should see the notification too.
    bool OnSelectionChange();
    void Notify();
    void ShowText(const CString& text);
    void Reject();
    void ApplySkin();

    CString m_strLastText;
    bool m_bSettingText = false;
    bool m_bSkinned = false;
    COLORREF m_crText = RGB(255, 255, 255);
    COLORREF m_crBackground = RGB(42, 42, 43);
    COLORREF m_crFrame = RGB(76, 76, 76);
};
