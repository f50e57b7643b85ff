#pragma once
// How the desk's sessions (trade, market/message) start reading their connection. Runs on the
// service's thread.

#include "platform/net/FrameConnection.h"
#include "sim/lib/SimLog.h"
#include "sim/lib/TradeDesk.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace pxr9::sim::detail {

// Logs the new connection under the channel's name ("trade", "market") and starts reading it: each
// frame goes to the session's frame handler; when the connection closes, the reason is logged and
// the desk is told. The session is held weakly: what arrives after it is gone is ignored.
template <typename Session>
void StartDeskConnection(net::FrameConnection& connection, std::weak_ptr<Session> session,
                         void (Session::*onFrame)(const net::Frame&), std::string channel, std::uint64_t id,
                         TradeDesk& desk)
{
    SimLog(channel + ": connection " + std::to_string(id) + " from " + connection.RemoteAddress());
    connection.Start(
        [session, onFrame](const net::Frame& frame) {
            if (auto self = session.lock())
                ((*self).*onFrame)(frame);
        },
        [session, channel = std::move(channel), id, &desk](const net::CloseReason& reason) {
            if (auto self = session.lock()) {
                SimLog(channel + ": connection " + std::to_string(id) + " closed: " + reason.text);
                desk.OnClosed(*self);
            }
        });
}

} // namespace pxr9::sim::detail
