#pragma once
// CDlgPingCang: the close-position dialog. It closes one open position at market, wholly or in
// part: the lots (at most the position's, a whole number of lot steps, at least the product's
// minimum unless the whole position goes) and the allowed slippage are typed, the close goes out
// through the request sender (numbered, registered, logged, sent once), and the dialog waits for
// the answer with a moving progress text and a 60-second time-out, then shows the outcome on its
// own pages (success, failure, no answer).
//
// The trade windows object creates it once, hidden, and reuses it for every close; the positions
// panel and the trading session load a position into it (LoadPositions) and show it. The session
// hands it the quotes of the products the account trades in and of the one it shows
// (RefreshPositions) and the answers (OnCloseSuccess, the server's copies of the close order,
// position and deal). While it waits, and after a time-out until the answer comes, it keeps its
// request routed even when hidden. UI thread only.

#include "orders/CloseOrderRules.h"
#include "marketdata/QuoteSubscription.h"
#include "orders/TickArrows.h"
#include "orders/TradeDialogDrawing.h"
#include "orders/TradeRequestWait.h"

#include "outside/qkconnect/OrderRecords.h"
#include "outside/qkconnect/PositionRow.h"
#include "outside/widgetry/TradeEdit2.h"
#include "platform/gui/Bitmap.h"
#include "platform/gui/Font.h"
#include "trading/OrderWindows.h"
#include "trading/QuoteRecord.h"
#include "trading/TradeProduct.h"
#include "ui/BaseSkinDialog.h"
#include "ui/MySkinRadioButton.h"
#include "ui/PngButtonEx.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace pxr9::orders {
class ITradeDialogSession;
}

class CDlgPingCang final : public IBaseSkinDialog
{
public:
    static constexpr UINT kTemplateId = 1667;
    static constexpr int kWidth = 412;
    static constexpr int kHeight = 268;
    static constexpr UINT kLotsEditId = 1338;
    static constexpr UINT kSlippageEditId = 1557;
    static constexpr UINT kSubmitId = 1364;
    static constexpr UINT kCancelId = 1365;
    static constexpr UINT kProgressId = 2011;
    static constexpr UINT kSellRadioId = 1501;
    static constexpr UINT kBuyRadioId = 1502;
    // Posted by the three buttons to the dialog (wParam the button id).
    static constexpr UINT kSubmitMessage = WM_USER + 222;
    static constexpr UINT kCancelMessage = WM_USER + 223;
    static constexpr UINT kProgressMessage = WM_USER + 228;
    static constexpr UINT_PTR kStepTimer = 2000;
    static constexpr UINT_PTR kAnswerTimer = 111;
    static constexpr UINT_PTR kProgressTimer = 304;
    // Hot areas of the painted step arrows and the bottom-right corner.
    static constexpr int kLotsUp = 101;
    static constexpr int kLotsDown = 102;
    static constexpr int kSlippageUp = 103;
    static constexpr int kSlippageDown = 104;
    static constexpr int kHotCorner = 11;

    explicit CDlgPingCang(pxr9::orders::ITradeDialogSession& session);
    ~CDlgPingCang() override;

    // Creates the hidden dialog with the parent (may be null).
    BOOL CreateHidden(CWnd* parent);

    // Loads one position row (flag forbidImmediate 0 lets a quick-close mode close at once; the
    // price stands for the quote until one arrives). Nothing while a request is pending.
    void LoadPositions(const PXR9_CHICANG_INDENT* row, int unused, int forbidImmediate, double price);
    // Centred on the desktop when hidden, shown and raised.
    void ShowDialog();
    // Hides the dialog while the trader is filling it in (an account switch starts); a dialog
    // waiting for its answer or showing a result stays. True when it was hidden.
    bool CloseIfUnsent();
    // The session ended: the dialog hides; the keys of a request still out stay, as after its close
    // button.
    void HideOnSessionEnd();
    void ShowPane(int command) { ShowWindow(command); }
    void ApplyTheme();
    void ReloadTexts();
    // Every trade product's quote, with the product's symbol name.
    void RefreshPositions(const QuoteRecord& quote, const CString& symbolName);
    // Whether the dialog shows a position of the product (its trade symbol's name), or, while shown,
    // converts the position's profit through the product's quote (its cross).
    [[nodiscard]] bool ShowsProduct(const std::string& productName) const;

