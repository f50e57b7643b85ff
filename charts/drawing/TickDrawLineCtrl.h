#pragma once
// CTickDrawLineCtrl: the pane tool of a tick chart pane: CDrawLineCtrl with the tick painter,
// so it draws with the tick chart's current tool, positions and files. UI thread only.

#include "charts/drawing/TickDrawLine.h"
#include "charts/drawing/DrawLineCtrl.h"

class CTickDrawLineCtrl final : public CDrawLineCtrl
{
public:
    CTickDrawLineCtrl() : CDrawLineCtrl(std::make_unique<CTickDrawLine>()) {}
};
