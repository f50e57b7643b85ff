/*
 * Turns a customer lookup into the answer for the next step of an account switch or for the
 * customer list. The three builders start from CommonFields and then set the status, accounts and
 * account; bound accounts take precedence over those merely listed. The status numbers belong to
 * their builder: 4 is a single unbound demo account in one and a bound real account in another.
 */
#include "login/SwitchAnswers.h"

#include <algorithm>

namespace pxr9::login {

namespace {

SwitchAnswer CommonFields(const CustomerLookupReply& reply)
{
    SwitchAnswer answer;
    answer.uuid = reply.lookup.uuid;
    answer.requestResult = reply.result;
    answer.errorCode = reply.lookup.errorCode;
    answer.errorMessage = reply.lookup.errorMessage;
    answer.combination = reply.combination;
    if (reply.transport != 0)
        answer.transportErrorText = FormatPostError(reply.transport).ToUtf8();
    return answer;
}

} // namespace

SwitchAnswer BuildRealToDemoAnswer(const CustomerLookupReply& reply)
{
    const CustomerLookup& lookup = reply.lookup;
    SwitchAnswer answer = CommonFields(reply);
    // The phone's demo accounts are listed whatever the status, so with a bound demo account the
    // account named below comes from boundDemo and not from this list.
    answer.accounts = lookup.demoList;
    if (!lookup.boundDemo.empty()) {
        answer.status = 3;
        answer.account = lookup.boundDemo.front().customerNumber;
        answer.matchPassword = lookup.boundDemo.front().matchPassword;
    } else if (lookup.demoList.size() > 1) {
        // No account is named here: with two demo accounts and none bound, account stays empty and
        // matchPassword false until one is chosen.
        answer.status = 2;
    } else if (lookup.demoList.size() == 1) {
        // The phone's one demo account is the account the switch confirms and binds.
        answer.status = 4;
        answer.account = lookup.demoList.front().customerNumber;
        answer.matchPassword = lookup.demoList.front().matchPassword;
    } else {
        answer.status = 1;
    }
    return answer;
}

SwitchAnswer BuildDemoToRealAnswer(const CustomerLookupReply& reply, const std::string& bindPassword)
{
    const CustomerLookup& lookup = reply.lookup;
    SwitchAnswer answer = CommonFields(reply);
    // Only records with the lookup's own phone count. A realList without such a record ends in
    // status 1 with no accounts offered.
    const auto phoneRealAccounts =
        std::count_if(lookup.realList.begin(), lookup.realList.end(),
                      [&](const PhoneAccountRecord& record) { return record.mobilePhone == lookup.mobilePhone; });
    if (!lookup.boundReal.empty()) {
        answer.status = 4;
        answer.password = bindPassword;
        answer.accounts = lookup.boundReal;
    } else if (phoneRealAccounts > 0) {
        answer.status = 2;
        answer.password = bindPassword;
        answer.accounts = lookup.realList;
    } else {
        // No real account: the phone of this lookup's demo customer is the one the offer is for.
        answer.status = 1;
        answer.account = lookup.boundDemo.empty() ? lookup.mobilePhone : lookup.boundDemo.front().mobilePhone;
    }
    // Runs after the choice above, so the last listed account is named for status 4 and 2, while
    // status 1 has an empty list and keeps its phone number.
    if (!answer.accounts.empty())
        answer.account = answer.accounts.back().customerNumber;
    return answer;
}

SwitchAnswer BuildCustomerListAnswer(const CustomerLookupReply& reply, const std::string& bindPassword)
{
    const CustomerLookup& lookup = reply.lookup;
    SwitchAnswer answer = CommonFields(reply);
    // Status 0 needs a bound account. With none bound and two in realList the status is 1, yet
    // both are listed and the second is named.
    answer.status = lookup.boundReal.empty() ? 1 : 0;
    answer.accounts = lookup.boundReal.empty() ? lookup.realList : lookup.boundReal;
    answer.account = answer.accounts.empty() ? lookup.mobilePhone : answer.accounts.back().customerNumber;
    answer.password = bindPassword;
    answer.agreed = reply.mode == kCustomerListAgreedMode ? 1 : 0;
    answer.phone = lookup.mobilePhone;
    return answer;
}

} // namespace pxr9::login
