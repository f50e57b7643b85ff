// The quote board's menu commands: the grid menu, the optional columns, the contract
// specifications, and the clicks on the grid's price cells and its first header cell.

#include "quotes/ReportView.h"

#include "quotes/DlgKeyAngel.h"
#include "quotes/DlgMiniProduct.h"
#include "quotes/DlgSpecifications.h"
#include "quotes/EditColumn.h"
#include "quotes/logic/OptionalColumns.h"
#include "quotes/logic/QuickVolume.h"
#include "quotes/logic/StockPublic.h"

#include "foundation/Config.h"
#include "foundation/RunLog.h"
#include "marketdata/Data.h"
#include "marketdata/DataNotifyKinds.h"
#include "marketdata/CodeKey.h"
#include "marketdata/DeepReportData.h"
#include "marketdata/ZiXuan.h"
#include "outside/glossa/TextRes.h"
#include "platform/gui/Menu.h"
#include "platform/gui/VirtualKeys.h"
#include "trading/SymbolQueries.h"
#include "trading/TradeData.h"
#include "trading/session/TradeModule.h"
#include "ui/GridCellCombo.h"
#include "ui/LangPublic.h"

#include <cctype>

using namespace pxr9::quotes;

namespace {

constexpr UINT kAddToWatchListText = 33481;
constexpr UINT kSpecificationsText = 7443;
constexpr UINT kChooseProductsText = 13820;
constexpr UINT kOrdersItemText = 11289;
// The longest page caption a chart page request carries.
constexpr int kChartPageTextLimit = 29;
// The menu items, by position, that a board filling the main view offers greyed.
constexpr UINT kGreyedWhenMaximised[] = {3, 4};
// The first classification byte of symbols that have no contract specification.
constexpr int kNoSpecificationsClass = 3;

} // namespace

bool CReportView::BuildGridMenu(CMenu& menu)
{
    const auto boardMenu = CTextRes::GetInstance()->LoadMenuFromId(kBoardMenuId);
    if (!boardMenu || boardMenu->items.empty())
        return false;
    const bool watchListPage = GetCurrentCategory().pageId == kWatchListKey;
    const MarketItem* focused = HasPage() ? m_gridManager.GetFocusedItem() : nullptr;
    // The watch-list page offers the product chooser; every other page adds the code.
    if (watchListPage)
        menu.AppendMenu(MF_STRING, kCmdChooseProducts, LoadLangText(kChooseProductsText));
    else
        menu.AppendMenu(MF_STRING, kCmdAddToDefaultBlock, LoadLangText(kAddToWatchListText));
    menu.AppendMenu(MF_STRING, kCmdSpecifications, LoadLangText(kSpecificationsText));
    for (const OptionalColumn& optional : kOptionalColumns)
        menu.AppendMenu(MF_STRING, optional.command, LoadLangText(optional.textId));

    const bool noFocusedCode = focused == nullptr || focused->nCodeId == 0;
    if (watchListPage && noFocusedCode) {
        menu.EnableMenuItem(kCmdSpecifications, MF_BYCOMMAND | MF_GRAYED);
        menu.EnableMenuItem(kOptionalColumns[2].command, MF_BYCOMMAND | MF_GRAYED);
    }
    if ((focused != nullptr && focused->nCategoryLow == kNoSpecificationsClass) ||
        GetCategoryKey() == kNoSpecificationsPage)
        menu.EnableMenuItem(kCmdSpecifications, MF_BYCOMMAND | MF_GRAYED);

    const OptionalColumnFlags flags = ReadOptionalColumns(GetQuoteColumns());
    for (std::size_t index = 0; index < kOptionalColumnCount; ++index) {
        if (flags[index])
            menu.CheckMenuItem(kOptionalColumns[index].command, MF_BYCOMMAND | MF_CHECKED);
    }

    // The chart and column-editor commands, named by the board menu's first sub-menu.
    menu.AppendMenu(MF_SEPARATOR);
    for (const pxr9::glossa::MenuItem& item : boardMenu->items.front().children) {
        if (item.kind == pxr9::glossa::MenuItemKind::Command &&
            (item.commandId == kCmdOpenKLine || item.commandId == kCmdOpenTickChart ||
             item.commandId == kCmdEditColumns || item.commandId == kCmdShowQuoteList ||
             item.commandId == kCmdShowTradeCells))
            menu.AppendMenu(MF_STRING, item.commandId, item.text);
    }
    menu.CheckMenuItem(m_showGrid ? kCmdShowQuoteList : kCmdShowTradeCells, MF_BYCOMMAND | MF_CHECKED);
    GreyWhenMaximised(menu);
    if (noFocusedCode &&
        (!HasPage() || m_gridManager.GetGrid()->GetRowCount() <= m_gridManager.GetGrid()->GetFixedRowCount())) {
        menu.EnableMenuItem(kCmdOpenKLine, MF_BYCOMMAND | MF_GRAYED);
        menu.EnableMenuItem(kCmdOpenTickChart, MF_BYCOMMAND | MF_GRAYED);
    }
    return true;
}

