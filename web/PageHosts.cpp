/*
 * Decides whether the report window may open an address. The constructor reduces the configured
 * addresses to "host:port" origins with HttpsOrigin, and IsAllowed reduces the requested address
 * with the same function, so both sides compare in one form. An address without an https origin is
 * tried as a local path, which has to lie in the program folder.
 */
#include "web/PageHosts.h"

#include <algorithm>
#include <cctype>

namespace pxr9::web {
namespace {

constexpr std::string_view kHttps = "https://";
constexpr std::string_view kFile = "file://";

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    return text;
}

bool StartsWithNoCase(const std::string& text, std::string_view prefix)
{
    // Only the text is lowered, so the prefix has to be given in lower case.
    return text.size() >= prefix.size() && Lower(text.substr(0, prefix.size())) == prefix;
}

// The local path of a file address (without its query and fragment, which a local page of the
// program may read) or an absolute path; empty for anything else.
std::string LocalPath(const std::string& url)
{
    if (StartsWithNoCase(url, kFile)) {
        const std::string path = url.substr(kFile.size());
        return path.substr(0, path.find_first_of("?#"));
    }
    return url.starts_with('/') ? url : std::string();
}

} // namespace

std::string HttpsOrigin(const std::string& url)
{
    if (!StartsWithNoCase(url, kHttps))
        return {};
    const std::string rest = url.substr(kHttps.size());
    const std::string authority = rest.substr(0, rest.find_first_of("/?#"));
    // Text before an '@' is a user part and not the host, and browsers read a backslash as a
    // slash, so either could make the host seen here differ from the one opened.
    if (authority.empty() || authority.find('@') != std::string::npos || authority.find('\\') != std::string::npos)
        return {};
    const std::string origin = Lower(authority);
    return origin.find(':') == std::string::npos ? origin + ":443" : origin;
}

PageHosts::PageHosts(const std::vector<CString>& configuredAddresses, const CString& programFolder)
    : m_folder(programFolder.ToUtf8())
{
    for (const CString& address : configuredAddresses)
        if (const std::string origin = HttpsOrigin(address.ToUtf8()); !origin.empty())
            m_origins.push_back(origin);
}

bool PageHosts::IsAllowed(const CString& url) const
{
    const std::string text = url.ToUtf8();
    if (text == "about:blank")
        return true;
    if (const std::string origin = HttpsOrigin(text); !origin.empty())
        return std::find(m_origins.begin(), m_origins.end(), origin) != m_origins.end();
    const std::string path = LocalPath(text);
    // The folder's closing '/' keeps out neighbours: "/app/" does not match "/apple/x". An empty
    // folder would match every path, hence its own test. A '%' is refused because an encoded ".."
    // would pass the plain text search.
    return !path.empty() && !m_folder.empty() && path.starts_with(m_folder) && path.find("..") == std::string::npos &&
           path.find('%') == std::string::npos;
}

} // namespace pxr9::web
