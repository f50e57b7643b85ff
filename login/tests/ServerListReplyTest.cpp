// The server-list reply: the result codes, the exact type test, the order and numbering of the
// written lists, replacement of an older file, and a user name that cannot be a folder.

#include "login/ServerListReply.h"
#include "login/ServerListRequest.h"

#include "testsupport/TempProgramFolder.h"

#include <gtest/gtest.h>

namespace pxr9::login {
namespace {

using core::testing::TempProgramFolder;

// Feeds server-list replies to the reader and the writer and compares the result codes and the
// exact text of the files. ReadServerListReply only sorts the servers into trade and market lists,
// while ParseServerListReply also writes them: to the user's own folder in UserOwn mode, to one
// shared file in Backup mode. A TempProgramFolder has to exist before a list is written, since the
// files go into the program folder. This reply mixes both kinds of server, so that sorting and
// numbering can be seen. The last test covers the address the list is requested from.
constexpr const char* kBothLists = R"(<?xml version="1.0"?><Result Code="AMS_OK">)"
                                   R"(<Server Ip="10.0.0.1" Port="18001" Type="QKGAMESVR"/>)"
                                   R"(<Server Ip="10.0.0.9" Port="19003x" Type="qkgamesvr"/>)"
                                   R"(<Server Ip="10.0.0.2" Port="18002" Type="QKGAMESVR"/>)"
                                   R"(<Server Ip="10.0.0.3" Port="" Type="QKSTOCKSVR"/></Result>)";

TEST(ServerListReply, ResultCodesFollowTheReply)
{
    struct Case
    {
        const char* what;
        const char* xml;
        ServerListResult expected;
    };
    // The result code is tested before the servers: AMS_BUSY fails although a server is named.
    // After that a missing trade list is reported before a missing market list, so a reply with no
    // servers at all gives kServerListNoTrade.
    const Case cases[] = {
        {"both lists", kBothLists, kServerListStored},
        {"unknown user", R"(<Result Code="AMS_NOT_FOUND_USER"/>)", kServerListUnknownUser},
        {"other code", R"(<Result Code="AMS_BUSY"><Server Ip="a" Port="1" Type="QKGAMESVR"/></Result>)",
         kServerListFailed},
        {"no Result", R"(<Other/>)", kServerListNoTrade},
        {"not XML", "{\"code\":1}", kServerListNoTrade},
        {"empty", "", kServerListNoTrade},
        {"no servers", R"(<Result Code="AMS_OK"></Result>)", kServerListNoTrade},
        {"trade only", R"(<Result Code="AMS_OK"><Server Ip="a" Port="1" Type="QKGAMESVR"/></Result>)",
         kServerListNoMarket},
        {"market only", R"(<Result Code="AMS_OK"><Server Ip="a" Port="1" Type="X"/></Result>)", kServerListNoTrade},
    };
    TempProgramFolder folder("pxr9-serverlist");
    for (const Case& c : cases) {
        // Removes the file stored by an earlier row, as the check below would otherwise blame it
        // on this one.
        std::filesystem::remove(folder.Path("config/qksvrback.ini"));
        EXPECT_EQ(ReadServerListReply(c.xml).result, c.expected) << c.what;
        // Reading alone and reading with writing must come to the same result for the same reply.
        EXPECT_EQ(ParseServerListReply(c.xml, ServerListMode::Backup, L"", 0), c.expected) << c.what;
        if (c.expected != kServerListStored) {
            EXPECT_FALSE(std::filesystem::exists(folder.Path("config/qksvrback.ini"))) << c.what << " wrote a file";
        }
    }
}

TEST(ServerListReply, TypeIsComparedExactlyAndPortsReadTheirLeadingDigits)
{
    const ServerLists lists = ReadServerListReply(kBothLists);
    // Only the exact type QKGAMESVR makes a trade server. The other two of the four, one in lower
    // case and one of another type, fall to the market list.
    ASSERT_EQ(lists.trade.size(), 2u);
    ASSERT_EQ(lists.market.size(), 2u);
    EXPECT_EQ(lists.market[0].host, CString(L"10.0.0.9")) << "a lower-case type is a market server";
    // "19003x" is read up to its first non-digit; the empty port of the next server gives 0 and
    // does not drop the server.
    EXPECT_EQ(lists.market[0].port, 19003);
    EXPECT_EQ(lists.market[1].port, 0);
}

TEST(ServerListReply, UserListIsWrittenInReplyOrderAndReplacesTheOldFile)
{
    TempProgramFolder folder("pxr9-serverlist");
    // The old file has more hosts than the new list and a foreign section. Had the new values been
    // merged into it, host5 and [Other] would survive.
    folder.Write("config/8001/qksvr.ini", "[QKGAMESVR]\r\ncount=5\r\nhost5=old\r\n[Other]\r\nkey=1\r\n");
    ASSERT_EQ(ParseServerListReply(kBothLists, ServerListMode::UserOwn, L"8001", 1700000000), kServerListStored);
    // Each section counts from 1 on its own, whatever stood between its servers in the reply.
    // Trade hosts are written as host1, host2 and market hosts as IP1, IP2; the last argument of
    // the call becomes the download time.
    EXPECT_EQ(folder.Read("config/8001/qksvr.ini"),
              "[QKGAMESVR]\r\ncount=2\r\nhost1=10.0.0.1\r\nport1=18001\r\nhost2=10.0.0.2\r\nport2=18002\r\n"
              "[stocksvr]\r\ncount=2\r\nIP1=10.0.0.9\r\nport1=19003\r\nIP2=10.0.0.3\r\nport2=0\r\n"
              "[LastDownTime]\r\nTime=1700000000\r\n");
    // Storing a user's list also creates the two account folders beside it.
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path("config/8001/real")));
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path("config/8001/demo")));
}

