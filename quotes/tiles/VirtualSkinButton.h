#pragma once
// CVirtualSkinButton: a windowless push button drawn from a four-state skin (normal, hot, hot and
// pressed, disabled, stacked vertically), optionally sliced into fixed left and right parts and a
// stretched middle. A hit region limits where it reacts to the mouse. Clicks and double clicks go
// to an ISkinBtnEventHandler with the button's id. UI thread.

#include "quotes/tiles/VirtualWndBase.h"

#include "platform/core/CString.h"
#include "platform/gui/Bitmap.h"
#include "platform/gui/Font.h"

#include <functional>
#include <memory>

class CBitmap;

class ISkinBtnEventHandler
{
public:
    virtual void OnSkinBtnClick(int id) = 0;
    virtual void OnSkinBtnDblClick(int id) = 0;

protected:
    ~ISkinBtnEventHandler() = default;
};

class CVirtualSkinButton : public CVirtualWndBase
{
public:
    CVirtualSkinButton();
    ~CVirtualSkinButton() override = default;

    BOOL Create(const RECT& rect, CWnd* host, CVirtualWndBase* parent, int id, ISkinBtnEventHandler* handler);
    // A null skin makes the button a plain rectangle (the edges stay as they were).
    void SetSkin(CBitmap* skin, int leftEdge, int rightEdge);
    // The hit region: the skin's state rectangle (the button's when it has no skin) limited by
    // `inRegion`, when one is given.
    void SetRegion(std::function<bool(int x, int y)> inRegion);
    // Returns the previous state; enabling replays the mouse move at the cursor.
    BOOL Enable(BOOL enable);
    [[nodiscard]] BOOL IsEnabled() const { return m_enabled; }
    [[nodiscard]] bool IsPressed() const { return m_pressed; }
    [[nodiscard]] bool IsHover() const { return m_hover; }
    [[nodiscard]] bool HitTest(int x, int y) const;
    [[nodiscard]] CBitmap* GetSkin() const { return m_skin; }
    [[nodiscard]] int GetStateRow() const;
    // What a paint covers, in own coordinates: the button, and an unsliced skin's state at its own
    // size where it is larger.
    [[nodiscard]] CRect PaintExtent() const;
    // Invalidates all the button paints.
    void Invalidate(BOOL erase) override;

    void OnSize(int width, int height) override;
    void OnPaint(CDC* pDC) override;
    void OnMouseLeave() override;
    void OnMouseMove(int x, int y) override;
    void OnLButtonDblClk(int x, int y) override;
    void OnLButtonDown(int x, int y) override;
    void OnLButtonUp(int x, int y) override;

    // An icon for a button without skin, drawn 5 pixels from its right edge and centred vertically
    // with RGB(60,60,60) transparent; the button owns it.
    void SetIcon(std::unique_ptr<CBitmap> icon) { m_icon = std::move(icon); }

    // Set by the owner directly.
    CString m_text;
    bool m_drawIcon = true;
    COLORREF m_textColour = RGB(214, 214, 214);
    COLORREF m_disabledTextColour = RGB(206, 203, 206);
    CFont* m_fontOverride = nullptr;
    bool m_leftAligned = false;

private:
    [[nodiscard]] bool OutsideRegion(int x, int y) const;
    void PaintSkin(CDC* pDC, int row) const;
    void PaintIcon(CDC* pDC) const;

    CBitmap* m_skin = nullptr; // shared drawing resource, not owned
    int m_skinWidth = 0;
    int m_stateHeight = 0;
    int m_leftEdge = 0;
    int m_rightEdge = 0;
    bool m_pressed = false;
    bool m_hover = false;
    bool m_insideRegion = false;
    BOOL m_enabled = TRUE;
    CFont m_ownFont;
    std::unique_ptr<CBitmap> m_icon;
    ISkinBtnEventHandler* m_handler = nullptr;
    int m_id = 0;
    bool m_hasRegion = false;
    std::function<bool(int, int)> m_inRegion;
};
