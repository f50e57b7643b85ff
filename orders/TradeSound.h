#pragma once
// The sounds of the trade windows: the one way every trade window sounds. Before a sound its kind is
// recorded in the application messenger (the last trade sound); the sound plays only while the
// messenger's sound switch is on. The sound files are named after the event ("sound/deal_build.wav"
// beside the program); the default player plays them on the audio output without waiting
// (TradeSoundOutput). Tests hand in their own player. UI thread.

#include "platform/core/CString.h"

#include <functional>

namespace pxr9::orders {

// The kinds the messenger keeps (its last-sound field).
enum class TradeSoundKind
{
    DealOpened = 0,
    PositionClosed = 1,
    PendingOrderResult = 2,
    StopLevelsResult = 3,
    MarginWarning = 4,
};

// The kind's sound file, relative to the program folder.
[[nodiscard]] CString TradeSoundFile(TradeSoundKind kind);

// Plays the file at the full path.
using TradeSoundPlayer = std::function<void(const CString& path)>;

// Records the kind and plays its file when the sound switch is on.
void PlayTradeSound(TradeSoundKind kind);
// Replaces the player (an empty one restores the default); answers the previous one.
TradeSoundPlayer SetTradeSoundPlayer(TradeSoundPlayer player);

} // namespace pxr9::orders
