// Feeds arbitrary text to the readers of the message service's, the push-message service's, the
// login API's and the portfolio store's replies: none may crash, hang or read out of bounds, and
// what they keep stays within its rules.

#include "web/LoginApiClient.h"
#include "web/MessageService.h"
#include "web/PushSystem.h"
#include "web/SelectInfoSync.h"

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
    // A detail without a "ret" of its own is judged by the one before it.
    int lastResult = 200;
    (void)pxr9::web::ParsePushDetail(text, lastResult, 8 * 3600);

    // A refused reply keeps the session it found.
    pxr9::web::LoginApiResult session;
    session.sid = "kept";
    pxr9::web::ParseLoginApiReply(text, session);
    if (session.ok == 0 && session.sid != "kept")
        std::abort();
    if (const auto products = pxr9::web::ParseGetReply(text, 2)) {
        if (products->size() > pxr9::web::kMaxPortfolioProducts)
            std::abort();
        for (const pxr9::web::SelectProductItem& product : *products) {
            if ((product.companyId & 2) == 0)
                std::abort();
        }
    }
    (void)pxr9::web::ParsePutReply(text);
    return 0;
}
