#pragma once
// CDrawLine: the painter of one chart pane's drawn lines, for all three chart kinds (the kind's
// painter classes CKlineDrawLine, CFenShiDrawLine and CTickDrawLine bind it to their DrawingKind).
// It draws every drawing type from one or two screen points, keeps the pane's shapes (ShapeRecord,
// in drawing order), and answers which shape lies under the mouse (the hit test and the end-point
// handles).
//
// Shapes are drawn into a DC the caller hands in (the chart's layer DC, in chart coordinates),
// clipped to the pane's plot rectangle. Lines, rectangles, the sine and the arc use one-pixel pens
// in the DC's raster mode. Texts, arrows and labels are drawn into a black picture and combined
// with the DC by an inverting blit, in XorColor(colour, chart background), so they show in their
// colour over the chart background and drawing them twice removes them. The K-line painter mixes
// the colour itself; on the intraday and tick charts texts and placed arrows carry the mixed colour
// already (DrawingKind::PainterMixesColours).
//
// While the record flag is set the next shape routine appends its own shape to the shape list; the
// pane tool uses that to record a finished line, and DrawShape clears it so repainting never adds
// shapes.
//
// UI thread only; the kind's hit shape is shared by every pane of that kind in the process.

#include "charts/drawing/DrawingChart.h"
#include "charts/drawing/DrawingKind.h"
#include "charts/drawing/PaneGeometry.h"
#include "charts/drawing/ShapeRecord.h"
#include "platform/gui/Font.h"

#include <array>
#include <cstdint>
#include <list>
#include <optional>

class CDC;

namespace pxr9::drawing {

// The regression of a price series over an x range, in chart coordinates.
struct Regression
{
    float slope = 0.0F;
    int intercept = 0;
    int upperOffset = 0; // through the highs (the line above)
    int lowerOffset = 0; // through the lows
};

} // namespace pxr9::drawing

class CDrawLine
{
public:
    explicit CDrawLine(const pxr9::drawing::DrawingKind& kind);
    virtual ~CDrawLine() = default;
    CDrawLine(const CDrawLine&) = delete;
    CDrawLine& operator=(const CDrawLine&) = delete;

    [[nodiscard]] const pxr9::drawing::DrawingKind& Kind() const { return m_kind; }

    // The chart and pane (0 the main pane .. 4) this painter draws on; set once by the chart page.
    void SetOwner(const pxr9::drawing::IDrawingChart* chart, int pane);
    [[nodiscard]] int GetPaneIndex() const { return m_pane; }
    // The pane's plot rectangle, read from the chart (empty without one).
    [[nodiscard]] CRect GetPaneRect() const;

    // --- Shapes -----------------------------------------------------------------------------------
    void AddShape(CPoint first, CPoint second, DrawLineType type, COLORREF color, BYTE hasText = 0,
                  const CString& text = CString(), const LOGFONTW* font = nullptr);
    void ClearShapes() { m_shapes.clear(); }
    [[nodiscard]] const std::list<ShapeRecord>& GetShapes() const { return m_shapes; }
    [[nodiscard]] std::list<ShapeRecord>& Shapes() { return m_shapes; }

    // --- Drawing ----------------------------------------------------------------------------------
    // The snail calendar (main pane, while it is switched on), then every shape in list order; a
    // text shape keeps the size it was measured at for the hit test.
    void DrawShapes(CDC& dc);
    // One shape, clipped to the pane, never recorded.
    void DrawShape(CDC& dc, const ShapeRecord& record);
    // One line of a type from working points while the pane tool places it, clipped to the pane;
    // recorded when the record flag is set. One-point types use `first` only; text uses `text` and
    // `font`.
    void DrawLine(CDC& dc, DrawLineType type, CPoint first, CPoint second, COLORREF color,
                  const CString& text = CString(), const LOGFONTW* font = nullptr);
    void SetRecordFlag(int flag) { m_recordFlag = flag; }
    [[nodiscard]] int GetRecordFlag() const { return m_recordFlag; }
    // Text at its top-left anchor, by an inverting blit in the given colour over the chart
    // background; nothing when the text misses the pane. Null font: the DC's font.
    void DrawTextAt(CDC& dc, CPoint anchor, const CString& text, const LOGFONTW* font, COLORREF color);
    // The size of the last text DrawTextAt measured; empty when it could not measure.
    [[nodiscard]] CSize GetLastTextSize() const { return m_lastTextSize; }
    void DrawSnailCalendar(CDC& dc, std::int64_t baseTime, COLORREF color);

    // --- Geometry ---------------------------------------------------------------------------------
    // The regression of the closes between x from and x to with its high and low offsets; nothing
    // when the chart has no bars there or the closes share one x.
    [[nodiscard]] std::optional<pxr9::drawing::Regression> ComputeRegression(int xFrom, int xTo) const;
    // The chart's slot width, used by the Fibonacci cycle (8 at construction).
    void SetBarSpacing(double spacing) { m_barSpacing = spacing; }
    [[nodiscard]] double GetBarSpacing() const { return m_barSpacing; }

