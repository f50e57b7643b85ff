/*
 * Holds the process-wide formula engine pointer and the default engine behind it, which computes
 * simple moving averages of the close. GetFormulaEngine and SetFormulaEngine share the atomic
 * pointer, whose release/acquire pair lets a reading thread see an engine as it was set up before
 * being installed.
 */
#include "marketdata/MovingAverageEngine.h"

#include <atomic>

namespace pxr9::marketdata {
namespace {

// The error code of a definition the stand-in cannot evaluate.
constexpr int kNotMovingAverage = -1;

MovingAverageEngine g_standIn;
std::atomic<IFormulaEngine*> g_engine{&g_standIn};

} // namespace

IFormulaEngine& GetFormulaEngine()
{
    return *g_engine.load(std::memory_order_acquire);
}

void SetFormulaEngine(IFormulaEngine* engine)
{
    // Null brings the default engine back, so the pointer is never null. The engine is not owned
    // and must outlive its use.
    g_engine.store(engine ? engine : &g_standIn, std::memory_order_release);
}

MovingAverageFormula::MovingAverageFormula(CString name, std::vector<int> periods, CString description, int firstFlag,
                                           int secondFlag)
    : m_name(std::move(name))
    , m_periods(std::move(periods))
    , m_description(std::move(description))
    , m_firstFlag(firstFlag)
    , m_secondFlag(secondFlag)
{
}

std::unique_ptr<IFormulaDefinition> MovingAverageFormula::Clone() const
{
    return std::make_unique<MovingAverageFormula>(*this);
}

int MovingAverageEngine::Compute(const FormulaComputeRequest& request, std::vector<FormulaOutputLine>& lines)
{
    const auto* formula = dynamic_cast<const MovingAverageFormula*>(request.formula);
    if (!formula || !request.bars || request.endIndex < 0)
        return kNotMovingAverage;
    const int count = request.endIndex + 1;
    lines.clear();
    for (int period : formula->Periods())
    {
        FormulaOutputLine line;
        line.values.assign(static_cast<std::size_t>(count), 0.0);
        line.outputName.Format(L"MA%d", period);
        // Too few bars for this period: the line is still added, so lines match periods by
        // position, with an empty range (first index above last).
        if (period <= 0 || period > count)
        {
            line.firstIndex = count;
            line.lastIndex = count - 1;
            lines.push_back(std::move(line));
            continue;
        }
        // A sliding sum, one pass per period. Closes 1, 2, 3, 4 with period 2 give 0, 1.5, 2.5,
        // 3.5, valid from index 1.
        double sum = 0;
        for (int i = 0; i < count; ++i)
        {
            sum += request.bars[i].close;
            if (i >= period)
                sum -= request.bars[i - period].close;
            if (i >= period - 1)
                line.values[static_cast<std::size_t>(i)] = sum / period;
        }
        line.firstIndex = period - 1;
        line.lastIndex = count - 1;
        lines.push_back(std::move(line));
    }
    return 0;
}

} // namespace pxr9::marketdata
