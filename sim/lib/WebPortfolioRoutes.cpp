#include "sim/lib/WebPortfolioRoutes.h"

#include "foundation/JsonParse.h"
#include "sim/lib/SimLog.h"

namespace pxr9::sim {
namespace {

constexpr const char* kFailure = R"({"code":"fail"})";

bool IsJsonObject(const std::string& text)
{
    Json::Value value;
    return ParseJson(text, value) && value.isObject();
}

} // namespace

void WebPortfolioRoutes::Mount(httplib::Server& server)
{
    server.Post("/collections/update", [this](const httplib::Request& request, httplib::Response& response) {
        const std::optional<std::string> account = m_sessions.Account(request.get_param_value("_sid"), WebClockMs());
        const std::string document = request.get_param_value("_doc");
        if (!account || request.get_param_value("_collection") != "portfolio" || !IsJsonObject(document)) {
            response.set_content(kFailure, "application/json");
            return;
        }
        {
            const std::lock_guard lock(m_mutex);
            m_documents[*account] = document;
        }
        SimLog("web portfolio: account " + *account + " kept " + document);
        response.set_content(R"({"code":"success"})", "application/json");
    });
    server.Get("/collections/findOne", [this](const httplib::Request& request, httplib::Response& response) {
        const std::optional<std::string> account = m_sessions.Account(request.get_param_value("_sid"), WebClockMs());
        if (!account) {
            response.set_content(kFailure, "application/json");
            return;
        }
        const std::string document = Document(*account);
        response.set_content(R"({"code":"success","data":)" +
                                 (document.empty() ? std::string(R"({"productlist":[]})") : document) + "}",
                             "application/json");
    });
}

std::string WebPortfolioRoutes::Document(const std::string& account) const
{
    const std::lock_guard lock(m_mutex);
    const auto found = m_documents.find(account);
    return found == m_documents.end() ? std::string() : found->second;
}

} // namespace pxr9::sim
