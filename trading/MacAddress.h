#pragma once
// The MAC address that goes with every trade login: the hardware address of the first real network
// interface of the machine (by interface index; loopback and all-zero addresses are skipped), as
// "%02X-%02X-%02X-%02X-%02X-%02X".

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace pxr9::trading {

// One interface as the system lists it.
struct NetworkInterfaceEntry
{
    unsigned index = 0;
    bool loopback = false;
    std::vector<std::uint8_t> address; // hardware address bytes (6 for Ethernet and Wi-Fi)
};

// The error code when no interface qualifies (ENODEV).
inline constexpr int kNoNetworkAdapter = 19;

// The address of the first qualifying entry (lowest index); empty when none qualifies.
[[nodiscard]] std::string SelectMacAddress(std::vector<NetworkInterfaceEntry> entries);

// The system's interfaces; false with errno's value in `error` when they cannot be read.
bool ListNetworkInterfaces(std::vector<NetworkInterfaceEntry>& entries, int& error);

} // namespace pxr9::trading

// 0 with the address in `text`, else the error code (kNoNetworkAdapter, or errno of the system
// call) with `text` untouched, so the login goes out with the empty text the caller started with.
int GetMacAddress(std::string& text);
