#pragma once
// CMySkinCheckBox: the base library's check box painted for the trade dialogs: the check picture
// left of the caption or at the right edge, the caption left-aligned in the text colour. A disabled
// box is greyed: painted through a veil of its background colour.

#include "outside/plinthkit/SkinCheckBox.h"

class CMySkinCheckBox : public CSkinCheckBox
{
protected:
    void OnPaint() override;
    void OnEnable(BOOL bEnable) override;

private:
    void VeilWithBackground(CDC& dc, const CRect& client) const;
};
