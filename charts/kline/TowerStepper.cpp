/*
 * Turns a run of bars into tower blocks, one Step call per bar in time order. A step compares the
 * bar's close with the far edge of the block before it, kept as anchor, turn and previousClose,
 * and picks a plain or a two-part block. A turn lasts one bar: the next step either confirms the
 * new trend or turns back at the same price.
 */
#include "charts/kline/TowerStepper.h"

#include <algorithm>

namespace pxr9::kline {

TowerBlock TowerStepper::Step(double open, double close, bool first)
{
    TowerState& s = m_state;
    int edge = close < open ? 1 : 0;
    // The two turned cases below compare with the old turn, which the next line overwrites.
    const double previousTurn = s.turn;
    s.turn = open;
    TowerBlockKind kind = TowerBlockKind::Rising;

    if (first) {
        s.anchor = open;
        s.turn = open;
        // Works because kTowerRising is 0 and kTowerFalling is 1, the same values as edge.
        s.trend = edge;
        kind = s.trend == kTowerRising ? TowerBlockKind::Rising : TowerBlockKind::Falling;
    } else {
        switch (s.trend) {
        case kTowerRising: {
            const double low = std::min(s.previousClose, s.anchor);
            s.anchor = std::max(s.previousClose, s.anchor);
            // After closes 12 and 11 with anchor 12, low is 11: a close of 9 turns down there,
            // giving 12 to 11 rising and 11 to 9 falling.
            if (close >= low) {
                kind = TowerBlockKind::Rising;
            } else {
                edge = 0;
                s.turn = low;
                s.trend = kTowerTurnedDown;
                kind = TowerBlockKind::TurnDown;
            }
            break;
        }
        case kTowerFalling: {
            const double high = std::max(s.previousClose, s.anchor);
            s.anchor = std::min(s.previousClose, s.anchor);
            if (high >= close) {
                kind = TowerBlockKind::Falling;
            } else {
                edge = 1;
                s.turn = high;
                s.trend = kTowerTurnedUp;
                kind = TowerBlockKind::TurnUp;
            }
            break;
        }
        case kTowerTurnedUp:
            s.anchor = s.previousClose;
            // The stored edge decides whether a close exactly on the turn price confirms the
            // trend: with 0 it does, with 1 it must go beyond.
            if ((s.edge == 0 && close >= previousTurn) || (s.edge == 1 && close > previousTurn)) {
                s.trend = kTowerRising;
                kind = TowerBlockKind::Rising;
            } else {
                edge = s.edge;
                s.turn = previousTurn;
                s.trend = kTowerTurnedDown;
                kind = TowerBlockKind::TurnDown;
            }
            break;
        default: // kTowerTurnedDown
            s.anchor = s.previousClose;
            if ((s.edge == 1 && previousTurn >= close) || (s.edge == 0 && previousTurn > close)) {
                s.trend = kTowerFalling;
                kind = TowerBlockKind::Falling;
            } else {
                edge = s.edge;
                s.turn = previousTurn;
                s.trend = kTowerTurnedUp;
                kind = TowerBlockKind::TurnUp;
            }
            break;
        }
    }
    const TowerBlock block{kind, s.anchor, s.turn, close, edge};
    // Stored last, since the cases above still read the previous bar's close and edge.
    s.previousClose = close;
    s.edge = edge;
    return block;
}

} // namespace pxr9::kline
