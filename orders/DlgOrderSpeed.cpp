/*
 * Works from a copied snapshot of the order book: RefreshRows fills m_rows, and painting,
 * scrolling and hit testing read that copy rather than the store. RowTop and ButtonRect hold the
 * row geometry for both drawing and clicks, so the two cannot drift apart. CreateHidden must
 * succeed before ShowCentred has any effect; after that, closing only hides the window and the
 * same instance is shown again. Showing starts the refresh timer and hiding stops it. Colours and
 * row texts are looked up at each paint, so a theme or language notice needs only the button, the
 * title and a repaint.
 */
#include "orders/DlgOrderSpeed.h"

#include "foundation/ColorManager.h"
#include "foundation/Config.h"
#include "foundation/ConfigNotices.h"
#include "marketdata/DataNotifyKinds.h"
#include "platform/gui/Brush.h"
#include "platform/gui/PaintDC.h"
#include "platform/gui/Pen.h"
#include "trading/TradeData.h"
#include "ui/LangPublic.h"
#include "ui/skinned/MemDCLy.h"
#include "ui/ThemeSlots.h"

#include <algorithm>

using pxr9::orders::SpeedOrderActions;

namespace {

constexpr UINT kCaptionText = 91531;
constexpr UINT kOkText = 9230;
constexpr UINT kBuyText = 8272;
constexpr UINT kSellText = 8276;
constexpr UINT kLotsText = 11184;
constexpr UINT kOrderColumnText = 27101;
constexpr UINT kProductColumnText = 13912;
constexpr UINT kKindColumnText = 27105;
constexpr UINT kPriceColumnText = 26416;
constexpr UINT kStopLossColumnText = 9938;
constexpr UINT kTakeProfitColumnText = 9942;
constexpr UINT kLimitText = 27109;
constexpr UINT kStopText = 27113;
constexpr UINT kRemoveText = 26860;
constexpr UINT kUpdateText = 26856;
constexpr UINT kEmptyText = 27117;

// Column left edges; the last column holds the two buttons.
constexpr int kColumns[] = {12, 82, 172, 262, 312, 402, 472, 532};
// Two of these with the 6 pixel gap fill 532 to 690, inside the 700 pixel layout width; a wider
// button or a shifted last column must still fit there.
constexpr CSize kRowButton{76, 22};
// Height kept free under the rows for the OK button; VisibleRows subtracts it, so rows never run
// into the button unless the window is too low for even one.
constexpr int kBottomBand = 50;
constexpr CSize kOkSize{100, 28};

COLORREF Slot(int slot)
{
    return CColorManager::GetInstance()->GetColor(slot);
}

void MakeFont(CFont& font, int weight)
{
    font.CreateFont(-12, 0, 0, 0, weight, FALSE, FALSE, FALSE, GB2312_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                    PROOF_QUALITY, FF_SWISS, L"微软雅黑");
}

CString FormatNumber(double value, int digits)
{
    CString text;
    text.Format(L"%.*f", digits, value);
    return text;
}

// Price digits come from the product found by symbol name. An unknown product, or one without
// symbol data, falls back to 2 digits, so the row can still be drawn.
int DigitsOf(const PXR9_DATA_ORDER& order)
{
    const TradeProductPtr product =
        CTradeData::GetInstance()->GetProductBySymbolName(CString(order.symbol.Get().c_str()));
    return product && product->symbol ? product->symbol->digits : 2;
}

// A level under 0.001 counts as not set and shows a dash, so 0 and 0.0005 both give "-", whatever
// the symbol's digits.
CString LevelText(double level, int digits)
{
    return level < 0.001 ? CString(L"-") : FormatNumber(level, digits);
}

} // namespace

