#pragma once
// CBrasswickWnd: the trade window strip under the trading dialog's caption. It shows the
// trade-server clock and one tile per product kept in the strip; a click on a tile asks the parent
// to open the order window for that product (kOpenOrderMessage, wParam the strip's control id,
// lParam the tile's Item, valid while the message is handled). Mode 0 is the full layout (tall
// tiles), mode 1 the compact one (one text line per tile). With no tile the strip shows its
// caption. UI thread only.

#include "platform/core/Messages.h"
#include "platform/gui/Font.h"
#include "platform/gui/Wnd.h"

#include <cstdint>
#include <string>
#include <vector>

class CBrasswickWnd final : public CWnd
{
public:
    // The notification sent to the parent when a tile is clicked.
    static constexpr UINT kOpenOrderMessage = WM_USER + 111;
    static constexpr int kFullMode = 0;
    static constexpr int kCompactMode = 1;

    // A product tile.
    struct Item
    {
        std::string productName; // the trade name (system code page)
    };

    // Creates the child window, hidden; `caption` is shown while the strip holds no tile.
    BOOL Create(const CString& caption, const RECT& rect, CWnd* pParentWnd, UINT nID);
    using CWnd::Create;

    // The caption in the interface language now in use (shown while the strip holds no tile).
    void ChangeLange(const CString& caption);
    // Adds a product tile at the end; a product already in the strip is not added again.
    void AddTradeWnd(const std::string& productName);
    void RemoveAllTradeWnd();
    // Orders the tiles by product name.
    void SortAllTradeWnd();
    // kFullMode or kCompactMode; any other value counts as full.
    void SetMode(int mode);
    // The trade server's time in milliseconds since 1970 (UTC); shown as hh:mm:ss in the clock's
    // zone.
    void SetSvrTime(std::int64_t ms);
    // The hours the clock adds to UTC (the terminal's display time zone, -12 to 12), so the strip
    // shows the time the status bar shows; 0 until set.
    void SetClockZone(int hours);

    [[nodiscard]] int GetMode() const { return m_mode; }
    [[nodiscard]] const std::vector<Item>& GetItems() const { return m_items; }
    // The tile's rectangle in client coordinates; empty for an index out of range.
    [[nodiscard]] CRect GetTileRect(std::size_t index) const;
    // The clock's text and rectangle ("" before the first SetSvrTime).
    [[nodiscard]] CString GetClockText() const;
    [[nodiscard]] CRect GetClockRect() const;

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;

private:
    [[nodiscard]] int TileAt(CPoint point) const;

    std::vector<Item> m_items;
    int m_mode = kFullMode;
    std::int64_t m_serverTimeMs = -1;
    int m_clockZoneHours = 0;
    CFont m_font;
};
