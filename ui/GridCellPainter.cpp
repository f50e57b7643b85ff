/*
 * Paints one cell in a fixed order: background, fixed-cell lines, image, sort arrow, check box,
 * content, and the mark after the text. The steps share m_rect, from which several take the room
 * they use, while m_cellRect keeps the full cell for parts placed against its edges. Background
 * steps record a solid fill in m_fillUnderText, and later steps adapt text colours to it. Print is
 * a separate, static path with simpler rules and shares no state with Paint. ImageSize serves both
 * of them and the measuring code of the cells.
 */
#include "ui/GridCellPainter.h"

#include "ui/AlphaBlit.h"
#include "ui/GridCtrl.h"
#include "ui/GridDefaultCell.h"
#include "ui/NumericText.h"
#include "foundation/ReadableColour.h"

#include "platform/gui/Bitmap.h"
#include "platform/gui/DC.h"
#include "platform/gui/Font.h"
#include "platform/gui/ImageList.h"
#include "platform/gui/Pen.h"

#include <algorithm>

namespace pxr9::ui {

namespace {

constexpr COLORREF kMagentaKey = RGB(255, 0, 255);
// Toggle strips leave out white, the other keyed pictures magenta, so white areas of a toggle
// strip show the cell's background.
constexpr COLORREF kWhiteKey = RGB(255, 255, 255);
// In COLORREF byte order this is red 0xD5, green 0x87, blue 0x13: an orange.
constexpr COLORREF kSortArrowColour = 0x1387D5;
constexpr int kSkinCorner = 8;
constexpr int kToggleInset = 10;
constexpr int kSideBitmapGap = 6;
constexpr int kSideBitmapIndent = 3;
constexpr int kNumColors = 24; // GetDeviceCaps(NUMCOLORS)

[[nodiscard]] bool HasPicture(const CBitmap* pBitmap)
{
    // A CBitmap object without a GDI bitmap counts as no picture, so the callers move on to their
    // next choice.
    return pBitmap != nullptr && pBitmap->GetSafeHandle() != nullptr;
}

[[nodiscard]] COLORREF Resolved(COLORREF own, COLORREF fallback)
{
    // CLR_DEFAULT marks an unset colour. Black is 0 and therefore a real choice.
    return own == CLR_DEFAULT ? fallback : own;
}

// Draws the whole bitmap (or a part of it) at its own size with a key colour left out.
void DrawKeyed(CDC* pDC, CBitmap* pBitmap, const CRect& destination, const CRect& source, COLORREF key)
{
    AlphaBlitBitmap(pDC, pBitmap, &destination, &source, FALSE, 0, 0, TRUE, key);
}

} // namespace

// The rectangle is stored twice because m_rect changes during painting. Grid and default cell may
// be null here; Paint checks both before using them.
GridCellPainter::GridCellPainter(CGridCellBase& cell, CDC* pDC, int nRow, int nCol, const CRect& rect, bool bErase)
    : m_cell(cell), m_pDC(pDC), m_pGrid(cell.GetGrid()), m_pDefaultCell(cell.GetDefaultCell()), m_nRow(nRow),
      m_nCol(nCol), m_cellRect(rect), m_rect(rect), m_bErase(bErase)
{
}

// A result guarantees a grid, an image list and an index inside it, so DrawImage and Print use the
// list without checking again.
std::optional<CSize> GridCellPainter::ImageSize(const CGridCellBase& cell)
{
    const CGridCtrl* pGrid = cell.GetGrid();
    const int image = cell.GetImage();
    if (pGrid == nullptr || image < 0 || pGrid->GetImageList() == nullptr) {
        return std::nullopt;
    }
    const CImageList* pImages = pGrid->GetImageList();
    if (image >= pImages->GetImageCount()) {
        return std::nullopt;
    }
    return pImages->GetImageSize();
}

bool GridCellPainter::Paint()
{
    if (m_pGrid == nullptr || m_pDC == nullptr || m_rect.Width() <= 0 || m_rect.Height() <= 0) {
        return false;
    }
    // Each exit below restores this state, which also brings back the caller's font, colours and
    // background mode. The drawing steps can therefore change these without undoing it.
    const int savedState = m_pDC->SaveDC();
    m_pDC->SetBkMode(TRANSPARENT);
    if (m_pDefaultCell == nullptr) {
        m_pDC->RestoreDC(savedState);
        return false;
    }
    m_textColour = Resolved(m_cell.GetTextClr(), m_pDefaultCell->GetTextClr());
    m_backColour = Resolved(m_cell.GetBackClr(), m_pDefaultCell->GetBackClr());
    // An own background colour brings its own selection colour with it and also forces erasing,
    // since the cell must show that colour even when the caller asked for no erase.
    const bool ownBack = m_cell.GetBackClr() != CLR_DEFAULT;
    m_selectedColour = ownBack ? m_cell.GetSelectedBackClr() : m_pDefaultCell->GetDefaultSelectedBackClr();
    m_bErase = m_bErase || ownBack;
    // Settled once, before drawing, so the sort arrow and the text agree on the alignment.
    m_format = EffectiveFormat();

    const StateStrip strip = ChooseStateStrip();
    // A button cell for which no strip is found falls through to its own bitmap and then to a
    // plain fill.
    if (m_cell.IsBitmapBack() && strip.bitmap != nullptr) {
        DrawStateBackground(strip);
    } else if (HasPicture(m_cell.GetCellBitmap())) {
        DrawCellBitmap();
    } else {
        DrawPlainBackground();
    }
    // Text on a coloured fill (the selection, the changed-price flash) stays readable on it.
    m_pDC->SetTextColor(m_fillUnderText ? pxr9::foundation::ReadableOn(m_textColour, *m_fillUnderText) : m_textColour);
    // The mode is transparent, so text output does not paint this colour. It is set for DrawMark,
    // which reads it back to choose a readable mark colour.
    m_pDC->SetBkColor(m_fillUnderText.value_or(m_backColour));
    // Must come after the background, whose widened fill covers the pixels of the right and bottom
    // lines, and before m_rect is narrowed, since the lines follow the cell's edges.
    DrawFixedLines();
    if (!m_pDC->IsPrinting()) {
        if (CFont* pFont = m_cell.GetFontObject(); pFont != nullptr) {
            m_pDC->SelectObject(pFont);
        }
    }
    // Runs before the margins are taken off, so the image is centred in the whole cell.
    DrawImage();
    const int margin = static_cast<int>(m_cell.GetMargin());
    // From here on each step takes its room out of m_rect, so their order decides the layout. With
    // margin 3 and no image, arrow or check box, a cell from 0 to 100 leaves the text 3 to 99: 97
    // after the margins, plus one pixel here and one after GetTextRect.
    m_rect.DeflateRect(margin, 0);
    m_rect.right += 1;
    m_rect.bottom += 1;
    DrawSortArrow();
    DrawCheckBox();
    // Asked of the cell, so a derived class can give its text a different room.
    m_cell.GetTextRect(&m_rect);
    m_rect.right += 1;
    m_rect.bottom += 1;
    DrawContent();
    // Last, because a toggle picture narrows m_rect once its text is drawn and the mark must keep
    // to what is left.
    m_cell.DrawMark(m_pDC, &m_rect);
    m_pDC->RestoreDC(savedState);
    return true;
}

UINT GridCellPainter::EffectiveFormat() const
{
    const UINT format = m_cell.GetFormat();
    // Split text brings a format for each half, and text already aligned right needs no change.
    if (!m_pGrid->GetNumbersRightAligned() || m_cell.IsSplitText() || (format & DT_RIGHT) != 0) {
        return format;
    }
    // A title follows the first row below it, so it stands over its column's numbers.
    const int fixedRows = m_pGrid->GetFixedRowCount();
    // With one fixed row, the title "Price" above "12.50" is judged by "12.50" and moves right
    // with it. If no row follows the fixed ones, an empty text is tested instead.
    const CString text =
        m_nRow < fixedRows ? (fixedRows < m_pGrid->GetRowCount() ? m_pGrid->GetItemText(fixedRows, m_nCol) : CString())
                           : CString(m_cell.GetText());
    return IsNumberText(text) ? (format & ~static_cast<UINT>(DT_CENTER)) | DT_RIGHT : format;
}

// The cell's own strip wins over the grid's and is drawn with the colour key; the grid's mode can
// switch just its default strip to alpha.
GridCellPainter::StateStrip GridCellPainter::ChooseStateStrip() const
{
    if (HasPicture(m_cell.GetStateBitmap())) {
        return {m_cell.GetStateBitmap(), false};
    }
    if (HasPicture(m_pGrid->GetDefaultStateBitmap())) {
        return {m_pGrid->GetDefaultStateBitmap(), m_pGrid->GetStateBitmapMode() != 0};
    }
    return {};
}

void GridCellPainter::DrawStateBackground(const StateStrip& strip)
{
    if (m_bErase) {
        // Filled directly rather than through FillWidened, so m_fillUnderText stays unset and the
        // text on the picture keeps its own colour.
        m_pDC->FillSolidRect(&m_rect, m_backColour);
    }
    const CSize size = strip.bitmap->GetSize();
    const int images = m_cell.IsFourStateImage() ? 4 : 3;
    // The mouse state doubles as the image index: 0 normal, 1 hover, 2 pressed. The fourth image
    // is outside that range and replaces it whatever the mouse does.
    int index = m_cell.GetMouseState();
    if (m_cell.IsFourStateImage() && m_cell.IsFourthState()) {
        index = 3;
    }
    // The images are stacked from top to bottom. Multiplying before dividing leaves no gap when
    // the height does not divide evenly: with three images in 62 pixels, index 1 takes 20 to 41
    // and index 2 goes on from 41 to 62.
    const CRect source(0, size.cy * index / images, size.cx, size.cy * (index + 1) / images);
    AlphaBlitBitmap(m_pDC, strip.bitmap, &m_rect, &source, strip.alpha ? TRUE : FALSE, kSkinCorner, kSkinCorner,
                    strip.alpha ? FALSE : TRUE, kMagentaKey);
}

void GridCellPainter::DrawCellBitmap()
{
    CBitmap* pBitmap = m_cell.GetCellBitmap();
    const CSize size = pBitmap->GetSize();
    const CRect source(0, 0, size.cx, size.cy);
    if (m_bErase) {
        FillWidened(m_backColour);
    }
    if (m_cell.IsCellBitmapCentred()) {
        // A bitmap 40 wide in a cell 100 wide starts 30 from the left. A larger one gets a
        // negative offset and starts outside the cell.
        const CPoint topLeft(m_rect.left + (m_rect.Width() - size.cx) / 2,
                             m_rect.top + (m_rect.Height() - size.cy) / 2);
        DrawKeyed(m_pDC, pBitmap, CRect(topLeft, size), source, kMagentaKey);
    } else {
        // Not centred, the bitmap is drawn over the whole cell rectangle instead of at its own
        // size.
        AlphaBlitBitmap(m_pDC, pBitmap, &m_rect, &source, FALSE, kSkinCorner, kSkinCorner, TRUE, kMagentaKey);
    }
}

void GridCellPainter::DrawPlainBackground()
{
    if (m_cell.IsFocused()) {
        if (m_cell.IsSelected()) {
            // Turning erasing on lets the two steps at the end run for this cell even if the
            // caller asked for no erase.
            m_bErase = true;
            FillWidened(m_selectedColour);
        } else if (m_bErase) {
            FillWidened(m_backColour);
        }
    } else if (m_cell.IsSelected()) {
        FillWidened(m_selectedColour);
    } else if (m_bErase) {
        FillWidened(m_backColour);
    }
    // Hides the selection by filling over it. Using FillWidened also updates m_fillUnderText, so
    // the text is matched to the colour that is really visible.
    if (!m_cell.IsShowSelection() && m_bErase) {
        FillWidened(m_backColour);
    }
    // Comes last so that the flash covers the selection. It fills m_rect without the extra pixel
    // and so has to record its colour itself.
    if (m_cell.IsMarkFill() && m_bErase) {
        m_pDC->FillSolidRect(&m_rect, m_pGrid->GetFlashFillColor());
        m_fillUnderText = m_pGrid->GetFlashFillColor();
    }
}

void GridCellPainter::FillWidened(COLORREF colour)
{
    // FillSolidRect leaves out the right and bottom edges, so one more pixel each way covers the
    // column and row at those coordinates: 0 to 50 fills columns 0 to 50. With several fills the
    // last colour counts as the one under the text.
    const CRect widened(m_rect.left, m_rect.top, m_rect.right + 1, m_rect.bottom + 1);
    m_pDC->FillSolidRect(&widened, colour);
    m_fillUnderText = colour;
}

void GridCellPainter::DrawFixedLines()
{
    const int lines = m_pGrid->GetGridLines();
    if (!m_cell.IsFixed() || lines == GVL_NONE) {
        return;
    }
    const bool fixedRow = m_cell.IsFixedRow() != FALSE;
    const COLORREF colour =
        m_nRow < m_pGrid->GetFixedRowCount() ? m_pGrid->GetGridLineColor2() : m_pGrid->GetGridLineColor();
    // The pen lives on the stack and must be deselected before it is destroyed, because GDI cannot
    // delete an object still selected in a DC.
    CPen pen(PS_SOLID, 1, colour);
    CPen* pOldPen = m_pDC->SelectObject(&pen);
    // Cells in fixed rows obey the GVL_FIXED bits; the remaining fixed cells, those in fixed
    // columns, obey the ordinary line bits.
    const bool vertical = fixedRow ? (lines & GVL_FIXEDVERT) != 0 : (lines & GVL_VERT) != 0;
    const bool horizontal = fixedRow ? (lines & GVL_FIXEDHORZ) != 0 : (lines & GVL_HORZ) != 0;
    if (vertical) {
        // A cell draws its right and bottom lines, which also serve its neighbours as left and
        // top. The first column and first row have no such neighbour and draw those edges too.
        if (m_nCol == 0) {
            m_pDC->MoveTo(m_rect.left, m_rect.top);
            m_pDC->LineTo(m_rect.left, m_rect.bottom);
        }
        m_pDC->MoveTo(m_rect.right, m_rect.top);
        m_pDC->LineTo(m_rect.right, m_rect.bottom);
    }
    if (horizontal) {
        if (m_nRow == 0) {
            m_pDC->MoveTo(m_rect.left - 1, m_rect.top);
            m_pDC->LineTo(m_rect.right + 1, m_rect.top);
        }
        m_pDC->MoveTo(m_rect.left - 1, m_rect.bottom);
        // LineTo leaves out its end point, so going to right + 1 includes the corner pixel where
        // the vertical line stands.
        m_pDC->LineTo(m_rect.right + 1, m_rect.bottom);
    }
    m_pDC->SelectObject(pOldPen);
}

void GridCellPainter::DrawImage()
{
    const std::optional<CSize> size = ImageSize(m_cell);
    if (!size) {
        return;
    }
    CPoint point(m_rect.left, m_rect.top);
    // An image 16 wide in 100 pixels moves 42 to the right. One wider than the cell stays at the
    // left edge, so its start remains visible.
    if (size->cx < m_rect.Width()) {
        point.x += (m_rect.Width() - size->cx) / 2;
    }
    if (size->cy < m_rect.Height()) {
        point.y += (m_rect.Height() - size->cy) / 2;
    }
    m_pGrid->GetImageList()->Draw(m_pDC, m_cell.GetImage(), point, ILD_NORMAL);
}

void GridCellPainter::DrawSortArrow()
{
    if (!m_pGrid->GetSortOnClick() || m_nCol != m_pGrid->GetSortColumn() || m_nRow != m_pGrid->GetKeyRow()) {
        return;
    }
    m_pDC->SetTextColor(kSortArrowColour);
    const CString arrow(m_pGrid->GetSortAscending() ? L"\u2191" : L"\u2193");
    // Measured in the cell's font, which Paint has already selected; otherwise the arrow would not
    // meet the end of the text.
    const int textWidth = m_pDC->GetTextExtent(CString(m_cell.GetText())).cx;
    const int arrowWidth = m_pDC->GetTextExtent(arrow).cx;
    // The arrow follows the text where the text is drawn: a right-aligned text gives up room at
    // the right for it, a centred one keeps its place.
    const UINT format = m_format;
    int textRight = m_rect.left + textWidth;
    if ((format & DT_RIGHT) != 0) {
        // With a right edge of 100 and an arrow 8 wide, the text now ends at 91 and the arrow's
        // rectangle runs from 92 to 101.
        m_rect.right -= arrowWidth + 1;
        textRight = m_rect.right;
    } else if ((format & DT_CENTER) != 0) {
        // A text 40 wide centred in 100 ends at (100 + 40) / 2 = 70, so the arrow starts at 71.
        textRight = m_rect.left + (m_rect.Width() + textWidth) / 2;
    }
    CRect arrowRect(textRight + 1, m_rect.top + 1, textRight + 2 + arrowWidth, m_rect.bottom);
    // The alignment bits are removed because arrowRect already marks the place; the arrow just
    // starts at its left.
    m_pDC->DrawText(arrow, &arrowRect, (format & ~(DT_CENTER | DT_RIGHT)) | DT_NOPREFIX);
}

void GridCellPainter::DrawCheckBox()
{
    CBitmap* pStrip = m_pGrid->GetCheckBoxBitmap();
    if (!m_cell.HasCheckBox() || !HasPicture(pStrip)) {
        return;
    }
    const CSize size = pStrip->GetSize();
    const int imageWidth = size.cx / 3;
    // A box without text is centred itself: 13 wide in 50, it moves by 18 + 2 = 20.
    if (CString(m_cell.GetText()).IsEmpty() && (m_cell.GetFormat() & DT_CENTER) != 0) {
        m_rect.left += (m_rect.Width() - imageWidth) / 2 + 2;
    }
    // The strip holds three images side by side: 0 checked, 1 unchecked, 2 disabled. Disabled wins
    // over checked.
    int image = 1;
    if (m_cell.IsCheckDisabled()) {
        image = 2;
    } else if ((m_cell.GetState() & GVIS_CHECKED) != 0) {
        image = 0;
    }
    CDC stripDC;
    stripDC.CreateCompatibleDC(m_pDC);
    CBitmap* pOld = stripDC.SelectObject(pStrip);
    m_pDC->BitBlt(m_rect.left, m_rect.bottom - size.cy, imageWidth, size.cy, &stripDC, image * imageWidth, 0, SRCCOPY);
    // A bitmap can be selected into one DC at a time, so the strip must be released here for its
    // next use.
    stripDC.SelectObject(pOld);
    // The text starts two pixels after the box.
    m_rect.left += 2 + imageWidth;
}

void GridCellPainter::DrawContent()
{
    const CString text(m_cell.GetText());
    // DT_NOPREFIX keeps an ampersand in the data from being taken as an underline mark.
    const UINT format = m_format | DT_NOPREFIX;
    // The first kind present wins, so a cell with both a side bitmap and a toggle strip shows the
    // side bitmap, and its text is not split.
    if (HasPicture(m_cell.GetSideBitmap())) {
        DrawWithSideBitmap(text, format);
    } else if (HasPicture(m_cell.GetToggleStrip())) {
        DrawWithToggle(text, format);
    } else if (m_cell.IsSplitText()) {
        DrawSplitText(text);
    } else {
        m_pDC->DrawText(text, &m_rect, format);
    }
}

void GridCellPainter::DrawWithSideBitmap(const CString& text, UINT format)
{
    CBitmap* pBitmap = m_cell.GetSideBitmap();
    const CSize size = pBitmap->GetSize();
    const int textWidth = m_pDC->GetTextExtent(text).cx;
    const int total = textWidth + kSideBitmapGap + size.cx;
    const bool fits = total <= m_rect.Width();
    const int top = m_rect.top + (m_rect.Height() / 2 - size.cy / 2);
    CRect textRect = m_rect;
    int bitmapLeft = m_rect.left + kSideBitmapIndent;
    // Where a centred or right-aligned pair (text and picture) starts when it fits.
    int pairLeft = m_rect.left + kSideBitmapIndent;
    // A text of 40, the gap of 6 and a picture of 16 make 62. Centred in 100 the pair starts at 50
    // - 31 = 19; aligned right it starts 62 before the edge. A pair that does not fit stays at the
    // left indent, so its beginning is visible.
    if (fits && (format & DT_CENTER) != 0) {
        pairLeft = m_rect.left + (m_rect.Width() / 2 - total / 2);
    } else if (fits && (format & DT_RIGHT) != 0) {
        pairLeft = m_rect.right - total;
    }
    if (m_cell.IsSideBitmapFirst()) {
        bitmapLeft = pairLeft;
        textRect.left = bitmapLeft + size.cx + kSideBitmapGap;
    } else if (!fits || (format & (DT_CENTER | DT_RIGHT)) == 0) {
        textRect.left = m_rect.left + kSideBitmapIndent;
        // With a text 40 wide the picture stands at 3 + 6 + 40 = 49 from the left.
        bitmapLeft = m_rect.left + kSideBitmapIndent + kSideBitmapGap + textWidth;
    } else {
        // A centred or right-aligned text with its picture after it: the text keeps to its slot.
        textRect.left = pairLeft;
        // The slot is just one pixel wider than the text, so the alignment in the format can
        // hardly move it away from the picture.
        textRect.right = pairLeft + textWidth + 1;
        bitmapLeft = pairLeft + textWidth + kSideBitmapGap;
    }
    DrawKeyed(m_pDC, pBitmap, CRect(CPoint(bitmapLeft, top), size), CRect(CPoint(0, 0), size), kMagentaKey);
    m_pDC->DrawText(text, &textRect, format);
}

void GridCellPainter::DrawWithToggle(const CString& text, UINT format)
{
    CBitmap* pStrip = m_cell.GetToggleStrip();
    const CSize size = pStrip->GetSize();
    // A strip without a frame count is shown as one frame.
    const int frames = std::max(m_cell.GetToggleFrames(), 1);
    const bool vertical = m_cell.IsToggleVertical() != FALSE;
    // A vertical strip of 16 x 32 with two frames gives frames of 16 x 16, the second starting at
    // (0, 16).
    const CSize frame = vertical ? CSize(size.cx, size.cy / frames) : CSize(size.cx / frames, size.cy);
    // The toggle has two states, so further frames are not shown, and a strip with a single frame
    // shows it in both.
    const int frameIndex = m_cell.GetToggleState() != 0 && frames > 1 ? 1 : 0;
    const CPoint sourceTopLeft = vertical ? CPoint(0, frameIndex * frame.cy) : CPoint(frameIndex * frame.cx, 0);
    // Placed from the full cell's right edge, so room taken by a sort arrow does not shift it: at
    // right edge 200, a frame 16 wide starts at 174.
    const CPoint destinationTopLeft(m_cellRect.right - kToggleInset - frame.cx,
                                    m_rect.top + (m_rect.Height() - frame.cy) / 2);
    DrawKeyed(m_pDC, pStrip, CRect(destinationTopLeft, frame), CRect(sourceTopLeft, frame), kWhiteKey);
    m_pDC->DrawText(text, &m_rect, format);
    // Done after the text is drawn, so this limits just the mark that follows.
    m_rect.right -= frame.cx + kToggleInset;
}

void GridCellPainter::DrawSplitText(const CString& text)
{
    const CString separator = m_cell.GetSplitSeparator();
    // With separator "/", "1.25/1.30" gives "1.25" and "1.30"; later separators stay in the right
    // half. Without a match the whole text goes left and the right half is empty.
    const int at = text.Find(separator.GetString());
    const CString left = at >= 0 ? text.Left(at) : text;
    const CString right = at >= 0 ? text.Mid(at + separator.GetLength()) : CString();
    COLORREF leftColour = 0;
    COLORREF rightColour = 0;
    UINT leftFormat = 0;
    UINT rightFormat = 0;
    m_cell.GetSplitColours(&leftColour, &rightColour);
    m_cell.GetSplitFormats(&leftFormat, &rightFormat);
    const int margin = static_cast<int>(m_cell.GetMargin());
    // Both halves are laid out from the full cell, so an image or check box does not move them.
    const int half = (m_cellRect.Width() - margin) / 2;
    CRect leftRect(m_cellRect.left + margin, m_cellRect.top, m_cellRect.left + margin + half, m_cellRect.bottom);
    CRect rightRect(leftRect.right + margin, m_cellRect.top, leftRect.right + margin + half, m_cellRect.bottom);
    // Paint adapted just the cell's own text colour to the fill, so each half's colour needs the
    // same treatment.
    const auto readable = [this](COLORREF colour) {
        return m_fillUnderText ? pxr9::foundation::ReadableOn(colour, *m_fillUnderText) : colour;
    };
    m_pDC->SetTextColor(readable(leftColour));
    m_pDC->DrawText(left, &leftRect, leftFormat);
    m_pDC->SetTextColor(readable(rightColour));
    m_pDC->DrawText(right, &rightRect, rightFormat);
}

bool GridCellPainter::Print(CGridCellBase& cell, CDC* pDC, CRect rect)
{
    CGridCtrl* pGrid = cell.GetGrid();
    if (pGrid == nullptr || pDC == nullptr || rect.Width() <= 0 || rect.Height() <= 0) {
        return false;
    }
    const int savedState = pDC->SaveDC();
    pDC->SetBkMode(TRANSPARENT);
    if (pGrid->GetShadedPrintOut()) {
        const CGridDefaultCell* pDefaultCell = cell.GetDefaultCell();
        if (pDefaultCell == nullptr) {
            pDC->RestoreDC(savedState);
            return false;
        }
        // Stays empty for an ordinary cell whose colour is the default one, which leaves the paper
        // unprinted there. Fixed cells get a fill in any case.
        std::optional<COLORREF> background;
        const COLORREF ownBack = cell.GetBackClr();
        if (cell.IsFixed()) {
            background = Resolved(ownBack, pDefaultCell->GetBackClr());
        } else if (ownBack != CLR_DEFAULT && ownBack != pDefaultCell->GetBackClr()) {
            background = ownBack;
        }
        COLORREF text = ownBack == CLR_DEFAULT ? pDefaultCell->GetTextClr() : cell.GetTextClr();
        constexpr int kTwoColours = 2;
        // On a two-colour device, text without a fill is darkened channel by channel so that light
        // colours stay visible on paper: white becomes (76, 150, 28).
        if (pDC->GetDeviceCaps(kNumColors) == kTwoColours && !background) {
            text = RGB(static_cast<int>(GetRValue(text) * 0.30), static_cast<int>(GetGValue(text) * 0.59),
                       static_cast<int>(GetBValue(text) * 0.11));
        }
        if (background) {
            const CRect widened(rect.left, rect.top, rect.right + 1, rect.bottom + 1);
            pDC->FillSolidRect(&widened, *background);
        }
        pDC->SetTextColor(text);
    } else {
        pDC->SetTextColor(RGB(0, 0, 0));
    }
    if (CFont* pFont = cell.GetFontObject(); pFont != nullptr) {
        pDC->SelectObject(pFont);
    }
    if (pGrid->GetGridLines() != GVL_NONE && cell.IsFixed()) {
        CPen light(PS_SOLID, 1, GetSysColor(COLOR_3DHIGHLIGHT));
        CPen dark(PS_SOLID, 1, GetSysColor(COLOR_3DDKSHADOW));
        // The four edges are one continuous path: light up the left side and along the top, then
        // dark down the right and back along the bottom. Changing the pen keeps the current
        // position, so the order of the LineTo calls matters.
        CPen* pOldPen = pDC->SelectObject(&light);
        pDC->MoveTo(rect.left, rect.bottom);
        pDC->LineTo(rect.left, rect.top);
        pDC->LineTo(rect.right, rect.top);
        pDC->SelectObject(&dark);
        pDC->LineTo(rect.right, rect.bottom);
        pDC->LineTo(rect.left, rect.bottom);
        // Both pens are destroyed at the end of this block and must not be selected then.
        pDC->SelectObject(pOldPen);
        // Keeps image and text off the frame just drawn.
        rect.DeflateRect(1, 1);
    }
    const int margin = static_cast<int>(cell.GetMargin());
    rect.DeflateRect(margin, 0);
    if (const std::optional<CSize> image = ImageSize(cell)) {
        pGrid->GetImageList()->Draw(pDC, cell.GetImage(), rect.TopLeft(), ILD_NORMAL);
        // Unlike on screen, the image stands at the left with the text after it. In a framed cell
        // starting at 0, with margin 3 and an image 16 wide, the image is at 4 and the text at 23.
        rect.left += image->cx + margin;
    }
    pDC->DrawText(CString(cell.GetText()), &rect, cell.GetFormat() | DT_NOPREFIX);
    pDC->RestoreDC(savedState);
    return true;
}

} // namespace pxr9::ui
