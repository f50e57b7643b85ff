#include "sim/lib/WebVersionRoutes.h"

#include "sim/lib/WebJson.h"

namespace pxr9::sim {

void WebVersionRoutes::Mount(httplib::Server& server)
{
    server.Get("/queryVersion", [this](const httplib::Request&, httplib::Response& response) {
        const std::lock_guard lock(m_mutex);
        Json::Value reply;
        reply["code"] = "success";
        reply["data"]["version"] = m_version.version;
        reply["data"]["comment"] = m_version.comment;
        reply["data"]["url"] = m_version.url;
        reply["data"]["isForce"] = m_version.isForce;
        response.set_content(CompactJson(reply), "application/json");
    });
    server.Get("/domain/list", [this](const httplib::Request&, httplib::Response& response) {
        const std::lock_guard lock(m_mutex);
        response.set_content(m_domainList.empty() ? R"({"LoopDomainCount":-1,"listDomain":["localhost"]})"
                                                  : m_domainList,
                             "application/json");
    });
    server.Get("/", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("<html><body>PXR9 broker</body></html>", "text/html");
    });
}

void WebVersionRoutes::SetVersion(VersionAnswer answer)
{
    const std::lock_guard lock(m_mutex);
    m_version = std::move(answer);
}

void WebVersionRoutes::SetDomainList(std::string json)
{
    const std::lock_guard lock(m_mutex);
    m_domainList = std::move(json);
}

} // namespace pxr9::sim
