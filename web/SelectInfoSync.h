#pragma once
// CSelectInfoSync: keeps the user's watch list in the broker's portfolio store, authorised by the
// login API's session id. A write sends the portfolio document (cJSON, no white space) as the form
// body "_doc=" to "<base>/collections/update?_collection=portfolio&_sid="; a read asks
// "<base>/collections/findOne?..." and hands back the products of the client's company. Each runs on
// its own worker (cancelled and joined by the next of its kind and at destruction, with a time-out)
// and posts its result to the window.

#include "login/WebSessionLink.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <stop_token>
#include <string_view>
#include <thread>
#include <vector>

namespace pxr9::web {

using login::SelectProductItem;

// One product to write: what the trade store and the dictionary know of it.
struct PortfolioProduct
{
    std::uint32_t proId = 0;
    struct Names
    {
        std::string big;
        std::string en;
        std::string gb;
        std::uint8_t zoneId = 0;
    };
    std::optional<Names> names; // the dictionary knows the product
    std::optional<int> precise; // the trade store knows its symbol record
    std::optional<std::uint32_t> ushPips;
};

// {"productlist":[...]} in watch-list order, each product once; empty when printing fails.
[[nodiscard]] std::string BuildPortfolioDocument(const std::vector<PortfolioProduct>& products, int companyId);
// True for a write reply whose "code" is "success".
[[nodiscard]] bool ParsePutReply(std::string_view reply);
// The products read back whose companyId shares a bit with the client's; a member an entry lacks
// keeps the previous entry's value; at most kMaxPortfolioProducts are kept. Nothing for a failed or
// empty reply.
inline constexpr std::size_t kMaxPortfolioProducts = 5000;
[[nodiscard]] std::optional<std::vector<SelectProductItem>> ParseGetReply(std::string_view reply, int companyId);
// Writes the document into the store at `baseUrl` under the session, on the calling thread; true
// when the store kept it.
bool WritePortfolio(const std::string& baseUrl, const std::string& sid, const std::string& document,
                    std::chrono::milliseconds timeout, std::stop_token stop = {});

class CSelectInfoSync final
{
public:
    CSelectInfoSync(std::string baseUrl, int companyId, std::chrono::milliseconds timeout)
        : m_baseUrl(std::move(baseUrl)), m_companyId(companyId), m_timeout(timeout)
    {
    }
    ~CSelectInfoSync() = default; // the workers stop their requests and join
    CSelectInfoSync(const CSelectInfoSync&) = delete;
    CSelectInfoSync& operator=(const CSelectInfoSync&) = delete;

    void PutSelectInfo(const std::vector<PortfolioProduct>& products, const std::string& sid, HWND window);
    void GetSelectInfo(const std::string& sid, HWND window);

private:
    const std::string m_baseUrl;
    const int m_companyId;
    const std::chrono::milliseconds m_timeout;
    std::jthread m_putWorker;
    std::jthread m_getWorker;
};

} // namespace pxr9::web
