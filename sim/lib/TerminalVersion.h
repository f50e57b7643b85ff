#pragma once
// A terminal version as the version service offers it and the installed config/qksvr.ini
// [Version] holds it: major, minor and third number.

#include <optional>
#include <string>
#include <string_view>

namespace pxr9::sim {

struct TerminalVersion
{
    unsigned major = 0;
    unsigned minor = 0;
    unsigned third = 0;
};

// "a.b.c": three decimal numbers the terminal can pack into its version number (a at most 255,
// b at most 65535, c at most 99); none otherwise.
[[nodiscard]] std::optional<TerminalVersion> ParseTerminalVersion(std::string_view text);
[[nodiscard]] std::string VersionText(const TerminalVersion& version);

} // namespace pxr9::sim
