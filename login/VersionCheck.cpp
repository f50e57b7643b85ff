/*
 * Decides whether a newer program version is offered and prepares what the updater needs.
 * ReadVersionAnswer checks the service's reply and fills a VersionOffer; DecideUpdate compares it
 * with the installed version number or falls back on the domain list's entry. For an update,
 * WriteUpdateNotesPage puts the escaped notes on disk and UpdaterArguments names that page on the
 * command line, both through kNotesPageName.
 */
#include "login/VersionCheck.h"

#include "foundation/HtmlText.h"
#include "foundation/JsonParse.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Paths.h"

#include <json/value.h>

#include <cstdlib>

namespace pxr9::login {
namespace {

constexpr const wchar_t* kNotesPageName = L"updateInfo.html";

int LeadingInt(const std::wstring& text)
{
    // wcstol stops at the first character that is no digit and gives 0 when there is no number, so
    // an empty part of a version counts as 0.
    return static_cast<int>(std::wcstol(text.c_str(), nullptr, 10));
}

bool StartsWithHttps(const CString& url)
{
    // The comparison is exact, so an address written with HTTPS in capitals is refused.
    return std::wstring_view(url.GetString()).starts_with(L"https://");
}

// The escaped comment with each CR LF (or lone LF) as "<p/>".
std::wstring NotesHtml(const CString& comment)
{
    std::wstring notes;
    std::wstring_view rest = comment.GetString();
    while (!rest.empty()) {
        // The text is split before it is escaped, so the "<p/>" marks stay markup while any tag in
        // the comment is shown as text. "a", CR LF, "b" becomes "a<p/>b".
        const std::size_t end = rest.find(L'\n');
        std::wstring_view line = rest.substr(0, end);
        if (!line.empty() && line.back() == L'\r')
            line.remove_suffix(1);
        notes += foundation::EscapeHtml(line);
        if (end == std::wstring_view::npos)
            break;
        notes += L"<p/>";
        rest.remove_prefix(end + 1);
    }
    return notes;
}

CString Utf8(const Json::Value& object, const char* key)
{
    // A missing key reads as a null value, so it gives an empty text just as a value of another
    // type does.
    const Json::Value& value = object[key];
    return value.isString() ? CString(value.asString().c_str()) : CString();
}

} // namespace

// Makes versions comparable as one number: "2.10.3" gives ((2 << 16) | 10) * 100 + 3 = 13108203
// and "2.10" gives 13108200. The order of versions holds while the second part stays below 65536
// and the third below 100. A fourth part is ignored, since reading the third stops at its dot.
long long ParseVersionNumber(const CString& version)
{
    const std::wstring text = version.GetString();
    const std::size_t first = text.find(L'.');
    if (first == std::wstring::npos)
        return 0;
    const long long a = LeadingInt(text.substr(0, first));
    const std::size_t second = text.find(L'.', first + 1);
    const long long b =
        LeadingInt(text.substr(first + 1, second == std::wstring::npos ? std::wstring::npos : second - first - 1));
    const long long c = second == std::wstring::npos ? 0 : LeadingInt(text.substr(second + 1));
    return ((a << 16) | (b & 0xFFFF)) * 100 + c;
}

bool IsVersionText(const CString& version)
{
    const std::wstring_view text = version.GetString();
    // Refusing a leading dot here is also what lets the loop below look at text[i - 1] for a dot
    // without leaving the text.
    if (text.empty() || text.size() > 32 || text.front() == L'.' || text.back() == L'.')
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (c == L'.' ? text[i - 1] == L'.' : (c < L'0' || c > L'9'))
            return false;
    }
    return true;
}

VersionAnswer ReadVersionAnswer(std::string_view reply, VersionOffer& offer)
{
    // Cleared first, so an Unreadable answer leaves no values of an earlier one. After Unsafe the
    // fields do hold what the reply sent, so callers must go by the returned value.
    offer = VersionOffer{};
    Json::Value root;
    // The prefix must match to the character: a space after the colon, or another key first, makes
    // the answer Unreadable. The object test has to come before root["data"], as looking up a key
    // in an array or a plain value is an error in JsonCpp.
    if (!reply.starts_with(R"({"code":"success")") || !ParseJson(reply, root) || !root.isObject() ||
        !root["data"].isObject())
        return VersionAnswer::Unreadable;
    const Json::Value& data = root["data"];
    // The flag is taken as a number or as text, so 2 and "2" both force the update; a missing flag
    // leaves 0.
    const Json::Value& force = data["isForce"];
    if (force.isIntegral())
        offer.force = force.asInt();
    else if (force.isString())
        offer.force = std::atoi(force.asCString());
    offer.version = Utf8(data, "version");
    offer.comment = Utf8(data, "comment");
    offer.url = Utf8(data, "url");
    // An answer without a package address offers nothing to fetch: it is read, and only a newer
    // version with an https address is ever offered (DecideUpdate).
    const bool safeAddress = offer.url.IsEmpty() || StartsWithHttps(offer.url);
    return safeAddress && IsVersionText(offer.version) ? VersionAnswer::Offered : VersionAnswer::Unsafe;
}

