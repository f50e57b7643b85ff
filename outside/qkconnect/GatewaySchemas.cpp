/*
 * Builds the frame schemas, a separate one for each channel and direction because one code can
 * have different heads each way: CMD_USER_LOGIN2 takes PXR9_USERLOGIN to the server and brings
 * back an envelope with PXR9_USERLOGININFO. PayloadShape turns each head size into a record shape,
 * and the accessors hand out references to schemas that live until the program ends.
 */
#include "outside/qkconnect/GatewaySchemas.h"

#include "outside/qkconnect/AccountRecords.h"
#include "outside/qkconnect/AckRecords.h"
#include "outside/qkconnect/CommandCodes.h"
#include "outside/qkconnect/CommandDecoder.h"
#include "outside/qkconnect/PayloadReader.h"
#include "outside/qkconnect/RequestRecords.h"
#include "platform/net/Frame.h"

namespace pxr9::qkconnect {

net::RecordShape PayloadShape(std::size_t headSize)
{
    const auto head = static_cast<std::uint32_t>(headSize);
    // The head must leave room for the frame header and the 4 length bytes within the frame limit,
    // otherwise this unsigned subtraction wraps to a huge value.
    const auto maxTail = static_cast<std::uint32_t>(kMaxGatewayFrameSize - net::kFrameHeaderSize - head - 4);
    // The tail length directly follows the head and counts single bytes: after the 166-byte
    // PXR9_DATA_ORDER it sits at offset 166 and the tail begins at 170.
    return net::RecordShape::Counted(head + 4, head, net::RecordShape::CountWidth::Int32, 1, maxTail);
}

const net::FrameSchema& TradeClientBoundSchema()
{
    // Built once on the first call, even when threads make that call together.
    static const net::FrameSchema schema = [] {
        net::FrameSchema s;
        for (const CommandShape& shape : KnownCommandShapes())
            s.Add(shape.code, PayloadShape(shape.headSize));
        // KnownCommandShapes leaves out the login answer, so it needs its own entry.
        s.Add(CMD_USER_LOGIN2, PayloadShape(kHeadSizeOf<CommandEnvelope, PXR9_USERLOGININFO>));
        return s;
    }();
    return schema;
}

const net::FrameSchema& TradeServerBoundSchema()
{
    static const net::FrameSchema schema = [] {
        net::FrameSchema s;
        s.Add(CMD_USER_LOGIN2, PayloadShape(sizeof(PXR9_USERLOGIN)));
        s.Add(CMD_SERVER_HEARTBEAT, PayloadShape(sizeof(KeepAliveRequest)));
        s.Add(CMD_SERVER_GET_TIME, PayloadShape(sizeof(ServerTimeRequest)));
        // With no head, the payload starts with the tail length.
        s.Add(CMD_USER_LOGIN_INFO, PayloadShape(0));
        s.Add(CMD_USER_LOGOUT2, PayloadShape(sizeof(LogoutRequest)));
        for (const std::uint16_t list :
             {CMD_ORDER_LIST, CMD_POSITION_LIST, CMD_GROUP_SYMBOL_LIST, CMD_GROUP_TRADETIME_LIST,
              CMD_SYMBOL_MARGIN_LEVEL_LIST, CMD_SYMBOL_MARGIN_LEVEL_BATCH_UPDATE})
            s.Add(list, PayloadShape(sizeof(ListRequest)));
        s.Add(CMD_DEAL_TODAY_LIST, PayloadShape(sizeof(DealListRequest)));
        s.Add(CMD_ORDER_ADD, PayloadShape(sizeof(PXR9_DATA_ORDER)));
        s.Add(CMD_ORDER_UPDATE, PayloadShape(sizeof(PXR9_DATA_ORDER)));
        s.Add(CMD_ORDER_CANCEL, PayloadShape(sizeof(CancelOrderRequest)));
        s.Add(CMD_POSITION_UPDATE, PayloadShape(sizeof(PositionUpdateRequest)));
        s.Add(CMD_CLIENT_DATA, PayloadShape(0));
        return s;
    }();
    return schema;
}

const net::FrameSchema& MarketClientBoundSchema()
{
    static const net::FrameSchema schema = [] {
        net::FrameSchema s;
        s.Add(CMD_MARKET_LOGIN, PayloadShape(sizeof(MarketLoginResult)));
        s.Add(CMD_PUSH_MESSAGE, PayloadShape(sizeof(PushMessageHead)));
        s.Add(CMD_SERVER_HEARTBEAT, PayloadShape(sizeof(CommandEnvelope)));
        return s;
    }();
    return schema;
}

const net::FrameSchema& MarketServerBoundSchema()
{
    static const net::FrameSchema schema = [] {
        net::FrameSchema s;
        s.Add(CMD_CLIENT_DATA, PayloadShape(0));
        return s;
    }();
    return schema;
}

} // namespace pxr9::qkconnect
