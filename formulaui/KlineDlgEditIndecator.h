#pragma once
// CKlineDlgEditIndecator: the formula editor as the formula manager and the chart page open it,
// with every caption and label in the current language. Behaviour is the base class's.

#include "formulaui/KlineDlgEditScreenStock.h"

class CKlineDlgEditIndecator final : public CKlineDlgEditScreenStock
{
public:
    using CKlineDlgEditScreenStock::CKlineDlgEditScreenStock;

protected:
    void SetCaptions() override;
    [[nodiscard]] CString PageCaption(int page) const override;
};
