/*
 * Runs the order ticket window: a new market or pending order, or a change to a pending one, goes
 * through the states editing, waiting and result shown, which m_model holds. SetSymbol and
 * SetOrder load the model first and then fill the controls from it; both refuse to run without a
 * window, so CreateHidden comes first. OnSubmit reads the controls back, and a sent order starts
 * the timers. The wait ends through OnMarketOrderSuccess, OnPendOrderSuccess or the time-out in
 * OnTimer. After a change of state UpdateItemStates works out again what is visible and enabled,
 * so handlers change the model first and call it afterwards.
 */
#include "orders/DlgOdd.h"

#include "web/OpenApiClient.h"
#include "orders/ProductListOrder.h"
#include "orders/TradeSummaryLines.h"
#include "outside/qkconnect/AckRecords.h"
#include "foundation/ClientConfig.h"
#include "foundation/Config.h"
#include "foundation/ConfigLogin.h"
#include "foundation/DecimalCompare.h"
#include "foundation/TextConvert.h"
#include "foundation/UserUsageHabit.h"
#include "marketdata/CodeKey.h"
#include "marketdata/PriceText.h"
#include "foundation/DataBase.h"
#include "outside/glossa/TextRes.h"
#include "platform/gui/MessageBox.h"
#include "trading/InterfaceSymbol.h"
#include "trading/SymbolQueries.h"
#include "trading/TradeData.h"
#include "trading/TradeShowNames.h"
#include "trading/session/TradeTexts.h"
#include "ui/PngImage.h"
#include "ui/ShellServices.h"

#include <algorithm>
#include <cmath>
#include <cctype>
#include <cwchar>
#include <string>
#include <string_view>

using pxr9::orders::AnswerEffect;
using pxr9::orders::OrderInputs;
using pxr9::orders::SubmitOutcome;
using pxr9::orders::TradeSoundKind;
using pxr9::trading::session::LangText;

namespace {

// Language texts.
// Each quote of this rate works the margin out again (the margin of a CNY account goes through it).
bool IsMarginRateSymbol(std::string_view name)
{
    // The whole name must match, in either case: "usdcny" passes, while a name with a suffix fails
    // because the four-iterator std::equal also compares lengths. The cast matters because toupper
    // is undefined for negative char values.
    constexpr std::string_view kRate = "USDCNY";
    return std::equal(name.begin(), name.end(), kRate.begin(), kRate.end(),
                      [](char typed, char rate) { return std::toupper(static_cast<unsigned char>(typed)) == rate; });
}

// Stands in a level field while its box is unticked. OnSubmit hands the same text to the model
// along with the inputs, so the field and m_strNotSet must hold the same language's wording.
constexpr unsigned kNotSetText = 11485;
constexpr UINT kFailurePicture = 501;
constexpr UINT kTimeoutPicture = 499;
constexpr unsigned kSubmitText = 9230;
constexpr unsigned kCloseText = 9234;
constexpr unsigned kBuyText = 8272;
constexpr unsigned kSellText = 8276;
constexpr unsigned kStopLossText = 11569;
constexpr unsigned kTakeProfitText = 11573;
constexpr unsigned kPointsText = 11577;
constexpr unsigned kFirstKindText = 11641; // four texts, every fourth id
// The position is the meaning: SetOrder selects entry 0 for an order of Type 1 and entry 1
// otherwise, and ReadInputs passes the index on. Reordering these ids would change what is
// submitted.
constexpr unsigned kExpiryTexts[] = {12978, 12982};
constexpr unsigned kCaptionText = 11629;
constexpr unsigned kModifyCaptionText = 26892;
// An English new order's caption starts with this before text kCaptionText.
constexpr const wchar_t* kEnglishCaptionLead = L"Open Position For ";
constexpr unsigned kNoticeTitleText = 10441;
// OnTimer cycles through these with a fixed modulus of 3, so a change in their number has to be
// made there too.
constexpr unsigned kProgressTexts[] = {13828, 13832, 13836};
constexpr unsigned kContinueText = 12601;
constexpr unsigned kMarketDoneText = 12589;
constexpr unsigned kPendingDoneText = 12605;
constexpr unsigned kModifyAgainText = 26896;
constexpr unsigned kBackText = 12597;
constexpr unsigned kRetryText = 16428;
constexpr unsigned kDepositText = 7096;
// The broker's answer that the account lacks the money for the order.
constexpr int kResultNoMoney = pxr9::qkconnect::kResultNoMoney;
constexpr unsigned kLateDoneText = 31624; // a timed-out order was carried out after all
constexpr unsigned kLateFailedText = 31628;
// A late pending order or modification: the result page's title and the list the order stands in.
constexpr unsigned kPendingPlacedTitle = 11625;
constexpr unsigned kPendingModifiedTitle = 11621;
constexpr unsigned kPendingListText = 8641;

constexpr UINT kBoxWarning = 0x30;

// The progress step shared by every order dialog.
int g_progressStep = 0;

} // namespace

CDlgOdd::CDlgOdd(pxr9::orders::ITradeDialogSession& session) : IBaseSkinDialog(kTemplateId), m_session(session)
{
    // The template is made in memory with just a size and a style; the controls are added later by
    // CreateItems, once the window exists.
    DialogTemplate layout;
    layout.size = CSize(kWidth, kCollapsedHeight);
    layout.style = WS_POPUP;
    SetDialogTemplate(layout);
    // The fonts are made before any window because CreateItems hands their addresses to the
    // controls, which keep using them. They therefore have to stay members that live as long as
    // the controls. The positive height asks GDI for a cell height, not a character height.
    const auto makeFont = [](CFont& font, int height, int weight) {
        font.CreateFont(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, CHINESEBIG5_CHARSET, OUT_DEFAULT_PRECIS,
                        CLIP_DEFAULT_PRECIS, PROOF_QUALITY, FF_SWISS, L"宋体");
    };
    makeFont(m_fontBold14, 14, FW_BOLD);
    makeFont(m_fontBold13, 13, FW_BOLD);
    makeFont(m_fontNormal14, 14, FW_NORMAL);
    makeFont(m_fontNormal12, 12, FW_NORMAL);
    makeFont(m_fontBold10, 10, FW_BOLD);
    makeFont(m_fontNormal13, 13, FW_NORMAL);
    LoadPngResource(kFailurePicture, m_pngFailure);
    LoadPngResource(kTimeoutPicture, m_pngTimeout);
}

