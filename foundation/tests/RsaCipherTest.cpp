#include "foundation/RsaCipher.h"

#include "testsupport/AppDirSandbox.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <sstream>
#include <memory>
#include <vector>

namespace {

using pxr9::foundation::testing::AppDirSandbox;

// The private half of the terminal's built-in login key; the login service (and the local broker)
// decrypts with it.
constexpr const char* kBuiltInPrivateKeyPem = "-----BEGIN PRIVATE KEY-----\n"
                                              "MIICeAIBADANBgkqhkiG9w0BAQEFAASCAmIwggJeAgEAAoGBAONGNbfjOhsS7dZg\n"
                                              "e5WFbvjV0Twclgv0gP109g++Wnslz7cvHacoDAATbx1vRbb/hSsK289b/7ni5Dd4\n"
                                              "RWPbhnCM0s2+n8QlxkoccivwUFvIThOVbLYl9jo5qhW4T29SLhVf38/2a1Zq5CQO\n"
                                              "Ud4OYY1OJFFPrDZh2LlNS/ZwsyiDAgMBAAECgYEAiGmTxJO2RJnP92RhyRUVznVH\n"
                                              "6PSfev1+jqKtLjXqyQ+g5Sp6eeInkcQYZWpsRbKIk5Uo6gUmMMRmhoTB4XXZ8oKF\n"
                                              "Cl6svMAJGQl8n+n5CppvyBBHDWmvmEJ0AWLH9RVuY0A3l2Ke3wuW7KrJ6eR0t8KP\n"
                                              "dQA7qtp/Wrm/lZjTp0ECQQDxdZzAIjqET2hAEJI73m/YIMq8WHeX7XOmCpThWqAI\n"
                                              "hAIH0F/+0vPcM6oGMBBEpI5YyzwzJWerwqtaK+TSonSfAkEA8PXqhueR+2S0caor\n"
                                              "O85OUSg30pOpICVl++6dsPDNOOCHxM3Wx5p064h9Wkx3UeU20/rZV/rJXFAfzPJ2\n"
                                              "++B9nQJBAKnjRZHNw3xaXpBM2Ib1H55inCJe4G5t7KPT6CKS3+x97OvQiepCRMAX\n"
                                              "Pbay1I9ndJw3Crk1xTaNdoCwR4SINyMCQATrYGBktexGABEaAkv0SFEL2yfnb9qC\n"
                                              "KPTdyEZmhCoXG25/LVVh5+UvIjAHw5/eaCInyuwq6JWD5UJP6PH3gVkCQQDSAPN+\n"
                                              "SMPiWhtxrzYgg2FB0ekNAzm6bB61ePU93hf0dMFBkXtNgXjpAzWcJSlZOqN9bqv6\n"
                                              "Qw9y3w3rYVffVQLX\n"
                                              "-----END PRIVATE KEY-----\n";

using KeyPtr = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;

KeyPtr ParsePrivateKey(const std::string& pem)
{
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())), &BIO_free);
    return KeyPtr(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr), &EVP_PKEY_free);
}

std::string Decrypt(EVP_PKEY* key, const std::string& block)
{
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> context(EVP_PKEY_CTX_new(key, nullptr),
                                                                        &EVP_PKEY_CTX_free);
    EVP_PKEY_decrypt_init(context.get());
    EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_PKCS1_PADDING);
    std::size_t length = 0;
    const auto* in = reinterpret_cast<const unsigned char*>(block.data());
    if (EVP_PKEY_decrypt(context.get(), nullptr, &length, in, block.size()) != 1)
        return "<failed>";
    std::string plain(length, '\0');
    if (EVP_PKEY_decrypt(context.get(), reinterpret_cast<unsigned char*>(plain.data()), &length, in, block.size()) != 1)
        return "<failed>";
    plain.resize(length);
    return plain;
}

// Decrypts each 128-byte block and returns the pieces.
std::vector<std::string> DecryptBlocks(EVP_PKEY* key, const std::string& cipherText)
{
    std::vector<std::string> pieces;
    for (std::size_t at = 0; at + 128 <= cipherText.size(); at += 128)
        pieces.push_back(Decrypt(key, cipherText.substr(at, 128)));
    return pieces;
}

