/*
 * Keeps the recorded shapes of one chart drawing and paints them clipped to the pane of the chart
 * that owns it. SetOwner has to come first, since without a chart the pane is empty and shapes are
 * not drawn. DrawShapes then replays each record through DrawShape and DrawLine into DrawRecorded.
 * Text is XORed onto the pane from a memory picture, and two members carry state between the
 * steps: m_recordFlag says whether drawn text is also recorded, and m_lastTextSize hands its
 * measured size back to the record.
 */
#include "charts/drawing/DrawLine.h"

#include "charts/drawing/SnailCalendar.h"
#include "foundation/ColorManager.h"
#include "platform/core/Clock.h"
#include "platform/core/Utf16Field.h"
#include "platform/gui/Bitmap.h"
#include "platform/gui/Brush.h"
#include "platform/gui/DC.h"
#include "platform/gui/Pen.h"
#include "platform/gui/SavedDC.h"
#include "ui/VirtualScreen.h"

#include <cmath>

using namespace pxr9::drawing;

namespace {

// The configuration colour of the snail calendar (theme colour 88).
constexpr int kCalendarColorSlot = 88;
// The width is four cells of 53, and the height holds eleven lines of 13 with one pixel to spare.
constexpr int kCalendarWidth = 212;
constexpr int kCalendarHeight = 144;
constexpr int kCalendarCellWidth = 53;
constexpr int kCalendarCellHeight = 13;
constexpr UINT kCalendarTextFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;

} // namespace

CDrawLine::CDrawLine(const DrawingKind& kind) : m_kind(kind)
{
    // The loop reads two entries back, so the first two are seeded by hand: 1, 1, 2, 3, 5, 8 and
    // so on.
    m_fibonacci[0] = 1;
    m_fibonacci[1] = 1;
    for (std::size_t i = 2; i < m_fibonacci.size(); ++i)
        m_fibonacci[i] = m_fibonacci[i - 1] + m_fibonacci[i - 2];

    LOGFONTW label{};
    label.lfHeight = 12;
    label.lfWeight = 300;
    label.lfCharSet = 136;
    label.lfQuality = 2;           // proof
    label.lfPitchAndFamily = 0x20; // Swiss
    pxr9::core::SetFaceName(label, CString(L"Arial"));
    m_labelFont.CreateFontIndirect(&label);
    // Stores the description of the font that was really made. If it cannot be read, the requested
    // one is kept, so the member is filled either way.
    if (m_labelFont.GetLogFont(&m_labelLogFont) == 0)
        m_labelLogFont = label;
}

// Keeps the bare pointer without owning the chart, so the chart must outlive this drawing or be
// replaced by null here.
void CDrawLine::SetOwner(const IDrawingChart* chart, int pane)
{
    m_chart = chart;
    m_pane = pane;
}

CRect CDrawLine::GetPaneRect() const
{
    return m_chart != nullptr ? m_chart->GetPaneRect(m_pane) : CRect();
}

COLORREF CDrawLine::Background() const
{
    return m_chart != nullptr ? m_chart->GetBackgroundColor() : 0;
}

// DrawTextAt blits with XOR, so a colour has to be mixed with the background once to come out
// right over it. Kinds whose painter mixes are mixed here; for the others the colour is taken as
// already mixed.
COLORREF CDrawLine::BlitColour(COLORREF color) const
{
    return m_kind.PainterMixesColours() ? XorColor(color, Background()) : color;
}

// The counterpart of BlitColour, with the branches swapped: a colour that passes through both is
// mixed exactly once, whichever kind it is.
COLORREF CDrawLine::LabelColour(COLORREF color) const
{
    return m_kind.PainterMixesColours() ? color : XorColor(color, Background());
}

void CDrawLine::AddShape(CPoint first, CPoint second, DrawLineType type, COLORREF color, BYTE hasText,
                         const CString& text, const LOGFONTW* font)
{
    ShapeRecord record;
    record.type = type;
    record.firstPoint = first;
    record.secondPoint = second;
    record.color = color;
    record.hasText = hasText;
    record.text = text;
    // The font is copied, so the caller's structure may go away. With no font given, the record
    // keeps its default, and DrawShape later passes the record's own copy.
    if (font != nullptr)
        record.font = *font;
    m_shapes.push_back(std::move(record));
}

