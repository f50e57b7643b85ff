#pragma once
// Docking of the mini mode to a screen edge. Dragged against the left, right or top edge the window
// docks there (left and right take the screen's full height above the task bar); while docked it
// slides out of sight when the mouse leaves it, leaving a 2-pixel strip, and slides back when the
// mouse touches that strip. Moved away from the edges it floats again with the height it had
// before a side dock. The window itself runs the two timers this asks for: the poll (is the
// mouse still near?) and the slide steps.

#include "platform/core/Geometry.h"

#include <optional>

namespace pxr9::quotes {

enum class DockSide
{
    None = 0,
    Top = 1,
    Left = 3,
    Right = 4,
};

// The screen the window docks on.
struct DockScreen
{
    int width = 0;
    int height = 0;
    int taskBarHeight = 0; // the strip at the bottom that side docks leave free
};

class MiniModeDock final
{
public:
    static constexpr int kVisibleStrip = 2; // what a hidden window leaves on screen
    static constexpr int kEdgeOffset = 2;   // the window's top lies this far above the screen when docked
    static constexpr int kNearMargin = 10;  // the mouse counts as near within this much of the window
    static constexpr int kMinimumWidth = 200;
    static constexpr int kMinimumHeight = 400;
    static constexpr int kDefaultSavedHeight = 400;

    // What the window must do with its timers after an event.
    struct Timers
    {
        bool startPoll = false;
        bool stopPoll = false;
        bool startSlide = false;
    };

    // A drag proposes `proposed`; the window's height before it is `currentHeight`. Docks or
    // undocks and changes the rectangle accordingly.
    Timers OnMoving(CRect& proposed, int currentHeight, const DockScreen& screen);
    // The mouse is over the window: a docked window that is not polling starts showing itself.
    Timers OnMouseOver();
    // The poll: the mouse is at `cursor`; a shown window it has left (beyond the margin) starts hiding.
    Timers OnPoll(const CRect& window, CPoint cursor, bool visible);
    // One slide step from `window`: the next rectangle, or none when the slide has finished.
    std::optional<CRect> SlideStep(const CRect& window, const DockScreen& screen);

    // A sizing border's rectangle kept at 200 x 400 at least, by setting back the edge being
    // dragged: the left (or top) one when the drag moves it, else the right (or bottom) one.
    static void LimitSize(CRect& proposed, bool dragsLeftEdge, bool dragsTopEdge);

    [[nodiscard]] DockSide Side() const { return m_side; }
    [[nodiscard]] bool IsDocked() const { return m_side != DockSide::None; }
    [[nodiscard]] bool IsSlideFinished() const { return m_slideFinished; }
    [[nodiscard]] bool IsPolling() const { return m_polling; }
    [[nodiscard]] bool IsHiding() const { return m_hiding; }
    // Caption dragging works only between slides; sizing only while floating as well.
    [[nodiscard]] bool CanDrag() const { return m_slideFinished; }
    [[nodiscard]] bool CanSize() const { return m_slideFinished && m_side == DockSide::None; }

private:
    [[nodiscard]] CRect HideStep(CRect window, const DockScreen& screen);
    [[nodiscard]] CRect ShowStep(CRect window, const DockScreen& screen);

    DockSide m_side = DockSide::None;
    bool m_hiding = false;
    bool m_slideFinished = true;
    bool m_polling = false;
    bool m_sideDocked = false;
    int m_savedHeight = kDefaultSavedHeight;
};

} // namespace pxr9::quotes
