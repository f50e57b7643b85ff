#include "sim/lib/WebReportRoutes.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <optional>

namespace pxr9::sim {
namespace {

constexpr int kMaxPageCount = 100;
constexpr std::int64_t kMaxRangeDays = 366;

// The products that are charged swap, with their base long and short figures per lot.
struct SwapProduct
{
    const char* code;
    double swapLong;
    double swapShort;
    const char* mode;
};
constexpr std::array<SwapProduct, 3> kProducts{{
    {"XAUUSD", -6.25, 2.10, "points"},
    {"XAGUSD", -3.40, 0.95, "points"},
    {"EURUSD", -1.15, 0.42, "money"},
}};

// Days since 1970 of a "%Y-%m-%d" date; none for anything else.
std::optional<std::int64_t> DaysOf(const std::string& text)
{
    int year = 0;
    int month = 0;
    int day = 0;
    char end = 0;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &year, &month, &day, &end) != 3 || month < 1 || month > 12 ||
        day < 1 || day > 31 || year < 1970 || year > 2999)
        return std::nullopt;
    // Days from civil (H. Hinnant's algorithm).
    year -= month <= 2 ? 1 : 0;
    const int era = year / 400;
    const int yearOfEra = year - era * 400;
    const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return static_cast<std::int64_t>(era) * 146097 + dayOfEra - 719468;
}

std::string DateOf(std::int64_t days)
{
    days += 719468;
    const std::int64_t era = days / 146097;
    const std::int64_t dayOfEra = days - era * 146097;
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t mp = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
    return text;
}

std::optional<int> PositiveNumber(const std::string& text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 1)
        return std::nullopt;
    return value;
}

std::string Figure(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

std::string Result(const char* code, std::size_t total, const std::string& body)
{
    return std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Result Code=\"") + code + "\" TotalCount=\"" +
           std::to_string(total) + "\">" + body + "</Result>\n";
}

} // namespace

std::vector<SwapRecord> SwapRecordsBetween(std::int64_t first, std::int64_t last)
{
    std::vector<SwapRecord> records;
    for (std::int64_t day = first; day <= last; ++day) {
        // 1970-01-01 was a Thursday: weekday 0 is Thursday, 2 Saturday, 3 Sunday.
        const std::int64_t weekday = ((day % 7) + 7) % 7;
        if (weekday == 2 || weekday == 3)
            continue;
        // Wednesdays charge three nights.
        const double nights = weekday == 6 ? 3.0 : 1.0;
        const double drift = static_cast<double>(day % 5) * 0.05;
        for (const SwapProduct& product : kProducts)
            records.push_back({DateOf(day), product.code, Figure((product.swapLong - drift) * nights),
                               Figure((product.swapShort + drift) * nights), product.mode});
    }
    return records;
}

std::string SwapReportReply(const TradeAccounts& accounts, const std::string& login, const std::string& pageNo,
                            const std::string& pageCount, const std::string& beginTime, const std::string& endTime,
                            const std::string& order)
{
    if (accounts.FindByLogin(login) == nullptr)
        return Result("VQ_RET_NO_ACCOUNT", 0, "");
    const std::optional<std::int64_t> first = DaysOf(beginTime);
    const std::optional<std::int64_t> last = DaysOf(endTime);
    const std::optional<int> page = PositiveNumber(pageNo);
    const std::optional<int> perPage = PositiveNumber(pageCount);
    if (!first || !last || !page || !perPage || *first > *last || *last - *first > kMaxRangeDays ||
        *perPage > kMaxPageCount)
        return Result("VQ_RET_BAD_PARAM", 0, "");
    std::vector<SwapRecord> records = SwapRecordsBetween(*first, *last);
    if (order == "desc")
        std::reverse(records.begin(), records.end());
    std::string body;
    const std::size_t start = static_cast<std::size_t>(*page - 1) * static_cast<std::size_t>(*perPage);
    for (std::size_t index = start; index < records.size() && index < start + static_cast<std::size_t>(*perPage);
         ++index) {
        const SwapRecord& record = records[index];
        body += "<Swap time=\"" + record.time + "\" code=\"" + record.code + "\" swap_long=\"" + record.swapLong +
                "\" swap_short=\"" + record.swapShort + "\" interest_mode=\"" + record.interestMode + "\"/>";
    }
    return Result("VQ_RET_OK", records.size(), body);
}

void WebReportRoutes::Mount(httplib::Server& server)
{
    server.Get("/report/rpt_swap.ucs", [this](const httplib::Request& request, httplib::Response& response) {
        response.set_content(SwapReportReply(m_accounts, request.get_param_value("Login"),
                                             request.get_param_value("page_no"), request.get_param_value("page_count"),
                                             request.get_param_value("BeginTime"), request.get_param_value("EndTime"),
                                             request.get_param_value("by")),
                             "text/xml");
    });
}

} // namespace pxr9::sim