// The calendar is painted first, so shapes lie over it. It appears only in pane 0 of a K-line
// drawing while it is switched on.
void CDrawLine::DrawShapes(CDC& dc)
{
    if (m_kind.IsKLine() && m_pane == 0 && g_SnailCalendarShown != 0)
        DrawSnailCalendar(dc, g_SnailCalendarTime, CColorManager::GetInstance()->GetColor(kCalendarColorSlot));
    for (ShapeRecord& record : m_shapes) {
        DrawShape(dc, record);
        // DrawTextAt leaves its measurement in m_lastTextSize. An empty or failed one is 0 by 0
        // and must not overwrite the size known from an earlier paint.
        if (record.type == kLineText && m_lastTextSize.cx > 0 && m_lastTextSize.cy > 0)
            record.measuredTextSize = m_lastTextSize;
    }
}

void CDrawLine::DrawShape(CDC& dc, const ShapeRecord& record)
{
    if (m_chart == nullptr)
        return;
    // Fans and speed lines that start right of the data are not drawn.
    if ((record.type == kLineGannFan || record.type == kLineSpeed) && record.firstPoint.x > m_chart->GetDataRightX())
        return;
    // Replay must not record: with the flag set, DrawTextAt would append to m_shapes while
    // DrawShapes is looping over it, which would invalidate the loop and store the text again.
    m_recordFlag = 0;
    DrawLine(dc, record.type, record.firstPoint, record.secondPoint, record.color, record.text, &record.font);
}

void CDrawLine::DrawLine(CDC& dc, DrawLineType type, CPoint first, CPoint second, COLORREF color, const CString& text,
                         const LOGFONTW* font)
{
    if (m_chart == nullptr)
        return;
    pxr9::gui::SavedDC saved(dc);
    const CRect pane = GetPaneRect();
    // Narrows the clip instead of replacing it, so a clip already set on the DC still holds.
    // SavedDC puts the old one back at the end of the scope.
    dc.IntersectClipRect(&pane);
    DrawRecorded(dc, type, first, second, color, text, font);
}

void CDrawLine::DrawTextAt(CDC& dc, CPoint anchor, const CString& text, const LOGFONTW* font, COLORREF color)
{
    // Cleared first, so that an early return does not leave the size of the text drawn before.
    m_lastTextSize = CSize();
    CDC memory;
    if (!memory.CreateCompatibleDC(&dc))
        return;
    CFont textFont;
    if (font != nullptr) {
        textFont.CreateFontIndirect(font);
        memory.SelectObject(&textFont);
    } else if (m_labelFont.GetSafeHandle() != nullptr) {
        memory.SelectObject(&m_labelFont);
    }
    // Measured with the font already selected, since the extent depends on it. No picture is
    // needed yet, so a text outside the pane costs no bitmap.
    const CSize size = memory.GetTextExtent(text);
    m_lastTextSize = size;
    if (size.cx <= 0 || size.cy <= 0)
        return;
    const CRect pane = GetPaneRect();
    const CRect textRect(anchor.x, anchor.y, anchor.x + size.cx, anchor.y + size.cy);
    CRect inside;
    const bool meetsPane = inside.IntersectRect(textRect, pane);
    // Goes on if the anchor is in the pane or some part of the text box is. A text 40 wide that
    // starts 10 left of the pane still has 30 pixels to show.
    if (!IsInPane(anchor.x, anchor.y) && !meetsPane)
        return;
    // Recorded before the second test, so a text whose anchor counts as in the pane is kept even
    // if no pixel of it can be seen.
    if (m_recordFlag != 0)
        AddShape(anchor, CPoint(0, 0), kLineText, color, 1, text, font);
    if (!meetsPane)
        return;
    // Only the part inside the pane is rendered and blitted, so a giant text or font never makes a
    // giant picture.
    CBitmap picture;
    if (!picture.CreateCompatibleBitmap(&dc, inside.Width(), inside.Height()))
        return;
    memory.SelectObject(&picture);
    memory.FillSolidRect(0, 0, inside.Width(), inside.Height(), RGB(0, 0, 0));
    memory.SetBkMode(TRANSPARENT);
    memory.SetTextColor(BlitColour(color));
    // Shifts the text so that its visible part lands at the picture's origin. With the pane
    // starting at x = 100 and the anchor at 90, the text is written at -10 and the cut part falls
    // off the left edge.
    memory.TextOut(anchor.x - inside.left, anchor.y - inside.top, text);
    // XOR with black changes nothing, so the black ground of the picture leaves the pane as it was
    // and only the glyphs show.
    dc.BitBlt(inside.left, inside.top, inside.Width(), inside.Height(), &memory, 0, 0, SRCINVERT);
}

