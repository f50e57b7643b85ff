/*
 * Shows the account's figures in a borderless window with a grid of five rows and four columns.
 * The window registers with the trade store when it is initialised; each account notification then
 * leads to UpdateAccount, which copies the store's data into an input record, lets the strip model
 * compute the texts and writes them to the cells. Labels, skin and layout are applied separately,
 * so a language or theme change does not rebuild the grid. Grid creation can fail, which is why
 * several methods test its handle first.
 */
#include "tradelists/DlgAccount.h"

#include "orders/TradeSound.h"
#include "foundation/ColorManager.h"
#include "foundation/DataBase.h"
#include "marketdata/State.h"
#include "quotes/logic/QuoteHelpers.h"
#include "platform/gui/VirtualKeys.h"
#include "platform/gui/PaintDC.h"
#include "platform/gui/Pen.h"
#include "trading/TradeData.h"
#include "trading/session/MiniModeLink.h"
#include "trading/session/TradeModule.h"
#include "trading/session/TradeTexts.h"
#include "ui/GridCell.h"
#include "ui/skinned/MemDCLy.h"
#include "ui/ThemeSlots.h"
#include "ui/TradeSkin.h"

namespace {

using pxr9::trading::session::LangText;

constexpr int kRows = 5;
constexpr int kColumns = 4;
// Two label and value pairs take 2 * (100 + 150) = 500 pixels, and five rows of 35 take 175.
// PlaceGrid leaves 520 by 210 in a window of this size, so changes here have to be checked against
// its margins.
constexpr int kLabelWidth = 100;
constexpr int kValueWidth = 150;
constexpr int kRowHeight = 35;
constexpr int kWidth = 550;
constexpr int kHeight = 250;
constexpr int kBackgroundSlot = pxr9::ui::theme::kGridBackground;
constexpr int kValueSlot = pxr9::ui::theme::kGridRowText;
constexpr int kLabelSlot = pxr9::ui::theme::kGridHeaderText;

// The labels: (row, column, text id).
struct Label
{
    int row;
    int column;
    unsigned textId;
};
// Each label names the cell to its right, so these positions must agree with the SetValue calls in
// UpdateAccount. Row 0 has a single pair.
constexpr Label kLabels[] = {
    {0, 0, 8653},  {1, 0, 12650}, {1, 2, 8657}, {2, 0, 12958}, {2, 2, 8677},
    {3, 0, 11561}, {3, 2, 8669},  {4, 0, 8673}, {4, 2, 11565},
};

// The trade side is logged in (the connection-state store's rule of the trading dialog).
bool IsTradeSideLoggedIn()
{
    const int state = CState::GetInstance()->GetQuoteServerState();
    return state == CState::kStateConnected || state == CState::kStateLoggedIn;
}

// The height is passed negated, which makes the font mapper match character height instead of cell
// height.
void MakeFont(CFont& font, int height, int weight)
{
    font.CreateFont(-height, 0, 0, 0, weight, FALSE, FALSE, 0, 136, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                    PROOF_QUALITY, DEFAULT_PITCH | FF_SWISS, L"宋体");
}

COLORREF Slot(int slot)
{
    return CColorManager::GetInstance()->GetColor(slot);
}

COLORREF ToneColour(pxr9::tradelists::FigureTone tone)
{
    switch (tone) {
    case pxr9::tradelists::FigureTone::Rise:
        return pxr9::quotes::GetRiseFallColor(1);
    case pxr9::tradelists::FigureTone::Fall:
        return pxr9::quotes::GetRiseFallColor(-1);
    default:
        return Slot(kValueSlot);
    }
}

// Columns 0 and 2 hold labels, 1 and 3 values. Width, font, alignment and colour all follow this
// rule, and UpdateAccount's colour loop relies on it by stepping 1, 3.
bool IsLabelColumn(int column)
{
    return column % 2 == 0;
}

} // namespace

// The fonts are made before any window exists because CreateGrid reads them back while the dialog
// is being initialised.
CDlgAccount::CDlgAccount() : IBaseSkinDialog(kTemplateId)
{
    DialogTemplate layout;
    layout.size = CSize(kWidth, kHeight);
    layout.style = WS_POPUP;
    SetDialogTemplate(layout);
    MakeFont(m_labelFont, 12, FW_NORMAL);
    MakeFont(m_valueFont, 13, FW_BOLD);
}

// Creates the pane without a modal loop and leaves it hidden. OnInitDialog runs inside Create, so
// the grid is already filled when this returns TRUE.
BOOL CDlgAccount::CreateHidden(CWnd* host)
{
    if (!Create(kTemplateId, host))
        return FALSE;
    ShowWindow(SW_HIDE);
    return TRUE;
}

void CDlgAccount::OnDestroy()
{
    // Undoes the AddWnd of OnInitDialog while m_hWnd still names this window, so the store does
    // not go on notifying a dead handle.
    CTradeData::RemoveWndIfAlive(m_hWnd);
    IBaseSkinDialog::OnDestroy();
}

