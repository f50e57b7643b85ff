/*
 * Builds and styles the quote grid and keeps it in step with the fetched page. InitGridList makes
 * the columns, PrepareRows or SyncRowCount the rows, and UpdateMarketDataEx fetches a page and
 * writes the rows that changed. Column 0 of a written row carries the item's code id as cell data,
 * and the lookups by focus, code and screen position read it back. Two page lists are swapped at
 * each fetch so that new rows can be compared with the last ones. m_rowsShowPrevious says whether
 * the cells still match that last page; code that rebuilds or restyles rows must clear it.
 */
#include "quotes/GridManager.h"

#include "quotes/BoardSymbolName.h"
#include "quotes/PipsRatio.h"
#include "quotes/logic/StockPublic.h"

#include "foundation/ClientConfig.h"
#include "foundation/Config.h"
#include "foundation/RunLog.h"
#include "marketdata/CodeKey.h"
#include "marketdata/Data.h"
#include "marketdata/Dict.h"
#include "marketdata/SymbolNameMode.h"
#include "marketdata/TradeSide.h"
#include "platform/gui/Font.h"
#include "trading/SymbolQueries.h"
#include "trading/TradeData.h"
#include "ui/GridCellCombo.h"
#include "ui/LangPublic.h"
#include "ui/PublicDraw.h"

#include <algorithm>
#include <span>
#include <cstring>

using namespace pxr9::quotes;

namespace {

constexpr int kEnglish = 2;
constexpr int kTipDelay = 100;
constexpr UINT kQuickTradeTip1 = 11525;
constexpr UINT kQuickTradeTip2 = 11529;
constexpr UINT kStateOpenText = 23604;
constexpr UINT kStateOtherText = 23612;
constexpr UINT kNoSellText = 23392;
constexpr int kGridLinesBetweenDataCells = 12;
constexpr int kSortKindDecimals = 3;

// A null font gives an all-zero LOGFONT. Zeroing first also matters to ApplyLook, which compares
// these structures byte by byte.
LOGFONT LogFontOf(CFont* font)
{
    LOGFONT logFont{};
    if (font != nullptr)
        font->GetLogFont(&logFont);
    return logFont;
}

// Read afresh at each call, so a changed setting counts from the next use. 0 hides the quantity
// column in InitGridList; 1 and 2 select a tip in BuySellTip, and other values give none.
int QuickTradeMode()
{
    return CTradeData::GetInstance()->m_tradeSettings.tradeMode;
}

} // namespace

CGridManager::CGridManager()
    : m_grid(std::make_unique<CGridCtrl>()), m_currentPage(std::make_unique<MarketItemList>()),
      m_previousPage(std::make_unique<MarketItemList>())
{
}

CGridManager::~CGridManager()
{
    if (HasWindow())
        m_grid->DestroyWindow();
}

bool CGridManager::Create(CWnd* parent)
{
    if (!m_grid->Create(CRect(0, 0, 0, 0), parent, kGridId)) {
        // A failed create leaves m_grid null for good, so Create cannot be tried again on this
        // object.
        m_grid.reset();
        return false;
    }
    m_parent = parent;
    return true;
}

int CGridManager::GetFieldOfColumn(int column) const
{
    // m_columnFields is in grid column order, as InitGridList built it. An out-of-range column
    // gives -1, which StyleRow treats like the code column.
    if (column < 0 || column >= static_cast<int>(m_columnFields.size()))
        return -1;
    return m_columnFields[static_cast<std::size_t>(column)];
}

int CGridManager::GetColumnOfField(int fieldId) const
{
    const auto found = std::find(m_columnFields.begin(), m_columnFields.end(), fieldId);
    return found == m_columnFields.end() ? -1 : static_cast<int>(found - m_columnFields.begin());
}

