#pragma once
// CDlgOrderSpeed: the speed-order window (titled "快速处理挂单" in simplified Chinese): the
// account's pending orders, one row each, with a remove button (cancels the order after the trader
// confirmed) and an update button (opens the order in the order dialog for a change), and an OK
// button that closes the window. The rows are the trade store's pending orders, in order number
// order, read again each time the window is shown and every second while it shows; the buttons are
// drawn by the window itself.
//
// The main frame's status bar owns it (through the hook the program sets at start) and shows it
// on its speed-order command. UI thread only.

#include "orders/SpeedOrderActions.h"

#include "outside/qkconnect/OrderRecords.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/Font.h"
#include "ui/PngButtonEx.h"

#include <optional>
#include <vector>

class CDlgOrderSpeed final : public CDialog
{
public:
    static constexpr UINT kTemplateId = 1704;
    static constexpr UINT kOkId = 1;
    // Posted by the OK button to the window.
    static constexpr UINT WM_SPEED_OK = WM_USER + 111;
    static constexpr UINT_PTR kRefreshTimer = 1;
    static constexpr UINT kRefreshMs = 1000;
    static constexpr CSize kSize{700, 360};
    static constexpr int kRowHeight = 30;
    static constexpr int kHeaderTop = 10;

    // The two buttons of a row.
    enum class RowButton
    {
        Remove, // "OrderRemove"
        Update, // "OrderUpdae"
    };

    // `orderEntry` opens the order dialog for an update (may be null).
    explicit CDlgOrderSpeed(pxr9::orders::IOrderEntryActions* orderEntry);
    ~CDlgOrderSpeed() override;
    CDlgOrderSpeed(const CDlgOrderSpeed&) = delete;
    CDlgOrderSpeed& operator=(const CDlgOrderSpeed&) = delete;

    BOOL CreateHidden(CWnd* owner);
    // Reads the rows, centres the window (on the desktop when it sits at the origin), shows and
    // raises it.
    void ShowCentred();
    // Reads the store's pending orders again.
    void RefreshRows();

    [[nodiscard]] const std::vector<PXR9_DATA_ORDER>& Rows() const { return m_rows; }
    // The client rectangle of a row's button (empty for a row that is not shown).
    [[nodiscard]] CRect ButtonRect(int row, RowButton button) const;
    // What the last row action came to (none before the first).
    [[nodiscard]] std::optional<pxr9::orders::SpeedOrderActions::Result> LastResult() const { return m_lastResult; }

    BOOL OnInitDialog() override;

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
    void OnSize(UINT nType, int cx, int cy) override;
    void OnTimer(UINT_PTR nIDEvent) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) override;
    void OnShowWindow(BOOL bShow, UINT nStatus) override;
    void OnDestroy() override;
    void OnOK() override { ShowWindow(SW_HIDE); }
    void OnCancel() override { ShowWindow(SW_HIDE); }

private:
    [[nodiscard]] int VisibleRows() const;
    [[nodiscard]] int RowTop(int row) const;
    void ApplySkin();
    // The title and the OK button in the current language (the rows read theirs at each paint).
    void ApplyLanguage();

    pxr9::orders::IOrderEntryActions* m_orderEntry;
    std::vector<PXR9_DATA_ORDER> m_rows;
    int m_firstRow = 0; // the first row shown (the wheel scrolls)
    std::optional<pxr9::orders::SpeedOrderActions::Result> m_lastResult;
    CFont m_font;
    CFont m_headerFont;
    CPngButtonEx m_ok;
};
