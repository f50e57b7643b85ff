#pragma once
// The version and domain services of the broker's web side:
// - "/queryVersion?plat_type_key=pxtc2&company_id=": the offered client version with its update
//   notes, download address and force flag;
// - "/domain/list": the domain list (JSON) the terminal picks its reachable web domain from;
// - "/": the answer a domain probe gets.
// Tests change the offered version and the list while the server runs (under the routes' lock).

#include "sim/lib/WebServer.h"

#include <mutex>
#include <string>

namespace pxr9::sim {

struct VersionAnswer
{
    std::string version = "1.0.0";
    std::string comment = "Fixes and improvements.";
    std::string url; // the update package's address
    std::string isForce = "0";
};

class WebVersionRoutes final : public IWebRoutes
{
public:
    void Mount(httplib::Server& server) override;

    void SetVersion(VersionAnswer answer);
    // The whole domain list text; empty answers the built-in list of "localhost".
    void SetDomainList(std::string json);

private:
    mutable std::mutex m_mutex;
    VersionAnswer m_version;
    std::string m_domainList;
};

} // namespace pxr9::sim
