#pragma once
// CKlineDrawLineCtrl: the pane tool of a K-line chart pane (CDrawLineCtrl with the K-line painter),
// with the K-line chart's snail calendar. UI thread only.

#include "charts/drawing/DrawLineCtrl.h"
#include "charts/drawing/KlineDrawLine.h"

class CKlineDrawLineCtrl final : public CDrawLineCtrl
{
public:
    CKlineDrawLineCtrl() : CDrawLineCtrl(std::make_unique<CKlineDrawLine>()) {}

    // Command 719 (pane 0's tool): shows or hides the snail calendar.
    void ToggleSnailCalendar();
};
