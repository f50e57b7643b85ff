/*
 * Supplies the built-in accounts and looks accounts up in the list the constructor was given. No
 * method here changes that list, so a returned pointer stays valid while the object lives and
 * isn't assigned to or moved from. Both lookups scan from the front: the first match wins, and no
 * match gives null.
 */
#include "sim/lib/TradeAccounts.h"

#include "sim/lib/TradeCatalog.h"

#include <algorithm>

namespace pxr9::sim {

// The values follow TradeAccount's member order, so a new member belongs at its end or in every
// row here. The two flags are demo and then enabled; swapped, they would still compile.
std::vector<TradeAccount> TradeAccounts::StandardSet()
{
    return {
        {"80001", "123456", 80001, 10001, TradeCatalog::kDemoGroup, 1, true, true, 10000.0, 0.0, "Demo 80001"},
        {"80002", "123456", 80002, 10002, TradeCatalog::kDemoGroup, 1, true, true, 10000.0, 0.0, "Demo 80002"},
        {"80003", "123456", 80003, 10003, TradeCatalog::kDemoGroup, 1, true, true, 10000.0, 0.0, "Demo 80003"},
        {"90001", "888888", 90001, 20001, TradeCatalog::kRealGroup, 1, false, true, 5000.0, 0.0, "Real 90001"},
        {"80009", "123456", 80009, 10009, TradeCatalog::kDemoGroup, 1, true, false, 10000.0, 0.0, "Demo 80009"},
        // A demo account whose margins follow the symbols' margin levels, kept in Hong Kong dollars.
        {"80004", "123456", 80004, 10004, TradeCatalog::kTieredGroup, 1, true, true, 100000.0, 0.0, "Demo 80004"},
        // A demo account kept in Chinese yuan.
        {"80005", "123456", 80005, 10005, TradeCatalog::kYuanGroup, 1, true, true, 100000.0, 0.0, "Demo 80005"},
        {"60000001", "888888", 60000001, 20005, TradeCatalog::kRealGroup, 1, false, true, 5000.0, 0.0, "Real 60000001"},
        // The first demo account the phone web service opens on request.
        {"85001", "demo1", 85001, 10085, TradeCatalog::kDemoGroup, 1, true, true, 10000.0, 0.0, "Demo 85001"},
    };
}

TradeAccounts::TradeAccounts(std::vector<TradeAccount> accounts) : m_accounts(std::move(accounts)) {}

// Compares the whole text, leading zeros included. A disabled account such as 80009 is returned
// like the others, so the caller has to look at its enabled flag.
const TradeAccount* TradeAccounts::FindByLogin(const std::string& login) const
{
    const auto found = std::find_if(m_accounts.begin(), m_accounts.end(),
                                    [&](const TradeAccount& account) { return account.login == login; });
    return found == m_accounts.end() ? nullptr : &*found;
}

// The id is a field of its own, not parsed from the login, though the two agree in the standard
// set.
const TradeAccount* TradeAccounts::FindById(std::uint32_t accountId) const
{
    const auto found = std::find_if(m_accounts.begin(), m_accounts.end(),
                                    [&](const TradeAccount& account) { return account.accountId == accountId; });
    return found == m_accounts.end() ? nullptr : &*found;
}

} // namespace pxr9::sim
