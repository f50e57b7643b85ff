#pragma once
// The trading accounts the broker knows: login, password, user, group, company, real or demo,
// starting balance and whether the account is enabled. The simulator's own standard set unless the
// tests bring theirs. Passwords are compared, never logged.

#include <cstdint>
#include <string>
#include <vector>

namespace pxr9::sim {

struct TradeAccount
{
    std::string login; // the account number as the user types it
    std::string password;
    std::uint32_t accountId = 0;
    std::uint32_t userId = 0;
    std::uint32_t groupId = 0;
    std::int32_t companyId = 1;
    bool demo = true;
    bool enabled = true;
    double balance = 0;
    double credit = 0;
    std::string name;
};

class TradeAccounts final
{
public:
    // The standard set: demo accounts 80001, 80002 and 80003 (password "123456"), the demo account
    // 80004 of the group in Hong Kong dollars whose margins follow the margin levels and the demo
    // account 80005 of the group in Chinese yuan (both password "123456"), the real accounts 90001
    // and 60000001 (a number of the login window's account pattern; both password "888888"), the
    // disabled demo account 80009 (password "123456") and the demo account 85001 (password
    // "demo1") the phone web service opens first, all of company 1.
    [[nodiscard]] static std::vector<TradeAccount> StandardSet();

    explicit TradeAccounts(std::vector<TradeAccount> accounts);

    [[nodiscard]] const TradeAccount* FindByLogin(const std::string& login) const;
    [[nodiscard]] const TradeAccount* FindById(std::uint32_t accountId) const;
    [[nodiscard]] const std::vector<TradeAccount>& All() const { return m_accounts; }

private:
    std::vector<TradeAccount> m_accounts;
};

} // namespace pxr9::sim
