/*
 * Edits the stop loss and take profit of one open position, as prices or as points. LoadPosition
 * takes the row, ReloadProduct derives the product's point size, digits and distances, and
 * ShowLevels fills the check boxes and edits. From then on the edits hold the entered values:
 * EditValue parses them and LevelPrice turns them into prices, which feed the hints, the amounts
 * and the red marking. RefreshAll recomputes these after a quote or a change of boxes or mode,
 * storing texts that painting then draws. While m_wait reports a request out, LoadPosition and
 * ShowForPosition leave the page's contents alone.
 */
#include "orders/DlgSettingStopLoseWin.h"

#include "orders/PositionRowProduct.h"
#include "orders/TradeDialogColours.h"
#include "orders/TradeDialogDrawing.h"
#include "orders/TradeDialogSession.h"

#include "foundation/ColorManager.h"
#include "foundation/DecimalCompare.h"
#include "foundation/TextConvert.h"
#include "marketdata/PriceText.h"
#include "trading/SymbolQueries.h"
#include "trading/TradeData.h"
#include "trading/TradeShowNames.h"
#include "trading/session/TradeTexts.h"
#include "ui/PngImage.h"

#include <cmath>
#include <cwchar>

using pxr9::orders::StopLevelKind;
using pxr9::orders::SubmitState;
using pxr9::trading::session::LangText;

namespace {

constexpr UINT kNotSetText = 11485;
constexpr UINT kProductLoadingText = 26922;
constexpr UINT kCaptionText = 12894;
constexpr UINT kStopLossBoxText = 11569;
constexpr UINT kTakeProfitBoxText = 11573;
constexpr UINT kPointsBoxText = 11577;
constexpr UINT kSubmitText = 9230;
constexpr UINT kCancelText = 9234;
constexpr UINT kProgressText = 13828;
constexpr UINT kPointsLabel = 12421;
constexpr UINT kPriceLabel = 9146;
constexpr UINT kCheckImagesDark = 635;
constexpr UINT kCheckImagesLight = 636;
// Value of a position's dir that marks a buy; CalcStopAmounts treats any other value as a sell.
constexpr std::uint8_t kBuy = 1;

// Builds a printf format from the number of decimals: the doubled percent sign survives the first
// formatting, so 2 gives "%.2f" and 0 gives "%.0f".
CString PointsFormat(int decimals)
{
    CString format;
    format.Format(L"%%.%df", decimals);
    return format;
}

CString FormatNumber(int decimals, double value)
{
    CString text;
    text.Format(PointsFormat(decimals).GetString(), value);
    return text;
}

} // namespace

CDlgSettingStopLoseWin::CDlgSettingStopLoseWin(pxr9::orders::ITradeDialogSession& session)
    : IBaseSkinDialog(kTemplateId), m_session(session)
{
    // The template is built in memory and has to be set before CreateHidden calls Create with the
    // same id.
    DialogTemplate layout;
    layout.size = CSize(kWidth, kHeight);
    layout.style = WS_POPUP;
    SetDialogTemplate(layout);
    LoadPngResource(503, m_pngSuccess);
    LoadPngResource(501, m_pngFailure);
    LoadPngResource(499, m_pngTimeout);
    // The index is the font's role: 0 serves buttons, level boxes and amounts, 1 the hints and the
    // failure text, 3 the points box. A positive height asks for the cell height, not the
    // character height.
    const struct
    {
        int height;
        int weight;
    } fonts[] = {{14, FW_NORMAL}, {12, FW_NORMAL}, {13, FW_BOLD}, {12, FW_NORMAL}};
    for (int i = 0; i < 4; ++i)
        m_fonts[i].CreateFont(fonts[i].height, 0, 0, 0, fonts[i].weight, FALSE, FALSE, FALSE, CHINESEBIG5_CHARSET,
                              OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, PROOF_QUALITY, FF_SWISS, L"宋体");
    m_fontHelpChinese.CreateFont(11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, CHINESEBIG5_CHARSET, OUT_DEFAULT_PRECIS,
                                 CLIP_DEFAULT_PRECIS, PROOF_QUALITY, FF_SWISS, L"宋体");
    m_fontHelpEnglish.CreateFont(12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                 CLIP_DEFAULT_PRECIS, PROOF_QUALITY, FF_SWISS, L"Arial");
    // EditValue recognises an empty level by comparing the edit's text with this string, so it
    // must be set before OnInitDialog writes it into the edits.
    m_strNotSet = LangText(kNotSetText);
}

