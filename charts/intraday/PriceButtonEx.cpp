/*
 * Paints a trade button and reports its clicks and double clicks. OnPaint prefers the PNG state
 * image to the bitmap, then draws either a centred caption or, when ShowsSplitPrice agrees, a
 * label and a price that SplitPrice has cut into three parts. DrawSplitPrice measures the parts
 * first and places them side by side from their widths, and DrawPart centres each one vertically.
 * The mouse handlers change flags and ask for a repaint, so the picture follows from the flags at
 * paint time.
 */
#include "charts/intraday/PriceButtonEx.h"

#include "charts/intraday/PriceButtonStates.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/DC.h"
#include "platform/gui/PaintedCaptionDraw.h"
#include "ui/PngImage.h"
#include "ui/VirtualScreen.h"

namespace {

constexpr COLORREF kColourKey = RGB(255, 0, 255);
constexpr COLORREF kDisabledText = RGB(204, 204, 204);
constexpr COLORREF kPriceText = RGB(255, 255, 255);
constexpr int kMargin = 5;
constexpr int kPartGap = 4;
constexpr int kEmptyPrefixEnd = 45;
constexpr int kPriceRightMargin = 10;
constexpr int kBigGap = 3;

void CreatePriceFont(CFont& font, int height)
{
    // GDI reads a positive height as the height of the whole character cell, not of the glyphs
    // alone.
    font.CreateFont(height, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, 136, 0, 0, 2, 0x20, L"Microsoft Sans Serif");
}

// The part's size when drawn on one line with the font.
CSize Measure(CDC& dc, CFont& font, const CString& text)
{
    if (text.IsEmpty()) {
        return {0, 0};
    }
    CFont* previous = dc.SelectObject(&font);
    CRect rect(0, 0, 0, 0);
    // DT_CALCRECT draws nothing and only sizes the rectangle. The result depends on the selected
    // font, so it must be the one the part is later drawn with.
    dc.DrawText(text, &rect, DT_CALCRECT | DT_SINGLELINE);
    dc.SelectObject(previous);
    return rect.Size();
}

void DrawPart(CDC& dc, CFont& font, const CString& text, int left, int buttonHeight)
{
    if (text.IsEmpty()) {
        return;
    }
    const CSize size = Measure(dc, font, text);
    // Each part is centred by its own height: at a button height of 40, a part 30 high starts at 5
    // and one 18 high at 11. Large and small parts thus share a middle line, not a baseline.
    const int top = (buttonHeight - size.cy) / 2;
    CRect rect(left, top, left + size.cx, top + size.cy);
    CFont* previous = dc.SelectObject(&font);
    // The rectangle places the part; a glyph taller than the font's line (卖 and 买 come from a
    // Chinese face standing in for the Latin one) is drawn whole.
    dc.DrawText(text, &rect, DT_SINGLELINE | DT_NOCLIP);
    dc.SelectObject(previous);
}

} // namespace

CPriceButtonEx::CPriceButtonEx()
{
    // The three fonts are made once and live as long as the button, so painting a price creates
    // none.
    CreatePriceFont(m_bigFont, 30);
    CreatePriceFont(m_smallFont, 18);
    CreatePriceFont(m_mediumFont, 24);
}

void CPriceButtonEx::OnCreate(CVirtualScreen* pScreen, int width, int height)
{
    m_pScreen = pScreen;
    m_nWidth = width;
    m_nHeight = height;
    m_bPressed = 0;
    m_bHover = 0;
}

void CPriceButtonEx::OnSize(int width, int height)
{
    m_nWidth = width;
    m_nHeight = height;
}

void CPriceButtonEx::LoadStateImage(UINT pngId, int stateCount)
{
    m_nImageStateCount = stateCount;
    std::unique_ptr<CBitmap> image;
    LoadPngResource(pngId, image);
    // Moving the local pointer in releases the old image even when the load has left the new one
    // null; OnPaint then falls back to the state bitmap.
    m_pStateImage = std::move(image);
}

