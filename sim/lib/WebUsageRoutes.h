#pragma once
// The usage-statistics service of the broker's web side, "/usage/event": one GET per event of a
// terminal (its start and end, logins, trade actions, clicks on reports, pushes, advisory chats),
// the event's fields in the query. The broker records each event as one log line
// "usage event: <query>", the fields re-encoded in name order, without the machine's id and the
// session digest, and answers a short success reply the terminal does not read.

#include "sim/lib/WebServer.h"

namespace pxr9::sim {

class WebUsageRoutes final : public IWebRoutes
{
public:
    void Mount(httplib::Server& server) override;
};

} // namespace pxr9::sim
