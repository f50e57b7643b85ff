#pragma once
// The certificate authority the embedded pages' https hosts may be certified by besides the
// system's: the program's configured CA file (the local broker's own authority in the demo and the
// tests). A host whose certificate the engine does not trust is shown only when its chain verifies
// against that file, for that host name; everything else stays refused. Plain logic over OpenSSL.

#include <string>
#include <vector>

namespace pxr9::browser {

// The CA file (PEM); empty: none, every certificate error refuses the page. Any thread.
void SetTrustedCaFile(std::string path);
[[nodiscard]] std::string TrustedCaFile();

// True when the first certificate of the chain (DER, the host's own first) is valid now for the
// host and is issued, through the chain's other certificates, by a certificate of the CA file.
[[nodiscard]] bool IsChainTrustedByCaFile(const std::vector<std::string>& derChain, const std::string& host,
                                          const std::string& caFile);

} // namespace pxr9::browser
