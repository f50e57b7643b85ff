#include "sim/lib/WebPortfolioRoutes.h"

#include "foundation/JsonParse.h"

namespace pxr9::sim {
namespace {

bool IsJsonObject(const std::string& text)
{
    Json::Value value;
    return ParseJson(text, value) && value.isObject();
}

} // namespace

void WebPortfolioRoutes::Mount(httplib::Server& server)
{
    server.Post("/collections/update", [this](const httplib::Request& request, httplib::Response& response) {
        const std::string sid = request.get_param_value("_sid");
        const std::string document = request.get_param_value("_doc");
        if (sid.empty() || request.get_param_value("_collection") != "portfolio" || !IsJsonObject(document)) {
            response.set_content(R"({"code":"fail"})", "application/json");
            return;
        }
        const std::lock_guard lock(m_mutex);
        m_documents[sid] = document;
        response.set_content(R"({"code":"success"})", "application/json");
    });
    server.Get("/collections/findOne", [this](const httplib::Request& request, httplib::Response& response) {
        const std::string sid = request.get_param_value("_sid");
        if (sid.empty()) {
            response.set_content(R"({"code":"fail"})", "application/json");
            return;
        }
        const std::lock_guard lock(m_mutex);
        const auto found = m_documents.find(sid);
        response.set_content(R"({"code":"success","data":)" +
                                 (found == m_documents.end() ? std::string(R"({"productlist":[]})") : found->second) +
                                 "}",
                             "application/json");
    });
}

} // namespace pxr9::sim