// A host is written on its own line: one whose text would break the line (and so add keys of the
// reply's choosing) is left out, as if the reply had not named it.
TEST(ServerListReply, AHostThatWouldBreakItsLineIsLeftOut)
{
    TempProgramFolder folder("pxr9-serverlist");
    struct Case
    {
        const char* what;
        const char* host;
    };
    // The escaped forms turn into control characters only when the XML is decoded, so the host has
    // to be judged after parsing and not in the raw reply.
    const Case cases[] = {
        {"escaped line break", "10.0.0.7&#13;&#10;host1=10.6.6.6"},
        {"escaped line feed", "10.0.0.7&#10;count=9"},
        {"raw line feed", "10.0.0.7\ncount=9"},
        {"tab", "10.0.0.7&#9;"},
    };
    for (const Case& c : cases) {
        const std::string host = c.host;
        const std::string xml = // the bad host names a server of each list

            std::string(R"(<Result Code="AMS_OK"><Server Ip=")") + host +
            R"(" Port="18009" Type="QKGAMESVR"/><Server Ip="10.0.0.1" Port="18001" Type="QKGAMESVR"/>)"
            R"(<Server Ip=")" +
            host + R"(" Port="19009" Type="X"/><Server Ip="10.0.0.3" Port="19001" Type="X"/></Result>)";
        ASSERT_EQ(ParseServerListReply(xml, ServerListMode::UserOwn, L"8001", 7), kServerListStored) << c.what;
        // The bad host comes first in both lists, yet the good one is written as number 1 with
        // count=1: numbers are given after the bad hosts are left out, so no gap appears.
        EXPECT_EQ(folder.Read("config/8001/qksvr.ini"),
                  "[QKGAMESVR]\r\ncount=1\r\nhost1=10.0.0.1\r\nport1=18001\r\n"
                  "[stocksvr]\r\ncount=1\r\nIP1=10.0.0.3\r\nport1=19001\r\n[LastDownTime]\r\nTime=7\r\n")
            << c.what;
    }
    // A reply whose only trade server cannot be written has no trade server.
    EXPECT_EQ(ParseServerListReply(R"(<Result Code="AMS_OK"><Server Ip="a&#10;b" Port="1" Type="QKGAMESVR"/>)"
                                   R"(<Server Ip="c" Port="2" Type="X"/></Result>)",
                                   ServerListMode::Backup, L"", 0),
              kServerListNoTrade);
}

TEST(ServerListReply, BackupListHoldsBothSectionsWithoutTheDownloadTime)
{
    TempProgramFolder folder("pxr9-serverlist");
    std::filesystem::create_directories(folder.Path("config"));
    // A download time is passed here too, but this mode must not write it, as the last check
    // shows.
    ASSERT_EQ(ParseServerListReply(kBothLists, ServerListMode::Backup, L"", 5), kServerListStored);
    const std::string text = folder.Read("config/qksvrback.ini");
    EXPECT_NE(text.find("[QKGAMESVR]\r\ncount=2"), std::string::npos);
    EXPECT_NE(text.find("[stocksvr]\r\ncount=2"), std::string::npos);
    EXPECT_EQ(text.find("LastDownTime"), std::string::npos);
}

TEST(ServerListReply, AUserNameThatIsNoPlainFolderNameWritesNothing)
{
    TempProgramFolder folder("pxr9-serverlist");
    // An empty name, the parent folder and two names with a slash: each would lead somewhere other
    // than a folder of the user's own.
    for (const wchar_t* user : {L"", L"..", L"../../etc", L"a/b"}) {
        // The reply itself is good, so this code can only come from the name.
        EXPECT_EQ(ParseServerListReply(kBothLists, ServerListMode::UserOwn, user, 0), kServerListNotWritten);
        // The path function refuses the same names with an empty path, so a caller can test the
        // path before opening a file.
        EXPECT_TRUE(ServerListFile(ServerListMode::UserOwn, user).IsEmpty());
    }
    // Not even the config folder may appear, which shows that the name is judged before anything
    // is created.
    EXPECT_FALSE(std::filesystem::exists(folder.Path("config")));
}

} // namespace
} // namespace pxr9::login

namespace pxr9::login {
namespace {

TEST(ServerListUrl, TheAccountIsTheEncodedQueryValue)
{
    struct Case
    {
        const char* service;
        const wchar_t* account;
        const char* expected;
    };
    // The parameter is joined with '?' or, where the service address already has a query, with
    // '&'. The account is encoded as UTF-8 bytes, so the single character U+674E becomes
    // %E6%9D%8E; a space becomes '+', and even the dot is escaped.
    const Case cases[] = {
        {"https://broker.example/serverlist", L"80001", "https://broker.example/serverlist?user=80001"},
        // The account cannot add parameters or change the path.
        {"https://broker.example/serverlist", L"8 0&x=1/../",
         "https://broker.example/serverlist?user=8+0%26x%3D1%2F%2E%2E%2F"},
        {"https://broker.example/serverlist?company=1", L"80001",
         "https://broker.example/serverlist?company=1&user=80001"},
        {"https://broker.example/serverlist", L"\u674E", "https://broker.example/serverlist?user=%E6%9D%8E"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, ServerListUrl(c.service, c.account)) << c.expected;
}

} // namespace
} // namespace pxr9::login
