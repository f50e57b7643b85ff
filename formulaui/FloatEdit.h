#pragma once
// CFloatEdit: the number box of the formula dialogs. Typed keys pass only while they keep the
// text a signed decimal number (FloatEditRules.h); a refused key beeps. Pasted text is not
// filtered: the reader of the box checks it (ParseFloatText).

#include "platform/gui/Edit.h"

#include <functional>

class CFloatEdit : public CEdit
{
public:
    // What a refused key plays: the system's beep unless a test hands in its own.
    std::function<void()> m_refusedKeySound;

    CFloatEdit();

protected:
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
};
