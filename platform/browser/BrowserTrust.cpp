/*
 * Keeps the path of the configured CA file and verifies a host's certificate chain against it. The
 * path is shared state under g_mutex; IsChainTrustedByCaFile takes its path as an argument and
 * touches no shared state. The deleters tie OpenSSL objects to unique_ptr, so the early returns
 * release them.
 */
#include "platform/browser/BrowserTrust.h"

#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

#include <memory>
#include <mutex>

namespace pxr9::browser {
namespace {

std::mutex g_mutex;
std::string g_caFile;

struct X509Free
{
    void operator()(X509* certificate) const { X509_free(certificate); }
};
struct StoreFree
{
    void operator()(X509_STORE* store) const { X509_STORE_free(store); }
};
struct ContextFree
{
    void operator()(X509_STORE_CTX* context) const { X509_STORE_CTX_free(context); }
};
struct StackFree
{
    // Frees the certificates along with the stack, so a certificate in the stack must have no
    // other owner.
    void operator()(STACK_OF(X509) * stack) const { sk_X509_pop_free(stack, X509_free); }
};

// d2i_X509 moves the pointer it is given, hence the local copy. Data that does not decode gives
// null.
std::unique_ptr<X509, X509Free> FromDer(const std::string& der)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(der.data());
    return std::unique_ptr<X509, X509Free>(d2i_X509(nullptr, &bytes, static_cast<long>(der.size())));
}

} // namespace

void SetTrustedCaFile(std::string path)
{
    std::lock_guard lock(g_mutex);
    g_caFile = std::move(path);
}

std::string TrustedCaFile()
{
    // The caller gets a copy made under the lock, so a later SetTrustedCaFile cannot change it.
    std::lock_guard lock(g_mutex);
    return g_caFile;
}

bool IsChainTrustedByCaFile(const std::vector<std::string>& derChain, const std::string& host,
                            const std::string& caFile)
{
    if (derChain.empty() || host.empty() || caFile.empty())
        return false;
    // The store holds only what the CA file supplies; the system's authorities are not added.
    const std::unique_ptr<X509_STORE, StoreFree> store(X509_STORE_new());
    if (!store || X509_STORE_load_file(store.get(), caFile.c_str()) != 1)
        return false;
    const std::unique_ptr<X509, X509Free> leaf = FromDer(derChain.front());
    const std::unique_ptr<STACK_OF(X509), StackFree> untrusted(sk_X509_new_null());
    if (!leaf || !untrusted)
        return false;
    // A certificate that does not decode is skipped; if the chain needs it, verification fails
    // below. The stack owns a certificate only after a successful push, so release comes after it.
    for (std::size_t i = 1; i < derChain.size(); ++i)
        if (std::unique_ptr<X509, X509Free> certificate = FromDer(derChain[i]))
            if (sk_X509_push(untrusted.get(), certificate.get()) > 0)
                certificate.release();
    // The context refers to the store, leaf and stack without owning them. Declared last, it is
    // destroyed first.
    const std::unique_ptr<X509_STORE_CTX, ContextFree> context(X509_STORE_CTX_new());
    if (!context || X509_STORE_CTX_init(context.get(), store.get(), leaf.get(), untrusted.get()) != 1)
        return false;
    X509_VERIFY_PARAM* param = X509_STORE_CTX_get0_param(context.get());
    // An address literal ("127.0.0.1", "[::1]") is checked against the certificate's IP addresses,
    // a name against its DNS names.
    const std::string literal =
        host.size() > 2 && host.front() == '[' && host.back() == ']' ? host.substr(1, host.size() - 2) : host;
    // The address form is tried first and fails for a name, which then goes to the host check:
    // "[::1]" is tried as "::1".
    if (X509_VERIFY_PARAM_set1_ip_asc(param, literal.c_str()) != 1 &&
        X509_VERIFY_PARAM_set1_host(param, host.c_str(), host.size()) != 1)
        return false;
    return X509_verify_cert(context.get()) == 1;
}

} // namespace pxr9::browser