void CPriceButtonEx::LoadStateBitmap(UINT resourceId)
{
    m_stateBitmap.DeleteObject();
    m_stateBitmap.LoadBitmap(resourceId);
}

void CPriceButtonEx::Enable(bool enabled)
{
    // The flag selects the last row of the state image and the grey of the plain caption. The
    // state bitmap and the split price look the same either way.
    m_bEnabled = enabled ? 1 : 0;
    Repaint();
}

void CPriceButtonEx::OnPaint(int layerId, CDC* pDC)
{
    if (layerId != 0) {
        return;
    }
    if (m_pStateImage != nullptr) {
        const int row =
            pxr9::intraday::StateImageRow(m_nImageStateCount, m_bEnabled != 0, m_bPressed != 0, m_bHover != 0);
        // The image's rows are taken to be as tall as the button: with two rows and a height of
        // 40, the image should be 80 high, and row 1 starts at y = 40.
        DrawImageSourceRect(pDC, m_pStateImage.get(), CRect(0, 0, m_nWidth, m_nHeight), row * m_nHeight,
                            m_pStateImage->GetSize().cx, m_nHeight);
    } else if (m_stateBitmap.GetSafeHandle() != nullptr) {
        const CSize size = m_stateBitmap.GetSize();
        // Unlike the image, the bitmap gives its own row height and is stretched to the button. A
        // bitmap 90 high has rows of 30, so the hover row starts at y = 30.
        const int third = size.cy / 3;
        CDC memory;
        memory.CreateCompatibleDC(pDC);
        CBitmap* previous = memory.SelectObject(&m_stateBitmap);
        const int row = pxr9::intraday::StateBitmapRow(m_bPressed != 0, m_bHover != 0);
        pDC->TransparentBlt(0, 0, m_nWidth, m_nHeight, &memory, 0, row * third, size.cx, third, kColourKey);
        if (previous != nullptr) {
            memory.SelectObject(previous);
        }
    }
    if (m_strText.IsEmpty()) {
        return;
    }
    if (ShowsSplitPrice()) {
        DrawSplitPrice(*pDC);
    } else {
        DrawCaption(*pDC);
    }
}

bool CPriceButtonEx::ShowsSplitPrice() const
{
    // A text with dashes in place of a price has no digits to enlarge, so it is drawn as a plain
    // caption even in price display.
    return m_nPriceDisplay != 0 && m_strText.Find(L"---") < 0;
}

pxr9::gui::PaintedCaption CPriceButtonEx::GetPaintedCaption() const
{
    if (ShowsSplitPrice()) {
        // An empty caption stands for "no plain caption". OnPaint tests the same condition before
        // it calls DrawCaption, so the two must stay in step.
        return {};
    }
    return {m_strText, m_pFontOverride, CRect(0, 0, m_nWidth, m_nHeight), DT_CENTER | DT_VCENTER | DT_SINGLELINE};
}

void CPriceButtonEx::DrawCaption(CDC& dc)
{
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(m_bEnabled != 0 ? m_clrText : kDisabledText);
    // Drawing from GetPaintedCaption keeps the reported caption and the painted one the same.
    pxr9::gui::DrawPaintedCaption(dc, GetPaintedCaption());
}

