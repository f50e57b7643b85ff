#pragma once
// The portfolio store of the broker's web side: "/collections/update?_collection=portfolio&_sid="
// (form body "_doc=<JSON>") keeps the document of the session's account; "/collections/findOne?..."
// answers {"code":"success","data":<document>}, an empty product list for an account without one.
// Each document kept is logged ("web portfolio: account <account> kept <document>"), so a test can
// read which account's portfolio received which list.
// A request under a session the login API did not issue or that has ended, or with a document that
// is not a JSON object, fails. Documents are kept in memory under the routes' lock.

#include "sim/lib/WebServer.h"
#include "sim/lib/WebSessionBook.h"

#include <map>
#include <mutex>
#include <string>

namespace pxr9::sim {

class WebPortfolioRoutes final : public IWebRoutes
{
public:
    // The session book must outlive the routes.
    explicit WebPortfolioRoutes(WebSessionBook& sessions) : m_sessions(sessions) {}

    void Mount(httplib::Server& server) override;
    // The document kept for the account; empty without one.
    [[nodiscard]] std::string Document(const std::string& account) const;

private:
    WebSessionBook& m_sessions;
    mutable std::mutex m_mutex;
    std::map<std::string, std::string> m_documents; // account -> document
};

} // namespace pxr9::sim
