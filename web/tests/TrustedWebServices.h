#pragma once
// The broker's web services for one test: a data folder of their own, started on a port of their
// own, and their test CA trusted by the process's HTTP calls while the object lives.

#include "foundation/HttpTrust.h"
#include "sim/lib/WebServices.h"
#include "testsupport/TemporaryFolder.h"

#include <string>

namespace pxr9::web::testing {

class TrustedWebServices final
{
public:
    // signKey: the key the broker checks request signatures with (empty: the services' default).
    explicit TrustedWebServices(const char* folderName, const std::string& signKey = {},
                                sim::WebAccountOptions accounts = {})
        : m_data(folderName), m_services(Options(m_data, signKey, std::move(accounts)))
    {
        if (m_services.Start(m_error))
            foundation::SetHttpCaFile(m_services.Certificates().caFile.string());
    }
    ~TrustedWebServices() { foundation::SetHttpCaFile({}); }
    TrustedWebServices(const TrustedWebServices&) = delete;
    TrustedWebServices& operator=(const TrustedWebServices&) = delete;

    [[nodiscard]] bool Started() const { return m_error.empty() && m_services.Port() != 0; }
    [[nodiscard]] const std::string& Error() const { return m_error; }
    [[nodiscard]] sim::WebServices& Services() { return m_services; }
    // "https://localhost:<port>", the address every service path follows.
    [[nodiscard]] std::string Base() const { return "https://localhost:" + std::to_string(m_services.Port()); }

private:
    static sim::WebServicesOptions Options(const core::testing::TemporaryFolder& data, const std::string& signKey,
                                           sim::WebAccountOptions accounts)
    {
        sim::WebServicesOptions options;
        options.dataFolder = data.Path();
        options.accounts = std::move(accounts);
        if (!signKey.empty())
            options.accounts.signKey = signKey;
        return options;
    }

    core::testing::TemporaryFolder m_data;
    sim::WebServices m_services;
    std::string m_error;
};

} // namespace pxr9::web::testing
