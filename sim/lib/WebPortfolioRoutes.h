#pragma once
// The portfolio store of the broker's web side: "/collections/update?_collection=portfolio&_sid="
// (form body "_doc=<JSON>") keeps the document under the session id; "/collections/findOne?..."
// answers {"code":"success","data":<document>}. A request without a session id or with a document
// that is not JSON fails; reading an unknown session gives an empty product list. Documents are kept
// in memory under the routes' lock.

#include "sim/lib/WebServer.h"

#include <map>
#include <mutex>
#include <string>

namespace pxr9::sim {

class WebPortfolioRoutes final : public IWebRoutes
{
public:
    void Mount(httplib::Server& server) override;

private:
    mutable std::mutex m_mutex;
    std::map<std::string, std::string> m_documents; // session id -> document
};

} // namespace pxr9::sim
