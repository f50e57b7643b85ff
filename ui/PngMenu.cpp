/*
 * Builds a menu whose items are drawn by the program, by taking over the items of an existing
 * menu. LoadFromMenu reads and destroys the source and passes each item to AddItem, which creates
 * the native item and a matching record in m_items; popups recurse through a CPngMenu of their
 * own. Each native item carries the address of its record as item data, and MeasureItem and
 * DrawItem get the text and state back through it. Records must therefore live as long as the
 * native items that point at them.
 */
#include "ui/PngMenu.h"

#include "foundation/ColorManager.h"
#include "platform/gui/Brush.h"
#include "platform/gui/DC.h"
#include "platform/gui/Pen.h"
#include "ui/PngImage.h"
#include "ui/TradeSkin.h"

#include <algorithm>

namespace {

// Both palettes are filled by position, so the order of these fields must match kLightMenu and the
// list returned by CurrentMenuColours.
struct MenuColours
{
    COLORREF itemFill;
    COLORREF selectedFill;
    COLORREF frame; // the frame, the icon column and the lines
    COLORREF text;
    COLORREF disabledText;
};

constexpr MenuColours kLightMenu{RGB(255, 255, 255), RGB(218, 231, 239), RGB(230, 230, 230), RGB(51, 51, 51),
                                 RGB(128, 128, 128)};

// The light theme keeps the menu's own white look; the dark one takes the skinned frames' colours
// (the standard controls' menus wear the same), so a dark window never opens a white menu.
MenuColours CurrentMenuColours()
{
    if (CColorManager::GetInstance()->IsLightTheme()) {
        return kLightMenu;
    }
    const SkinFramePalette& frame = CurrentSkinFramePalette();
    return {frame.body, frame.panelEdge, frame.border, frame.captionText, RGB(128, 132, 140)};
}
constexpr int kFrameWidth = 3;
// The icon column's right edge and the icon's left are measured from the left of the drawing
// surface, while the line indent and the text start are added to the item's own left.
constexpr int kIconColumnRight = 36;
constexpr int kIconLeft = 10;
constexpr int kLineIndent = 48;
constexpr int kLineEndInset = 5;
constexpr int kTextLeft = 46;
constexpr int kTextTop = 6;
constexpr int kTextRightMargin = 16; // room after an item's text, before the frame
constexpr int kMaxItemText = 1024;

} // namespace

CPngMenu::CPngMenu()
{
    m_font.CreateFont(20, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET, OUT_DEFAULT_PRECIS,
                      CLIP_DEFAULT_PRECIS, PROOF_QUALITY, FF_SWISS, L"微软雅黑");
}

CPngMenu::~CPngMenu()
{
    DestroyMenu();
}

BOOL CPngMenu::DestroyMenu()
{
    // These point into m_items, so they are cleared before the records go. Clearing the records
    // also destroys the sub-menus they own, ahead of this menu's native handle.
    m_pFirstItem = nullptr;
    m_pLastItem = nullptr;
    m_pLastPopupItem = nullptr;
    m_items.clear();
    return CMenu::DestroyMenu();
}

tagPNGMENUITEM* CPngMenu::GetItem(int position) const
{
    // The test for a negative position must come before the cast, which would turn -1 into a huge
    // index. The pointer stays owned by m_items and dies with DestroyMenu.
    return position >= 0 && position < GetItemCount() ? m_items[static_cast<std::size_t>(position)].get() : nullptr;
}

bool CPngMenu::Owns(const tagPNGMENUITEM* item) const
{
    // Compares addresses without reading through the pointer, so item data of unknown origin can
    // be tested, null included. Records of sub-menus are not searched and give false.
    return std::any_of(m_items.begin(), m_items.end(), [item](const auto& own) { return own.get() == item; });
}

