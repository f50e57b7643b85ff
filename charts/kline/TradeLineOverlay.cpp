// Trade lines over the main pane, their labels and price tags, and dragging them to a new price.

#include "charts/kline/TradeLineOverlay.h"

#include "charts/drawing/ChartCursors.h"
#include "charts/drawing/PriceTagLayout.h"

#include "charts/kline/KLineWnd.h"
#include "charts/kline/PaneRange.h"
#include "charts/kline/TradeLineImages.h"
#include "platform/gui/SavedDC.h"
#include "foundation/ColorManager.h"
#include "marketdata/PriceText.h"
#include "platform/gui/Brush.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/DC.h"
#include "platform/gui/Font.h"
#include "platform/gui/Menu.h"
#include "platform/gui/Wnd.h"
#include "platform/gui/Pen.h"
#include "platform/gui/ToolTipCtrl.h"
#include "ui/LangPublic.h"
#include "ui/VirtualScreen.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace pxr9::kline {

namespace {

constexpr UINT kBuyText = 9002;
constexpr double kLeastAverageLots = 0.001; // an average line of fewer lots is not drawn
constexpr UINT kSellText = 8998;
constexpr UINT kStopLossText = 9938;
constexpr UINT kTakeProfitText = 9942;
constexpr UINT kPositionText = 8633;
constexpr UINT kOrderText = 8641;
constexpr UINT kCancelOrderText = 26860;
constexpr UINT kClosePositionText = 13667;
constexpr UINT kModifyText = 26856;
constexpr UINT kLabelPlaceText = 26852;
constexpr UINT kLabelLeftText = 26840; // then middle and right, 4 apart
constexpr UINT kDragLineTip = 10912;
constexpr UINT kMoveLabelTip = 10924;
constexpr int kTipReach = 100;       // the tip shows within this many pixels of where it was asked
constexpr int kLabelDragInset = 100; // a sliding label stays this far inside the pane's ends
// Command ids start at 1 because TrackPopupMenu returns 0 when the menu is dismissed.
constexpr UINT kMenuCloseOrCancel = 1;
constexpr UINT kMenuModify = 2;
constexpr UINT kMenuLabelLeft = 4; // 4, 5, 6: left, middle, right
constexpr COLORREF kBuyFill = RGB(224, 77, 77);
constexpr COLORREF kSellFill = RGB(58, 113, 144);
constexpr COLORREF kAverageColour = RGB(255, 128, 192);
constexpr int kLabelWidth = 100;
constexpr int kLabelHalfHeight = 10;
constexpr int kIconWidth = 18;
// Reach above and below a line: with 2, a line on row 200 is hit from row 198 to 202.
constexpr int kHitDistance = 2;

// A stop-loss or take-profit line is named for its level whatever its direction; just the open and
// order lines say buy or sell.
CString WordOf(pxr9::qkconnect::TradeDirection direction, std::uint16_t kind)
{
    if (kind == kLinePositionStopLoss || kind == kLineOrderStopLoss) {
        return LoadLangText(kStopLossText);
    }
    if (kind == kLinePositionTakeProfit || kind == kLineOrderTakeProfit) {
        return LoadLangText(kTakeProfitText);
    }
    return LoadLangText(direction == pxr9::qkconnect::TradeDirection::kBuy ? kBuyText : kSellText);
}

COLORREF LotsColour()
{
    return CColorManager::GetInstance()->IsLightTheme() ? RGB(50, 50, 50) : RGB(205, 205, 205);
}

// Painting, hit testing and hover repaints share this rectangle, so the icon reacts exactly where
// it is drawn. A label at (50, 90, 150, 110) has its icon at (51, 91, 69, 109); the 1 pixel inset
// leaves the frame visible.
CRect IconRect(const CRect& label)
{
    return {label.left + 1, label.top + 1, label.left + 1 + kIconWidth, label.bottom - 1};
}

// The label: its frame picture (a dragged copy's frame for a ghost, whose texts take `ghostText`),
// the settings icon (normal labels only; hovered or not), the word box in the side's colour and the
// value.
void DrawLabel(CDC& dc, const CRect& label, const CString& word, COLORREF wordFill, const CString& value,
               std::optional<COLORREF> ghostText, bool iconHovered = false)
{
    const bool ghost = ghostText.has_value();
    DrawLabelFrame(dc, label, CColorManager::GetInstance()->IsLightTheme(), ghost);
    if (!ghost) {
        DrawLabelSettingsIcon(dc, IconRect(label), iconHovered);
    }
    // The icon's width is left free on a ghost as well, so the word stands in the same place on
    // the copy and on its line.
    const int wordLeft = label.left + 1 + kIconWidth;
    // The 6 extra pixels leave 3 on either side of the centred word. The value gets what remains
    // of the label, so a longer word narrows it.
    CRect wordBox(wordLeft, label.top + 1, wordLeft + dc.GetTextExtent(word).cx + 6, label.bottom - 1);
    if (!ghost) {
        dc.FillSolidRect(&wordBox, wordFill);
    }
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(ghostText.value_or(RGB(255, 255, 255)));
    dc.DrawText(word, &wordBox, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    CRect valueBox(wordBox.right, label.top + 1, label.right - 1, label.bottom - 1);
    dc.SetTextColor(LotsColour());
    dc.DrawText(value, &valueBox, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

} // namespace

// Tells lines lying on top of each other apart by type, word, lots and number: 0.5 lots with id 17
// ends in 0.50|#17.
CString PickMenuItemText(const TradeLineRecord& record)
{
    CString text;
    text.Format(L"%s|%s|%0.2f|#%u",
                LoadLangText(record.kind <= kLinePositionTakeProfit ? kPositionText : kOrderText).GetString(),
                WordOf(record.direction, record.kind).GetString(), record.lots, record.id);
    return text;
}

CTradeLineOverlay::CTradeLineOverlay(CKLineWnd& window) : m_window(window) {}

CTradeLineOverlay::~CTradeLineOverlay()
{
    // The pointer's confinement belongs to the whole system and would outlast this object if a
    // drag were still running.
    if (m_dragging) {
        ClipCursor(nullptr);
    }
}

void CTradeLineOverlay::Reload(const CTradeData& store)
{
    // The selection is a copy of a line the reload may drop, so a running drag is given up first.
    EndAction();
    m_lines.Reload(store, m_window.GetCodeId(), m_switches);
    InvalidateLines();
}

void CTradeLineOverlay::OnTradeEvent(const CTradeData& store, std::uint32_t id, int kind, int event, int codeId)
{
    if (codeId != m_window.GetCodeId()) {
        return;
    }
    // Removal of the line in hand ends the drag, as there is nothing left to drop. The event may
    // name a whole group, hence the group match on the kind. Other events leave the drag alone,
    // because m_selected is a copy and not a pointer into the list.
    if (event == kTradeLineRemoved && (m_armed || m_dragging) && m_selected.id == id &&
        TradeLineKindMatches(m_selected.kind, kind)) {
        EndAction();
    }
    m_lines.OnTradeEvent(store, codeId, id, kind, event, m_switches);
    InvalidateLines();
}

// Works the main pane's plotting area out afresh from the geometry. With a plot left of 0, a width
// of 800 and an axis of 60, the right edge is 739.
CRect CTradeLineOverlay::CurrentClip() const
{
    const KLineGeometry& geometry = m_window.Geometry();
    const int top = geometry.GetPaneTop(0) + kPlotTopOffset;
    const int left = geometry.GetPlotLeft();
    return {left, top, left + geometry.width - geometry.axisWidth - 1, top + geometry.panes[0].height - 31};
}

// Stores the clip that label placing, hit tests and the pointer hold rely on. Painting and mouse
// moves refresh it first, so a resized chart does not leave them on the old area.
void CTradeLineOverlay::ComputeClip()
{
    m_clip = CurrentClip();
}

// Lets a caller skip the overlay when there is nothing to draw. A changed clip also answers false,
// so that the next Paint runs and stores the new area.
bool CTradeLineOverlay::PaintsNothing() const
{
    const auto shown = [this](const AverageLineRecord& record) {
        return m_switches.dealAverageLines && record.lots >= kLeastAverageLots;
    };
    return m_lines.Records().empty() && !m_armed && !m_dragging && !shown(m_lines.BuyAverage()) &&
           !shown(m_lines.SellAverage()) && m_clip == CurrentClip();
}

// Maps a price to its row in the main pane and tells whether the row lies strictly inside the
// plotting area. With the pane hidden or no bars loaded, y is left untouched.
bool CTradeLineOverlay::VisibleY(double price, int& y) const
{
    const KLineGeometry& geometry = m_window.Geometry();
    if (!geometry.panes[0].shown || m_window.GetBarCount() < 1) {
        return false;
    }
    y = RoundPixel(m_window.PriceToY(static_cast<float>(price), 0));
    const int paneTop = geometry.GetPaneTop(0);
    return y > paneTop + kPlotTopOffset && y < paneTop + geometry.panes[0].height - 9;
}

// Gives the x where a label ends and its line begins. A dragged label's ratio is turned straight
// back into the x it came from: 350 in a clip 700 wide is stored as 0.5, and gives 500 once the
// clip is 1000 wide. A ratio of practically zero falls back to the named place.
int CTradeLineOverlay::AnchorX(int labelPosition, std::uint8_t useRatio, float ratio) const
{
    if (useRatio && (ratio <= -0.000001F || ratio >= 0.000001F)) {
        return static_cast<int>(static_cast<float>(m_clip.Width()) * ratio);
    }
    switch (labelPosition) {
    case kLabelMiddle:
        return m_clip.left + m_clip.Width() / 2;
    case kLabelRight:
        return m_clip.right - 110;
    default:
        // One pixel more than the label's width, so a label at the left place starts just inside
        // the clip.
        return m_clip.left + kLabelWidth + 1;
    }
}

// Besides drawing, this writes each visible line's coordinates and label rectangle into its
// record. The hit tests read them from there, so the mouse works on the lines as last painted.
void CTradeLineOverlay::Paint(CDC& dc)
{
    ComputeClip();
    pxr9::gui::SavedDC saved(dc);
    dc.IntersectClipRect(&m_clip);
    CFont font;
    font.CreateFontIndirect(&m_window.Palette().axisFont);
    dc.SelectObject(&font);
    for (TradeLineRecord& record : m_lines.Records()) {
        DrawLine(dc, record, kLineColour, false);
    }
    if (m_switches.dealAverageLines) {
        // Sell goes first, so the buy label lies on top where the two meet; HitTestAverageIcon
        // tests them in the reverse order to match.
        DrawAverageLine(dc, m_lines.SellAverage());
        DrawAverageLine(dc, m_lines.BuyAverage());
    }
}

void CTradeLineOverlay::DrawLine(CDC& dc, TradeLineRecord& record, COLORREF colour, bool ghost)
{
    int y = 0;
    // A frozen drag copy is drawn even when its own price is out of view, since its row comes from
    // the cursor and not from the price.
    if (!VisibleY(record.price, y) && !record.freeze) {
        return;
    }
    const int x = AnchorX(record.labelPosition, record.useRatio, record.labelRatio);
    if (record.freeze) {
        y = record.y1;
    } else {
        // An ordinary line stores its fresh row for the hit tests; a frozen one keeps the row
        // PaintDragFeedback gave it.
        record.y1 = record.y2 = y;
    }
    record.x1 = x;
    record.x2 = m_clip.right;
    // An open price is a solid line; the other lines are dashed, 7 pixels drawn, 4 left out.
    static constexpr DWORD kDashes[] = {7, 4};
    const LOGBRUSH brush{BS_SOLID, colour, 0};
    CPen pen;
    if (record.kind == kLinePosition) {
        pen.CreatePen(PS_SOLID, 1, colour);
    } else {
        pen.CreatePen(PS_GEOMETRIC | PS_USERSTYLE | PS_ENDCAP_FLAT, 1, &brush, 2, kDashes);
    }
    dc.SelectObject(&pen);
    dc.MoveTo(record.x1, y);
    dc.LineTo(record.x2, y);

    CString number;
    number.Format(L"#%u", record.id);
    const CSize extent = dc.GetTextExtent(number);
    // The number stands directly on the line, starting at the label's right end.
    CRect numberRect(x, y - extent.cy, x + extent.cx, y);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(colour);
    dc.DrawText(number, &numberRect, DT_CENTER | DT_SINGLELINE);

    // The label ends where the line starts and is centred on its row. For a drag copy the
    // rectangle goes into the temporary record, so the real line's icon stays clickable in its own
    // place.
    const CRect label(x - kLabelWidth, y - kLabelHalfHeight, x, y + kLabelHalfHeight);
    record.labelLeft = label.left;
    record.labelTop = label.top;
    record.labelRight = label.right;
    record.labelBottom = label.bottom;
    DrawLabel(dc, label, WordOf(record.direction, record.kind),
              record.direction == pxr9::qkconnect::TradeDirection::kBuy ? kBuyFill : kSellFill,
              FormatPriceOrDash(false, 2, record.lots), ghost ? std::optional<COLORREF>(colour) : std::nullopt,
              !ghost && record.id == m_hoveredId && record.kind == m_hoveredKind);
}

void CTradeLineOverlay::DrawAverageLine(CDC& dc, AverageLineRecord& record)
{
    int y = 0;
    if (record.lots < kLeastAverageLots || !VisibleY(record.price, y)) {
        return;
    }
    const int x = AnchorX(record.labelPosition, record.useRatio, record.labelRatio);
    record.x1 = x;
    record.y1 = record.y2 = y;
    record.x2 = m_clip.right;
    CPen pen(PS_SOLID, 1, kAverageColour);
    dc.SelectObject(&pen);
    dc.MoveTo(x, y);
    dc.LineTo(m_clip.right, y);
    // Reaches 10 pixels beyond the line's start, making it 110 wide to leave more room for a price
    // than for lots. Drawn after the line, it covers that first stretch.
    const CRect label(x - kLabelWidth, y - kLabelHalfHeight, x + 10, y + kLabelHalfHeight);
    record.labelLeft = label.left;
    record.labelTop = label.top;
    record.labelRight = label.right;
    record.labelBottom = label.bottom;
    DrawLabel(dc, label, LoadLangText(record.side == 1 ? kBuyText : kSellText), record.side == 1 ? kBuyFill : kSellFill,
              FormatPriceOrDash(false, m_lines.AverageDigits(), record.price), std::nullopt);
}

// Draws the axis tags outside the overlay's clip, since the axis is not part of the plotting area.
// Average lines get no tag.
void CTradeLineOverlay::PaintPriceTags(CDC& dc) const
{
    if (m_lines.Records().empty()) {
        return;
    }
    pxr9::gui::SavedDC saved(dc);
    CFont font;
    font.CreateFontIndirect(&m_window.Palette().axisFont);
    dc.SelectObject(&font);
    CPen pen(PS_SOLID, 1, kLineColour);
    CBrush brush(kLineColour);
    dc.SelectObject(&pen);
    dc.SelectObject(&brush);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(m_window.Palette().tagText);
    for (const PlacedPriceTag& tag : PlacePriceTags(dc)) {
        CRect rect = tag.rect;
        dc.RoundRect(&rect, CPoint(2, 2));
        dc.DrawText(tag.text, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
}

// Works in two passes: every visible line first gets a tag centred on its row, then all tags are
// adjusted together against the window's fixed axis tags. The result depends on the font selected
// in `dc`, which must be the one used for drawing.
std::vector<PlacedPriceTag> CTradeLineOverlay::PlacePriceTags(CDC& dc) const
{
    std::vector<PlacedPriceTag> tags;
    const KLineGeometry& geometry = m_window.Geometry();
    const ChartPalette& palette = m_window.Palette();
    const int paneTop = geometry.GetPaneTop(0);
    const int top = paneTop + kPlotTopOffset;
    const int bottom = paneTop + geometry.panes[0].height - 9;
    for (const TradeLineRecord& record : m_lines.Records()) {
        int y = 0;
        if (!VisibleY(record.price, y)) {
            continue;
        }
        const CString text = FormatFloatPrice(m_window.GetDigits(), static_cast<float>(record.price), false);
        const CSize extent = dc.GetTextExtent(text);
        const int height = extent.cy + 3;
        int left = 0;
        if (geometry.axisOnRight) {
            left = palette.rightEdgeLabel ? geometry.GetAxisLeft() + 7 : geometry.GetPlotLeft();
        } else {
            left = palette.rightEdgeLabel ? geometry.GetPlotRight() - extent.cx : geometry.axisWidth - 7 - extent.cx;
        }
        // A tag 17 high for row 200 starts at 192. The inner max keeps the upper limit from
        // falling below the lower one in a pane shorter than a tag, which std::clamp does not
        // allow.
        const int tagTop = std::clamp(y - height / 2, top, std::max(top, bottom - height));
        tags.push_back({CRect(left, tagTop, left + extent.cx + 5, tagTop + height), text});
    }
    std::vector<CRect> rects;
    for (const PlacedPriceTag& tag : tags) {
        rects.push_back(tag.rect);
    }
    // The rectangles are changed in place and copied back by index, so their order must stay that
    // of `tags`.
    pxr9::charts::SeparateTags(m_window.FixedAxisTags(dc), rects, top, bottom);
    for (std::size_t i = 0; i < tags.size(); ++i) {
        tags[i].rect = rects[i];
    }
    return tags;
}

// Handle 0 sits near the label and handle 1 near the line's right end, both 6 pixels square and
// centred on the row. With x1 300 and y1 200, handle 0 is (312, 197, 318, 203).
CRect GetHandleRect(const TradeLineRecord& record, int handle)
{
    return handle == 0 ? CRect(record.x1 + 12, record.y1 - 3, record.x1 + 18, record.y1 + 3)
                       : CRect(record.x2 - 24, record.y2 - 3, record.x2 - 18, record.y2 + 3);
}

bool CTradeLineOverlay::OnHandle(int x, int y) const
{
    for (int handle = 0; handle < 2; ++handle) {
        CRect hit = GetHandleRect(m_selected, handle);
        // One pixel of tolerance all round makes the small squares easier to catch.
        hit.InflateRect(1, 1);
        if (hit.PtInRect(CPoint(x, y))) {
            return true;
        }
    }
    return false;
}

// Shows what the mouse has hold of: two handles on an armed line, or a ghost line during a price
// drag. A label drag needs neither, because OnMouseMove moves the real label.
void CTradeLineOverlay::PaintDragFeedback(CDC& dc)
{
    if (!m_armed || m_labelDrag) {
        return;
    }
    ComputeClip();
    pxr9::gui::SavedDC saved(dc);
    dc.IntersectClipRect(&m_clip);
    if (!m_dragging) {
        // The armed line's two handles, which move its label.
        CPen pen(PS_SOLID, 1, kLineColour);
        dc.SelectObject(&pen);
        dc.SelectStockObject(HOLLOW_BRUSH);
        for (int handle = 0; handle < 2; ++handle) {
            const CRect rect = GetHandleRect(m_selected, handle);
            dc.Rectangle(&rect);
        }
        return;
    }
    CFont font;
    font.CreateFontIndirect(&m_window.Palette().axisFont);
    dc.SelectObject(&font);
    TradeLineRecord ghost = m_selected;
    // Set on the copy, so the line in the list keeps following its price. With the line on row
    // 200, grabbed at 201 and the cursor now at 150, the ghost is drawn on row 149.
    ghost.freeze = 1;
    // The copy follows the cursor up and down, 1 px inside the plotting area at its edges.
    ghost.y1 = std::clamp(m_selected.y1 + (m_current.y - m_click.y), m_clip.top + 1, m_clip.bottom - 1);
    DrawLine(dc, ghost, kGhostColour, true);
}

// Returns pointers into the record list, good until the list changes. A line counts from its start
// to the right, so its label is not part of it; `withOpenLines` false leaves out open prices,
// which cannot be dragged to a new price.
std::vector<const TradeLineRecord*> CTradeLineOverlay::LinesAt(int x, int y, bool withOpenLines) const
{
    std::vector<const TradeLineRecord*> found;
    // PtInRect leaves out the right and bottom edges; the second test lets points on them through.
    if (!m_clip.PtInRect(CPoint(x, y)) && !(x == m_clip.right || y == m_clip.bottom)) {
        return found;
    }
    for (const TradeLineRecord& record : m_lines.Records()) {
        int visible = 0;
        // A line that has gone out of view still holds the row of its last paint, so visibility is
        // checked anew before that row is trusted.
        if ((!withOpenLines && record.kind == kLinePosition) || !VisibleY(record.price, visible)) {
            continue;
        }
        if (y >= record.y1 - kHitDistance && y <= record.y1 + kHitDistance && x >= record.x1) {
            found.push_back(&record);
        }
    }
    return found;
}

// Updates the hovered icon first, then continues a label drag or a price drag, and arms the line
// under the cursor when neither is running. True tells the caller that the overlay has taken the
// move.
bool CTradeLineOverlay::OnMouseMove(int x, int y)
{
    ComputeClip();
    const TradeLineRecord* icon = HitTestLineIcon(x, y);
    const std::uint32_t hoveredId = icon != nullptr ? icon->id : 0;
    const int hoveredKind = icon != nullptr ? icon->kind : 0;
    if (hoveredId != m_hoveredId || hoveredKind != m_hoveredKind) {
        // The old icon is invalidated before the new id is stored; otherwise it would stay drawn
        // as hovered.
        ClearHover();
        m_hoveredId = hoveredId;
        m_hoveredKind = hoveredKind;
        InvalidateIcon(m_hoveredId, m_hoveredKind);
    }
    if (m_dragging && m_labelDrag) {
        // The label slides along its line with the cursor.
        if (TradeLineRecord* line = m_lines.Find(m_selected.id, m_selected.kind); line && m_clip.Width() > 0) {
            line->useRatio = 1;
            // Measured from x 0 and not from the clip's left edge, exactly as AnchorX reads it
            // back; the two must change together.
            line->labelRatio = static_cast<float>(x) / static_cast<float>(m_clip.Width());
        }
        InvalidateLines();
        return true;
    }
    if (m_dragging) {
        m_current = CPoint(x, y);
        InvalidateLines();
        return true;
    }
    // Open price lines are included here because their labels can be moved, even though their
    // price cannot.
    const std::vector<const TradeLineRecord*> hit = LinesAt(x, y, true);
    const bool wasArmed = m_armed;
    const TradeLineRecord before = m_selected;
    m_armed = !hit.empty();
    if (m_armed) {
        // Takes the first match in list order; PickLineAt settles overlaps at the click. The copy
        // also remembers the label's place before a drag, which OnRButtonUp restores.
        m_selected = *hit.front();
    }
    const bool sameLine = m_selected.id == before.id && m_selected.kind == before.kind;
    if (m_armed != wasArmed || (m_armed && !sameLine)) {
        InvalidateLines(); // the handles follow the armed line
    }
    m_overHandle = m_armed && OnHandle(x, y);
    UpdateToolTip(m_armed, x, y);
    return m_armed;
}

// Returns false where the overlay has no cursor of its own, which includes an open price line away
// from its handles, so the caller can choose one.
bool CTradeLineOverlay::OnSetCursor() const
{
    if ((m_dragging && m_labelDrag) || (!m_dragging && m_overHandle)) {
        SetCursor(pxr9::drawing::ChartCursor(L"DealLine/hselect.cur", IDC_SIZEWE));
    } else if (m_dragging) {
        SetCursor(pxr9::drawing::ChartCursor(L"DealLine/hmove.cur", IDC_SIZENS));
    } else if (m_armed && m_selected.kind != kLinePosition) {
        SetCursor(pxr9::drawing::ChartCursor(L"DealLine/hover.cur", IDC_HAND));
    } else {
        return false;
    }
    return true;
}

// The tip is touched just when its text changes, to avoid resetting it at every mouse move. Its
// rectangle therefore stays around the point where that text was first asked for: 200 to 400 by
// 100 to 300 for a move at (300, 200). With nothing to say, the text and the rectangle are both
// empty.
void CTradeLineOverlay::UpdateToolTip(bool show, int x, int y)
{
    CVirtualScreen* screen = m_window.GetScreen();
    if (m_toolTip == nullptr || m_toolTip->GetSafeHwnd() == nullptr || screen == nullptr) {
        return;
    }
    CString text;
    CRect rect;
    if (show && m_clip.PtInRect(CPoint(x, y))) {
        const bool onHandle = OnHandle(x, y);
        if (onHandle || m_selected.kind != kLinePosition) {
            text = LoadLangText(onHandle ? kMoveLabelTip : kDragLineTip);
            const CPoint centre = screen->ChildToClient(&m_window, x, y);
            rect = CRect(centre.x - kTipReach, centre.y - kTipReach, centre.x + kTipReach, centre.y + kTipReach);
        }
    }
    if (text == m_tipText) {
        return;
    }
    m_tipText = text;
    m_toolTip->UpdateTipText(text, screen, 1);
    m_toolTip->SetToolRect(screen, 1, &rect);
}

// With fewer than two draggable lines under the click the armed line stands and the answer is
// true. False means the menu was dismissed and no drag should start.
bool CTradeLineOverlay::PickLineAt(int x, int y)
{
    std::vector<TradeLineRecord> candidates;
    for (const TradeLineRecord* record : LinesAt(x, y, false)) {
        // Copied out of the list, since the menu runs a message loop during which trade events may
        // change the records.
        candidates.push_back(*record);
    }
    if (candidates.size() < 2) {
        return true;
    }
    CMenu menu;
    menu.CreatePopupMenu();
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        menu.AppendMenu(MF_STRING, i + 1, PickMenuItemText(candidates[i]));
    }
    const UINT chosen = TrackMenu(menu, x, y);
    if (chosen < 1 || chosen > candidates.size()) {
        return false;
    }
    m_selected = candidates[chosen - 1];
    return true;
}

// Uses the label rectangles of the last paint, and the visibility check rules out rectangles left
// behind by lines no longer in view.
const TradeLineRecord* CTradeLineOverlay::HitTestLineIcon(int x, int y) const
{
    for (const TradeLineRecord& record : m_lines.Records()) {
        const CRect icon = IconRect(CRect(record.labelLeft, record.labelTop, record.labelRight, record.labelBottom));
        int visible = 0;
        if (VisibleY(record.price, visible) && icon.PtInRect(CPoint(x, y))) {
            return &record;
        }
    }
    return nullptr;
}

// Builds the three label places with the current one ticked. Both ids and texts follow from the
// place: middle is command 5 with text 26844.
void CTradeLineOverlay::FillLabelPlaces(CMenu& places, int current)
{
    places.CreatePopupMenu();
    for (int place = kLabelLeft; place <= kLabelRight; ++place) {
        places.AppendMenu(MF_STRING | (place == current ? MF_CHECKED : 0), kMenuLabelLeft + place,
                          LoadLangText(kLabelLeftText + 4 * static_cast<UINT>(place)));
    }
}

// Shows the menu and returns the chosen command, or 0 when it is dismissed. The choice comes back
// as the return value, without a WM_COMMAND to the owner.
UINT CTradeLineOverlay::TrackMenu(CMenu& menu, int x, int y) const
{
    // (x, y) is a point of the chart, which lies below the page's title bar when that shows.
    CPoint screen(x, y);
    if (const CVirtualScreen* host = m_window.GetScreen(); host != nullptr && host->GetSafeHwnd() != nullptr) {
        screen = host->ChildToScreen(&m_window, screen);
    } else if (m_menuOwner != nullptr) {
        m_menuOwner->ClientToScreen(&screen);
    }
    return static_cast<UINT>(
        menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RETURNCMD | TPM_NONOTIFY, screen.x, screen.y, m_menuOwner));
}

AverageLineRecord* CTradeLineOverlay::HitTestAverageIcon(int x, int y)
{
    if (!m_switches.dealAverageLines) {
        return nullptr;
    }
    // Buy is tested first because it is painted last and lies on top.
    for (AverageLineRecord* record : {&m_lines.BuyAverage(), &m_lines.SellAverage()}) {
        const CRect icon(record->labelLeft + 1, record->labelTop + 1, record->labelLeft + 1 + kIconWidth,
                         record->labelBottom - 1);
        int visible = 0;
        if (record->lots >= kLeastAverageLots && VisibleY(record->price, visible) && icon.PtInRect(CPoint(x, y))) {
            return record;
        }
    }
    return nullptr;
}

void CTradeLineOverlay::ShowAverageMenu(AverageLineRecord& record)
{
    CMenu places;
    FillLabelPlaces(places, record.labelPosition);
    const UINT chosen = TrackMenu(places, record.labelLeft + 1, record.labelBottom);
    if (chosen >= kMenuLabelLeft && chosen <= kMenuLabelLeft + kLabelRight) {
        record.labelPosition = static_cast<int>(chosen - kMenuLabelLeft);
        // AnchorX prefers a dragged ratio to the named place, so the ratio must be switched off
        // for the choice to show.
        record.useRatio = 0;
        InvalidateLines();
    }
}

// Offers closing or cancelling just for the open line itself; stop-loss and take-profit lines get
// modifying and the label places. The caller passes a copy, because the list may change while the
// menu is up.
void CTradeLineOverlay::ShowLineMenu(const TradeLineRecord& record)
{
    CMenu menu;
    menu.CreatePopupMenu();
    if (record.kind == kLineOrder) {
        menu.AppendMenu(MF_STRING, kMenuCloseOrCancel, LoadLangText(kCancelOrderText));
    } else if (record.kind == kLinePosition) {
        menu.AppendMenu(MF_STRING, kMenuCloseOrCancel, LoadLangText(kClosePositionText));
    }
    menu.AppendMenu(MF_STRING, kMenuModify, LoadLangText(kModifyText));
    CMenu places;
    FillLabelPlaces(places, record.labelPosition);
    // The parent menu takes ownership of the submenu and destroys it with itself. Detach keeps
    // `places` from destroying it a second time.
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(places.Detach()), LoadLangText(kLabelPlaceText));
    const UINT chosen = TrackMenu(menu, record.labelLeft + 1, record.labelBottom);
    // The menu may have run a message loop: act on the line as it is now, if it still exists.
    const std::uint32_t id = record.id;
    const int kind = record.kind;
    if (chosen >= kMenuLabelLeft && chosen <= kMenuLabelLeft + kLabelRight) {
        if (TradeLineRecord* line = m_lines.Find(id, kind)) {
            line->labelPosition = static_cast<int>(chosen - kMenuLabelLeft);
            line->useRatio = 0;
        }
        InvalidateLines();
    } else if (chosen == kMenuCloseOrCancel && m_actions != nullptr) {
        m_actions->CloseOrCancelFromChart(m_window.GetCodeId(), id, kind);
    } else if (chosen == kMenuModify && m_actions != nullptr) {
        m_actions->ModifyFromChart(m_window.GetCodeId(), id, kind);
    }
}

// A drag runs from click to click, not with the button held: the first click picks the line up and
// the second drops it. With no line armed, the click goes to the settings icons instead. False
// leaves the click to the chart.
bool CTradeLineOverlay::OnLButtonDown(int x, int y)
{
    if (!m_armed) {
        if (const TradeLineRecord* icon = HitTestLineIcon(x, y)) {
            const TradeLineRecord line = *icon; // the menu may change the list
            ShowLineMenu(line);
            return true;
        }
        if (AverageLineRecord* average = HitTestAverageIcon(x, y)) {
            ShowAverageMenu(*average);
            return true;
        }
        return false;
    }
    // An even count means nothing is in hand yet, so this click starts a drag.
    if (m_clickCount % 2 == 0) {
        m_click = m_current = CPoint(x, y);
        // Starting click: several lines under it are told apart here, once; the drop then applies
        // to the line being dragged, whatever lies under the dropping click.
        if (!PickLineAt(x, y)) {
            EndAction();
            return true;
        }
        // Tested after PickLineAt, which may have selected another line with its handles
        // elsewhere.
        m_labelDrag = OnHandle(x, y);
        if (!m_labelDrag && m_selected.kind == kLinePosition) {
            return true; // an open price cannot be moved
        }
        ++m_clickCount;
        m_dragging = true;
        UpdateToolTip(false, x, y);
        // Comes last, because the held area depends on the selected line and on whether its label
        // is being dragged.
        HoldPointer();
        return true;
    }
    ++m_clickCount;
    if (m_labelDrag) {
        // The label stays where it was dropped, also through later updates of its line.
        if (TradeLineRecord* line = m_lines.Find(m_selected.id, m_selected.kind); line && m_clip.Width() > 0) {
            line->useRatio = 1;
            line->labelRatio = static_cast<float>(x) / static_cast<float>(m_clip.Width());
        }
        EndAction();
        InvalidateLines();
        return true;
    }
    // The dropped row's price, to the symbol's digits.
    const double raw = m_window.YToPrice(y);
    // With 2 digits, 1.23456 becomes 123.456, is rounded to 123 and comes back as 1.23.
    const double scale = std::pow(10.0, m_window.GetDigits());
    const double price = std::round(raw * scale) / scale;
    const TradeLineRecord dropped = m_selected;
    // The drag is over and the pointer released before the new price is handed on, so whatever the
    // receiver opens finds the mouse free. The line itself is not moved here; the list changes
    // through Reload or a trade event.
    EndAction();
    if (m_actions != nullptr) {
        m_actions->ApplyDraggedPrice(m_window.GetCodeId(), dropped.id, dropped.kind, price);
    }
    return true;
}

// Calls off a drag, or disarms a line that is not being dragged. Without an armed line it returns
// false and the click is left to the chart.
bool CTradeLineOverlay::OnRButtonUp()
{
    if (!m_armed) {
        return false;
    }
    if (m_labelDrag) {
        // The label goes back where it was before the drag.
        if (TradeLineRecord* line = m_lines.Find(m_selected.id, m_selected.kind)) {
            line->useRatio = m_selected.useRatio;
            line->labelRatio = m_selected.labelRatio;
        }
    }
    EndAction();
    InvalidateLines();
    return true;
}

void CTradeLineOverlay::OnMouseEnter()
{
    // The confinement is shared by all programs and may have been replaced while the pointer was
    // elsewhere, so it is set again.
    if (m_dragging) {
        HoldPointer();
    }
}

// Confines the pointer to the plotting area during a price drag. For a label drag the area shrinks
// to one pixel row, so the cursor can just slide along the line: a clip from 0 to 739 leaves 100
// to 639.
void CTradeLineOverlay::HoldPointer() const
{
    CVirtualScreen* screen = m_window.GetScreen();
    if (screen == nullptr || screen->GetSafeHwnd() == nullptr) {
        return;
    }
    CRect held = m_clip;
    if (m_labelDrag) {
        held = CRect(m_clip.left + kLabelDragInset, m_selected.y1, m_clip.right - kLabelDragInset, m_selected.y1 + 1);
    }
    const CRect onScreen = screen->ChildToScreen(&m_window, held);
    ClipCursor(&onScreen);
}

// Returns to the idle state and may be called when nothing is running. It repaints and frees the
// pointer just after a drag; callers that disarm a line otherwise have to invalidate themselves.
// m_selected keeps its last value.
void CTradeLineOverlay::EndAction()
{
    if (m_dragging) {
        InvalidateLines();
        ClipCursor(nullptr);
    }
    m_dragging = false;
    m_labelDrag = false;
    m_overHandle = false;
    m_armed = false;
    m_clickCount = 0; // the next click on a line starts a drag
}

void CTradeLineOverlay::InvalidateLines() const
{
    m_window.InvalidateTradeLines();
}

void CTradeLineOverlay::ClearHover()
{
    const std::uint32_t id = m_hoveredId;
    const int kind = m_hoveredKind;
    // Cleared before the invalidation, so the repaint already sees the icon as not hovered.
    m_hoveredId = 0;
    m_hoveredKind = 0;
    InvalidateIcon(id, kind);
}

// Repaints one icon instead of all the lines. Id 0 stands for no icon, and a line that has left
// the list in the meantime is skipped.
void CTradeLineOverlay::InvalidateIcon(std::uint32_t id, int kind)
{
    const TradeLineRecord* record = id != 0 ? m_lines.Find(id, kind) : nullptr;
    CVirtualScreen* screen = m_window.GetScreen();
    if (record == nullptr || screen == nullptr) {
        return;
    }
    const CRect icon = IconRect(CRect(record->labelLeft, record->labelTop, record->labelRight, record->labelBottom));
    screen->InvalidateChild(1, &m_window, &icon);
}

} // namespace pxr9::kline
