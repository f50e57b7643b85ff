#pragma once
// How a login by phone goes on from the customer lookup: which environment and account it uses and
// the status the login window acts on (16 log in at once, 2048/4096 ask for the password, 512 choose
// among several demo accounts, 4098 log in to the bound demo account).

#include "login/AccountReplies.h"

#include <string>

namespace pxr9::login {

struct LoginByPhoneResult
{
    int environment = 0; // 1 real, 0 demo
    int loginByPhone = 1;
    std::string account;
    std::string password;
    int status = 0;
    bool matched = false;
    int lookupResult = 0; // 0, the transfer's failure code, or the parser's result
    std::string errorCode;
    std::string errorMessage;
    std::string transportErrorText;
    bool realMatched = false;
    bool demoMatched = false;
    int combination = 0;
    std::string realAccount;
    std::string demoAccount;
};

// The decision from a lookup (fields the rules leave alone keep their defaults).
[[nodiscard]] LoginByPhoneResult DecideLoginByPhone(const CustomerLookup& lookup, int lookupResult);

} // namespace pxr9::login
