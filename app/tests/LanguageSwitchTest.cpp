// A language switch while the terminal runs: the names the main view's menus and the keyboard
// wizard show (the hot keys') follow the new language.

#include "app/ProgramPaneContents.h"
#include "app/tests/MainFrameFixture.h"

#include "foundation/Config.h"
#include "marketdata/DataNotifyKinds.h"
#include "ui/LangPublic.h"

#include <algorithm>

namespace pxr9::app {
namespace {

CString NameOfHotKey(int id)
{
    for (const auto& record : CConfig::GetInstance()->GetHotKeyList()) {
        if (record->nId == id)
            return record->GetName();
    }
    return {};
}

class LanguageSwitch : public MainFrameTest
{
protected:
    void TearDown() override
    {
        CLangPublic::GetInstance()->SetLanguage(0);
        frame.reset(); // the panes go before their maker
        MainFrameTest::TearDown();
    }

    ProgramPaneContents contents_;
};

TEST_F(LanguageSwitch, TheHotKeyNamesFollowTheNewLanguage)
{
    ShowMainViewWith(contents_);
    constexpr int kKLineCommand = 1; // named by text 15584
    CConfig::GetInstance()->LoadHotKeys();
    CConfig::GetInstance()->UpdateHotKeyNames();
    ASSERT_EQ(LoadLangText(15584), NameOfHotKey(kKLineCommand));
    ASSERT_NE(nullptr, frame->MainView());

    ASSERT_TRUE(CLangPublic::GetInstance()->SetLanguage(2));
    frame->MainView()->SendMessage(WM_DATA_NOTIFY, DN_LANGUAGE_CHANGED, 0);
    const CString english = LoadLangText(15584);
    EXPECT_EQ(english, NameOfHotKey(kKLineCommand));
    EXPECT_TRUE(english.GetLength() > 0 && english[0] < 0x80) << "the English table's own name";
}

// The frame has the quote columns' captions read again on a switch, so a board made later, when
// no board lived at the switch, titles its columns in the new language.
TEST_F(LanguageSwitch, TheFrameHasTheQuoteCaptionsReadAgain)
{
    ShowMainViewWith(contents_);
    host.calls.clear();
    ASSERT_TRUE(CLangPublic::GetInstance()->SetLanguage(2));
    frame->SendMessage(WM_DATA_NOTIFY, DN_LANGUAGE_CHANGED, 0);
    EXPECT_EQ(std::count(host.calls.begin(), host.calls.end(), "ReloadQuoteCaptions"), 1);
}

} // namespace
} // namespace pxr9::app
