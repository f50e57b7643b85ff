// Feeds arbitrary payloads to the gateway record decoding: the trade server's commands (and the
// page buffers of the group lists they feed), the stored group lists, and the login answer. Every
// input must be decoded or refused without reading out of bounds, and every record must give back
// every text and list it took once it is destroyed.
//
// Input: byte 0 picks what to decode (0 a command, 1 a stored symbol list, 2 a stored trade-time
// list, 3 a login answer); for a command bytes 1 and 2 are its code (little-endian); the rest is
// the payload.

#include "outside/qkconnect/CommandDecoder.h"
#include "outside/qkconnect/GatewayCommands.h"
#include "outside/qkconnect/GatewaySchemas.h"
#include "outside/qkconnect/PayloadReader.h"

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

namespace {

using namespace pxr9;
using namespace pxr9::qkconnect;

std::size_t SlotsInUse()
{
    return RecordHandlePool<std::wstring>::Instance().SlotsInUse() +
           RecordHandlePool<std::vector<double>>::Instance().SlotsInUse();
}

void DecodeCommandPayload(std::uint16_t code, std::span<const std::uint8_t> payload)
{
    // What the session would see: the schema first, then the decoder.
    if (TradeClientBoundSchema().Check(code, payload) != net::FrameError::None)
        return;
    std::string error;
    std::unique_ptr<CCommand> command = DecodeCommand(code, payload, error);
    if (!command)
        return;
    if (command->GetCode() != code)
        std::abort();
    if (code == CMD_GROUP_SYMBOL_LIST && static_cast<CGroupSymbolListAckCmd&>(*command).Depack()) {
        CGroupSymbolListAckCmd stored;
        if (!stored.DecodeEx(CGroupSymbolListAckCmd::m_s_pList))
            std::abort(); // a buffer the pages built is always readable
    }
    CGroupSymbolListAckCmd::ResetBuf();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3)
        return 0;
    const std::size_t before = SlotsInUse();
    const std::span<const std::uint8_t> payload(data + 3, size - 3);
    switch (data[0] % 4) {
    case 0:
        DecodeCommandPayload(static_cast<std::uint16_t>(data[1] | (data[2] << 8)), payload);
        break;
    case 1: {
        CGroupSymbolListAckCmd stored;
        stored.DecodeEx(payload);
        break;
    }
    case 2: {
        CGroupTradeTimeListAckCmd stored;
        stored.DecodeEx(payload);
        break;
    }
    default: {
        CommandEnvelope envelope;
        PXR9_USERLOGININFO info;
        std::string error;
        DecodePayload(payload, error, envelope, info);
        break;
    }
    }
    if (SlotsInUse() != before)
        std::abort();
    return 0;
}
