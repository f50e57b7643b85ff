#pragma once
// CDragCellMoveWnd: the picture of a quote-board row being dragged. It follows the cursor once the
// mouse has moved more than 5 pixels; on release it glides, slowing down and fading, to the centre
// of the drop-target window under the cursor (a visible, enabled child of the drop area that one
// of the target tests accepts) or back to where the drag began, and on arrival at a target tells
// its handler on which window the row was dropped.

#include "ui/DragPictureWnd.h"

#include <functional>
#include <vector>

class IDragMoveCellHander
{
public:
    virtual int OnDropOnWindow(HWND hTarget) = 0;

protected:
    ~IDragMoveCellHander() = default;
};

class CDragCellMoveWnd : public pxr9::ui::DragPictureWnd
{
public:
    static constexpr UINT_PTR kFlyTimer = 100;
    static constexpr UINT kFlyPeriodMs = 15;

    using TargetTest = std::function<bool(CWnd*)>;

    // Appends a drop-target test (the quote view adds one for the K-line chart page).
    void AddEntry(TargetTest test);
    // Adds the test "is a T".
    template <class T>
    void AddEntry()
    {
        AddEntry([](CWnd* window) { return dynamic_cast<T*>(window) != nullptr; });
    }
    // Follows the mouse; false while not armed or below the threshold.
    bool OnDragMove(CPoint screenPoint);
    // Ends the drag: a cancel hides the picture; otherwise it flies to the target under the point
    // or back to its start.
    void ShowAt(BOOL cancel, CPoint screenPoint);
    [[nodiscard]] CWnd* FindDropTarget(CPoint screenPoint) const;
    [[nodiscard]] CWnd* FindTargetWindow(const TargetTest& test, CPoint screenPoint) const;
    void StartFly(CPoint destination);
    // Ready for a new drag: hidden, at the starting opacity, no glide running and no target.
    void Reset();

    [[nodiscard]] bool IsFlying() const { return m_bFlying; }
    [[nodiscard]] HWND GetDropTarget() const { return m_hDropTarget; }

    // Set by the owner.
    CRect m_rcSource; // the dragged cell; its size is the picture's
    IDragMoveCellHander* m_pHandler = nullptr;
    CWnd* m_pDropArea = nullptr; // the main view, whose children may be drop targets

protected:
    void OnTimer(UINT_PTR nIDEvent) override;

private:
    void FlyStep();

    std::vector<TargetTest> m_targetTests;
    // Kept as a handle: the target may be destroyed while the picture glides to it.
    HWND m_hDropTarget = nullptr;
    int m_nStepX = 0;
    int m_nStepY = 0;
    int m_nFadeStep = 0;
    int m_nTick = 0;
    bool m_bFlying = false;
};
