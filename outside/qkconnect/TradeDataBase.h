#pragma once
// CTradeDataBase: the store that receives the trade server's decoded commands. The terminal's trade
// store derives from it and queues the commands; the session pushes each command on its own
// thread (then calls IQkConSessionHandler::OnCommandsQueued), the UI thread pops and dispatches.

#include "outside/qkconnect/Command.h"

#include <memory>

class CTradeDataBase
{
public:
    virtual ~CTradeDataBase() = default;

    // Takes a command; called on the session's thread.
    virtual void PushCommand(std::unique_ptr<pxr9::CCommand> command) = 0;
    // The oldest queued command, or null when none is queued; never blocks.
    virtual std::unique_ptr<pxr9::CCommand> PopCommand() = 0;
};
