#pragma once
// The stand-in formula engine used until the real engine installs itself: every definition it is
// given must be a MovingAverageFormula, whose lines are plain moving averages of the close. It
// loads and saves nothing.

#include "marketdata/FormulaEngine.h"

#include <vector>

namespace pxr9::marketdata {

class MovingAverageFormula final : public IFormulaDefinition
{
public:
    MovingAverageFormula(CString name, std::vector<int> periods, CString description = {}, int firstFlag = 0,
                         int secondFlag = 0);

    CString GetName() const override { return m_name; }
    CString GetDescription() const override { return m_description; }
    int GetFirstFlag() const override { return m_firstFlag; }
    int GetSecondFlag() const override { return m_secondFlag; }
    std::unique_ptr<IFormulaDefinition> Clone() const override;
    [[nodiscard]] const std::vector<int>& Periods() const { return m_periods; }

private:
    CString m_name;
    std::vector<int> m_periods;
    CString m_description;
    int m_firstFlag;
    int m_secondFlag;
};

class MovingAverageEngine final : public IFormulaEngine
{
public:
    int Compute(const FormulaComputeRequest& request, std::vector<FormulaOutputLine>& lines) override;
    void LoadFormulas(CKLineData&) override {}
    void SaveFormulas(const CKLineData&) override {}
};

} // namespace pxr9::marketdata