CDlgOrderSpeed::CDlgOrderSpeed(pxr9::orders::IOrderEntryActions* orderEntry)
    : CDialog(kTemplateId, nullptr), m_orderEntry(orderEntry)
{
    DialogTemplate layout;
    layout.size = kSize;
    layout.caption = LoadLangText(kCaptionText);
    layout.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    SetDialogTemplate(layout);
    // The fonts must exist before the window does, because OnInitDialog passes m_font to the OK
    // button through ApplySkin.
    MakeFont(m_font, FW_NORMAL);
    MakeFont(m_headerFont, FW_BOLD);
    MapMessage(WM_SPEED_OK, [this](WPARAM, LPARAM) {
        ShowWindow(SW_HIDE);
        return LRESULT{0};
    });
    MapMessage(WM_DATA_NOTIFY, [this](WPARAM kind, LPARAM) {
        if (kind == DN_LANGUAGE_CHANGED)
            ApplyLanguage();
        else if (kind == DN_CONFIG_16) {
            ApplySkin();
            Invalidate(FALSE);
        }
        return LRESULT{0};
    });
}

CDlgOrderSpeed::~CDlgOrderSpeed()
{
    // Destroying the window here, while the object is still of this class, lets the OnDestroy
    // override run and unregister the handle; in a base destructor that override would no longer
    // be reached.
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

BOOL CDlgOrderSpeed::CreateHidden(CWnd* owner)
{
    if (!Create(kTemplateId, owner))
        return FALSE;
    ShowWindow(SW_HIDE);
    return TRUE;
}

BOOL CDlgOrderSpeed::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_ok.Create(LoadLangText(kOkText), CRect(CPoint(0, 0), kOkSize), this, kOkId, WM_SPEED_OK);
    ApplySkin();
    ApplyLanguage();
    // A language or theme switch while the window is open shows in it at once.
    CLangPublic::GetInstance()->AddWnd(GetSafeHwnd());
    CConfig::GetInstance()->AddWnd(GetSafeHwnd());
    CRect client;
    GetClientRect(&client);
    // Size messages that came during creation found no button to place, so the layout is run once
    // by hand now that m_ok exists.
    OnSize(0, client.Width(), client.Height());
    CenterWindow();
    return TRUE;
}

void CDlgOrderSpeed::ApplySkin()
{
    using namespace pxr9::ui::theme;
    // m_font is declared before m_ok and is therefore destroyed after it, so the font outlives the
    // button that was given its address.
    m_ok.SetBorderedText(&m_font, Slot(kPageStripBackground), Slot(kCurrentPageBackground), Slot(kDialogText));
    m_ok.SetText(LoadLangText(kOkText));
}

void CDlgOrderSpeed::OnDestroy()
{
    CLangPublic::GetInstance()->RemoveWnd(GetSafeHwnd());
    CConfig::GetInstance()->RemoveWnd(GetSafeHwnd());
    CDialog::OnDestroy();
}

void CDlgOrderSpeed::ApplyLanguage()
{
    SetWindowText(LoadLangText(kCaptionText));
    m_ok.SetText(LoadLangText(kOkText));
    Invalidate(FALSE);
}