// Sets up the grid's behaviour, then its columns and the single header row. The data rows are gone
// afterwards and have to come from PrepareRows or SyncRowCount. Fonts and theme are used as they
// stand, not refreshed. False means there is no window or the grid refused the row or column
// counts.
bool CGridManager::InitGridList(const ReportColumnList& columns)
{
    m_rowsShowPrevious = false;
    if (!HasWindow())
        return false;
    CGridCtrl& grid = *m_grid;
    grid.SetRedraw(FALSE);
    grid.SetDefaultCellType<CGridCellCombo>();
    grid.EnableTitleTips(FALSE);
    grid.SetBkColor(m_theme.background);
    grid.SetAlternateRowColours(TRUE, m_theme.alternateBackground, m_theme.background);
    grid.SetListMode(TRUE);
    grid.SetNumbersRightAligned(TRUE);
    grid.SetFixedRowSelection(TRUE);
    grid.EnableColumnSwapping(TRUE);
    grid.SetSingleRowSelection(TRUE);
    grid.EnableColumnHide(FALSE);
    grid.SetSortOnClick(TRUE);
    grid.SetOwnerSortedFields(TRUE);
    grid.SetOwnBarBelowFixedRows(TRUE);
    grid.SetSelectRowsInFixedColumns(TRUE);
    grid.SetRowResize(FALSE);
    // -1 clears the column set by an earlier call, since this time the quantity column may be
    // missing.
    grid.SetNumericEditColumn(-1);
    WriteRunLog(4, L"CGridManager::InitGridList");

    // The quick-trade quantity shows only while quick trading is on; a field without a caption
    // gets no column rather than a column nobody can name.
    const CStockPublic& tables = *CStockPublic::GetInstance();
    m_columnFields.clear();
    for (const ReportColumn& column : columns) {
        if (column.fieldId == kFieldQuickTradeQuantity && QuickTradeMode() == 0)
            continue;
        if (!tables.GetMasterCaptions().contains(column.fieldId)) {
            WriteRunLog(1, L"CGridManager::InitGridList field %d has no caption", column.fieldId);
            continue;
        }
        m_columnFields.push_back(column.fieldId);
    }
    grid.SetRowCount(0);
    if (!grid.SetColumnCount(static_cast<int>(m_columnFields.size())) || !grid.SetRowCount(1) ||
        !grid.SetFixedRowCount(1)) {
        // Redraw was switched off above, so this exit has to switch it on again.
        grid.SetRedraw(TRUE, TRUE);
        return false;
    }
    grid.SetFixedColumnCount(0);
    grid.GetPagedNotSortableFields().clear();
    grid.GetGridSortedFields() = {kFieldQuickTradeQuantity};

    int gridColumn = 0;
    // m_columnFields is a filtered copy of columns in the same order, so one walk pairs the two.
    // With columns A, Q, B and Q filtered out, A matches grid column 0, Q is passed over because
    // column 1 expects B, and B then matches column 1. The at() lookup cannot miss, as fields
    // without a caption were filtered out.
    for (const ReportColumn& column : columns) {
        if (gridColumn >= static_cast<int>(m_columnFields.size()) || m_columnFields[gridColumn] != column.fieldId)
            continue;
        grid.SetItemText(0, gridColumn, tables.GetMasterCaptions().at(column.fieldId));
        grid.SetItemFont(0, gridColumn, &m_headerFont);
        grid.SetItemFgColour(0, gridColumn, m_theme.headerText);
        grid.SetItemData(0, gridColumn, column.fieldId);
        if (column.fieldId == kFieldChangePercent)
            grid.SetColumnSortType(gridColumn, kSortKindDecimals);
        grid.SetColumnWidth(gridColumn, column.width);
        if (column.fieldId == kFieldQuickTradeQuantity)
            grid.SetNumericEditColumn(gridColumn);
        ++gridColumn;
    }
    grid.SetModified(TRUE, 0, -1);
    grid.ApplyDefaultSort();
    grid.SetGridLines(kGridLinesBetweenDataCells);
    grid.SetGridLineColor(m_theme.background);
    grid.SetGridLineColor2(m_theme.background);
    // The grid has one default cell for each combination of fixed and scrolling row and column, so
    // four are set.
    for (const BOOL fixedRow : {TRUE, FALSE}) {
        for (const BOOL fixedColumn : {TRUE, FALSE}) {
            CGridDefaultCell* cell = grid.GetDefaultCell(fixedRow, fixedColumn);
            cell->SetBackClr(m_theme.background);
            cell->SetTextClr(m_theme.text);
        }
    }
    grid.SetRedraw(TRUE, TRUE);
    WriteRunLog(4, L"out CGridManager::InitGridList");
    return true;
}

// Empties the grid and rebuilds it for a new column list. Redraw is switched off here and on again
// by InitGridList, which does so on both its exits after the window check.
void CGridManager::ResetGridTitle(const ReportColumnList& columns)
{
    if (!HasWindow())
        return;
    WriteRunLog(4, L"CGridManager::ResetGridTitle size(%d)", static_cast<int>(columns.size()));
    CGridCtrl& grid = *m_grid;
    grid.SetTotalRowCount(0);
    grid.SetRedraw(FALSE);
    grid.DeleteAllItems();
    grid.SetScrollPos32(SB_HORZ, 0);
    grid.ResetRowsRequest();
    InitGridList(columns);
    WriteRunLog(4, L"out CGridManager::ResetGridTitle");
}

