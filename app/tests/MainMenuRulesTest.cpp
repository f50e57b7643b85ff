// The menu bar after loading: the items the feature switches take out where they stand, and
// the hot keys written after the captions of the commands they stand for.

#include "app/MainMenuRules.h"

#include "platform/gui/Menu.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

namespace pxr9::app {
namespace {

// A popup of plain items.
HMENU Popup(std::initializer_list<UINT> commands)
{
    CMenu popup;
    popup.CreatePopupMenu();
    for (const UINT command : commands)
        popup.AppendMenu(MF_STRING, command, L"item");
    return popup.Detach();
}

// A bar laid out as the Chinese bars are: the system popup (a language and a style sub-menu), the
// charts, trade and tools popups, the help popup fifth, then a news popup.
void BuildBar(CMenu& bar)
{
    bar.CreateMenu();
    CMenu languages;
    languages.CreatePopupMenu();
    languages.AppendMenu(MF_STRING, 32860, L"简体中文(&C)");
    languages.AppendMenu(MF_STRING, 32861, L"繁體中文(&T)");
    CMenu styles;
    styles.CreatePopupMenu();
    styles.AppendMenu(MF_STRING, 33211, L"深色");
    styles.AppendMenu(MF_STRING, 33212, L"浅色");
    CMenu system;
    system.CreatePopupMenu();
    system.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(languages.Detach()), L"语言(&L)");
    system.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(styles.Detach()), L"风格(&K)");
    system.AppendMenu(MF_STRING, 33226, L"全屏显示");
    system.AppendMenu(MF_STRING, 33780, L"客户中心");
    system.AppendMenu(MF_STRING, 57665, L"退出");
    system.AppendMenu(MF_STRING, 33300, L"启用");
    bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(system.Detach()), L"系统(&S)");
    bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(Popup({33774})), L"图表(&C)");
    bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(Popup({33763, 33843, 33778})), L"交易(&T)");
    bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(Popup({32933})), L"工具(&O)");
    CMenu help;
    help.CreatePopupMenu();
    help.AppendMenu(MF_STRING, 32965, L"使用说明(&H)");
    help.AppendMenu(MF_STRING, 33752, L"常见问题");
    help.AppendMenu(MF_STRING, 33753, L"在线客服");
    help.AppendMenu(MF_STRING, 33765, L"QQ客服");
    help.AppendMenu(MF_STRING, 57664, L"关于(&A)");
    bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(help.Detach()), L"帮助(&H)");
    bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(Popup({51058, 51060, 33846})), L"资讯(&N)");
}

// A bar laid out as the English one is: its fifth popup is the columns popup, its help popup the
// seventh.
void BuildEnglishBar(CMenu& bar)
{
    bar.CreateMenu();
    bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(Popup({33738, 57665})), L"System");
    bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(Popup({33204})), L"Layouts");
    bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(Popup({33230})), L"Charts");
    bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(Popup({33722, 33723})), L"Transaction");
    bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(Popup({33712, 33713})), L"Columns");
    bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(Popup({32933, 33364})), L"Tools");
    bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(Popup({32965, 57664, 33752, 33753})), L"Help");
}

bool HasCommand(CMenu& menu, UINT command)
{
    for (int position = 0; position < menu.GetMenuItemCount(); ++position) {
        if (CMenu* sub = menu.GetSubMenu(position);
            sub != nullptr ? HasCommand(*sub, command) : menu.GetMenuItemID(position) == command)
            return true;
    }
    return false;
}

CString Caption(CMenu& menu, UINT command)
{
    CString caption;
    menu.GetMenuString(command, caption, MF_BYCOMMAND);
    return caption;
}

struct SwitchCase
{
    const char* name;
    MenuFeatureSwitches switches;
    bool traditional;
    bool customerCentre;
    bool liveRoom; // the trade popup's live-room item
    bool financeVideo;
    bool languages; // the system popup's first item
};

