/*
 * Turns the argument list into a CMyCommandLineInfo and checks or tidies single values.
 * ParseCommandLine decides whether an argument is a switch or plain text, and ApplySwitch stores a
 * switch that carries a value through tables pairing a prefix with a member. Parsing does not
 * judge addresses or versions: IsAcceptedPackageUrl, IsAcceptedVersion and StripQuotes are
 * separate steps that a caller applies to the values it uses. No state is kept between calls.
 */
#include "updater/lib/UpdateCommandLine.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace pxr9::updater {

namespace {

std::string ToLower(std::string_view text)
{
    std::string lower(text);
    // The byte goes in as unsigned char because tolower is undefined for negative values, which
    // UTF-8 bytes above 0x7F would give where char is signed.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// Reads the leading decimal integer as atoi does: 0 when there is none.
int LeadingInteger(std::string_view text)
{
    const std::size_t start = text.find_first_not_of(" \t");
    if (start == std::string_view::npos)
        return 0;
    text.remove_prefix(start);
    int value = 0;
    const char* begin = text.data();
    if (!text.empty() && text.front() == '+')
        ++begin;
    // On failure or overflow from_chars leaves value at 0; it stops at the first character that is
    // no digit, so "2abc" gives 2.
    std::from_chars(begin, text.data() + text.size(), value);
    return value;
}

// Applies the switch; false when no switch has that name.
bool ApplySwitch(std::string_view name, CMyCommandLineInfo& info)
{
    // Lower case serves the matching only: values are cut from name, so "-CMY:Ab" stores "Ab".
    const std::string lower = ToLower(name);
    if (lower == "first") {
        info.m_bFirst = 1;
        return true;
    }
    if (lower == "clean") {
        info.m_bClean = 1;
        return true;
    }
    struct TextPrefix
    {
        const char* text;
        std::string CMyCommandLineInfo::*member;
    };
    // The order the prefixes are tried in.
    static const TextPrefix kTextPrefixes[] = {
        {"des:", &CMyCommandLineInfo::m_strDes}, {"restart_exe:", &CMyCommandLineInfo::m_strRestartExe},
        {"cmy:", &CMyCommandLineInfo::m_strCmy}, {"version:", &CMyCommandLineInfo::m_strVersion},
        {"url:", &CMyCommandLineInfo::m_strUrl}, {"comment:", &CMyCommandLineInfo::m_strComment},
    };
    // Numbered choices: a value outside 0..last leaves the choice as it was, one that is no number
    // sets 0.
    struct NumberPrefix
    {
        const char* text;
        int CMyCommandLineInfo::*member;
        int last;
    };
    static const NumberPrefix kNumberPrefixes[] = {
        {"lang:", &CMyCommandLineInfo::m_nLang, 2},
        {"theme:", &CMyCommandLineInfo::m_nTheme, 1},
    };
    const auto matches = [&lower](std::string_view prefix) { return lower.compare(0, prefix.size(), prefix) == 0; };
    for (const TextPrefix& prefix : kTextPrefixes) {
        if (matches(prefix.text)) {
            info.*prefix.member = std::string(name.substr(std::string_view(prefix.text).size()));
            return true;
        }
    }
    for (const NumberPrefix& prefix : kNumberPrefixes) {
        if (matches(prefix.text)) {
            // "lang:2" stores 2, "lang:7" changes nothing and "lang:x" stores 0; all three count
            // as a known switch.
            if (const int value = LeadingInteger(name.substr(std::string_view(prefix.text).size()));
                value >= 0 && value <= prefix.last)
                info.*prefix.member = value;
            return true;
        }
    }
    return false;
}

} // namespace

CMyCommandLineInfo ParseCommandLine(const std::vector<std::string>& arguments)
{
    CMyCommandLineInfo info;
    bool haveFileName = false;
    for (const std::string& argument : arguments) {
        if (!argument.empty() && argument.front() == '-') {
            // The result is dropped, so an unknown switch with '-' vanishes and never becomes the
            // file name.
            ApplySwitch(std::string_view(argument).substr(1), info);
        } else if (!argument.empty() && argument.front() == '/' &&
                   ApplySwitch(std::string_view(argument).substr(1), info)) {
            // A slash introduces a switch only when one has that name; an absolute path is plain.
        } else if (!haveFileName) {
            // "/clean" is used up as a switch above, while "/tmp/a" matches none and lands here.
            // The flag, not the text, marks the place as taken, so an empty argument can fill it
            // too.
            info.m_strFileName = argument;
            haveFileName = true;
        }
    }
    return info;
}

bool IsAcceptedPackageUrl(const std::string& url)
{
    constexpr std::string_view kScheme = "https://";
    // The size test refuses the bare scheme, so at least one character follows it for the host
    // test below.
    if (url.size() <= kScheme.size() || ToLower(url.substr(0, kScheme.size())) != kScheme)
        return false;
    const char hostStart = url[kScheme.size()];
    if (hostStart == '/' || hostStart == '?' || hostStart == '#' || hostStart == '@')
        return false;
    // Control characters and blanks never belong in an address.
    return std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= ' ' || c == 0x7F; });
}

bool IsAcceptedVersion(const std::string& version)
{
    // With dots refused at both ends here and doubled dots in the loop, each dot stands between
    // two digits: "5.0.12" passes, "5..1" and "5." do not.
    if (version.empty() || version.front() == '.' || version.back() == '.')
        return false;
    bool previousWasDot = false;
    for (const char c : version) {
        if (c == '.') {
            if (previousWasDot)
                return false;
            previousWasDot = true;
        } else if (c >= '0' && c <= '9') {
            previousWasDot = false;
        } else {
            return false;
        }
    }
    return true;
}

std::string StripQuotes(std::string value)
{
    // A value of two characters, such as a bare pair of quotes, stays as it is. The two ends are
    // handled independently, so a longer value with only an opening quote loses just that one.
    if (value.size() <= 2)
        return value;
    if (value.front() == '"')
        value.erase(0, 1);
    if (!value.empty() && value.back() == '"')
        value.pop_back();
    return value;
}

} // namespace pxr9::updater
