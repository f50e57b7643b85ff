/*
 * Turns the server-list XML of a login into a trade and a market list and keeps them as an ini
 * file. ReadServerListReply sorts the servers and sets the result code; ParseServerListReply goes
 * on only when that code is kServerListStored, so a reply lacking either list leaves the stored
 * file alone. It then takes the path from ServerListFile, creates the folders, builds the whole
 * text in memory and hands it over in one write.
 */
#include "login/ServerListReply.h"

#include "foundation/ConfigPaths.h"
#include "foundation/TextConvert.h"
#include "foundation/XmlDoc.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Paths.h"

#include <algorithm>
#include <cwctype>
#include <string>

namespace pxr9::login {
namespace {

// Compared with the Type attribute only. ParseServerListReply spells out the section name of the
// trade list itself, so a change here leaves the file's layout as it is.
constexpr const wchar_t* kTradeType = L"QKGAMESVR";

// The leading decimal digits of the text, as _wtoi reads them; 0 when none.
int LeadingNumber(const CString& text)
{
    const std::wstring value = text.GetString();
    std::size_t i = 0;
    // Whitespace is skipped and the first non-digit ends the number: " 8100;x" gives 8100, "x8100"
    // gives 0.
    while (i < value.size() && std::iswspace(value[i]))
        ++i;
    long long number = 0;
    for (; i < value.size() && value[i] >= L'0' && value[i] <= L'9' && number < 1'000'000'000; ++i)
        number = number * 10 + (value[i] - L'0');
    return static_cast<int>(number);
}

// A host the list file can hold on its line: a control character (a line break above all) would
// end the line and let the reply's text add keys of its own.
bool IsWritableHost(const CString& host)
{
    const std::wstring_view text(host.GetString(), static_cast<std::size_t>(host.GetLength()));
    return std::none_of(text.begin(), text.end(), [](wchar_t ch) { return ch < L' ' || ch == 0x7F; });
}

// One ini section: [name], count, then <hostKey><n> and port<n> numbered from 1, in reply order.
std::wstring ListSection(const wchar_t* name, const std::vector<ServerListEntry>& servers, const wchar_t* hostKey)
{
    std::wstring text = std::wstring(L"[") + name + L"]\r\ncount=" + std::to_wstring(servers.size()) + L"\r\n";
    for (std::size_t i = 0; i < servers.size(); ++i) {
        const std::wstring number = std::to_wstring(i + 1);
        text += hostKey + number + L"=" + servers[i].host.GetString() + L"\r\n";
        text += L"port" + number + L"=" + std::to_wstring(servers[i].port) + L"\r\n";
    }
    return text;
}

} // namespace

ServerLists ReadServerListReply(std::string_view utf8)
{
    ServerLists lists;
    CXmlDoc xml;
    // The view need not end in a zero, so it is copied into a string before c_str is taken.
    xml.SetDoc(Utf8ToCString(std::string(utf8).c_str()));
    if (xml.FindElem(L"Result")) {
        const CString code = xml.GetAttrib(L"Code");
        if (code == L"AMS_NOT_FOUND_USER") {
            lists.result = kServerListUnknownUser;
            return lists;
        }
        if (code != L"AMS_OK") {
            lists.result = kServerListFailed;
            return lists;
        }
        while (xml.FindChildElem(L"Server")) {
            xml.IntoElem();
            ServerListEntry entry{xml.GetAttrib(L"Ip"), LeadingNumber(xml.GetAttrib(L"Port"))};
            if (IsWritableHost(entry.host))
                (xml.GetAttrib(L"Type") == kTradeType ? lists.trade : lists.market).push_back(std::move(entry));
            else
                WriteRunLog(1, L"Server list: a server whose host holds a control character is left out.");
            // Pairs with IntoElem for a left-out server too, so the next search runs among the
            // children of Result again.
            xml.OutOfElem();
        }
    }
    // Also reached without a Result element, with both lists empty. Trade is tested first, so two
    // empty lists give kServerListNoTrade; a server left out above counts for neither list.
    if (lists.trade.empty())
        lists.result = kServerListNoTrade;
    else if (lists.market.empty())
        lists.result = kServerListNoMarket;
    else
        lists.result = kServerListStored;
    return lists;
}

CString ServerListFile(ServerListMode mode, const CString& user)
{
    if (mode == ServerListMode::Backup)
        return foundation::AppConfigFile(L"qksvrback.ini");
    // The name becomes a folder below the config folder. A refused name yields an empty path,
    // which ParseServerListReply reports as kServerListNotWritten.
    if (!core::IsSafePathComponent(user))
        return {};
    return foundation::AppConfigFile(L"") + user + L"/qksvr.ini";
}

ServerListResult ParseServerListReply(std::string_view utf8, ServerListMode mode, const CString& user, std::time_t now)
{
    const ServerLists lists = ReadServerListReply(utf8);
    if (lists.result != kServerListStored)
        return lists.result;
    const CString file = ServerListFile(mode, user);
    if (file.IsEmpty())
        return kServerListNotWritten;
    // ServerListFile has accepted the user name by now, so no folder is created from a refused
    // one.
    const CString folder = foundation::AppConfigFile(L"") + (mode == ServerListMode::UserOwn ? user : CString());
    if (!core::CreateDirectories(folder))
        return kServerListNotWritten;
    if (mode == ServerListMode::UserOwn &&
        (!core::CreateDirectories(folder + L"/real") || !core::CreateDirectories(folder + L"/demo")))
        return kServerListNotWritten;
    // The old file is replaced, never merged.
    std::wstring ini = ListSection(L"QKGAMESVR", lists.trade, L"host") + ListSection(L"stocksvr", lists.market, L"IP");
    if (mode == ServerListMode::UserOwn)
        ini += L"[LastDownTime]\r\nTime=" + std::to_wstring(static_cast<unsigned long long>(now)) + L"\r\n";
    const std::string bytes = CString(ini.c_str()).ToUtf8();
    return core::WriteFileAtomically(file, bytes) ? kServerListStored : kServerListNotWritten;
}

} // namespace pxr9::login