CString CGridManager::BuySellTip() const
{
    switch (QuickTradeMode()) {
    case 1:
        return LoadLangText(kQuickTradeTip1);
    case 2:
        return LoadLangText(kQuickTradeTip2);
    default:
        return {};
    }
}

// Covers the data rows present at the time of the call, so PrepareRows calls it after inserting
// them. An empty tip switches the cell's tip off.
void CGridManager::SetBuySellTips()
{
    const CString tip = BuySellTip();
    for (const int field : {kFieldBuy, kFieldSell}) {
        const int column = GetColumnOfField(field);
        if (column < 0)
            continue;
        for (int row = m_grid->GetFixedRowCount(); row < m_grid->GetRowCount(); ++row)
            m_grid->SetCellTip(row, column, !tip.IsEmpty(), tip, kTipDelay);
    }
}

// Replaces all data rows with rowCount placeholder rows. If the grid refuses a row, the method
// stops with the rows made so far and leaves the tips, total count and sort column untouched.
void CGridManager::PrepareRows(int rowCount)
{
    m_rowsShowPrevious = false;
    if (!HasWindow())
        return;
    CGridCtrl& grid = *m_grid;
    grid.SetRedraw(FALSE);
    grid.DeleteNonFixedRows();
    for (int i = 0; i < rowCount; ++i) {
        const int row = grid.InsertRow(L"---");
        if (row < 0) {
            grid.SetRedraw(TRUE, TRUE);
            return;
        }
        InitRow(row);
    }
    if (rowCount >= 1)
        SetBuySellTips();
    grid.SetTotalRowCount(rowCount);
    grid.SetFirstRowNumber(1);
    if (CClientConfig::GetInstance()->GetClientIniInt(L"FUNCCTL", L"grid-sort", 0) != 0)
        grid.SetSortColumn(0, TRUE);
    grid.SetRedraw(TRUE, TRUE);
}

// Gives the cells of a row their resting font and colours by field. Buy and sell cells get a font
// but no text colour; that is left to the look ApplyLook receives.
void CGridManager::StyleRow(int row)
{
    CGridCtrl& grid = *m_grid;
    for (int column = 0; column < grid.GetColumnCount(); ++column) {
        const int field = GetFieldOfColumn(column);
        switch (field) {
        case -1:
        case kFieldCode:
        case kFieldName:
            grid.SetItemFont(row, column, &m_codeFont);
            grid.SetItemFgColour(row, column, m_theme.name);
            break;
        case kFieldBuy:
        case kFieldSell:
            grid.SetItemFont(row, column, &m_buySellFont);
            break;
        case kFieldTime:
        case kFieldPosition:
            grid.SetItemFont(row, column, &m_valueFont);
            grid.SetItemFgColour(row, column, m_theme.time);
            break;
        case kFieldCurrentVolume:
        case kFieldVolume:
        case kFieldAmount:
        case kFieldVolume533:
            grid.SetItemFont(row, column, &m_valueFont);
            grid.SetItemFgColour(row, column, m_theme.volume);
            break;
        default:
            grid.SetItemFont(row, column, &m_valueFont);
            grid.SetItemFgColour(row, column, m_theme.other);
            break;
        }
        grid.SetItemBkColour(row, column, m_theme.alternateBackground);
        grid.SetItemSelectedBkColour(row, column, m_theme.selectedBackground);
    }
}

// Refreshes the theme and two of the fonts before StyleRow reads them. Because m_theme is
// overwritten here, UpdateMarketDataEx could no longer notice a theme change by comparing, so the
// flag is cleared as well. Fixed rows, and rows of a grid without columns, are not styled.
void CGridManager::InitRow(int row)
{
    m_rowsShowPrevious = false;
    const bool english = CLangPublic::CurrentLanguage() == kEnglish;
    CPublicDraw& draw = *CPublicDraw::GetInstance();
    m_codeFont = LogFontOf(draw.GetFont(english ? 3 : 2));
    m_valueFont = m_codeFont;
    m_theme = CurrentQuoteTheme();
    CGridCtrl& grid = *m_grid;
    if (row < grid.GetFixedRowCount() || grid.GetColumnCount() == 0)
        return;
    StyleRow(row);
    grid.SetRowHeight(row, kRowHeight);
}