    // The answers the session matched to the close.
    void OnCloseSuccess(const _st_Data2_Pos* position, int result);
    void SetCloseCopy(const PXR9_DATA_ORDER& order);
    void SetShownPosition(const _st_Data2_Pos& position);
    void ShowCloseDeal(const PXR9_DATA_DEAL& deal);
    // The close the dialog waits for (also after a time-out, until its answer comes).
    [[nodiscard]] std::optional<pxr9::trading::WaitingOrder> WaitingOrder() const;
    // The position shown, as the server reports it when it did.
    [[nodiscard]] std::optional<_st_Data2_Pos> ShownPosition() const;
    // A request is out and its answer not yet shown: the trade dialogs are busy.
    [[nodiscard]] bool IsWaiting() const { return m_wait.IsWaiting(); }
    // Also after a success shown from a bare answer, until the closing deal fills its page.
    [[nodiscard]] bool ExpectsAnswer() const { return m_wait.ExpectsAnswer() || m_bRecordPending; }

    // For the tests and the trade windows: what the dialog holds and shows.
    [[nodiscard]] const pxr9::orders::TradeRequestWait& Wait() const { return m_wait; }
    // The texts the last paint drew in boxes of their own, in drawing order.
    [[nodiscard]] const std::vector<pxr9::orders::ShownText>& ShownTexts() const { return m_shownTexts.Texts(); }
    [[nodiscard]] CTradeEdit2& LotsEdit() { return m_editLots; }
    [[nodiscard]] CTradeEdit2& SlippageEdit() { return m_editSlippage; }
    [[nodiscard]] CPngButtonEx& SubmitButton() { return m_btnSubmit; }
    [[nodiscard]] CPngButtonEx& CancelButton() { return m_btnCancel; }
    [[nodiscard]] CPngButtonEx& ProgressButton() { return m_btnProgress; }
    [[nodiscard]] const PXR9_CHICANG_INDENT& Position() const { return m_position; }
    [[nodiscard]] double CloseProfit() const { return m_dCloseProfit; }
    [[nodiscard]] double PipSize() const { return m_dPipSize; }
    [[nodiscard]] int Digits() const { return m_nDigits; }
    // Points of the painted areas (client coordinates).
    [[nodiscard]] static CPoint HotAreaPoint(int area);

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    // The trade store stops telling the window of changes.
    void OnDestroy() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override;
    void OnPaint() override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnTimer(UINT_PTR nIDEvent) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) override;
    // Hidden: the quote subscription of the product ends.
    void OnShowWindow(BOOL bShow, UINT nStatus) override;

