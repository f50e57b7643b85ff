#pragma once
// The picture a drag shows under the cursor: a semi-transparent top-level window holding a copy of
// the dragged cell, which follows the mouse once it has moved more than 5 pixels from the press.
// CDragCellMoveWnd and CDragShowWnd build on it.

#include "platform/gui/Bitmap.h"
#include "platform/gui/DC.h"
#include "platform/gui/Wnd.h"

#include <memory>

namespace pxr9::ui {

class DragPictureWnd : public CWnd
{
public:
    static constexpr BYTE kAlpha = 178;
    static constexpr int kThreshold = 5;

    // A layered pop-up of 500 x 36 at (0, 0), owned by the parent, at opacity kAlpha.
    BOOL Create(CWnd* pParentWnd);
    using CWnd::Create;
    // Copies the source rectangle into the picture (at the window's client size); false without a
    // source.
    bool SetImage(CDC* pSourceDC, const RECT& sourceRect);

    [[nodiscard]] BYTE GetAlpha() const { return m_alpha; }
    [[nodiscard]] bool IsArmed() const { return m_bArmed; }
    [[nodiscard]] bool IsDragging() const { return m_bDragging; }

    // Set by the owner when a drag may begin (screen coordinates; the grab offset is the cursor's
    // distance from the picture's top-left corner).
    CPoint m_ptPress;
    CPoint m_ptGrab;
    bool m_bArmed = false;

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void SetAlpha(BYTE alpha);
    // The threshold test: true once the mouse has gone more than kThreshold pixels from the press
    // point; the move that passes it only starts the drag.
    enum class DragStep
    {
        NotArmed,
        BelowThreshold,
        Started,
        Following,
    };
    DragStep Advance(CPoint point);
    void ResetDrag();

    bool m_bDragging = false;
    bool m_bJustStarted = false;

private:
    std::unique_ptr<CDC> m_pictureDC;
    CBitmap m_picture;
    CBitmap* m_pOldBitmap = nullptr;
    BYTE m_alpha = kAlpha;
};

} // namespace pxr9::ui
