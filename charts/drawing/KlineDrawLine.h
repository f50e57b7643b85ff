#pragma once
// CKlineDrawLine: the painter of a K-line chart pane: CDrawLine with the K-line chart's rules and its
// own hit shape, shared by every K-line pane of the process. UI thread only.

#include "charts/drawing/DrawLine.h"

class CKlineDrawLine final : public CDrawLine
{
public:
    CKlineDrawLine() : CDrawLine(pxr9::drawing::KindOf(pxr9::drawing::ChartKind::KLine)) {}

    // The shape under the mouse of all K-line panes.
    static ShapeRecord g_HitShape;
};
