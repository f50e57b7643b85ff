#pragma once
// CFenBiWnd: the compact tick list, a windowless control that shows the latest trades of one
// symbol, one row per tick (newest first unless the user lists oldest first): time, price coloured
// against the tick before it with a change arrow, and volume. It reads as many ticks as rows fit,
// plus one to compare the oldest row with; a change of height is answered by one new request at
// the next 500 ms timer, however many resize steps came in between. The list holds a live-quote
// subscription of its code from its first code until it is destroyed. UI thread.

#include "marketdata/TickBuffer.h"
#include "ui/VirtualWnd.h"

#include <cstdint>

class CFenBiWnd final : public CVirtualWnd
{
public:
    static constexpr int kHeaderHeight = 25;
    static constexpr int kRowHeight = 24;
    static constexpr UINT kResizeTimer = 0;
    static constexpr UINT kResizeTimerMs = 500;

    CFenBiWnd() = default;
    ~CFenBiWnd() override;
    CFenBiWnd(const CFenBiWnd&) = delete;
    CFenBiWnd& operator=(const CFenBiWnd&) = delete;

    void OnCreate(CVirtualScreen* pScreen, int width, int height) override;
    void OnSize(int width, int height) override;
    void OnTimer(UINT timerId) override;
    void OnPaint(int layerId, CDC* pDC) override;
    BOOL DrawsOnLayer(int layerId) const override { return layerId == 0 ? TRUE : FALSE; }
    void OnLButtonDblClk(int x, int y) override;

    // Shows a code: moves the subscription to it and reads its ticks with a new request.
    void SetCode(int codeId);
    // Allows (and reads at once) or stops reading; stopping cancels the list's request.
    void SetActive(BOOL active);
    // Reads again after a store notification for `codeId` (-1: every code); other codes do nothing.
    void UpdateData(int codeId, BOOL newRequest);

    [[nodiscard]] int GetCodeId() const { return m_nCodeId; }
    [[nodiscard]] bool HasCode() const { return m_bCodeSet != 0; }
    [[nodiscard]] bool IsActive() const { return m_bActive != 0; }
    [[nodiscard]] const TickBuffer& Ticks() const { return m_ticks; }
    [[nodiscard]] std::int32_t GetRequestId() const { return m_nRequestId; }
    // Rows the list lays out for its height (at least one).
    [[nodiscard]] static int RowsFor(int height);

private:
    // Reads the newest ticks into the buffer; false (count -1) when nothing could be read.
    bool Refresh(BOOL newRequest);
    void Repaint();
    void PaintHeader(CDC& dc, int symbolKind) const;
    void PaintRows(CDC& dc, int symbolKind) const;

    CVirtualScreen* m_pScreen = nullptr;
    int m_width = 0;
    int m_height = 0;
    int m_bActive = 0;
    int m_bCodeSet = 0;
    int m_nCodeId = 0;
    int m_nDigits = 3;
    TickBuffer m_ticks;
    std::int32_t m_nRequestId = 0;
    int m_bSizeChanged = 0;
};
