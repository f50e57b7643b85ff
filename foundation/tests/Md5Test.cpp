#include "foundation/Md5.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

namespace {

TEST(Md5, DigestToHexIsLowerCaseHex)
{
    unsigned char digest[kMd5DigestSize];
    Md5Digest("abc", 3, digest);
    EXPECT_EQ(Md5DigestToHex(digest), "900150983cd24fb0d6963f7d28e17f72");
    Md5Digest("", 0, digest);
    EXPECT_EQ(Md5DigestToHex(digest), "d41d8cd98f00b204e9800998ecf8427e");
}

TEST(Md5, HexTakesTheFirstTwoDecimalDigitsOfEachByte)
{
    // Digest of abc: 90 01 50 98 3c d2 4f b0 d6 96 3f 7d 28 e1 7f 72, that is 144 1 80 152 60 210
    // 79 176 214 150 63 125 40 225 127 114.
    char out[kMd5HexBufferSize];
    std::memset(out, '#', sizeof out);
    Md5Hex("abc", 3, out);
    EXPECT_STREQ(out, "14018015602179172115631240221211");
    EXPECT_EQ(out[33], '#');
}

TEST(Md5, WideFormDigestsTheAnsiBytes)
{
    EXPECT_EQ(Md5HexW(L"abc"), CString(L"14018015602179172115631240221211"));
    char expected[kMd5HexBufferSize];
    Md5Hex("\xD6\xD0", 2, expected); // 中 in GBK
    EXPECT_EQ(Md5HexW(L"中"), CString(expected));
}

TEST(Md5, WideFormIsSafeOnManyThreads)
{
    std::vector<std::thread> threads;
    std::vector<CString> results(8);
    for (std::size_t t = 0; t < results.size(); ++t)
        threads.emplace_back([&results, t] {
            for (int i = 0; i < 200; ++i)
                results[t] = Md5HexW(t % 2 ? L"abc" : L"xyz");
        });
    for (std::thread& thread : threads)
        thread.join();
    const CString abc = Md5HexW(L"abc");
    const CString xyz = Md5HexW(L"xyz");
    for (std::size_t t = 0; t < results.size(); ++t)
        EXPECT_EQ(results[t], t % 2 ? abc : xyz);
}

} // namespace
