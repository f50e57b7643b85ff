#include "sim/lib/WebPageMark.h"

#include "sim/lib/SimLog.h"

#include <cstdint>
#include <cstdio>

namespace pxr9::sim {
namespace {

constexpr std::string_view kLangAttribute = "<html lang=\"";
constexpr std::string_view kBody = "<body>";
constexpr int kBandHeight = 8;

// FNV-1a of the text.
std::uint32_t HashOf(std::string_view text, std::uint32_t hash = 2166136261U)
{
    for (const char ch : text) {
        hash ^= static_cast<unsigned char>(ch);
        hash *= 16777619U;
    }
    return hash;
}

} // namespace

std::string PageMarkColour(std::string_view path, std::string_view lang)
{
    const std::uint32_t hash = HashOf(lang, HashOf("|", HashOf(path)));
    // The folded hash keeps every bit of the text in the colour's 24 bits.
    const std::uint32_t colour = (hash ^ (hash >> 24)) & 0xFFFFFFU;
    char text[8];
    std::snprintf(text, sizeof text, "#%06x", static_cast<unsigned>(colour));
    return text;
}

std::string MarkWebPage(std::string_view path, std::string& page)
{
    const std::size_t lang = page.find(kLangAttribute);
    const std::size_t body = page.find(kBody);
    if (lang == std::string::npos || body == std::string::npos)
        return {};
    const std::size_t from = lang + kLangAttribute.size();
    const std::size_t end = page.find('"', from);
    if (end == std::string::npos)
        return {};
    const std::string language = page.substr(from, end - from);
    const std::string colour = PageMarkColour(path, language);
    page.insert(body + kBody.size(), "\n<div id=\"page-mark\" style=\"height: " + std::to_string(kBandHeight) +
                                         "px; background: " + colour + ";\"></div>");
    return "web page served: " + std::string(path) + " lang=" + language + " mark=" + colour;
}

void ServeMarkedPage(const httplib::Request& request, httplib::Response& response, std::string page)
{
    if (const std::string served = MarkWebPage(request.path, page); !served.empty())
        SimLog(served);
    response.set_content(page, "text/html; charset=utf-8");
}

} // namespace pxr9::sim
