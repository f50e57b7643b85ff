#pragma once
// The trader's positions and pending orders on the K-line chart: the lines of TradeLineList drawn
// over the main pane with their labels and value-axis price tags, and the actions on them: hovering
// arms a line, a click starts dragging a copy of it, a second click drops it and hands the new price
// to the trading session, which opens its order or stop-loss/take-profit window prefilled; nothing
// is sent before the user confirms there. A right click cancels.

#include "charts/kline/TradeLineList.h"
#include "platform/core/CString.h"
#include "platform/core/Geometry.h"
#include "platform/core/WinTypes.h"

#include <cstdint>
#include <vector>

class CDC;
class CKLineWnd;
class CMenu;
class CToolTipCtrl;
class CTradeData;
class CWnd;

namespace pxr9::kline {

// What the chart hands to the trading session.
class ITradeLineActions
{
public:
    // A dragged line dropped at `price`: the order (kinds 4-6) or the position's stop-loss/
    // take-profit (kinds 1-2) window opens with the new value.
    virtual void ApplyDraggedPrice(int codeId, std::uint32_t id, int kind, double price) = 0;
    // The line menu's first item: close the position (kind 0) or cancel the order (kind 4).
    virtual void CloseOrCancelFromChart(int codeId, std::uint32_t id, int kind) = 0;
    // The line menu's "modify": the order or stop-loss/take-profit window without a new value.
    virtual void ModifyFromChart(int codeId, std::uint32_t id, int kind) = 0;

protected:
    ~ITradeLineActions() = default;
};

// The pick menu's text of a line: position or order word, direction or level word, lots and
// number, separated by "|".
[[nodiscard]] CString PickMenuItemText(const TradeLineRecord& record);

// The two small squares near the ends of a line that move its label: 0 near the start, 1 near the
// end.
[[nodiscard]] CRect GetHandleRect(const TradeLineRecord& record, int handle);

// A price tag of a trade line where it is drawn, with its text.
struct PlacedPriceTag
{
    CRect rect;
    CString text;
};

class CTradeLineOverlay final
{
public:
    static constexpr COLORREF kLineColour = RGB(236, 122, 0);
    static constexpr COLORREF kGhostColour = RGB(255, 0, 255);

    explicit CTradeLineOverlay(CKLineWnd& window);
    // A drag in progress frees the pointer it holds.
    ~CTradeLineOverlay();
    CTradeLineOverlay(const CTradeLineOverlay&) = delete;
    CTradeLineOverlay& operator=(const CTradeLineOverlay&) = delete;

    void SetSwitches(const TradeLineSwitches& switches) { m_switches = switches; }
    [[nodiscard]] const TradeLineSwitches& Switches() const { return m_switches; }
    void SetActions(ITradeLineActions* actions) { m_actions = actions; }
    // The window that owns the overlay's menus (the chart page).
    void SetMenuOwner(CWnd* owner) { m_menuOwner = owner; }
    // The chart page's tool tip, which tells what a click on the armed line does (null: none).
    void SetToolTip(CToolTipCtrl* toolTip) { m_toolTip = toolTip; }

    void Reload(const CTradeData& store);
    void OnTradeEvent(const CTradeData& store, std::uint32_t id, int kind, int event, int codeId);

    void Paint(CDC& dc);
    // True when Paint would draw nothing and its clip already fits the chart: no line, no average
    // line, nothing armed or dragged.
    [[nodiscard]] bool PaintsNothing() const;
    void PaintPriceTags(CDC& dc) const;
    // The lines' price tags on the axis, moved apart from each other and from the last price's tag
    // (measured with the axis font selected into `dc`).
    [[nodiscard]] std::vector<PlacedPriceTag> PlacePriceTags(CDC& dc) const;
    // The dragged copy at the cursor's height (drawn over the composed picture).
    void PaintDragFeedback(CDC& dc);

