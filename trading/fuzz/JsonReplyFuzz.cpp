// Feeds arbitrary text to the readers of JSON from outside: the shared parser (nesting bounded,
// failures as values), push notices and the live schedule. A parser exception that escaped, deep
// nesting that exhausted the stack or a link that is not a web address is a failure.

#include "foundation/JsonParse.h"
#include "platform/core/WebLink.h"
#include "trading/LiveSchedule.h"
#include "trading/PushNotice.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    Json::Value root;
    std::string error;
    if (!pxr9::ParseJson(text, root, &error) && (!root.isNull() || error.empty()))
        std::abort();
    PushNotice notice;
    if (pxr9::trading::DecodePushNotice(text, notice) && !notice.link.IsEmpty() && !pxr9::core::IsWebLink(notice.link))
        std::abort();
    (void)pxr9::trading::ParseLiveList(text);
    return 0;
}