TEST(MainMenuRules, TheFeatureSwitchesTakeTheirItemsOutWhereverTheyStand)
{
    const SwitchCase cases[] = {
        {"real, all languages", {}, true, true, false, true, true},
        {"simplified Chinese only", {.simplifiedChineseOnly = true}, false, true, false, true, true},
        {"demo", {.demo = true}, true, false, false, true, true},
        {"live room on", {.liveRoom = true}, true, true, true, true, true},
        {"finance video off", {.financeVideo = false}, true, true, false, false, true},
        {"first system item off", {.dropFirstSystemItem = true}, false, true, false, true, false},
        // Five items left after the demo's deletions: the first still goes.
        {"demo, first system item off", {.demo = true, .dropFirstSystemItem = true}, false, false, false, true, false},
    };
    for (const SwitchCase& test : cases) {
        CMenu bar;
        BuildBar(bar);
        ApplyMenuFeatureSwitches(bar, test.switches, workspace::MenuPositions());
        EXPECT_EQ(test.traditional, HasCommand(bar, 32861)) << test.name;
        EXPECT_EQ(test.customerCentre, HasCommand(bar, 33780)) << test.name;
        // The switch takes the trade popup's live-room item; the news menu's live room stays.
        EXPECT_EQ(test.liveRoom, HasCommand(bar, 33778)) << test.name;
        EXPECT_TRUE(HasCommand(bar, 51058)) << test.name;
        EXPECT_EQ(test.financeVideo, HasCommand(bar, 33846)) << test.name;
        EXPECT_FALSE(HasCommand(bar, 33843)) << test.name;
        // The help popup never offers the user guide, the FAQ or the QQ support; the rest stays.
        EXPECT_FALSE(HasCommand(bar, 32965)) << test.name;
        EXPECT_FALSE(HasCommand(bar, 33752)) << test.name;
        EXPECT_FALSE(HasCommand(bar, 33765)) << test.name;
        EXPECT_TRUE(HasCommand(bar, 33753)) << test.name;
        EXPECT_TRUE(HasCommand(bar, 57664)) << test.name;
        EXPECT_EQ(test.languages, HasCommand(bar, 32860)) << test.name;
        // The light style goes in every case (the system settings offer it); the dark one stays.
        EXPECT_FALSE(HasCommand(bar, 33212)) << test.name;
        EXPECT_TRUE(HasCommand(bar, 33211)) << test.name;
        EXPECT_TRUE(HasCommand(bar, 57665)) << test.name;
    }
}

// The help items are taken from the popup at the help popup's place only: the English bar, whose
// popup there holds the customer pages, keeps its Help popup's user guide and FAQ.
TEST(MainMenuRules, TheEnglishBarKeepsItsHelpPopupsUserGuideAndQuestions)
{
    for (const bool demo : {false, true}) {
        SCOPED_TRACE(demo ? "demo" : "real");
        CMenu bar;
        BuildEnglishBar(bar);
        ApplyMenuFeatureSwitches(bar, {.demo = demo}, workspace::MenuPositions());
        CMenu* help = bar.GetSubMenu(6);
        ASSERT_NE(nullptr, help);
        ASSERT_EQ(4, help->GetMenuItemCount());
        EXPECT_EQ(32965U, help->GetMenuItemID(0));
        EXPECT_EQ(57664U, help->GetMenuItemID(1));
        EXPECT_EQ(33752U, help->GetMenuItemID(2));
        EXPECT_EQ(33753U, help->GetMenuItemID(3));
        EXPECT_EQ(!demo, HasCommand(bar, 33712)) << "the demo offers no deposit";
        EXPECT_TRUE(HasCommand(bar, 33713));
    }
}

TEST(MainMenuRules, ASystemPopupOfFourItemsOrFewerKeepsItsFirstItem)
{
    CMenu bar;
    bar.CreateMenu();
    CMenu system;
    system.CreatePopupMenu();
    for (const UINT command : {33226u, 33221u, 33738u, 33212u, 57665u})
        system.AppendMenu(MF_STRING, command, L"item");
    bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(system.Detach()), L"系统(&S)");
    ApplyMenuFeatureSwitches(bar, {.dropFirstSystemItem = true}, workspace::MenuPositions());
    // The light style went first, which left four items.
    EXPECT_TRUE(HasCommand(bar, 33226));
    EXPECT_FALSE(HasCommand(bar, 33212));
    EXPECT_EQ(4, bar.GetSubMenu(0)->GetMenuItemCount());
}