CDlgSettingStopLoseWin::~CDlgSettingStopLoseWin() = default;

BOOL CDlgSettingStopLoseWin::CreateHidden(CWnd* parent)
{
    return Create(kTemplateId, parent);
}

void CDlgSettingStopLoseWin::OnDestroy()
{
    // Undoes the AddWnd of OnInitDialog, and does so before the base class runs, while m_hWnd
    // still names the window the store has on record.
    CTradeData::RemoveWndIfAlive(m_hWnd);
    IBaseSkinDialog::OnDestroy();
}

BOOL CDlgSettingStopLoseWin::OnInitDialog()
{
    IBaseSkinDialog::OnInitDialog();
    // Controls are created with empty rectangles; PlaceControls gives them their real ones once
    // the dialog has its final size.
    const CRect none(0, 0, 0, 0);
    m_btnSubmit.Create(LangText(kSubmitText), none, this, kSubmitId, kSubmitMessage);
    m_btnCancel.Create(LangText(kCancelText), none, this, kCancelId, kCancelMessage);
    m_btnProgress.Create(LangText(kProgressText), none, this, kProgressId, kProgressMessage);
    for (CPngButtonEx* button : {&m_btnSubmit, &m_btnCancel, &m_btnProgress})
        button->m_pFont = &m_fonts[0];
    m_boxPoints.Create(LangText(kPointsBoxText), none, this, kPointsBoxId, kPointsMessage, FALSE);
    m_boxStopLoss.Create(LangText(kStopLossBoxText), none, this, kStopLossBoxId, kStopLossMessage, FALSE);
    m_boxTakeProfit.Create(LangText(kTakeProfitBoxText), none, this, kTakeProfitBoxId, kTakeProfitMessage, FALSE);
    m_boxPoints.m_pFont = &m_fonts[3];
    m_boxStopLoss.m_pFont = &m_fonts[0];
    m_boxTakeProfit.m_pFont = &m_fonts[0];
    // Boxes and edits start disabled because no position is loaded yet. ShowLevels later enables
    // the edit of each level that is set, and the points box if at least one is.
    for (CMySkinCheckBox* box : {&m_boxPoints, &m_boxStopLoss, &m_boxTakeProfit}) {
        box->m_pImageList = &m_checkImages;
        box->EnableWindow(FALSE);
    }
    for (CTradeEdit2* edit : {&m_editStopLoss, &m_editTakeProfit}) {
        edit->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, none, this,
                     edit == &m_editStopLoss ? kStopLossEditId : kTakeProfitEditId);
        edit->SetWindowText(m_strNotSet);
        edit->EnableWindow(FALSE);
    }
    UpdateThemeImages();
    ShowControls();
    UpdateButtons();
    // Resizing comes before PlaceControls, which lays the buttons out from the client rectangle,
    // and before CenterWindow, which needs the final size.
    SetWindowPos(nullptr, 0, 0, kWidth, kHeight, SWP_NOMOVE | SWP_NOZORDER);
    PlaceControls();
    CenterWindow();
    // Registered last, when the controls exist and are placed, so that a change reported by the
    // store finds a complete dialog. OnDestroy takes the window off again.
    CTradeData::GetInstance()->AddWnd(m_hWnd);
    return TRUE;
}

