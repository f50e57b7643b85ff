#pragma once
// CNumSpinCtrl: an up-down control for floating-point values. Its buddy (an edit control) shows
// the value as text; each arrow click adds or subtracts the step from the buddy's value, held
// within the range. The up-down control's own integer position follows the value as closely as
// its 0..32767 positions allow.

#include "platform/gui/SpinButtonCtrl.h"
#include "ui/NumSpinRange.h"

class CNumSpinCtrl : public CSpinButtonCtrl
{
public:
    void SetRangeAndStep(double minimum, double maximum, double step);
    // Writes the value into the buddy and moves the position to it.
    void SetValue(double value);
    // The leading number of the buddy's text; 0 without a buddy.
    [[nodiscard]] double GetValue() const;
    void SyncPosition(double value);
    void SetBuddyText(double value);
    [[nodiscard]] static CString ValueToText(double value);

    [[nodiscard]] const pxr9::ui::NumSpinRange& GetRange() const { return m_range; }

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void PreSubclassWindow() override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
    pxr9::ui::NumSpinRange m_range;
};
