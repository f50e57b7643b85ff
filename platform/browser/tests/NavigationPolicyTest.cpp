/*
 * Checks the verdict DecideNavigation gives for a single request: load it, open it outside or
 * refuse it. Each row of one table pairs the request's four inputs with the verdict wanted, and
 * one parameterised test body copies the row into a NavigationRequest and compares the answer. The
 * rows share no changing state, so they can run alone or in any order.
 */
#include "platform/browser/NavigationPolicy.h"

#include <gtest/gtest.h>

namespace {

using pxr9::browser::DecideNavigation;
using pxr9::browser::NavigationOrigin;
using pxr9::browser::NavigationRequest;
using pxr9::browser::NavigationVerdict;

// Rows fill this by position, so the order of the members is part of the table's format. The two
// addresses have the same type: swapping them would still compile and would turn every case round.
struct PolicyCase
{
    // Ends up in the test's name, so it must be unique in the table and hold only letters, digits
    // and underscores, as GoogleTest demands.
    const char* name;
    const wchar_t* target;
    const wchar_t* current;
    NavigationOrigin origin;
    // Decides on its own between the two popup rows: the same request for a new window goes
    // outside when true and is refused when false.
    bool userInitiated;
    NavigationVerdict verdict;
};

constexpr auto kProgram = NavigationOrigin::Program;
constexpr auto kLink = NavigationOrigin::LinkClick;
constexpr auto kPage = NavigationOrigin::Page;
constexpr auto kRedirect = NavigationOrigin::Redirect;
constexpr auto kNewWindow = NavigationOrigin::NewWindow;
constexpr auto kLoad = NavigationVerdict::Load;
constexpr auto kOutside = NavigationVerdict::OpenOutside;
constexpr auto kRefuse = NavigationVerdict::Refuse;

// The anchor row spells this path out again with #part2 added, so a change here must be made there
// too, or that row would test a link to another file.
constexpr const wchar_t* kLocalPage = L"file:///opt/pxr9/htmlpage/Disclaimer.html";
constexpr const wchar_t* kWebPage = L"https://broker.example/centre";

const PolicyCase kCases[] = {
    {"ProgramOpensLocalPage", kLocalPage, L"", kProgram, false, kLoad},
    {"ProgramOpensHttpsPage", L"https://broker.example/", kLocalPage, kProgram, false, kLoad},
    {"ProgramSchemeIsCaseBlind", L"HTTPS://broker.example/", L"", kProgram, false, kLoad},
    {"ProgramRefusesPlainHttp", L"http://broker.example/", L"", kProgram, false, kRefuse},
    {"ProgramRefusesScript", L"javascript:alert(1)", L"", kProgram, false, kRefuse},
    {"ProgramRefusesData", L"data:text/html,<b>x</b>", L"", kProgram, false, kRefuse},
    {"ProgramRefusesCustomScheme", L"qkpxr9://rgs?login_name=1", L"", kProgram, false, kRefuse},
    {"ProgramRefusesBareScheme", L"https://", L"", kProgram, false, kRefuse},
    {"BlankIsAlwaysAllowed", L"about:blank", kLocalPage, kPage, false, kLoad},
    {"InlineFrameIsAllowed", L"about:srcdoc", kLocalPage, kPage, false, kLoad},
    {"LookalikeOfInlineFrameIsRefused", L"about:srcdoc2", kLocalPage, kPage, false, kRefuse},
    {"LocalPageAnchorStaysInPage", L"file:///opt/pxr9/htmlpage/Disclaimer.html#part2", kLocalPage, kLink, true, kLoad},
    {"LocalPageLinkToWebLeavesPage", L"https://broker.example/terms", kLocalPage, kLink, true, kOutside},
    {"LocalPageLinkToHttpLeavesPage", L"http://broker.example/terms", kLocalPage, kLink, true, kOutside},
    {"LocalPageLinkToOtherFileIsRefused", L"file:///etc/passwd", kLocalPage, kLink, true, kRefuse},
    {"LocalPageLinkToScriptIsRefused", L"javascript:void(0)", kLocalPage, kLink, true, kRefuse},
    {"LocalPageScriptToWebIsRefused", L"https://broker.example/", kLocalPage, kPage, false, kRefuse},
    {"WebPageMovesOnWithinHttps", L"https://broker.example/next", kWebPage, kLink, true, kLoad},
    {"WebPageRedirectToHttpsLoads", L"https://cdn.example/", kWebPage, kPage, false, kLoad},
    {"WebPageRedirectToHttpIsRefused", L"http://broker.example/next", kWebPage, kPage, false, kRefuse},
    {"WebPageLinkToHttpLeavesPage", L"http://other.example/", kWebPage, kLink, true, kOutside},
    {"WebPageCannotReachFiles", L"file:///home/user/.ssh/id_rsa", kWebPage, kLink, true, kRefuse},
    // The sign-on page the program opened over the local busy page redirects to the trade record
    // before the view shows it: the redirect goes on whatever the view still shows.
    {"RedirectOfAProgramsLoadOverALocalPageGoesOn", L"https://broker.example/report/tradeRecord.do", kLocalPage,
     kRedirect, false, kLoad},
    {"RedirectWithinTheWebGoesOn", L"https://cdn.example/", kWebPage, kRedirect, false, kLoad},
    {"RedirectToHttpIsRefused", L"http://broker.example/next", kWebPage, kRedirect, false, kRefuse},
    {"RedirectToAFileIsRefused", L"file:///etc/passwd", kWebPage, kRedirect, false, kRefuse},
    {"RedirectToAScriptIsRefused", L"javascript:alert(1)", kLocalPage, kRedirect, false, kRefuse},
    {"NewWindowByClickLeavesPage", L"https://broker.example/popup", kLocalPage, kNewWindow, true, kOutside},
    {"NewWindowByScriptIsRefused", L"https://broker.example/popup", kLocalPage, kNewWindow, false, kRefuse},
    {"NewWindowToFileIsRefused", L"file:///tmp/x.html", kWebPage, kNewWindow, true, kRefuse},
};

class NavigationPolicyCases : public ::testing::TestWithParam<PolicyCase>
{};

TEST_P(NavigationPolicyCases, GivesTheVerdict)
{
    const PolicyCase& c = GetParam();
    // A further input to the policy needs a member in the row and a copy here, otherwise no row
    // can vary it.
    NavigationRequest request;
    request.target = c.target;
    request.current = c.current;
    request.origin = c.origin;
    request.userInitiated = c.userInitiated;
    EXPECT_EQ(DecideNavigation(request), c.verdict);
}

// The lambda names each test after its row, as in
// Verdicts/NavigationPolicyCases.GivesTheVerdict/ProgramOpensLocalPage. Without it the tests would
// be numbered, and a row put in the middle would renumber those after it.
INSTANTIATE_TEST_SUITE_P(Verdicts, NavigationPolicyCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
