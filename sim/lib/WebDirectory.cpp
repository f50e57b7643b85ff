/*
 * Keeps the customer records in one vector behind one mutex and answers lookups by walking it from
 * the front. The lookups hand out copies made under the lock, so a caller never holds a reference
 * into the vector and sees later bindings only by asking again. Bind is the one method that
 * changes a record; no method adds or removes one after construction. Where several records would
 * match, the order of the vector decides, except in SolePhoneOfReal, which then gives no answer.
 */
#include "sim/lib/WebDirectory.h"

#include <algorithm>

namespace pxr9::sim {
namespace {

// These strings are built at program start, so StandardSet must not be called while another source
// file's globals are still being initialised. kReal90001 is bound to four phones of each company.
const WebAccount kReal90001{"90001", "888888", 20001};
const WebAccount kDemo80001{"80001", "123456", 10001};
const WebAccount kDemo80002{"80002", "123456", 10002};
const WebAccount kReal60000001{"60000001", "888888", 20005};
const WebAccount kDemo80003{"80003", "123456", 10003};

} // namespace

std::vector<WebCustomer> WebDirectory::StandardSet()
{
    std::vector<WebCustomer> customers;
    for (const int company : {1, 9}) {
        // The company goes into the uuid, as in "uuid-1-2" and "uuid-9-2", because FindByUuid does
        // not look at the company and the same phones exist in both.
        const std::string tag = std::to_string(company);
        customers.push_back({company, "13800000000", "86", "uuid-" + tag + "-0", std::nullopt, std::nullopt, {}, {}});
        customers.push_back({company, "13800000001", "86", "uuid-" + tag + "-1", kReal90001, std::nullopt, {}, {}});
        customers.push_back({company,
                             "13800000002",
                             "86",
                             "uuid-" + tag + "-2",
                             kReal90001,
                             kDemo80001,
                             {kReal90001},
                             {kDemo80001, kDemo80002}});
        // A bound real account and one demo account of the list: the demo account's password is
        // confirmed before the login.
        customers.push_back(
            {company, "13800000004", "86", "uuid-" + tag + "-4", kReal90001, std::nullopt, {}, {kDemo80001}});
        customers.push_back({company,
                             "13800000003",
                             "86",
                             "uuid-" + tag + "-3",
                             std::nullopt,
                             kDemo80002,
                             {},
                             {kDemo80001, kDemo80002}});
        // A real account and no demo account: a switch to demo opens one for the phone.
        customers.push_back({company, "13800000005", "86", "uuid-" + tag + "-5", kReal60000001, std::nullopt, {}, {}});
        // A bound real account and one demo account no other phone lists: a switch to demo confirms
        // and binds that account.
        customers.push_back(
            {company, "13800000006", "86", "uuid-" + tag + "-6", kReal90001, std::nullopt, {}, {kDemo80003}});
    }
    return customers;
}

WebDirectory::WebDirectory(std::vector<WebCustomer> customers) : m_customers(std::move(customers)) {}

std::optional<WebCustomer> WebDirectory::Find(int companyId, const std::string& phone) const
{
    const std::lock_guard lock(m_mutex);
    const auto found = std::find_if(m_customers.begin(), m_customers.end(), [&](const WebCustomer& customer) {
        return customer.companyId == companyId && customer.phone == phone;
    });
    return found == m_customers.end() ? std::nullopt : std::optional<WebCustomer>(*found);
}

std::optional<WebCustomer> WebDirectory::FindByUuid(const std::string& uuid) const
{
    const std::lock_guard lock(m_mutex);
    const auto found = std::find_if(m_customers.begin(), m_customers.end(),
                                    [&](const WebCustomer& customer) { return customer.uuid == uuid; });
    return found == m_customers.end() ? std::nullopt : std::optional<WebCustomer>(*found);
}

// Find takes the lock and releases it again, so this method must not hold the mutex around that
// call: std::mutex is not recursive. The rest works on the copy.
std::vector<std::string> WebDirectory::AccountNumbers(int companyId, const std::string& phone) const
{
    std::vector<std::string> numbers;
    const std::optional<WebCustomer> customer = Find(companyId, phone);
    if (!customer)
        return numbers;
    // Drops repeats while keeping the order of first appearance: 13800000002 has 90001 and 80001
    // both bound and listed, and gives 90001, 80001, 80002.
    const auto add = [&](const WebAccount& account) {
        if (std::find(numbers.begin(), numbers.end(), account.number) == numbers.end())
            numbers.push_back(account.number);
    };
    if (customer->boundReal)
        add(*customer->boundReal);
    if (customer->boundDemo)
        add(*customer->boundDemo);
    std::for_each(customer->realAccounts.begin(), customer->realAccounts.end(), add);
    std::for_each(customer->demoAccounts.begin(), customer->demoAccounts.end(), add);
    return numbers;
}

std::optional<std::string> WebDirectory::SolePhoneOfReal(int companyId, const std::string& account) const
{
    const std::lock_guard lock(m_mutex);
    std::optional<std::string> phone;
    for (const WebCustomer& customer : m_customers) {
        if (customer.companyId != companyId || !customer.boundReal || customer.boundReal->number != account)
            continue;
        // A second match ends the search without a phone: in the standard set 90001 gives nothing,
        // while 60000001 gives 13800000005.
        if (phone)
            return std::nullopt;
        phone = customer.phone;
    }
    return phone;
}

bool WebDirectory::Bind(int companyId, const std::string& account, const std::string& password, bool real,
                        WebCustomer& bound)
{
    const std::lock_guard lock(m_mutex);
    for (WebCustomer& customer : m_customers) {
        if (customer.companyId != companyId)
            continue;
        const std::vector<WebAccount>& list = real ? customer.realAccounts : customer.demoAccounts;
        const std::optional<WebAccount>& current = real ? customer.boundReal : customer.boundDemo;
        const auto matches = [&](const WebAccount& candidate) {
            return candidate.number == account && candidate.password == password;
        };
        const auto found = std::find_if(list.begin(), list.end(), matches);
        // An account that is bound but not in the list also matches, so binding it again succeeds:
        // 13800000001 has 90001 bound and an empty list. A wrong password moves on to the next
        // record.
        if (found == list.end() && !(current && matches(*current)))
            continue;
        (real ? customer.boundReal : customer.boundDemo) = found != list.end() ? *found : *current;
        // Copied after the assignment, so the caller sees the new binding; when nothing matches,
        // bound is left as it was.
        bound = customer;
        return true;
    }
    return false;
}

} // namespace pxr9::sim
