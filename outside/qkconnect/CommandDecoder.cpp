/*
 * Turns a command code and its payload into a decoded command object. One table, built on first
 * use and sorted by code, gives for each code the head size and a function that creates the
 * matching class; the new object then reads the payload itself. An unknown code or a malformed
 * payload gives a null pointer and a reason in error. The list of known shapes is drawn from the
 * same table, so the two always agree.
 */
#include "outside/qkconnect/CommandDecoder.h"

#include "outside/qkconnect/CommandCodes.h"
#include "outside/qkconnect/GatewayCommands.h"

#include <algorithm>
#include <cstdio>
#include <functional>

namespace pxr9::qkconnect {
namespace {

// One table row; create is a plain function pointer, which works because the lambda in Entry
// captures nothing.
struct CommandEntry
{
    CommandShape shape;
    std::unique_ptr<CCommand> (*create)(std::uint16_t code);
};

// Command must offer kHeadSize and a constructor taking code and sequence. The sequence starts at
// 0 and is replaced by the envelope's when Decode runs.
template <typename Command>
CommandEntry Entry(std::uint16_t code)
{
    return {{code, Command::kHeadSize},
            [](std::uint16_t c) -> std::unique_ptr<CCommand> { return std::make_unique<Command>(c, 0u); }};
}

// The local static is built once, even when threads race for the first call, and is not changed
// afterwards, so pointers into it stay valid. Codes without a row, such as CMD_USER_LOGIN2 or
// CMD_PUSH_MESSAGE, are reported as unknown by DecodeCommand.
const std::vector<CommandEntry>& Entries()
{
    static const std::vector<CommandEntry> entries = [] {
        std::vector<CommandEntry> list = {
            Entry<CServerHeartbeatCmd>(CMD_SERVER_HEARTBEAT),
            Entry<CServerNotifySettlementCmd>(CMD_SERVER_NOTIFY_SETTLEMENT),
            Entry<CServerGetTimeCmd>(CMD_SERVER_GET_TIME),
            Entry<CSymbolAddAckCmd>(CMD_SYMBOL_ADD),
            Entry<CSymbolUpdateAckCmd>(CMD_SYMBOL_UPDATE),
            Entry<CSymbolDeleteCmd>(CMD_SYMBOL_DELETE),
            Entry<CGroupAddAckCmd>(CMD_GROUP_ADD),
            Entry<CGroupUpdateAckCmd>(CMD_GROUP_UPDATE),
            Entry<CGroupGetAckCmd>(CMD_GROUP_GET),
            Entry<CGroupSymbolListAckCmd>(CMD_GROUP_SYMBOL_LIST),
            Entry<CGroupTradeTimeListAckCmd>(CMD_GROUP_TRADETIME_LIST),
            Entry<CGroupListVersionAckCmd>(CMD_GROUP_LIST_VERSION),
            Entry<CSymbolMarginLevelAddAckCmd>(CMD_SYMBOL_MARGIN_LEVEL_ADD),
            Entry<CSymbolMarginLevelUpdateAckCmd>(CMD_SYMBOL_MARGIN_LEVEL_UPDATE),
            Entry<CSymbolMarginLevelDeleteAckCmd>(CMD_SYMBOL_MARGIN_LEVEL_DELETE),
            Entry<CSymbolListMarginLevelAckCmd>(CMD_SYMBOL_MARGIN_LEVEL_LIST),
            Entry<CSymbolMarginLevelBatchUpdateAckCmd>(CMD_SYMBOL_MARGIN_LEVEL_BATCH_UPDATE),
            Entry<CUserLogoutAckCmd>(CMD_USER_LOGOUT),
            Entry<CUserLoginInfoAckCmd>(CMD_USER_LOGIN_INFO),
            Entry<CUserAccountListAckCmd>(CMD_USER_ACCOUNT_LIST),
            Entry<CUserLogout2AckCmd>(CMD_USER_LOGOUT2),
            Entry<CUserForceLogoutCmd>(CMD_USER_FORCE_LOGOUT),
            Entry<CAccountUpdateAckCmd>(CMD_ACCOUNT_UPDATE),
            Entry<CAccountGetAckCmd>(CMD_ACCOUNT_GET),
            Entry<CPendOrderAckCmd>(CMD_ORDER_ADD),
            Entry<COrdersUpdateAckCmd>(CMD_ORDER_UPDATE),
            Entry<COrderDeleteCmd>(CMD_ORDER_DELETE),
            Entry<COrderListAckCmd>(CMD_ORDER_LIST),
            Entry<COrderCancelAckCmd>(CMD_ORDER_CANCEL),
            Entry<CDealAddAckCmd>(CMD_DEAL_ADD),
            Entry<CDealUpdateAckCmd>(CMD_DEAL_UPDATE),
            Entry<CDealTodayListAckCmd>(CMD_DEAL_TODAY_LIST),
            Entry<CPosAddAckCmd>(CMD_POSITION_ADD),
            Entry<CPosUpdateAckCmd>(CMD_POSITION_UPDATE),
            Entry<CPosListAckCmd>(CMD_POSITION_LIST),
            Entry<CPosHistoryListAckCmd>(CMD_POSITION_HISTORY_LIST),
            Entry<CHolidayAddAckCmd>(CMD_HOLIDAY_ADD),
            Entry<CHolidayUpdateAckCmd>(CMD_HOLIDAY_UPDATE),
            Entry<CHolidayGetAckCmd>(CMD_HOLIDAY_GET),
            Entry<CHolidayListAckCmd>(CMD_HOLIDAY_LIST),
            Entry<CTradeTimeAddAckCmd>(CMD_TRADETIME_ADD),
            Entry<CTradeTimeUpdateAckCmd>(CMD_TRADETIME_UPDATE),
            Entry<CTradeTimeDeleteCmd>(CMD_TRADETIME_DELETE),
            Entry<CTradeTimeGetAckCmd>(CMD_TRADETIME_GET),
            Entry<CTradeTimeListAckCmd>(CMD_TRADETIME_LIST),
            Entry<CCompanyGetCmd>(CMD_COMPANY_GET),
            Entry<CSimpleResponseCmd>(CMD_SIMPLE_RESPONSE),
        };
        // FindEntry's binary search needs ascending codes, and the rows above are not in that
        // order: 0x3207 stands before 0x1308.
        std::sort(list.begin(), list.end(),
                  [](const CommandEntry& a, const CommandEntry& b) { return a.shape.code < b.shape.code; });
        return list;
    }();
    return entries;
}

const CommandEntry* FindEntry(std::uint16_t code)
{
    const auto& entries = Entries();
    const auto found =
        std::lower_bound(entries.begin(), entries.end(), code,
                         [](const CommandEntry& entry, std::uint16_t c) { return entry.shape.code < c; });
    // lower_bound gives the first row not below the code, so the code must still be compared:
    // 0x1104 lands on 0x1201 and is rejected. A code above the last row, such as 0x5003, gives
    // end(), which must be tested before it is dereferenced.
    return found != entries.end() && found->shape.code == code ? &*found : nullptr;
}

// Pads to four hex digits, so 9 becomes 0x0009; the longest text has six characters and fits the
// buffer.
std::string CodeText(std::uint16_t code)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%04x", code);
    return text;
}

} // namespace

std::unique_ptr<CCommand> DecodeCommand(std::uint16_t code, std::span<const std::uint8_t> payload, std::string& error)
{
    const CommandEntry* entry = FindEntry(code);
    if (entry == nullptr) {
        error = "unknown command " + CodeText(code);
        return nullptr;
    }
    // The object exists before its payload is checked; on failure the unique_ptr destroys it, so a
    // half-read command does not reach the caller.
    std::unique_ptr<CCommand> command = entry->create(code);
    PayloadReader reader(payload, entry->shape.headSize);
    if (!command->Decode(reader)) {
        // error is written only on failure, so callers should test the returned pointer and not
        // the text.
        error = "malformed command " + CodeText(code) + ": " + reader.Error();
        return nullptr;
    }
    return command;
}

const std::vector<CommandShape>& KnownCommandShapes()
{
    // Copied once from the sorted table, so the shapes come in ascending code order.
    static const std::vector<CommandShape> shapes = [] {
        std::vector<CommandShape> list;
        for (const CommandEntry& entry : Entries())
            list.push_back(entry.shape);
        return list;
    }();
    return shapes;
}

} // namespace pxr9::qkconnect
