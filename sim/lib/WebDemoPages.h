#pragma once
// The broker's demo pages that the terminal's environments name beside the news pages: register,
// forgotten password, FAQ, online service, customer centre and its sub-pages, the login banner's
// page, the bank-binding page, the pages the advertisements and the notices link to, and the rest
// ("/pages/<name>"). Each is one small page with the
// broker's header band and the page's title, in the language its "lang" query value names ("zh-TW",
// "en", else simplified Chinese); the online-service page names the account the terminal appends
// ("account"). Every value taken from the request is escaped before it is written into the page.

#include "sim/lib/WebServer.h"

#include <string>
#include <string_view>
#include <vector>

namespace pxr9::sim {

// The text with &, <, >, " and ' written as HTML entities.
[[nodiscard]] std::string EscapeHtml(std::string_view text);

// The language a "lang" query value names: 1 for "zh-TW", 2 for "en", else 0 (simplified Chinese).
[[nodiscard]] std::size_t PageLanguage(std::string_view lang);
// The value of a page's <html lang> in the language: "zh-CN", "zh-TW" or "en".
[[nodiscard]] std::string_view HtmlLang(std::size_t language);

struct DemoPageRequest
{
    std::string lang;    // the "lang" query value
    std::string account; // the "account" query value
};

class WebDemoPages final : public IWebRoutes
{
public:
    // The names served under "/pages/".
    [[nodiscard]] static std::vector<std::string> Names();
    // The page of a name; empty for a name not served.
    [[nodiscard]] static std::string Page(std::string_view name, const DemoPageRequest& request);

    void Mount(httplib::Server& server) override;
};

} // namespace pxr9::sim
