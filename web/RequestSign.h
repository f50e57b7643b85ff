#pragma once
// The signature of the signed web requests: the MD5 digest of the request's signed text (the query
// values in a fixed order followed by the shared signing key from config/keys.ini) as 32 lower-case
// hexadecimal digits. The key is the peer's format; it is read from the keys file, never built in.

#include <string>

namespace pxr9::web {

[[nodiscard]] std::string RequestSign(const std::string& signedText);
// The shared signing key ("open-sign-key" of config/keys.ini); empty when missing.
[[nodiscard]] std::string SigningKey();

} // namespace pxr9::web
