#pragma once
// CVirtualButton: a windowless image and text button. A left press is the click: the handler hears
// of it at once. The button shows frame 0 of its picture normally and the last frame while pressed
// or selected (the owner sets selected for a chosen button), or, without a picture, the upper or
// (selected) lower half of its bitmap with magenta transparent; its text comes on top in a font and
// colour of the configuration's tables.

#include "platform/core/CString.h"
#include "platform/gui/Bitmap.h"
#include "ui/VirtualWnd.h"

class CVirtualButtonEventHandler
{
public:
    virtual void OnButtonClicked(int buttonId) = 0;

protected:
    ~CVirtualButtonEventHandler() = default;
};

class CVirtualButton : public CVirtualWnd
{
public:
    void OnCreate(CVirtualScreen* pScreen, int width, int height) override;
    void OnSize(int width, int height) override;
    void OnPaint(int layerId, CDC* pDC) override;
    BOOL DrawsOnLayer(int layerId) const override { return layerId == 0 ? TRUE : FALSE; }
    BOOL CanFocus() override { return FALSE; }
    BOOL OnSetCursor(int x, int y) override;
    void OnMouseEnter() override;
    void OnMouseLeave() override;
    void OnLButtonDown(int x, int y) override;
    void OnLButtonUp(int x, int y) override;

    [[nodiscard]] bool IsPressed() const { return m_bPressed; }
    [[nodiscard]] bool IsHover() const { return m_bHover; }
    // The size of one frame of the picture strip: the host copies as much of the picture as the
    // button is wide and high, so an owner gives the button this size to show the whole frame
    // (borders included). Empty without a picture.
    [[nodiscard]] CSize GetImageFrameSize() const;

    // Set by the owner.
    int m_nButtonId = 0;
    CVirtualButtonEventHandler* m_pHandler = nullptr;
    BOOL m_bSelected = FALSE;
    CBitmap m_bitmap;            // two images stacked: normal, selected
    CBitmap* m_pImage = nullptr; // a picture strip the owner loaded and keeps
    CString m_strImagePath;
    int m_nFrameCount = 2;
    CString m_strText;
    int m_nFontIndex = 0;
    int m_nTextColorIndex = 0;
    BOOL m_bTwoState = FALSE;
    BOOL m_bDropDown = FALSE;
    CString m_strTip;

protected:
    // The caption's colour: the configured text colour. A button whose chosen state reads in its
    // caption as well as in its picture gives its own.
    [[nodiscard]] virtual COLORREF CaptionColour() const;

private:
    void DrawText(CDC& dc) const;

    CVirtualScreen* m_pScreen = nullptr;
    int m_width = 0;
    int m_height = 0;
    bool m_bPressed = false;
    bool m_bHover = false;
};
