#pragma once
// DrawingKind: what sets the drawing tools of one chart kind (K-line, intraday, tick) apart, so that
// one pane tool and one painter serve all three.
//
// The three charts place a line the same way (a time, an offset in slots from it and a price per
// point; see LineAnchors.h) and differ only in
// - how a point becomes a slot: the K-line chart snaps to the centre of a whole-pixel bar slot and
//   counts whole bars, the intraday and tick charts snap to the left edge of a fractional slot (a
//   minute, a tick) and keep the fractional offset until the line is placed;
// - where the pane's lines are filed and how a time typed in the properties dialog is stepped;
// - the process-wide state each kind keeps for itself: the current tool, the selected pane, the
//   painter's hit shape and the last hover tip;
// - a few shape details, told below by the predicates of this class.
//
// The kinds are process-wide constants (KindOf). UI thread only.

#include "charts/drawing/DrawLineCommands.h"
#include "charts/drawing/DrawLineFileFormat.h"
#include "charts/drawing/ShapeRecord.h"

namespace pxr9::drawing {

class IDrawingChart;

class DrawingKind
{
public:
    virtual ~DrawingKind() = default;

    [[nodiscard]] virtual ChartKind Id() const = 0;

    // --- Process-wide state of the kind ----------------------------------------------------------
    [[nodiscard]] DrawLineType& CurrentTool() const { return pxr9::drawing::CurrentTool(Id()); }
    [[nodiscard]] int& SelectedPane() const { return pxr9::drawing::SelectedPane(Id()); }
    // The shape under the mouse of all the kind's panes (the painter class's g_HitShape).
    [[nodiscard]] virtual ShapeRecord& HitShape() const = 0;
    // The hover tip text the kind's pane tools showed last.
    [[nodiscard]] virtual CString& LastTip() const = 0;

    // --- Positions -------------------------------------------------------------------------------
    // The x of the slot a point at x is placed on.
    [[nodiscard]] virtual int SnapX(const IDrawingChart& chart, int x) const = 0;
    // The offset of x from the first visible slot, in slots, as an anchor keeps it.
    [[nodiscard]] virtual double SlotOffset(const IDrawingChart& chart, int x) const = 0;
    // Seconds a properties time is stepped by until it meets a slot; 0 keeps the time.
    [[nodiscard]] virtual int TimeStepSeconds(const IDrawingChart& chart) const = 0;
    // Whether an end-point edit crossing the data's edge shifts the whole line (tick chart) instead
    // of moving only the crossing point.
    [[nodiscard]] virtual bool ClampMovesWholeLine() const { return false; }

    // --- Files -----------------------------------------------------------------------------------
    [[nodiscard]] virtual DrawLineFileKind FileKind() const = 0;
    // The pane's file of a code (K-line: of the chart's period); empty without a usable account.
    [[nodiscard]] virtual CString FilePath(const IDrawingChart& chart, int codeId, int pane) const = 0;

    // --- Shape details ---------------------------------------------------------------------------
    // K-line: the painter mixes every text and arrow with the background itself and the lines keep
    // their colour. Intraday and tick: a text line's and a placed arrow's display colour is mixed
    // with the background already, and the painter blits it as it stands.
    [[nodiscard]] bool PainterMixesColours() const { return Id() == ChartKind::KLine; }
    // K-line: speed lines, Gann fans, regressions and cycles drawn right to left are drawn from the
    // left point; the other kinds draw nothing for them.
    [[nodiscard]] bool DrawsRightToLeft() const { return Id() == ChartKind::KLine; }
    // K-line: arrows may stand in the empty slots right of the last bar (pointX_offset), the click
    // puts an arrow's tip on the bar, trend lines are pulled back into the data, the snail calendar
    // exists and cycle lines are put back on their bars before each paint.
    [[nodiscard]] bool IsKLine() const { return Id() == ChartKind::KLine; }
    // Intraday: a point right of the last minute stands on it, so that the line shows at once: a
    // click, either end of a two-point line, a dragged end, a dropped line. A position past the last
    // minute has no place on the chart until a later minute arrives (the tick chart keeps the x until
    // the line is placed, and then places it on the last tick).
    [[nodiscard]] bool LimitsPointsToLastSlot() const { return Id() == ChartKind::Intraday; }
};

// The process-wide kind of each chart kind.
[[nodiscard]] const DrawingKind& KindOf(ChartKind kind);

} // namespace pxr9::drawing
