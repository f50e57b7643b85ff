#pragma once
// CSkinEdit: an edit control in the skin's colours (background, text and frame), set by the owner.

#include "platform/gui/Edit.h"

class CSkinEdit : public CEdit
{
public:
    void SetColors(COLORREF background, COLORREF text, COLORREF frame);

private:
    void ApplyColors();

    COLORREF m_crBk = RGB(42, 42, 43);
    COLORREF m_crText = RGB(214, 214, 214);
    COLORREF m_crFrame = RGB(76, 76, 76);
};
