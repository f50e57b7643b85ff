/*
 * Stores the skin and colours and places inserted texts; both setters store first and then go
 * through ApplySkin, so either may be called first.
 */
#include "outside/widgetry/TradeComboboxEx.h"

void CTradeComboboxEx::SetSkin(int skin)
{
    m_nSkin = skin;
    ApplySkin();
}

void CTradeComboboxEx::SetSkinColours(COLORREF background, COLORREF text, COLORREF frame)
{
    m_crBackground = background;
    m_crText = text;
    m_crFrame = frame;
    ApplySkin();
}

int CTradeComboboxEx::InsertString(int nIndex, LPCTSTR lpszString)
{
    if (m_bAutoSort) {
        const CString text(lpszString);
        CString item;
        for (int i = 0; i < GetCount(); ++i) {
            GetLBText(i, item);
            // Strictly less, so a text equal to an existing item lands after it.
            if (text.Compare(item) < 0)
                return CComboBox::InsertString(i, lpszString);
        }
        return CComboBox::InsertString(-1, lpszString);
    }
    return CComboBox::InsertString(nIndex, lpszString);
}

void CTradeComboboxEx::ApplySkin()
{
    // Without a window the values are only stored; a setter has to run again after creation.
    if (GetSafeHwnd() == nullptr)
        return;
    SetFieldColours(m_nSkin == kTradeSkin ? std::optional(FieldColours{m_crBackground, m_crText, m_crFrame})
                                          : std::nullopt);
}