// Runs once during initialisation and again on a theme change, so the handle checks let it set
// colours on controls that have no window yet and repaint only those that do.
void CDlgSettingStopLoseWin::UpdateThemeImages()
{
    const bool light = CColorManager::GetInstance()->IsLightTheme();
    const pxr9::orders::TradeDialogColours& colours = pxr9::orders::CurrentTradeDialogColours();
    // The same list object is refilled, which keeps the m_pImageList pointers of the three boxes
    // valid. The old images must go before Create is called on it again. Magenta is the mask
    // colour, drawn as transparent.
    m_checkImages.DeleteImageList();
    m_checkImages.Create(light ? kCheckImagesLight : kCheckImagesDark, 14, 2, RGB(255, 0, 255));
    for (CMySkinCheckBox* box : {&m_boxPoints, &m_boxStopLoss, &m_boxTakeProfit}) {
        box->m_crBk = colours.background;
        box->m_crText = colours.text;
        if (box->GetSafeHwnd() != nullptr)
            box->Invalidate(FALSE);
    }
    const COLORREF text = light ? RGB(0, 0, 0) : RGB(255, 255, 255);
    m_btnSubmit.SetImageResource(light ? 640 : 645, 3);
    m_btnProgress.SetImageResource(light ? 640 : 645, 3);
    m_btnCancel.SetImageResource(light ? 641 : 644, 3);
    for (CPngButtonEx* button : {&m_btnSubmit, &m_btnCancel, &m_btnProgress}) {
        button->m_crText = text;
        // Disabled buttons get the normal text colour, so their captions stay readable and only
        // the button image shows the state.
        button->m_crTextDisabled = text;
        button->m_crBk = colours.background;
        if (button->GetSafeHwnd() != nullptr)
            button->Invalidate(FALSE);
    }
    if (GetSafeHwnd() != nullptr)
        Invalidate(FALSE);
}

// Reloads the language-dependent texts. The caption is touched only when a position is loaded,
// since it contains the position id, and RefreshAll rebuilds the hints because their labels are
// language texts too.
void CDlgSettingStopLoseWin::UpdateTexts()
{
    m_strNotSet = LangText(kNotSetText);
    if (!m_position.id.Get().empty()) {
        CString caption;
        caption.Format(L"%s #%s", LangText(kCaptionText).GetString(), PositionText().GetString());
        SetWindowText(caption);
    }
    m_boxStopLoss.SetWindowText(LangText(kStopLossBoxText));
    m_boxTakeProfit.SetWindowText(LangText(kTakeProfitBoxText));
    m_boxPoints.SetWindowText(LangText(kPointsBoxText));
    UpdateButtons();
    RefreshAll();
}

CString CDlgSettingStopLoseWin::PositionText() const
{
    if (m_position.id.Get().empty())
        return {};
    CString text;
    text.Format(L"%d", static_cast<int>(PositionId()));
    return text;
}

// Reads the id text as a decimal number. Parsing stops at the first character that is not a digit,
// and text without a leading number gives 0.
std::uint32_t CDlgSettingStopLoseWin::PositionId() const
{
    return static_cast<std::uint32_t>(std::wcstoul(CString(m_position.id.Get().c_str()).GetString(), nullptr, 10));
}

// Bundles the box and edit of one level so that the code for both levels can be written once as a
// loop over the two kinds. The pointers refer to members and are valid as long as the dialog.
CDlgSettingStopLoseWin::Level CDlgSettingStopLoseWin::LevelOf(StopLevelKind kind)
{
    if (kind == StopLevelKind::kStopLoss)
        return {&m_boxStopLoss, &m_editStopLoss, kind};
    return {&m_boxTakeProfit, &m_editTakeProfit, kind};
}

// The const overload reuses the other one through a cast. Its pointers still allow changes to the
// controls, so const callers must only read through them.
const CDlgSettingStopLoseWin::Level CDlgSettingStopLoseWin::LevelOf(StopLevelKind kind) const
{
    return const_cast<CDlgSettingStopLoseWin*>(this)->LevelOf(kind);
}

// --- Loading ---------------------------------------------------------------------------------------

