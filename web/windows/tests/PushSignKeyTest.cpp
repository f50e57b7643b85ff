// The push requests' signing key: the bootstrap client settings' [issListKey] "url" when it is set,
// else the open API's key of config/keys.ini, and nothing when neither is there.

#include "web/windows/WebContentPages.h"

#include "testsupport/ConfigSandbox.h"

#include <gtest/gtest.h>

#include <string>

namespace pxr9::web {
namespace {

struct SignKeyCase
{
    const char* name;
    const char* clientSettings; // company/0/config/qkclt.ini; null: no file
    const char* keys;           // config/keys.ini; null: no file
    const char* expected;
};

const SignKeyCase kSignKeyCases[] = {
    {"the company's key", "[issListKey]\nurl=psh417\n", "[keys]\nopen-sign-key=open-key\n", "psh417"},
    {"the key without a built-in one", "[issListKey]\nurl=k2\n", nullptr, "k2"},
    {"an empty company key", "[issListKey]\nurl=\n", "[keys]\nopen-sign-key=open-key\n", "open-key"},
    {"no company key", "[openApiLM]\nurl=https://localhost:18443\n", "[keys]\nopen-sign-key=open-key\n", "open-key"},
    {"no client settings", nullptr, "[keys]\nopen-sign-key=open-key\n", "open-key"},
    {"another section's url", "[isBindBank]\nurl=bank\n[issListKey]\n", "[keys]\nopen-sign-key=open-key\n", "open-key"},
    {"neither key", "[issListKey]\n", "[keys]\napp-key=app\n", ""},
};

TEST(PushSignKeyTest, IsTheCompanysIssListKeyElseTheOpenApisKey)
{
    for (const SignKeyCase& c : kSignKeyCases) {
        // A program folder of its own, with the configuration and language read from it dropped
        // again with it.
        const foundation::testing::ConfigSandbox program;
        if (c.clientSettings != nullptr)
            program.Write("company/0/config/qkclt.ini", c.clientSettings);
        if (c.keys != nullptr)
            program.Write("config/keys.ini", c.keys);
        EXPECT_EQ(PushSignKey(), c.expected) << c.name;
        EXPECT_EQ(CurrentPushSettings().signKey, c.expected) << c.name << ": the push client's settings";
    }
}

} // namespace
} // namespace pxr9::web
