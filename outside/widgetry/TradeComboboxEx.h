#pragma once
// CTradeComboboxEx: the widget library's combo box of the trade dialogs (product, pending kind,
// expiry): a list of texts with item data, optionally read-only, shown flat in the trade skin when
// its skin is 1. A choice reaches the parent as WM_COMMAND with notification 1 (CBN_SELCHANGE).
// UI thread.

#include "platform/gui/ComboBox.h"

class CTradeComboboxEx final : public CComboBox
{
public:
    enum emSkin
    {
        kNoSkin = 0,
        kTradeSkin = 1,
    };

    // Skin 1 paints the field flat in the colours of SetSkinColours.
    void SetSkin(int skin);
    void SetSkinColours(COLORREF background, COLORREF text, COLORREF frame);
    // The list opens below the field (always the case here; kept for callers).
    void SetDropDown(BOOL dropDown) { m_bDropDown = dropDown; }
    // A read-only combo takes choices from its list only, never typed text.
    void SetReadOnly(BOOL readOnly) { m_bReadOnly = readOnly; }
    // Items keep the order they were inserted in unless sorting is on.
    void SetAutoSort(BOOL autoSort) { m_bAutoSort = autoSort; }
    // Inserts at the index (-1 appends; with sorting on, at the text's sorted place).
    int InsertString(int nIndex, LPCTSTR lpszString);

    [[nodiscard]] int GetSkin() const { return m_nSkin; }
    [[nodiscard]] BOOL IsReadOnly() const { return m_bReadOnly; }

private:
    void ApplySkin();

    int m_nSkin = kNoSkin;
    BOOL m_bDropDown = TRUE;
    BOOL m_bReadOnly = TRUE;
    BOOL m_bAutoSort = FALSE;
    COLORREF m_crBackground = RGB(42, 42, 43);
    COLORREF m_crText = RGB(238, 238, 238);
    COLORREF m_crFrame = RGB(76, 76, 76);
};
