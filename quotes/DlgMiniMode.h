#pragma once
// CDlgMiniMode: the compact, always-on-top window the user can switch to instead of the main
// frame. A 32-pixel title bar with the brand's title and buttons (close, minimise, back to the
// main frame, positions panel), an account summary of three or eight rows with its mask, deposit
// and expand buttons, the grid of the main watch-list block's products (sell, buy, spread; a click
// on a price opens the order window for that side) and the product chooser's button at the
// bottom. The trading module creates it once, hidden; the hand-over hides the main frame while it
// shows. The account figures come from the trade store; the margin warning sounds once each time
// equity falls to the account's warning level. Dragged against a screen edge it docks there and
// slides out of sight while the mouse is away (MiniModeDock). UI thread only: the stores reach it by posted
// WM_DATA_NOTIFY messages.

#include "quotes/logic/MiniAccount.h"
#include "quotes/logic/MiniColumns.h"
#include "quotes/logic/MiniDock.h"
#include "quotes/logic/QuoteHelpers.h"

#include "marketdata/DataRequestInfo.h"
#include "marketdata/MarketItem.h"
#include "platform/gui/Bitmap.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/Font.h"
#include "trading/session/MiniModeLink.h"
#include "ui/PngButtonEx.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class CGridCtrl;

class CDlgMiniMode final : public CDialog, public pxr9::trading::session::IMiniModeWindow
{
public:
    static constexpr UINT kTemplateId = 630;
    static constexpr UINT kGridId = 6003;
    // The buttons post these to the window (wParam the button's id).
    static constexpr UINT WM_MINI_CLOSE = WM_USER + 2101;
    static constexpr UINT WM_MINI_MINIMIZE = WM_USER + 2102;
    static constexpr UINT WM_MINI_BACK = WM_USER + 2103;
    static constexpr UINT WM_MINI_MASK = WM_USER + 2104;
    static constexpr UINT WM_MINI_DEPOSIT = WM_USER + 2105;
    static constexpr UINT WM_MINI_CHEVRON = WM_USER + 2106;
    static constexpr UINT WM_MINI_PRODUCTS = WM_USER + 2107;
    static constexpr UINT WM_MINI_POSITIONS = WM_USER + 2108;
    static constexpr int kTitleHeight = 32;
    static constexpr int kCollapsedGridTop = 107;
    static constexpr int kExpandedGridTop = 227;

    // Plays the margin warning (the system's beep unless a test hands in its own).
    using WarningSound = std::function<void()>;

    CDlgMiniMode();
    ~CDlgMiniMode() override;
    CDlgMiniMode(const CDlgMiniMode&) = delete;
    CDlgMiniMode& operator=(const CDlgMiniMode&) = delete;

    // Creates the window hidden, owned by the terminal's main window, which it hands over with.
    BOOL CreateHidden(CWnd* mainWindow);

    // IMiniModeWindow
    void ShowMiniWindow(int show) override;
    void OnDataUpdate(int kind, LPARAM param) override;
    void NotifySwitchAccount() override;
    void ApplyStyle() override;
    void RefreshAccount() override;
    void ShowWithoutHandOver(bool show) override;

    // Rebuilds the grid from the main watch-list block (the products with a quote first, then those
    // still without one, whose prices read "---" until their quote arrives) and renews the window's
    // subscription to every listed product.
    void RefreshCustomProductList();
    // Refreshes the grid row of one code from the quote store.
    void UpdateProductRow(int codeId);
    void ToggleAccountHide();
    void ToggleAccountPanel();
    // What plays the margin warning (the program's trade sound "sound/margin_warn.wav"); none: silent.
    void SetWarningSound(WarningSound sound) { m_warningSound = std::move(sound); }
    // Shows the optional columns the switches turn on (after the four standard ones).
    void SetupColumns(const pxr9::quotes::MiniColumnSwitches& on);
    [[nodiscard]] const std::vector<int>& GetOptionalColumns() const { return m_optionalColumns; }

