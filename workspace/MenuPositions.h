#pragma once
// Where the top-level popups of the menu bar stand. The bar loads its popups in a fixed order; the
// chart submenu is not one of them: it is inserted right after the second popup while a chart page
// is the active pane and taken out again when another pane becomes active. Each of the eight
// entries holds one popup's position in the bar (-1: not in the bar); entry 2 is the chart submenu's.

#include <array>

namespace pxr9::workspace {

class MenuPositions final
{
public:
    static constexpr int kCount = 8;
    static constexpr int kChartEntry = 2;
    static constexpr int kTradeEntry = 3; // the trade popup, the bar's third
    static constexpr int kHelpEntry = 5;  // the Chinese bars' help popup, their fifth

    MenuPositions() { Reset(); }

    // The positions of a freshly loaded bar: 0, 1, -1, 2, 3, 4, 5, 6.
    void Reset();
    // The position of entry `entry` (0 .. 7); -1 for an entry out of range.
    [[nodiscard]] int At(int entry) const;
    [[nodiscard]] bool HasChartSubmenu() const { return m_positions[kChartEntry] >= 0; }
    [[nodiscard]] int ChartPosition() const { return m_positions[kChartEntry]; }
    // The chart submenu goes right after the second entry's popup: every entry behind that place
    // moves one on. Answers the chart submenu's position (the one it had when already inserted).
    int InsertChart();
    // The chart submenu leaves: every entry behind it moves one back. Answers its old position
    // (-1 when it was not inserted).
    int RemoveChart();

private:
    std::array<int, kCount> m_positions{};
};

} // namespace pxr9::workspace
