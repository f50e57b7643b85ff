#pragma once
// CTickDrawLine: the painter of a tick chart pane: CDrawLine with the tick chart's rules and its
// own hit shape, shared by every tick pane of the process. UI thread only.

#include "charts/drawing/DrawLine.h"

class CTickDrawLine final : public CDrawLine
{
public:
    CTickDrawLine() : CDrawLine(pxr9::drawing::KindOf(pxr9::drawing::ChartKind::Tick)) {}

    // The shape under the mouse of all tick panes.
    static ShapeRecord g_HitShape;
};
