#pragma once
// The message service of the broker's web side, "/queryMsg/query" with the JSON filters "_doc" and
// "_sort" and the paging values "_limit" and "_skip":
// - a filter on "companyId" and "lang": the company's notices in that language, newest first, as an
//   array (companies 1 and 9; one notice of each language is no longer valid and one has no
//   "isvalid" at all, as the service sends them);
// - a filter on "dataid" with a session id ("_sid"): that notice alone, as an object;
// anything else answers {"code":"fail"}.

#include "sim/lib/WebServer.h"

#include <string>

namespace pxr9::sim {

class WebMessageRoutes final : public IWebRoutes
{
public:
    void Mount(httplib::Server& server) override;

private:
    [[nodiscard]] static std::string Reply(const httplib::Request& request);
};

} // namespace pxr9::sim
