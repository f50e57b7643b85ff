// Feeds arbitrary text to the readers of the message service's and the push-message service's
// replies: none may crash, hang or read out of bounds, and what they keep stays within its rules.

#include "web/MessageService.h"
#include "web/PushSystem.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    if (const auto notices = pxr9::web::ParseNoticeReply(text)) {
        if (!pxr9::web::IsMessageSuccess(text))
            std::abort();
        for (const pxr9::web::WebMsgItem& notice : *notices) {
            if (notice.column != 4)
                std::abort();
        }
    }
    (void)pxr9::web::ParsePushList(text, 8 * 3600);
    (void)pxr9::web::ParsePushDetail(text, 8 * 3600);
    return 0;
}
