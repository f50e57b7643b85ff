#pragma once
// The arithmetic of the floating-point spin control: its range and step, the integer position of
// the up-down control for a value, and the value one arrow click makes of the current one.

namespace pxr9::ui {

class NumSpinRange final
{
public:
    static constexpr int kMaxPositions = 0x7FFF;

    // Stores the values; with a non-zero step the position count becomes |(maximum - minimum) /
    // step| cut to an integer and limited to kMaxPositions. Answers whether the count changed
    // (false for a step of 0, which leaves it as it was).
    bool SetRangeAndStep(double minimum, double maximum, double step);
    // The up-down position of the value; none when minimum and maximum are equal (the position
    // is then never moved).
    [[nodiscard]] bool PositionOf(double value, int& position) const;
    // The value after `delta` clicks from `current`, held at the bound it passes (beyond a
    // tolerance of 1e-9 relative to the larger of the value and the bound).
    [[nodiscard]] double Step(double current, int delta) const;

    [[nodiscard]] double Minimum() const { return m_minimum; }
    [[nodiscard]] double Maximum() const { return m_maximum; }
    [[nodiscard]] double StepSize() const { return m_step; }
    [[nodiscard]] int PositionCount() const { return m_positions; }

private:
    double m_minimum = 0;
    double m_maximum = 100;
    double m_step = 1;
    int m_positions = 100;
};

} // namespace pxr9::ui