private:
    // Submission and answers (DlgPingCangRequest.cpp).
    LRESULT OnSubmit();
    [[nodiscard]] bool ValidateInput();
    void SendClose();
    void OnCloseButton();
    void OnProgressButton();
    void EndTimedOutResult();
    // The newest closing deal of the position fills the success page's price, time and order.
    bool TakeClosingDeal();
    // The success line of the close becomes the trading dialog's last-trade text, from which the
    // trade summary of the closing deal is written.
    void NoteClosedPosition();
    void SaveBand();
    void SetState(pxr9::orders::SubmitState state);
    void OnAnswerTimeout();
    void OnProgressTick();

    // Loading and quotes.
    // The caption, and the slippage a fresh load starts from.
    void SetCaption();
    [[nodiscard]] CString CaptionText() const;
    void TakeProductParams();
    // The product of the loaded position: by its symbol, else by its name.
    [[nodiscard]] TradeProductPtr FindProduct() const;
    // The position's product name in the current language, worked out when drawn so that a
    // language switch renames it.
    [[nodiscard]] CString ShowName() const;
    void CalcCloseProfit();
    void UpdatePriceTrend(const std::string& key);
    [[nodiscard]] std::string ProductKey() const;
    [[nodiscard]] bool ShowsTradeName(const std::string& tradeName) const;
    // Whether the shown dialog converts the position's profit through the product's quote (a
    // broker's symbol name): the cross of the position's product.
    [[nodiscard]] bool ConvertsThrough(const std::string& productName) const;
    // The id of the position loaded (0 before a load).
    [[nodiscard]] std::uint32_t ShownPositionId() const;
    // A record of the position loaded; records of any other position say nothing to this dialog.
    [[nodiscard]] bool IsOfShownPosition(std::uint32_t positionId) const;
    [[nodiscard]] double TypedLots() const;
    [[nodiscard]] pxr9::orders::CloseLotRules LotRules() const;

    // Layout, input and painting (DlgPingCangPaint.cpp for the pages).
    void ApplyVisibility();
    void PlaceControls();
    void OnRepeatStep();
    void StepLots(bool up);
    void StepSlippage(bool up);
    [[nodiscard]] int HitTest(CPoint point) const;
    void DrawInputPage(CDC& dc);
    void DrawSuccessPage(CDC& dc);
    void DrawFailurePage(CDC& dc);
    void DrawLabel(CDC& dc, const CString& text, const CRect& rect, COLORREF colour, int fontKind = 0);

    pxr9::orders::ITradeDialogSession& m_session;
    pxr9::orders::TradeRequestWait m_wait;
    bool m_bMouseHeld = false;
    double m_dLotStep = pxr9::orders::CloseLotRules{}.lotStep;
    CTradeEdit2 m_editLots;
    CTradeEdit2 m_editSlippage;
    CPngButtonEx m_btnSubmit;
    CPngButtonEx m_btnCancel;
    CPngButtonEx m_btnProgress;
    pxr9::orders::TickArrows m_tickArrows;
    std::unique_ptr<CBitmap> m_pngResultOk;
    std::unique_ptr<CBitmap> m_pngResultFail;
    std::unique_ptr<CBitmap> m_pngTimeout;
    std::unique_ptr<CBitmap> m_radioImages[4];
    int m_nDigits = 2;
    CFont m_font1;
    CFont m_font2;
    PXR9_CHICANG_INDENT m_position;
    TradeProductPtr m_heldProduct; // the product m_position points to, kept while it is shown
    double m_dCloseProfit = 0;
    double m_dMinLots = pxr9::orders::CloseLotRules{}.minLots;
    double m_dPipSize = 0.01;
    pxr9::orders::CloseSlippageLimits m_slippageLimits; // of the loaded product
    double m_dSlippage = m_slippageLimits.start;
    CString m_strLastSymbol;
    CString m_strLastId;
    double m_dLotsSent = 0;
    double m_dPositionLots = 0;
    _st_Data2_Pos m_closedPos;
    CMySkinRadioButton m_radioSell;
    CMySkinRadioButton m_radioBuy;
    std::map<std::string, QuoteRecord> m_latestQuotes; // translated product name -> latest quote
    std::map<std::string, QuoteRecord> m_prevQuotes;   // -> the quote before it
    QuoteRecord m_quote;
    bool m_bPriceMoved = false;
    bool m_bPriceUp = false;
    std::optional<PXR9_DATA_ORDER> m_pendingOrder; // the server's copy of the close order
    std::optional<_st_Data2_Pos> m_pendingPos;     // the server's record of the position closed
    int m_nSymbolId = 0;
    int m_nHotArea = -1;
    bool m_bRecordPending = false;                // a success page waits for its closing deal
    pxr9::marketdata::QuoteSubscription m_quotes; // the live quotes of the position's product
    pxr9::orders::ShownTextLog m_shownTexts;
};