// A fresh 1024-bit key pair: its private key and its public key's PEM.
struct GeneratedKey
{
    KeyPtr key{EVP_RSA_gen(1024), &EVP_PKEY_free};
    [[nodiscard]] std::string PublicPem() const
    {
        std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), &BIO_free);
        PEM_write_bio_PUBKEY(bio.get(), key.get());
        char* data = nullptr;
        const long length = BIO_get_mem_data(bio.get(), &data);
        return std::string(data, static_cast<std::size_t>(length));
    }
};

TEST(RsaCipher, SplitsTextIntoNearlyEqualChunksOfAtMost117Bytes)
{
    AppDirSandbox sandbox;
    const KeyPtr privateKey = ParsePrivateKey(kBuiltInPrivateKeyPem);
    ASSERT_TRUE(privateKey);
    struct Case
    {
        std::size_t length;
        std::vector<std::size_t> chunks;
    } const cases[] = {{200, {100, 100}}, {117, {117}}, {118, {59, 59}}, {1, {1}}, {235, {79, 79, 77}}};
    for (const Case& c : cases) {
        std::string text;
        for (std::size_t i = 0; i < c.length; ++i)
            text += static_cast<char>('a' + i % 26);
        const std::string cipherText = RsaPublicEncrypt(text, nullptr);
        ASSERT_EQ(cipherText.size(), 128 * c.chunks.size()) << c.length;
        const std::vector<std::string> pieces = DecryptBlocks(privateKey.get(), cipherText);
        std::string joined;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_EQ(pieces[i].size(), c.chunks[i]) << c.length << " chunk " << i;
            joined += pieces[i];
        }
        EXPECT_EQ(joined, text);
    }
}

TEST(RsaCipher, EmptyTextGivesEmptyResult)
{
    AppDirSandbox sandbox;
    EXPECT_TRUE(RsaPublicEncrypt("", nullptr).empty());
}

TEST(RsaCipher, KeyFileTakesPrecedenceAndABadOneFallsBackToTheConfiguredKey)
{
    AppDirSandbox sandbox;
    const GeneratedKey fileKey;
    sandbox.Write("login.pem", fileKey.PublicPem());
    sandbox.Write("broken.pem", "-----BEGIN PUBLIC KEY-----\nnot a key\n-----END PUBLIC KEY-----\n");

    const std::string withFile = RsaPublicEncrypt("hello", sandbox.Path("login.pem").c_str());
    EXPECT_EQ(DecryptBlocks(fileKey.key.get(), withFile), std::vector<std::string>{"hello"});

    const KeyPtr builtIn = ParsePrivateKey(kBuiltInPrivateKeyPem);
    for (const std::string& path : {sandbox.Path("broken.pem").string(), sandbox.Path("missing.pem").string()}) {
        const std::string fallback = RsaPublicEncrypt("hello", path.c_str());
        EXPECT_EQ(DecryptBlocks(builtIn.get(), fallback), std::vector<std::string>{"hello"}) << path;
    }
}

TEST(RsaCipher, ConfiguredKeyReplacesTheBuiltInOne)
{
    AppDirSandbox sandbox;
    const GeneratedKey configured;
    // The setting holds the Base64 body on one line, without the marker lines.
    std::string body;
    std::istringstream lines(configured.PublicPem());
    for (std::string line; std::getline(lines, line);) {
        if (!line.starts_with("-----"))
            body += line;
    }
    sandbox.Write("config/keys.ini", "[keys]\nrsa-public-key=" + body + "\n");
    const std::string cipherText = RsaPublicEncrypt("hello", nullptr);
    EXPECT_EQ(DecryptBlocks(configured.key.get(), cipherText), std::vector<std::string>{"hello"});
}

TEST(RsaCipher, EncryptWithKeyFileHasNoFallback)
{
    AppDirSandbox sandbox;
    const GeneratedKey fileKey;
    sandbox.Write("login.pem", fileKey.PublicPem());
    const std::string path = sandbox.Path("login.pem").string();

    const std::string block = RsaEncryptWithKeyFile(path, "userId=1&password=2");
    ASSERT_EQ(block.size(), 128u);
    EXPECT_EQ(Decrypt(fileKey.key.get(), block), "userId=1&password=2");

    EXPECT_TRUE(RsaEncryptWithKeyFile(sandbox.Path("missing.pem").string(), "text").empty());
    EXPECT_TRUE(RsaEncryptWithKeyFile("", "text").empty());
    EXPECT_TRUE(RsaEncryptWithKeyFile(path, "").empty());
    EXPECT_TRUE(RsaEncryptWithKeyFile(path, std::string(200, 'x')).empty()); // longer than one block allows
}

} // namespace
