/*
 * Converts between floating-point values and up-down positions, and steps a value within its
 * bounds. PositionOf scales by the count that SetRangeAndStep computed.
 */
#include "ui/NumSpinRange.h"

#include <algorithm>
#include <cmath>

namespace pxr9::ui {
namespace {
constexpr double kTolerance = 1e-9;

double ToleranceFor(double value, double bound)
{
    // With a bound of 1000000 the tolerance is 0.001; near zero it stays at 1e-9.
    return std::max(kTolerance, std::fabs(std::max(value, bound)) * kTolerance);
}
} // namespace

bool NumSpinRange::SetRangeAndStep(double minimum, double maximum, double step)
{
    m_minimum = minimum;
    m_maximum = maximum;
    m_step = step;
    if (step == 0) {
        return false;
    }
    const double count = std::fabs((maximum - minimum) / step);
    // Compared as double before the cast, so a huge count cannot overflow int. 0 to 10 by 0.25
    // gives 40 positions.
    m_positions = count >= kMaxPositions ? kMaxPositions : static_cast<int>(count);
    return true;
}

bool NumSpinRange::PositionOf(double value, int& position) const
{
    if (m_maximum == m_minimum) {
        return false;
    }
    if (value < m_minimum) {
        position = 0;
    } else if (value > m_maximum) {
        position = m_positions;
    } else {
        // Adding 0.5 rounds to the nearest position: 2.6 in 0 to 10 with 40 positions is 10.4, so
        // 10.
        position = static_cast<int>((value - m_minimum) / (m_maximum - m_minimum) * m_positions + 0.5);
    }
    return true;
}

double NumSpinRange::Step(double current, int delta) const
{
    double value = current + delta * m_step;
    // Only the bound in the direction of the step is tested.
    if (delta < 0) {
        if (m_minimum - value > ToleranceFor(value, m_minimum)) {
            value = m_minimum;
        }
    } else if (value - m_maximum > ToleranceFor(value, m_maximum)) {
        value = m_maximum;
    }
    return value;
}

} // namespace pxr9::ui
