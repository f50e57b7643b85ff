#pragma once
// CDlgOdd: the order dialog of the trading terminal. It places a new market order, places a new
// pending order (buy/sell limit, buy/sell stop) and modifies an existing pending order. The trade
// windows object (tradelists/TradeListWindows) creates it once, hidden, with the trading dialog's
// host as parent, and afterwards only prepares, shows and hides it: SetSymbol for a new order,
// SetOrder for a modification. Its logic lives in OrderDialogModel; the window holds the items
// (edits, combo boxes, radios, check boxes, buttons), paints the header tabs, the entry panels and
// the result pages, and turns clicks, keys and timers into model calls.
//
// Data: quotes arrive by RefreshQuote, answers by OnMarketOrderSuccess / OnPendOrderSuccess, both
// called by the trading session on the UI thread. Requests go out through the session's gateway
// link (ITradeDialogSession). Timers: 100 the 60-second answer time-out, 204 the 300 ms progress
// text, 101 the focus, 2000 the held spin part. UI thread only.

#include "orders/BindBankCheck.h"
#include "orders/OrderDialogModel.h"
#include "marketdata/QuoteSubscription.h"
#include "orders/TickArrows.h"
#include "orders/TradeDialogDrawing.h"
#include "orders/TradeDialogSession.h"
#include "orders/TradeSound.h"
#include "outside/widgetry/TradeComboboxEx.h"
#include "outside/widgetry/TradeEdit2.h"
#include "platform/gui/Font.h"
#include "platform/gui/ImageList.h"
#include "ui/BaseSkinDialog.h"
#include "ui/MySkinCheckBox.h"
#include "ui/MySkinRadioButton.h"
#include "ui/PngButtonEx.h"

#include <array>
#include <optional>

class CDC;

class CDlgOdd final : public IBaseSkinDialog
{
public:
    static constexpr UINT kTemplateId = 1657;

    // Item ids.
    static constexpr UINT kPriceEditId = 1557;
    static constexpr UINT kLotsEditId = 1338;
    static constexpr UINT kStopLossEditId = 4050;
    static constexpr UINT kTakeProfitEditId = 4051;
    static constexpr UINT kPendingKindComboId = 1118;
    static constexpr UINT kProductComboId = 1119;
    static constexpr UINT kExpiryComboId = 1120;
    static constexpr UINT kSubmitButtonId = 1362;
    static constexpr UINT kCloseButtonId = 1363;
    static constexpr UINT kExpandButtonId = 3001;
    static constexpr UINT kFirstQuickLotId = 9001;
    static constexpr UINT kStopLossCheckId = 8001;
    static constexpr UINT kTakeProfitCheckId = 8002;
    static constexpr UINT kPointsCheckId = 2233;
    static constexpr UINT kSellRadioId = 2201;
    static constexpr UINT kBuyRadioId = 2202;
    static constexpr UINT kKind3RadioId = 2203;
    static constexpr UINT kKind2RadioId = 2204;
    static constexpr UINT kKind1RadioId = 2205;
    static constexpr UINT kKind0RadioId = 2206;

    // What the items post to the dialog (wParam the item's id or 0, lParam 0), UI thread.
    static constexpr UINT WM_ODD_SUBMIT = WM_USER + 111;
    static constexpr UINT WM_ODD_CLOSE = WM_USER + 112;
    static constexpr UINT WM_ODD_SET_BUY = WM_USER + 201;
    static constexpr UINT WM_ODD_SET_SELL = WM_USER + 202;
    static constexpr UINT WM_ODD_BUY_RADIO = WM_USER + 221;
    static constexpr UINT WM_ODD_SELL_RADIO = WM_USER + 222;
    static constexpr UINT WM_ODD_STOP_LOSS_CHECK = WM_USER + 223;
    static constexpr UINT WM_ODD_TAKE_PROFIT_CHECK = WM_USER + 224;
    static constexpr UINT WM_ODD_POINTS_CHECK = WM_USER + 225;
    static constexpr UINT WM_ODD_EXPAND = WM_USER + 226;
    static constexpr UINT WM_ODD_KIND2_RADIO = WM_USER + 227;
    static constexpr UINT WM_ODD_KIND3_RADIO = WM_USER + 228;
    static constexpr UINT WM_ODD_KIND0_RADIO = WM_USER + 229;
    static constexpr UINT WM_ODD_KIND1_RADIO = WM_USER + 230;
    static constexpr UINT WM_ODD_RESULT = WM_USER + 501;
    static constexpr UINT WM_ODD_LATE_NOTICE = WM_USER + 503;     // the dialog to itself: a late answer
    static constexpr UINT WM_ODD_FIRST_QUICK_LOT = WM_USER + 601; // to +605

