/*
 * Turns the session's callbacks into messages posted to one window, so a callback returns without
 * waiting for the dialog to act. Plain events carry the channel and a number in the message
 * itself, while texts, login records and JSON travel as heap objects handed over to
 * core::PostPayload. The callbacks share one flag: OnError sets it, and OnConnected or
 * StartAttempt clears it.
 */
#include "trading/session/SessionEventPoster.h"

#include "foundation/RunLog.h"
#include "outside/glossa/TextRes.h"
#include "trading/session/SessionMessages.h"

#include <memory>

namespace pxr9::trading::session {

namespace {

bool IsKnownChannel(int channel)
{
    return channel == 0 || channel == 1;
}

} // namespace

void SessionEventPoster::PostConnectResult(int channel, LPARAM failed)
{
    // The range test comes first because the choice below takes everything but 0 for the market
    // channel; a channel 2 would pass as channel 1.
    if (IsKnownChannel(channel))
        PostMessage(m_window, channel == 0 ? WM_TRADE_ONCONNECT : WM_MARKET_ONCONNECT, channel, failed);
}

void SessionEventPoster::OnConnected(int channel)
{
    // A connection ends the run of failures: the next failure is told again.
    m_errorShown = false;
    PostConnectResult(channel, 0);
}

void SessionEventPoster::OnConnectFailed(int channel)
{
    PostConnectResult(channel, 1);
}

void SessionEventPoster::OnDisconnected(int channel)
{
    if (IsKnownChannel(channel))
        PostMessage(m_window, channel == 0 ? WM_TRADE_ONDISCONNECT : WM_MARKET_ONDISCONNECT, channel, 0);
}

void SessionEventPoster::OnError(int code, const std::string& text)
{
    WriteRunLog(2, L"CBrasswickerDlg::OnError code=%d, %s", code, CString(text).GetString());
    // A server that keeps failing (a refused handshake every round) is told once per run of
    // failures; the rest are only logged.
    if (m_errorShown.exchange(true))
        return;
    auto message = std::make_unique<CString>();
    // The user sees the code in hexadecimal, the log in decimal: 26 is shown as 1a.
    message->Format(L"%s %x", CTextRes::GetInstance()->LoadStringW(12057).GetString(), static_cast<unsigned>(code));
    core::PostPayload(m_window, WM_TRADE_SHOWTEXT, 0, std::move(message));
}

void SessionEventPoster::OnLoginResult(int channel, BYTE result)
{
    // The result sits above the low byte, so 3 arrives as 0x300 and the receiver has to shift it
    // back.
    if (channel == 1)
        PostMessage(m_window, WM_MARKET_ONLOGIN, 1, static_cast<LPARAM>(result) << 8);
    else
        WriteRunLog(2, L"CBrasswickerDlg::OnLoginResult channel=%d ret=%d without a login record, ignored.", channel,
                    static_cast<int>(result));
}

void SessionEventPoster::OnDataReceived(int channel)
{
    if (IsKnownChannel(channel))
        PostMessage(m_window, WM_TRADE_RECEIVED, channel, 0);
}

void SessionEventPoster::OnCommandsQueued()
{
    PostMessage(m_window, WM_TRADE_COMMAND, 0, 0);
}

void SessionEventPoster::OnLoginInfo(BOOL, const PXR9_USERLOGININFO& info)
{
    // The record is copied because the message is handled after this callback has returned. The
    // success flag is not passed on.
    core::PostPayload(m_window, WM_TRADE_ONLOGIN, 0, std::make_unique<PXR9_USERLOGININFO>(info));
}

void SessionEventPoster::OnPushMessage(int kind, std::string json)
{
    core::PostPayload(m_window, WM_TRADE_PUSHMSG, static_cast<WPARAM>(kind),
                      std::make_unique<std::string>(std::move(json)));
}

} // namespace pxr9::trading::session
