#pragma once
// Which certificate authorities the terminal's HTTPS requests trust. Certificate and host checks are
// always on; by default libcurl trusts the system's store. A CA file set here replaces it for every
// later request (tests point it at the CA of their local server; a deployment may pin its own).
// Thread-safe.

#include <string>

namespace pxr9::foundation {

void SetHttpCaFile(std::string path);
// The CA file to pass as CURLOPT_CAINFO; empty: the system's store.
[[nodiscard]] std::string GetHttpCaFile();

} // namespace pxr9::foundation