    static constexpr UINT_PTR kTimeOutTimer = 100;
    static constexpr UINT_PTR kFocusTimer = 101;
    static constexpr UINT_PTR kProgressTimer = 204;
    static constexpr UINT_PTR kRepeatTimer = 2000;
    static constexpr UINT kAnswerTimeOutMs = 60000;

    // Dialog sizes with the stop-loss/take-profit section closed and open.
    static constexpr int kWidth = 432;
    static constexpr int kCollapsedHeight = 320;
    static constexpr int kExpandedHeight = 465;

    // The dialog reaches the trading session through `session`, which must outlive it.
    explicit CDlgOdd(pxr9::orders::ITradeDialogSession& session);
    ~CDlgOdd() override;

    // Creates the hidden window as a child-less pop-up owned by the parent.
    BOOL CreateHidden(CWnd* parent);
    // Replaces how the dialog reaches the trading session (default: the trade module).

    // A new order for the product and direction, shown; 0 when a request is waiting (or no
    // parameter).
    int SetSymbol(const pxr9::trading::session::OrderWndParam* param);
    // Modify mode for the order: -1 an order picked from a list, 4 to 6 a dragged line's price,
    // stop-loss or take-profit (the working copy keeps its previous value of that field). Shown.
    void SetOrder(const PXR9_DATA_ORDER* order, int mode);
    // The price edit gets the focus shortly (after the window is shown).
    void StartFocusTimer();
    // Reloads every text (language change).
    void UpdateCaption();
    // After the product list is refilled: the dialog's product selected again, or the first item
    // when the dialog has none yet.
    void SelectListedProduct();
    // Colours and skins of the current theme.
    void ApplyTheme();
    // The product list is emptied (account switch) and refilled on the next use.
    void ClearProducts();
    // Hides the dialog while the trader is filling it in (an account switch starts: what was typed
    // for the old account must not go out on the new one); a dialog waiting for its answer or
    // showing a result stays. True when it was hidden.
    bool CloseIfUnsent();
    // The session ended: the dialog hides whatever it shows; an order still out keeps its model, so
    // the answer routed to it is not lost.
    void HideAndReset();

    // Answers and data from the trading session.
    void OnMarketOrderSuccess(const PXR9_CHICANG_INDENT* row, int code);
    void OnPendOrderSuccess(const PXR9_DATA_ORDER* order, int code, int modify);
    // The failure page of a real account's "not enough money" (39): the close button opens the
    // deposit page instead of closing.
    [[nodiscard]] bool ClosesToDeposit() const;
    void SetServerCopy(const PXR9_DATA_ORDER& order) { m_model.SetServerCopy(order); }
    void RefreshQuote(const QuoteRecord& quote);
    // Whether the dialog shows the product's quote or works its margin or, while shown, its
    // stop-loss and take-profit amounts out through it.
    [[nodiscard]] bool ShowsProduct(const std::string& productName, int codeId) const;
    void UpdateMargin();