bool CDlgSettingStopLoseWin::LoadPosition(const PXR9_CHICANG_INDENT& row, int mode)
{
    pxr9::orders::PositionRowProduct product = pxr9::orders::HoldPositionRowProduct(row);
    if (product.product == nullptr) {
        m_session.ShowMessage(LangText(kProductLoadingText), 0);
        return false;
    }
    // With a request out nothing is replaced, because the answer belongs to the position already
    // held. The result is still true, so the caller may go on and show the dialog.
    if (m_wait.IsWaiting())
        return true;
    m_resultPos = _st_Data2_Pos{};
    m_amounts[0] = m_amounts[1] = 0;
    m_amountTexts[0] = m_amountTexts[1] = L"---";
    m_strNotSet = LangText(kNotSetText);
    m_wait.Edit();
    // Read before the row overwrites m_position. For a dragged level the position goes on holding
    // these earlier levels, while the edits below show the row's values.
    const double keptStopLoss = m_position.stoploss;
    const double keptTakeProfit = m_position.takeprofit;
    m_position = row;
    // m_position holds a plain pointer to the product; m_heldProduct keeps that object alive for
    // as long as the pointer is in use, so both must be replaced together.
    m_position.product = product.product;
    m_heldProduct = std::move(product.held);
    if (mode != kOwnLevels) {
        m_position.stoploss = keptStopLoss;
        m_position.takeprofit = keptTakeProfit;
    }
    // A fresh load starts in price mode. ShowLevels writes prices, which would be read as points
    // if the flag were still set.
    m_bPointsMode = false;
    m_boxPoints.m_bChecked = FALSE;
    ReloadProduct();
    SetupEdits();
    ShowControls();
    ShowLevels(row.stoploss, row.takeprofit);
    // Starts with the last quote RefreshQuote filed for this product, so limits appear without
    // waiting for the next one. With none on file the record is cleared; otherwise the previous
    // product's prices would set the limits.
    if (const auto quote = m_quotes.find(m_tradeName); quote != m_quotes.end())
        m_quote = quote->second;
    else
        m_quote = QuoteRecord{};
    UpdateButtons();
    RefreshAll();
    return true;
}

// Derives from m_position what the level calculations need. Without symbol data, known keeps its
// default and digits come from the store, or are 2 when there is no product at all.
void CDlgSettingStopLoseWin::ReloadProduct()
{
    const CTradeData& store = *CTradeData::GetInstance();
    const pxr9::trading::SymbolQueries queries(store);
    m_tradeName = store.TranslateName(m_position.code.Get());
    const TradeProduct* product = m_position.product;
    const int* codeId = product != nullptr ? &product->codeId : nullptr;
    m_strShowName = pxr9::trading::TradeShowNames(store).GetShowName(codeId, m_position.code.Get());
    m_product = pxr9::orders::StopProduct{};
    m_product.pipSize = queries.GetPipSizeByName(m_tradeName);
    // Points per price unit, the inverse of a point's price, so that prices and points convert
    // back to what they were (the store's own factor leaves out a pips ratio the size has).
    m_product.pipFactor = m_product.pipSize > 0 ? 1.0 / m_product.pipSize : queries.GetPipFactorByName(m_tradeName);
    m_product.digits = product != nullptr ? queries.GetDigits(product->codeId) : 2;
    if (product != nullptr && product->symbol) {
        const PXR9_DATA_SYMBOL& symbol = *product->symbol;
        // The large ratio wins when it is set, otherwise the ordinary one counts, and two zeros
        // become 1 so that the divisions below are defined.
        const std::uint32_t ratio = symbol.largepipsratio != 0 ? symbol.largepipsratio : symbol.pipsratio;
        m_product.known = true;
        m_product.digits = symbol.digits;
        m_product.pipsRatio = ratio == 0 ? 1 : ratio;
        // The symbol's stop levels are divided down to the dialog's points: a stoplevel of 50 with
        // a ratio of 10 is a minimum distance of 5 points.
        m_product.minDistance = static_cast<double>(symbol.stoplevel) / m_product.pipsRatio;
        m_product.maxDistance = static_cast<double>(symbol.maxstoplevel) / m_product.pipsRatio;
        m_contractSize = symbol.contractsize;
        m_nSymbolId = static_cast<int>(symbol.id);
    }
}

