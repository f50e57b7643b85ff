#pragma once
// Decryption of the values the terminal encrypts under a shared key (the new demo account's
// values, the market/message channel's login).

#include <optional>
#include <string>

namespace pxr9::sim {

// AES-128-ECB with PKCS#7 padding over hexadecimal digits; nothing when the text or padding is bad.
[[nodiscard]] std::optional<std::string> AesEcbDecryptHex(const std::string& key, const std::string& hex);

} // namespace pxr9::sim
