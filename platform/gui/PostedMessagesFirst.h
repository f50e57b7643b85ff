#pragma once
// Hands out the program's posted messages before the user's next press reaches a window, as a
// system's message queue does: a menu command chosen a moment before another click opens its
// dialog, and the dialog disables the frame, before that click is handled. Without it a busy
// machine that is late with both runs the second click on the still enabled frame: the same menu
// opens again and its command runs a second, nested copy of the dialog.
// Only input from the window system counts (a key a window sends to a control of its own is part
// of that window's work). A press that the delivered messages made stale is dropped, as it would
// have reached nothing: its window went or was hidden, or a nested loop (a modal dialog, a menu)
// ran meanwhile, which would have taken the press. Input that comes while a pop-up menu's pick is
// on its way to the menu's caller (Qt ends the menu's loop only after the input it had already
// read) goes nowhere, as a click on a menu that is closing. Watches the application for the
// object's lifetime; UI thread.

#include <memory>

namespace pxr9::gui {

class PostedMessagesFirst final
{
public:
    PostedMessagesFirst();
    ~PostedMessagesFirst();
    PostedMessagesFirst(const PostedMessagesFirst&) = delete;
    PostedMessagesFirst& operator=(const PostedMessagesFirst&) = delete;

private:
    class Filter;
    std::unique_ptr<Filter> m_filter;
};

namespace detail {

// Lives as long as a pop-up menu is tracked: once the user picks an item, the choice is on its way
// until the tracking has posted or returned it. Tracks nest (a menu opened by a message delivered
// while another is open); each keeps its own pick. A loop opened inside the picked menu's loop (a
// dialog a message brings before the menu has gone) takes its input as usual.
class MenuTrackingScope final
{
public:
    MenuTrackingScope();
    ~MenuTrackingScope();
    MenuTrackingScope(const MenuTrackingScope&) = delete;
    MenuTrackingScope& operator=(const MenuTrackingScope&) = delete;

    // The user picked an item of the innermost tracked menu.
    static void ItemPicked();
    [[nodiscard]] static bool ChoiceOnItsWay();

private:
    int m_outerPickDepth;
};

} // namespace detail

} // namespace pxr9::gui
