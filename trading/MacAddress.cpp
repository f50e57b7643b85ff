/*
 * Reads the system's interface list, picks one hardware address and formats it as text.
 * GetMacAddress chains the listing and the selection and turns either one's failure into an error
 * code; the selection works on plain entries and makes no system call.
 */
#include "trading/MacAddress.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netpacket/packet.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>

namespace pxr9::trading {
namespace {

constexpr std::size_t kMacBytes = 6;

bool Qualifies(const NetworkInterfaceEntry& entry)
{
    // The length test also guarantees the six bytes that the formatting indexes.
    return !entry.loopback && entry.address.size() == kMacBytes &&
           std::any_of(entry.address.begin(), entry.address.end(), [](std::uint8_t byte) { return byte != 0; });
}

} // namespace

std::string SelectMacAddress(std::vector<NetworkInterfaceEntry> entries)
{
    // Stable, so entries with equal indexes keep the system's order. The vector is a by-value
    // copy, so the caller's order is unaffected.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const NetworkInterfaceEntry& a, const NetworkInterfaceEntry& b) { return a.index < b.index; });
    const auto first = std::find_if(entries.begin(), entries.end(), Qualifies);
    if (first == entries.end()) {
        return {};
    }
    const std::vector<std::uint8_t>& a = first->address;
    // Twelve hex digits, five dashes and the terminating null.
    char text[18];
    std::snprintf(text, sizeof text, "%02X-%02X-%02X-%02X-%02X-%02X", a[0], a[1], a[2], a[3], a[4], a[5]);
    return text;
}

bool ListNetworkInterfaces(std::vector<NetworkInterfaceEntry>& entries, int& error)
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        error = errno;
        return false;
    }
    // Frees the whole list on every way out, even if a push_back throws.
    const std::unique_ptr<ifaddrs, decltype(&freeifaddrs)> owner(list, &freeifaddrs);
    for (const ifaddrs* item = list; item != nullptr; item = item->ifa_next) {
        // getifaddrs gives an entry per address and may leave ifa_addr null; only AF_PACKET
        // entries carry a hardware address.
        if (item->ifa_addr == nullptr || item->ifa_addr->sa_family != AF_PACKET) {
            continue;
        }
        const auto* link = reinterpret_cast<const sockaddr_ll*>(item->ifa_addr);
        // The reported length can exceed the array, so it is capped to keep the copy in bounds.
        const std::size_t length = std::min<std::size_t>(link->sll_halen, sizeof link->sll_addr);
        entries.push_back({static_cast<unsigned>(link->sll_ifindex), (item->ifa_flags & IFF_LOOPBACK) != 0,
                           std::vector<std::uint8_t>(link->sll_addr, link->sll_addr + length)});
    }
    return true;
}

} // namespace pxr9::trading

int GetMacAddress(std::string& text)
{
    std::vector<pxr9::trading::NetworkInterfaceEntry> entries;
    int error = 0;
    if (!pxr9::trading::ListNetworkInterfaces(entries, error)) {
        return error;
    }
    std::string address = pxr9::trading::SelectMacAddress(std::move(entries));
    if (address.empty()) {
        return pxr9::trading::kNoNetworkAdapter;
    }
    text = std::move(address);
    return 0;
}
