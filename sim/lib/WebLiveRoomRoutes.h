#pragma once
// The broker's live room on its web side, served from its own files in one folder:
// - "/pages/live-room": the live-room page, the folder's "live-room.html", its "{{lang}}" written as
//   the language of the address's "lang" value (as the demo pages take it) and marked with the
//   broker's band;
// - "/pages/live-room/schedule": today's programmes, the folder's "schedule.json"
//   ({"result": 0, "msg": "", "data": [{"startTime": "hh:mm", "endTime": "hh:mm", "title": "",
//   "lecturer": ""}, ...]}, times of day in the broker's time, UTC+8).
// The files are read at every request, so a changed schedule is served at once; a missing or
// unreadable or empty file answers 404.

#include "sim/lib/WebServer.h"

#include <filesystem>
#include <optional>
#include <string>

namespace pxr9::sim {

class WebLiveRoomRoutes final : public IWebRoutes
{
public:
    explicit WebLiveRoomRoutes(std::filesystem::path folder) : m_folder(std::move(folder)) {}

    void Mount(httplib::Server& server) override;

private:
    [[nodiscard]] std::optional<std::string> ReadFile(const char* name) const;
    void ServeFile(const char* name, const char* contentType, httplib::Response& response) const;

    const std::filesystem::path m_folder;
};

} // namespace pxr9::sim