// Reloads fonts and theme and restyles the whole grid. StyleRow overwrites the colours that the
// last update wrote, so the flag is cleared to make the next update write all its rows again.
void CGridManager::ApplyColors()
{
    m_rowsShowPrevious = false;
    if (!HasWindow())
        return;
    CGridCtrl& grid = *m_grid;
    grid.SetRedraw(FALSE);
    m_theme = CurrentQuoteTheme();
    const bool english = CLangPublic::CurrentLanguage() == kEnglish;
    CPublicDraw& draw = *CPublicDraw::GetInstance();
    m_codeFont = LogFontOf(draw.GetFont(english ? 3 : 2));
    m_valueFont = m_codeFont;
    m_headerFont = m_codeFont;
    m_buySellFont = m_codeFont;
    m_buySellFont.lfWeight = FW_BOLD;
    for (const BOOL fixedRow : {TRUE, FALSE}) {
        for (const BOOL fixedColumn : {TRUE, FALSE})
            grid.GetDefaultCell(fixedRow, fixedColumn)->SetSelectedBackClr(m_theme.selectedBackground);
    }
    grid.SetBkColor(m_theme.background);
    grid.SetGridLineColor(m_theme.background);
    grid.SetGridLineColor2(m_theme.secondLine);
    grid.SetFlashFillColor(m_theme.changeHighlight);
    grid.SetAlternateRowColours(TRUE, m_theme.alternateBackground, m_theme.background);
    for (int row = 0; row < grid.GetRowCount(); ++row) {
        if (row < grid.GetFixedRowCount()) {
            for (int column = 0; column < grid.GetColumnCount(); ++column) {
                grid.SetItemFgColour(row, column, m_theme.headerText);
                grid.SetItemFont(row, column, &m_headerFont);
                grid.SetItemBkColour(row, column, m_theme.alternateBackground);
            }
        } else {
            StyleRow(row);
        }
    }
    grid.AutoSizeRows();
    grid.SetRedraw(TRUE, TRUE);
}

// Renews the header texts and the tips without touching columns or widths. A column whose field
// has no caption keeps its old text, and in virtual mode no header text is written.
void CGridManager::RefreshCaptions()
{
    if (!HasWindow())
        return;
    CGridCtrl& grid = *m_grid;
    grid.SetRedraw(FALSE);
    const CStockPublic::CaptionMap& captions = CStockPublic::GetInstance()->GetMasterCaptions();
    for (int column = 0; column < grid.GetColumnCount(); ++column) {
        const auto found = captions.find(GetFieldOfColumn(column));
        if (found == captions.end() || grid.GetVirtualMode())
            continue;
        grid.SetItemText(0, column, found->second);
        grid.SetModified(TRUE, 0, column);
    }
    SetBuySellTips();
    grid.SetRedraw(TRUE, TRUE);
}

// Brings the number of data rows to the grid's total row count and keeps the rows that stay. With
// a total of 5 and 3 rows present, two placeholder rows are appended; with a total of 2, the last
// row is deleted. A negative total counts as 0.
void CGridManager::SyncRowCount()
{
    if (!HasWindow())
        return;
    CGridCtrl& grid = *m_grid;
    grid.SetRedraw(FALSE);
    const int target = std::max(grid.GetTotalRowCount(), 0);
    int present = grid.GetRowCount() - grid.GetFixedRowCount();
    while (present < target) {
        const int row = grid.InsertRow(L"---");
        // A refused row must end the loop: present would not grow, and the condition would stay
        // true.
        if (row < 0)
            break;
        InitRow(row);
        for (int column = 0; column < grid.GetColumnCount(); ++column)
            grid.SetItemText(row, column, L"---");
        ++present;
    }
    // Deleting from the bottom keeps the numbers of the remaining rows; a refused deletion ends
    // the loop.
    while (target < present && grid.DeleteRow(grid.GetRowCount() - 1))
        --present;
    grid.SetRedraw(TRUE, TRUE);
}

// Columns are matched by field id, so the list may be in another order or hold fields the grid
// lacks. A negative width leaves the column as it is.
void CGridManager::ApplyColumnWidths(const ReportColumnList& columns)
{
    for (int column = 0; column < m_grid->GetColumnCount(); ++column) {
        const int field = GetFieldOfColumn(column);
        const auto found = std::find_if(columns.begin(), columns.end(),
                                        [field](const ReportColumn& entry) { return entry.fieldId == field; });
        if (found == columns.end() || found->width < 0)
            continue;
        m_grid->SetColumnWidth(column, found->width);
        m_grid->ResetScrollBars();
    }
}

