// Feeds arbitrary text to the readers of the web report window's sign-on replies (the login step's
// and the register step's): none may crash, hang or read out of bounds, and what they hand on keeps
// their rules: a session only with its id and token, register data only when not empty, neither
// from a reply past its step's limit.

#include "web/ReportSignOn.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto session = pxr9::web::ParseSignOnLoginReply(text)) {
        if (session->sid.empty() || session->token.empty() || size > pxr9::web::kSignOnLoginReplyLimit)
            std::abort();
        // The register request is built from whatever the session holds.
        (void)pxr9::web::SignOnRegisterPost("https://web.example", *session, "https://report.example");
    }
    if (const auto registerData = pxr9::web::ParseSignOnRegisterReply(text)) {
        if (registerData->empty() || size > pxr9::web::kSignOnRegisterReplyLimit)
            std::abort();
        pxr9::web::TradeRecordPageValues values;
        values.reportUrl = "https://report.example";
        values.registerData = *registerData;
        if (pxr9::web::TradeRecordPageUrl(values).find_first_of(" \"<>\r\n") != std::string::npos)
            std::abort(); // every value of the address is encoded
    }
    return 0;
}