std::string BuildUpdateNotesPage(const CString& labelText, const CString& version, const CString& comment)
{
    std::wstring page =
        L"<html xmlns:v=\"urn:schemas-microsoft-com:vml\" xmlns:o=\"urn:schemas-microsoft-com:office:office\"\r\n"
        L"xmlns:w=\"urn:schemas-microsoft-com:office:word\" xmlns=\"http://www.w3.org/TR/REC-html40\">\r\n"
        L"<head>\r\n<meta http-equiv=Content-Type content=\"text/html; charset=utf-8\">\r\n"
        L"<meta name=ProgId content=Word.Document>\r\n<meta name=Generator content=\"Microsoft Word 11\">\r\n"
        L"<meta name=Originator content=\"Microsoft Word 11\">\r\n"
        L"<link rel=File-List href=\"readme_cn.files/filelist.xml\">\r\n<title>无标题文档</title>\r\n<style>\r\n"
        L"body { scrollbar-face-color:#cfb35d; scrollbar-highlight-color:#cfb35d; scrollbar-shadow-color:#cfb35d;"
        L" scrollbar-base-color:#cfb35d; scrollbar-3dlight-color:#e7cd7c; scrollbar-track-color:#e7cd7c;"
        L" scrollbar-darkshadow-color:#e7cd7c; scrollbar-arrow-color:black; overflow:auto;"
        L" font-family:宋体; }\r\n"
        L"p { margin:3.75pt; font-size:9.0pt; color:#74581C; }\r\n"
        L"p.MsoNormal { font-size:12.0pt; }\r\n"
        L"@page Section1 { size:595.3pt 841.10pt; margin:72.0pt 90.0pt 72.0pt 90.0pt; }\r\n"
        L"div.Section1 { page:Section1; }\r\n"
        L"</style>\r\n</head>\r\n"
        L"<body bgcolor=\"#FFF5D9\" lang=ZH-CN style='tab-interval:21.0pt' oncontextmenu=\"return false\""
        L" onselectstart=\"return false\">\r\n<div class=Section1>\r\n";
    page += L"<p>" + foundation::EscapeHtml(labelText.GetString()) + L"<span lang=EN-US>\r\n" +
            foundation::EscapeHtml(version.GetString()) + L"</span></p>\r\n";
    page += L"<p><span lang=EN-US>-------------------------------------------------</span></p>\r\n";
    page += L"<p>" + NotesHtml(comment) + L"<o:p></o:p></span></p>\r\n</div>\r\n</body>\r\n</html>\r\n";
    // The bytes must be UTF-8 because the page's head declares that charset.
    return CString(page.c_str()).ToUtf8();
}

bool WriteUpdateNotesPage(const CString& labelText, const CString& version, const CString& comment)
{
    return core::WriteFileAtomically(GetAppDir() + kNotesPageName, BuildUpdateNotesPage(labelText, version, comment));
}

// The domain entry is consulted only for an Unreadable answer. A readable one that is not newer,
// or an Unsafe one, ends with no offer even if the entry holds a higher version.
UpdateDecision DecideUpdate(VersionAnswer answer, const VersionOffer& offer, long long installed,
                            const std::optional<DomainUpdateEntry>& domainEntry)
{
    UpdateDecision decision;
    if (answer == VersionAnswer::Offered) {
        // The version must be strictly higher: with 13108203 installed, "2.10.4" is offered and
        // "2.10.3" is not. The address is tested again because ReadVersionAnswer lets an empty one
        // pass as Offered.
        if (ParseVersionNumber(offer.version) > installed && StartsWithHttps(offer.url)) {
            decision = {true, offer.force == 2, offer.version, offer.url};
        }
        return decision;
    }
    // The entry is tested for presence before it is read, and it gets the same version and address
    // checks as a reply, since it did not pass through ReadVersionAnswer.
    if (answer == VersionAnswer::Unreadable && domainEntry && IsVersionText(domainEntry->version) &&
        StartsWithHttps(domainEntry->url) && ParseVersionNumber(domainEntry->version) > installed) {
        decision = {true, true, domainEntry->version, domainEntry->url};
    }
    return decision;
}

std::vector<std::string> UpdaterArguments(int languageId, int theme, const UpdateDecision& decision,
                                          const CString& ownFileName)
{
    return {"-first",
            "-lang:" + std::to_string(languageId),
            "-version:" + decision.version.ToUtf8(),
            "-url:" + decision.url.ToUtf8(),
            "-restart_exe:" + (ownFileName.IsEmpty() ? std::string("PXR9") : ownFileName.ToUtf8()),
            "-comment:" + CString(kNotesPageName).ToUtf8(),
            "-theme:" + std::to_string(theme)};
}

} // namespace pxr9::login
