/*
 * Answers the live-room page and its schedule from files in one folder, keeping no content between
 * requests, so nothing here needs a lock. Both routes go through ReadFile, and its empty result
 * becomes a 404. The handlers hold a pointer to the routes object, which must therefore outlive
 * the server's use of them.
 */
#include "sim/lib/WebLiveRoomRoutes.h"

#include "sim/lib/WebDemoPages.h"
#include "sim/lib/WebPageMark.h"

#include <fstream>
#include <sstream>
#include <string_view>

namespace pxr9::sim {
namespace {

constexpr int kNotFound = 404;
// Where the live-room page names its language.
constexpr std::string_view kLangPlaceholder = "{{lang}}";

} // namespace

void WebLiveRoomRoutes::Mount(httplib::Server& server)
{
    server.Get("/pages/live-room", [this](const httplib::Request& request, httplib::Response& response) {
        std::optional<std::string> page = ReadFile("live-room.html");
        if (!page) {
            response.status = kNotFound;
            return;
        }
        // The page is written in the language the address asks for; it carries the broker's band.
        if (const std::size_t at = page->find(kLangPlaceholder); at != std::string::npos)
            page->replace(at, kLangPlaceholder.size(), HtmlLang(PageLanguage(request.get_param_value("lang"))));
        // Just the first placeholder has been replaced by now; a page without one gets here with
        // its text unchanged.
        ServeMarkedPage(request, response, std::move(*page));
    });
    server.Get("/pages/live-room/schedule", [this](const httplib::Request&, httplib::Response& response) {
        ServeFile("schedule.json", "application/json", response);
    });
}

std::optional<std::string> WebLiveRoomRoutes::ReadFile(const char* name) const
{
    std::ifstream file(m_folder / name, std::ios::binary);
    // Streaming an empty file's buffer inserts no characters, which sets the failbit on content,
    // so an empty file ends as nullopt like a missing one.
    std::ostringstream content;
    if (!file || !(content << file.rdbuf()))
        return std::nullopt;
    return content.str();
}

void WebLiveRoomRoutes::ServeFile(const char* name, const char* contentType, httplib::Response& response) const
{
    std::optional<std::string> content = ReadFile(name);
    if (!content) {
        response.status = kNotFound;
        return;
    }
    response.set_content(std::move(*content), contentType);
}

} // namespace pxr9::sim