    [[nodiscard]] const pxr9::quotes::MiniAccountFigures& GetFigures() const { return m_figures; }
    [[nodiscard]] bool IsExpanded() const { return m_expanded; }
    [[nodiscard]] bool AreAmountsHidden() const { return m_amountsHidden; }
    [[nodiscard]] CGridCtrl& GetGrid() { return *m_grid; }
    [[nodiscard]] const std::vector<int>& GetCodes() const { return m_codes; }
    [[nodiscard]] int GridTop() const { return m_expanded ? kExpandedGridTop : kCollapsedGridTop; }
    [[nodiscard]] const pxr9::quotes::MiniModeDock& GetDock() const { return m_dock; }

    // The docking timers: the poll of the mouse while shown out of a dock, and the slide steps.
    static constexpr UINT_PTR kDockPollTimer = 1;
    static constexpr UINT_PTR kDockSlideTimer = 2;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}     // Enter does not close the window
    void OnCancel() override {} // nor does Escape
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnClose() override;
    LRESULT OnNcHitTest(CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnTimer(UINT_PTR nIDEvent) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    struct StoredQuote
    {
        float sell = 0;
        float buy = 0;
    };
    enum class RowRefresh
    {
        Full,   // a price that did not move shows its remembered direction, else grey
        Update, // a price that did not move keeps the colour its cell has
    };

    void MapButtonMessages();
    void MapDockMessages();
    void ApplyDockTimers(const pxr9::quotes::MiniModeDock::Timers& timers);
    void CreateButtons();
    void ShowTitle();
    void MakeButton(CPngButtonEx& button, const CString& text, UINT id, UINT message);
    void SetupGrid();
    // The logged-in account's column switches, when the grid does not show them yet.
    void LoadColumnSwitches();
    void ShowColumns(const std::vector<int>& columns);
    void LayoutControls();
    void RegisterWithStores();
    void UnregisterFromStores();
    void ReleaseSubscription();
    // The quotes move the floating profit: the figures follow it (the account pane's refresh).
    void RefreshAccountWhenProfitMoved();
    void HandOver(int show);
    void BackToMainFrame();
    void FillRow(int row, const MarketItem& item, RowRefresh refresh);
    void FillPriceCell(int row, int column, int codeId, int digits, float price, float stored, RowRefresh refresh);
    void FillOptionalCell(int row, int column, int columnId, const MarketItem& item, int digits);
    void SetHeaderTexts();
    void ShowColumnMenu();
    // The code of the focused data row; 0 without one.
    [[nodiscard]] int FocusedCode() const;
    void OpenOrderForCell(int row, int column);
    void DrawAccountPanel(CDC& dc, const CRect& client);
    [[nodiscard]] CString DepositCaption() const;

    CWnd* m_mainWindow = nullptr;
    std::unique_ptr<CGridCtrl> m_grid;
    CPngButtonEx m_closeButton;
    CPngButtonEx m_minimizeButton;
    CPngButtonEx m_backButton;
    CPngButtonEx m_positionsButton;
    CPngButtonEx m_maskButton;
    CPngButtonEx m_depositButton;
    CPngButtonEx m_chevronButton;
    CPngButtonEx m_productsButton;
    CFont m_titleFont;  // A: title text, grid header
    CFont m_labelFont;  // B: account labels
    CFont m_valueFont;  // C: account values
    CFont m_rowFont;    // D: grid rows
    CFont m_buttonFont; // the title-bar glyphs
    // The brand's logo of the current style, painted at the title bar's left (loaded by ApplyStyle);
    // the title text shows instead only when the brand switches the logo off.
    std::unique_ptr<CBitmap> m_logo;
    bool m_showLogo = true;

    bool m_expanded = true;
    bool m_amountsHidden = false;
    bool m_handedOverOnce = false;
    pxr9::quotes::MiniAccountFigures m_figures;
    pxr9::quotes::CMarginWarning m_marginWarning;
    double m_profitShown = 0;
    WarningSound m_warningSound;

    // The codes of the rows in row order (also the window's share of the subscription), the quote
    // each row shows (compared with the next one of its code) and the last move of each code's
    // prices, kept per code for as long as the window lives.
    std::vector<int> m_codes;
    std::vector<int> m_optionalColumns;  // column ids after the four standard columns
    std::optional<CString> m_columnsDir; // the user folder the column switches were read from
    std::unordered_map<int, StoredQuote> m_storedQuotes;
    std::unordered_map<int, pxr9::quotes::PriceDirection> m_directions;
    MarketItemList m_rows;
    DataRequestInfo m_requestSlot;
    pxr9::quotes::MiniModeDock m_dock;
};
