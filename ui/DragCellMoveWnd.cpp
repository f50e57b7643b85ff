/*
 * Moves the dragged picture with the mouse and, after the release, glides it by timer to a drop
 * target or back to its start. ShowAt picks the destination, StartFly turns the distance into a
 * step per axis, and each tick of FlyStep moves the window, shortens the steps and lowers the
 * opacity. When both steps are zero the handler is told of the target, whose handle therefore has
 * to outlast the drag state that ShowAt clears.
 */
#include "ui/DragCellMoveWnd.h"

#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

constexpr int kStartOpacityPercent = 70;

// The first step of a glide over `distance` pixels: moving by n, n - 1, ..., 1 covers about the
// distance, so the picture slows down onto its destination.
int FirstStep(int distance)
{
    // For 100 pixels this gives 14, and 14 + 13 + ... + 1 = 105, so a glide can end a few pixels
    // off its destination.
    return static_cast<int>(std::sqrt(2.0f * static_cast<float>(std::abs(distance))));
}

int TowardZero(int step)
{
    return step > 0 ? step - 1 : (step < 0 ? step + 1 : 0);
}

} // namespace

void CDragCellMoveWnd::AddEntry(TargetTest test)
{
    m_targetTests.push_back(std::move(test));
}

bool CDragCellMoveWnd::OnDragMove(CPoint screenPoint)
{
    switch (Advance(screenPoint)) {
    case DragStep::NotArmed:
    case DragStep::BelowThreshold:
        return false;
    case DragStep::Started:
        // A glide left over from the last drag is stopped here, or the timer and the mouse would
        // both move the window.
        if (m_bFlying) {
            KillTimer(kFlyTimer);
            m_bFlying = false;
        }
        return true;
    case DragStep::Following:
        SetWindowPos(&wndTopMost, screenPoint.x - m_ptGrab.x, screenPoint.y - m_ptGrab.y, m_rcSource.Width(),
                     m_rcSource.Height(), SWP_SHOWWINDOW);
        return true;
    }
    return false;
}

void CDragCellMoveWnd::ShowAt(BOOL cancel, CPoint screenPoint)
{
    if (cancel) {
        ShowWindow(SW_HIDE);
        m_hDropTarget = nullptr;
    } else if (m_bArmed && m_bDragging) {
        CWnd* dropTarget = FindDropTarget(screenPoint);
        m_hDropTarget = dropTarget != nullptr ? dropTarget->GetSafeHwnd() : nullptr;
        // The press point less the grab offset is where the picture's top-left corner belongs when
        // no target takes it.
        CPoint destination(m_ptPress.x - m_ptGrab.x, m_ptPress.y - m_ptGrab.y);
        if (dropTarget != nullptr) {
            CRect target;
            dropTarget->GetWindowRect(&target);
            destination = CPoint(target.CenterPoint().x - m_rcSource.Width() / 2,
                                 target.CenterPoint().y - m_rcSource.Height() / 2);
        }
        StartFly(destination);
    }
    ResetDrag();
}

CWnd* CDragCellMoveWnd::FindDropTarget(CPoint screenPoint) const
{
    for (const TargetTest& test : m_targetTests) {
        if (CWnd* window = FindTargetWindow(test, screenPoint)) {
            return window;
        }
    }
    return nullptr;
}

CWnd* CDragCellMoveWnd::FindTargetWindow(const TargetTest& test, CPoint screenPoint) const
{
    if (m_pDropArea == nullptr || m_pDropArea->GetSafeHwnd() == nullptr) {
        return nullptr;
    }
    // The child on top (the latest created) under the point decides.
    const auto& children = m_pDropArea->GetChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        CWnd* child = *it;
        if (!child->IsWindowVisible() || !child->IsWindowEnabled()) {
            continue;
        }
        CRect rect;
        child->GetWindowRect(&rect);
        if (rect.PtInRect(screenPoint)) {
            // A refusal ends the search: a window beneath this child is not tried.
            return test(child) ? child : nullptr;
        }
    }
    return nullptr;
}

void CDragCellMoveWnd::StartFly(CPoint destination)
{
    CRect window;
    GetWindowRect(&window);
    m_nStepX = FirstStep(window.left - destination.x);
    m_nStepY = FirstStep(window.top - destination.y);
    // With both steps zero there is nothing to divide by, and the first tick ends the glide. The
    // steps are still magnitudes here, as std::max needs; their signs follow below. Steps of 14
    // and 5 fade by 70 / 14 = 5 percent a tick.
    if (m_nStepX != 0 || m_nStepY != 0) {
        m_nFadeStep = kStartOpacityPercent / std::max(m_nStepX, m_nStepY);
    }
    if (destination.x < window.left) {
        m_nStepX = -m_nStepX;
    }
    if (destination.y < window.top) {
        m_nStepY = -m_nStepY;
    }
    m_nTick = 0;
    m_bFlying = true;
    SetTimer(kFlyTimer, kFlyPeriodMs, nullptr);
}

void CDragCellMoveWnd::Reset()
{
    ShowWindow(SW_HIDE);
    SetAlpha(kAlpha);
    KillTimer(kFlyTimer);
    m_bFlying = false;
    m_hDropTarget = nullptr;
    ResetDrag();
}

void CDragCellMoveWnd::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kFlyTimer) {
        FlyStep();
        return;
    }
    CWnd::OnTimer(nIDEvent);
}

void CDragCellMoveWnd::FlyStep()
{
    if (m_nStepX == 0 && m_nStepY == 0) {
        ShowWindow(SW_HIDE);
        SetAlpha(kAlpha);
        KillTimer(kFlyTimer);
        m_bFlying = false;
        // The member is emptied before the handler runs, so nothing the handler does can meet the
        // old target.
        const HWND target = std::exchange(m_hDropTarget, nullptr);
        if (target != nullptr && ::IsWindow(target) && m_pHandler != nullptr) {
            m_pHandler->OnDropOnWindow(target);
        }
        return;
    }
    CRect window;
    GetWindowRect(&window);
    SetWindowPos(&wndTopMost, window.left + m_nStepX, window.top + m_nStepY, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    m_nStepX = TowardZero(m_nStepX);
    m_nStepY = TowardZero(m_nStepY);
    SetAlpha(static_cast<BYTE>((kStartOpacityPercent - m_nFadeStep * m_nTick) * 255 / 100));
    // The tick stops counting before the opacity would fall below zero, which the cast to BYTE
    // would wrap to a high value. With a fade step of 5 the alpha goes 178, 165 and so on, and the
    // tick stays at 14, where it is 0.
    if (kStartOpacityPercent - m_nFadeStep * (m_nTick + 1) >= 0) {
        ++m_nTick;
    }
}
