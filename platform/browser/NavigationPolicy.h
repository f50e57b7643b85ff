#pragma once
// Which addresses an embedded page may show, and where a link that leaves the page goes. Plain
// logic (no Qt), shared by the browser windows and their tests.
//
// The rules: the program may open local pages (file paths and file: addresses) and https pages.
// A page may move on to https pages when it is itself a web page; local content reaches neither
// the web nor other local files. A server's redirect goes on to https pages only, whatever page the
// view still shows while the navigation it redirects is under way (a local busy page, say). A link the user follows
// that the page may not show, or one that asks for a new window, leaves the page: it goes to the desktop's browser when
// it is an http or https address and is dropped otherwise. "about:blank", frames with inline content ("about:srcdoc")
// and moves within the shown page (to one of its "#" anchors) are always allowed.

#include "platform/core/CString.h"

namespace pxr9::browser {

enum class UrlKind
{
    LocalFile, // file: address
    Secure,    // https:
    PlainWeb,  // http:
    Blank,     // about:blank, or about:srcdoc (a frame with inline content)
    Other,     // any other scheme (javascript:, data:, ftp:, custom schemes, ...)
};

[[nodiscard]] UrlKind ClassifyUrl(const CString& url);

enum class NavigationOrigin
{
    Program,   // Navigate/Navigate2 or a reload
    LinkClick, // the user followed a link
    Page,      // the page itself: a script, a form
    Redirect,  // the server's redirect of a navigation already allowed
    NewWindow, // the page asked for a new window (target "_blank", window.open)
};

struct NavigationRequest
{
    CString target;
    CString current; // the address of the page shown now; empty when none
    NavigationOrigin origin = NavigationOrigin::Program;
    bool userInitiated = false; // for NewWindow: a click of the user asked for it
};

enum class NavigationVerdict
{
    Load,        // the view shows the address
    OpenOutside, // the desktop's browser opens it (an http or https address)
    Refuse,      // nothing happens
};

[[nodiscard]] NavigationVerdict DecideNavigation(const NavigationRequest& request);

} // namespace pxr9::browser
