#pragma once
// CTradeDataBase: the store that receives the trade server's decoded commands. The terminal's trade
// store derives from it and queues the commands; the session pushes each command on its own
// thread (then calls IQkConSessionHandler::OnCommandsQueued), the UI thread pops and dispatches.
// The session also hands the store the session values its answers carry, on its own thread, before
// it tells the handler of the answer; a store that keeps none of them leaves the setters as they are.

#include "outside/qkconnect/Command.h"

#include "platform/core/CString.h"

#include <cstdint>
#include <memory>

class CTradeDataBase
{
public:
    virtual ~CTradeDataBase() = default;

    // Takes a command; called on the session's thread.
    virtual void PushCommand(std::unique_ptr<pxr9::CCommand> command) = 0;
    // The oldest queued command, or null when none is queued; never blocks.
    virtual std::unique_ptr<pxr9::CCommand> PopCommand() = 0;

    // Session values of the answers, each set on the session's thread.
    // The trade login answer's session token.
    virtual void SetSessionText1(const CString& /*text*/) {}
    // The trade login answer's comment.
    virtual void SetSessionText4(const CString& /*text*/) {}
    // The trade login answer's login id.
    virtual void SetSessionValue(std::int32_t /*value*/) {}
    // The trade login answer's result byte (0 logged in).
    virtual void SetSessionFlagA(std::uint8_t /*flag*/) {}
    // The market channel's login result (0 logged in).
    virtual void SetSessionFlagB(std::uint8_t /*flag*/) {}
};
