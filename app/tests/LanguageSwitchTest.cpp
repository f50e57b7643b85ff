// A language switch while the terminal runs: the names the main view's menus and the keyboard
// wizard show (the hot keys') follow the new language, and the menu bar shows its key texts by them.

#include "app/AppMessages.h"
#include "app/MainMenu.h"
#include "app/ProgramPaneContents.h"
#include "app/tests/MainFrameFixture.h"

#include "foundation/Config.h"
#include "foundation/TextConvert.h"
#include "marketdata/DataNotifyKinds.h"
#include "ui/LangPublic.h"

#include <algorithm>
#include <chrono>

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

// The text of the menu item with the command, searched through every popup; empty when none.
CString MenuItemText(CMenu& menu, UINT command)
{
    for (int position = 0; position < menu.GetMenuItemCount(); ++position) {
        if (CMenu* popup = menu.GetSubMenu(position); popup != nullptr) {
            if (const CString text = MenuItemText(*popup, command); !text.IsEmpty())
                return text;
        } else if (menu.GetMenuItemID(position) == command) {
            CString text;
            menu.GetMenuString(static_cast<UINT>(position), text, MF_BYPOSITION);
            return text;
        }
    }
    return {};
}

// A switch through the System menu's language items, as the trader makes it: the menu bar's items
// still show their hot keys' keys after their captions, in the traditional and in the English
// interface.
TEST_F(LanguageSwitch, TheMenuBarKeepsItsKeyTextsInTheNewLanguage)
{
    CConfig::GetInstance()->LoadHotKeys();
    CConfig::GetInstance()->UpdateHotKeyNames();
    ShowMainViewWith(contents_);
    const struct
    {
        UINT command;
        const wchar_t* key; // the default list's key of the item's hot key
    } items[] = {
        {ID_VIEW_FULLSCREEN, L"F11"}, {ID_ACCOUNT_INFORMATION, L"F12"}, {33333, L"CTRL+F"}, {33454, L"CTRL+J"}};
    // Each item reads its caption in the interface language, a tab and its hot key's key.
    const auto showsKeys = [&] {
        CMenu plain; // the menu bar of the current language, without key texts
        if (!LoadMainMenu(plain))
            return false;
        for (const auto& item : items) {
            const CString text = MenuItemText(frame->MainMenu(), item.command);
            if (text != MenuItemText(plain, item.command) + L"\t" + item.key)
                return false;
        }
        return true;
    };
    ASSERT_TRUE(showsKeys()) << "before the switch";

    for (const int language : {1, 2}) {
        SCOPED_TRACE(language);
        Command(ID_LANGUAGE_FIRST + static_cast<UINT>(language));
        EXPECT_TRUE(PumpUntil(showsKeys, std::chrono::milliseconds(5'000)))
            << CStringToAnsi(MenuItemText(frame->MainMenu(), ID_VIEW_FULLSCREEN));
    }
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