CDlgOdd::~CDlgOdd()
{
    // Destroying the window here, while the object is still a CDlgOdd, lets its own OnDestroy run
    // and take the handle off the notification lists. Left to a base destructor, that override
    // would no longer be reached.
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

BOOL CDlgOdd::CreateHidden(CWnd* parent)
{
    return Create(kTemplateId, parent);
}

void CDlgOdd::OnDestroy()
{
    // Undoes the three AddWnd calls of OnInitDialog. It has to happen while m_hWnd is still valid,
    // so it precedes the base call; a registration added there needs its counterpart here.
    CConfig::GetInstance()->RemoveWnd(m_hWnd);
    CUserUsageHabit::GetInstance()->RemoveWnd(m_hWnd);
    CTradeData::RemoveWndIfAlive(m_hWnd);
    IBaseSkinDialog::OnDestroy();
}

BOOL CDlgOdd::OnInitDialog()
{
    IBaseSkinDialog::OnInitDialog();
    CConfig::GetInstance()->AddWnd(m_hWnd);
    CUserUsageHabit::GetInstance()->AddWnd(m_hWnd);
    CTradeData::GetInstance()->AddWnd(m_hWnd);
    // The order of the next steps matters: CreateItems writes this text into the level fields,
    // UpdateCaption needs the controls to exist, and UpdateItemStates reads their check marks.
    m_strNotSet = LangText(kNotSetText);
    CreateItems();
    MapHandlers();
    UpdateCaption();
    SetWindowPos(nullptr, 0, 0, kWidth, m_bExpanded ? kExpandedHeight : kCollapsedHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    UpdateItemStates();
    CenterWindow();
    return TRUE;
}

void CDlgOdd::CreateItems()
{
    // Edits, combos, check boxes and radios get fixed rectangles here. The push buttons are
    // created with empty ones, so they stay invisible until a layout pass gives them a size.
    const DWORD editStyle = WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL;
    m_editPrice.Create(editStyle, CRect(95, 102, 205, 123), this, kPriceEditId);
    m_editLots.Create(editStyle, CRect(95, 137, 205, 157), this, kLotsEditId);
    m_editStopLoss.Create(editStyle, CRect(96, 253, 206, 273), this, kStopLossEditId);
    m_editTakeProfit.Create(editStyle, CRect(96, 287, 206, 307), this, kTakeProfitEditId);
    for (CTradeEdit2* edit : {&m_editPrice, &m_editLots, &m_editStopLoss, &m_editTakeProfit})
        edit->SetFont(&m_fontNormal14);
    m_editLots.SetDecimals(2);

    const DWORD comboStyle = WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_HASSTRINGS | WS_VSCROLL;
    m_comboPendingKind.Create(comboStyle, CRect(93, 69, 218, 97), this, kPendingKindComboId);
    m_comboProduct.Create(comboStyle, CRect(93, 40, 343, 68), this, kProductComboId);
    m_comboExpiry.Create(comboStyle, CRect(93, 185, 218, 213), this, kExpiryComboId);
    for (CTradeComboboxEx* combo : {&m_comboPendingKind, &m_comboProduct, &m_comboExpiry}) {
        combo->SetFont(&m_fontNormal14);
        combo->SetDropDown(TRUE);
        combo->SetAutoSort(FALSE);
        combo->SetReadOnly(TRUE);
    }

    // Ids and messages run in step with the index, so button 3 posts WM_ODD_FIRST_QUICK_LOT + 3.
    // MapHandlers counts the same way, which requires five consecutive message numbers.
    for (int i = 0; i < 5; ++i) {
        m_btnQuickLots[i].Create(L"", CRect(), this, kFirstQuickLotId + i, WM_ODD_FIRST_QUICK_LOT + i);
        m_btnQuickLots[i].m_pFont = &m_fontBold10;
    }
    m_btnExpand.Create(L"", CRect(), this, kExpandButtonId, WM_ODD_EXPAND);
    m_btnSubmit.Create(LangText(kSubmitText), CRect(), this, kSubmitButtonId, WM_ODD_SUBMIT);
    m_btnClose.Create(LangText(kCloseText), CRect(), this, kCloseButtonId, WM_ODD_CLOSE);
    // Shares its id with the submit button. RefreshActionButtons shows one or the other, and the
    // two are told apart by their messages, not by the id.
    m_btnResult.Create(LangText(kProgressTexts[0]), CRect(), this, kSubmitButtonId, WM_ODD_RESULT);

    const struct
    {
        CMySkinCheckBox* box;
        UINT id;
        UINT message;
        CRect rect;
    } checks[] = {
        {&m_chkStopLoss, kStopLossCheckId, WM_ODD_STOP_LOSS_CHECK, CRect(23, 252, 93, 276)},
        {&m_chkTakeProfit, kTakeProfitCheckId, WM_ODD_TAKE_PROFIT_CHECK, CRect(23, 286, 93, 310)},
        {&m_chkPoints, kPointsCheckId, WM_ODD_POINTS_CHECK, CRect(38, 320, 128, 344)},
    };
    for (const auto& check : checks) {
        check.box->Create(L"", check.rect, this, check.id, check.message, TRUE);
        check.box->m_pFont = &m_fontNormal14;
        check.box->m_bImageLeft = TRUE;
    }
    // Points mode means nothing without a level, so the box starts disabled; UpdateItemStates
    // enables it once stop-loss or take-profit is ticked.
    m_chkPoints.EnableWindow(FALSE);

    // The direction pair and the four pending kinds share one row and overlap, which works because
    // UpdateItemStates shows one set at a time. The kinds do not run left to right: kind 1 (x 136)
    // stands before kind 0 (x 189), and kind 3 (x 295) before kind 2 (x 348).
    const struct
    {
        CMySkinRadioButton* radio;
        UINT id;
        UINT message;
        CRect rect;
    } radios[] = {
        {&m_radioSell, kSellRadioId, WM_ODD_SELL_RADIO, CRect(93, 69, 148, 93)},
        {&m_radioBuy, kBuyRadioId, WM_ODD_BUY_RADIO, CRect(258, 69, 313, 93)},
        // The pending kinds' captions in the 13-pixel font need 19 pixels of height (18 cut the
        // top of their glyphs); the boxes keep their middle.
        {&m_radioKinds[0], kKind0RadioId, WM_ODD_KIND0_RADIO, CRect(189, 72, 241, 94)},
        {&m_radioKinds[1], kKind1RadioId, WM_ODD_KIND1_RADIO, CRect(136, 72, 188, 94)},
        {&m_radioKinds[2], kKind2RadioId, WM_ODD_KIND2_RADIO, CRect(348, 72, 400, 94)},
        {&m_radioKinds[3], kKind3RadioId, WM_ODD_KIND3_RADIO, CRect(295, 72, 347, 94)},
    };
    for (const auto& radio : radios) {
        radio.radio->Create(L"", radio.rect, this, radio.id, radio.message);
        radio.radio->m_bImageLeft = TRUE;
        radio.radio->m_pFont =
            radio.radio == &m_radioSell || radio.radio == &m_radioBuy ? &m_fontNormal14 : &m_fontNormal13;
    }
    m_editStopLoss.SetWindowText(m_strNotSet);
    m_editTakeProfit.SetWindowText(m_strNotSet);
    ApplyTheme();
}

void CDlgOdd::MapHandlers()
{
    MapMessage(WM_ODD_SUBMIT, [this](WPARAM, LPARAM) { return OnSubmit(); });
    MapMessage(WM_OPENAPI_RESULT, [this](WPARAM status, LPARAM) {
        m_bindBankCheck.OnResult(static_cast<int>(status));
        return LRESULT{0};
    });
    MapMessage(WM_OPENAPI_CHECK_BIND, [this](WPARAM, LPARAM) {
        m_bindBankCheck.OnCheckBind();
        return LRESULT{0};
    });
    MapMessage(WM_ODD_CLOSE, [this](WPARAM, LPARAM) { return OnCloseButton(); });
    MapMessage(WM_ODD_RESULT, [this](WPARAM, LPARAM) { return OnResultButton(); });
    // This message and WM_ODD_SET_SELL change just the model's direction; the radios' own messages
    // go through OnDirection instead.
    MapMessage(WM_ODD_SET_BUY, [this](WPARAM, LPARAM) {
        m_model.SetBuy(true);
        return LRESULT{0};
    });
    MapMessage(WM_ODD_SET_SELL, [this](WPARAM, LPARAM) {
        m_model.SetBuy(false);
        return LRESULT{0};
    });
    MapMessage(WM_ODD_BUY_RADIO, [this](WPARAM, LPARAM) {
        OnDirection(true);
        return LRESULT{1};
    });
    MapMessage(WM_ODD_SELL_RADIO, [this](WPARAM, LPARAM) {
        OnDirection(false);
        return LRESULT{1};
    });
    MapMessage(WM_ODD_STOP_LOSS_CHECK, [this](WPARAM, LPARAM) {
        OnLevelCheck(true);
        return LRESULT{0};
    });
    MapMessage(WM_ODD_TAKE_PROFIT_CHECK, [this](WPARAM, LPARAM) {
        OnLevelCheck(false);
        return LRESULT{0};
    });
    MapMessage(WM_ODD_POINTS_CHECK, [this](WPARAM, LPARAM) {
        OnPointsModeCheck();
        return LRESULT{0};
    });
    MapMessage(WM_ODD_EXPAND, [this](WPARAM, LPARAM) {
        OnExpand();
        return LRESULT{1};
    });
    const UINT kindMessages[] = {WM_ODD_KIND0_RADIO, WM_ODD_KIND1_RADIO, WM_ODD_KIND2_RADIO, WM_ODD_KIND3_RADIO};
    for (int kind = 0; kind < 4; ++kind) {
        // The index is captured by value because the handler outlives the loop; a reference would
        // dangle by the time the radio is clicked.
        MapMessage(kindMessages[kind], [this, kind](WPARAM, LPARAM) {
            OnPendingKind(kind);
            return LRESULT{1};
        });
    }
    for (int i = 0; i < 5; ++i) {
        MapMessage(WM_ODD_FIRST_QUICK_LOT + i, [this, i](WPARAM, LPARAM) {
            OnQuickLot(i);
            return LRESULT{0};
        });
    }
    MapMessage(WM_ODD_LATE_NOTICE, [this](WPARAM request, LPARAM) {
        ShowLateNotice(static_cast<AnsweredRequest>(request));
        return LRESULT{0};
    });
    // An update of one symbol carries its id in lParam. Added or deleted symbols and changes of
    // trading times or holidays go to UpdateCaption, which empties and refills the product list as
    // well as renewing the texts. Other kinds are ignored.
    MapMessage(WM_DATA_NOTIFY, [this](WPARAM kind, LPARAM lParam) {
        if (kind == TDN_SYMBOL_UPDATE)
            OnSymbolUpdate(static_cast<DWORD_PTR>(lParam));
        else if (kind == TDN_SYMBOL_ADD || kind == TDN_SYMBOL_DELETE || kind == TDN_TRADETIME_ADD ||
                 kind == TDN_HOLIDAY_UPDATE || kind == TDN_HOLIDAY_ADD)
            UpdateCaption();
        else if (kind == DN_USER_HABIT)
            Invalidate(FALSE); // the theme or the rise/fall colours changed: every page repaints
        return LRESULT{0};
    });
}

// --- Texts and lists ---------------------------------------------------------------------------

void CDlgOdd::UpdateCaption()
{
    // A language or symbol notice can come before the window exists, and then there is nothing to
    // relabel; OnInitDialog calls this again once the controls are made.
    if (GetSafeHwnd() == nullptr)
        return;
    m_strNotSet = LangText(kNotSetText);
    m_radioBuy.SetWindowText(LangText(kBuyText));
    m_radioSell.SetWindowText(LangText(kSellText));
    for (int kind = 0; kind < 4; ++kind)
        m_radioKinds[kind].SetWindowText(LangText(pxr9::orders::IsBuyKind(kind) ? kBuyText : kSellText));
    m_chkStopLoss.SetWindowText(LangText(kStopLossText));
    m_chkTakeProfit.SetWindowText(LangText(kTakeProfitText));
    m_chkPoints.SetWindowText(LangText(kPointsText));
    m_comboPendingKind.ResetContent();
    // Kinds 0 to 3 take texts 11641, 11645, 11649 and 11653. The list index equals the kind
    // number, so the order must stay.
    for (unsigned kind = 0; kind < 4; ++kind)
        m_comboPendingKind.AddString(LangText(kFirstKindText + 4 * kind));
    FillExpiryCombo();
    // Emptied first because AddProduct skips products already listed; without this the rows would
    // keep their names in the former language.
    m_comboProduct.ResetContent();
    FillProductCombo();
    SelectListedProduct();
    for (auto [check, edit] :
         {std::pair{&m_chkStopLoss, &m_editStopLoss}, std::pair{&m_chkTakeProfit, &m_editTakeProfit}}) {
        // Only the placeholder is translated. A field whose box is ticked holds the trader's own
        // value and is left alone.
        if (!check->m_bChecked) {
            edit->SetWindowText(m_strNotSet);
            edit->EnableWindow(FALSE);
        }
    }
    UpdateTitle();
    RefreshActionButtons();
    Invalidate(TRUE);
}

void CDlgOdd::SelectListedProduct()
{
    // The refilled list names the product the dialog is on, even one it no longer lists.
    if (m_model.Product()) {
        SelectProductInCombo();
        return;
    }
    if (m_comboProduct.GetCount() == 0)
        return;
    // With no product in the model the first row is selected. A hidden dialog stops at that, since
    // SetSymbol and SetOrder load a product into the model before they show the window.
    m_comboProduct.SetCurSel(0);
    // A shown dialog takes the first product's figures, so the list never names another product
    // than the one an order would go for.
    if (IsWindowVisible())
        OnProductChanged();
}

void CDlgOdd::UpdateTitle()
{
    // A modification is titled with its text and the order number, as in "... #1234". The number
    // comes from the model's working copy, which is why SetOrder calls this after PrepareModify.
    CString caption = LangText(kCaptionText);
    if (m_model.IsModify())
        caption.Format(L"%s #%u", LangText(kModifyCaptionText).GetString(), m_model.Order().id);
    else if (CTextRes::GetInstance()->GetLangType() == CTextRes::kEnglish)
        caption = CString(kEnglishCaptionLead) + caption;
    SetWindowText(caption);
}

void CDlgOdd::FillExpiryCombo()
{
    // The selection is read before the list is emptied so that a change of language keeps it. No
    // selection reads as -1 and becomes entry 1, the default.
    const int selected = m_comboExpiry.GetCurSel();
    m_comboExpiry.ResetContent();
    for (const unsigned id : kExpiryTexts)
        m_comboExpiry.AddString(LangText(id));
    m_comboExpiry.SetCurSel(selected >= 0 ? selected : 1);
}

void CDlgOdd::FillProductCombo()
{
    for (const auto& [name, product] : m_model.Store().Products().GetBySymbolName())
        AddProduct(product);
}

void CDlgOdd::AddProduct(const TradeProductPtr& product)
{
    // Three tests keep a product out: no symbol record, its symbol id already listed, or
    // CanOpenByName refusing it. The duplicate test is what lets SetSymbol call FillProductCombo
    // on a list that is partly filled.
    if (!product || !product->symbol)
        return;
    const DWORD_PTR symbolId = product->symbol->id;
    for (int i = 0; i < m_comboProduct.GetCount(); ++i) {
        if (m_comboProduct.GetItemData(i) == symbolId)
            return;
    }
    int reason = 0;
    if (!pxr9::trading::SymbolQueries(m_model.Store()).CanOpenByName(&reason, product->name))
        return;
    ListProduct(*product);
}

int CDlgOdd::ListProduct(const TradeProduct& product)
{
    CTradeData& store = m_model.Store();
    const DWORD_PTR symbolId = product.symbol->id;
    // A product without a code id of its own gets one derived from its source key, so that the
    // display name can still be looked up.
    const int codeId = product.codeId != 0 ? product.codeId : KeyToId(product.source);
    const CString text = pxr9::trading::TradeShowNames(store).GetShowName(&codeId, product.name);
    // A negative position means append. The item data is then set on the index the combo returns,
    // not on the requested one, because that is the row the text really got.
    const int at = GetProductInsertPos(symbolId);
    const int index = at < 0 ? m_comboProduct.AddString(text) : m_comboProduct.InsertString(at, text);
    m_comboProduct.SetItemData(index, symbolId);
    return index;
}

void CDlgOdd::AddProductByName(const CString& name)
{
    AddProduct(m_model.Store().GetProductBySymbolName(name));
}

int CDlgOdd::GetProductInsertPos(DWORD_PTR symbolId) const
{
    // Yields the symbol's type, or nothing when no record is known for the id. The position is
    // worked out from these types, not from names.
    const auto classOf = [](DWORD_PTR id) -> std::optional<std::uint8_t> {
        const auto record = CInterfaceSymbol::GetInstance()->FindSymbol(static_cast<std::uint32_t>(id));
        return record ? std::optional(record->type) : std::nullopt;
    };
    // Holds one entry per combo row, in row order, unknown symbols included. The result is used
    // directly as a row index, so leaving out a row here would shift the insertion.
    std::vector<std::optional<std::uint8_t>> listed;
    for (int i = 0; i < m_comboProduct.GetCount(); ++i)
        listed.push_back(classOf(m_comboProduct.GetItemData(i)));
    // The ordering by type is on unless the client's settings turn it off: a missing entry reads
    // as 1.
    const bool sequenceOn = CClientConfig::GetInstance()->GetClientIniInt(L"FUNCCTL", L"orderlist-sequence", 1) != 0;
    return pxr9::orders::ProductInsertPos(sequenceOn, !m_model.Store().Products().GetBySymbolName().empty(),
                                          classOf(symbolId), listed);
}

void CDlgOdd::SelectProductInCombo()
{
    // A missing product is added through ListProduct, not AddProduct, which skips the
    // CanOpenByName test. An order can thus be modified on a product that may no longer be opened.
    const TradeProductPtr product = m_model.Product();
    if (!product || !product->symbol)
        return;
    for (int i = 0; i < m_comboProduct.GetCount(); ++i) {
        if (m_comboProduct.GetItemData(i) == product->symbol->id) {
            m_comboProduct.SetCurSel(i);
            return;
        }
    }
    // A list filled earlier may lack the product (opened since): it joins the list, so the list
    // never names another product than the one the order goes for.
    m_comboProduct.SetCurSel(ListProduct(*product));
}

void CDlgOdd::ClearProducts()
{
    if (m_comboProduct.GetSafeHwnd() != nullptr)
        m_comboProduct.ResetContent();
}

void CDlgOdd::LoadQuickLots()
{
    // All five buttons are handled each time. With three configured lots, buttons 0 to 2 get their
    // text and show, while 3 and 4 are blanked and hidden, so a shorter list leaves no old amounts
    // behind. The result page hides them all.
    const auto lots = m_model.QuickLots();
    for (int i = 0; i < 5; ++i) {
        const bool valid = i < m_model.QuickLotCount();
        m_btnQuickLots[i].SetText(valid ? pxr9::orders::FormatQuickLots(lots[i]) : CString());
        m_btnQuickLots[i].ShowWindow(valid && m_model.State() != pxr9::orders::kResultShown ? SW_SHOW : SW_HIDE);
    }
}

void CDlgOdd::ApplyRememberedInputs(bool setLots)
{
    // Entry 0 holds the market inputs and entry 1 the pending ones. The field `first` changes
    // meaning with them: it is the slippage of a market order but the price of a pending one,
    // where "0" counts as no price.
    const auto remembered = m_model.ReadInputs();
    const bool pending = m_model.IsPending();
    const pxr9::orders::OrderInfoValues& values = remembered[pending ? 1 : 0];
    const auto& figures = m_model.Figures();
    CString price;
    if (!pending)
        price.Format(L"%d", pxr9::orders::StartingSlippage(values.first, figures.maxSlippage));
    else if (values.first.CompareNoCase(L"0") != 0)
        price = values.first;
    // A pending order without a remembered price shows none until the market's default replaces
    // it (SetDefaultPendingPrice): a slippage is no price.
    m_editPrice.SetWindowText(price);
    // A caller that passes false keeps the lots already in the field.
    if (setLots) {
        m_editLots.SetWindowText(
            FormatLots(pxr9::orders::StartingLots(values.lots, figures, m_model.QuickLots(), m_model.LastLots())));
    }
    m_chkPoints.m_bChecked = values.byPoints != 0 ? TRUE : FALSE;
    m_chkPoints.Invalidate(FALSE);
    // Writing m_bChecked runs no click handler, so the one for points mode is called by hand to
    // bring the level fields into line.
    if (values.byPoints != 0)
        OnPointsModeCheck();
}

void CDlgOdd::SetPriceEditForMode()
{
    const auto& figures = m_model.Figures();
    // One edit serves two purposes: a pending order's price with the product's digits, or a market
    // order's slippage as a whole number from 0 to maxSlippage. It has to be set up again whenever
    // the mode or the product changes.
    if (m_model.IsPending()) {
        m_editPrice.SetDecimals(figures.digits);
        m_editPrice.SetRange(0, 99999.999);
    } else {
        m_editPrice.SetDecimals(0);
        m_editPrice.SetRange(0, figures.maxSlippage);
    }
    m_editLots.SetDecimals(2);
    // A product without a lot limit (0) gets 1,000,000 as the upper bound; a literal maximum of 0
    // would leave no room for an amount.
    m_editLots.SetRange(0, figures.maxLots > 0 ? figures.maxLots : 1e6);
    SetStopEditLimits();
}

void CDlgOdd::SetStopEditLimits()
{
    const auto& figures = m_model.Figures();
    for (CTradeEdit2* edit : {&m_editStopLoss, &m_editTakeProfit}) {
        // Decimals and range follow the points box, so this must run again after its tick or the
        // product changes. Distances in points may be negative here, prices may not.
        if (m_chkPoints.m_bChecked) {
            edit->SetDecimals(pxr9::orders::GetPointsDecimals(figures.pipsRatio));
            edit->SetRange(-999999, 999999.9999);
        } else {
            edit->SetDecimals(figures.digits);
            edit->SetRange(0, 999999.9999);
        }
    }
}

void CDlgOdd::ResetLevels()
{
    // Both levels go back to unticked, disabled and "not set". The points box is merely disabled
    // and keeps its tick; SetSymbol clears that itself just before this call.
    for (auto [check, edit] :
         {std::pair{&m_chkStopLoss, &m_editStopLoss}, std::pair{&m_chkTakeProfit, &m_editTakeProfit}}) {
        check->m_bChecked = FALSE;
        check->Invalidate(FALSE);
        edit->SetWindowText(m_strNotSet);
        edit->EnableWindow(FALSE);
    }
    m_chkPoints.EnableWindow(FALSE);
}

void CDlgOdd::SetDefaultPendingPrice()
{
    // Without an ask or a bid there is no market to derive a price from, and the field keeps what
    // it has.
    if (m_model.Ask() <= 0 && m_model.Bid() <= 0)
        return;
    m_editPrice.SetWindowText(FormatPrice(m_model.Figures().digits, m_model.CurrentDefaultPendingPrice()));
}

void CDlgOdd::FillLevelDefault(bool stopLoss)
{
    CMySkinCheckBox& check = stopLoss ? m_chkStopLoss : m_chkTakeProfit;
    CTradeEdit2& edit = stopLoss ? m_editStopLoss : m_editTakeProfit;
    if (!check.m_bChecked)
        return;
    const auto& figures = m_model.Figures();
    // In points mode the default is the product's minimum distance divided by pipsRatio: 50 points
    // at a ratio of 10 give 5, printed with the same decimals the field accepts.
    if (m_chkPoints.m_bChecked) {
        CString text;
        text.Format(L"%.*f", pxr9::orders::GetPointsDecimals(figures.pipsRatio),
                    figures.minDistancePoints / figures.pipsRatio);
        edit.SetWindowText(text);
        return;
    }
    // The reference can depend on the typed price. If none can be found the field is left empty,
    // so that no level is computed from zero.
    const double reference = m_model.LevelReference(ItemText(m_editPrice));
    if (reference <= 0) {
        edit.SetWindowText(L"");
        return;
    }
    // A buy's stop-loss and a sell's take-profit lie below the reference.
    const bool above = stopLoss != m_model.IsBuy();
    // With a reference of 1.1000 and a distance of 0.0020, a buy's stop-loss (true != true, so not
    // above) becomes 1.0980 and its take-profit (false != true, so above) 1.1020. A sell gets the
    // two the other way round.
    const double distance = figures.NearDistance();
    CString text;
    FormatPriceStep(text, figures.digits, above, above ? reference + distance : reference - distance);
    edit.SetWindowText(text);
}

// --- Preparing the dialog ------------------------------------------------------------------------

int CDlgOdd::SetSymbol(const pxr9::trading::session::OrderWndParam* param)
{
    // Returns 0 and changes nothing while an order waits for its answer, because loading another
    // product would overwrite the order that answer belongs to. It returns 1 once the dialog is
    // prepared and shown.
    if (param == nullptr || m_model.State() == pxr9::orders::kWaiting || GetSafeHwnd() == nullptr)
        return 0;
    KillTimer(kProgressTimer);
    const bool buy = param->direction == pxr9::qkconnect::TradeDirection::kBuy;
    m_strNotSet = LangText(kNotSetText);
    // Everything below reads the product, direction, mode and figures from the model, so this
    // comes before any control is filled. The quotes are followed next, by the code id the model
    // settled on.
    m_model.PrepareNewOrder(param->codeId, CStringToAnsi(param->tradeName), buy, param->orderKind == 1);
    m_quotes.Follow(m_model.CodeId());
    FillExpiryCombo();
    // Overrides the selection FillExpiryCombo has just preserved: a new order starts on the second
    // expiry whatever the last one used.
    m_comboExpiry.SetCurSel(1);
    ShowDirection();
    m_chkPoints.m_bChecked = FALSE;
    // The list is topped up when it has fewer rows than there are tradable products; rows already
    // present are skipped, so it is not emptied first.
    if (m_comboProduct.GetCount() == 0 ||
        m_comboProduct.GetCount() < pxr9::trading::SymbolQueries(m_model.Store()).CountTradableProducts())
        FillProductCombo();
    SelectProductInCombo();
    ResetLevels();
    SetPriceEditForMode();
    LoadQuickLots();
    // The remembered price goes in first and the market's default then replaces it for a pending
    // order. If no quote has arrived the default leaves the field alone and the remembered price
    // stays.
    ApplyRememberedInputs(true);
    if (m_model.IsPending())
        SetDefaultPendingPrice();
    UpdateTitle();
    UpdateItemStates();
    UpdateMargin();
    // Posted, not sent, so the layout runs after this method has finished changing the controls.
    PostMessage(WM_SIZE, 0, 0);
    ShowWindow(SW_SHOW);
    Invalidate(TRUE);
    return 1;
}

void CDlgOdd::SetOrder(const PXR9_DATA_ORDER* order, int mode)
{
    if (order == nullptr || m_model.State() == pxr9::orders::kWaiting || GetSafeHwnd() == nullptr)
        return;
    KillTimer(kProgressTimer);
    // Modes 4, 5 and 6 stand for a dragged price, stop-loss and take-profit. If the line was
    // dragged from 1.2000 to 1.2050 in mode 4, the working copy keeps 1.2000 while the edit below
    // shows 1.2050. Mode -1 takes the order as given; other modes prepare again from the model's
    // own copy.
    PXR9_DATA_ORDER copy = *order;
    const PXR9_DATA_ORDER& previous = m_model.Order();
    // A dragged line's field keeps the working copy's previous value, so the drag counts as a change.
    if (mode == 4)
        copy.price = previous.price;
    else if (mode == 5)
        copy.stoploss = previous.stoploss;
    else if (mode == 6)
        copy.takeprofit = previous.takeprofit;
    if (mode == -1 || (mode >= 4 && mode <= 6))
        m_model.PrepareModify(copy);
    else
        m_model.PrepareModify(previous);
    m_quotes.Follow(m_model.CodeId());
    m_strNotSet = LangText(kNotSetText);
    FillExpiryCombo();
    m_comboExpiry.SetCurSel(order->Type == 1 ? 0 : 1);
    if (m_comboProduct.GetCount() == 0)
        FillProductCombo();
    SelectProductInCombo();
    ShowDirection();
    ResetLevels();
    SetPriceEditForMode();
    const auto& figures = m_model.Figures();
    // The fields show the values passed in, not the model's, since after a drag the two differ.
    m_editPrice.SetWindowText(FormatPrice(figures.digits, order->price));
    m_editLots.SetWindowText(FormatLots(order->volume));
    ShowOrderLevels(*order);
    UpdateTitle();
    UpdateItemStates();
    UpdateMargin();
    PostMessage(WM_SIZE, 0, 0);
    ShowWindow(SW_SHOW);
    Invalidate(TRUE);
}

void CDlgOdd::ShowOrderLevels(const PXR9_DATA_ORDER& order)
{
    // The points flag is taken from the model's working copy, the levels from the order passed in.
    const bool byPoints = m_model.Order().usedip != 0;
    // A level counts as set when its price is at least 0.001 in size or its points are not zero. A
    // price of 0 with 30 points therefore still ticks the box; the tolerance keeps a tiny
    // floating-point remainder from passing as a price.
    const bool hasStop = std::fabs(order.stoploss) >= 0.001 || order.losspoint != 0;
    const bool hasTarget = std::fabs(order.takeprofit) >= 0.001 || order.winpoint != 0;
    if (!hasStop && !hasTarget && !byPoints)
        return;
    // Box 2233 shows how the order's levels were given: points or prices.
    m_chkPoints.m_bChecked = byPoints ? TRUE : FALSE;
    m_chkPoints.Invalidate(FALSE);
    SetStopEditLimits();
    const auto& figures = m_model.Figures();
    const auto levelText = [&](double price, unsigned points) {
        if (byPoints) {
            CString text;
            text.Format(L"%u", points);
            return points == 0 ? m_strNotSet : text;
        }
        return std::fabs(price) < 0.001 ? m_strNotSet : FormatPrice(figures.digits, price);
    };
    m_chkStopLoss.m_bChecked = hasStop ? TRUE : FALSE;
    m_chkTakeProfit.m_bChecked = hasTarget ? TRUE : FALSE;
    m_editStopLoss.EnableWindow(hasStop ? TRUE : FALSE);
    m_editTakeProfit.EnableWindow(hasTarget ? TRUE : FALSE);
    m_editStopLoss.SetWindowText(levelText(order.stoploss, order.losspoint));
    m_editTakeProfit.SetWindowText(levelText(order.takeprofit, order.winpoint));
    m_chkPoints.EnableWindow(hasStop || hasTarget ? TRUE : FALSE);
    // An order with a level opens the lower section so the level can be seen. Clearing m_bExpanded
    // first makes OnExpand start from the collapsed state, whatever was shown before.
    if (hasStop || hasTarget)
        m_bExpanded = false, OnExpand();
}

void CDlgOdd::ShowDirection()
{
    // Both radio sets are brought up to date, the hidden one included, so either is right when
    // UpdateItemStates shows it.
    const bool buy = m_model.IsBuy();
    m_radioBuy.SetCheck(buy);
    m_radioSell.SetCheck(!buy);
    for (int kind = 0; kind < 4; ++kind)
        m_radioKinds[kind].SetCheck(kind == m_model.PendingKind());
}

void CDlgOdd::StartFocusTimer()
{
    if (m_editPrice.GetSafeHwnd() != nullptr)
        m_editPrice.SetFocus();
    // The focus is set at once and again from OnTimer, so that a focus change made while the
    // present message is still being handled does not have the last word.
    SetTimer(kFocusTimer, 1, nullptr);
}

// --- Item states ---------------------------------------------------------------------------------

void CDlgOdd::UpdateItemStates()
{
    if (GetSafeHwnd() == nullptr)
        return;
    // Visibility and enabling derive from the model's state, its pending and modify flags, the
    // expanded flag and the ticks. A modification leaves the price and the levels editable; lots,
    // direction, kind and expiry are locked.
    const int state = m_model.State();
    const bool pending = m_model.IsPending();
    const bool modify = m_model.IsModify();
    const bool editing = state == pxr9::orders::kEditing;
    const bool result = state == pxr9::orders::kResultShown;
    const auto show = [](CWnd& item, bool visible) { item.ShowWindow(visible ? SW_SHOW : SW_HIDE); };

    // Kept hidden in every state; the pending kind is picked with the four radios.
    m_comboPendingKind.ShowWindow(SW_HIDE);
    RefreshActionButtons();
    show(m_btnExpand, !result);
    m_btnExpand.EnableWindow(editing);
    show(m_comboProduct, !result && !modify);
    m_comboProduct.EnableWindow(editing);
    show(m_editLots, !result);
    m_editLots.EnableWindow(editing && !modify);
    show(m_editPrice, !result);
    m_editPrice.EnableWindow(editing);
    for (CMySkinRadioButton* radio : {&m_radioSell, &m_radioBuy}) {
        show(*radio, !result && !pending);
        radio->EnableWindow(editing && !modify);
        radio->SetInactive(!editing || modify);
    }
    for (CMySkinRadioButton& radio : m_radioKinds) {
        show(radio, !result && pending);
        radio.EnableWindow(editing && !modify);
        radio.SetInactive(!editing || modify);
    }
    show(m_comboExpiry, !result && pending);
    m_comboExpiry.EnableWindow(editing && !modify);
    for (CPngButtonEx& button : m_btnQuickLots)
        button.EnableWindow(editing && !modify);
    LoadQuickLots();

    // The level controls need both an open section and no result page. Their enabling below is
    // separate, so a collapsed section keeps its values and ticks.
    const bool section = m_bExpanded && !result;
    for (CWnd* item :
         {static_cast<CWnd*>(&m_chkStopLoss), static_cast<CWnd*>(&m_chkTakeProfit), static_cast<CWnd*>(&m_chkPoints),
          static_cast<CWnd*>(&m_editStopLoss), static_cast<CWnd*>(&m_editTakeProfit)})
        show(*item, section);
    m_chkStopLoss.EnableWindow(editing);
    m_chkTakeProfit.EnableWindow(editing);
    m_chkPoints.EnableWindow(editing && (m_chkStopLoss.m_bChecked || m_chkTakeProfit.m_bChecked));
    m_editStopLoss.EnableWindow(editing && m_chkStopLoss.m_bChecked);
    m_editTakeProfit.EnableWindow(editing && m_chkTakeProfit.m_bChecked);
    Invalidate(TRUE);
}

void CDlgOdd::RefreshActionButtons()
{
    // Two layouts alternate: submit and close side by side, or the single result button. Waiting
    // and a time-out use the single button, disabled while waiting and enabled after the time-out;
    // the editing, success and refusal pages use the pair.
    UpdateSubmitImage();
    const int state = m_model.State();
    const auto show = [](CWnd& item, bool visible) { item.ShowWindow(visible ? SW_SHOW : SW_HIDE); };
    unsigned submit = kSubmitText;
    unsigned close = kCloseText;
    bool buttons = true;
    if (state == pxr9::orders::kWaiting) {
        buttons = false;
        m_btnResult.EnableWindow(FALSE);
        m_btnResult.SetText(LangText(kProgressTexts[0]));
    } else if (state == pxr9::orders::kResultShown) {
        if (m_model.ResultOk()) {
            submit = m_model.IsModify() ? kModifyAgainText : kContinueText;
            close = m_model.IsModify() ? kBackText : (m_model.IsPending() ? kPendingDoneText : kMarketDoneText);
        } else if (m_model.ResultCode() == pxr9::orders::kTimedOut) {
            buttons = false;
            close = kBackText;
            m_btnResult.EnableWindow(TRUE);
            m_btnResult.SetText(LangText(kSubmitText));
        } else {
            submit = kRetryText;
            close = kBackText;
            // A real account short of money is offered the deposit page on the close button.
            if (ClosesToDeposit())
                close = kDepositText;
        }
        // Repeated here because UpdateCaption and OnTimer call this method without going through
        // LoadQuickLots.
        for (CPngButtonEx& button : m_btnQuickLots)
            button.ShowWindow(SW_HIDE);
    }
    m_btnSubmit.SetText(LangText(submit));
    m_btnClose.SetText(LangText(close));
    show(m_btnSubmit, buttons);
    show(m_btnClose, buttons);
    m_btnSubmit.EnableWindow(buttons);
    show(m_btnResult, !buttons);
}

// --- Handlers ------------------------------------------------------------------------------------

OrderInputs CDlgOdd::ReadInputs() const
{
    OrderInputs inputs;
    inputs.price = ItemText(m_editPrice);
    inputs.lots = ItemText(m_editLots);
    inputs.stopLossOn = m_chkStopLoss.m_bChecked != FALSE;
    inputs.takeProfitOn = m_chkTakeProfit.m_bChecked != FALSE;
    inputs.stopLoss = ItemText(m_editStopLoss);
    inputs.takeProfit = ItemText(m_editTakeProfit);
    inputs.byPoints = m_chkPoints.m_bChecked != FALSE;
    // An expiry list without a selection reads as -1 and is passed on as entry 0, so the model
    // never sees a negative index.
    inputs.expiryIndex = std::max(0, m_comboExpiry.GetCurSel());
    return inputs;
}

CString CDlgOdd::ItemText(const CWnd& item) const
{
    CString text;
    item.GetWindowText(text);
    return text;
}

void CDlgOdd::ShowMessage(const CString& text, UINT flags)
{
    pxr9::ui::ShowMessageDlgEx(text, LangText(kNoticeTitleText), flags, m_hWnd);
}

LRESULT CDlgOdd::OnSubmit()
{
    // The submit button also serves the result page, so the outcome may be a step away from a
    // result instead of a sent order. The last argument tells the model whether the other trade
    // dialog is busy.
    const SubmitOutcome outcome = m_model.Submit(ReadInputs(), m_session.Link(), m_session.IsTradeLoggedIn(),
                                                 m_strNotSet, !m_session.IsTradeDialogFree());
    switch (outcome.kind) {
    case SubmitOutcome::kIgnored:
        break;
    case SubmitOutcome::kRefused:
        ShowMessage(outcome.text, outcome.flags);
        break;
    case SubmitOutcome::kHide:
        // The message comes before the hiding because this window is the message box's owner.
        ShowMessage(outcome.text, outcome.flags);
        HideAndReset();
        break;
    case SubmitOutcome::kSent:
        // A time-out still running from an earlier order is stopped before the new wait.
        // UpdateItemStates has already put progress text 0 on the button and the first tick, after
        // 300 ms, sets text 0 again, so that text stays for two steps before the cycle moves on.
        KillTimer(kTimeOutTimer);
        g_progressStep = 0;
        UpdateItemStates();
        SetTimer(kProgressTimer, 300, nullptr);
        SetTimer(kTimeOutTimer, kAnswerTimeOutMs, nullptr);
        break;
    case SubmitOutcome::kResultStep:
        switch (outcome.step) {
        case SubmitOutcome::kReloadListsAndHide:
            m_session.RequestAllIndentList();
            HideAndReset();
            break;
        case SubmitOutcome::kShowPendingTabAndHide:
            m_session.ShowPanelTab(pxr9::trading::session::PanelTab::PendingOrders);
            HideAndReset();
            break;
        case SubmitOutcome::kRaiseWaitingTradeDialog:
            m_session.BringTradeDialogToFront();
            break;
        case SubmitOutcome::kBackToEditing:
        case SubmitOutcome::kStayOnTimeOutPage:
            break;
        }
        // Common end of the result steps: the model leaves the result, the controls follow, and
        // the level fields get their limits back.
        m_model.LeaveResult();
        UpdateItemStates();
        SetStopEditLimits();
        break;
    }
    return 0;
}

LRESULT CDlgOdd::OnCloseButton()
{
    // Opening the deposit page leaves the dialog on its result page, so the trader can come back
    // to the refused order.
    if (ClosesToDeposit()) {
        m_session.OpenDepositPage();
        return 0;
    }
    // The panel is chosen before HideAndReset, which makes the model leave the result this choice
    // depends on.
    if (m_model.State() == pxr9::orders::kResultShown && m_model.ResultOk())
        m_session.ShowPanelTab(m_model.IsPending() ? pxr9::trading::session::PanelTab::PendingOrders
                                                   : pxr9::trading::session::PanelTab::Positions);
    HideAndReset();
    return 0;
}

LRESULT CDlgOdd::OnResultButton()
{
    // The button is disabled while waiting, and the state is tested here as well. Going through
    // OnCancel gets the lists reloaded after a time-out.
    if (m_model.State() == pxr9::orders::kResultShown)
        OnCancel();
    return 0;
}

void CDlgOdd::OnOK()
{
    // Enter submits while editing and does nothing on the waiting and result pages, so pressing it
    // again cannot set off a second order from there.
    if (m_model.State() == pxr9::orders::kEditing)
        OnSubmit();
}

void CDlgOdd::OnShowWindow(BOOL bShow, UINT nStatus)
{
    // Quotes are released whichever way the window is hidden; SetSymbol and SetOrder follow them
    // again before showing it.
    IBaseSkinDialog::OnShowWindow(bShow, nStatus);
    if (bShow)
        m_bindBankCheck.OnShown();
    else
        m_quotes.Release();
}

void CDlgOdd::OnCancel()
{
    // Escape and the close box have no effect while an answer is awaited, so the wait cannot be
    // abandoned halfway.
    if (m_model.State() == pxr9::orders::kWaiting)
        return;
    // After a time-out the order may or may not have been carried out, so the lists are requested
    // afresh. The test has to precede HideAndReset, which leaves the result page.
    if (m_model.State() != pxr9::orders::kEditing && m_model.ResultCode() == pxr9::orders::kTimedOut)
        m_session.RequestAllIndentList();
    HideAndReset();
}

bool CDlgOdd::CloseIfUnsent()
{
    // True means a visible, still editable dialog was closed. A waiting order or a shown result
    // stays as it is and gives false.
    if (GetSafeHwnd() == nullptr || !IsWindowVisible() || m_model.State() != pxr9::orders::kEditing)
        return false;
    HideAndReset();
    return true;
}

void CDlgOdd::HideAndReset()
{
    // A shown result is dropped so the next opening starts in editing. A dialog hidden while
    // waiting keeps that state, and its answer can still be matched.
    if (m_model.State() == pxr9::orders::kResultShown)
        m_model.LeaveResult();
    ShowWindow(SW_HIDE);
    UpdateItemStates();
}

void CDlgOdd::UpdateMargin()
{
    // Lots that cannot be read as a number give a margin of 0. The figure is stored for painting,
    // so the repaint goes with it.
    const auto lots = pxr9::orders::ReadNumber(ItemText(m_editLots));
    m_dMargin = lots ? m_model.EstimateMargin(*lots) : 0.0;
    Invalidate(FALSE);
}

void CDlgOdd::RefreshQuote(const QuoteRecord& quote)
{
    // The yuan's rate converts the margin into the account currency: its quote moves the estimate,
    // also while USDCNY is the dialog's own product or a result is shown.
    const std::string name = quote.symbolName.ToUtf8();
    if (IsMarginRateSymbol(name))
        UpdateMargin();
    if (m_model.RefreshQuote(quote)) {
        UpdateEditColours();
        Invalidate(FALSE);
    } else if (ConvertsThrough(name) && m_model.State() == pxr9::orders::kEditing) {
        // The stop-loss and take-profit amounts are converted at the cross's new rate when painted.
        Invalidate(FALSE);
    }
}

bool CDlgOdd::ShowsProduct(const std::string& productName, int codeId) const
{
    // Must accept each product RefreshQuote reacts to: the margin rate, the dialog's own product
    // and the cross used for converting. A test added there needs adding here.
    return IsMarginRateSymbol(productName) || m_model.ShowsProduct(productName, codeId) || ConvertsThrough(productName);
}

bool CDlgOdd::ConvertsThrough(const std::string& productName) const
{
    return IsWindowVisible() && m_model.ConvertsThrough(productName);
}

bool CDlgOdd::ClosesToDeposit() const
{
    // Shared by RefreshActionButtons for the caption and OnCloseButton for the action, so the
    // button does what it says. Demo accounts are left out and get the ordinary way back.
    return m_model.State() == pxr9::orders::kResultShown && !m_model.ResultOk() &&
           m_model.ResultCode() == kResultNoMoney && !pxr9::foundation::CurrentLogin().IsDemo();
}

void CDlgOdd::OnMarketOrderSuccess(const PXR9_CHICANG_INDENT* row, int code)
{
    // Read before the model takes the answer, since taking it ends the wait. ShowAnswer needs the
    // earlier value to tell the awaited answer from records that follow it.
    const bool awaited = m_model.AwaitsAnswer();
    const AnswerEffect effect = m_model.OnMarketAnswer(row, code);
    ShowAnswer(effect, awaited, AnsweredRequest::kMarket);
    // The opened position's line starts the summary its deal writes.
    if (effect == AnswerEffect::kShown && code == 0 && row != nullptr)
        m_session.SetLastTradeText(
            pxr9::orders::MarketOpenedLine(m_model.Store().GetLoginAccount(), m_model.Row()),
            static_cast<std::uint32_t>(std::wcstoul(m_model.Row().idText.GetString(), nullptr, 10)),
            pxr9::trading::TradeTextKind::kMarketOpened);
}

void CDlgOdd::OnPendOrderSuccess(const PXR9_DATA_ORDER* order, int code, int modify)
{
    // As with market answers, the waiting flag is taken first. The summary line is written for a
    // shown success that brings the order along; a refusal or a null order writes none.
    const bool awaited = m_model.AwaitsAnswer();
    const AnswerEffect effect = m_model.OnPendingAnswer(order, code, modify != 0);
    ShowAnswer(effect, awaited, modify != 0 ? AnsweredRequest::kModify : AnsweredRequest::kPending);
    if (effect == AnswerEffect::kShown && code == 0 && order != nullptr)
        m_session.WritePendingSummary(
            pxr9::orders::PendingPlacedLine(m_model.Store().GetLoginAccount(), *order, m_model.Row().showName));
}

void CDlgOdd::ShowAnswer(AnswerEffect effect, bool awaited, AnsweredRequest request)
{
    if (effect == AnswerEffect::kIgnored)
        return;
    // An ignored answer has returned above and leaves the time-out running. The progress timer is
    // not stopped here: its next tick finds the state changed and ends itself.
    KillTimer(kTimeOutTimer);
    if (effect == AnswerEffect::kLateNotice) {
        // Posted so that the message box opens after the answer has been dealt with, not in the
        // middle of it. The page on display is left untouched.
        PostMessage(WM_ODD_LATE_NOTICE, static_cast<WPARAM>(request), 0);
        return;
    }
    // The answer the page waited for sounds, a refusal too; the records completing it do not.
    if (awaited)
        pxr9::orders::PlayTradeSound(request == AnsweredRequest::kMarket ? TradeSoundKind::DealOpened
                                                                         : TradeSoundKind::PendingOrderResult);
    UpdateTitle();
    UpdateItemStates();
    // A dialog hidden while it waited shows its answer.
    if (!IsWindowVisible())
        ShowWindow(SW_SHOW);
}

void CDlgOdd::ShowLateNotice(AnsweredRequest request)
{
    CString text;
    // Row and result code are read when the posted message is handled, so the notice shows what
    // the model holds at that moment.
    const TradeRowInfo& row = m_model.Row();
    if (m_model.ResultOk() && request == AnsweredRequest::kMarket) {
        // The translated text is itself the format string, so each language's version must contain
        // exactly one string placeholder, for the position's number.
        text.Format(LangText(kLateDoneText).GetString(), row.idText.GetString());
    } else if (m_model.ResultOk()) {
        // The order stands in the pending-orders list, not among the positions.
        text.Format(
            L"%s (#%s) \u2192 %s",
            LangText(request == AnsweredRequest::kModify ? kPendingModifiedTitle : kPendingPlacedTitle).GetString(),
            row.idText.GetString(), LangText(kPendingListText).GetString());
    } else {
        text = LangText(kLateFailedText) + L"\r\n" + pxr9::trading::session::GetErrorText(m_model.ResultCode());
    }
    ShowMessage(text, kBoxWarning);
}

void CDlgOdd::OnTimer(UINT_PTR nIDEvent)
{
    switch (nIDEvent) {
    case kTimeOutTimer:
        // Windows timers repeat, so this one is stopped on its first tick to act once. OnTimeOut
        // returning false means there is no wait left to end, and the page stays as it is.
        KillTimer(kTimeOutTimer);
        KillTimer(kProgressTimer);
        if (m_model.OnTimeOut()) {
            UpdateItemStates();
            if (!IsWindowVisible())
                ShowWindow(SW_SHOW);
        }
        return;
    case kProgressTimer:
        // The state, not the answer handler, ends the cycle. The button captions are restored and
        // the shared step goes back to 0, so the next waiting dialog starts with the first text.
        if (m_model.State() != pxr9::orders::kWaiting) {
            KillTimer(kProgressTimer);
            RefreshActionButtons();
            g_progressStep = 0;
            return;
        }
        // Steps 0, 1, 2, 3 show texts 0, 1, 2, 0.
        m_btnResult.SetText(LangText(kProgressTexts[g_progressStep % 3]));
        ++g_progressStep;
        return;
    case kFocusTimer:
        KillTimer(kFocusTimer);
        if (m_editPrice.GetSafeHwnd() != nullptr)
            m_editPrice.SetFocus();
        return;
    case kRepeatTimer:
        // The timer may tick once more after the repeat has ended; the flag keeps that tick from
        // moving the value again.
        if (m_bRepeatActive)
            StepSpin(m_nHover);
        return;
    default:
        IBaseSkinDialog::OnTimer(nIDEvent);
    }
}

CString CDlgOdd::ResultButtonText()
{
    return ItemText(m_btnResult);
}

// --- Mouse -----------------------------------------------------------------------------------------

CString CDlgOdd::FormatLots(double lots)
{
    CString text;
    // Two decimals, as the lots field accepts: 1.5 becomes "1.50".
    text.Format(L"%.2f", lots);
    return text;
}
