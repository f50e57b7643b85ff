#include "platform/net/TlsHostCheck.h"

#include <openssl/x509v3.h>

namespace pxr9::net {

bool RequireHostInSubjectAltName(X509_VERIFY_PARAM* parameters, const std::string& host)
{
    if (parameters == nullptr || host.empty())
        return false;
    X509_VERIFY_PARAM_set_hostflags(parameters,
                                    X509_CHECK_FLAG_NEVER_CHECK_SUBJECT | X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
    // An address is matched against the certificate's IP entries, a name against its DNS entries.
    if (X509_VERIFY_PARAM_set1_ip_asc(parameters, host.c_str()) == 1)
        return true;
    return X509_VERIFY_PARAM_set1_host(parameters, host.c_str(), host.size()) == 1;
}

} // namespace pxr9::net