    // Mouse actions; true when the overlay handled the event.
    bool OnMouseMove(int x, int y);
    bool OnLButtonDown(int x, int y);
    bool OnRButtonUp();
    // The pointer came back over the chart: a drag holds it again (a menu may have freed it).
    void OnMouseEnter();
    // The cursor left the chart: no settings icon is hovered any more.
    void ClearHover();
    // Shows the cursor of the action: sliding a label (or over a handle), dragging a line, or a
    // line that can be dragged under the mouse; false when the chart's own cursor applies.
    bool OnSetCursor() const;

    [[nodiscard]] const TradeLineList& Lines() const { return m_lines; }
    [[nodiscard]] bool IsArmed() const { return m_armed; }
    [[nodiscard]] bool IsDragging() const { return m_dragging; }
    [[nodiscard]] bool IsLabelDrag() const { return m_labelDrag; }
    [[nodiscard]] const TradeLineRecord& Selected() const { return m_selected; }
    [[nodiscard]] const CRect& ClipRect() const { return m_clip; }

private:
    void ComputeClip();
    [[nodiscard]] CRect CurrentClip() const;
    // The line's row when its price lies in the visible part of the main pane.
    [[nodiscard]] bool VisibleY(double price, int& y) const;
    [[nodiscard]] int AnchorX(int labelPosition, std::uint8_t useRatio, float ratio) const;
    void DrawLine(CDC& dc, TradeLineRecord& record, COLORREF colour, bool ghost);
    void DrawAverageLine(CDC& dc, AverageLineRecord& record);
    [[nodiscard]] std::vector<const TradeLineRecord*> LinesAt(int x, int y, bool withOpenLines) const;
    // The line whose label's settings icon holds the point.
    [[nodiscard]] const TradeLineRecord* HitTestLineIcon(int x, int y) const;
    // The line's menu: close or cancel, modify, and where its label sits.
    void ShowLineMenu(const TradeLineRecord& record);
    // An average line's label icon under the point (buy first), and its menu: the label's place.
    [[nodiscard]] AverageLineRecord* HitTestAverageIcon(int x, int y);
    void ShowAverageMenu(AverageLineRecord& record);
    static void FillLabelPlaces(CMenu& places, int current);
    [[nodiscard]] UINT TrackMenu(CMenu& menu, int x, int y) const;
    // Whether the point lies on one of the armed line's handles (enlarged by a pixel).
    [[nodiscard]] bool OnHandle(int x, int y) const;
    // Several movable lines under a starting click: the user picks one; false when dismissed.
    bool PickLineAt(int x, int y);
    void EndAction();
    void InvalidateLines() const;
    // The settings icon of a line's label (empty for none), repainted on layer 1 in its new state.
    void InvalidateIcon(std::uint32_t id, int kind);
    // Holds the pointer in the main pane while a line is dragged, on the line's row while its
    // label slides.
    void HoldPointer() const;
    // Over the armed line (show): what a click does there, moving the label on a handle or the
    // line elsewhere; none for a position's open line, away from it or while dragging.
    void UpdateToolTip(bool show, int x, int y);

    CKLineWnd& m_window;
    TradeLineList m_lines;
    TradeLineSwitches m_switches;
    ITradeLineActions* m_actions = nullptr;
    CWnd* m_menuOwner = nullptr;
    CToolTipCtrl* m_toolTip = nullptr;
    CString m_tipText; // the text the tip shows now
    CRect m_clip;

    bool m_armed = false;
    bool m_dragging = false;
    bool m_labelDrag = false;  // the drag moves the label along the line, not the price
    bool m_overHandle = false; // the mouse is over a handle of the armed line
    int m_clickCount = 0;
    TradeLineRecord m_selected;
    // The line whose settings icon is under the cursor (id 0: none); its icon shows hovered.
    std::uint32_t m_hoveredId = 0;
    int m_hoveredKind = 0;
    CPoint m_click;
    CPoint m_current;
};

} // namespace pxr9::kline
