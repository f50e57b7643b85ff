// The small per-user files: the positions panel flag, the order defaults and UserDataInfo.ini.

#include "foundation/ConfigLogin.h"
#include "foundation/OrderInfo.h"
#include "foundation/PanelExpand.h"
#include "foundation/UserDataInfo.h"

#include "testsupport/ConfigSandbox.h"

#include <gtest/gtest.h>

namespace {

using pxr9::foundation::testing::ConfigSandbox;

class UserFilesFixture : public ::testing::Test
{
protected:
    void SetUp() override { pxr9::foundation::CurrentLogin().m_strUserName = L"alice"; }
    ConfigSandbox m_app;
};

TEST_F(UserFilesFixture, PanelFlagIsCreatedOnFirstWrite)
{
    EXPECT_FALSE(IsPanelExpand());
    EXPECT_TRUE(LacksDefaultIndentSection());
    ASSERT_TRUE(SetPanelExpand(true));
    EXPECT_TRUE(IsPanelExpand());
    EXPECT_FALSE(LacksDefaultIndentSection());
    ASSERT_TRUE(SetPanelExpand(false));
    EXPECT_FALSE(IsPanelExpand());

    // The file is replaced by a bare section header in lower case: the section counts as present
    // even without a key in it.
    m_app.Write("UserData/alice/setting.ini", "[defaultindent]\n");
    EXPECT_FALSE(LacksDefaultIndentSection()) << "section names compare ignoring case";
}

TEST_F(UserFilesFixture, UnusableAccountsReadDefaultsAndWriteNothing)
{
    // Joined to the path unchecked, this name would lead out of UserData, to a setting.ini in the
    // program folder; the last checks look there.
    pxr9::foundation::CurrentLogin().m_strUserName = L"..";
    EXPECT_FALSE(SetPanelExpand(true));
    EXPECT_FALSE(SetNewUserDataVersion());
    EXPECT_TRUE(IsNewUserDataVersion());
    EXPECT_FALSE(m_app.Exists("UserData/setting.ini"));
    EXPECT_FALSE(m_app.Exists("setting.ini"));
}

TEST_F(UserFilesFixture, OrderDefaultsPerSymbol)
{
    // The 0.001 hands of XAGUSD are raised to 0.01, which is also the answer for a symbol without
    // a section. The call returns 1 in each case.
    m_app.Write("UserData/alice/OrderInfo.ini", "[XAUUSD]\nBand=3\nHands=0.50\nnPips=20\n[XAGUSD]\nHands=0.001\n");
    const struct
    {
        const wchar_t* code;
        int band;
        double hands;
        int pips;
    } cases[] = {{L"XAUUSD", 3, 0.5, 20}, {L"XAGUSD", 0, 0.01, 0}, {L"NONE", 0, 0.01, 0}};
    for (const auto& c : cases) {
        // Starting at -1, which no case expects, shows that each output is written even when the
        // symbol is unknown.
        int band = -1, pips = -1;
        double hands = -1;
        EXPECT_EQ(GetOrderInfo(c.code, band, hands, pips), 1);
        EXPECT_EQ(band, c.band);
        EXPECT_DOUBLE_EQ(hands, c.hands);
        EXPECT_EQ(pips, c.pips);
    }
}

TEST_F(UserFilesFixture, QuoteColumnLayoutMarker)
{
    const struct
    {
        // A null pointer stands for an empty file, which counts as older. 65537 is 65536 + 1: it
        // gives the same answer as 1, its low 16 bits, while 0 does not count as older.
        const char* stored;
        bool older;
    } cases[] = {{nullptr, true}, {"1", true}, {"2", false}, {"65537", true}, {"0", false}};
    for (const auto& c : cases) {
        m_app.Write("UserData/alice/UserDataInfo.ini",
                    c.stored ? std::string("[IsNewVerSion]\nver=") + c.stored + "\n" : std::string());
        EXPECT_EQ(IsNewUserDataVersion(), c.older) << (c.stored ? c.stored : "missing");
    }
    ASSERT_TRUE(SetNewUserDataVersion());
    EXPECT_FALSE(IsNewUserDataVersion());
}

} // namespace
