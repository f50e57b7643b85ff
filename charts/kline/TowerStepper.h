#pragma once
// The tower bar style: each bar becomes a block whose colour follows a trend that only turns when
// a close breaks the previous block's far edge. TowerStepper carries the trend from one bar to the
// next and says what block to draw; the painter only maps the block's prices to pixels. The state
// can be copied aside and restored, so a partial repaint starts at a later bar.

namespace pxr9::kline {

enum TowerTrend : int
{
    kTowerRising = 0,
    kTowerFalling = 1,
    kTowerTurnedDown = 2,
    kTowerTurnedUp = 3,
};

enum class TowerBlockKind
{
    Rising,   // anchor .. close in the rise fill
    Falling,  // anchor .. close in the fall fill
    TurnDown, // anchor .. turn in the rise fill, turn .. close in the fall fill
    TurnUp,   // anchor .. turn in the fall fill, turn .. close in the rise fill
};

struct TowerBlock
{
    TowerBlockKind kind = TowerBlockKind::Rising;
    double anchor = 0.0; // A
    double turn = 0.0;   // B, for the two-part blocks
    double close = 0.0;  // q
    int edge = 0;        // U: 1 when the shared edge belongs to the falling part
};

struct TowerState
{
    double anchor = 0.0;        // A
    double turn = 0.0;          // B
    double previousClose = 0.0; // C
    int trend = kTowerRising;   // S
    int edge = 0;               // P
};

class TowerStepper
{
public:
    // The block of the next bar; `first` starts a new tower at this bar.
    TowerBlock Step(double open, double close, bool first);

    [[nodiscard]] const TowerState& State() const { return m_state; }
    void Restore(const TowerState& state) { m_state = state; }

private:
    TowerState m_state;
};

} // namespace pxr9::kline
