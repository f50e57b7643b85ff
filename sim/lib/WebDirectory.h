#pragma once
// The customers the broker's web services know: per company, the phone numbers with their customer
// record (the bound real and demo account, the record's uuid) and the phone's further real and demo
// accounts. The account numbers and passwords are those of the gateway's accounts, so a phone login
// found here logs in at the gateway. Read-only after construction except for the bindings, which
// take the directory's lock.

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace pxr9::sim {

struct WebAccount
{
    std::string number;
    std::string password;
    int platformCustomerId = 0;
};

struct WebCustomer
{
    int companyId = 0;
    std::string phone;
    std::string phonePrefix = "86";
    std::string uuid;
    std::optional<WebAccount> boundReal;
    std::optional<WebAccount> boundDemo;
    std::vector<WebAccount> realAccounts; // the phone's further real accounts
    std::vector<WebAccount> demoAccounts; // the phone's further demo accounts
};

class WebDirectory final
{
public:
    // Companies 1 and 9, phones with no account (13800000000), one real account (13800000001),
    // several real and demo accounts (13800000002), only demo accounts (13800000003), a real account
    // and the demo account 80001 of another phone's list (13800000004), the real account 60000001
    // alone (13800000005) and a real account with one demo account of its own, not yet bound
    // (80003, 13800000006), all over the gateway's standard accounts 90001 and 60000001/888888,
    // 80001, 80002 and 80003/123456.
    [[nodiscard]] static std::vector<WebCustomer> StandardSet();

    explicit WebDirectory(std::vector<WebCustomer> customers);

    [[nodiscard]] std::optional<WebCustomer> Find(int companyId, const std::string& phone) const;
    // The customer record of the uuid, whatever its company.
    [[nodiscard]] std::optional<WebCustomer> FindByUuid(const std::string& uuid) const;
    // Every account number of the phone at the company, bound ones first.
    [[nodiscard]] std::vector<std::string> AccountNumbers(int companyId, const std::string& phone) const;
    // The phone of the company's one customer whose bound real account it is; nothing when no
    // customer or several have it bound.
    [[nodiscard]] std::optional<std::string> SolePhoneOfReal(int companyId, const std::string& account) const;
    // Binds the account to the record of the company's customer whose real (or demo) list holds it,
    // when its password matches; false otherwise.
    [[nodiscard]] bool Bind(int companyId, const std::string& account, const std::string& password, bool real,
                            WebCustomer& bound);

private:
    mutable std::mutex m_mutex;
    std::vector<WebCustomer> m_customers;
};

} // namespace pxr9::sim
