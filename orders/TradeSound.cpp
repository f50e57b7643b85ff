/*
 * Maps a trade event to its wav file and passes the full path to a replaceable player held in one
 * function-local static. PlayTradeSound and SetTradeSoundPlayer both reach that player through the
 * same reference, so a replacement takes effect from the next sound.
 */
#include "orders/TradeSound.h"

#include "foundation/AppMessenger.h"
#include "orders/TradeSoundOutput.h"
#include "platform/core/Paths.h"

namespace pxr9::orders {

namespace {

void PlayOnAudioOutput(const CString& path)
{
    // Kept between calls because the output remembers which failures it has already logged.
    static TradeSoundOutput output;
    output.Play(path);
}

TradeSoundPlayer& Player()
{
    static TradeSoundPlayer player = PlayOnAudioOutput;
    return player;
}

} // namespace

CString TradeSoundFile(TradeSoundKind kind)
{
    switch (kind) {
    case TradeSoundKind::DealOpened:
        return L"sound/deal_build.wav";
    case TradeSoundKind::PositionClosed:
        return L"sound/deal_close.wav";
    case TradeSoundKind::PendingOrderResult:
        return L"sound/pending_order.wav";
    case TradeSoundKind::StopLevelsResult:
        return L"sound/pl_set.wav";
    case TradeSoundKind::MarginWarning:
        return L"sound/margin_warn.wav";
    }
    return L"sound/deal_build.wav";
}

void PlayTradeSound(TradeSoundKind kind)
{
    CAppMessenger* messenger = GetAppMessenger();
    messenger->m_nLastSoundKind = static_cast<int>(kind);
    if (messenger->m_nSoundEnabled != 0)
        Player()(GetAppDir() + TradeSoundFile(kind));
}

TradeSoundPlayer SetTradeSoundPlayer(TradeSoundPlayer player)
{
    TradeSoundPlayer previous = Player();
    // Calling an empty std::function would throw, so the default takes its place.
    Player() = player ? std::move(player) : TradeSoundPlayer(PlayOnAudioOutput);
    return previous;
}

} // namespace pxr9::orders
