#include "sim/lib/WebLiveRoomRoutes.h"

#include <fstream>
#include <sstream>

namespace pxr9::sim {
namespace {

constexpr int kNotFound = 404;

} // namespace

void WebLiveRoomRoutes::Mount(httplib::Server& server)
{
    server.Get("/pages/live-room", [this](const httplib::Request&, httplib::Response& response) {
        ServeFile("live-room.html", "text/html; charset=utf-8", response);
    });
    server.Get("/pages/live-room/schedule", [this](const httplib::Request&, httplib::Response& response) {
        ServeFile("schedule.json", "application/json", response);
    });
}

void WebLiveRoomRoutes::ServeFile(const char* name, const char* contentType, httplib::Response& response) const
{
    std::ifstream file(m_folder / name, std::ios::binary);
    std::ostringstream content;
    if (!file || !(content << file.rdbuf())) {
        response.status = kNotFound;
        return;
    }
    response.set_content(content.str(), contentType);
}

} // namespace pxr9::sim
