#pragma once
// CPublicDraw: the fonts and bitmaps the quote board, the lists and the dialogs draw with, handed
// out by index or by drawing code, and the shared text and line helpers. Built on first use, after
// the language is known (one font depends on it); lives until the process ends. UI thread only.

#include "platform/core/CString.h"
#include "platform/gui/Bitmap.h"
#include "platform/gui/Font.h"

#include <array>
#include <map>
#include <memory>

class CDC;
class CGridCtrl;

// One text for DrawPublicText.
struct PublicTextItem
{
    static constexpr int kAlignRight = 0;
    static constexpr int kAlignCenter = 2; // any other value aligns left

    CString text;
    CRect rect;
    int alignment = 1;
    int fontKind = 2;
    BOOL multiLine = FALSE;
};

class CPublicDraw
{
public:
    static constexpr int kFontCount = 23;

    static CPublicDraw* GetInstance();
    virtual ~CPublicDraw();
    CPublicDraw(const CPublicDraw&) = delete;
    CPublicDraw& operator=(const CPublicDraw&) = delete;

    // Font 1..23 of the table (1-based, as the drawing code numbers them); null outside it.
    [[nodiscard]] CFont* GetFont(int number);
    // The font of a text kind of DrawPublicText.
    [[nodiscard]] CFont* GetTextFont(int kind);
    // The bitmap or empty bitmap object of a drawing code; null for codes without one.
    [[nodiscard]] CGdiObject* GetSkinObject(int code);
    // The loaded bitmap of a resource id; null when the table has none.
    [[nodiscard]] CBitmap* GetBitmap(UINT resourceId);
    // The icon strip (sixteen-pixel images, magenta transparent) of resource 266.
    [[nodiscard]] CBitmap* GetIconStrip() { return &m_iconStrip; }
    // Styles a list grid: the header picture (code 73), alternating blue-tinted rows, the list font
    // of the language, blue grid lines on white, a grey selection; columns fitted to the width.
    // Nothing for no grid.
    void ApplyGridFont(CGridCtrl* grid);

private:
    CPublicDraw();
    void CreateFonts();
    void LoadBitmaps();

    std::array<CFont, kFontCount> m_fonts;
    std::map<UINT, std::unique_ptr<CBitmap>> m_bitmaps;
    std::map<int, std::unique_ptr<CBitmap>> m_emptyBitmaps; // codes whose object has no image
    CBitmap m_iconStrip;
};

// Draws the item's text with a transparent background in the colour and the font of its kind.
void DrawPublicText(PublicTextItem item, COLORREF colour, CDC* pDC);
// A one-pixel solid line from (x1, y1) to (x2, y2), the end point left out.
void DrawLine(CDC* pDC, COLORREF colour, int x1, int y1, int x2, int y2);
