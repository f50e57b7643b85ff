// The account and user items and the login-info record keep the byte positions the terminal's
// copies read them at (offsetof does not apply to derived classes, so the offsets are measured).

#include "outside/qkconnect/AccountRecords.h"

#include <gtest/gtest.h>

namespace {

// Measures on a live object: the address of the field minus the address of the object, in bytes.
// The field has to be a member of that same object, otherwise the difference means nothing.
template <typename Object, typename Field>
std::ptrdiff_t OffsetOf(const Object& object, const Field& field)
{
    return reinterpret_cast<const char*>(&field) - reinterpret_cast<const char*>(&object);
}

TEST(ItemLayout, FieldsSitAtTheirSharedOffsets)
{
    const PXR9_USERLOGININFO info;
    // A reference into the login info, so the user fields below are measured from the start of the
    // user item and not from that of the whole record.
    const CItemUser& user = info.user;
    struct Case
    {
        const char* field;
        std::ptrdiff_t offset;
        std::ptrdiff_t expected;
    };
    // Neighbouring offsets also fix the sizes between them: the user item has 1084 - 101 = 983
    // bytes. It starts at the odd offset 101, which holds only while the records are packed
    // without padding; a field added or widened moves everything behind it.
    const Case cases[] = {
        {"login info: token", OffsetOf(info, info.szToken), 5},
        {"login info: comment", OffsetOf(info, info.szComment), 69},
        {"login info: user", OffsetOf(info, info.user), 101},
        {"login info: account", OffsetOf(info, info.account), 1084},
        {"user: login", OffsetOf(user, user.m_szLogin), 24},
        {"user: name", OffsetOf(user, user.m_szName), 45},
        {"user: phone", OffsetOf(user, user.m_szPhone), 142},
        {"user: country", OffsetOf(user, user.m_szCountry), 208},
        {"user: city", OffsetOf(user, user.m_szCity), 400},
        {"user: language", OffsetOf(user, user.m_szLanguage), 656},
        {"user: comment", OffsetOf(user, user.m_szComment), 688},
        {"user: login account id", OffsetOf(user, user.m_nLoginAccountID), 944},
        {"user: company text", OffsetOf(user, user.m_szCompany), 948},
        {"user: flags", OffsetOf(user, user.m_byEnable), 972},
        {"user: last value", OffsetOf(user, user.m_nReserved979), 979},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, c.offset) << c.field;
}

// The id and the time belong to the item's header, the balance and the last deal to the account
// itself. All are set to values other than zero, so a part that a copy leaves out cannot pass for
// a copied one.
TEST(ItemLayout, CopyingAnItemKeepsItsHeaderAndFields)
{
    CItemAccout account;
    account.SetID(80001);
    account.SetUUTime(1704164645);
    account.SetBalance(10000.5);
    account.SetLastDealID(300001);
    const CItemAccout copy = account;
    EXPECT_EQ(80001u, copy.GetID());
    EXPECT_EQ(1704164645, copy.GetUUTime());
    EXPECT_DOUBLE_EQ(10000.5, copy.GetBalance());
    EXPECT_EQ(300001u, copy.GetLastDealID());

    // Assignment to an item that already exists is a separate operation from the copy construction
    // above and could lose the header on its own.
    CItemAccout assigned;
    assigned = account;
    EXPECT_EQ(80001u, assigned.GetID());
    EXPECT_DOUBLE_EQ(10000.5, assigned.GetBalance());
}

} // namespace
