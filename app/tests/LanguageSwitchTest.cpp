// A language switch while the terminal runs: the names the main view's menus and the keyboard
// wizard show (the hot keys') follow the new language, and the menu bar shows its key texts by them.

#include "app/AppMessages.h"
#include "app/MainMenu.h"
#include "app/ProgramPaneContents.h"
#include "app/tests/MainFrameFixture.h"

#include "foundation/Config.h"
#include "outside/glossa/MenuTemplate.h"
#include "outside/glossa/TextRes.h"
#include "marketdata/DataNotifyKinds.h"
#include "marketdata/CodeInfo.h"
#include "marketdata/SymbolNameMode.h"
#include "testsupport/RestoredOnExit.h"
#include "ui/LangPublic.h"

#include <algorithm>
#include <map>
#include <array>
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

// Traditional product names suit only the traditional interface: a switch from it to English
// leaves the board and the mini grid naming products in the new language, not in traditional
// characters.
TEST_F(LanguageSwitch, TraditionalProductNamesGiveWayAtASwitchToEnglish)
{
    ShowMainViewWith(contents_);
    ASSERT_NE(nullptr, frame->MainView());
    int& mode = CConfig::GetInstance()->m_nSessionValues[CConfig::kNameModeSession];
    const pxr9::testing::RestoredOnExit restoreMode(mode);
    ASSERT_TRUE(CLangPublic::GetInstance()->SetLanguage(1));
    frame->MainView()->SendMessage(WM_DATA_NOTIFY, DN_LANGUAGE_CHANGED, 0);
    mode = CConfig::kNamesTraditional;

    ASSERT_TRUE(CLangPublic::GetInstance()->SetLanguage(2));
    frame->MainView()->SendMessage(WM_DATA_NOTIFY, DN_LANGUAGE_CHANGED, 0);
    CodeInfo code;
    code.strDisplayName = L"Gold";
    code.strTraditionalName = L"\u9EC3\u91D1";
    EXPECT_EQ(pxr9::marketdata::SymbolNameForMode(code, pxr9::marketdata::CurrentNameMode()), CString(L"Gold"));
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
            << MenuItemText(frame->MainMenu(), ID_VIEW_FULLSCREEN).ToUtf8();
    }
}

// The items of a menu of the language library in the current language, as (command, caption)
// pairs, through every popup.
void CollectItems(const std::vector<pxr9::glossa::MenuItem>& items, std::vector<std::pair<UINT, CString>>& out)
{
    for (const pxr9::glossa::MenuItem& item : items) {
        if (item.kind == pxr9::glossa::MenuItemKind::Command)
            out.emplace_back(item.commandId, item.text);
        CollectItems(item.children, out);
    }
}

// A menu item shows a hot key's key when its caption is the hot key's name: every item of the menu
// bar and of the chart and board menus that names a hot key in the simplified interface names the
// same hot key in the traditional and the English one, so its key shows there too.
TEST_F(LanguageSwitch, EveryMenuItemThatNamesAHotKeyNamesItInEachLanguage)
{
    // The menus of a language; the analysis menu has a resource of its own per language.
    const auto menusOf = [](int language) {
        const UINT analysis = language == 0 ? 178 : language == 1 ? 441 : 1428;
        std::map<UINT, std::vector<std::pair<UINT, CString>>> menus; // by the simplified menu's id
        for (const UINT id : {129U, 178U, 5673U, 5679U, 5690U, 5711U, 5700U}) {
            const auto menu = CTextRes::GetInstance()->LoadMenuFromId(id == 178U ? analysis : id);
            if (menu)
                CollectItems(menu->items, menus[id]);
        }
        return menus;
    };
    // The hot keys by their names in a language.
    const auto hotKeysOf = [] {
        std::map<CString, int> named;
        for (const auto& record : CConfig::GetInstance()->GetHotKeyList())
            named[record->GetName()] = record->nId;
        return named;
    };
    CConfig::GetInstance()->LoadHotKeys();
    std::array<std::map<UINT, std::vector<std::pair<UINT, CString>>>, 3> menus;
    std::array<std::map<CString, int>, 3> hotKeys;
    for (const int language : {0, 1, 2}) {
        ASSERT_TRUE(CLangPublic::GetInstance()->SetLanguage(language));
        CConfig::GetInstance()->UpdateHotKeyNames();
        menus[language] = menusOf(language);
        hotKeys[language] = hotKeysOf();
    }
    int named = 0;
    for (const auto& [menu, items] : menus[0]) {
        for (const auto& [command, caption] : items) {
            const auto hotKey = hotKeys[0].find(caption);
            if (hotKey == hotKeys[0].end())
                continue;
            ++named;
            for (const int language : {1, 2}) {
                const auto& other = menus[language][menu];
                const bool same = std::any_of(other.begin(), other.end(), [&](const auto& item) {
                    const auto found = hotKeys[language].find(item.second);
                    return item.first == command && found != hotKeys[language].end() && found->second == hotKey->second;
                });
                EXPECT_TRUE(same) << "menu " << menu << " item " << command << " (" << caption.ToUtf8()
                                  << ") in language " << language;
            }
        }
    }
    EXPECT_GE(named, 10) << "the menus name the hot keys' commands";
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
