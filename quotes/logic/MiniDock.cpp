/*
 * Docks the mini window to a screen edge and slides it in and out of view. OnMoving picks the edge
 * while the user drags, OnMouseOver starts showing the window, and OnPoll starts hiding it once
 * the cursor has left. These answer which timers to start or stop, and SlideStep then gives the
 * next rectangle until it answers nothing. The docked side, the slide direction and the polling
 * mark are shared by all of them.
 */
#include "quotes/logic/MiniDock.h"

namespace pxr9::quotes {

MiniModeDock::Timers MiniModeDock::OnMoving(CRect& proposed, int currentHeight, const DockScreen& screen)
{
    const int width = proposed.Width();
    const int height = proposed.Height();
    const auto dockSide = [&](DockSide side, int left) {
        // Only the first side docking saves the height. After that the window is already
        // stretched, and saving again would lose the height to restore.
        if (!m_sideDocked) {
            m_savedHeight = currentHeight;
        }
        proposed = CRect(left, -kEdgeOffset, left + width, screen.height - screen.taskBarHeight);
        m_sideDocked = true;
        m_side = side;
    };
    // The sides are tested before the top, so a window dragged into a corner docks to the side.
    if (proposed.left <= kVisibleStrip) {
        dockSide(DockSide::Left, 0);
        return {};
    }
    if (proposed.right >= screen.width - kVisibleStrip) {
        dockSide(DockSide::Right, screen.width - width);
        return {};
    }
    if (proposed.top < kVisibleStrip) {
        proposed.top = -kEdgeOffset;
        proposed.bottom = height - kEdgeOffset;
        m_side = DockSide::Top;
        return {};
    }
    // The saved height returns only when the window is clear of the left, right and top edges.
    if (m_sideDocked) {
        proposed.bottom = proposed.top + m_savedHeight;
        m_sideDocked = false;
    }
    Timers timers;
    // A free window has nothing to hide, so the cursor watch ends, and the stop is asked for once.
    if (m_polling) {
        m_polling = false;
        timers.stopPoll = true;
    }
    m_side = DockSide::None;
    return timers;
}

MiniModeDock::Timers MiniModeDock::OnMouseOver()
{
    // While polling runs the window is already shown or on its way, so further mouse moves must
    // not restart the slide.
    if (!IsDocked() || m_polling) {
        return {};
    }
    m_polling = true;
    m_slideFinished = false;
    m_hiding = false;
    return {.startPoll = true, .startSlide = true};
}

MiniModeDock::Timers MiniModeDock::OnPoll(const CRect& window, CPoint cursor, bool visible)
{
    CRect near = window;
    near.InflateRect(kNearMargin, kNearMargin);
    // The margin around the window keeps it open when the cursor slips just outside. Polling goes
    // on until the cursor is farther away.
    if (!visible || near.PtInRect(cursor)) {
        return {};
    }
    m_polling = false;
    m_slideFinished = false;
    m_hiding = true;
    return {.stopPoll = true, .startSlide = true};
}

std::optional<CRect> MiniModeDock::SlideStep(const CRect& window, const DockScreen& screen)
{
    if (!m_slideFinished && m_side == DockSide::None) {
        m_slideFinished = true; // moved off the edge while sliding
    }
    if (m_slideFinished) {
        return std::nullopt;
    }
    return m_hiding ? HideStep(window, screen) : ShowStep(window, screen);
}

// Each step moves a tenth of the window's size, 30 pixels for a width of 300. The edge that stays
// visible is moved and clamped first and the opposite one derived from it, so the size holds and
// the last step cannot overshoot.
CRect MiniModeDock::HideStep(CRect window, const DockScreen& screen)
{
    const int width = window.Width();
    const int height = window.Height();
    switch (m_side) {
    case DockSide::Top:
        window.bottom -= height / 10;
        if (window.bottom <= kVisibleStrip) {
            window.bottom = kVisibleStrip;
            m_slideFinished = true;
        }
        window.top = window.bottom - height;
        break;
    case DockSide::Left:
        window.right -= width / 10;
        if (window.right <= kVisibleStrip) {
            window.right = kVisibleStrip;
            m_slideFinished = true;
        }
        window.left = window.right - width;
        window.top = -kEdgeOffset;
        window.bottom = screen.height - screen.taskBarHeight;
        break;
    // SlideStep has already turned away an undocked window.
    default: // right
        window.left += width / 10;
        if (window.left >= screen.width - kVisibleStrip) {
            window.left = screen.width - kVisibleStrip;
            m_slideFinished = true;
        }
        window.right = window.left + width;
        window.top = -kEdgeOffset;
        window.bottom = screen.height - screen.taskBarHeight;
        break;
    }
    return window;
}

// The reverse of HideStep, ending at the docked position: on the left, right equals the width and
// so left is 0.
CRect MiniModeDock::ShowStep(CRect window, const DockScreen& screen)
{
    const int width = window.Width();
    const int height = window.Height();
    switch (m_side) {
    case DockSide::Top:
        window.top += height / 10;
        if (window.top >= -kEdgeOffset) {
            window.top = -kEdgeOffset;
            m_slideFinished = true;
        }
        window.bottom = window.top + height;
        break;
    case DockSide::Left:
        window.right += width / 10;
        if (window.right >= width) {
            window.right = width;
            m_slideFinished = true;
        }
        window.left = window.right - width;
        break;
    default: // right
        window.left -= width / 10;
        if (window.left <= screen.width - width) {
            window.left = screen.width - width;
            m_slideFinished = true;
        }
        window.right = window.left + width;
        break;
    }
    return window;
}

// The edge being dragged gives way and the opposite one stays put. Otherwise the window would
// shift across the screen once it reached its minimum size.
void MiniModeDock::LimitSize(CRect& proposed, bool dragsLeftEdge, bool dragsTopEdge)
{
    if (proposed.Width() < kMinimumWidth) {
        if (dragsLeftEdge) {
            proposed.left = proposed.right - kMinimumWidth;
        } else {
            proposed.right = proposed.left + kMinimumWidth;
        }
    }
    if (proposed.Height() < kMinimumHeight) {
        if (dragsTopEdge) {
            proposed.top = proposed.bottom - kMinimumHeight;
        } else {
            proposed.bottom = proposed.top + kMinimumHeight;
        }
    }
}

} // namespace pxr9::quotes