// Fits both edits to the current mode, so it must run after m_bPointsMode or m_product changes.
// Points take their decimals from the pips ratio and may be negative; prices use the product's
// digits and start at 0.
void CDlgSettingStopLoseWin::SetupEdits()
{
    if (m_bPointsMode) {
        const int decimals = pxr9::orders::PointsDecimals(m_product.pipsRatio);
        for (CTradeEdit2* edit : {&m_editStopLoss, &m_editTakeProfit}) {
            edit->SetDecimals(decimals);
            edit->SetRange(-999999, 999999);
        }
        return;
    }
    for (CTradeEdit2* edit : {&m_editStopLoss, &m_editTakeProfit}) {
        edit->SetDecimals(m_product.digits);
        edit->SetRange(0, 999999.9999);
    }
}

// Puts two prices into the controls. A level that is not set gets an unchecked box and a disabled
// edit with the not-set text. Values are written as prices, so the dialog must be in price mode
// when this is called.
void CDlgSettingStopLoseWin::ShowLevels(double stopLoss, double takeProfit)
{
    const std::pair<StopLevelKind, double> levels[] = {{StopLevelKind::kStopLoss, stopLoss},
                                                       {StopLevelKind::kTakeProfit, takeProfit}};
    for (const auto& [kind, value] : levels) {
        const Level level = LevelOf(kind);
        const bool set = pxr9::orders::IsLevelSet(value);
        level.box->m_bChecked = set ? TRUE : FALSE;
        level.box->Invalidate(FALSE);
        level.edit->EnableWindow(set ? TRUE : FALSE);
        level.edit->SetWindowText(set ? FormatPrice(m_product.digits, value) : m_strNotSet);
    }
    // Switching between prices and points makes sense only with at least one level to convert.
    m_boxPoints.EnableWindow(m_boxStopLoss.m_bChecked || m_boxTakeProfit.m_bChecked);
    m_boxPoints.Invalidate(FALSE);
}

void CDlgSettingStopLoseWin::ShowForPosition(int mode)
{
    // The posted size message makes OnSize place the controls again after this call has returned
    // to the message loop.
    PostMessage(WM_SIZE, 0, MAKELPARAM(kWidth, kHeight));
    CString caption;
    caption.Format(L"%s #%s", LangText(kCaptionText).GetString(), PositionText().GetString());
    SetWindowText(caption);
    // A request out keeps its page: the dialog is only raised.
    if (!m_wait.IsWaiting()) {
        // Puts the wait state back to editing, so a result page left from an earlier request gives
        // way to the input page.
        m_wait.Edit();
        m_boxPoints.m_bChecked = FALSE;
        m_bPointsMode = false;
        SetupEdits();
        // For a dragged level this is skipped: LoadPosition has already put the dragged price into
        // the edits, and writing m_position's levels here would overwrite it with the kept ones.
        if (mode == kOwnLevels) {
            ShowControls();
            ShowLevels(m_position.stoploss, m_position.takeprofit);
        }
        UpdateButtons();
        RefreshAll();
    }
    // Centred only when it is about to appear, so a dialog that is already open stays where the
    // user moved it.
    if (!IsWindowVisible())
        CenterWindow();
    ShowWindow(SW_SHOW);
    BringWindowToTop();
}

// --- Quotes, limits, texts and amounts ---------------------------------------------------------------

