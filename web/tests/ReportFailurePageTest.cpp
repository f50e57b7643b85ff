// The failure page's address: the program's local page with the texts in its query, encoded so that
// no text can end the value or add a value of its own.

#include "web/ReportFailurePage.h"

#include <gtest/gtest.h>

#include <set>

namespace pxr9::web {
namespace {

TEST(ReportFailurePage, TheTextsTravelEncodedInTheLocalPagesQuery)
{
    FailurePageTexts texts;
    texts.title = L"页面无法加载";
    texts.detail = L"https://x.example/a?b=1&title=<script> (net::ERR_FAILED)";
    texts.retry = L"Try again";
    const std::string url = FailurePageUrl(L"/opt/pxr9/", texts, false).ToUtf8();
    EXPECT_EQ(url.rfind("file:///opt/pxr9/htmlpage/loadfailed.html?title=%E9%A1%B5", 0), 0u) << url;
    EXPECT_NE(url.find("&detail=https%3A%2F%2Fx%2Eexample%2Fa%3Fb%3D1%26title%3D%3Cscript%3E+%28net"),
              std::string::npos)
        << url;
    EXPECT_NE(url.find("&retry=Try+again&theme=dark"), std::string::npos) << url;
    EXPECT_EQ(url.find('<'), std::string::npos);
    EXPECT_EQ(url.find(' '), std::string::npos);
    EXPECT_NE(FailurePageUrl(L"/opt/pxr9/", texts, true).ToUtf8().find("&theme=light"), std::string::npos);
}

TEST(ReportFailurePage, EachFailureHasItsOwnTitle)
{
    std::set<unsigned> ids;
    for (const PageFailure failure : {PageFailure::NoAddress, PageFailure::LoadFailed, PageFailure::CertificateRefused,
                                      PageFailure::SignOnFailed, PageFailure::PageSignOnFailed})
        ids.insert(FailureTitleTextId(failure));
    EXPECT_EQ(ids.size(), 5u);
    EXPECT_EQ(ids.count(kRetryTextId), 0u);
}

} // namespace
} // namespace pxr9::web
