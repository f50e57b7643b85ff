// The broker's swap report: the same records for the same query, weekdays only, paged in the
// order asked for, and refusals for unknown accounts and bad parameters.

#include "sim/lib/WebReportRoutes.h"

#include <gtest/gtest.h>

namespace pxr9::sim {
namespace {

// Asks for swap reports directly as text, with no web server between, and checks them by searching
// the reply. The word counter here gives the number of records on a page, which is compared with
// the total the reply states, and with zero for refusals.
std::size_t Count(const std::string& text, const std::string& word)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
        ++count;
    return count;
}

TEST(WebReportRoutes, AWeekOfSwapsIsFifteenRecordsPagedByTen)
{
    const TradeAccounts accounts(TradeAccounts::StandardSet());
    // 2026-12-07 is a Monday; the range ends on Sunday 2026-12-13.
    const std::string first = SwapReportReply(accounts, "80001", "1", "10", "2026-12-07", "2026-12-13", "desc");
    EXPECT_NE(std::string::npos, first.find("<Result Code=\"VQ_RET_OK\" TotalCount=\"15\">")) << first;
    // The space after the name keeps a longer element name that merely begins the same way out of
    // the count.
    EXPECT_EQ(10u, Count(first, "<Swap "));
    EXPECT_LT(first.find("2026-12-11"), first.find("2026-12-10")) << "newest first";
    // In descending order a Saturday record would come before Friday's, so the first page is where
    // it would show.
    EXPECT_EQ(std::string::npos, first.find("2026-12-12")) << "no weekend";
    const std::string second = SwapReportReply(accounts, "80001", "2", "10", "2026-12-07", "2026-12-13", "desc");
    EXPECT_EQ(5u, Count(second, "<Swap "));
    EXPECT_EQ(second, SwapReportReply(accounts, "80001", "2", "10", "2026-12-07", "2026-12-13", "desc"))
        << "the same query, the same answer";
    // The charge is three times a nightly -6.30.
    EXPECT_NE(std::string::npos, first.find("time=\"2026-12-09\" code=\"XAUUSD\" swap_long=\"-18.90\""))
        << "Wednesday charges three nights: " << first;
}

TEST(WebReportRoutes, RefusesUnknownAccountsAndBadParameters)
{
    const TradeAccounts accounts(TradeAccounts::StandardSet());
    struct Case
    {
        const char* name;
        const char* login;
        const char* page;
        const char* perPage;
        const char* begin;
        const char* end;
        const char* code;
    };
    // Logins that name no account get a code of their own, the empty one included. The other rows
    // use a known login, so their refusal comes from the dates or the paging. The last range is
    // 731 days long.
    const Case cases[] = {
        {"unknown login", "424242", "1", "10", "2026-12-07", "2026-12-08", "VQ_RET_NO_ACCOUNT"},
        {"empty login", "", "1", "10", "2026-12-07", "2026-12-08", "VQ_RET_NO_ACCOUNT"},
        {"begin after end", "80001", "1", "10", "2026-12-09", "2026-12-08", "VQ_RET_BAD_PARAM"},
        {"not a date", "80001", "1", "10", "yesterday", "2026-12-08", "VQ_RET_BAD_PARAM"},
        {"page 0", "80001", "0", "10", "2026-12-07", "2026-12-08", "VQ_RET_BAD_PARAM"},
        {"huge page", "80001", "1", "100000", "2026-12-07", "2026-12-08", "VQ_RET_BAD_PARAM"},
        {"two years", "80001", "1", "10", "2024-01-01", "2026-01-01", "VQ_RET_BAD_PARAM"},
    };
    for (const Case& c : cases) {
        const std::string reply = SwapReportReply(accounts, c.login, c.page, c.perPage, c.begin, c.end, "desc");
        EXPECT_NE(std::string::npos, reply.find(std::string("Code=\"") + c.code + "\"")) << c.name << ": " << reply;
        // The code alone is not enough: a refusal must not carry records as well.
        EXPECT_EQ(0u, Count(reply, "<Swap ")) << c.name;
    }
}

} // namespace
} // namespace pxr9::sim
