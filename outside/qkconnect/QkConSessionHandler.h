#pragma once
// IQkConSessionHandler: the events of a CQkConSession. Every call comes on the session's own
// thread; a receiver that owns windows only posts a message from here. Channel 0 is the trade
// server, channel 1 the market/message server.

#include "outside/qkconnect/AccountRecords.h"
#include "platform/core/WinTypes.h"

#include <string>

namespace pxr9::qkconnect {

// Codes of OnError. The text of the error names the channel and the reason; it never holds a
// password or a session token.
enum QkErrorCode : int
{
    kErrorBadFrame = 1,          // a frame that is short, oversized, unknown or of the wrong size
    kErrorBadCommand = 2,        // a frame whose content does not decode
    kErrorTlsSetup = 3,          // the trusted certificate file could not be loaded
    kErrorTlsHandshake = 4,      // the server's certificate or name did not verify, or TLS failed
    kErrorProxy = 5,             // the proxy refused or broke the tunnel
    kErrorProxyNotSupported = 6, // a proxy kind other than none, HTTP and SOCKS5
    kErrorNoTradeStore = 7,      // a command arrived before SetTradeData; it was dropped
};

} // namespace pxr9::qkconnect

class IQkConSessionHandler
{
public:
    // The channel is connected (after the TLS handshake when enabled).
    virtual void OnConnected(int channel) = 0;
    // A Connect did not succeed (name lookup, refusal, proxy or TLS failure).
    virtual void OnConnectFailed(int channel) = 0;
    // A connected channel was closed by the server, by an I/O error or because it carried a bad
    // frame; not called for Disconnect and Close.
    virtual void OnDisconnected(int channel) = 0;
    // Something went wrong; code is a QkErrorCode. A bad frame is followed by OnDisconnected.
    virtual void OnError(int code, const std::string& text) = 0;
    // The market/message server answered the login line (result 0: logged in). Channel 0 reports
    // its login through OnLoginInfo only.
    virtual void OnLoginResult(int channel, BYTE result) = 0;
    // A frame arrived on the channel (before it is handled).
    virtual void OnDataReceived(int channel) = 0;
    // Commands were pushed into the trade store.
    virtual void OnCommandsQueued() = 0;
    // The trade server answered Login2; success is the record's result being 0. The record is
    // valid only during the call: copy what is needed.
    virtual void OnLoginInfo(BOOL success, const PXR9_USERLOGININFO& info) = 0;
    // A push message of the market/message server: its kind and its JSON text (UTF-8), handed
    // over to the receiver.
    virtual void OnPushMessage(int kind, std::string json) = 0;

protected:
    ~IQkConSessionHandler() = default;
};