BOOL CPngMenu::AddItem(UINT nPosition, UINT nFlags, UINT_PTR nIDOrMenu, LPCTSTR lpszText)
{
    if ((nFlags & MF_BYPOSITION) == 0 || m_hMenu == nullptr) {
        return FALSE;
    }
    nFlags &= ~MF_OWNERDRAW; // inserted with its text first, then made owner-drawn
    auto item = std::make_unique<tagPNGMENUITEM>();
    // Taken before the record moves into m_items. Moving a unique_ptr leaves the record where it
    // is, so this address stays right even when the vector grows.
    const auto data = reinterpret_cast<LPCTSTR>(item.get()); // an owner-drawn item's data is its record
    BOOL inserted = FALSE;
    BOOL made = FALSE;
    if ((nFlags & MF_SEPARATOR) != 0) {
        item->nType = tagPNGMENUITEM::kSeparator;
        inserted = InsertMenu(nPosition, MF_BYPOSITION | MF_SEPARATOR);
        made = inserted && ModifyMenu(nPosition, MF_BYPOSITION | MF_SEPARATOR | MF_OWNERDRAW, 0, data);
    } else if ((nFlags & MF_POPUP) != 0) {
        auto subMenu = std::make_unique<CPngMenu>();
        // Loading consumes the menu passed in: on success its items are moved over and its handle
        // is destroyed, so the caller must not use or destroy it again.
        if (!subMenu->LoadFromMenu(reinterpret_cast<HMENU>(nIDOrMenu))) {
            return FALSE;
        }
        item->nType = tagPNGMENUITEM::kPopup;
        item->strText = lpszText != nullptr ? lpszText : L"";
        item->nID = nIDOrMenu;
        // The native item opens the new copy through this handle, while nID keeps the value of the
        // handle that was passed in.
        const auto subHandle = reinterpret_cast<UINT_PTR>(subMenu->m_hMenu);
        const UINT flags = nFlags | MF_BYPOSITION | MF_POPUP;
        inserted = InsertMenu(nPosition, flags, subHandle, lpszText);
        made = inserted && ModifyMenu(nPosition, flags | MF_OWNERDRAW, subHandle, data);
        item->pSubMenu = std::move(subMenu);
    } else {
        item->strText = lpszText != nullptr ? lpszText : L"";
        item->nID = nIDOrMenu;
        inserted = InsertMenu(nPosition, nFlags | MF_BYPOSITION, nIDOrMenu, lpszText);
        made = inserted && ModifyMenu(nPosition, nFlags | MF_BYPOSITION | MF_OWNERDRAW, nIDOrMenu, data);
    }
    if (!made) {
        if (inserted) {
            // The menu may not point at a record that is about to go.
            DeleteMenu(nPosition, MF_BYPOSITION);
        }
        return FALSE;
    }
    if (item->nType == tagPNGMENUITEM::kPopup) {
        // Tracks the popup added most recently, which need not be the lowest one in the menu.
        m_pLastPopupItem = item.get();
    }
    // Keeps the records in the order of the native items. With three records, position 1 pushes
    // two of them back and position 3 appends.
    const std::size_t at = std::min<std::size_t>(nPosition, m_items.size());
    m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
    return TRUE;
}

