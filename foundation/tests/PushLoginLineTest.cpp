#include "foundation/PushLoginLine.h"

#include "foundation/AesDecryptor.h"
#include "foundation/JsonParse.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <algorithm>

namespace pxr9::foundation {
namespace {

const std::string kAppKey = "4WZPLKJ95RO5TQ6G";

// The login as the push service reads it back: hex decrypted, PKCS#7 padding removed.
std::string DecryptLogin(const std::string& hex)
{
    const AesDecryptor decryptor(kAppKey);
    std::string plain = AesDecryptHex(decryptor, hex);
    if (plain.empty() || static_cast<unsigned char>(plain.back()) > 16)
        return {};
    plain.resize(plain.size() - static_cast<unsigned char>(plain.back()));
    return plain;
}

TEST(PushLoginLine, IsOneJsonObjectEndingTheLineWithTheLoginEncrypted)
{
    const std::string line = PushLoginLine("80001", 1, kAppKey);
    ASSERT_FALSE(line.empty());
    EXPECT_EQ('\n', line.back());
    EXPECT_EQ(1, std::count(line.begin(), line.end(), '\n'));
    Json::Value root;
    ASSERT_TRUE(ParseJson(line.substr(0, line.size() - 1), root));
    EXPECT_EQ("1", root["company_id"].asString());
    EXPECT_EQ("pxtc", root["terminal"].asString());
    const std::string login = root["login"].asString();
    EXPECT_EQ(EncryptPushLogin("80001", kAppKey), login);
    EXPECT_EQ(std::string::npos, login.find_first_not_of("0123456789abcdef")) << "lower-case hex only";
    EXPECT_EQ("80001", DecryptLogin(login));
}

TEST(PushLoginLine, LoginLengthsFollowWholeBlocks)
{
    struct Case
    {
        std::string login;
        std::size_t digits;
    } const cases[] = {
        {"80001", 32},
        {std::string(15, '9'), 32},
        {std::string(16, '9'), 64}, // the padding adds a whole block
        {"\xd5\xc5\xc8\xfd", 32},   // GBK bytes of a Chinese name go out as they are
    };
    for (const Case& c : cases) {
        const std::string hex = EncryptPushLogin(c.login, kAppKey);
        EXPECT_EQ(c.digits, hex.size()) << c.login;
        EXPECT_EQ(c.login, DecryptLogin(hex)) << c.login;
    }
}

TEST(PushLoginLine, CompanyIdZeroIsTheDigitZero)
{
    EXPECT_NE(std::string::npos, PushLoginLine("80001", 0, kAppKey).find("\"company_id\":\"0\""));
}

TEST(PushLoginLine, WithoutAKeyNoLineIsMade)
{
    EXPECT_TRUE(PushLoginLine("80001", 1, "").empty());
    EXPECT_TRUE(PushLoginLine("80001", 1, "short").empty());
}

} // namespace
} // namespace pxr9::foundation