void CDlgSettingStopLoseWin::RefreshQuote(const QuoteRecord* quote, const CString& symbolName)
{
    if (quote == nullptr)
        return;
    const std::string name = CStringToAnsi(symbolName);
    // The time is matched on the position's own symbol name, before translation, unlike the quote
    // itself.
    if (name == m_position.code.Get())
        m_quoteTime = quote->time;
    // Filed under the trade name, the name a position's product is looked up by when it loads:
    // a broker's symbol name may differ from it.
    const std::string translated = CTradeData::GetInstance()->TranslateName(name);
    m_quotes[translated] = *quote;
    if (!m_tradeName.empty() && translated == m_tradeName) {
        m_quote = *quote;
        RefreshAll();
    } else if (IsWindowVisible() && IsCrossQuote(name)) {
        CalcStopAmounts();
        Invalidate(TRUE);
    }
}

// Uses the same two tests as RefreshQuote: the translated name equals the loaded one, or the
// dialog is visible and the product is a cross quote. Before a load m_tradeName is empty and the
// first test fails.
bool CDlgSettingStopLoseWin::ShowsProduct(const std::string& productName) const
{
    return (!m_tradeName.empty() && CTradeData::GetInstance()->TranslateName(productName) == m_tradeName) ||
           (IsWindowVisible() && IsCrossQuote(productName));
}

bool CDlgSettingStopLoseWin::IsCrossQuote(const std::string& name) const
{
    return pxr9::orders::IsCrossQuoteOf(m_position.product, name);
}

double CDlgSettingStopLoseWin::Reference() const
{
    return pxr9::orders::StopReferencePrice(m_position.dir, m_quote.sell, m_quote.buy);
}

bool CDlgSettingStopLoseWin::IsNotSetText(const CString& text) const
{
    return text.IsEmpty() || text.CompareNoCase(m_strNotSet) == 0;
}

// Separates three cases callers rely on: no value for an empty or not-set edit, NaN for text that
// is not entirely a number, and the number otherwise. "1.25" gives 1.25, while "1.2x" leaves the
// parser at the x and gives NaN. The unit is that of the current mode.
std::optional<double> CDlgSettingStopLoseWin::EditValue(StopLevelKind kind) const
{
    CString text;
    LevelOf(kind).edit->GetWindowText(text);
    text.Trim();
    if (IsNotSetText(text))
        return std::nullopt;
    wchar_t* end = nullptr;
    const double value = std::wcstod(text.GetString(), &end);
    if (end == nullptr || *end != L'\0')
        return std::nan("");
    return value;
}

double CDlgSettingStopLoseWin::LevelPrice(StopLevelKind kind) const
{
    const std::optional<double> value = EditValue(kind);
    if (!value || !LevelOf(kind).box->m_bChecked)
        return 0;
    // NaN is passed on as it is, so callers have to test for finite values before they calculate
    // with the result.
    if (!m_bPointsMode || !std::isfinite(*value))
        return *value;
    // Zero points means no level. Without this test a distance of 0 would be converted into a
    // price based on the open price.
    if (CompareDecimal(4, *value, 0) == 0)
        return 0;
    return pxr9::orders::PointsToLevel(m_product, m_position.dir, kind, m_position.openprice, *value);
}

// Tells whether a level is shown in red. An unchecked, empty or zero level is never out of band,
// since it stands for no level; unreadable text always is. Other entries are compared as prices,
// whichever mode they were typed in.
bool CDlgSettingStopLoseWin::IsOutOfBand(StopLevelKind kind) const
{
    const Level level = LevelOf(kind);
    const std::optional<double> value = EditValue(kind);
    if (!level.box->m_bChecked || !value)
        return false;
    if (!std::isfinite(*value))
        return true;
    if (CompareDecimal(4, *value, 0) == 0)
        return false;
    return !pxr9::orders::IsLevelInBand(m_product, m_position.dir, kind, Reference(), LevelPrice(kind));
}

