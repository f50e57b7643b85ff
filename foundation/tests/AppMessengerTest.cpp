/*
 * Drives the shared CAppMessenger record through the message system: Arm ties it to a window
 * handle, the Post calls queue messages, and PumpMessages delivers them to the window's
 * HandleMessage. Before Arm, and after the window is unregistered, posting reports false.
 */
#include "foundation/AppMessenger.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class LoginWindow final : public pxr9::core::IMessageTarget
{
public:
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg != WM_LOGIN_TRADE_STATE) {
            return 0;
        }
        // wParam decides what lParam is: for 0 and 1 it carries a CString payload that must be
        // taken over here, for higher values a plain number.
        if (wParam <= 1) {
            m_texts.push_back(*pxr9::core::TakePayload<CString>(lParam));
        } else {
            m_states.push_back({wParam, lParam});
        }
        return 0;
    }
    std::vector<CString> m_texts;
    std::vector<std::pair<WPARAM, LPARAM>> m_states;
};

class AppMessengerFixture : public ::testing::Test
{
protected:
    // The record is shared by the whole process, so a handle armed in one test would otherwise
    // still be set in the next.
    void TearDown() override
    {
        *GetAppMessenger() = CAppMessenger();
        pxr9::core::ResetMessageSystemForTesting();
    }
};

TEST_F(AppMessengerFixture, StartsUnarmedWithSoundOn)
{
    const CAppMessenger& messenger = *GetAppMessenger();
    EXPECT_EQ(messenger.m_hTarget, nullptr);
    EXPECT_EQ(messenger.m_nSoundEnabled, 1);
    EXPECT_EQ(messenger.m_nLastSoundKind, -1);
    EXPECT_FALSE(messenger.PostState(3, 0));
    EXPECT_FALSE(messenger.PostStatusText(0, L"lost"));
    EXPECT_EQ(pxr9::core::PumpMessages(), 0u);
}

TEST_F(AppMessengerFixture, ArmedRecordReportsStatesAndHandsOverTexts)
{
    LoginWindow login;
    const HWND handle = pxr9::core::RegisterWindow(&login);
    GetAppMessenger()->Arm(handle, L"alice");
    EXPECT_EQ(GetAppMessenger()->GetText(), CString(L"alice"));
    EXPECT_EQ(GetAppMessenger()->m_nMessage, WM_USER + 107);

    EXPECT_TRUE(GetAppMessenger()->PostStatusText(1, L"Connecting..."));
    EXPECT_TRUE(GetAppMessenger()->PostState(2, 1));
    EXPECT_TRUE(GetAppMessenger()->PostState(3, 2));
    pxr9::core::PumpMessages();
    // Nothing reaches the window until the pump runs, hence the check comes after it.
    EXPECT_EQ(login.m_texts, std::vector<CString>{L"Connecting..."});
    EXPECT_EQ(login.m_states, (std::vector<std::pair<WPARAM, LPARAM>>{{2, 1}, {3, 2}}));

    // A text posted to a window that is gone is freed by the message system.
    pxr9::core::UnregisterWindow(handle);
    EXPECT_FALSE(GetAppMessenger()->PostStatusText(0, L"late"));
}

} // namespace