std::shared_ptr<HotKeyRecord> Record(int id, const wchar_t* name, const wchar_t* keys)
{
    auto record = std::make_shared<HotKeyRecord>();
    record->nId = id;
    record->SetName(name);
    record->SetKeys(keys);
    return record;
}

TEST(MainMenuRules, HotKeysFollowTheCaptionsOfTheirCommands)
{
    CMenu bar;
    BuildBar(bar);
    const pxr9::foundation::HotKeyTable::List hotKeys{Record(40, L"全屏显示", L"F11"), Record(3, L"使用说明", L""),
                                                      Record(31, L"坐标反转", L"CTRL+T")};
    const std::vector<FixedKeyText> fixed{{L"退出", L"Ctrl+Alt+X"}, {L"打印", L"Ctrl+P"}};
    AppendKeyTexts(bar, hotKeys, fixed);
    EXPECT_EQ(CString(L"全屏显示\tF11"), Caption(bar, 33226));
    EXPECT_EQ(CString(L"退出\tCtrl+Alt+X"), Caption(bar, 57665));
    // "启用" stands for the axis reversal's key.
    EXPECT_EQ(CString(L"启用\tCTRL+T"), Caption(bar, 33300));
    // A caption with no key, and one whose record has no key, stay as they were.
    EXPECT_EQ(CString(L"关于(&A)"), Caption(bar, 57664));
    EXPECT_EQ(CString(L"使用说明(&H)"), Caption(bar, 32965));
    // Read a second time (after the keys changed), the old key text is replaced, not added to.
    const pxr9::foundation::HotKeyTable::List changed{Record(40, L"全屏显示", L"F10")};
    AppendKeyTexts(bar, changed, fixed);
    EXPECT_EQ(CString(L"全屏显示\tF10"), Caption(bar, 33226));
    // The commands keep their ids; the sub-menu keeps its items.
    EXPECT_TRUE(HasCommand(bar, 32860));
    EXPECT_TRUE(HasCommand(bar, 32861));
}

// The trade popup as the bar loads it: new order, account, deposit, customer centre.
void BuildTradePopup(CMenu& trade)
{
    trade.CreatePopupMenu();
    trade.AppendMenu(MF_STRING, 33763, L"新订单");
    trade.AppendMenu(MF_STRING, 33722, L"账户信息");
    trade.AppendMenu(MF_STRING, 33712, L"存款");
    trade.AppendMenu(MF_STRING, 33780, L"客户中心");
}

TEST(MainMenuRules, TheToolbarsTradeButtonTakesTheDepositItemsPlaceUnderItsCaption)
{
    CMenu trade;
    BuildTradePopup(trade);
    ApplyTradeButtonItem(trade, L"交易");
    ASSERT_EQ(4, trade.GetMenuItemCount());
    EXPECT_EQ(51056U, trade.GetMenuItemID(2));
    EXPECT_EQ(CString(L"交易"), Caption(trade, 51056));
    EXPECT_FALSE(HasCommand(trade, 33712));
    EXPECT_EQ(33780U, trade.GetMenuItemID(3)) << "the items around it stay";

    // Without such a button, or with the demo's popup that offers no deposit, nothing changes: not
    // even when the popup goes on past the deposit's place (the withdrawal stays).
    CMenu unchanged;
    BuildTradePopup(unchanged);
    ApplyTradeButtonItem(unchanged, CString());
    EXPECT_EQ(33712U, unchanged.GetMenuItemID(2));
    CMenu demo;
    demo.CreatePopupMenu();
    demo.AppendMenu(MF_STRING, 33763, L"新订单");
    demo.AppendMenu(MF_STRING, 33722, L"账户信息");
    demo.AppendMenu(MF_STRING, 33713, L"取款");
    demo.AppendMenu(MF_STRING, 33714, L"转账");
    ApplyTradeButtonItem(demo, L"交易");
    EXPECT_EQ(4, demo.GetMenuItemCount());
    EXPECT_FALSE(HasCommand(demo, 51056));
    EXPECT_EQ(33713U, demo.GetMenuItemID(2)) << "the withdrawal stays";
}

} // namespace
} // namespace pxr9::app
