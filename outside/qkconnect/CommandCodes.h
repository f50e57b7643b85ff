#pragma once
// The 16-bit command codes of the gateway connection. On the trade channel a request and the
// server's answer to it share a code (the direction tells them apart): the library sends
// CMD_USER_LOGIN2 with a PXR9_USERLOGIN and the server answers CMD_USER_LOGIN2 with a
// PXR9_USERLOGININFO, and so on. CMD_CLIENT_DATA, CMD_MARKET_LOGIN and CMD_PUSH_MESSAGE belong to
// the market/message channel (and CMD_CLIENT_DATA may be sent on either channel).

#include <cstdint>

namespace pxr9 {

inline constexpr std::uint16_t CMD_SERVER_HEARTBEAT = 0x1009;
inline constexpr std::uint16_t CMD_SERVER_NOTIFY_SETTLEMENT = 0x100c;
inline constexpr std::uint16_t CMD_SERVER_GET_TIME = 0x100d;
inline constexpr std::uint16_t CMD_SYMBOL_ADD = 0x1101;
inline constexpr std::uint16_t CMD_SYMBOL_UPDATE = 0x1102;
inline constexpr std::uint16_t CMD_SYMBOL_DELETE = 0x1103;
inline constexpr std::uint16_t CMD_GROUP_ADD = 0x1201;
inline constexpr std::uint16_t CMD_GROUP_UPDATE = 0x1202;
inline constexpr std::uint16_t CMD_GROUP_GET = 0x1204;
inline constexpr std::uint16_t CMD_GROUP_SYMBOL_LIST = 0x1208;
inline constexpr std::uint16_t CMD_GROUP_TRADETIME_LIST = 0x120c;
inline constexpr std::uint16_t CMD_GROUP_LIST_VERSION = 0x1218;
inline constexpr std::uint16_t CMD_SYMBOL_MARGIN_LEVEL_ADD = 0x1220;
inline constexpr std::uint16_t CMD_SYMBOL_MARGIN_LEVEL_UPDATE = 0x1221;
inline constexpr std::uint16_t CMD_SYMBOL_MARGIN_LEVEL_DELETE = 0x1222;
inline constexpr std::uint16_t CMD_SYMBOL_MARGIN_LEVEL_LIST = 0x1224;
inline constexpr std::uint16_t CMD_SYMBOL_MARGIN_LEVEL_BATCH_UPDATE = 0x3207;
inline constexpr std::uint16_t CMD_USER_LOGIN = 0x1307;
inline constexpr std::uint16_t CMD_USER_LOGOUT = 0x1308;
inline constexpr std::uint16_t CMD_USER_LOGIN_INFO = 0x1309;
inline constexpr std::uint16_t CMD_USER_ACCOUNT_LIST = 0x130a;
inline constexpr std::uint16_t CMD_USER_LOGIN2 = 0x1314;
inline constexpr std::uint16_t CMD_USER_LOGOUT2 = 0x1315;
inline constexpr std::uint16_t CMD_USER_FORCE_LOGOUT = 0x1316;
inline constexpr std::uint16_t CMD_ACCOUNT_UPDATE = 0x1402;
inline constexpr std::uint16_t CMD_ACCOUNT_GET = 0x1404;
inline constexpr std::uint16_t CMD_ORDER_ADD = 0x1701;
inline constexpr std::uint16_t CMD_ORDER_UPDATE = 0x1702;
inline constexpr std::uint16_t CMD_ORDER_DELETE = 0x1703;
inline constexpr std::uint16_t CMD_ORDER_LIST = 0x1705;
inline constexpr std::uint16_t CMD_ORDER_SYSTEM = 0x1708;
inline constexpr std::uint16_t CMD_ORDER_CANCEL = 0x1709;
inline constexpr std::uint16_t CMD_DEAL_ADD = 0x1801;
inline constexpr std::uint16_t CMD_DEAL_UPDATE = 0x1802;
inline constexpr std::uint16_t CMD_DEAL_TODAY_LIST = 0x1807;
inline constexpr std::uint16_t CMD_POSITION_ADD = 0x1901;
inline constexpr std::uint16_t CMD_POSITION_UPDATE = 0x1902;
inline constexpr std::uint16_t CMD_POSITION_LIST = 0x1905;
inline constexpr std::uint16_t CMD_POSITION_HISTORY_LIST = 0x1906;
inline constexpr std::uint16_t CMD_HOLIDAY_ADD = 0x1c01;
inline constexpr std::uint16_t CMD_HOLIDAY_UPDATE = 0x1c02;
inline constexpr std::uint16_t CMD_HOLIDAY_GET = 0x1c04;
inline constexpr std::uint16_t CMD_HOLIDAY_LIST = 0x1c05;
inline constexpr std::uint16_t CMD_TRADETIME_ADD = 0x1e01;
inline constexpr std::uint16_t CMD_TRADETIME_UPDATE = 0x1e02;
inline constexpr std::uint16_t CMD_TRADETIME_DELETE = 0x1e03;
inline constexpr std::uint16_t CMD_TRADETIME_GET = 0x1e04;
inline constexpr std::uint16_t CMD_TRADETIME_LIST = 0x1e05;
inline constexpr std::uint16_t CMD_COMPANY_GET = 0x2304;
inline constexpr std::uint16_t CMD_SIMPLE_RESPONSE = 0x4001;

// Bytes the terminal hands to SendData (the market channel's JSON login line).
inline constexpr std::uint16_t CMD_CLIENT_DATA = 0x5003;
// The market/message server's answer to the first login line (MarketLoginResult).
inline constexpr std::uint16_t CMD_MARKET_LOGIN = 0x5001;
// A push message of the market/message server (PushMessageHead and the JSON text).
inline constexpr std::uint16_t CMD_PUSH_MESSAGE = 0x5002;

} // namespace pxr9
