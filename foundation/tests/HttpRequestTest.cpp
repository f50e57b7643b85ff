/*
 * Checks that each new request takes a number one above the last and kind 0 unless given another,
 * and that Clear empties the header lines but keeps the URL.
 */
#include "foundation/HttpRequest.h"

#include <gtest/gtest.h>

namespace {

TEST(HttpRequest, EveryRequestTakesTheNextNumber)
{
    const CHttpRequest first;
    const CHttpRequest second(3);
    EXPECT_GE(first.m_number, 1);
    EXPECT_EQ(second.m_number, first.m_number + 1);
    EXPECT_EQ(first.m_kind, 0);
    EXPECT_EQ(second.m_kind, 3);
    EXPECT_TRUE(first.m_url.empty());
}

TEST(HttpRequest, ClearEmptiesTheHeaderLines)
{
    CHttpRequest request;
    request.m_url = "https://example.invalid/api";
    request.m_headers = {"A: 1", "B: 2"};
    request.Clear();
    EXPECT_TRUE(request.m_headers.empty());
    EXPECT_EQ(request.m_url, "https://example.invalid/api");
}

} // namespace