void CDrawLine::DrawSnailCalendar(CDC& dc, std::int64_t baseTime, COLORREF color)
{
    const CRect pane = GetPaneRect();
    const CRect panel(pane.left, pane.top, pane.left + kCalendarWidth, pane.top + kCalendarHeight);
    CVirtualScreen* screen = m_chart != nullptr ? m_chart->GetScreen() : nullptr;
    // Skips the work when the panel's area needs no repaint. Without a screen or window to ask,
    // the calendar is painted each time.
    if (screen != nullptr && m_chart->GetWnd() != nullptr && !screen->IsChildDirty(1, m_chart->GetWnd(), &panel))
        return;
    pxr9::gui::SavedDC saved(dc);
    CPen pen(PS_SOLID, 1, color);
    dc.SelectObject(&pen);
    // An empty brush makes Rectangle draw the outline alone, so what lies under the panel is not
    // covered.
    dc.SelectStockObject(NULL_BRUSH);
    dc.Rectangle(&panel);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(color);
    dc.SelectObject(&m_labelFont);

    // A base time of 0 stands for the present moment.
    const std::int64_t base = baseTime != 0 ? baseTime : static_cast<std::int64_t>(pxr9::core::WallNow());
    CRect title(panel.left, panel.top, panel.right, panel.top + kCalendarCellHeight);
    dc.DrawText(FormatSnailDate(base), &title, kCalendarTextFormat);
    const SnailDates dates = SnailCalendarDates(base);
    const std::array<CString, kSnailColumnCount> names = SnailColumnNames();
    for (int column = 0; column < kSnailColumnCount; ++column) {
        const int x = panel.left + kCalendarCellWidth * column;
        CRect header(x, panel.top + kCalendarCellHeight, x + kCalendarCellWidth, panel.top + 2 * kCalendarCellHeight);
        dc.DrawText(names[static_cast<std::size_t>(column)], &header, kCalendarTextFormat);
        for (int row = 0; row < kSnailRowCount; ++row) {
            // The title and the column names take the first two lines. Column 1, row 2 therefore
            // starts at x = 53 and y = 26 + 26 = 52 from the panel's corner.
            const int y = panel.top + 2 * kCalendarCellHeight + kCalendarCellHeight * row;
            CRect cell(x, y, x + kCalendarCellWidth, y + kCalendarCellHeight);
            dc.DrawText(FormatSnailDate(dates[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)]), &cell,
                        kCalendarTextFormat);
        }
    }
}

// Fits a least-squares line through the closes, in pixels, then shifts it in parallel to touch the
// outermost high and low. There is no result without a chart, without closes in the range, or when
// a single close leaves the slope undefined.
std::optional<Regression> CDrawLine::ComputeRegression(int xFrom, int xTo) const
{
    if (m_chart == nullptr)
        return std::nullopt;
    std::vector<CPoint> closes;
    m_chart->CollectPricePoints(xFrom, xTo, PriceKind::Close, closes);
    if (closes.empty())
        return std::nullopt;
    std::int64_t sumX = 0;
    std::int64_t sumY = 0;
    for (const CPoint& point : closes) {
        sumX += point.x;
        sumY += point.y;
    }
    const auto count = static_cast<double>(closes.size());
    const double meanX = static_cast<double>(sumX) / count;
    const double meanY = static_cast<double>(sumY) / count;
    double sxy = 0.0;
    double sxx = 0.0;
    for (const CPoint& point : closes) {
        sxy += (point.y - meanY) * (point.x - meanX);
        sxx += (point.x - meanX) * (point.x - meanX);
    }
    // All closes on one x: no slope can be stated.
    if (sxx == 0.0)
        return std::nullopt;
    // For closes at (0, 10), (10, 20) and (20, 30) the means are 10 and 20, and sxy and sxx are
    // both 200. The slope is then 1 and the intercept 20 - 10 = 10.
    const double slope = sxy / sxx;
    const double intercept = meanY - slope * meanX;

    // Pixel y grows downwards, so the upper line has the smallest intercept. With slope 1, a high
    // at (10, 15) gives 15 - 10 = 5. Starting from the fitted intercept keeps the upper line from
    // falling below the middle one.
    double upper = intercept;
    std::vector<CPoint> extremes;
    m_chart->CollectPricePoints(xFrom, xTo, PriceKind::High, extremes);
    for (const CPoint& point : extremes)
        upper = std::min(upper, point.y - slope * point.x);
    double lower = intercept;
    // Emptied between the two passes, so that highs cannot be counted among the lows.
    extremes.clear();
    m_chart->CollectPricePoints(xFrom, xTo, PriceKind::Low, extremes);
    for (const CPoint& point : extremes)
        lower = std::max(lower, point.y - slope * point.x);

    Regression result;
    result.slope = static_cast<float>(slope);
    // The intercepts are cut towards zero, 10.7 to 10 and -3.7 to -3, while the slope keeps its
    // fraction.
    result.intercept = static_cast<int>(std::trunc(intercept));
    result.upperOffset = static_cast<int>(std::trunc(upper));
    result.lowerOffset = static_cast<int>(std::trunc(lower));
    return result;
}
