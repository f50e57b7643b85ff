#pragma once
// CFenShiDrawLine: the painter of an intraday chart pane: CDrawLine with the intraday chart's rules and its
// own hit shape, shared by every intraday pane of the process. UI thread only.

#include "charts/drawing/DrawLine.h"

class CFenShiDrawLine final : public CDrawLine
{
public:
    CFenShiDrawLine() : CDrawLine(pxr9::drawing::KindOf(pxr9::drawing::ChartKind::Intraday)) {}

    // The shape under the mouse of all intraday panes.
    static ShapeRecord g_HitShape;
};
