#include "sim/lib/WebUsageRoutes.h"

#include "sim/lib/SimLog.h"

namespace pxr9::sim {

void WebUsageRoutes::Mount(httplib::Server& server)
{
    server.Get("/usage/event", [](const httplib::Request& request, httplib::Response& response) {
        // The machine's id and the digest of the trade session name the user beyond the event.
        httplib::Params recorded = request.params;
        recorded.erase("deviceId");
        recorded.erase("AccountSessionID");
        SimLog("usage event: " + httplib::detail::params_to_query_str(recorded));
        response.set_content(R"({"code":"success"})", "application/json");
    });
}

} // namespace pxr9::sim