bool CReportView::BuildDepthMenu(CMenu& menu)
{
    const auto boardMenu = CTextRes::GetInstance()->LoadMenuFromId(kBoardMenuId);
    if (!boardMenu || boardMenu->items.empty())
        return false;
    const bool watchListPage = GetCurrentCategory().pageId == kWatchListKey;
    const bool selected = m_deepReport.GetSelectedCell() != nullptr && GetSelectedSymbol() != 0;
    for (const pxr9::glossa::MenuItem& item : boardMenu->items.front().children) {
        if (item.kind == pxr9::glossa::MenuItemKind::Popup) {
            AppendBlocksMenu(menu, item);
            continue;
        }
        if (item.kind != pxr9::glossa::MenuItemKind::Command)
            continue;
        const UINT id = item.commandId;
        if (id == kCmdChooseProducts || (watchListPage && id == kCmdAddToDefaultBlock) ||
            (!watchListPage && id == kCmdRemoveFromBlock))
            continue;
        menu.AppendMenu(MF_STRING, id, item.text);
    }
    // The tiles have no columns to edit; outside full-screen mode there is no floating toolbar to hide.
    menu.EnableMenuItem(kCmdEditColumns, MF_BYCOMMAND | MF_GRAYED);
    if (m_host == nullptr || !m_host->IsFullScreen())
        menu.EnableMenuItem(kCmdHideFloatingToolbar, MF_BYCOMMAND | MF_GRAYED);
    if (watchListPage && !selected)
        menu.EnableMenuItem(kCmdRemoveFromBlock, MF_BYCOMMAND | MF_GRAYED);
    GreyWhenMaximised(menu);
    menu.CheckMenuItem(m_showGrid ? kCmdShowQuoteList : kCmdShowTradeCells, MF_BYCOMMAND | MF_CHECKED);
    const int page = GetCategoryKey();
    if (watchListPage || page == kKeyMetals || page == kKeyForex)
        menu.AppendMenu(MF_STRING, kCmdOrdersItem, LoadLangText(kOrdersItemText));
    menu.AppendMenu(MF_STRING, kCmdSpecifications, LoadLangText(kSpecificationsText));
    // The page without specifications still opens its symbols' charts; a watch list without a chosen
    // tile has no symbol for any of them.
    if (page == kNoSpecificationsPage)
        menu.EnableMenuItem(kCmdSpecifications, MF_BYCOMMAND | MF_GRAYED);
    if (watchListPage && !selected) {
        menu.EnableMenuItem(kCmdOrdersItem, MF_BYCOMMAND | MF_GRAYED);
        menu.EnableMenuItem(kCmdSpecifications, MF_BYCOMMAND | MF_GRAYED);
        menu.EnableMenuItem(kCmdOpenKLine, MF_BYCOMMAND | MF_GRAYED);
        menu.EnableMenuItem(kCmdOpenTickChart, MF_BYCOMMAND | MF_GRAYED);
    }
    return true;
}

void CReportView::GreyWhenMaximised(CMenu& menu) const
{
    if (m_host == nullptr || !m_host->IsMaximised())
        return;
    for (const UINT position : kGreyedWhenMaximised)
        menu.EnableMenuItem(position, MF_BYPOSITION | MF_GRAYED);
}