void CDlgOrderSpeed::ShowCentred()
{
    if (GetSafeHwnd() == nullptr)
        return;
    // Rows are read before the window appears, so the first paint does not show the list left from
    // the last time it was open.
    RefreshRows();
    ApplySkin();
    CenterWindow();
    CRect window;
    GetWindowRect(&window);
    if (window.TopLeft() == CPoint(0, 0)) {
        // On a 1920 by 1080 screen a 700 by 360 window goes to 610, 360.
        const CPoint centre(GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2);
        SetWindowPos(nullptr, centre.x - window.Width() / 2, centre.y - window.Height() / 2, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    ShowWindow(SW_SHOW);
    BringWindowToTop();
}

void CDlgOrderSpeed::RefreshRows()
{
    std::vector<PXR9_DATA_ORDER> rows;
    for (const auto& [id, order] : CTradeData::GetInstance()->Book().GetOrders()) {
        if (order)
            rows.push_back(*order);
    }
    m_rows = std::move(rows);
    // Keeps the scroll position valid when orders disappear: with 9 visible rows, a list shrinking
    // from 12 to 10 pulls a first row of 3 back to 1. The inner max keeps the upper bound from
    // going negative for short lists, which std::clamp does not allow.
    m_firstRow = std::clamp(m_firstRow, 0, std::max(0, static_cast<int>(m_rows.size()) - VisibleRows()));
    if (GetSafeHwnd() != nullptr)
        Invalidate(FALSE);
}

void CDlgOrderSpeed::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CDialog::OnShowWindow(bShow, nStatus);
    if (bShow)
        SetTimer(kRefreshTimer, kRefreshMs, nullptr);
    else
        KillTimer(kRefreshTimer);
}

void CDlgOrderSpeed::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kRefreshTimer)
        RefreshRows();
    else
        CDialog::OnTimer(nIDEvent);
}

void CDlgOrderSpeed::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    // WM_SIZE can arrive before OnInitDialog has created the button.
    if (m_ok.GetSafeHwnd() != nullptr)
        m_ok.MoveWindow((cx - kOkSize.cx) / 2, cy - kBottomBand + (kBottomBand - kOkSize.cy) / 2, kOkSize.cx,
                        kOkSize.cy);
}

int CDlgOrderSpeed::VisibleRows() const
{
    CRect client;
    if (GetSafeHwnd() != nullptr)
        GetClientRect(&client);
    else
        client = CRect(CPoint(0, 0), kSize);
    // Takes off the bottom band, the top margin and the header row, then drops any partial row: a
    // client height of 360 gives 270 / 30 = 9. At least 1 is returned, and without a window kSize
    // stands in for the client area.
    return std::max(1, (client.Height() - kBottomBand - kHeaderTop - kRowHeight) / kRowHeight);
}

int CDlgOrderSpeed::RowTop(int row) const
{
    // The added 1 skips the header row. With m_firstRow at 3, row 5 starts at 10 + 30 * 3 = 100,
    // while row 2 would land on the header, so callers must pass only shown rows.
    return kHeaderTop + kRowHeight * (1 + row - m_firstRow);
}

CRect CDlgOrderSpeed::ButtonRect(int row, RowButton button) const
{
    if (row < m_firstRow || row >= m_firstRow + VisibleRows() || row >= static_cast<int>(m_rows.size()))
        return {};
    const int top = RowTop(row) + (kRowHeight - kRowButton.cy) / 2;
    const int left = kColumns[7] + (button == RowButton::Remove ? 0 : kRowButton.cx + 6);
    return {CPoint(left, top), kRowButton};
}

void CDlgOrderSpeed::OnLButtonUp(UINT nFlags, CPoint point)
{
    // Rows below the visible part get an empty rectangle from ButtonRect, which contains no point,
    // so running to the end of the list cannot hit a hidden row.
    for (int row = m_firstRow; row < static_cast<int>(m_rows.size()); ++row) {
        for (const RowButton button : {RowButton::Remove, RowButton::Update}) {
            if (!ButtonRect(row, button).PtInRect(point))
                continue;
            const PXR9_DATA_ORDER order = m_rows[row]; // the action may refresh the rows
            SpeedOrderActions actions(m_orderEntry, GetSafeHwnd());
            m_lastResult = button == RowButton::Remove ? actions.Cancel(order) : actions.Modify(order);
            // Shows the outcome at once instead of at the next timer tick.
            RefreshRows();
            return;
        }
    }
    CDialog::OnLButtonUp(nFlags, point);
}

BOOL CDlgOrderSpeed::OnMouseWheel(UINT, short zDelta, CPoint)
{
    const int last = std::max(0, static_cast<int>(m_rows.size()) - VisibleRows());
    // Each wheel message moves one row whatever the size of zDelta; a negative value scrolls
    // towards later rows.
    const int first = std::clamp(m_firstRow + (zDelta < 0 ? 1 : -1), 0, last);
    if (first != m_firstRow) {
        m_firstRow = first;
        Invalidate(FALSE);
    }
    return TRUE;
}