    // --- Hit test and selection -------------------------------------------------------------------
    [[nodiscard]] bool IsInPane(int x, int y) const;
    // The first shape under the point becomes the kind's hit shape and the selected shape; after a
    // miss the hit shape holds this painter's last hit again. A point outside the pane changes
    // nothing.
    bool HitTest(int x, int y);
    [[nodiscard]] bool HitTestShape(const ShapeRecord& record, int x, int y) const;
    // Which end-point handle (0 first, 1 second) of the record lies under the point; never for
    // arrows and text.
    bool HitHandle(CPoint point, int& handle, const ShapeRecord& record);
    // The end-point handles of the record, as 6 x 6 magenta squares; nothing for arrows and text.
    void DrawSelectionMarks(CDC& dc, const ShapeRecord& record);
    // The handles again in the not-xor mix, which takes them away.
    void EraseSelectionMarks(CDC& dc, const ShapeRecord& record);
    // Moves both points by (to - from), keeping them vertically inside the pane.
    void OffsetShapePoints(CPoint& first, CPoint& second, int fromX, int fromY, int toX, int toY) const;
    // Removes the first shape with the record's type and points; false when there is none.
    bool RemoveShape(const ShapeRecord& record);
    [[nodiscard]] const ShapeRecord& GetSelectedShape() const { return m_selected; }
    [[nodiscard]] const CRect& GetHandleRect(int handle) const { return m_handles[handle == 0 ? 0 : 1]; }

private:
    // DrawLineShapes.cpp: one routine per drawing type.
    void DrawRecorded(CDC& dc, DrawLineType type, CPoint first, CPoint second, COLORREF color, const CString& text,
                      const LOGFONTW* font);
    void RecordShape(CPoint first, CPoint second, DrawLineType type, COLORREF color);
    // Puts a shape drawn right to left in order when the kind draws such shapes; false when not.
    [[nodiscard]] bool OrderLeftToRight(CPoint& p1, CPoint& p2) const;
    void DrawSegment(CDC& dc, CPoint p1, CPoint p2, COLORREF color);
    void DrawTrendLine(CDC& dc, CPoint p1, CPoint p2, COLORREF color);
    void DrawHorizontalLine(CDC& dc, int penStyle, COLORREF color, int x, int y);
    void DrawVerticalLine(CDC& dc, int penStyle, COLORREF color, int x, int y);
    void Draw45Line(CDC& dc, CPoint p1, COLORREF color, bool rising);
    void DrawParallelLines(CDC& dc, CPoint p1, CPoint p2, COLORREF color);
    void DrawFan(CDC& dc, DrawLineType type, CPoint p1, CPoint p2, COLORREF color);
    void DrawLevels(CDC& dc, DrawLineType type, CPoint p1, CPoint p2, COLORREF color);
    void DrawRegression(CDC& dc, DrawLineType type, CPoint p1, CPoint p2, COLORREF color);
    void DrawCycleLines(CDC& dc, CPoint p1, CPoint p2, COLORREF color);
    void DrawFibonacciCycle(CDC& dc, CPoint p1, COLORREF color);
    void DrawRectangle(CDC& dc, CPoint p1, CPoint p2, COLORREF color);
    void DrawSine(CDC& dc, CPoint p1, CPoint p2, COLORREF color);
    void DrawArc(CDC& dc, CPoint p1, CPoint p2, COLORREF color);
    void DrawArrow(CDC& dc, DrawLineType type, CPoint p1, COLORREF color);
    // A line from a to b with a pen of the style and colour.
    void StrokeLine(CDC& dc, CPoint a, CPoint b, int penStyle, COLORREF color);
    // The background the inverting blits are made against.
    [[nodiscard]] COLORREF Background() const;
    // The colour to put into an inverting blit of a shape's own colour, and of a label's (a label
    // always shows in its shape's colour).
    [[nodiscard]] COLORREF BlitColour(COLORREF color) const;
    [[nodiscard]] COLORREF LabelColour(COLORREF color) const;

    // DrawLineHitTest.cpp.
    [[nodiscard]] bool HitLineShape(const ShapeRecord& record, int x, int y) const;
    [[nodiscard]] bool HitTextShape(const ShapeRecord& record, int x, int y) const;
    // The text's size in its font on the chart screen's layer-1 DC; nothing without the screen.
    [[nodiscard]] std::optional<CSize> MeasureText(const ShapeRecord& record) const;

    const pxr9::drawing::DrawingKind& m_kind;
    const pxr9::drawing::IDrawingChart* m_chart = nullptr;
    int m_pane = 0;
    std::list<ShapeRecord> m_shapes;
    CSize m_lastTextSize;
    std::array<int, 20> m_fibonacci{};
    int m_recordFlag = 0;
    ShapeRecord m_selected;
    std::array<CRect, 2> m_handles{};
    CFont m_labelFont;
    LOGFONTW m_labelLogFont{};
    double m_barSpacing = 8.0;
};