void CReportView::AppendBlocksMenu(CMenu& menu, const pxr9::glossa::MenuItem& popup)
{
    // One item per block of the watch list (but the held-symbols block), named after the block, and
    // the new-block item.
    std::vector<ZiXuanBlock> blocks;
    CData::GetInstance()->GetZiXuan().GetBlocks(blocks);
    CMenu sub;
    if (!sub.CreatePopupMenu())
        return;
    for (const pxr9::glossa::MenuItem& item : popup.children) {
        if (item.kind == pxr9::glossa::MenuItemKind::Separator) {
            sub.AppendMenu(MF_SEPARATOR);
        } else if (item.commandId >= kCmdAddToBlockFirst && item.commandId <= kCmdAddToBlockLast) {
            // The held-symbols block is the trading session's: a code added there would last only
            // until the next start, so it is not offered.
            const std::size_t position = item.commandId - kCmdAddToBlockFirst;
            if (position < blocks.size() && blocks[position].name != CZiXuan::kHeldBlockName)
                sub.AppendMenu(MF_STRING, item.commandId, CZiXuan::ShownName(blocks[position].name));
        } else if (item.kind == pxr9::glossa::MenuItemKind::Command) {
            sub.AppendMenu(MF_STRING, item.commandId, item.text);
        }
    }
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(sub.Detach()), popup.text);
}

void CReportView::ShowDepthMenu(CPoint screenPoint)
{
    ShowMenu(screenPoint, &CReportView::BuildDepthMenu);
}

void CReportView::ShowMenu(CPoint screenPoint, bool (CReportView::*build)(CMenu&))
{
    CMenu menu;
    if (!menu.CreatePopupMenu() || !(this->*build)(menu))
        return;
    if (m_host != nullptr)
        m_host->AddHotKeyTexts(menu);
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screenPoint.x, screenPoint.y, this);
}

void CReportView::EditColumns()
{
    if (m_pageWnd.GetSafeHwnd() == nullptr)
        return;
    CEditColumn dialog(this, m_pageWnd.GetCurPosition());
    dialog.SetPages(m_pageWnd.GetPageMap());
    if (dialog.DoModal() != IDOK)
        return;
    dialog.ApplyColumns();
    // Every board rebuilds its titles from the lists (this one with them).
    CConfig::GetInstance()->NotifyConfigChanged();
}

void CReportView::ChooseProducts()
{
    CDlgMiniProduct dialog(this);
    dialog.DoModal();
}

void CReportView::ShowGridMenu(CPoint screenPoint)
{
    ShowMenu(screenPoint, &CReportView::BuildGridMenu);
}

void CReportView::ToggleOptionalColumn(int index)
{
    if (index < 0 || index >= static_cast<int>(kOptionalColumnCount) || !HasPage())
        return;
    ReportColumnList& columns = GetQuoteColumns();
    OptionalColumnFlags flags = ReadOptionalColumns(columns);
    flags[static_cast<std::size_t>(index)] = !flags[static_cast<std::size_t>(index)];
    ApplyOptionalColumns(columns, flags);
    CStockPublic::GetInstance()->SetColumns(GetCategoryKey(), columns);
    // Every board rebuilds its titles from the lists (this one with them).
    CConfig::GetInstance()->NotifyConfigChanged();
}

void CReportView::ShowSpecifications(int codeId)
{
    ShowProductSpecifications(codeId, this);
}

// A click on a buy or sell price opens the order window in that direction; a click on the first
// header cell steps the way symbol names are shown.
void CReportView::OnGridClick(int row, int column)
{
    CGridCtrl& grid = *m_gridManager.GetGrid();
    if (row == 0 && column == 0) {
        WriteRunLog(1, L"click reportview head");
        ToggleSymbolNames();
        RequestMarketData(false); // the rows show the names of the new mode at once
        return;
    }
    if (row < grid.GetFixedRowCount() || column < grid.GetFixedColumnCount())
        return;
    const int field = m_gridManager.GetFieldOfColumn(column);
    if (field != kFieldBuy && field != kFieldSell)
        return;
    const MarketItem* focused = m_gridManager.GetFocusedItem();
    if (focused == nullptr || focused->nCodeId == 0)
        return;
    OpenOrderWindow(focused->nCodeId, field == kFieldBuy ? 0 : 1, 0);
}

void CReportView::OnVolumeEditBegin(int row, int column)
{
    if (m_gridManager.GetFieldOfColumn(column) != kFieldQuickTradeQuantity)
        return;
    auto* cell = dynamic_cast<CGridCellCombo*>(m_gridManager.GetGrid()->GetCell(row, column));
    const MarketItem* focused = m_gridManager.GetFocusedItem();
    if (cell == nullptr || focused == nullptr || focused->strCode.IsEmpty() ||
        !pxr9::trading::SymbolQueries(*CTradeData::GetInstance()).CanOpen(focused->nCodeId, nullptr))
        return;
    const TradeProductPtr product = CTradeData::GetInstance()->GetProduct(IdToKey(focused->nCodeId));
    cell->SetOptions(product && product->symbol ? PresetVolumeOptions(product->symbol->volumes.Get())
                                                : std::vector<CString>());
}

