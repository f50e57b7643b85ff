/*
 * Builds the OpenSSL contexts for both ends of a connection from one shared set of protocol
 * options. Each function returns a context only when loading its certificates succeeded; otherwise
 * it returns null and puts the reason in error.
 */
#include "outside/qkconnect/TlsContexts.h"

namespace pxr9::qkconnect {
namespace {

constexpr auto kOptions = asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                          asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 | asio::ssl::context::no_tlsv1_1;

} // namespace

std::shared_ptr<asio::ssl::context> MakeTlsClientContext(const std::string& caFile, std::string& error)
{
    auto context = std::make_shared<asio::ssl::context>(asio::ssl::context::tls_client);
    asio::error_code failure;
    context->set_options(kOptions, failure);
    // Makes the handshake fail when the server's certificate chain is not trusted; this covers the
    // chain, not the host name.
    context->set_verify_mode(asio::ssl::verify_peer, failure);
    if (caFile.empty())
        context->set_default_verify_paths(failure);
    else
        context->load_verify_file(caFile, failure);
    if (failure) {
        error = "cannot load the trusted certificates: " + failure.message();
        return nullptr;
    }
    return context;
}

std::shared_ptr<asio::ssl::context> MakeTlsServerContext(const std::string& certificateChainFile,
                                                         const std::string& privateKeyFile, std::string& error)
{
    auto context = std::make_shared<asio::ssl::context>(asio::ssl::context::tls_server);
    asio::error_code failure;
    context->set_options(kOptions, failure);
    // Each asio call overwrites the error code, so a step runs only while it is clear; otherwise a
    // later success would hide an earlier failure.
    if (!failure)
        context->use_certificate_chain_file(certificateChainFile, failure);
    // Loaded after the certificate, so OpenSSL can compare the key with it.
    if (!failure)
        context->use_private_key_file(privateKeyFile, asio::ssl::context::pem, failure);
    if (failure) {
        error = "cannot load the server certificate: " + failure.message();
        return nullptr;
    }
    return context;
}

} // namespace pxr9::qkconnect
