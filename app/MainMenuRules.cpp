#include "app/MainMenuRules.h"

#include "foundation/ClientConfig.h"
#include "outside/glossa/TextRes.h"
#include "platform/gui/Menu.h"

#include <array>

namespace pxr9::app {
namespace {

constexpr UINT kTraditionalChinese = 32861;
constexpr UINT kDepositCommand = 33712;
constexpr std::array<UINT, 2> kDemoHidden{kDepositCommand, 33780}; // deposit, customer centre
// The help popup's user guide, QQ support and FAQ: the popup a bar loads at the help entry's place
// does not offer them (the toolbar's FAQ button does). A bar whose popup there is another one (the
// English bar's column popup) keeps its help popup's items.
constexpr std::array<UINT, 3> kHelpPopupLeftOut{32965, 33765, 33752};
constexpr UINT kWebPageThree = 33843;
constexpr UINT kTradeButtonCommand = 51056;
// The live room's menu item that the brand's switch takes out; the news menu's live room (51058)
// stays, as does a toolbar button the brand configures for it.
constexpr UINT kSwitchedLiveRoomItem = 33778;
constexpr UINT kFinanceVideoPage = 33846;
constexpr UINT kLightStyle = 33212;
// The system popup keeps its first item unless it holds more than this many.
constexpr int kFewestSystemItemsToDropFirst = 4;
constexpr UINT kPrintText = 19704;
constexpr UINT kExitText = 16404;
constexpr UINT kCloseWindowText = 19712;

void DeleteEverywhere(CMenu& menu, UINT command)
{
    for (int position = menu.GetMenuItemCount() - 1; position >= 0; --position) {
        if (CMenu* sub = menu.GetSubMenu(position); sub != nullptr)
            DeleteEverywhere(*sub, command);
        else if (menu.GetMenuItemID(position) == command)
            menu.DeleteMenu(static_cast<UINT>(position), MF_BYPOSITION);
    }
}

CString CaptionOf(const CMenu& menu, int position)
{
    CString caption;
    menu.GetMenuString(static_cast<UINT>(position), caption, MF_BYPOSITION);
    if (const int tab = caption.Find(L'\t'); tab >= 0)
        caption = caption.Left(tab);
    return caption;
}

// The command a caption stands for in the hot-key list.
CString HotKeyName(const CString& caption)
{
    if (caption == L"启用")
        return L"坐标反转";
    if (caption == L"啟用")
        return L"座標反轉";
    return caption;
}

CString KeysFor(const CString& caption, const pxr9::foundation::HotKeyTable::List& hotKeys,
                const std::vector<FixedKeyText>& fixed)
{
    const CString name = HotKeyName(caption);
    for (const auto& record : hotKeys) {
        if (record != nullptr && record->GetName() == name)
            return record->GetKeys();
    }
    for (const FixedKeyText& text : fixed) {
        if (!text.caption.IsEmpty() && text.caption == caption)
            return text.keys;
    }
    return CString();
}

} // namespace

void ApplyMenuFeatureSwitches(CMenu& menu, const MenuFeatureSwitches& switches,
                              const pxr9::workspace::MenuPositions& positions)
{
    if (switches.simplifiedChineseOnly)
        DeleteEverywhere(menu, kTraditionalChinese);
    if (switches.demo) {
        for (const UINT command : kDemoHidden)
            DeleteEverywhere(menu, command);
    }
    if (CMenu* help = menu.GetSubMenu(positions.At(pxr9::workspace::MenuPositions::kHelpEntry)); help != nullptr) {
        for (const UINT command : kHelpPopupLeftOut)
            DeleteEverywhere(*help, command);
    }
    DeleteEverywhere(menu, kWebPageThree);
    if (!switches.liveRoom)
        DeleteEverywhere(menu, kSwitchedLiveRoomItem);
    if (!switches.financeVideo)
        DeleteEverywhere(menu, kFinanceVideoPage);
    CMenu* system = menu.GetSubMenu(0);
    if (system == nullptr)
        return;
    DeleteEverywhere(*system, kLightStyle);
    if (switches.dropFirstSystemItem && system->GetMenuItemCount() > kFewestSystemItemsToDropFirst)
        system->DeleteMenu(0, MF_BYPOSITION);
}

bool IsLiveRoomOffered()
{
    return CClientConfig::GetInstance()->GetClientIniInt(L"FUNCCTL", L"mn_living", 0) != 0;
}

void ApplyTradeButtonItem(CMenu& tradePopup, const CString& caption)
{
    // The button takes the deposit item's place (the trade popup's third item as the bar loads it);
    // where the environment offers no deposit (the demo's), the popup has no place for it.
    if (!caption.IsEmpty())
        tradePopup.ModifyMenu(kDepositCommand, MF_BYCOMMAND | MF_STRING, kTradeButtonCommand, caption);
}

CString TradeButtonCaption()
{
    const CClientConfig* client = CClientConfig::GetInstance();
    const int index = client->FindToolbarButtonIndex();
    if (index < 0)
        return CString();
    return client->GetToolbarButtonCaption(index, CTextRes::GetInstance()->GetLangType());
}

CString AppendKeyTexts(CMenu& menu, const pxr9::foundation::HotKeyTable::List& hotKeys,
                       const std::vector<FixedKeyText>& fixed)
{
    CString last;
    for (int position = 0; position < menu.GetMenuItemCount(); ++position) {
        const CString caption = CaptionOf(menu, position);
        CMenu* sub = menu.GetSubMenu(position);
        if (sub == nullptr && !caption.IsEmpty()) {
            const CString keys = KeysFor(caption, hotKeys, fixed);
            if (!keys.IsEmpty()) {
                const UINT command = menu.GetMenuItemID(position);
                menu.ModifyMenu(static_cast<UINT>(position), MF_BYPOSITION | MF_STRING, command,
                                caption + L"\t" + keys);
                last = keys;
            }
        }
        if (sub != nullptr) {
            if (const CString inner = AppendKeyTexts(*sub, hotKeys, fixed); !inner.IsEmpty())
                last = inner;
        }
    }
    return last;
}

std::vector<FixedKeyText> CurrentFixedKeyTexts()
{
    CTextRes* texts = CTextRes::GetInstance();
    return {{texts->LoadStringW(kPrintText), L"Ctrl+P"},
            {texts->LoadStringW(kExitText), L"Ctrl+Alt+X"},
            {texts->LoadStringW(kCloseWindowText), L"Ctrl+F4"}};
}

} // namespace pxr9::app