// Direction 1 means ascending, any other value descending. A field without a column changes
// nothing.
void CGridManager::RestoreSort(int fieldId, int direction)
{
    const int column = GetColumnOfField(fieldId);
    if (column < 0)
        return;
    m_grid->SetSortAscending(direction == 1);
    m_grid->SetSortColumn(column, FALSE);
}

void CGridManager::CancelRequest()
{
    m_fetch.Cancel();
}

// Gives the first selected row, or -1. A selection scrolled off above the visible rows does not
// count as focused; one below them still does, as long as the row exists.
int CGridManager::FocusedRow() const
{
    const CGridCellRange selected = m_grid->GetSelectedCellRange();
    const CGridCellRange visible = m_grid->GetVisibleNonFixedCellRange();
    if (!selected.IsValid() || !visible.IsValid())
        return -1;
    const int row = selected.GetMinRow();
    if (row < visible.GetMinRow() || row >= m_grid->GetRowCount())
        return -1;
    return row;
}

// Gathers what formatting needs beyond the quote itself: digits, texts, name and trade terms.
// Whatever a source does not know keeps its default from QuoteRowFacts, so a code without a trade
// product still gets usable facts.
QuoteRowFacts CGridManager::CollectFacts(const MarketItem& item) const
{
    QuoteRowFacts facts;
    if (const auto info = pxr9::marketdata::GetTradeSide().GetSymbolInfo(item.nCodeId))
        facts.digits = info->digits;
    facts.codeText = GetUrlFileName(item.strCode);
    facts.stateTexts[0] = LoadLangText(kStateOpenText);
    facts.stateTexts[1] = LoadLangText(kStateOtherText);
    facts.noSellText = LoadLangText(kNoSellText);
    // The name depends on this mode, which is why UpdateMarketDataEx forgets the kept facts when
    // the mode changes.
    const int nameMode = pxr9::marketdata::CurrentNameMode();
    CodeInfo code;
    const bool known = CData::GetInstance()->GetDict().GetCodeInfo(item.nCodeId, code);
    const TradeProductPtr product = CTradeData::GetInstance()->GetProduct(IdToKey(item.nCodeId));
    if (known) {
        facts.pipsRatio = code.nPipsRatio; // until the trade product's record says otherwise
        facts.nameText = BoardSymbolName(code, product.get(), nameMode);
    }
    if (product && product->symbol) {
        const PXR9_DATA_SYMBOL& symbol = *product->symbol;
        facts.hasProduct = true;
        facts.pipsRatio = GetPipsRatio(symbol);
        facts.sellRate = symbol.sellinterest;
        facts.buyRate = symbol.buyinterest;
        facts.productTime = static_cast<std::int64_t>(symbol.starttime);
        facts.quickQuantity = OpenableQuickQuantity(item.nCodeId);
    }
    return facts;
}

// No value means that the product is unknown or cannot be opened now, which is not the same as a
// quantity of zero.
std::optional<double> CGridManager::OpenableQuickQuantity(int codeId)
{
    const TradeProductPtr product = CTradeData::GetInstance()->GetProduct(IdToKey(codeId));
    if (!product || !pxr9::trading::SymbolQueries(*CTradeData::GetInstance()).CanOpen(codeId, nullptr))
        return std::nullopt;
    // The quantity a quick-trade cell offers, so a product whose quantity the trader never chose
    // shows its default lots here as on its tile, never an order of no lots.
    return product->QuickLots();
}

// Facts are collected once per code and then kept. The result refers to the kept entry itself:
// WriteRow stores the fresh quantity through it, and QuickQuantityChanged compares against that.
QuoteRowFacts& CGridManager::FactsOf(const MarketItem& item)
{
    const auto found = m_codeFacts.find(item.nCodeId);
    if (found != m_codeFacts.end())
        return found->second;
    return m_codeFacts.emplace(item.nCodeId, CollectFacts(item)).first->second;
}