BOOL CPngMenu::LoadFromMenu(HMENU hMenu)
{
    CMenu* source = CMenu::FromHandle(hMenu);
    // Loading a menu from itself is refused because DestroyMenu below would wipe the items before
    // they are read.
    if (source == nullptr || source == this) {
        return FALSE;
    }
    DestroyMenu();
    CreatePopupMenu();

    // Read the items first and release the sub-menus from the source, so that each sub-menu is
    // copied (and destroyed) once and the source can then be destroyed whole.
    struct SourceItem
    {
        UINT id;
        UINT state;
        CString text;
        HMENU subMenu;
    };
    std::vector<SourceItem> items;
    const int count = source->GetMenuItemCount();
    for (int position = 0; position < count; ++position) {
        SourceItem item{source->GetMenuItemID(position),
                        source->GetMenuState(static_cast<UINT>(position), MF_BYPOSITION), CString(), nullptr};
        wchar_t text[kMaxItemText + 1] = {};
        // The size passed counts the terminating zero, so up to 1024 characters of an item's text
        // are kept.
        source->GetMenuString(static_cast<UINT>(position), text, kMaxItemText + 1, MF_BYPOSITION);
        item.text = text;
        // GetMenuItemID gives this value for an item that opens a sub-menu.
        if (item.id == 0xFFFFFFFFu) {
            CMenu* sub = source->GetSubMenu(position);
            item.subMenu = sub != nullptr ? sub->m_hMenu : nullptr;
        }
        items.push_back(std::move(item));
    }
    while (source->GetMenuItemCount() > 0) {
        // RemoveMenu detaches a sub-menu without destroying it, unlike DeleteMenu. Later items
        // move up after each removal, so position 0 is taken until none are left.
        source->RemoveMenu(0, MF_BYPOSITION);
    }
    source->DestroyMenu();

    // Once an item fails, no more are added and the loop goes on only to destroy the sub-menus
    // still waiting. Items already added stay, and the result is TRUE all the same: it means the
    // source was taken over.
    bool copying = true;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const SourceItem& item = items[i];
        const auto position = static_cast<UINT>(i);
        if (copying) {
            if (item.id == 0) {
                copying = AddItem(position, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr) != FALSE;
            } else if (item.id == 0xFFFFFFFFu) {
                // For a popup the state holds its item count in the high byte, which would read as
                // flags. Five items give 0x0510; the mask leaves 0x10, and the flags passed on are
                // 0x410. A count of one would otherwise look like MF_OWNERDRAW.
                const UINT flags = ((item.state & 0xFF) & ~MF_POPUP) | MF_BYPOSITION | MF_POPUP;
                copying = AddItem(position, flags, reinterpret_cast<UINT_PTR>(item.subMenu), item.text) != FALSE;
                continue; // AddItem copied and destroyed the sub-menu, or it failed below
            } else {
                copying = AddItem(position, item.state | MF_BYPOSITION, item.id, item.text) != FALSE;
            }
        }
        if (!copying && item.subMenu != nullptr) {
            CMenu::FromHandle(item.subMenu)->DestroyMenu(); // not copied: nothing else holds it
        }
    }
    return TRUE;
}

void CPngMenu::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    // AddItem gives separators the id 0, so the id alone tells them apart here.
    if (lpMeasureItemStruct->itemID == 0) {
        lpMeasureItemStruct->itemWidth = kSeparatorWidth;
        lpMeasureItemStruct->itemHeight = kSeparatorHeight;
        return;
    }
    // An item whose text is longer than the owner's width is widened to show it whole.
    const auto* record = reinterpret_cast<const tagPNGMENUITEM*>(lpMeasureItemStruct->itemData);
    if (!Owns(record) || record->strText.IsEmpty())
        return;
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CFont* previous = dc.SelectObject(&m_font);
    // Left indent, text and right margin: a text 200 wide needs 46 + 200 + 16 = 262. An item width
    // of 180 grows to that and one of 300 stays. The height is left as the caller set it.
    const int needed = kTextLeft + static_cast<int>(dc.GetTextExtent(record->strText).cx) + kTextRightMargin;
    dc.SelectObject(previous);
    lpMeasureItemStruct->itemWidth = std::max(lpMeasureItemStruct->itemWidth, static_cast<UINT>(needed));
}

