#pragma once
// CDlgFlashTradeShow: the small popup of a one-click (flash) market order. The main trading dialog
// builds the order and asks Submit whether it may send it; the popup then shows the order while
// it is out (a progress text cycling on its button), and afterwards what became of it: the filled
// position, the server's refusal with its text, or a time-out notice when no answer came within
// 60 seconds. When the trade link drops while the order is out, the wait ends at once on the
// lost-link notice (the answer may never come on the new connection). A late answer still replaces
// either notice, so the trader always sees what the broker did. The popup itself never sends
// anything.
//
// Created hidden by the trade windows object (tradelists/TradeListWindows) with the trading
// dialog's windows and kept for their whole life; the command dispatch reaches it through
// IOrderWindows (SetAnsweredOrder, WaitingOrder, ShowDealResult). UI thread only.

#include "outside/qkconnect/OrderRecords.h"
#include "outside/qkconnect/PositionRow.h"
#include "orders/BindBankCheck.h"
#include "platform/gui/Bitmap.h"
#include "platform/gui/Font.h"
#include "trading/OrderWindows.h"
#include "ui/BaseSkinDialog.h"
#include "ui/PngButtonEx.h"

#include <memory>
#include <optional>
#include <vector>

class CDlgFlashTradeShow final : public IBaseSkinDialog
{
public:
    static constexpr UINT kTemplateId = 504;
    static constexpr UINT kButtonId = 4058;
    // Posted by the popup's button to the popup (wParam the button id).
    static constexpr UINT WM_FLASH_BUTTON = WM_USER + 111;
    static constexpr UINT_PTR kProgressTimer = 204;
    static constexpr UINT_PTR kAnswerTimer = 100;
    static constexpr UINT kAnswerTimeoutMs = 60000;
    // The result of an order that got no answer in time.
    static constexpr int kResultTimedOut = -2;
    static constexpr CSize kSize{441, 260};
    static constexpr CSize kTimedOutSize{441, 350};

    // What the popup shows.
    enum class View
    {
        Waiting,
        Filled,
        TimedOut,
        Refused,
    };

    CDlgFlashTradeShow();
    ~CDlgFlashTradeShow() override;
    CDlgFlashTradeShow(const CDlgFlashTradeShow&) = delete;
    CDlgFlashTradeShow& operator=(const CDlgFlashTradeShow&) = delete;

    // Creates the window hidden, owned by `parent` (may be null).
    BOOL CreateHidden(CWnd* parent);

    // The order is about to be sent: 1 when the caller may send it (the popup now shows it and
    // waits), 0 when an earlier order still waits (that popup is raised instead).
    int Submit(const PXR9_DATA_ORDER& order);
    // The outcome: the filled position (row, 0), the server's result code (null, code) or the
    // time-out (null, kResultTimedOut). Shows and raises the popup and plays the deal sound.
    void ShowDealResult(const PXR9_CHICANG_INDENT* row, int result);
    // The session resets: the popup hides; an order still out ends its wait (its time-out stops;
    // the order it follows stays followed, so a late answer still shows) and true is returned.
    bool EndWaitOnReset();
    // The server's copy of the order (its number and the position it opened).
    void SetAnsweredOrder(const PXR9_DATA_ORDER& order);
    // The answered order's number and position while the popup follows one.
    [[nodiscard]] std::optional<pxr9::trading::WaitingOrder> FollowedOrder() const;

    void ApplyLanguage();
    void ApplySkin();

    [[nodiscard]] bool IsWaiting() const { return m_waiting; }
    [[nodiscard]] int GetResult() const { return m_result; }
    [[nodiscard]] View GetView() const;
    [[nodiscard]] const PXR9_CHICANG_INDENT& GetRow() const { return m_row; }
    [[nodiscard]] const PXR9_DATA_ORDER& GetSubmittedOrder() const { return m_submitted; }
    [[nodiscard]] CString GetButtonText() const;
    // The lines the current view shows, top to bottom (titles, order line, texts).
    [[nodiscard]] std::vector<CString> ShownLines() const;

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    void OnDestroy() override;
    void OnShowWindow(BOOL bShow, UINT nStatus) override;
    void OnPaint() override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnTimer(UINT_PTR nIDEvent) override;
    // Enter never closes the popup; the button and the close box do.
    void OnOK() override {}

private:
    struct Line
    {
        CString text;
        CRect rect;
        CFont* font = nullptr;
        COLORREF colour = 0;
        UINT format = 0;
    };
    struct Layout
    {
        CBitmap* icon = nullptr;
        CPoint iconAt;
        std::vector<Line> lines;
        std::vector<int> separators; // y of each separator line
    };

    // An order was submitted and its answer is still awaited.
    [[nodiscard]] bool IsOrderOut() const;
    void OnButton();
    // The progress texts stop: the button reads OK again and the shared cycle starts from its
    // first text for the next waiting window.
    void StopProgress();
    // The button, centred 48 pixels above the bottom.
    void PlaceButton();
    void OnProgressTick();
    void TakeProduct(const std::string& tradeName);
    // The fill as the broker's copy of the order tells it, until its position arrives.
    void TakeAnsweredOrder();
    void ShowCentred();
    void SaveOrderDefaults() const;
    [[nodiscard]] Layout BuildLayout() const;
    void AddWaitingLines(Layout& layout, int x, int top, int right) const;
    void AddFilledLines(Layout& layout, int x, int top, int right) const;
    // The time-out and lost-link notices: their title and warning, then the help texts.
    void AddNoAnswerLines(Layout& layout, int x, int top, int right, UINT titleText, UINT warningText) const;
    void AddRefusedLines(Layout& layout, int x, int top, int right) const;
    [[nodiscard]] CString OrderLine(std::uint8_t direction, double lots, double price) const;

    PXR9_CHICANG_INDENT m_row{};
    PXR9_DATA_ORDER m_answered{};
    PXR9_DATA_ORDER m_submitted{};
    CString m_displayName;
    int m_digits = 2;
    int m_result = 0;
    bool m_success = false;
    bool m_waiting = true;
    bool m_orderOut = false; // a submitted order's answer is awaited, shown or hidden

    // Painting selects them into a DC, which the layout (built in const members) hands over.
    mutable CFont m_titleFont;  // 14 pixels bold
    mutable CFont m_lineFont;   // 14 pixels
    mutable CFont m_smallFont;  // 12 pixels
    mutable CFont m_detailFont; // 12 pixels, the time-out help
    std::unique_ptr<CBitmap> m_filledIcon;
    std::unique_ptr<CBitmap> m_refusedIcon;
    std::unique_ptr<CBitmap> m_waitingIcon;
    CPngButtonEx m_button;
    // The bank-binding reminder when the popup is shown.
    pxr9::orders::BindBankCheck m_bindBankCheck{*this, [this] { IBaseSkinDialog::OnCancel(); }};
};
