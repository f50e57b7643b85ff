// The QR-code client's reply parsing, Base64 and token decryption.

#include "login/QrLoginClient.h"

#include "foundation/HexText.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <memory>

namespace pxr9::login {
namespace {

// Hands replies and tokens straight to QrLoginClient's handlers, so no request is sent. A fetch
// reply yields a code id and a stored picture; the caller passes the id back through SetCodeId,
// which puts it into the check address, and the expired state clears both. A check reply yields a
// state and, once confirmed, a token. EncryptHex makes such tokens for DecryptToken, which has to
// be given the same 16-byte key.
const std::string kKey = "Pxr9QrLoginKey01";

// Makes a token in the form the client reads: AES-128 in ECB mode, filled with zero bytes, as
// upper-case hexadecimal. The key must hold at least 16 bytes, because the cipher reads that many
// from its pointer whatever the string's length.
std::string EncryptHex(std::string plain, const std::string& key)
{
    // Rounds up to whole blocks of 16: the 41 characters of the full credentials become 48, and a
    // text of exactly 16 stays at 16.
    plain.resize((plain.size() + 15) / 16 * 16, '\0');
    std::string cipher(plain.size(), '\0');
    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                                  &EVP_CIPHER_CTX_free);
    EVP_EncryptInit_ex(context.get(), EVP_aes_128_ecb(), nullptr, reinterpret_cast<const unsigned char*>(key.data()),
                       nullptr);
    // The text already fills whole blocks. With padding off, the single update call writes the
    // complete cipher text and no final call is needed.
    EVP_CIPHER_CTX_set_padding(context.get(), 0);
    int length = 0;
    EVP_EncryptUpdate(context.get(), reinterpret_cast<unsigned char*>(cipher.data()), &length,
                      reinterpret_cast<const unsigned char*>(plain.data()), static_cast<int>(plain.size()));
    return foundation::detail::BytesToHex(cipher, foundation::detail::HexCase::Upper);
}

// The name also becomes the suffix of the generated test, so it must be unique and made of
// letters, digits or underscores.
struct FetchCase
{
    const char* name;
    const char* reply;
    int error;
};

class FetchReplies : public ::testing::TestWithParam<FetchCase>
{};

TEST_P(FetchReplies, AreCheckedInOrder)
{
    QrLoginClient client("https://localhost", kKey, nullptr);
    std::string codeId;
    EXPECT_EQ(GetParam().error, client.OnFetchReply(GetParam().reply, codeId));
    // A picture may be stored exactly when the reply is accepted; a refused reply must leave none
    // behind under its id.
    EXPECT_EQ(GetParam().error == kQrFetchOk, client.FindPicture("u1").has_value());
}

// The rows follow the order of the checks: object, picture, code id, image address, picture type,
// Base64. Each reply passes the checks before its own, so the code shows which one stopped it.
INSTANTIATE_TEST_SUITE_P(
    QrLoginClient, FetchReplies,
    ::testing::Values(FetchCase{"Png", R"({"qrCodeImg":"data:image/png;base64,iVBORw0=","uuid":"u1"})", kQrFetchOk},
                      FetchCase{"NotJson", "<html>busy</html>", kQrReplyNotJson},
                      FetchCase{"JsonButNotAnObject", "[1,2]", kQrReplyNotJson},
                      FetchCase{"NoPicture", R"({"uuid":"u1"})", kQrNoPicture},
                      FetchCase{"NoCodeId", R"({"qrCodeImg":"data:image/png;base64,AA=="})", kQrNoCodeId},
                      FetchCase{"NotAnImageUrl", R"({"qrCodeImg":"http://x/y.png","uuid":"u1"})", kQrNotImageUrl},
                      FetchCase{"NoPictureType", R"({"qrCodeImg":"data:image/png","uuid":"u1"})", kQrNoPictureType},
                      FetchCase{"NotBase64", R"({"qrCodeImg":"data:image/png;hex,00","uuid":"u1"})", kQrNotBase64}),
    [](const ::testing::TestParamInfo<FetchCase>& info) { return info.param.name; });

TEST(QrLoginClient, CheckRepliesThatFailAreNeverTakenForAState)
{
    QrLoginClient client("https://localhost", kKey, nullptr);
    EXPECT_EQ(kQrCheckNotJson, client.OnCheckReply("not json"));
    // A hostile reply nested far deeper than any real one is refused, not recursed into.
    EXPECT_EQ(kQrCheckNotJson, client.OnCheckReply(std::string(100000, '[') + std::string(100000, ']')));
    // The state must come as text: the number 2 is no state, although the text "2" below means
    // confirmed.
    EXPECT_EQ(kQrCheckNoState, client.OnCheckReply(R"({"valid":2})"));
    EXPECT_EQ(kQrCheckNoState, client.OnCheckReply(R"({"valid":"confirmed"})"));
    EXPECT_EQ(kQrScanned, client.OnCheckReply(R"({"valid":"1","token":""})"));
    EXPECT_EQ(kQrConfirmed, client.OnCheckReply(R"({"valid":"2","token":"AB12"})"));
    // The token of the confirmed reply stays in the client until it is asked for.
    EXPECT_EQ("AB12", client.GetToken());
}

TEST(QrLoginClient, Base64StopsAtPaddingOrALineBreakAndKeepsExactByteCounts)
{
    // Three characters carry 18 bits, which give two whole bytes; the two spare bits are dropped
    // and must not become a third byte.
    EXPECT_EQ("Ma", Base64DecodeString("TWE="));
    EXPECT_EQ("M", Base64DecodeString("TQ=="));
    EXPECT_EQ("Man", Base64DecodeString("TWFu"));
    // The second group after the line break is not decoded, so the result is "Man" once and not
    // twice.
    EXPECT_EQ("Man", Base64DecodeString("TWFu\nTWFu"));
    EXPECT_EQ("", Base64DecodeString(""));
}

TEST(QrLoginClient, TheTokenDecryptsToTheCredentialsOnlyWithTheRightKey)
{
    const std::string token = EncryptHex(R"({"loginName":"80001","password":"123456"})", kKey);
    QrLoginClient client("https://localhost", kKey, nullptr);
    const std::optional<QrCredentials> credentials = client.DecryptToken(token);
    ASSERT_TRUE(credentials.has_value());
    EXPECT_EQ("80001", credentials->loginName);
    EXPECT_EQ("123456", credentials->password);

    QrLoginClient otherKey("https://localhost", "AnotherKey123456", nullptr);
    // The token holds no checksum. A wrong key merely yields other bytes, which are not the
    // expected JSON, and the answer must then be empty rather than rubbish.
    EXPECT_FALSE(otherKey.DecryptToken(token).has_value());
    QrLoginClient noKey("https://localhost", "", nullptr);
    EXPECT_FALSE(noKey.DecryptToken(token).has_value());
    // A login name without a password is refused as well; both are needed.
    EXPECT_FALSE(client.DecryptToken(EncryptHex(R"({"loginName":"80001"})", kKey)).has_value());
}

TEST(QrLoginClient, AnExpiredCodeForgetsItsIdAndPictures)
{
    QrLoginClient client("https://localhost", kKey, nullptr);
    std::string codeId;
    ASSERT_EQ(kQrFetchOk, client.OnFetchReply(R"({"qrCodeImg":"data:image/png;base64,AA==","uuid":"u7"})", codeId));
    // The fetch only returns the id; it enters the check address through this call.
    client.SetCodeId(codeId);
    EXPECT_EQ("https://localhost/checkQrcode?uuid=u7", client.GetCheckUrl());
    // Expiry must drop the picture and the id together, or the old code could still be shown or
    // asked about.
    client.SetState(kQrExpired);
    EXPECT_FALSE(client.FindPicture("u7").has_value());
    EXPECT_EQ("https://localhost/checkQrcode?uuid=", client.GetCheckUrl());
}

} // namespace
} // namespace pxr9::login
