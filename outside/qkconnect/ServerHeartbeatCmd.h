#pragma once
// CServerHeartbeatCmd: CMD_SERVER_HEARTBEAT, the trade server's answer to a keep-alive; it carries
// nothing but its envelope.

#include "outside/qkconnect/AckRecords.h"
#include "outside/qkconnect/Command.h"

namespace pxr9 {

class CServerHeartbeatCmd final : public CCommand
{
public:
    static constexpr std::size_t kHeadSize = qkconnect::kHeadSizeOf<qkconnect::CommandEnvelope>;

    explicit CServerHeartbeatCmd(std::uint16_t code, std::uint32_t sequence = 0) : CCommand(code, sequence) {}

private:
    bool DecodeContent(qkconnect::PayloadReader&) override { return true; }
};

} // namespace pxr9