// Changes what the look specifies and no more: an absent colour leaves the cell's colour alone,
// and an equal text or font is not set again.
void CGridManager::ApplyLook(int row, int column, const QuoteCellLook& look)
{
    CGridCellBase* cell = m_grid->GetCell(row, column);
    if (cell == nullptr)
        return;
    if (look.text.Compare(cell->GetText()) != 0)
        cell->SetText(look.text);
    if (look.textColor)
        cell->SetTextClr(*look.textColor);
    if (look.background)
        cell->SetBackClr(*look.background);
    cell->SetSelectedBackClr(m_theme.selectedBackground);
    // A look without a change leaves an existing mark in place.
    if (look.changed)
        cell->SetMarkFill(TRUE);
    // Fonts change only with the theme or language: a cell keeps the font it has.
    const LOGFONT* font = look.font == CellFont::Shared    ? &m_sharedFont
                          : look.font == CellFont::BuySell ? &m_buySellFont
                                                           : nullptr;
    // The comparison covers all bytes of LOGFONT, even those after the end of the face name. A
    // difference there costs a redundant SetFont, never a wrong font.
    if (font != nullptr && (cell->GetFont() == nullptr || std::memcmp(cell->GetFont(), font, sizeof(LOGFONT)) != 0))
        cell->SetFont(font);
    cell->SetHandCursor(look.clickable ? TRUE : FALSE);
}

// pageIndex must be a valid index into the current page; neither this method nor WriteRow checks
// it. Unlike the bulk update, this repaints the row at once.
void CGridManager::FormatRow(int gridRow, int pageIndex, int market)
{
    if (!HasWindow() || gridRow >= m_grid->GetRowCount())
        return;
    WriteRow(gridRow, pageIndex, market);
    m_grid->RedrawRow(gridRow);
}

void CGridManager::WriteRow(int gridRow, int pageIndex, int market)
{
    // A row beyond the grid is ignored, so a page longer than the grid is cut off at its last row.
    if (gridRow >= m_grid->GetRowCount())
        return;
    const MarketItem& item = m_currentPage->rows[static_cast<std::size_t>(pageIndex)];
    QuoteRowFacts& facts = FactsOf(item);
    // Whether the product opens now changes with the clock (trade times, validity) and the broker's
    // trade state: asked on every write while the column shows, never kept.
    if (GetColumnOfField(kFieldQuickTradeQuantity) >= 0)
        facts.quickQuantity = OpenableQuickQuantity(item.nCodeId);
    const QuoteRowFormatter formatter(m_theme, m_memory);
    const bool tradeProduct = market == 4 || market == 8;
    // Stripes follow the grid row number: row 1 gets background, row 2 alternateBackground. In
    // markets 4 and 8 the stripe stands in where a look has no background; ApplyLook would
    // otherwise leave the colour of an earlier write in the cell.
    const COLORREF rowBackground = gridRow % 2 == 1 ? m_theme.background : m_theme.alternateBackground;
    for (int column = 0; column < m_grid->GetColumnCount(); ++column) {
        const int field = GetFieldOfColumn(column);
        std::optional<QuoteCellLook> look = formatter.FormatCell(item, field, market, facts);
        if (!look)
            continue;
        if (tradeProduct && !look->background)
            look->background = rowBackground;
        ApplyLook(gridRow, column, *look);
    }
    // This stamp ties the grid row to its code: RowShows, FindRowByCode, GetShownCodes and
    // GetFocusedItem identify a row by it.
    if (CGridCellBase* cell = m_grid->GetCell(gridRow, 0))
        cell->SetData(item.nCodeId);
    // Called after the last cell, so no cell of this row is formatted once the new item has been
    // remembered.
    formatter.Remember(item);
    if (tradeProduct && m_grid->GetRowHeight(gridRow) != kRowHeight)
        m_grid->SetRowHeight(gridRow, kRowHeight);
}

