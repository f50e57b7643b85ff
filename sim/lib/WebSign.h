#pragma once
// The MD5 signature the broker's signed web requests carry: 32 lower-case hex digits.

#include <string>

namespace pxr9::sim {

[[nodiscard]] std::string Md5Hex(const std::string& text);

} // namespace pxr9::sim