void CDlgOrderSpeed::OnPaint()
{
    using namespace pxr9::ui::theme;
    CPaintDC paintDC(this);
    CRect client;
    GetClientRect(&client);
    CMemDCLy dc(&paintDC, client);
    const COLORREF text = Slot(kDialogText);
    // The whole client area has to be filled here, since OnEraseBkgnd reports the background as
    // done without drawing it.
    dc.FillSolidRect(&client, Slot(kDialogBackground));
    dc.FillSolidRect(0, kHeaderTop, client.Width(), kRowHeight, Slot(kPageStripBackground));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(text);
    const UINT cell = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX;
    const CString headers[] = {LoadLangText(kOrderColumnText),     LoadLangText(kProductColumnText),
                               LoadLangText(kKindColumnText),      LoadLangText(kLotsText),
                               LoadLangText(kPriceColumnText),     LoadLangText(kStopLossColumnText),
                               LoadLangText(kTakeProfitColumnText)};
    CFont* previous = dc.SelectObject(&m_headerFont);
    for (int column = 0; column < 7; ++column) {
        CRect rect(kColumns[column], kHeaderTop, kColumns[column + 1] - 4, kHeaderTop + kRowHeight);
        dc.DrawText(headers[column], &rect, cell);
    }
    dc.SelectObject(&m_font);
    CPen line(PS_SOLID, 1, Slot(kSeparator));
    CPen* previousPen = dc.SelectObject(&line);
    const int last = std::min(static_cast<int>(m_rows.size()), m_firstRow + VisibleRows());
    for (int row = m_firstRow; row < last; ++row) {
        const PXR9_DATA_ORDER& order = m_rows[row];
        const int top = RowTop(row);
        const int digits = DigitsOf(order);
        CString id;
        id.Format(L"%u", order.id);
        // A direction of 1 reads as buy and any other value as sell; likewise, every type except
        // kOrderLimit is labelled as a stop order.
        const CString kind = LoadLangText(order.dir == 1 ? kBuyText : kSellText) + L" " +
                             LoadLangText(order.type == pxr9::qkconnect::kOrderLimit ? kLimitText : kStopText);
        const CString cells[] = {id,
                                 CString(order.symbol.Get().c_str()),
                                 kind,
                                 FormatNumber(order.volume, 2),
                                 FormatNumber(order.price, digits),
                                 LevelText(order.stoploss, digits),
                                 LevelText(order.takeprofit, digits)};
        for (int column = 0; column < 7; ++column) {
            CRect rect(kColumns[column], top, kColumns[column + 1] - 4, top + kRowHeight);
            dc.DrawText(cells[column], &rect, cell);
        }
        for (const auto& [button, caption] : {std::pair{RowButton::Remove, LoadLangText(kRemoveText)},
                                              std::pair{RowButton::Update, LoadLangText(kUpdateText)}}) {
            CRect face = ButtonRect(row, button);
            dc.FillSolidRect(&face, Slot(kPageStripBackground));
            CBrush frame(Slot(kSeparator));
            dc.FrameRect(&face, &frame);
            dc.DrawText(caption, &face, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
        dc.MoveTo(0, top + kRowHeight - 1);
        dc.LineTo(client.right, top + kRowHeight - 1);
    }
    if (m_rows.empty()) {
        CRect rect(0, kHeaderTop + kRowHeight, client.right, client.bottom - kBottomBand);
        dc.DrawText(LoadLangText(kEmptyText), &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    // The pen is a local destroyed before dc, and GDI cannot delete a pen that is still selected,
    // so the old one must go back first.
    dc.SelectObject(previousPen);
    dc.SelectObject(previous);
}