void CPriceButtonEx::DrawSplitPrice(CDC& dc)
{
    // The first character is the label, the second a separator, the rest the price.
    const CString label = m_strText.Left(1);
    // "S 1.23456" gives the label "S" and the price "1.23456". Trimming drops further spaces,
    // which would otherwise shift the cut in SplitPrice.
    CString price = m_strText.Mid(2);
    price.TrimLeft();
    const pxr9::intraday::SplitPriceParts parts = pxr9::intraday::SplitPrice(price, m_nDigits, m_nPipsRatio);
    // The trade code affects only the prefix and suffix; the label keeps the small font.
    CFont& sideFont = m_nTradeCode != 0 ? m_mediumFont : m_smallFont;
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(kPriceText);

    const CSize prefixSize = Measure(dc, sideFont, parts.prefix);
    const CSize bigSize = Measure(dc, m_bigFont, parts.big);
    const CSize suffixSize = Measure(dc, sideFont, parts.suffix);
    const CSize labelSize = Measure(dc, m_smallFont, label);
    if (m_nSide == kLabelRight) {
        const int prefixLeft = kMargin;
        // With the label on the right, the price runs from the left margin. A prefix 30 wide ends
        // at 35, a big part 32 wide starts at 39, and the suffix starts at 75. Without a prefix,
        // the big part starts at 49 instead of moving to the margin.
        const int prefixRight = parts.prefix.IsEmpty() ? kEmptyPrefixEnd : prefixLeft + prefixSize.cx;
        const int bigLeft = prefixRight + kPartGap;
        const int suffixLeft = parts.big.IsEmpty() ? prefixRight + kPartGap : bigLeft + bigSize.cx + kPartGap;
        DrawPart(dc, sideFont, parts.prefix, prefixLeft, m_nHeight);
        DrawPart(dc, m_bigFont, parts.big, bigLeft, m_nHeight);
        DrawPart(dc, sideFont, parts.suffix, suffixLeft, m_nHeight);
        DrawPart(dc, m_smallFont, label, m_nWidth - kMargin - labelSize.cx, m_nHeight);
        return;
    }
    DrawPart(dc, m_smallFont, label, kMargin, m_nHeight);
    // With the label on the left, the price is laid out backwards from the right edge. At a width
    // of 150 with a suffix 12 wide, the suffix starts at 128 and the big part ends at 125; if that
    // is 32 wide it starts at 93, where the prefix ends without a gap.
    const int suffixRight = m_nWidth - kPriceRightMargin;
    const int suffixLeft = suffixRight - suffixSize.cx;
    const int bigRight = parts.suffix.IsEmpty() ? m_nWidth - kPriceRightMargin - kBigGap : suffixLeft - kBigGap;
    const int bigLeft = bigRight - bigSize.cx;
    DrawPart(dc, sideFont, parts.suffix, suffixLeft, m_nHeight);
    DrawPart(dc, m_bigFont, parts.big, bigLeft, m_nHeight);
    DrawPart(dc, sideFont, parts.prefix, bigLeft - prefixSize.cx, m_nHeight);
}

BOOL CPriceButtonEx::OnSetCursor(int, int)
{
    ::SetCursor(::LoadCursor(nullptr, IDC_HAND));
    return TRUE;
}

void CPriceButtonEx::OnMouseEnter()
{
    m_bHover = 1;
    if (m_pScreen != nullptr) {
        // The tip is handed to the screen rather than kept by the button, so OnMouseLeave has to
        // clear it with an empty text.
        m_pScreen->SetChildToolTip(m_strTipText);
    }
    Repaint();
}

void CPriceButtonEx::OnMouseLeave()
{
    m_bHover = 0;
    if (m_pScreen != nullptr) {
        m_pScreen->SetChildToolTip(CString());
    }
    Repaint();
}

void CPriceButtonEx::OnLButtonDown(int, int)
{
    m_bPressed = 1;
    Repaint();
}

void CPriceButtonEx::OnLButtonUp(int x, int y)
{
    m_bPressed = 0;
    Repaint();
    // Hover is read at release time, so dragging off before letting go reports nothing.
    if (m_bHover != 0 && !IsLostMouseRelease(x, y) && m_pHandler != nullptr) {
        m_pHandler->OnPriceButtonClick(m_nId);
    }
}

void CPriceButtonEx::OnLButtonDblClk(int, int)
{
    // If the messages come in the Windows order of down, up, double click, up, the handler gets a
    // click, a double click and another click, since the last release also runs OnLButtonUp.
    m_bPressed = 0;
    Repaint();
    if (m_bHover != 0 && m_pHandler != nullptr) {
        m_pHandler->OnPriceButtonDblClick(m_nId);
    }
}

void CPriceButtonEx::Repaint()
{
    if (m_pScreen != nullptr) {
        m_pScreen->InvalidateChild(0, this);
    }
}
