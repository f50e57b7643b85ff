#pragma once
// CFenBiWnd: the compact tick list, a windowless control that shows the latest trades of one
// symbol, one row per tick (newest first unless the user lists oldest first): time, price coloured
// against the tick before it with a change arrow, and volume. It reads as many ticks as rows fit,
// plus one to compare the oldest row with. The list holds a live-quote subscription of its code
// from its first code until it is destroyed. UI thread.

#include "charts/intraday/TickListWnd.h"

class CFenBiWnd final : public CTickListWnd
{
public:
    static constexpr int kHeaderHeight = 25;
    static constexpr int kRowHeight = 24;

    CFenBiWnd() = default;
    ~CFenBiWnd() override;

    // Shows a code: moves the subscription to it and reads its ticks with a new request.
    void SetCode(int codeId);
    // Rows the list lays out for its height (at least one).
    [[nodiscard]] static int RowsFor(int height);

protected:
    bool Refresh(BOOL newRequest) override;
    void PaintList(CDC& dc) override;

private:
    void PaintHeader(CDC& dc, int symbolKind) const;
    void PaintRows(CDC& dc, int symbolKind) const;
};