BOOL CDlgAccount::OnInitDialog()
{
    IBaseSkinDialog::OnInitDialog();
    CTradeData::GetInstance()->AddWnd(m_hWnd);
    // The size is set before CenterWindow, which centres whatever size the window has at that
    // moment.
    SetWindowPos(nullptr, 0, 0, kWidth, kHeight, SWP_NOMOVE | SWP_NOZORDER);
    CreateGrid();
    CenterWindow();
    SetWindowText(LangText(8649));
    UpdateAccount();
    return TRUE;
}

void CDlgAccount::CreateGrid()
{
    // The rectangle is only a placeholder; PlaceGrid gives the real one at the end.
    if (!m_grid.Create(CRect(0, 0, 10, 10), this, kGridId))
        return;
    // Set before the row and column counts, because the cells those calls create take the default
    // type.
    m_grid.SetDefaultCellType<CGridCell>();
    m_grid.SetRowCount(kRows);
    m_grid.SetColumnCount(kColumns);
    m_grid.SetFixedRowCount(0);
    m_grid.SetEditable(FALSE);
    m_grid.EnableSelection(FALSE);
    m_grid.SetGridLines(GVL_NONE);
    LOGFONT labelFont{};
    LOGFONT valueFont{};
    m_labelFont.GetLogFont(&labelFont);
    m_valueFont.GetLogFont(&valueFont);
    for (int column = 0; column < kColumns; ++column)
        m_grid.SetColumnWidth(column, IsLabelColumn(column) ? kLabelWidth : kValueWidth);
    for (int row = 0; row < kRows; ++row) {
        m_grid.SetRowHeight(row, kRowHeight);
        for (int column = 0; column < kColumns; ++column) {
            m_grid.SetItemFont(row, column, IsLabelColumn(column) ? &labelFont : &valueFont);
            m_grid.SetItemText(row, column, L"");
            GV_ITEM item;
            // The mask limits SetItem to the format, so the text and font set just above stay as
            // they are.
            item.mask = GVIF_FORMAT;
            item.row = row;
            item.col = column;
            item.nFormat = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | (IsLabelColumn(column) ? DT_CENTER : DT_LEFT);
            m_grid.SetItem(&item);
        }
    }
    SetLabels();
    ApplySkin();
    PlaceGrid();
}

// In a client area of 550 by 250 the grid covers x 15 to 535 and y 25 to 235. Its top lies just
// under the line that OnPaint draws at y 24, so the two must be moved together.
void CDlgAccount::PlaceGrid()
{
    CRect client;
    GetClientRect(&client);
    client.DeflateRect(15, 20, 15, 20);
    client.OffsetRect(0, 5);
    m_grid.MoveWindow(&client);
}

void CDlgAccount::SetLabels()
{
    for (const Label& label : kLabels)
        if (label.row < m_grid.GetRowCount())
            m_grid.SetItemText(label.row, label.column, LangText(label.textId));
}

// Only the title and the labels are language texts here; the values stay untouched. Before the
// window exists there is nothing to do, as OnInitDialog loads the texts itself.
void CDlgAccount::ApplyLanguage()
{
    if (m_hWnd == nullptr)
        return;
    SetWindowText(LangText(8649));
    SetLabels();
    m_grid.Invalidate();
    Invalidate();
}

// Sets the background of every cell but the text colour of labels only. Value colours depend on
// the figures' tones, so UpdateAccount applies them afterwards.
void CDlgAccount::ApplySkin()
{
    if (m_grid.GetSafeHwnd() == nullptr)
        return;
    m_grid.SetBkColor(Slot(kBackgroundSlot));
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column) {
            m_grid.SetItemBkColour(row, column, Slot(kBackgroundSlot));
            if (IsLabelColumn(column))
                m_grid.SetItemFgColour(row, column, Slot(kLabelSlot));
        }
    UpdateAccount();
    Invalidate();
}

// CLR_DEFAULT is returned when the grid has no such cell.
COLORREF CDlgAccount::CellColour(int row, int column) const
{
    const CGridCellBase* cell = m_grid.GetCell(row, column);
    return cell != nullptr ? cell->GetTextClr() : CLR_DEFAULT;
}

void CDlgAccount::SetValue(int row, int column, const CString& text)
{
    m_grid.SetItemText(row, column, text);
}

