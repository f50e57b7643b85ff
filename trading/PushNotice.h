#pragma once
// A push message of the broker as the market/message channel delivers it: a JSON object whose
// "pop_set"."pxtc" says how the terminal should pop it up. Anything that is not such an object is
// ignored; fields of the wrong type read as empty.

#include "platform/core/CString.h"

#include <string>

// Pop kinds of a notice.
inline constexpr int kPushPopNone = 0;
inline constexpr int kPushPopLogin = 1; // "login_pop": shown by the login flow, not by the session
inline constexpr int kPushPopLower = 2; // "lower_pop": shown in the notice pop-up

struct PushNotice
{
    int detailId = 0;
    int popKind = kPushPopNone;
    CString title;
    CString content;
    CString ctime;
    // A web address (http or https) or empty: any other link from the server is dropped, so the
    // pop-up never hands it to the desktop.
    CString link;
    CString description;
    CString messageType;
};

namespace pxr9::trading {

// Parses the UTF-8 JSON text (comments allowed). False, with `notice` untouched, when the text is
// not a JSON object.
bool DecodePushNotice(const std::string& json, PushNotice& notice);

} // namespace pxr9::trading
