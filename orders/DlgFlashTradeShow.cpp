/*
 * Shows one quick order in a popup from submission to its outcome. Submit() takes the order,
 * starts two timers and shows the waiting view. ShowDealResult() ends the wait with a fill, a
 * refusal or a time-out, the last of which comes from the popup's own timer. The view is derived
 * from the waiting flag and the result code, and painting builds its lines from that state, so a
 * change needs just an Invalidate. The window is hidden between orders, not destroyed.
 */
#include "orders/DlgFlashTradeShow.h"

#include "web/OpenApiClient.h"
#include "orders/OrderPriceChecks.h"
#include "orders/TradeProgress.h"
#include "orders/TradeSound.h"

#include "foundation/ColorManager.h"
#include "foundation/TextConvert.h"
#include "outside/glossa/TextRes.h"
#include "platform/gui/PaintDC.h"
#include "platform/gui/VirtualKeys.h"
#include "platform/gui/Pen.h"
#include "trading/SymbolQueries.h"
#include "trading/TradeData.h"
#include "trading/TradeShowNames.h"
#include "trading/session/TradeTexts.h"
#include "ui/LangPublic.h"
#include "ui/skinned/MemDCLy.h"
#include "ui/PngImage.h"
#include "ui/ThemeSlots.h"
#include "ui/TradeSkin.h"

using pxr9::orders::FigureText;
using pxr9::trading::session::FormatTradeTime;
using pxr9::trading::session::GetErrorText;

namespace {

constexpr UINT kCaptionText = 26872;
constexpr UINT kButtonText = 7350;
constexpr UINT kSubmittingTitleText = 26884;
constexpr UINT kDoubleClickSubmittingTitleText = 26880;
constexpr UINT kBuyText = 8272;
constexpr UINT kSellText = 8276;
constexpr UINT kLotsUnitText = 13856;
constexpr UINT kFilledTitleText = 11617;
constexpr UINT kPositionIdText = 26876;
constexpr UINT kTimedOutTitleText = 7639;
constexpr UINT kRefusedTitleText = 9086;
// The time-out help: the first paragraph warns, the rest explain where to look.
constexpr UINT kTimedOutWarningText = 12934;
constexpr UINT kTimedOutHelpTexts[] = {12938, 12942, 12946, 12950, 12962, 12966};
constexpr UINT kSubmittingButtonText = 96310;

constexpr UINT kFilledIcon = 503;
constexpr UINT kRefusedIcon = 501;
constexpr UINT kWaitingIcon = 499;
constexpr UINT kLightButtonImage = 640;
constexpr UINT kDarkButtonImage = 645;

constexpr int kBackgroundSlot = pxr9::ui::theme::kDialogBackground;
constexpr int kTextSlot = pxr9::ui::theme::kDialogText;
constexpr int kSeparatorSlot = pxr9::ui::theme::kSeparator;
// A COLORREF holds its bytes as blue, green, red from the high end, so 0x0000FA is a strong red,
// and 0xFFFF00 below is cyan, not yellow.
constexpr COLORREF kWarningColour = 0x0000FA;
// The help text's colour: the dark theme's cyan is unreadable on the light background.
constexpr COLORREF kDarkHelpColour = 0xFFFF00;
constexpr COLORREF kLightHelpColour = RGB(0, 110, 130);

constexpr int kTop = 30;
constexpr int kLinePitch = 26;
constexpr int kSeparatorInset = 80;
constexpr int kIconSize = 24;
constexpr CSize kButtonSize{132, 28};
// Measured from the client's bottom edge to the button's top: with a button 28 high, 20 pixels
// stay free below it.
constexpr int kButtonBottomGap = 48;
constexpr int kHelpWidth = 290;
constexpr int kLaterHelpWidth = 300;
constexpr int kParagraphGap = 4;
constexpr int kLongErrorLength = 15;
constexpr int kLongErrorShift = 45;
// DT_NOPREFIX draws an ampersand in a text as it is instead of underlining the next letter.
constexpr UINT kOneLine = DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX;
// DT_WORDBREAK is also the flag by which OnPaint() recognises a paragraph that must be measured
// and flowed.
constexpr UINT kWrapped = DT_LEFT | DT_WORDBREAK | DT_NOPREFIX;

// The height is negated so that the font mapper matches it against the character height and not
// the cell height.
void MakeFont(CFont& font, int height, int weight)
{
    font.CreateFont(-height, 0, 0, 0, weight, FALSE, FALSE, FALSE, CHINESEBIG5_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, PROOF_QUALITY, FF_SWISS, L"宋体");
}

COLORREF Slot(int slot)
{
    return CColorManager::GetInstance()->GetColor(slot);
}

bool IsLight()
{
    return CColorManager::GetInstance()->IsLightTheme();
}

} // namespace

