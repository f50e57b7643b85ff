#pragma once
// The trader's positions and pending orders on the K-line chart: the lines of TradeLineList drawn
// over the main pane with their labels and value-axis price tags, and the actions on them: hovering
// arms a line, a click starts dragging a copy of it, a second click drops it and hands the new price
// to the trading session, which opens its order or stop-loss/take-profit window prefilled; nothing
// is sent before the user confirms there. A right click cancels.

#include "charts/kline/TradeLineList.h"
#include "platform/core/Geometry.h"
#include "platform/core/WinTypes.h"

#include <cstdint>
#include <functional>
#include <vector>

class CDC;
class CKLineWnd;
class CTradeData;

namespace pxr9::kline {

// What the chart hands to the trading session.
class ITradeLineActions
{
public:
    // A dragged line dropped at `price`: the order (kinds 4-6) or the position's stop-loss/
    // take-profit (kinds 1-2) window opens with the new value.
    virtual void ApplyDraggedPrice(int codeId, std::uint32_t id, int kind, double price) = 0;

protected:
    ~ITradeLineActions() = default;
};

// Chooses one of several lines lying under a click; returns the chosen index or -1 when the
// choice was dismissed.
using TradeLinePicker = std::function<int(const std::vector<TradeLineRecord>& lines, int x, int y)>;

class CTradeLineOverlay final
{
public:
    static constexpr COLORREF kLineColour = RGB(236, 122, 0);
    static constexpr COLORREF kGhostColour = RGB(255, 0, 255);

    explicit CTradeLineOverlay(CKLineWnd& window);

    void SetSwitches(const TradeLineSwitches& switches) { m_switches = switches; }
    [[nodiscard]] const TradeLineSwitches& Switches() const { return m_switches; }
    void SetActions(ITradeLineActions* actions) { m_actions = actions; }
    void SetPicker(TradeLinePicker picker) { m_picker = std::move(picker); }

    void Reload(const CTradeData& store);
    void OnTradeEvent(const CTradeData& store, std::uint32_t id, int kind, int event, int codeId);

    void Paint(CDC& dc);
    void PaintPriceTags(CDC& dc) const;
    // The dragged copy at the cursor's height (drawn over the composed picture).
    void PaintDragFeedback(CDC& dc);

    // Mouse actions; true when the overlay handled the event.
    bool OnMouseMove(int x, int y);
    bool OnLButtonDown(int x, int y);
    bool OnRButtonUp();

    [[nodiscard]] const TradeLineList& Lines() const { return m_lines; }
    [[nodiscard]] bool IsArmed() const { return m_armed; }
    [[nodiscard]] bool IsDragging() const { return m_dragging; }
    [[nodiscard]] const TradeLineRecord& Selected() const { return m_selected; }
    [[nodiscard]] const CRect& ClipRect() const { return m_clip; }

private:
    void ComputeClip();
    // The line's row when its price lies in the visible part of the main pane.
    [[nodiscard]] bool VisibleY(double price, int& y) const;
    [[nodiscard]] int AnchorX(int labelPosition, std::uint8_t useRatio, float ratio) const;
    void DrawLine(CDC& dc, TradeLineRecord& record, COLORREF colour, bool ghost);
    void DrawAverageLine(CDC& dc, AverageLineRecord& record);
    [[nodiscard]] std::vector<const TradeLineRecord*> LinesAt(int x, int y, bool withOpenLines) const;
    // Several movable lines under a starting click: the user picks one; false when dismissed.
    bool PickLineAt(int x, int y);
    void EndAction();
    void InvalidateLines() const;

    CKLineWnd& m_window;
    TradeLineList m_lines;
    TradeLineSwitches m_switches;
    ITradeLineActions* m_actions = nullptr;
    TradeLinePicker m_picker;
    CRect m_clip;

    bool m_armed = false;
    bool m_dragging = false;
    int m_clickCount = 0;
    TradeLineRecord m_selected;
    CPoint m_click;
    CPoint m_current;
};

} // namespace pxr9::kline
