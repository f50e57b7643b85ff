#include "orders/TradeSound.h"

#include "foundation/AppMessenger.h"
#include "platform/core/Paths.h"

#include <QApplication>

#include <cstdio>

namespace pxr9::orders {

namespace {

void PlayAlert(const CString&)
{
    QApplication::beep();
}

TradeSoundPlayer& Player()
{
    static TradeSoundPlayer player = PlayAlert;
    return player;
}

const wchar_t* SoundFile(TradeSoundKind kind)
{
    switch (kind) {
    case TradeSoundKind::DealOpened:
        return L"deal_build.wav";
    case TradeSoundKind::PositionClosed:
        return L"deal_close.wav";
    case TradeSoundKind::PendingOrderResult:
        return L"pending_order.wav";
    case TradeSoundKind::StopLevelsResult:
        return L"pl_set.wav";
    case TradeSoundKind::MarginWarning:
        return L"margin_warn.wav";
    }
    return L"deal_build.wav";
}

} // namespace

void PlayTradeSound(TradeSoundKind kind)
{
    std::printf("play %d\n", static_cast<int>(kind));
    CAppMessenger* messenger = GetAppMessenger();
    messenger->m_nLastSoundKind = static_cast<int>(kind);
    if (messenger->m_nSoundEnabled != 0)
        Player()(GetAppDir() + L"sound/" + SoundFile(kind));
}

TradeSoundPlayer SetTradeSoundPlayer(TradeSoundPlayer player)
{
    TradeSoundPlayer previous = Player();
    Player() = player ? std::move(player) : TradeSoundPlayer(PlayAlert);
    return previous;
}

} // namespace pxr9::orders
