// The addresses the web-service workers write into the run log: the named query values hidden, and
// nothing else changed.

#include "web/RequestLogText.h"

#include <gtest/gtest.h>

namespace pxr9::web {
namespace {

// A key matches only when it stands whole between "?" or "&" and its "=", and the value runs up to
// the next "&" or the end of the address.
TEST(RequestLogText, HidesTheValuesOfTheNamedQueryKeysOnly)
{
    struct Case
    {
        const char* name;
        const char* url;
        const char* shown;
    };
    // Near misses stay as they are: "design" only ends with the name, "b=sign=1" has it inside a
    // value, and "/sign=1" is path. An empty value gets the same six stars as a full one.
    const Case cases[] = {
        {"last value", "https://h/open?service=s&login=8&sign=ab12", "https://h/open?service=s&login=8&sign=******"},
        {"first value", "https://h/x?sign=ab12&login=8", "https://h/x?sign=******&login=8"},
        {"a key that ends with the name", "https://h/x?design=1&sign=2&a=3", "https://h/x?design=1&sign=******&a=3"},
        {"empty value", "https://h/x?sign=&a=3", "https://h/x?sign=******&a=3"},
        {"the name as a value", "https://h/x?a=sign&b=sign=1", "https://h/x?a=sign&b=sign=1"},
        {"no query", "https://h/sign=1", "https://h/sign=1"},
        {"trailing separator", "https://h/x?sign=1&", "https://h/x?sign=******&"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HideQueryValues(c.url, {"sign"}), c.shown) << c.name;
    // The names are given in another order than the address has them, and both values are still
    // hidden.
    EXPECT_EQ(HideQueryValues("https://h/x?loginAccount=9f&sign=1&page=2", {"sign", "loginAccount"}),
              "https://h/x?loginAccount=******&sign=******&page=2");
}

TEST(RequestLogText, PushAddressesHideTheirSecretsAndTheFirstService)
{
    // For "service" it is the key that is starred while its value stays readable, the reverse of
    // "sign".
    EXPECT_EQ(PushLogAddress("https://h/tools/?service=Pushsystem.getDetail&detailId=5&sign=ab12"),
              "https://h/tools/?******=Pushsystem.getDetail&detailId=5&sign=******");
    // A longer address also hides loginAccount; company_id, terminal, page and tag pass through.
    EXPECT_EQ(PushLogAddress("https://h/tools/?service=Pushsystem.getPushInfoList&sign=ab&company_id=1"
                             "&loginAccount=9f3c&terminal=pxtc&page=1&tag=real"),
              "https://h/tools/?******=Pushsystem.getPushInfoList&sign=******&company_id=1"
              "&loginAccount=******&terminal=pxtc&page=1&tag=real");
}

} // namespace
} // namespace pxr9::web
