// Feeds arbitrary text to every reader of the login's web replies (server-list XML, phone accounts,
// customer lookup, bind, version answer, domain list, advertisement manifest,
// the four new-demo-account formats): none may crash, hang or read out of
// bounds, and each result stays within its documented values.

#include "login/AccountReplies.h"
#include "login/AdService.h"
#include "login/DomainList.h"
#include "login/NewDemoAccount.h"
#include "login/ServerListReply.h"
#include "login/VersionCheck.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const pxr9::login::ServerLists lists = pxr9::login::ReadServerListReply(text);
    if (lists.result == pxr9::login::kServerListStored && (lists.trade.empty() || lists.market.empty()))
        std::abort();

    const std::string accounts = pxr9::login::ParsePhoneAccountReply(text);
    if (!accounts.empty() && accounts.back() != '|')
        std::abort();

    pxr9::login::CustomerLookup lookup;
    (void)pxr9::login::ParsePhoneAccountJson(text, lookup);
    const int combination = pxr9::login::ClassifyPhoneAccounts(lookup);
    if (combination < 4100 || combination > 4114)
        std::abort();

    pxr9::login::BindCustomerResult bind;
    const int bound = pxr9::login::ParseBindReply(text, bind);
    if (bound != 0 && bound != -1 && bound != -2 && bound != -3 && bound != -5)
        std::abort();

    pxr9::login::VersionOffer offer;
    if (pxr9::login::ReadVersionAnswer(text, offer) == pxr9::login::VersionAnswer::Offered &&
        !pxr9::login::IsVersionText(offer.version))
        std::abort();

    (void)pxr9::login::ParseDomainList(text);

    for (const int company : {1, 9, 8, 16}) {
        pxr9::login::NewDemoResult created;
        (void)pxr9::login::ParseNewDemoReply(company, text, created);
        if (created.status > 0 || created.status < -4 || (created.status != 0 && !created.demoAccount.empty()))
            std::abort();
    }

    if (const auto ads = pxr9::login::ParseAdManifest(text, 100, 101)) {
        // Every stored picture name is one of the service's own.
        for (const auto& [slot, pictures] : ads->real.slots) {
            for (const pxr9::login::AdPicInfo& picture : pictures) {
                const auto name = pxr9::login::AdPictureName(slot, pxr9::login::kAdReal, picture.url);
                if (name && (name->Find(L'/') >= 0 || name->Find(L"..") >= 0))
                    std::abort();
            }
        }
    }
    return 0;
}
