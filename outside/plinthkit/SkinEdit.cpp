/*
 * Stores an edit field's three colours and passes them to the base class together.
 */
#include "outside/plinthkit/SkinEdit.h"

void CSkinEdit::SetColors(COLORREF background, COLORREF text, COLORREF frame)
{
    m_crBk = background;
    m_crText = text;
    m_crFrame = frame;
    ApplyColors();
}

void CSkinEdit::ApplyColors()
{
    SetFieldColours(FieldColours{m_crBk, m_crText, m_crFrame});
}