    // True while an answer must still reach the dialog (waiting, or a timed-out request).
    [[nodiscard]] bool IsRouted() const { return m_model.IsRouted(); }
    [[nodiscard]] bool IsWaiting() const { return m_model.State() == pxr9::orders::kWaiting; }
    [[nodiscard]] std::optional<pxr9::trading::WaitingOrder> WaitingOrder() const { return m_model.WaitingOrder(); }
    [[nodiscard]] const pxr9::orders::OrderDialogModel& Model() const { return m_model; }
    [[nodiscard]] double Margin() const { return m_dMargin; }
    [[nodiscard]] bool IsExpanded() const { return m_bExpanded; }
    // The progress text the result button shows while waiting.
    [[nodiscard]] CString ResultButtonText();
    // The items a trader clicks and types into.
    [[nodiscard]] CPngButtonEx& SubmitButton() { return m_btnSubmit; }
    [[nodiscard]] CPngButtonEx& CloseButton() { return m_btnClose; }
    [[nodiscard]] CPngButtonEx& ResultButton() { return m_btnResult; }
    [[nodiscard]] CTradeEdit2& LotsEdit() { return m_editLots; }
    [[nodiscard]] CTradeEdit2& PriceEdit() { return m_editPrice; }

    // The texts the last paint drew in boxes of their own, in drawing order.
    [[nodiscard]] const std::vector<pxr9::orders::ShownText>& ShownTexts() const { return m_shownTexts.Texts(); }

protected:
    BOOL OnInitDialog() override;
    // The settings, the habits and the trade store stop telling the window of changes.
    void OnDestroy() override;
    void OnOK() override;
    void OnCancel() override;
    void OnShowWindow(BOOL bShow, UINT nStatus) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnTimer(UINT_PTR nIDEvent) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    LRESULT OnNcHitTest(CPoint point) override;
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) override;

