/*
 * Keeps the process-wide table of window classes, from which a class's style, cursor and
 * background can be found by name. Both registration functions turn their brush argument into a
 * stored background through WithBackground and add the record to one shared registry;
 * FindWindowClass and GetClassInfo read it back. Records are neither replaced nor removed here,
 * which keeps the name pointers handed out valid.
 */
#include "platform/gui/WindowClass.h"

#include "platform/gui/GdiData.h"

#include <deque>
#include <map>

namespace pxr9::gui {
namespace {

struct Registry
{
    std::map<CString, WindowClassInfo> classes;
    // A deque because push_back leaves existing elements in place, so earlier GetString pointers
    // survive later registrations.
    std::deque<CString> names; // stable storage of the names handed out
};

Registry& Classes()
{
    // Built on the first call, so registration also works during static initialisation of other
    // files.
    static Registry registry;
    return registry;
}

// The class record of a background brush: a system colour entry (COLOR_xxx + 1) or a brush.
WindowClassInfo WithBackground(UINT style, HCURSOR cursor, HBRUSH brush)
{
    WindowClassInfo info{style, cursor, std::nullopt, std::nullopt};
    const auto value = reinterpret_cast<std::uintptr_t>(brush);
    if (value == 0) {
        return info;
    }
    // Small values are colour indices in disguise, not handles, so this test must come before the
    // brush lookup. COLOR_WINDOW + 1 is 6 and is stored as 5.
    if (value <= COLOR_INFOBK + 1) {
        info.backgroundSysColour = static_cast<int>(value) - 1;
        return info;
    }
    const detail::BrushData* data = detail::BrushDataOf(brush);
    if (data != nullptr && data->brush.style() != Qt::NoBrush) {
        // The colour is copied at registration, so later painting does not need the brush object.
        info.brushColour = data->logBrush.lbColor;
    }
    return info;
}

} // namespace

std::optional<COLORREF> WindowClassInfo::Background() const
{
    // The system colour is looked up at each call, so a change to it shows without registering
    // again.
    if (backgroundSysColour) {
        return GetSysColor(*backgroundSysColour);
    }
    return brushColour;
}

WindowClassInfo FindWindowClass(const CString& name)
{
    // An unregistered name gives a default record, not an error.
    const auto found = Classes().classes.find(name);
    return found == Classes().classes.end() ? WindowClassInfo{} : found->second;
}

} // namespace pxr9::gui

using pxr9::gui::WindowClassInfo;

LPCTSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon)
{
    CString name;
    // The name is built from the arguments, so equal arguments share one class. Style 3 with brush
    // value 6 and no cursor or icon gives "Afx:3:0:6:0". The icon counts in the name but is not
    // stored.
    name.Format(L"Afx:%x:%llx:%llx:%llx", nClassStyle,
                static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(hCursor)),
                static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(hbrBackground)),
                static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(hIcon)));
    auto& registry = pxr9::gui::Classes();
    if (registry.classes.find(name) == registry.classes.end()) {
        registry.classes[name] = pxr9::gui::WithBackground(nClassStyle, hCursor, hbrBackground);
        registry.names.push_back(name);
        return registry.names.back().GetString();
    }
    // A repeated registration answers the pointer handed out the first time.
    for (const CString& stored : registry.names) {
        if (stored == name) {
            return stored.GetString();
        }
    }
    return nullptr;
}

BOOL AfxRegisterClass(WNDCLASS* lpWndClass)
{
    if (lpWndClass == nullptr || lpWndClass->lpszClassName == nullptr) {
        return FALSE;
    }
    const CString name(lpWndClass->lpszClassName);
    const WindowClassInfo info =
        pxr9::gui::WithBackground(lpWndClass->style, lpWndClass->hCursor, lpWndClass->hbrBackground);
    auto& classes = pxr9::gui::Classes().classes;
    if (const auto found = classes.find(name); found != classes.end()) {
        // Registering a name again succeeds if the record is equal; a differing one is refused and
        // the first stays.
        return found->second == info ? TRUE : FALSE;
    }
    classes[name] = info;
    return TRUE;
}

BOOL GetClassInfo(HINSTANCE /*hInstance*/, LPCTSTR lpszClass, WNDCLASS* lpWndClass)
{
    if (lpszClass == nullptr) {
        return FALSE;
    }
    const auto& classes = pxr9::gui::Classes().classes;
    const auto found = classes.find(CString(lpszClass));
    if (found == classes.end()) {
        return FALSE;
    }
    // A null lpWndClass just asks whether the class exists. Otherwise the fields not set below,
    // the background brush among them, are left zero.
    if (lpWndClass != nullptr) {
        *lpWndClass = WNDCLASS{};
        lpWndClass->style = found->second.style;
        lpWndClass->hCursor = found->second.cursor;
        // Points into the map's own key, which stays put when other classes are added.
        lpWndClass->lpszClassName = found->first.GetString();
    }
    return TRUE;
}