// Sets up the template, the fonts and the message handlers; the window itself is made later by
// CreateHidden(). The two open-API messages go to the bank-binding check, which posts and receives
// them through this window.
CDlgFlashTradeShow::CDlgFlashTradeShow() : IBaseSkinDialog(kTemplateId)
{
    DialogTemplate layout;
    layout.size = kSize;
    layout.caption = L"闪电下单";
    layout.style = WS_POPUP;
    SetDialogTemplate(layout);
    MakeFont(m_lineFont, 14, FW_NORMAL);
    MakeFont(m_smallFont, 12, FW_NORMAL);
    MakeFont(m_titleFont, 14, FW_BOLD);
    MakeFont(m_detailFont, 12, FW_NORMAL);
    MapMessage(WM_FLASH_BUTTON, [this](WPARAM, LPARAM) {
        OnButton();
        return LRESULT{0};
    });
    // Answered with 0 and no action.
    MapMessage(WM_USER + 1, [](WPARAM, LPARAM) { return LRESULT{0}; });
    MapMessage(WM_OPENAPI_RESULT, [this](WPARAM status, LPARAM) {
        m_bindBankCheck.OnResult(static_cast<int>(status));
        return LRESULT{0};
    });
    MapMessage(WM_OPENAPI_CHECK_BIND, [this](WPARAM, LPARAM) {
        m_bindBankCheck.OnCheckBind();
        return LRESULT{0};
    });
}

