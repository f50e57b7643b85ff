// The full-screen hint: shown until the user turns it off, naming the full-screen hot key, and
// storing the choice in the user's local store only when confirmed.

#include "app/FullScreenTishi.h"
#include "app/tests/ShellTestFolder.h"

#include "foundation/Config.h"
#include "outside/glossa/TextRes.h"
#include "outside/stashbook/Stashbook.h"
#include "ui/LangPublic.h"

#include <gtest/gtest.h>

namespace pxr9::app {
namespace {

// Two tests create the hint window directly, set its check box field and send the OK or cancel
// message in place of a click, then ask the static IsDue whether the hint would still be shown.
// The key text and the stored choice come from process-wide singletons, so SetUp loads the hot
// keys and opens one user's store first. TearDown releases them so that no choice or changed key
// reaches the next test.
class FullScreenTishiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CConfig::GetInstance()->Init();
        CConfig::GetInstance()->LoadHotKeys();
        CLangPublic::GetInstance()->SetLanguage(0);
        ASSERT_NE(0, CStashbook::GetInstance()->OpenDb(L"80001"));
    }
    void TearDown() override
    {
        CStashbook::ReleaseInstance();
        CTextRes::DestroyInstance();
        CLangPublic::FreeLanguage();
        CConfig::ReleaseInstance();
    }

    // As a member it is built before SetUp and destroyed after TearDown, so it outlives the open
    // store.
    testing::ShellTestFolder folder_{"pxr9-fullscreen"};
};

TEST_F(FullScreenTishiTest, AUserWithoutAStoredChoiceSeesTheHintWithItsBoxChecked)
{
    EXPECT_TRUE(CFullScreenTishi::IsDue());
    CFullScreenTishi hint(nullptr);
    ASSERT_TRUE(hint.Create(CFullScreenTishi::kTemplateId, nullptr));
    EXPECT_TRUE(hint.AlwaysShowBox().m_bChecked);
    EXPECT_EQ(CString(L"F11"), hint.KeyText());
    hint.DestroyWindow();
}

TEST_F(FullScreenTishiTest, TurningTheHintOffIsStoredOnlyByOk)
{
    {
        CFullScreenTishi cancelled(nullptr);
        ASSERT_TRUE(cancelled.Create(CFullScreenTishi::kTemplateId, nullptr));
        // Cleared before cancelling, so a cancel that stored the box would make IsDue false below.
        cancelled.AlwaysShowBox().m_bChecked = FALSE;
        cancelled.SendMessage(CFullScreenTishi::WM_HINT_CANCEL);
        cancelled.DestroyWindow();
    }
    EXPECT_TRUE(CFullScreenTishi::IsDue());
    CFullScreenTishi hint(nullptr);
    ASSERT_TRUE(hint.Create(CFullScreenTishi::kTemplateId, nullptr));
    hint.AlwaysShowBox().m_bChecked = FALSE;
    hint.SendMessage(CFullScreenTishi::WM_HINT_OK);
    hint.DestroyWindow();
    EXPECT_FALSE(CFullScreenTishi::IsDue());
    char stored[CFullScreenTishi::kStoredSize] = {};
    int size = sizeof(stored);
    ASSERT_NE(0, CStashbook::GetInstance()->LoadUserConfigParamBlobInfo(CFullScreenTishi::kStoreType, stored, size));
    EXPECT_EQ(CFullScreenTishi::kStoredSize, size);
    // The choice is text: unchecked is the character 0, compared up to the first null byte.
    EXPECT_STREQ("0", stored);
}

TEST_F(FullScreenTishiTest, TheHintNamesTheUsersFullScreenKey)
{
    // Record 40 holds the full-screen key; LeaveKey must follow the changed list instead of a
    // fixed F11.
    for (const auto& record : CConfig::GetInstance()->GetHotKeyList())
        if (record->nId == 40)
            record->SetKeys(L"CTRL+F11");
    EXPECT_EQ(CString(L"CTRL+F11"), CFullScreenTishi::LeaveKey());
}

} // namespace
} // namespace pxr9::app