// Runs on each account notification and after a skin change. The mini window is refreshed before
// the grid test, so it follows the account even if this pane has no grid.
void CDlgAccount::UpdateAccount()
{
    // The mini window shows the same figures (it keeps its own margin-warning mark): a reset of the
    // store clears them there as well.
    if (pxr9::trading::session::IMiniModeWindow* mini = GetMiniModeWindow(); mini != nullptr)
        mini->RefreshAccount();
    if (m_grid.GetSafeHwnd() == nullptr)
        return;
    // Drawing is held back until all cells are written, which avoids showing old and new figures
    // side by side. Every path from here must reach the SetRedraw(TRUE) below.
    m_grid.SetRedraw(FALSE);
    CTradeData& store = *CTradeData::GetInstance();
    const PXR9_ACCOUNT_INFO& account = store.GetAccount();
    pxr9::tradelists::AccountFigures input;
    input.connected = IsTradeSideLoggedIn();
    input.accountId = account.AccID;
    input.loginAccountId = static_cast<std::uint32_t>(store.GetUser().loginAccountId);
    // Until its login answers with the user's record (after an account switch as well), the account
    // being logged in names the pane.
    const CString& userLogin = store.GetUser().texts[0];
    input.loginText = input.connected && !userLogin.IsEmpty() ? userLogin : store.GetLoginAccount();
    // Zero while disconnected, so the number of a leftover record cannot name the pane when the
    // login text is empty.
    input.loginNumber = input.connected ? account.AccID : 0;
    input.currency = store.GetGroupCurrency();
    input.balance = account.Balance;
    input.margin = account.Margin;
    input.floatingProfit = store.m_dFloatingProfitTotal;
    input.warningLevel = account.MarginAlarm;
    input.marginCallLevel = account.MarginCall;
    // Must precede the reads below, which return what this call stored. The result is kept so that
    // the sound starts only after the cells hold the new figures.
    const bool warn = m_figures.Update(input);
    using pxr9::tradelists::AccountValue;
    SetValue(0, 1, m_figures.AccountName());
    SetValue(1, 1, m_figures.Currency());
    SetValue(1, 3, m_figures.Value(AccountValue::Balance));
    SetValue(2, 1, m_figures.Value(AccountValue::Equity));
    SetValue(2, 3, m_figures.Value(AccountValue::Margin));
    SetValue(3, 1, m_figures.Value(AccountValue::WarningLevel));
    SetValue(3, 3, m_figures.Value(AccountValue::FreeMargin));
    SetValue(4, 1, m_figures.Value(AccountValue::FloatingProfit));
    SetValue(4, 3, m_figures.Value(AccountValue::MarginLevel));
    // All value cells go back to the plain colour first, then the two toned cells are overridden.
    // In the other order the tones would be lost.
    for (int row = 0; row < kRows; ++row)
        for (int column = 1; column < kColumns; column += 2)
            m_grid.SetItemFgColour(row, column, Slot(kValueSlot));
    // Cells (3, 1) and (4, 1) are where the warning level and the floating profit were written
    // above.
    m_grid.SetItemFgColour(3, 1, ToneColour(m_figures.WarningLevelTone()));
    m_grid.SetItemFgColour(4, 1, ToneColour(m_figures.FloatingTone()));
    if (warn)
        SoundMarginWarning();
    m_grid.SetRedraw(TRUE, TRUE);
    m_grid.Invalidate();
}

void CDlgAccount::SoundMarginWarning()
{
    // The positions panel's warning sound: kept as the last trade sound, played while sounds are on.
    pxr9::orders::PlayTradeSound(pxr9::orders::TradeSoundKind::MarginWarning);
}

void CDlgAccount::OnSize(UINT nType, int cx, int cy)
{
    IBaseSkinDialog::OnSize(nType, cx, cy);
    // Sizing can happen before the grid exists, for example from the SetWindowPos call in
    // OnInitDialog.
    if (m_grid.GetSafeHwnd() != nullptr)
        PlaceGrid();
}

void CDlgAccount::OnPaint()
{
    CPaintDC paintDC(this);
    CRect client;
    GetClientRect(&client);
    CMemDCLy dc(&paintDC, client);
    DrawSkinFrame(this, &dc, Slot(kBackgroundSlot), FALSE);
    // Draws the rule above the grid: at a width of 550 it runs from x 16 to 521 at y 24.
    CRect line = client;
    line.DeflateRect(22, 24);
    CPen pen(PS_SOLID, 1, RGB(0x77, 0x77, 0x77));
    CPen* old = dc.SelectObject(&pen);
    dc.MoveTo(line.left - 6, line.top);
    dc.LineTo(line.right - 7, line.top);
    // The old pen goes back before the local one is destroyed, since a pen must not be deleted
    // while selected.
    dc.SelectObject(old);
}

LRESULT CDlgAccount::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Every store notification ends here with 0, whatever its code; only the account update
    // triggers work.
    if (message == WM_DATA_NOTIFY) {
        if (wParam == TDN_ACCOUNT_UPDATE)
            UpdateAccount();
        return 0;
    }
    return IBaseSkinDialog::WindowProc(message, wParam, lParam);
}

BOOL CDlgAccount::PreTranslateMessage(MSG* pMsg)
{
    // Enter never closes the pane.
    if ((pMsg->message == WM_KEYDOWN || pMsg->message == WM_CHAR) && pMsg->wParam == VK_RETURN)
        return TRUE;
    return IBaseSkinDialog::PreTranslateMessage(pMsg);
}