void CDlgSettingStopLoseWin::UpdateStopTexts()
{
    const int pointsDecimals = pxr9::orders::PointsDecimals(m_product.pipsRatio);
    for (const StopLevelKind kind : {StopLevelKind::kStopLoss, StopLevelKind::kTakeProfit}) {
        // m_hints holds two texts per level: the limit at 0 or 2 and the extra information right
        // after it at 1 or 3.
        const int index = kind == StopLevelKind::kStopLoss ? 0 : 2;
        const bool below = pxr9::orders::IsLevelBelow(m_position.dir, kind);
        const CString limit =
            FormatPrice(m_product.digits, pxr9::orders::StopLimitPrice(m_product, m_position.dir, kind, Reference()));
        const std::optional<double> value = EditValue(kind);
        // True only for a number that can be converted; the other cases show the label without a
        // value.
        const bool entered =
            LevelOf(kind).box->m_bChecked && value && std::isfinite(*value) && CompareDecimal(4, *value, 0) != 0;
        // In points mode the limit slot stays empty and one text carries both the price the points
        // lead to and its limit, for example "(label 1.1950)≤1.1990".
        if (m_bPointsMode) {
            m_hints[index].Empty();
            const CString price = entered ? FormatPrice(m_product.digits, LevelPrice(kind)) : CString();
            m_hints[index + 1].Format(below ? L"(%s %s)≤%s" : L"(%s %s)≥%s", LangText(kPriceLabel).GetString(),
                                      price.GetString(), limit.GetString());
            continue;
        }
        // In price mode the limit stands alone, such as "≤1.1990", and the second text gives the
        // entered price as a distance from the open price.
        m_hints[index] = (below ? L"≤" : L"≥") + limit;
        if (!entered) {
            m_hints[index + 1].Format(L"(%s)", LangText(kPointsLabel).GetString());
            continue;
        }
        const double points =
            pxr9::orders::LevelToPoints(m_product, m_position.dir, kind, m_position.openprice, *value);
        m_hints[index + 1].Format(L"(%s %s)", LangText(kPointsLabel).GetString(),
                                  FormatNumber(pointsDecimals, points).GetString());
    }
}

void CDlgSettingStopLoseWin::CalcStopAmounts()
{
    const pxr9::trading::SymbolQueries queries(*CTradeData::GetInstance());
    for (const StopLevelKind kind : {StopLevelKind::kStopLoss, StopLevelKind::kTakeProfit}) {
        const int index = kind == StopLevelKind::kStopLoss ? 0 : 1;
        // Reset first, so a level skipped below shows dashes and counts as 0 when its colour is
        // chosen.
        m_amounts[index] = 0;
        m_amountTexts[index] = L"---";
        const std::optional<double> value = EditValue(kind);
        if (!LevelOf(kind).box->m_bChecked || !value || !std::isfinite(*value) || std::fabs(*value) < 0.001)
            continue;
        const double level = LevelPrice(kind);
        // Positive means profit in either direction. A buy of 0.5 lots opened at 1.2000 with a
        // level of 1.1950 and a contract size of 100000 starts from 0.5 × -0.0050 × 100000 = -250;
        // a sell with the same numbers starts from +250.
        const double difference = m_position.dir == kBuy ? level - m_position.openprice : m_position.openprice - level;
        double amount = m_position.lots * difference * m_contractSize;
        queries.CalcProfitByName(amount, m_position.dir == kBuy ? 1 : 0, m_tradeName, level, level);
        m_amounts[index] = amount;
        m_amountTexts[index].Format(L"%.2f", amount);
    }
}

// Common last step after a change: painting draws only the stored hints and amounts, so they must
// be recomputed before the window is invalidated.
void CDlgSettingStopLoseWin::RefreshAll()
{
    UpdateStopTexts();
    CalcStopAmounts();
    ColourLevelEdits();
    Invalidate(FALSE);
}

void CDlgSettingStopLoseWin::ColourLevelEdits()
{
    for (const StopLevelKind kind : {StopLevelKind::kStopLoss, StopLevelKind::kTakeProfit})
        if (CTradeEdit2* edit = LevelOf(kind).edit; edit->GetSafeHwnd() != nullptr)
            pxr9::orders::SetEditTextColour(*edit, IsOutOfBand(kind) ? RGB(255, 0, 0) : RGB(0, 0, 0));
}