// Fetches the page in the requested sort and writes the rows that differ. Returns 1 when a
// tradable item has nValid 0, otherwise 0; without a window or a request the result is 0 too.
int CGridManager::UpdateMarketDataEx(const ReportCategory& page, const CGridCtrl::GridRowsRequest* request, bool active)
{
    WriteRunLog(5, L"CGridManager::UpdateMarketDataEx(). Active:%d", active ? 1 : 0);
    if (!HasWindow())
        return 0;
    if (request == nullptr)
        request = m_grid->GetVisibleRowsRequest();
    if (request == nullptr)
        return 0;
    // The page on screen becomes the previous one, and the older list is reused for the fetch.
    // Fetching before the swap would overwrite the rows needed for comparison.
    std::swap(m_currentPage, m_previousPage);
    m_fetch.Fetch(page, request->nSortFieldId, request->nSortDirection, *m_currentPage, active);
    m_listedCodes.clear();
    // nCount bounds the part of rows that belongs to the page. Untradable codes are listed here
    // too, although they get no grid row.
    for (const MarketItem& row : std::span(m_currentPage->rows).first(static_cast<std::size_t>(m_currentPage->nCount)))
        m_listedCodes.push_back(row.nCodeId);
    // ListsCode uses a binary search, which needs this order.
    std::sort(m_listedCodes.begin(), m_listedCodes.end());

    const int focusedRow = FocusedRow();
    const CGridCellBase* focusedCell = focusedRow >= 0 ? m_grid->GetCell(focusedRow, 0) : nullptr;
    // 0 stands for no focused row or a row that holds no code yet, -1 for a focused row without a
    // cell. It is read before the loop because WriteRow replaces the cell data.
    const int focusedCode = focusedRow < 0 ? 0 : focusedCell ? static_cast<int>(focusedCell->GetData()) : -1;
    // Another pane may have switched the name mode since: the kept names are of the old one.
    if (const int nameMode = pxr9::marketdata::CurrentNameMode(); nameMode != m_factsNameMode) {
        ForgetCodeFacts();
        m_factsNameMode = nameMode;
    }
    const QuoteTheme theme = CurrentQuoteTheme();
    // The rows keep their places while the same codes stand at the same indices as last time.
    bool samePlaces = m_rowsShowPrevious && theme == m_theme;
    m_theme = theme;

    int result = 0;
    m_grid->SetRedraw(FALSE);
    int gridRow = m_grid->GetFixedRowCount();
    for (int index = 0; index < m_currentPage->nCount; ++index) {
        const MarketItem& item = m_currentPage->rows[static_cast<std::size_t>(index)];
        const MarketItem& previous = m_previousPage->rows[static_cast<std::size_t>(index)];
        // Once one index differs, samePlaces stays false for the rest of the loop. Codes 11, 12,
        // 13 followed by 11, 14, 13 leave index 0 in place, while 1 and 2 are both written
        // although 13 did not move.
        samePlaces = samePlaces && index < m_previousPage->nCount && previous.nCodeId == item.nCodeId;
        // Untradable items take no grid row, so gridRow can fall behind: with one header row and
        // index 0 untradable, index 1 lands in grid row 1.
        if (!IsTradableCode(item.nCodeId))
            continue;
        if (item.nValid == 0)
            result = 1;
        // Tells the parent that the code under the focus changed. It has to precede WriteRow,
        // which overwrites the old code in the cell. An item with nValid 0 counts as code 0. If
        // the focused row held 0 and now gets 501, the message carries 2. If row 1 held 501 and
        // now gets 502, it carries 1; the same change in row 3 posts nothing.
        if (gridRow == focusedRow && m_parent != nullptr) {
            const CGridCellBase* cell = m_grid->GetCell(gridRow, 0);
            const int previousCode = cell ? static_cast<int>(cell->GetData()) : 0;
            const int newCode = item.nValid != 0 ? item.nCodeId : 0;
            if (previousCode != newCode) {
                if (focusedCode == 0)
                    m_parent->PostMessage(WM_REPORT_REFRESH, 2, 0);
                else if (focusedCode != newCode && focusedRow == 1)
                    m_parent->PostMessage(WM_REPORT_REFRESH, 1, 0);
            }
        }
        // Drawing is suspended: the grid repaints the rows on screen once, below.
        if (!samePlaces || !RowShows(gridRow, previous, item) || QuickQuantityChanged(item))
            WriteRow(gridRow, index, item.nCategoryHigh);
        ++gridRow;
    }
    // From here the cells match m_currentPage, which the swap in the next call turns into
    // m_previousPage.
    m_rowsShowPrevious = true;
    m_grid->SetRedraw(TRUE);
    m_grid->Invalidate();
    return result;
}

bool CGridManager::RowShows(int gridRow, const MarketItem& previous, const MarketItem& item) const
{
    // The grid may have moved whole rows (a sort of its own): the row must still carry the code.
    const CGridCellBase* cell = m_grid->GetCell(gridRow, 0);
    // The quote is compared byte by byte, so even a difference in padding leads to a rewrite; that
    // costs a little time but cannot leave an old value on screen.
    return cell != nullptr && static_cast<int>(cell->GetData()) == item.nCodeId && previous.nValid == item.nValid &&
           previous.nPosition == item.nPosition && previous.nCategoryLow == item.nCategoryLow &&
           previous.nCategoryMiddle == item.nCategoryMiddle && previous.nCategoryHigh == item.nCategoryHigh &&
           std::memcmp(&previous.quote, &item.quote, sizeof(item.quote)) == 0 && previous.strCode == item.strCode &&
           previous.strDisplayName == item.strDisplayName;
}

