#pragma once
// The frame schemas of the gateway connection, one per channel and direction. Every payload is a
// head of fixed records, a 32-bit tail length and the tail (PayloadWriter.h); the schema checks that
// the head is complete and the tail length matches the frame, PayloadReader the rest.
//
// Trade channel, server to library: the commands of CommandDecoder, and CMD_USER_LOGIN2 (the login
// answer: CommandEnvelope + PXR9_USERLOGININFO).
// Trade channel, library to server: the requests (head records in RequestRecords.h).
// Market channel, server to library: CMD_MARKET_LOGIN (MarketLoginResult), CMD_PUSH_MESSAGE
// (PushMessageHead, the JSON text in the tail) and CMD_SERVER_HEARTBEAT (CommandEnvelope).
// Either channel, library to server: CMD_CLIENT_DATA (no head, the bytes in the tail).

#include "platform/net/FrameSchema.h"

#include <cstddef>
#include <cstdint>

namespace pxr9::qkconnect {

// The largest frame either side of the gateway connection accepts.
inline constexpr std::size_t kMaxGatewayFrameSize = 4u << 20;

[[nodiscard]] const net::FrameSchema& TradeClientBoundSchema();
[[nodiscard]] const net::FrameSchema& TradeServerBoundSchema();
[[nodiscard]] const net::FrameSchema& MarketClientBoundSchema();
[[nodiscard]] const net::FrameSchema& MarketServerBoundSchema();

// The record shape of a payload with a head of headSize bytes.
[[nodiscard]] net::RecordShape PayloadShape(std::size_t headSize);

} // namespace pxr9::qkconnect
