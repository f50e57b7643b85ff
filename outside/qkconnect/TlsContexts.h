#pragma once
// The TLS settings of the gateway connection, built with OpenSSL through asio::ssl.
//
// Client: TLS 1.2 or newer, the peer's certificate verified against the trusted CA file (or the
// system's trusted certificates when no file is given); the host name is checked per connection
// (TlsByteStream::SetVerifiedHostName).
// Server (the local broker): a certificate chain and its private key from PEM files.

#include <asio/ssl/context.hpp>

#include <memory>
#include <string>

namespace pxr9::qkconnect {

// Null with the reason in error when the CA file cannot be loaded.
[[nodiscard]] std::shared_ptr<asio::ssl::context> MakeTlsClientContext(const std::string& caFile, std::string& error);
// Null with the reason in error when the files cannot be loaded or do not match.
[[nodiscard]] std::shared_ptr<asio::ssl::context>
MakeTlsServerContext(const std::string& certificateChainFile, const std::string& privateKeyFile, std::string& error);

} // namespace pxr9::qkconnect
