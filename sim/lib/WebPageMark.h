#pragma once
// The mark of each web page the broker serves: a thin band of a colour of its own at the top of the
// page, made from the page's path and the language the page is written in, and a line in the
// broker's log that names the path, the language and the colour. Whoever looks at a window can tell
// from the band which of the broker's pages it shows, in which language, and that it is not a page
// of the terminal's own (the busy page, a failure page).

#include <httplib.h>

#include <string>
#include <string_view>

namespace pxr9::sim {

// The band's colour of the page at the path in the language, "#rrggbb".
[[nodiscard]] std::string PageMarkColour(std::string_view path, std::string_view lang);

// Puts the band at the start of an HTML page's body and returns the log line
// ("web page served: <path> lang=<lang> mark=#rrggbb"); a text with no language on its <html>
// element or no <body> is left alone and gets no line.
[[nodiscard]] std::string MarkWebPage(std::string_view path, std::string& page);

// Answers the request with the page, marked, and logs the mark's line.
void ServeMarkedPage(const httplib::Request& request, httplib::Response& response, std::string page);

} // namespace pxr9::sim
