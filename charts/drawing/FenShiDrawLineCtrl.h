#pragma once
// CFenShiDrawLineCtrl: the pane tool of an intraday chart pane: CDrawLineCtrl with the intraday painter,
// so it draws with the intraday chart's current tool, positions and files. UI thread only.

#include "charts/drawing/FenShiDrawLine.h"
#include "charts/drawing/DrawLineCtrl.h"

class CFenShiDrawLineCtrl final : public CDrawLineCtrl
{
public:
    CFenShiDrawLineCtrl() : CDrawLineCtrl(std::make_unique<CFenShiDrawLine>()) {}
};
