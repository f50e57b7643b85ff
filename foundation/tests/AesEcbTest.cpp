/*
 * Checks the hex that CAesEcb produces against a published AES-128 vector, then feeds such hex to
 * AesDecryptHex with an AesDecryptor built on the same key. The encryption tests fix the cipher
 * block, the length rule and the letter case. The decryption tests show that the two sides are not
 * exact mirrors: encryption adds PKCS#7 padding, while decryption leaves those bytes in place and
 * strips trailing line feeds instead.
 */
#include "foundation/AesEcb.h"

#include "foundation/AesDecryptor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

namespace {

// FIPS-197 / SP 800-38A AES-128 test key and first block.
const std::string kKey = "\x2b\x7e\x15\x16\x28\xae\xd2\xa6\xab\xf7\x15\x88\x09\xcf\x4f\x3c";
const std::string kBlock = "\x6b\xc1\xbe\xe2\x2e\x40\x9f\x96\xe9\x3d\x7e\x11\x73\x93\x17\x2a";
const std::string kBlockCipherHex = "3ad77bb40d7a3660a89ecaf32466ef97";

TEST(AesEcb, EncryptsWithTheStandardAndAddsAWholePaddingBlock)
{
    const CAesEcb aes(kKey);
    const std::string hex = aes.EncryptToHex(kBlock.c_str(), false);
    ASSERT_EQ(hex.size(), 64u);
    // The other 32 digits are the encrypted padding block, which the published vector does not
    // cover.
    EXPECT_EQ(hex.substr(0, 32), kBlockCipherHex);
}

TEST(AesEcb, HexLengthFollowsPkcs7Padding)
{
    const CAesEcb aes("0123456789abcdefIGNORED");
    // The digits follow (textLength / 16 + 1) * 32: 15 bytes fit one block with padding, 16 need a
    // second, and 100 give 7 blocks, or 224 digits.
    struct Case
    {
        std::size_t textLength;
        std::size_t digits;
    } const cases[] = {{0, 32}, {1, 32}, {15, 32}, {16, 64}, {17, 64}, {100, 224}};
    for (const Case& c : cases)
        EXPECT_EQ(aes.EncryptToHex(std::string(c.textLength, 'p').c_str(), true).size(), c.digits) << c.textLength;
}

TEST(AesEcb, UpperCaseFlagChoosesTheDigits)
{
    const CAesEcb aes(kKey);
    const std::string upper = aes.EncryptToHex("abc", true);
    const std::string lower = aes.EncryptToHex("abc", false);
    EXPECT_EQ(upper.find_first_of("abcdef"), std::string::npos);
    EXPECT_EQ(lower.find_first_of("ABCDEF"), std::string::npos);
    EXPECT_TRUE(std::equal(upper.begin(), upper.end(), lower.begin(), lower.end(),
                           [](char u, char l) { return std::tolower(u) == l; }));
}

TEST(AesEcb, ShortKeyOrNullTextEncryptsNothing)
{
    EXPECT_TRUE(CAesEcb("short").EncryptToHex("abc", true).empty());
    EXPECT_TRUE(CAesEcb(kKey).EncryptToHex(nullptr, true).empty());
}

TEST(AesDecryptor, DecryptsHexAndDropsOnlyTrailingLineFeeds)
{
    const CAesEcb aes(kKey);
    const std::string plain = "account=1234\n\n\n"; // 15 bytes: the sender's line-feed fill
    // The sixteenth byte fills the block, so the first 32 digits carry the whole text and no
    // padding byte.
    const std::string plain16 = plain + "\n";
    // The first block of ECB output is the block alone, without the padding block.
    const std::string hex = aes.EncryptToHex(plain16.c_str(), true).substr(0, 32);
    const AesDecryptor decryptor(kKey);
    EXPECT_EQ(AesDecryptHex(decryptor, hex), "account=1234");
}

TEST(AesDecryptor, KeepsPaddingThatIsNotLineFeeds)
{
    const CAesEcb aes(kKey);
    const AesDecryptor decryptor(kKey);
    const std::string decrypted = AesDecryptHex(decryptor, aes.EncryptToHex("abc", false));
    // Three bytes of text leave 13 bytes of padding, each of value 13. That is a carriage return,
    // not a line feed, so it survives.
    EXPECT_EQ(decrypted, "abc" + std::string(13, '\x0d'));
}

TEST(AesDecryptor, AcceptsEitherCaseAndDecryptsMoreThanOnce)
{
    const AesDecryptor decryptor(kKey);
    std::string upper = kBlockCipherHex;
    for (char& ch : upper)
        ch = static_cast<char>(std::toupper(ch));
    EXPECT_EQ(AesDecryptHex(decryptor, kBlockCipherHex), kBlock);
    EXPECT_EQ(AesDecryptHex(decryptor, upper), kBlock);
}

TEST(AesDecryptor, RefusesMalformedInput)
{
    const AesDecryptor decryptor(kKey);
    const char* const malformed[] = {
        "3ad77bb40d7a3660a89ecaf32466ef9",  // odd number of digits
        "3ad77bb40d7a3660a89ecaf32466ef9g", // not a digit
        "3ad77bb40d7a3660",                 // half a block
    };
    for (const char* hex : malformed)
        EXPECT_TRUE(AesDecryptHex(decryptor, hex).empty()) << hex;
    // A short key gives the same empty result as malformed hex, so a caller cannot tell the two
    // apart.
    EXPECT_TRUE(AesDecryptHex(AesDecryptor("short"), kBlockCipherHex).empty());
}

} // namespace
