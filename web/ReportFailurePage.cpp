/*
 * Builds the address of the local failure page, with its texts and theme in the query, and gives
 * the text id of the title for each kind of failure.
 */
#include "web/ReportFailurePage.h"

#include "foundation/TextConvert.h"

namespace pxr9::web {
namespace {

std::string Encoded(const CString& text)
{
    std::string encoded;
    UrlEncodeUtf8(text, encoded);
    return encoded;
}

} // namespace

CString FailurePageUrl(const CString& programFolder, const FailurePageTexts& texts, bool light)
{
    // Each text is encoded because an '&' or '#' in it, as in a failed address, would otherwise
    // cut its field short.
    const std::string query = "?title=" + Encoded(texts.title) + "&detail=" + Encoded(texts.detail) +
                              "&retry=" + Encoded(texts.retry) + "&theme=" + (light ? "light" : "dark");
    return L"file://" + programFolder + L"htmlpage/loadfailed.html" + CString(query);
}

unsigned FailureTitleTextId(PageFailure failure)
{
    switch (failure) {
    case PageFailure::NoAddress:
        return 90731;
    case PageFailure::LoadFailed:
        return 90732;
    case PageFailure::CertificateRefused:
        return 90733;
    case PageFailure::SignOnFailed:
        return 90734;
    case PageFailure::PageSignOnFailed:
        return 90745;
    }
    // Reached only by a value outside the enumeration, which is titled as a failed load.
    return 90732;
}

} // namespace pxr9::web
