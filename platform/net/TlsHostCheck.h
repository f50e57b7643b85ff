#pragma once
// The host check every TLS client of the terminal makes: the server certificate must name the host
// (a DNS name, or an IP address for an address) in its subjectAltName. The common name of the
// subject is never consulted, as RFC 6125 asks; a certificate that names its host only there is
// refused. OpenSSL makes the check while it verifies the chain, so a refused certificate fails the
// handshake like any other verification failure.

#include <openssl/types.h>

#include <string>

namespace pxr9::net {

// Sets the host on the verification parameters of one connection (SSL_get0_param) or of every
// connection of a context (SSL_CTX_get0_param). False when the host cannot be set.
[[nodiscard]] bool RequireHostInSubjectAltName(X509_VERIFY_PARAM* parameters, const std::string& host);

} // namespace pxr9::net
