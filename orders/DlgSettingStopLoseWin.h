#pragma once
// CDlgSettingStopLoseWin: the stop-loss/take-profit dialog. It sets, changes or removes the two
// levels of one open position, entered as prices or as distances in points, checks each against
// the band the product's stop levels allow (at the product's digits), sends one position update
// through the request sender and waits for the answer with a progress text and a 60-second
// time-out, then shows the result on its own pages.
//
// The trade windows object creates it once, hidden; the positions panel and the trading session
// load a position (LoadPosition) and show it (ShowForPosition). The session hands it the quotes of
// the products the account trades in and of those it shows (RefreshQuote) and the answer
// (OnSetSuccess); while it waits, and after a time-out until the answer comes, its request stays
// routed even when hidden. UI thread only.

#include "orders/StopLevelRules.h"
#include "orders/TradeDialogDrawing.h"
#include "orders/TradeRequestWait.h"

#include "outside/qkconnect/OrderRecords.h"
#include "outside/qkconnect/PositionRow.h"
#include "outside/widgetry/TradeEdit2.h"
#include "platform/gui/Bitmap.h"
#include "platform/gui/Font.h"
#include "platform/gui/ImageList.h"
#include "trading/QuoteRecord.h"
#include "trading/TradeProduct.h"
#include "ui/BaseSkinDialog.h"
#include "ui/MySkinCheckBox.h"
#include "ui/PngButtonEx.h"

#include <map>
#include <optional>
#include <memory>
#include <string>

namespace pxr9::orders {
class ITradeDialogSession;
}

class CDlgSettingStopLoseWin final : public IBaseSkinDialog
{
public:
    static constexpr UINT kTemplateId = 466;
    static constexpr int kWidth = 460;
    static constexpr int kHeight = 240;
    static constexpr UINT kSubmitId = 1001;
    static constexpr UINT kCancelId = 1002;
    static constexpr UINT kProgressId = 1003;
    static constexpr UINT kPointsBoxId = 1003; // shares the progress button's id; told apart by message
    static constexpr UINT kStopLossBoxId = 1005;
    static constexpr UINT kTakeProfitBoxId = 1006;
    static constexpr UINT kStopLossEditId = 4050;
    static constexpr UINT kTakeProfitEditId = 4051;
    // Posted to the dialog by its buttons and check boxes (wParam the control id).
    static constexpr UINT kSubmitMessage = WM_USER + 111;
    static constexpr UINT kCancelMessage = WM_USER + 112;
    static constexpr UINT kPointsMessage = WM_USER + 113;
    static constexpr UINT kStopLossMessage = WM_USER + 115;
    static constexpr UINT kTakeProfitMessage = WM_USER + 116;
    static constexpr UINT kProgressMessage = WM_USER + 117;
    static constexpr UINT_PTR kAnswerTimer = 6001;
    static constexpr UINT_PTR kProgressTimer = 6002;
    static constexpr UINT_PTR kStepTimer = 2000;
    // Hot areas.
    static constexpr int kStopLossUp = 201;
    static constexpr int kStopLossDown = 202;
    static constexpr int kTakeProfitUp = 203;
    static constexpr int kTakeProfitDown = 204;
    static constexpr int kCloseArea = 501;
    // LoadPosition's modes: the row's own levels, or a level dragged on a chart.
    static constexpr int kOwnLevels = -1;
    static constexpr int kDraggedStopLoss = 1;
    static constexpr int kDraggedTakeProfit = 2;

    explicit CDlgSettingStopLoseWin(pxr9::orders::ITradeDialogSession& session);
    ~CDlgSettingStopLoseWin() override;

    BOOL CreateHidden(CWnd* parent);

    // False when the row's product is not loaded yet (the user is told so and nothing is loaded):
    // the dialog must not be shown then, it would still hold the position loaded before.
    [[nodiscard]] bool LoadPosition(const PXR9_CHICANG_INDENT& row, int mode);
    void ShowForPosition(int mode);
    void RefreshQuote(const QuoteRecord* quote, const CString& symbolName);
    // Whether the dialog shows a position of the product (its trade symbol's name) or values its
    // amounts through the product's quote.
    [[nodiscard]] bool ShowsProduct(const std::string& productName) const;
    void OnSetSuccess(const _st_Data2_Pos* position, int result);
    void UpdateTexts();
    void UpdateThemeImages();

