#pragma once
// The page the web report window shows in place of a page it cannot show: what failed (no address
// configured, a load that failed, a certificate the terminal refused, a sign-on that did not
// succeed), the address or reason, and a link that tries again. The page is the program's local
// htmlpage/loadfailed.html; the texts travel in its query, URL-encoded, and the page writes them as
// text. Plain logic, any thread.

#include "platform/core/CString.h"

namespace pxr9::web {

enum class PageFailure
{
    NoAddress,          // the settings name no address for the page
    LoadFailed,         // the page's host could not be reached or answered with an error
    CertificateRefused, // the host's certificate is not trusted
    SignOnFailed,       // the web sign-on before the trade record did not succeed
    PageSignOnFailed,   // the web sign-on before a customer-centre or portal page did not succeed
};

struct FailurePageTexts
{
    CString title;  // what happened, in the interface language
    CString detail; // the address and the engine's reason, or the sign-on's reason
    CString retry;  // the link's label
};

// The local address of the failure page in the program folder (ending with '/') with the texts and
// the theme (light: the white style).
[[nodiscard]] CString FailurePageUrl(const CString& programFolder, const FailurePageTexts& texts, bool light);

// The language text id of a failure's title (90731..90734, 90745).
[[nodiscard]] unsigned FailureTitleTextId(PageFailure failure);
// The language text id of the retry link's label.
inline constexpr unsigned kRetryTextId = 90735;

} // namespace pxr9::web