// The window is destroyed here, while this class's members still exist for the messages that
// destruction sends.
CDlgFlashTradeShow::~CDlgFlashTradeShow()
{
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

// Must succeed before orders are submitted: Submit() and ShowDealResult() do nothing without a
// window.
BOOL CDlgFlashTradeShow::CreateHidden(CWnd* parent)
{
    if (!Create(kTemplateId, parent))
        return FALSE;
    ShowWindow(SW_HIDE);
    return TRUE;
}

BOOL CDlgFlashTradeShow::OnInitDialog()
{
    IBaseSkinDialog::OnInitDialog();
    LoadPngResource(kFilledIcon, m_filledIcon);
    LoadPngResource(kRefusedIcon, m_refusedIcon);
    LoadPngResource(kWaitingIcon, m_waitingIcon);
    // The position is a placeholder. PlaceButton() sets the real one after the window has its
    // final size.
    m_button.Create(LoadLangText(kButtonText), CRect(CPoint(0, 0), kButtonSize), this, kButtonId, WM_FLASH_BUTTON);
    // The button is given a pointer to the font, so the font member must live as long as the
    // button draws.
    m_button.m_pFont = &m_lineFont;
    ApplySkin();
    SetWindowPos(nullptr, 0, 0, kSize.cx, kSize.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    PlaceButton();
    CenterWindow();
    SetWindowText(LoadLangText(kCaptionText));
    return TRUE;
}

void CDlgFlashTradeShow::OnShowWindow(BOOL bShow, UINT nStatus)
{
    IBaseSkinDialog::OnShowWindow(bShow, nStatus);
    if (bShow)
        m_bindBankCheck.OnShown();
}

// Returning TRUE ends the handling of the key here, so Enter can neither press the button nor
// close the popup while an order is out.
BOOL CDlgFlashTradeShow::PreTranslateMessage(MSG* pMsg)
{
    const bool keyMessage = pMsg->message == WM_KEYDOWN || pMsg->message == WM_KEYUP || pMsg->message == WM_CHAR;
    if (keyMessage && pMsg->wParam == VK_RETURN)
        return TRUE;
    return IBaseSkinDialog::PreTranslateMessage(pMsg);
}

bool CDlgFlashTradeShow::IsOrderOut() const
{
    // Hidden or not (the bank-binding prompt may have hidden it), an order waiting for its answer
    // keeps the popup busy.
    return m_orderOut;
}

// Returns 1 when the popup has begun to wait for this order and 0 when it did not take it. It
// takes one order at a time: while one is out, a second call just brings the popup to the front.
// The order is recorded and shown here, not sent.
int CDlgFlashTradeShow::Submit(const PXR9_DATA_ORDER& order)
{
    if (GetSafeHwnd() == nullptr)
        return 0;
    if (IsOrderOut()) {
        if (IsWindowVisible())
            BringWindowToTop();
        else
            ShowCentred();
        return 0;
    }
    const pxr9::web::COpenApiInterface& openApi = pxr9::web::COpenApiInterface::GetInstance();
    if (openApi.HasResult() && pxr9::web::IsBindBankPending(openApi.Status())) {
        // The bank card's binding is not complete: nothing goes out, and the binding prompt comes
        // up instead. The popup stays hidden: it has no order to show.
        m_submitted = order;
        m_bindBankCheck.OnCheckBind();
        return 0;
    }
    // Both flags go up together and come down together. The first selects the view and blocks the
    // button; the second answers whether the popup is busy.
    m_waiting = true;
    m_orderOut = true;
    m_submitted = order;
    // Forgets the previous answer, so that FollowedOrder() cannot report an earlier order's ids.
    m_answered = PXR9_DATA_ORDER{};
    m_result = 0;
    m_success = false;
    // A time-out before this may have left the window at its larger size.
    SetWindowPos(nullptr, 0, 0, kSize.cx, kSize.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    TakeProduct(CStringToAnsi(CString(order.symbol.Get().c_str())));
    m_button.SetText(LoadLangText(kSubmittingButtonText));
    Invalidate(FALSE);
    ShowCentred();
    SetTimer(kProgressTimer, pxr9::orders::kProgressIntervalMs, nullptr);
    // If no result arrives before this timer fires, OnTimer() reports a time-out.
    SetTimer(kAnswerTimer, kAnswerTimeoutMs, nullptr);
    return 1;
}

// Ends the wait and shows the outcome. A fill can come in two calls: first the acceptance without
// a row, shown from the order's own data, then the position's row, which replaces that data. A
// refusal or time-out leaves the success flag false, so an answer that comes later counts as a new
// result, with its sound.
void CDlgFlashTradeShow::ShowDealResult(const PXR9_CHICANG_INDENT* row, int result)
{
    if (GetSafeHwnd() == nullptr)
        return;
    // The broker's acceptance (no row) usually comes before the position it opened: that
    // position then completes the shown fill without a second sound.
    const bool completesFill = !m_waiting && m_success && result == 0;
    m_waiting = false;
    m_orderOut = false;
    KillTimer(kAnswerTimer); // the progress timer stops at its next tick
    const CSize size = result == kResultTimedOut ? kTimedOutSize : kSize;
    SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_button.SetText(LoadLangText(kButtonText));
    ShowCentred();
    m_result = result;
    m_success = result == 0;
    bool followPosition = false;
    if (m_success && row != nullptr) {
        m_row = *row;
        m_row.product = nullptr; // the store's product may go; the popup keeps its own texts
        TakeProduct(row->code.Get());
        // The lots and slippage are stored once a position row confirms the fill, not at the
        // acceptance.
        SaveOrderDefaults();
    } else if (m_success && !completesFill) {
        TakeAnsweredOrder();
        // With a position id the ids are kept, so FollowedOrder() can still name the position
        // whose row is to come. Without one there is nothing to wait for, and they are cleared
        // below.
        followPosition = m_answered.posid != 0;
    }
    Invalidate(FALSE);
    if (!completesFill)
        pxr9::orders::PlayTradeSound(pxr9::orders::TradeSoundKind::DealOpened);
    if (!followPosition) {
        m_answered.id = 0;
        m_answered.posid = 0;
        m_submitted.id = 0;
        m_submitted.posid = 0;
    }
}

// Hides the popup in either case, but returns true just when an order was still waiting and its
// wait was cut off here.
bool CDlgFlashTradeShow::EndWaitOnReset()
{
    if (GetSafeHwnd() == nullptr)
        return false;
    ShowWindow(SW_HIDE);
    if (!IsOrderOut())
        return false;
    m_waiting = false;
    m_orderOut = false;
    KillTimer(kAnswerTimer);
    StopProgress();
    return true;
}

// Must be called before ShowDealResult() reports an acceptance without a row, because the fill is
// then shown from this order.
void CDlgFlashTradeShow::SetAnsweredOrder(const PXR9_DATA_ORDER& order)
{
    m_answered = order;
}

// Empty once both ids are zero, which is the state after Submit() and after a result that leaves
// nothing to follow.
std::optional<pxr9::trading::WaitingOrder> CDlgFlashTradeShow::FollowedOrder() const
{
    if (m_answered.id == 0 && m_answered.posid == 0)
        return std::nullopt;
    return pxr9::trading::WaitingOrder{m_answered.id, m_answered.posid, m_answered.refid, m_answered.type};
}

// The lines need no update of their own, since painting loads their texts again. If an order is
// waiting, the next progress tick replaces the button text set here.
void CDlgFlashTradeShow::ApplyLanguage()
{
    if (GetSafeHwnd() == nullptr)
        return;
    SetWindowText(LoadLangText(kCaptionText));
    m_button.SetText(LoadLangText(kButtonText));
    Invalidate(FALSE);
}

// Does nothing until the button exists. The colours of the lines are looked up at each painting,
// so the final Invalidate is enough for them.
void CDlgFlashTradeShow::ApplySkin()
{
    if (m_button.GetSafeHwnd() == nullptr)
        return;
    const bool light = IsLight();
    m_button.SetImageResource(light ? kLightButtonImage : kDarkButtonImage, 3);
    m_button.m_crText = light ? RGB(0, 0, 0) : RGB(255, 255, 255);
    m_button.m_crTextDisabled = RGB(255, 255, 255);
    m_button.m_crBk = Slot(kBackgroundSlot);
    m_button.Invalidate(FALSE);
    Invalidate(FALSE);
}

CDlgFlashTradeShow::View CDlgFlashTradeShow::GetView() const
{
    // Waiting is tested first because Submit() sets the result to 0, which would otherwise read as
    // a fill.
    if (m_waiting)
        return View::Waiting;
    if (m_result == 0)
        return View::Filled;
    return m_result == kResultTimedOut ? View::TimedOut : View::Refused;
}

CString CDlgFlashTradeShow::GetButtonText() const
{
    CString text;
    if (m_button.GetSafeHwnd() != nullptr)
        m_button.GetWindowText(text);
    return text;
}

// Uses the same layout as painting, so the texts match what the current state would draw.
std::vector<CString> CDlgFlashTradeShow::ShownLines() const
{
    std::vector<CString> lines;
    for (const Line& line : BuildLayout().lines)
        lines.push_back(line.text);
    return lines;
}

// While an order is waiting the click is ignored; afterwards the popup is hidden and can be used
// for the next order.
void CDlgFlashTradeShow::OnButton()
{
    if (!m_waiting)
        ShowWindow(SW_HIDE);
}

void CDlgFlashTradeShow::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kProgressTimer) {
        OnProgressTick();
    } else if (nIDEvent == kAnswerTimer) {
        // A window timer repeats until it is killed, and this one must fire once per order.
        KillTimer(kAnswerTimer);
        StopProgress();
        // A timer message already in the queue survives KillTimer, so it can still arrive after
        // the answer did.
        if (m_waiting)
            ShowDealResult(nullptr, kResultTimedOut);
    } else {
        IBaseSkinDialog::OnTimer(nIDEvent);
    }
}

// The first tick after the wait has ended switches the timer off; this is how ShowDealResult()
// gets rid of it.
void CDlgFlashTradeShow::OnProgressTick()
{
    if (!m_waiting) {
        StopProgress();
        return;
    }
    m_button.SetText(pxr9::orders::NextProgressText());
}

// Puts the normal caption back and restarts the progress cycle, which is shared, so the next order
// begins at its first text.
void CDlgFlashTradeShow::StopProgress()
{
    KillTimer(kProgressTimer);
    m_button.SetText(LoadLangText(kButtonText));
    pxr9::orders::ResetProgress();
}

void CDlgFlashTradeShow::OnDestroy()
{
    // A popup gone while its order is out must not leave the shared cycle mid-way (its button may
    // be gone already: only the cycle is reset).
    if (IsOrderOut())
        pxr9::orders::ResetProgress();
    IBaseSkinDialog::OnDestroy();
}

void CDlgFlashTradeShow::OnSize(UINT nType, int cx, int cy)
{
    IBaseSkinDialog::OnSize(nType, cx, cy);
    PlaceButton();
}

// OnSize() can call this before OnInitDialog() has created the button, hence the check.
void CDlgFlashTradeShow::PlaceButton()
{
    if (m_button.GetSafeHwnd() == nullptr)
        return;
    CRect client;
    GetClientRect(&client);
    m_button.MoveWindow((client.Width() - kButtonSize.cx) / 2, client.bottom - kButtonBottomGap, kButtonSize.cx,
                        kButtonSize.cy);
}

// Keeps the digits and the display name as the popup's own copies for OrderLine(). Without a
// translated name the trade name is shown.
void CDlgFlashTradeShow::TakeProduct(const std::string& tradeName)
{
    const CTradeData& store = *CTradeData::GetInstance();
    m_digits = pxr9::trading::SymbolQueries(store).GetDigitsByName(tradeName);
    m_displayName = pxr9::trading::TradeShowNames(store).GetShowNameByLang(CTextRes::GetInstance()->GetLangType(),
                                                                           nullptr, tradeName);
    if (m_displayName.IsEmpty())
        m_displayName = CString(tradeName.c_str());
}

// Builds a position row out of an order, so the filled view has something to show before the real
// row comes. The answered order is preferred; if its id is 0, the submitted one stands in. A
// position id of 0 leaves the row's id text empty.
void CDlgFlashTradeShow::TakeAnsweredOrder()
{
    const PXR9_DATA_ORDER& order = m_answered.id != 0 ? m_answered : m_submitted;
    m_row = PXR9_CHICANG_INDENT{};
    if (order.posid != 0)
        m_row.id.Set(std::to_wstring(order.posid));
    m_row.code.Set(CStringToAnsi(CString(order.symbol.Get().c_str())));
    m_row.dir = order.dir;
    m_row.lots = order.volume;
    m_row.openprice = order.price;
    m_row.opentime = order.time;
}

// Centres on each showing because the window's size differs between a time-out and the other
// views.
void CDlgFlashTradeShow::ShowCentred()
{
    CenterWindow();
    ShowWindow(SW_SHOW);
    BringWindowToTop();
}

// Stores the lots and slippage that were submitted, not the filled figures, under the product's
// translated name.
void CDlgFlashTradeShow::SaveOrderDefaults() const
{
    const CTradeData& store = *CTradeData::GetInstance();
    const CString product(store.TranslateName(CStringToAnsi(CString(m_submitted.symbol.Get().c_str()))).c_str());
    store.SaveOrderHands(m_submitted.volume, product);
    store.SaveOrderBand(m_submitted.range, product);
}

// Direction 1 reads as buy and any other value as sell. The price uses the digits TakeProduct()
// found, so that must have run for the same product.
CString CDlgFlashTradeShow::OrderLine(std::uint8_t direction, double lots, double price) const
{
    CString line = m_displayName + L" " + LoadLangText(direction == 1 ? kBuyText : kSellText);
    line.AppendFormat(L" %s %s", FigureText(lots, 2).GetString(), LoadLangText(kLotsUnitText).GetString());
    return line + L" @" + FigureText(price, m_digits);
}

CDlgFlashTradeShow::Layout CDlgFlashTradeShow::BuildLayout() const
{
    Layout layout;
    CRect client;
    if (GetSafeHwnd() != nullptr)
        GetClientRect(&client);
    // The text column starts left of the first third, with the icon before it: a client 360 wide
    // gives x = 95 and an icon at 63, leaving a gap of 8.
    const int x = client.Width() / 3 - 25;
    const int right = client.right - 10;
    switch (GetView()) {
    case View::Waiting:
        AddWaitingLines(layout, x, kTop, right);
        break;
    case View::Filled:
        AddFilledLines(layout, x, kTop, right);
        break;
    case View::TimedOut:
        AddNoAnswerLines(layout, x, kTop, right, kTimedOutTitleText, kTimedOutWarningText);
        break;
    case View::Refused:
        AddRefusedLines(layout, x, kTop, right);
        break;
    }
    layout.iconAt = CPoint(x - kIconSize - 8, kTop + 1);
    return layout;
}

// With the top at 30 the title fills 30 to 56, a separator lies at 64, the order line fills 76 to
// 102 and the second separator lies at 110.
void CDlgFlashTradeShow::AddWaitingLines(Layout& layout, int x, int top, int right) const
{
    const COLORREF text = Slot(kTextSlot);
    const bool doubleClick = CTradeData::GetInstance()->m_tradeSettings.tradeMode == 2;
    layout.icon = m_waitingIcon.get();
    layout.lines.push_back({LoadLangText(doubleClick ? kDoubleClickSubmittingTitleText : kSubmittingTitleText),
                            CRect(x, top, right, top + kLinePitch), &m_titleFont, text, kOneLine});
    layout.separators.push_back(top + kLinePitch + 8);
    const int lineTop = top + kLinePitch + 20;
    layout.lines.push_back({OrderLine(m_submitted.dir, m_submitted.volume, m_submitted.price),
                            CRect(x, lineTop, right, lineTop + kLinePitch), &m_lineFont, text, kOneLine});
    layout.separators.push_back(lineTop + kLinePitch + 8);
}

// Walks y downwards from the title. With the top at 30 the time starts at 56, the order line at 90
// and the position id at 130, with separators at 82, 122 and 162. Changing one height moves what
// follows it.
void CDlgFlashTradeShow::AddFilledLines(Layout& layout, int x, int top, int right) const
{
    const COLORREF text = Slot(kTextSlot);
    CFont* title = &m_titleFont;
    CFont* line = &m_lineFont;
    CFont* small = &m_smallFont;
    layout.icon = m_filledIcon.get();
    layout.lines.push_back(
        {LoadLangText(kFilledTitleText), CRect(x, top, right, top + kLinePitch), title, text, kOneLine});
    int y = top + kLinePitch;
    layout.lines.push_back({FormatTradeTime(m_row.opentime), CRect(x, y, right, y + 18), small, text, kOneLine});
    y += 26;
    layout.separators.push_back(y);
    y += 8;
    layout.lines.push_back(
        {OrderLine(m_row.dir, m_row.lots, m_row.openprice), CRect(x, y, right, y + kLinePitch), line, text, kOneLine});
    y += kLinePitch + 6;
    layout.separators.push_back(y);
    y += 8;
    CString position;
    position.Format(L"%s", m_row.id.Get().c_str());
    layout.lines.push_back(
        {LoadLangText(kPositionIdText) + position, CRect(x, y, right, y + kLinePitch), line, text, kOneLine});
    layout.separators.push_back(y + kLinePitch + 6);
}

void CDlgFlashTradeShow::AddNoAnswerLines(Layout& layout, int x, int top, int right, UINT titleText,
                                          UINT warningText) const
{
    CFont* detail = &m_detailFont;
    layout.icon = m_waitingIcon.get();
    layout.lines.push_back(
        {LoadLangText(titleText), CRect(x, top, right, top + kLinePitch), &m_titleFont, Slot(kTextSlot), kOneLine});
    const int y = top + kLinePitch + 10;
    // The paragraphs flow: painting places each below the last one's measured height.
    const auto addParagraph = [&](UINT id, int width, COLORREF colour) {
        // Each paragraph gets the same top and a token height. The width is what counts here, cut
        // at the right margin, since it decides where the text wraps.
        layout.lines.push_back(
            {LoadLangText(id), CRect(x, y, std::min(right, x + width), y + 16), detail, colour, kWrapped});
    };
    addParagraph(warningText, kHelpWidth, kWarningColour);
    const COLORREF help = IsLight() ? kLightHelpColour : kDarkHelpColour;
    bool first = true;
    for (const UINT id : kTimedOutHelpTexts) {
        addParagraph(id, first ? kHelpWidth : kLaterHelpWidth, help);
        first = false;
    }
}

void CDlgFlashTradeShow::AddRefusedLines(Layout& layout, int x, int top, int right) const
{
    const COLORREF text = Slot(kTextSlot);
    layout.icon = m_refusedIcon.get();
    layout.lines.push_back(
        {LoadLangText(kRefusedTitleText), CRect(x, top, right, top + kLinePitch), &m_titleFont, text, kOneLine});
    const CString error = GetErrorText(m_result);
    // An error of more than 15 characters starts 45 pixels further left, which gives it wider
    // lines.
    const int left = error.GetLength() > kLongErrorLength ? x - kLongErrorShift : x;
    const int y = top + kLinePitch + 16;
    // The box is four lines of 18 pixels, but the text is wrapped, so OnPaint() replaces the
    // bottom edge with the measured one.
    layout.lines.push_back({error, CRect(left, y, right, y + 4 * 18), &m_lineFont, text, kWrapped});
}

void CDlgFlashTradeShow::OnPaint()
{
    CPaintDC paintDC(this);
    CRect client;
    GetClientRect(&client);
    CMemDCLy dc(&paintDC, client);
    DrawSkinFrame(this, &dc, Slot(kBackgroundSlot), FALSE);
    const Layout layout = BuildLayout();
    if (layout.icon != nullptr)
        DrawPngImageRect(&dc, layout.icon, layout.iconAt.x, layout.iconAt.y, layout.iconAt.x + kIconSize,
                         layout.iconAt.y + kIconSize);
    dc.SetBkMode(TRANSPARENT);
    // For example, a first paragraph at 66 that measures 32 high ends at 98, and the next one
    // starts at 102.
    int flowTop = -1; // where the next wrapped paragraph starts, once one was drawn
    for (const Line& line : layout.lines) {
        CFont* previous = dc.SelectObject(line.font);
        dc.SetTextColor(line.colour);
        CRect rect = line.rect;
        if ((line.format & DT_WORDBREAK) != 0) {
            if (flowTop >= 0)
                rect.OffsetRect(0, flowTop - rect.top);
            CRect measured = rect;
            // DT_CALCRECT measures without drawing and may also change the width, so only the
            // height is taken over and the wrapping width stays as laid out.
            dc.DrawText(line.text, &measured, line.format | DT_CALCRECT);
            rect.bottom = rect.top + measured.Height();
            flowTop = rect.bottom + kParagraphGap;
        }
        dc.DrawText(line.text, &rect, line.format);
        // Puts the earlier font back, so none of the dialog's fonts stays selected in the device
        // context.
        dc.SelectObject(previous);
    }
    CPen pen(PS_SOLID, 1, Slot(kSeparatorSlot));
    CPen* previousPen = dc.SelectObject(&pen);
    for (const int y : layout.separators) {
        dc.MoveTo(kSeparatorInset, y);
        dc.LineTo(client.right - kSeparatorInset, y);
    }
    // The pen is a local object destroyed before the device context, so it must be deselected
    // first.
    dc.SelectObject(previousPen);
}