    [[nodiscard]] bool IsWaiting() const { return m_wait.IsWaiting(); }
    [[nodiscard]] bool ExpectsAnswer() const { return m_wait.ExpectsAnswer(); }
    [[nodiscard]] const pxr9::orders::TradeRequestWait& Wait() const { return m_wait; }
    // The texts the last paint drew in boxes of their own, in drawing order.
    [[nodiscard]] const std::vector<pxr9::orders::ShownText>& ShownTexts() const { return m_shownTexts.Texts(); }
    // The position id text ("%d" of the id); empty before a load.
    [[nodiscard]] CString PositionText() const;
    [[nodiscard]] CTradeEdit2& StopLossEdit() { return m_editStopLoss; }
    [[nodiscard]] CTradeEdit2& TakeProfitEdit() { return m_editTakeProfit; }
    [[nodiscard]] CMySkinCheckBox& StopLossBox() { return m_boxStopLoss; }
    [[nodiscard]] CMySkinCheckBox& TakeProfitBox() { return m_boxTakeProfit; }
    [[nodiscard]] CMySkinCheckBox& PointsBox() { return m_boxPoints; }
    [[nodiscard]] CPngButtonEx& SubmitButton() { return m_btnSubmit; }
    [[nodiscard]] CPngButtonEx& CancelButton() { return m_btnCancel; }
    [[nodiscard]] CPngButtonEx& ProgressButton() { return m_btnProgress; }
    [[nodiscard]] const CString& NotSetText() const { return m_strNotSet; }
    [[nodiscard]] const CString& HintText(int index) const { return m_hints[index]; }
    [[nodiscard]] bool IsOutOfBand(pxr9::orders::StopLevelKind kind) const;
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

private:
    struct Level
    {
        CMySkinCheckBox* box;
        CTradeEdit2* edit;
        pxr9::orders::StopLevelKind kind;
    };
    [[nodiscard]] Level LevelOf(pxr9::orders::StopLevelKind kind);
    [[nodiscard]] const Level LevelOf(pxr9::orders::StopLevelKind kind) const;

    void OnSubmit();
    void SubmitLevels();
    void OnCancelClicked();
    void OnProgressClicked();
    void OnPointsModeChanged();
    void OnLevelChecked(pxr9::orders::StopLevelKind kind);
    void OnAnswerTimeout();
    // The result page of an answer or the time-out, with its sound.
    void ShowResultPage();
    void OnProgressTick();
    void ReloadProduct();
    void SetupEdits();
    void ShowLevels(double stopLoss, double takeProfit);
    void ConvertEdits(bool toPoints);
    void PlaceControls();
    void ShowControls();
    void UpdateButtons();
    void UpdateStopTexts();
    void CalcStopAmounts();
    void Step(pxr9::orders::StopLevelKind kind, bool up);
    void OnRepeatStep();
    void EndTimedOutResult();
    void RefreshAll();
    // A level's edit shows its text red while the level lies outside its band, black otherwise.
    void ColourLevelEdits();
    [[nodiscard]] bool IsNotSetText(const CString& text) const;
    // The edit's number: nullopt when it shows nothing, the not-set text or no number.
    [[nodiscard]] std::optional<double> EditValue(pxr9::orders::StopLevelKind kind) const;
    // The price a checked level stands for (points converted); 0 for none.
    [[nodiscard]] double LevelPrice(pxr9::orders::StopLevelKind kind) const;
    [[nodiscard]] double Reference() const;
    [[nodiscard]] bool IsCrossQuote(const std::string& name) const;
    [[nodiscard]] int HitTest(CPoint point) const;
    [[nodiscard]] std::uint32_t PositionId() const;

    void DrawStopTexts(CDC& dc);
    void DrawStopAmounts(CDC& dc);
    void DrawResultPage(CDC& dc);
    void DrawStopText(CDC& dc, const CString& text, const CRect& rect, COLORREF colour, CFont& font);

    pxr9::orders::ITradeDialogSession& m_session;
    pxr9::orders::TradeRequestWait m_wait;
    CPngButtonEx m_btnSubmit;
    CPngButtonEx m_btnCancel;
    CPngButtonEx m_btnProgress;
    CMySkinCheckBox m_boxPoints;
    CMySkinCheckBox m_boxStopLoss;
    CMySkinCheckBox m_boxTakeProfit;
    CTradeEdit2 m_editStopLoss;
    CTradeEdit2 m_editTakeProfit;
    CImageList m_checkImages;
    std::unique_ptr<CBitmap> m_pngSuccess;
    std::unique_ptr<CBitmap> m_pngFailure;
    std::unique_ptr<CBitmap> m_pngTimeout;
    CFont m_fonts[4];
    // The no-answer page's help block, in faces whose lines are tight enough to keep the block
    // above the buttons: Chinese texts in an 11-pixel 宋体, English ones in a 12-pixel Arial.
    CFont m_fontHelpChinese;
    CFont m_fontHelpEnglish;

    PXR9_CHICANG_INDENT m_position;
    TradeProductPtr m_heldProduct; // the product m_position points to, kept while it is shown
    _st_Data2_Pos m_resultPos;
    std::map<std::string, QuoteRecord> m_quotes; // every quote handed in, by trade name
    QuoteRecord m_quote;
    std::int64_t m_quoteTime = 0;
    pxr9::orders::StopProduct m_product;
    double m_contractSize = 0;
    CString m_strShowName;
    std::string m_tradeName;
    CString m_hints[4]; // stop-loss limit, stop-loss info, take-profit limit, take-profit info
    int m_nSymbolId = 0;
    double m_amounts[2] = {0, 0};
    CString m_amountTexts[2];
    CString m_strNotSet;
    int m_nHotArea = 0;
    bool m_bPointsMode = false;
    bool m_bMouseHeld = false;
    bool m_bPaintAllowed = true;
    pxr9::orders::ShownTextLog m_shownTexts;
};
