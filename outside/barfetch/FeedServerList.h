#pragma once
// The server list handed to IKDataInterface::Init: built by the login window from the speed-test
// results, read (copied) by Init, and freed by its owner after both interfaces were initialised.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct FeedServerEntry
{
    std::int32_t nKind = 0; // 1 quote (market) server, 2 history server
    std::wstring strHost;   // empty when the given host was too long
    std::int32_t nPort = 0;
};

struct FeedServerList
{
    static constexpr std::int32_t kVersion = 2;
    // Hosts of this many characters or more are not copied (the entry keeps kind and port).
    static constexpr std::size_t kMaxHostLength = 1024;

    std::int32_t nVersion = kVersion;
    std::int32_t nDemo = 0; // 0 real, 1 demo
    std::vector<FeedServerEntry> servers;

    void AddServer(std::int32_t kind, std::wstring_view host, std::int32_t port)
    {
        FeedServerEntry entry;
        entry.nKind = kind;
        if (host.size() < kMaxHostLength)
            entry.strHost.assign(host);
        entry.nPort = port;
        servers.push_back(std::move(entry));
    }
};
