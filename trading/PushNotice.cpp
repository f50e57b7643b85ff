/*
 * Decodes a push message's JSON text into a notice, checking each member's type before reading it,
 * so that a badly typed field falls back to its default instead of failing the whole message.
 */
#include "trading/PushNotice.h"

#include "foundation/JsonParse.h"
#include "foundation/TextConvert.h"
#include "platform/core/WebLink.h"

#include <json/json.h>

namespace pxr9::trading {
namespace {

CString TextMember(const Json::Value& object, const char* key)
{
    const Json::Value& value = object[key];
    // asString throws on arrays and objects. Numbers and booleans pass and become text: 5 reads as
    // "5".
    if (value.isNull() || value.isArray() || value.isObject()) {
        return {};
    }
    return Utf8StringToCString(value.asString());
}

int PopKindOf(const Json::Value& object)
{
    const Json::Value& popSet = object["pop_set"];
    // The object check comes first, since indexing a value of another type by key is an error in
    // JsonCpp.
    if (!popSet.isObject() || !popSet["pxtc"].isString()) {
        return kPushPopNone;
    }
    const std::string kind = popSet["pxtc"].asString();
    if (kind == "login_pop") {
        return kPushPopLogin;
    }
    return kind == "lower_pop" ? kPushPopLower : kPushPopNone;
}

} // namespace

bool DecodePushNotice(const std::string& json, PushNotice& notice)
{
    Json::Value root;
    if (!ParseJson(json, root) || !root.isObject()) {
        return false;
    }
    // Filled as a local and moved out at the end, so the caller's notice changes only on success.
    PushNotice decoded;
    decoded.popKind = PopKindOf(root);
    decoded.title = TextMember(root, "title");
    decoded.content = TextMember(root, "content");
    decoded.ctime = TextMember(root, "ctime");
    decoded.description = TextMember(root, "description");
    decoded.messageType = TextMember(root, "message_type");
    const CString link = TextMember(root, "link");
    decoded.link = core::IsWebLink(link) ? link : CString();
    const Json::Value& detailId = root["detail_id"];
    // An id sent as text or beyond the int range reads as 0.
    decoded.detailId = detailId.isInt() ? detailId.asInt() : 0;
    notice = std::move(decoded);
    return true;
}

} // namespace pxr9::trading
