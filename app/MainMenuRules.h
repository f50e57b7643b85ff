#pragma once
// What the terminal changes in its menu bar after loading it: the items the feature switches of
// the client settings and the environment take out, and the hot keys written after the captions
// of the commands they stand for ("全屏显示<TAB>F11"), so a user learns the keys from the menu.

#include "workspace/MenuPositions.h"

#include "foundation/HotKeyTable.h"

#include "platform/core/CString.h"

#include <vector>

class CMenu;

namespace pxr9::app {

struct MenuFeatureSwitches
{
    bool simplifiedChineseOnly = false; // "onlychsimple" of [FUNCCTL]: no traditional Chinese item
    bool demo = false;                  // the demo environment: no deposit, no customer centre
    bool liveRoom = false;              // "mn_living" of [FUNCCTL]: the help's live-room item stays
    bool financeVideo = true;           // "mn_financevideo" of [FUNCCTL]: the finance-video item stays
    bool dropFirstSystemItem = false;   // "mn_rm0item" of [FUNCCTL]: the system popup's first item goes
};

// Deletes the items the switches leave out from the menu and every sub-menu. The popup at the help
// entry's place (the Chinese bars' help popup) loses the user guide, the FAQ and the QQ support;
// the system popup (the bar's first) loses the light style, which the system settings' skin choice
// offers, and, with its switch on, its first item when it holds more than four.
void ApplyMenuFeatureSwitches(CMenu& menu, const MenuFeatureSwitches& switches,
                              const pxr9::workspace::MenuPositions& positions);

// The brand's live-room switch ("mn_living" of [FUNCCTL], off unless set): off, the menus do not
// offer the help's live-room item; the news menu's live room and the toolbar's stay.
[[nodiscard]] bool IsLiveRoomOffered();

// The trade popup's third item (the deposit item) becomes the toolbar's trade button, command
// 51056, under the caption given; an empty caption (the environment's toolbar has no such button)
// or a popup of fewer items changes nothing.
void ApplyTradeButtonItem(CMenu& tradePopup, const CString& caption);
// The caption of the environment's toolbar button for command 51056 in the interface language, as
// the toolbar shows it; empty when the toolbar has none.
[[nodiscard]] CString TradeButtonCaption();

// The texts a caption without a hot key still gets (the print, exit and close-window commands).
struct FixedKeyText
{
    CString caption;
    CString keys;
};

// Appends "<TAB>keys" to every caption (cut at its first tab) of the menu and its sub-menus that
// names a hot-key record; without one, the fixed texts apply (the first match wins). A caption "启用" or "啟用" is
// looked up as the axis-reversal command's "坐标反转" or "座標反轉". The key text last appended.
CString AppendKeyTexts(CMenu& menu, const pxr9::foundation::HotKeyTable::List& hotKeys,
                       const std::vector<FixedKeyText>& fixed);

// The fixed texts in the current language.
[[nodiscard]] std::vector<FixedKeyText> CurrentFixedKeyTexts();

} // namespace pxr9::app
