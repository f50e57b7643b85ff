#pragma once
// Hands a data frame of the feed service to the matching operation of the terminal's callback.

#include "outside/barfetch/KDataInterface.h"
#include "platform/net/Frame.h"

namespace pxr9::barfetch {

// The frame has passed ClientBoundSchema(), so its record has the size its command needs.
// Returns false for the commands that are not data deliveries (LoginState, Error), which the
// connection handles itself.
bool DispatchDelivery(IKDataCallBack& callBack, const net::Frame& frame);

} // namespace pxr9::barfetch