// --- Check boxes and edits ---------------------------------------------------------------------------

void CDlgSettingStopLoseWin::OnPointsModeChanged()
{
    const bool toPoints = m_boxPoints.m_bChecked != FALSE;
    // Nothing to do when the mode already matches. Converting again would treat points as prices
    // or the reverse.
    if (toPoints == m_bPointsMode)
        return;
    m_bPaintAllowed = false;
    // The edits are converted while they still have the old mode's format; the flag changes next,
    // because SetupEdits reads it to choose decimals and range.
    ConvertEdits(toPoints);
    m_bPointsMode = toPoints;
    SetupEdits();
    m_bPaintAllowed = true;
    RefreshAll();
}

// Rewrites the checked edits in the other unit, measured from the open price. Unreadable text
// becomes the not-set text, and zero stays "0" because it means no level in both units.
void CDlgSettingStopLoseWin::ConvertEdits(bool toPoints)
{
    const int pointsDecimals = pxr9::orders::PointsDecimals(m_product.pipsRatio);
    for (const StopLevelKind kind : {StopLevelKind::kStopLoss, StopLevelKind::kTakeProfit}) {
        const Level level = LevelOf(kind);
        if (!level.box->m_bChecked)
            continue;
        const std::optional<double> value = EditValue(kind);
        if (!value || !std::isfinite(*value)) {
            level.edit->SetWindowText(m_strNotSet);
            continue;
        }
        if (CompareDecimal(4, *value, 0) == 0) {
            level.edit->SetWindowText(L"0");
            continue;
        }
        if (toPoints) {
            const double points =
                pxr9::orders::LevelToPoints(m_product, m_position.dir, kind, m_position.openprice, *value);
            level.edit->SetWindowText(FormatNumber(pointsDecimals, points));
        } else {
            // The absolute value keeps the price edit within its range, which starts at 0.
            const double price = pxr9::orders::PointsToLevel(m_product, m_position.dir, kind, m_position.openprice,
                                                             static_cast<float>(*value));
            level.edit->SetWindowText(FormatPrice(m_product.digits, std::fabs(price)));
        }
    }
}

// Gives a newly checked level a starting value: the rules' default price at the current quote, or
// 0 in points mode. Unchecking disables the edit and puts the not-set text back, which EditValue
// reads as no value.
void CDlgSettingStopLoseWin::OnLevelChecked(StopLevelKind kind)
{
    const Level level = LevelOf(kind);
    const bool checked = level.box->m_bChecked != FALSE;
    level.edit->EnableWindow(checked ? TRUE : FALSE);
    if (!checked)
        level.edit->SetWindowText(m_strNotSet);
    else if (m_bPointsMode)
        level.edit->SetWindowText(L"0");
    else
        level.edit->SetWindowText(FormatPrice(
            m_product.digits, pxr9::orders::DefaultLevelPrice(m_product, m_position.dir, kind, Reference())));
    m_boxPoints.EnableWindow(m_boxStopLoss.m_bChecked || m_boxTakeProfit.m_bChecked);
    RefreshAll();
}

// Moves a level by one step, one point or one pip size depending on the mode, and does nothing for
// an unchecked level or outside the editing state.
void CDlgSettingStopLoseWin::Step(StopLevelKind kind, bool up)
{
    const Level level = LevelOf(kind);
    if (!level.box->m_bChecked || !m_wait.IsEditing())
        return;
    const double step = m_bPointsMode ? 1.0 : m_product.pipSize;
    if (up) {
        // In price mode a step down from 0.01001 or less lands on "0" instead of subtracting, so
        // the price cannot drop below zero there. Points may go negative and are always
        // subtracted.
        level.edit->AddValue(step);
    } else if (!m_bPointsMode && level.edit->GetValue() <= 0.01001) {
        level.edit->SetWindowText(L"0");
    } else {
        level.edit->MinusValue(step);
    }
}