// The column is tested first, so without it no trade query is made. The kept quantity dates from
// the row's last write, and WriteRow renews it, so one change leads to one rewrite.
bool CGridManager::QuickQuantityChanged(const MarketItem& item)
{
    // Whether a product opens changes without a new quote (trade times, the broker's trade state).
    return GetColumnOfField(kFieldQuickTradeQuantity) >= 0 &&
           FactsOf(item).quickQuantity != OpenableQuickQuantity(item.nCodeId);
}

// Finds the item by the code in the focused row, not by row number, because untradable items shift
// the two. The pointer leads into m_currentPage, so use it before the next UpdateMarketDataEx
// swaps and refills the lists. As a side effect, the grid's numeric range is set to the product's
// minimum and maximum volume.
const MarketItem* CGridManager::GetFocusedItem()
{
    const int row = FocusedRow();
    // Data rows count from 1 below the header, so with a total of 5, row 5 is still valid.
    if (row < 0 || row > m_grid->GetTotalRowCount())
        return nullptr;
    const CGridCellBase* cell = m_grid->GetCell(row, 0);
    const int code = cell ? static_cast<int>(cell->GetData()) : 0;
    if (code <= 0)
        return nullptr;
    for (int index = 0; index < m_currentPage->nCount; ++index) {
        const MarketItem& item = m_currentPage->rows[static_cast<std::size_t>(index)];
        if (item.nCodeId != code)
            continue;
        const TradeProductPtr product = CTradeData::GetInstance()->GetProduct(IdToKey(code));
        if (product && product->symbol)
            m_grid->SetNumericRange(static_cast<float>(product->symbol->minvolume),
                                    static_cast<float>(product->symbol->maxvolume));
        return &item;
    }
    return nullptr;
}

// Collects the codes on screen, at most kMaxSubscribedCodes of them. 0 means the list is complete
// or there is nothing to list; -1 means that some rows had no tradable code. With 20 rows on
// screen and 18 codes found, the result is -1 if the limit is above 18.
int CGridManager::GetShownCodes(std::vector<int>& codes)
{
    codes.clear();
    if (!HasWindow())
        return 0;
    const CGridCellRange visible = m_grid->GetVisibleNonFixedCellRange();
    if (!visible.IsValid())
        return 0;
    const int rowsOnScreen = visible.GetMaxRow() - visible.GetMinRow() + 1;
    for (int row = visible.GetMinRow(); row <= visible.GetMaxRow(); ++row) {
        if (static_cast<int>(codes.size()) >= kMaxSubscribedCodes)
            break;
        const CGridCellBase* cell = m_grid->GetCell(row, 0);
        const int code = cell ? static_cast<int>(cell->GetData()) : 0;
        if (code > 0 && IsTradableCode(code))
            codes.push_back(code);
    }
    return static_cast<int>(codes.size()) == std::min(rowsOnScreen, kMaxSubscribedCodes) ? 0 : -1;
}

bool CGridManager::ListsCode(int codeId) const
{
    // Answers for the last fetched page, whether or not the code's row is on screen.
    return std::binary_search(m_listedCodes.begin(), m_listedCodes.end(), codeId);
}

int CGridManager::FindRowByCode(int codeId, bool select)
{
    if (!HasWindow())
        return -1;
    // Row 0 is the header, so the search starts at 1; the first match wins.
    for (int row = 1; row < m_grid->GetRowCount(); ++row) {
        const CGridCellBase* cell = m_grid->GetCell(row, 0);
        if (cell == nullptr || static_cast<int>(cell->GetData()) != codeId)
            continue;
        if (select)
            m_grid->SelectRow(row);
        return row;
    }
    return -1;
}

void CGridManager::RefreshLayout()
{
    if (!HasWindow())
        return;
    m_grid->ResetScrollBars();
    m_grid->Invalidate();
}

void CGridManager::Repaint()
{
    if (!HasWindow())
        return;
    // ApplyColors resizes the rows, so the scroll bars are reset after it.
    ApplyColors();
    RefreshLayout();
}
