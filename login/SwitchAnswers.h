#pragma once
// The answers of the real/demo switch, built from a customer lookup of mode 1 (before a switch from
// real to demo) or mode 2 (before a switch from demo to real). Each answer names what the switch does
// next: its status, the account to switch to, and the accounts to offer. Pure functions of the
// lookup: nothing of an earlier lookup is carried into the answer.

#include "login/LoginLogic.h"

#include <string>
#include <vector>

namespace pxr9::login {

// The lookup modes of the switch (CLoginLogic::StartGetCustomerByMobile).
inline constexpr int kSwitchRealToDemoMode = 1;
inline constexpr int kSwitchDemoToRealMode = 2;
// The customer list: mode 3 from the login window's query, mode 4 from the real-account registration.
inline constexpr int kCustomerListMode = 3;
inline constexpr int kCustomerListAgreedMode = 4;

struct SwitchAnswer
{
    // Real to demo: 1 no demo account (open one), 2 several on the phone (choose), 3 a bound demo
    // account, 4 exactly one on the phone. Demo to real: 1 no real account (offer to open one), 2 real
    // accounts on the phone (bind one), 4 a bound real account. Customer list: 0 a bound real
    // account, 1 none.
    int status = 0;
    std::string account;
    std::string password;
    std::string uuid;
    int requestResult = 0; // 0 when the lookup and its reply were good, else its failure code
    std::string errorCode;
    std::string errorMessage;
    std::string transportErrorText; // the user text of a failed transfer (UTF-8); empty when the centre answered
    bool matchPassword = false;
    int combination = 0; // the lookup's account combination (4100..4114)
    std::vector<PhoneAccountRecord> accounts;
    // Customer list only: 1 when the lookup came from the registration (the user already agreed to
    // open a real account), and the lookup's phone.
    int agreed = 0;
    std::string phone;
};

// The answer before a switch from real to demo.
[[nodiscard]] SwitchAnswer BuildRealToDemoAnswer(const CustomerLookupReply& reply);
// The answer before a switch from demo to real; `bindPassword` is the password of the last bind
// request (the password of the real account to log in with).
[[nodiscard]] SwitchAnswer BuildDemoToRealAnswer(const CustomerLookupReply& reply, const std::string& bindPassword);
// The customer list after a lookup of mode 3 or 4: the bound real accounts, or when there is none
// the phone's real accounts; the account named is the last one listed, or the phone when none is.
[[nodiscard]] SwitchAnswer BuildCustomerListAnswer(const CustomerLookupReply& reply, const std::string& bindPassword);

} // namespace pxr9::login