void CReportView::OnVolumeEditEnd(int row, int column)
{
    if (m_gridManager.GetFieldOfColumn(column) != kFieldQuickTradeQuantity)
        return;
    // The cell shows what was typed until the next update writes the row again, with the quantity
    // the product has then.
    m_gridManager.ForgetCodeFacts();
    const std::optional<double> volume = ReadQuickVolume(m_gridManager.GetGrid()->GetItemText(row, column));
    const MarketItem* focused = m_gridManager.GetFocusedItem();
    if (!volume || focused == nullptr || focused->nCodeId == 0)
        return;
    const TradeProductPtr product = CTradeData::GetInstance()->GetProduct(IdToKey(focused->nCodeId));
    if (!product)
        return;
    // The quick-trade cells read the same quantity; the depth-report windows show it again.
    product->quickTradeLots = *volume;
    CDeepReportData::GetInstance()->NotifyWnds(DN_TRADE_SYMBOLS, 0);
}

void CReportView::OpenChartPage(int chartMode, bool apply)
{
    if (m_host == nullptr || !HasPage())
        return;
    int codeId = GetSelectedSymbol();
    if (codeId == 0)
        codeId = m_showGrid ? FirstRowCode() : m_deepReport.GetFirstRowCode();
    if (codeId == 0)
        return;
    m_host->OpenChartPage(MakeChartRequest(codeId, chartMode, apply));
}

ChartPageRequest CReportView::MakeChartRequest(int codeId, int chartMode, bool apply) const
{
    const ReportCategory page = GetCurrentCategory();
    ChartPageRequest request;
    request.codeId = codeId;
    request.categoryKey = page.pageId & 0xFFFFFF;
    request.chartMode = chartMode;
    request.listIsBlock = (page.pageId & 0xFF) == kWatchListKey; // its first key byte
    request.pageText = page.name.Left(kChartPageTextLimit);
    request.apply = apply;
    return request;
}

void CReportView::OpenKeyWizard(wchar_t typed)
{
    if (m_keyWizard == nullptr) {
        CDLGKeyAngel::Handlers handlers;
        handlers.showSymbol = [this](int codeId) {
            LocateSymbol(codeId);
            if (m_host != nullptr)
                m_host->ShowSymbolOnPage(codeId);
        };
        handlers.showFormula = [this](const CString& formula) {
            if (m_host != nullptr)
                m_host->ShowIndicator(formula);
        };
        handlers.runCommand = [this](int command) {
            if (m_host != nullptr)
                m_host->RunHotKeyCommand(command);
        };
        handlers.focusActivePane = [this](bool activate) {
            if (m_host != nullptr)
                m_host->FocusActivePane(activate);
        };
        auto popup = std::make_unique<CDLGKeyAngel>(std::move(handlers));
        if (!popup->Create(CDLGKeyAngel::kTemplateId, nullptr))
            return;
        m_keyWizard = std::move(popup);
    }
    CWnd* main = GetTopLevelParent();
    CRect client;
    main->GetClientRect(&client);
    main->ClientToScreen(&client);
    m_keyWizard->Open(typed, client);
}

// A letter or digit typed over the board or its grid is the main window's key handling's alone: it
// runs the hot key the key press stands for, or else opens the keyboard wizard with the key
// (OpenKeyWizard). Its character is dropped here, so the grid never starts a cell edit with it and
// a key press taken as a hot key does nothing more. An editor inside the grid (a cell being edited)
// keeps its keys.
BOOL CReportView::PreTranslateMessage(MSG* pMsg)
{
    const CGridCtrl* grid = m_gridManager.GetGrid();
    const bool overBoard = pMsg->hwnd == m_hWnd || (grid != nullptr && pMsg->hwnd == grid->GetSafeHwnd());
    if (overBoard && pMsg->message == WM_CHAR && pMsg->wParam < 0x80 &&
        std::isalnum(static_cast<int>(pMsg->wParam)) != 0)
        return TRUE;
    return CWnd::PreTranslateMessage(pMsg);
}
