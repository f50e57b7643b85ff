/*
 * Judges addresses for the embedded browser without keeping any state: the answer depends on the
 * request alone. ClassifyUrl reduces an address to a kind by its prefix, and DecideNavigation
 * combines that kind with who started the navigation. The page shown now is looked at only for
 * links and page-started moves; for the program, redirects and new windows the target decides, for
 * the last together with the user's click.
 */
#include "platform/browser/NavigationPolicy.h"

#include <cwctype>
#include <string_view>

namespace pxr9::browser {
namespace {

bool StartsWithNoCase(std::wstring_view text, std::wstring_view prefix)
{
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        // Only the text is lowered, so the prefix must be given in lower case.
        if (std::towlower(static_cast<wint_t>(text[i])) != static_cast<wint_t>(prefix[i])) {
            return false;
        }
    }
    return true;
}

bool IsWebAddress(UrlKind kind)
{
    return kind == UrlKind::Secure || kind == UrlKind::PlainWeb;
}

// The address without its fragment ("#...").
std::wstring_view Document(const CString& url)
{
    const std::wstring_view text(url.GetString(), static_cast<std::size_t>(url.GetLength()));
    // Without a '#' find gives npos, and substr then keeps the whole address.
    return text.substr(0, text.find(L'#'));
}

} // namespace

UrlKind ClassifyUrl(const CString& url)
{
    const std::wstring_view text(url.GetString(), static_cast<std::size_t>(url.GetLength()));
    if (StartsWithNoCase(text, L"file:")) {
        return UrlKind::LocalFile;
    }
    if (StartsWithNoCase(text, L"https://")) {
        return text.size() > 8 ? UrlKind::Secure : UrlKind::Other;
    }
    if (StartsWithNoCase(text, L"http://")) {
        return text.size() > 7 ? UrlKind::PlainWeb : UrlKind::Other;
    }
    // An empty frame, or a frame whose content the page gives inline (srcdoc): nothing is fetched.
    if ((StartsWithNoCase(text, L"about:blank") && text.size() == 11) ||
        (StartsWithNoCase(text, L"about:srcdoc") && text.size() == 12)) {
        return UrlKind::Blank;
    }
    return UrlKind::Other;
}

NavigationVerdict DecideNavigation(const NavigationRequest& request)
{
    const UrlKind target = ClassifyUrl(request.target);
    if (target == UrlKind::Blank) {
        return NavigationVerdict::Load;
    }
    switch (request.origin) {
    case NavigationOrigin::Program:
        return target == UrlKind::LocalFile || target == UrlKind::Secure ? NavigationVerdict::Load
                                                                         : NavigationVerdict::Refuse;
    case NavigationOrigin::Redirect:
        return target == UrlKind::Secure ? NavigationVerdict::Load : NavigationVerdict::Refuse;
    case NavigationOrigin::NewWindow:
        return request.userInitiated && IsWebAddress(target) ? NavigationVerdict::OpenOutside
                                                             : NavigationVerdict::Refuse;
    case NavigationOrigin::LinkClick:
    case NavigationOrigin::Page: {
        // A file page moving from x.html to x.html#top loads here; the rules below would refuse
        // its file target.
        if (!request.current.IsEmpty() && Document(request.target) == Document(request.current)) {
            return NavigationVerdict::Load; // a move within the shown page
        }
        const UrlKind current = ClassifyUrl(request.current);
        const bool fromWeb = current == UrlKind::Secure || request.current.IsEmpty();
        if (target == UrlKind::Secure && fromWeb) {
            return NavigationVerdict::Load;
        }
        // From a local page a clicked https link goes outside, while a script's move to the same
        // address is refused.
        return request.origin == NavigationOrigin::LinkClick && IsWebAddress(target) ? NavigationVerdict::OpenOutside
                                                                                     : NavigationVerdict::Refuse;
    }
    }
    return NavigationVerdict::Refuse;
}

} // namespace pxr9::browser