private:
    // Whether the shown dialog converts its amounts through the product's quote (its cross).
    [[nodiscard]] bool ConvertsThrough(const std::string& productName) const;
    // Set-up.
    void CreateItems();
    void MapHandlers();
    void FillExpiryCombo();
    void FillProductCombo();
    // Lists the product when it may be opened now and is not listed yet, at GetProductInsertPos.
    void AddProduct(const TradeProductPtr& product);
    // Inserts the product at its place in the list, whatever the listing rules; returns its index.
    int ListProduct(const TradeProduct& product);
    void AddProductByName(const CString& name);
    [[nodiscard]] int GetProductInsertPos(DWORD_PTR symbolId) const;
    void SelectProductInCombo();
    void LoadQuickLots();
    void ApplyRememberedInputs(bool setLots);
    void UpdateItemStates();
    void RefreshActionButtons();
    void UpdateSubmitImage();
    // Red text in the price and level edits whose value lies outside its window.
    void UpdateEditColours();
    void UpdateTitle();
    void SetStopEditLimits();
    void SetPriceEditForMode();
    void ResetLevels();
    void SetDefaultPendingPrice();
    // The market radios and the pending-kind radios show the model's direction and kind.
    void ShowDirection();
    // The order's stop-loss and take-profit in modify mode, as prices or, when the order gives
    // them in points, as points with the points box ticked.
    void ShowOrderLevels(const PXR9_DATA_ORDER& order);

    // Handlers.
    LRESULT OnSubmit();
    LRESULT OnCloseButton();
    LRESULT OnResultButton();
    void OnDirection(bool buy);
    void OnPendingKind(int kind);
    void OnLevelCheck(bool stopLoss);
    void OnPointsModeCheck();
    void OnExpand();
    void OnQuickLot(int index);
    void OnProductChanged();
    void RefreshProductFigures(const TradeProduct* product);
    // The broker changed a symbol's figures: the dialog's own product takes them again.
    void OnSymbolUpdate(DWORD_PTR symbolId);
    void OnEditChanged();
    void SwitchTab(bool pending);
    // The request an answer belongs to; a late answer's notice carries it in its wParam.
    enum class AnsweredRequest : WPARAM
    {
        kMarket,
        kPending,
        kModify,
    };
    void ShowAnswer(pxr9::orders::AnswerEffect effect, bool awaited, AnsweredRequest request);
    void StepSpin(int part);
    void StepFocusedField(bool up);
    void ShowMessage(const CString& text, UINT flags);
    void ShowLateNotice(AnsweredRequest request);

    // Inputs and their texts.
    [[nodiscard]] pxr9::orders::OrderInputs ReadInputs() const;
    [[nodiscard]] CString ItemText(const CWnd& item) const;
    [[nodiscard]] static CString FormatLots(double lots);
    void FillLevelDefault(bool stopLoss);

    // Painting and colours (DlgOddPaint.cpp); the input handlers are in DlgOddInput.cpp.
    void CalcLayout();
    void DrawTextItem(CDC& dc, const CString& text, const CRect& rect, COLORREF colour, int fontKind, bool left = true,
                      bool right = false);
    // The 14-pixel font when the text fits the width in it, else the 12-pixel one.
    [[nodiscard]] int FittingFont(CDC& dc, const CString& text, int width);
    void DrawBackground(CDC& dc);
    // The header tabs' pictures on the tab area: the active tab's on the half of the mode.
    void DrawHeaderImages(CDC& dc, const CRect& tabArea);
    void DrawHeaderTabs(CDC& dc, const CRect& rect);
    void DrawProductLabel(CDC& dc);
    void DrawMarketPanel(CDC& dc);
    void DrawPendingPanel(CDC& dc);
    void DrawLevelSection(CDC& dc);
    void DrawLevelTexts(CDC& dc, bool stopLoss, int top);
    void DrawSuccessPage(CDC& dc);
    void DrawFailurePage(CDC& dc);
    // The no-answer page's help block from (80, 80), pieces in the interface language.
    void DrawTimeoutHelp(CDC& dc);
    void DrawMarginLine(CDC& dc, const CRect& label, const CRect& value);
    void DrawLotsRow(CDC& dc);
    [[nodiscard]] int HitTest(CPoint point) const;

    pxr9::orders::OrderDialogModel m_model;
    pxr9::orders::ITradeDialogSession& m_session;

    bool m_bExpanded = false;
    bool m_bRepeatActive = false;
    int m_nHover = -1;
    double m_dMargin = 0;
    CString m_strNotSet;

    CTradeEdit2 m_editPrice;
    CTradeEdit2 m_editLots;
    CTradeEdit2 m_editStopLoss;
    CTradeEdit2 m_editTakeProfit;
    CTradeComboboxEx m_comboPendingKind;
    CTradeComboboxEx m_comboProduct;
    CTradeComboboxEx m_comboExpiry;
    CPngButtonEx m_btnSubmit;
    CPngButtonEx m_btnClose;
    CPngButtonEx m_btnResult;
    CPngButtonEx m_btnExpand;
    std::array<CPngButtonEx, 5> m_btnQuickLots;
    CMySkinCheckBox m_chkStopLoss;
    CMySkinCheckBox m_chkTakeProfit;
    CMySkinCheckBox m_chkPoints;
    CMySkinRadioButton m_radioSell;
    CMySkinRadioButton m_radioBuy;
    std::array<CMySkinRadioButton, 4> m_radioKinds; // by pending kind 0..3
    CImageList m_checkImages;

    CFont m_fontBold14;
    CFont m_fontBold13;
    CFont m_fontNormal14;
    CFont m_fontNormal12;
    CFont m_fontBold10;
    CFont m_fontNormal13;

    // Layout rectangles (client coordinates), from CalcLayout.
    CRect m_rcTabs;
    std::array<CRect, 8> m_rcSpin;
    CRect m_rcSlLimit, m_rcTpLimit, m_rcPlLabel, m_rcPlValues;
    pxr9::orders::ShownTextLog m_shownTexts;
    // The live quotes of the dialog's product while it is shown.
    pxr9::marketdata::QuoteSubscription m_quotes;
    pxr9::orders::TickArrows m_tickArrows;
    // The failure page's pictures: a refusal and no answer.
    std::unique_ptr<CBitmap> m_pngFailure;
    std::unique_ptr<CBitmap> m_pngTimeout;
    // The bank-binding reminder when the dialog is shown.
    pxr9::orders::BindBankCheck m_bindBankCheck{*this, [this] { OnCancel(); }};
};
