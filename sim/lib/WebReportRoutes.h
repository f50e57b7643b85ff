#pragma once
// The broker's report service on its web side: "/report/rpt_swap.ucs?Login=&page_no=&page_count=
// &BeginTime=&EndTime=&by=", the swap (overnight interest) records of an account between two dates
// ("%Y-%m-%d", both included), newest first ("by=desc") or oldest first, one page of them as XML:
//   <Result Code="VQ_RET_OK" TotalCount="n"><Swap time="" code="" swap_long="" swap_short=""
//   interest_mode=""/>...</Result>
// Every trading day (Monday to Friday) of the range has one record per charged product; the
// figures are a fixed function of the day and the product, so a query always answers the same.
// An unknown login answers Code "VQ_RET_NO_ACCOUNT", bad dates or page values "VQ_RET_BAD_PARAM".

#include "sim/lib/TradeAccounts.h"
#include "sim/lib/WebServer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace pxr9::sim {

// One swap record of the report.
struct SwapRecord
{
    std::string time; // "%Y-%m-%d"
    std::string code;
    std::string swapLong;
    std::string swapShort;
    std::string interestMode;
};

// The records of the days from `first` to `last` (days since 1970, both included), oldest first.
[[nodiscard]] std::vector<SwapRecord> SwapRecordsBetween(std::int64_t first, std::int64_t last);
// The reply of one query (the parameters as the terminal sends them).
[[nodiscard]] std::string SwapReportReply(const TradeAccounts& accounts, const std::string& login,
                                          const std::string& pageNo, const std::string& pageCount,
                                          const std::string& beginTime, const std::string& endTime,
                                          const std::string& order);

class WebReportRoutes final : public IWebRoutes
{
public:
    explicit WebReportRoutes(const TradeAccounts& accounts) : m_accounts(accounts) {}

    void Mount(httplib::Server& server) override;

private:
    const TradeAccounts& m_accounts;
};

} // namespace pxr9::sim