void CPngMenu::DrawFrame(CDC& dc, const CRect& item, const tagPNGMENUITEM& record, COLORREF colour) const
{
    // The three-pixel frame lies inside the items: its outer edges on the menu's edges.
    CPen pen(PS_SOLID, kFrameWidth, colour);
    CPen* previous = dc.SelectObject(&pen);
    // A 3-pixel pen is centred on its line, so the line runs one pixel inside the edge. For an
    // item from 0 to 200 the sides lie at 1 and 198 and cover 0 to 2 and 197 to 199.
    const int left = 1;
    const int right = item.right - 2;
    // Middle items draw just the two sides at full height, which join up with their neighbours;
    // the top and bottom lines belong to the first and last records.
    const bool first = &record == m_pFirstItem;
    const bool last = &record == m_pLastItem;
    dc.MoveTo(left, first ? item.top + 1 : item.top);
    dc.LineTo(left, last ? item.bottom - 2 : item.bottom);
    dc.MoveTo(right, first ? item.top + 1 : item.top);
    dc.LineTo(right, last ? item.bottom - 2 : item.bottom);
    if (first) {
        dc.MoveTo(left, item.top + 1);
        dc.LineTo(right, item.top + 1);
    }
    if (last) {
        dc.MoveTo(left, item.bottom - 2);
        dc.LineTo(right + 1, item.bottom - 2);
    }
    dc.SelectObject(previous);
}

void CPngMenu::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    auto* record = reinterpret_cast<tagPNGMENUITEM*>(lpDrawItemStruct->itemData);
    CDC* dc = CDC::FromHandle(lpDrawItemStruct->hDC);
    // The record may be read only after Owns has found it, since itemData is a bare address.
    if (dc == nullptr || !Owns(record)) {
        return;
    }
    const CRect item(lpDrawItemStruct->rcItem);
    if ((lpDrawItemStruct->itemState & (ODS_GRAYED | ODS_DISABLED)) != 0) {
        record->bEnabled = FALSE;
    }
    const bool selected = (lpDrawItemStruct->itemState & ODS_SELECTED) != 0;
    const bool plain = record->bEnabled && !selected;
    const MenuColours colours = CurrentMenuColours();
    // A disabled item keeps the normal fill under the cursor; the highlight needs an item that is
    // both enabled and selected.
    const COLORREF fill = record->bEnabled && selected ? colours.selectedFill : colours.itemFill;
    {
        // The outline of Rectangle takes the fill colour so that no edge shows. The inner block
        // ends the pen and brush after both have been selected out.
        CPen edge(PS_SOLID, 1, fill);
        CBrush body(fill);
        CPen* previousPen = dc->SelectObject(&edge);
        CBrush* previousBrush = dc->SelectObject(&body);
        dc->Rectangle(&item);
        dc->SelectObject(previousBrush);
        dc->SelectObject(previousPen);
    }
    DrawFrame(*dc, item, *record, colours.frame);
    if (plain) {
        // Painted after the frame, in the same colour, so the column merges with the frame's left
        // side. Selected and disabled items go without it.
        dc->FillSolidRect(item.left, item.top, kIconColumnRight - item.left, item.Height(), colours.frame);
        // The last item needs no dividing line, as the frame closes the menu there. The line stops
        // 5 pixels short of the right edge, clear of the 3-pixel frame.
        if (record != m_pLastItem) {
            CPen line(PS_SOLID, 1, colours.frame);
            CPen* previous = dc->SelectObject(&line);
            dc->MoveTo(item.left + kLineIndent, item.bottom - 1);
            dc->LineTo(item.right - kLineEndInset, item.bottom - 1);
            dc->SelectObject(previous);
        }
    }
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(record->bEnabled ? colours.text : colours.disabledText);
    CFont* previousFont = dc->SelectObject(&m_font);
    dc->TextOut(item.left + kTextLeft, item.top + kTextTop, record->strText);
    dc->SelectObject(previousFont);

    if (record->pImage != nullptr) {
        // Centres the picture in the item's height: an item at 34 that is 32 high puts a 16-pixel
        // picture at 34 + 8 = 42.
        const int top = item.top + (item.Height() - record->pImage->GetSize().cy) / 2;
        DrawPngImage(dc, record->pImage.get(), kIconLeft, top);
        // The check picture goes over the item's own picture at the same corner, so an item
        // without a picture shows no check mark.
        if (record->bChecked && !m_strCheckImageName.IsEmpty() && m_pCheckImage != nullptr) {
            DrawPngImage(dc, m_pCheckImage.get(), kIconLeft, top);
        }
    }
}
