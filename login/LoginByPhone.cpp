/*
 * Turns a customer lookup into the account, environment and status of a login by phone. A bound
 * real account decides first, then a bound demo account, then the number of listed demo accounts;
 * the result depends on the arguments alone.
 */
#include "login/LoginByPhone.h"

namespace pxr9::login {

LoginByPhoneResult DecideLoginByPhone(const CustomerLookup& lookup, int lookupResult)
{
    LoginByPhoneResult result;
    result.lookupResult = lookupResult;
    result.errorCode = lookup.errorCode;
    result.errorMessage = lookup.errorMessage;
    result.combination = ClassifyPhoneAccounts(lookup);
    const bool real = !lookup.boundReal.empty();
    const bool demo = !lookup.boundDemo.empty();
    const std::size_t demos = lookup.demoList.size();
    const PhoneAccountRecord* realSlot = real ? &lookup.boundReal.front() : nullptr;
    const PhoneAccountRecord* demoSlot = demo ? &lookup.boundDemo.front() : nullptr;

    // Without a bound real account the first listed one fills realMatched and realAccount, but it
    // does not make the login real: the branches below go by realSlot alone.
    if (realSlot)
        result.realMatched = realSlot->matchPassword;
    else if (!lookup.realList.empty())
        result.realMatched = lookup.realList.front().matchPassword;
    result.demoMatched = demoSlot && demoSlot->matchPassword;
    if (realSlot)
        result.realAccount = realSlot->customerNumber;
    else if (!lookup.realList.empty())
        result.realAccount = lookup.realList.front().customerNumber;
    if (demoSlot)
        result.demoAccount = demoSlot->customerNumber;
    else if (!lookup.demoList.empty())
        result.demoAccount = lookup.demoList.front().customerNumber;

    if (realSlot) {
        result.environment = 1;
        result.matched = realSlot->matchPassword;
        if (realSlot->matchPassword) {
            result.account = realSlot->customerNumber;
            result.status = 16;
        } else {
            // The account stays empty here. With one listed demo account the status is 2048, with
            // two it is 4096.
            result.status = demos <= 1 ? 2048 : 4096;
        }
    } else if (demoSlot) {
        result.environment = 0;
        result.matched = demoSlot->matchPassword;
        // Two or more listed demo accounts leave the choice open even when one is bound, so
        // account stays empty.
        if (demos >= 2) {
            result.status = 512;
        } else {
            result.account = demoSlot->customerNumber;
            result.status = 4098;
        }
    } else if (demos >= 2) {
        result.environment = 0;
        result.status = 512;
    } else {
        result.status = 2048;
    }
    return result;
}

} // namespace pxr9::login
