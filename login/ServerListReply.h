#pragma once
// The server-list reply of the login: XML naming the user's trade gateways and market feeds,
//   <Result Code="AMS_OK"><Server Ip="..." Port="..." Type="QKGAMESVR"/>...</Result>
// (Type "QKGAMESVR", compared exactly, marks a trade server; any other type is a market server).
// ParseServerListReply reads it and, when both lists are there, stores them where the speed test and
// the trading module read them. Every file is replaced whole in one atomic step, so a failure never
// leaves a half-written list. UI thread (no process-wide locale is touched).

#include "platform/core/CString.h"

#include <cstdint>
#include <ctime>
#include <string_view>
#include <vector>

namespace pxr9::login {

enum ServerListResult : int
{
    kServerListStored = 0,      // both lists were non-empty and have been written
    kServerListUnknownUser = 1, // Code "AMS_NOT_FOUND_USER"
    kServerListFailed = 2,      // another Code
    kServerListNoTrade = 3,     // no Result element, or no trade server
    kServerListNoMarket = 4,    // trade servers but no market server
    kServerListNotWritten = 5,  // the lists could not be written (unsafe user name, file error)
};

enum class ServerListMode : int
{
    Backup = 0,  // the backup list: config/qksvrback.ini, both sections
    UserOwn = 1, // the user's own list: config/<user>/qksvr.ini with the download time
};

struct ServerListEntry
{
    CString host;
    int port = 0; // the attribute's leading digits, 0 when none
};

struct ServerLists
{
    ServerListResult result = kServerListNoTrade;
    std::vector<ServerListEntry> trade;
    std::vector<ServerListEntry> market;
};

// Reads the reply (UTF-8) without writing anything.
[[nodiscard]] ServerLists ReadServerListReply(std::string_view utf8);

// Reads the reply and stores the lists for the mode; `user` names the folder of the user's own list
// (a plain folder name) and `now` is the download time written with it.
[[nodiscard]] ServerListResult ParseServerListReply(std::string_view utf8, ServerListMode mode, const CString& user,
                                                    std::time_t now);

// The file the mode writes; empty for a user name that cannot be a folder.
[[nodiscard]] CString ServerListFile(ServerListMode mode, const CString& user);

} // namespace pxr9::login
