#pragma once
// The push-message service of the broker's web side, "/tools/?service=":
// - Pushsystem.getPushInfoList (signed over category, company, encrypted login, page, service, tag,
//   "pxtc" and the key): the message type table and the list with the server time — two messages on
//   display and one whose display time has passed;
// - Pushsystem.getDetail (signed over the detail id, service and key): one message's detail.
// A wrong signature answers ret 403.

#include "sim/lib/WebServer.h"

#include <string>

namespace pxr9::sim {

class WebPushRoutes final : public IWebRoutes
{
public:
    explicit WebPushRoutes(std::string signKey) : m_signKey(std::move(signKey)) {}

    void Mount(httplib::Server& server) override;

private:
    [[nodiscard]] std::string ListReply(const httplib::Request& request) const;
    [[nodiscard]] std::string DetailReply(const httplib::Request& request) const;

    const std::string m_signKey;
};

} // namespace pxr9::sim
