// The real/demo switch's answers from a customer lookup: the status, account and offered accounts
// for each combination of bound and listed accounts, and a failed lookup carried to the switch.

#include "login/SwitchAnswers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pxr9::login {
namespace {

// Builds customer lookups by hand and checks what the three answer builders make of them. This
// helper gives a record the phone 13800000002 by default, the same one that Lookup enters for the
// customer, so a record counts as the phone's own unless a case names another number. Lookup fills
// the four account lists and has them classified, and each table row pairs such a reply with the
// answer expected. The last two tests overwrite the result of an empty lookup to see failures
// passed on by each builder.
PhoneAccountRecord Account(const std::string& number, bool match = false, const std::string& phone = "13800000002")
{
    PhoneAccountRecord record;
    record.customerNumber = number;
    record.matchPassword = match;
    record.mobilePhone = phone;
    return record;
}

// The arguments come as bound real, bound demo, listed real, listed demo; as all four have the
// same type, a swapped pair would still compile.
CustomerLookupReply Lookup(std::vector<PhoneAccountRecord> boundReal, std::vector<PhoneAccountRecord> boundDemo,
                           std::vector<PhoneAccountRecord> realList, std::vector<PhoneAccountRecord> demoList)
{
    CustomerLookupReply reply;
    reply.lookup.boundReal = std::move(boundReal);
    reply.lookup.boundDemo = std::move(boundDemo);
    reply.lookup.realList = std::move(realList);
    reply.lookup.demoList = std::move(demoList);
    reply.lookup.uuid = "uuid-9-2";
    reply.lookup.mobilePhone = "13800000002";
    // Comes last because the combination is worked out from the lists filled above.
    reply.combination = ClassifyPhoneAccounts(reply.lookup);
    return reply;
}

TEST(RealToDemoAnswer, PrefersTheBoundDemoAccountThenTheListedOnes)
{
    struct Case
    {
        const char* name;
        CustomerLookupReply reply;
        int status;
        const char* account;
        bool match;
    };
    // A bound account wins even with two others listed. A single listed account is named in the
    // answer, but of several none is: the account stays empty and the match false, although both
    // records in that row match. Real accounts do not count here, so the last row ends with status
    // 1.
    const Case cases[] = {
        {"bound", Lookup({}, {Account("80001", true)}, {}, {Account("80002"), Account("80003")}), 3, "80001", true},
        {"several listed", Lookup({}, {}, {}, {Account("80002", true), Account("80003", true)}), 2, "", false},
        {"one listed", Lookup({}, {}, {}, {Account("80002", true)}), 4, "80002", true},
        {"none", Lookup({Account("90001", true)}, {}, {Account("90001")}, {}), 1, "", false},
    };
    for (const Case& c : cases) {
        const SwitchAnswer answer = BuildRealToDemoAnswer(c.reply);
        EXPECT_EQ(answer.status, c.status) << c.name;
        EXPECT_EQ(answer.account, c.account) << c.name;
        EXPECT_EQ(answer.matchPassword, c.match) << c.name;
        // The listed demo accounts are offered in full whatever was chosen: the "bound" row names
        // 80001 and still offers the other two.
        EXPECT_EQ(answer.accounts.size(), c.reply.lookup.demoList.size()) << c.name;
        EXPECT_EQ(answer.uuid, "uuid-9-2") << c.name;
        EXPECT_EQ(answer.combination, c.reply.combination) << c.name;
        EXPECT_TRUE(answer.password.empty()) << c.name;
    }
}

TEST(DemoToRealAnswer, PrefersTheBoundRealAccountThenThePhonesOwnRealAccounts)
{
    struct Case
    {
        const char* name;
        CustomerLookupReply reply;
        int status;
        const char* account;
        const char* password;
        std::size_t offered;
    };
    // A bound real account is offered alone, without the listed 90002. Of several listed ones the
    // last is named and all are offered. With no real account of its own the answer carries a
    // phone number in the account field, that of the bound demo record in the third row, and
    // leaves the password empty.
    const Case cases[] = {
        {"bound", Lookup({Account("90001")}, {}, {Account("90002")}, {}), 4, "90001", "bindpw", 1},
        {"listed, last one named", Lookup({}, {}, {Account("90002"), Account("90003")}, {}), 2, "90003", "bindpw", 2},
        // Real accounts of another phone do not count as this phone's own.
        {"listed for another phone",
         Lookup({}, {Account("80001", false, "13900000000")}, {Account("90002", false, "13700000000")}, {}), 1,
         "13900000000", "", 0},
        {"none", Lookup({}, {}, {}, {Account("80001")}), 1, "13800000002", "", 0},
    };
    for (const Case& c : cases) {
        const SwitchAnswer answer = BuildDemoToRealAnswer(c.reply, "bindpw");
        EXPECT_EQ(answer.status, c.status) << c.name;
        EXPECT_EQ(answer.account, c.account) << c.name;
        EXPECT_EQ(answer.password, c.password) << c.name;
        EXPECT_EQ(answer.accounts.size(), c.offered) << c.name;
    }
}

TEST(CustomerListAnswer, ListsTheBoundRealAccountsElseThePhonesRealAccounts)
{
    struct Case
    {
        const char* name;
        CustomerLookupReply reply;
        int status;
        const char* account;
        std::size_t listed;
        int agreed;
    };
    // Status 0 is kept for a bound account; a listed one and none at all both give 1 and differ in
    // the number of accounts. In the "none" row the account field holds the phone.
    const Case cases[] = {
        {"bound", Lookup({Account("90001", true)}, {}, {Account("90002"), Account("90003")}, {}), 0, "90001", 1, 0},
        {"listed", Lookup({}, {}, {Account("90002"), Account("90003")}, {}), 1, "90003", 2, 0},
        {"none", Lookup({}, {Account("80001")}, {}, {}), 1, "13800000002", 0, 1},
    };
    // Taken by value, because the table is const and the mode is filled in for each row.
    for (Case c : cases) {
        // The mode of the request alone decides the agreed mark in the answer, so it is set from
        // the expected value.
        c.reply.mode = c.agreed == 1 ? kCustomerListAgreedMode : kCustomerListMode;
        const SwitchAnswer answer = BuildCustomerListAnswer(c.reply, "bindpw");
        EXPECT_EQ(answer.status, c.status) << c.name;
        EXPECT_EQ(answer.account, c.account) << c.name;
        EXPECT_EQ(answer.accounts.size(), c.listed) << c.name;
        EXPECT_EQ(answer.agreed, c.agreed) << c.name;
        // Returned even when no account was found, unlike in the demo-to-real answer, which then
        // leaves it empty.
        EXPECT_EQ(answer.password, "bindpw") << c.name;
        EXPECT_EQ(answer.phone, "13800000002") << c.name;
    }
}

TEST(SwitchAnswer, AFailedLookupCarriesItsCodeAndTheCentresError)
{
    CustomerLookupReply reply = Lookup({}, {}, {}, {});
    // The lookup is otherwise valid but empty, so whatever the answers report as an error comes
    // from the fields set here.
    reply.result = kLookupResultNotOk;
    reply.lookup.errorCode = "RA0001";
    reply.lookup.errorMessage = "no customer";
    // The three builders share no call in this test, so each is checked for passing the failure
    // on.
    for (const SwitchAnswer& answer :
         {BuildRealToDemoAnswer(reply), BuildDemoToRealAnswer(reply, "pw"), BuildCustomerListAnswer(reply, "pw")}) {
        EXPECT_EQ(answer.requestResult, kLookupResultNotOk);
        EXPECT_EQ(answer.errorCode, "RA0001");
        EXPECT_EQ(answer.errorMessage, "no customer");
        EXPECT_EQ(answer.status, 1);
        // The centre did answer, so there is no transfer error to describe; transport was left at
        // its default.
        EXPECT_TRUE(answer.transportErrorText.empty());
    }
}

TEST(SwitchAnswer, AFailedTransferCarriesItsUserText)
{
    CustomerLookupReply reply = Lookup({}, {}, {}, {});
    // For a failed transfer both fields hold the same code: result goes into the answer's
    // requestResult, and the user text matches the one formatted for that code.
    reply.result = 28;
    reply.transport = 28;
    for (const SwitchAnswer& answer :
         {BuildRealToDemoAnswer(reply), BuildDemoToRealAnswer(reply, "pw"), BuildCustomerListAnswer(reply, "pw")}) {
        EXPECT_EQ(answer.requestResult, 28);
        EXPECT_EQ(answer.transportErrorText, FormatPostError(28).ToUtf8());
        // The user sees code 28 as 3028, in brackets within the text.
        EXPECT_NE(answer.transportErrorText.find("(3028)"), std::string::npos);
    }
}

} // namespace
} // namespace pxr9::login
