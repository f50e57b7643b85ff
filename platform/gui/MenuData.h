#pragma once
// What a menu handle (HMENU) points at: the items of one menu, in order. A pop-up item owns its
// sub-menu; a CMenu wrapper may stay attached to a sub-menu it gave away.

#include "platform/core/CString.h"
#include "platform/gui/Menu.h"

#include <memory>
#include <vector>

namespace pxr9::gui::detail {

class MenuData final
{
public:
    struct Item
    {
        UINT flags = MF_STRING; // MF_ state and kind bits, without MF_BYPOSITION
        UINT id = 0;
        CString text;
        std::unique_ptr<MenuData> subMenu;
        DWORD_PTR data = 0; // an owner-drawn item's data
        // The pictures shown beside the item while it is unchecked and checked (not owned: the
        // caller keeps them alive while the menu lives, as with SetMenuItemBitmaps); null: none.
        HBITMAP uncheckedBitmap = nullptr;
        HBITMAP checkedBitmap = nullptr;
    };

    ~MenuData();

    std::vector<Item> items;
    CMenu* wrapper = nullptr;
    bool inParent = false; // a pop-up item of another menu owns this one
};

inline MenuData* DataOf(HMENU menu)
{
    return reinterpret_cast<MenuData*>(menu);
}

inline HMENU HandleOf(const MenuData* data)
{
    return reinterpret_cast<HMENU>(const_cast<MenuData*>(data));
}

// While it lives, WM_MEASUREITEM records of menus (which name no menu) belong to `menu`: the
// owner's default handling hands them to that menu's MeasureItem, as MFC does for the menu it
// is tracking.
class ScopedMeasuredMenu final
{
public:
    explicit ScopedMeasuredMenu(HMENU menu);
    ~ScopedMeasuredMenu();
    ScopedMeasuredMenu(const ScopedMeasuredMenu&) = delete;
    ScopedMeasuredMenu& operator=(const ScopedMeasuredMenu&) = delete;

private:
    HMENU m_previous;
};

// The menu whose items are being measured now; null outside a measurement.
[[nodiscard]] CMenu* MeasuredMenu();

} // namespace pxr9::gui::detail
