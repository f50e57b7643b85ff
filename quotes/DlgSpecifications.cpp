/*
 * Turns a product's specification JSON and the trade store's margin figures into a two-column
 * grid. ShowProductSpecifications gets the JSON, hands it to the dialog and runs it; OnInitDialog
 * creates the grid and BuildTable fills it. The built rows stay in m_table, entry n in grid row n
 * + 1, and ToggleTiers relies on that to get from a clicked row to its headline. OnPaint draws the
 * heading, which also comes from m_table, and the note around the grid. The JSON must be set
 * before the modal run, because it is read once, while the dialog opens.
 */
#include "quotes/DlgSpecifications.h"

#include "quotes/ListGridStyle.h"

#include "foundation/ColorManager.h"
#include "foundation/RunLog.h"
#include "outside/glossa/TextRes.h"
#include "platform/core/Paths.h"
#include "platform/gui/PaintDC.h"
#include "trading/SymbolSpecBuilder.h"
#include "trading/TradeData.h"
#include "trading/session/TradeModule.h"
#include "trading/session/TradeTexts.h"
#include "ui/GridCellBase.h"
#include "ui/GridCtrl.h"
#include "ui/LangPublic.h"
#include "ui/ThemeSlots.h"

using namespace pxr9::quotes;

namespace {

constexpr UINT kCaptionText = 7443;
constexpr UINT kItemText = 13062;
constexpr UINT kValueText = 13066;
constexpr UINT kOkText = 9230;
constexpr UINT kNoteText = 13519;
constexpr UINT WM_SPECIFICATIONS_OK = WM_USER + 111;
constexpr int kCaptionColumnWidth = 105;
// Together with the caption column this makes 321 pixels, within the 340 of kGridRect.
constexpr int kValueColumnWidth = 216;
constexpr int kValueTipDelayMs = 1000;
// "HH:MM:SS" at the end of a formatted trade time.
constexpr int kTimeOfDayLength = 8;
constexpr COLORREF kNoteColor = RGB(254, 1, 0);
constexpr COLORREF kHeadlineColor = RGB(65, 133, 238);
constexpr COLORREF kTierBackground = RGB(230, 240, 255);
constexpr COLORREF kTierText = RGB(30, 30, 30);
// The selected row, whatever its own background: a light blue over the whole row.
constexpr COLORREF kSelectedRow = RGB(187, 212, 250);
constexpr int kTextSlot = pxr9::ui::theme::kDialogText;
constexpr int kBackgroundSlot = pxr9::ui::theme::kDialogBackground;
const CRect kGridRect(5, 40, 345, 550);
const CRect kHeadingRect(8, 8, 345, 36);
const CRect kNoteRect(8, 554, 268, 590);
const CRect kOkRect(275, 558, 345, 584);
// The expander button of a tiered margin's value: two pictures (expanded, collapsed) stacked.
constexpr const wchar_t* kExpanderPicture = L"img/cell-right-btn.png";
constexpr int kExpanderPictures = 2;
constexpr UINT kTierTextFormat = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;
// The table's width, the window 15 pixels wider than its content.
constexpr CSize kSize(365, 596);

} // namespace

CDlgSpecifications::CDlgSpecifications(CWnd* parent) : CDialog(kTemplateId, parent)
{
    DialogTemplate dialogTemplate;
    dialogTemplate.size = kSize;
    SetDialogTemplate(dialogTemplate);
    // Loaded once into a member, because BuildTable hands its address to the cells that show the
    // expander.
    m_expander.LoadFromFile(GetAppDir() + kExpanderPicture);
    MapMessage(WM_SPECIFICATIONS_OK, [this](WPARAM, LPARAM) {
        EndDialog(IDOK);
        return LRESULT{0};
    });
}

CDlgSpecifications::~CDlgSpecifications()
{
    // Takes the window down while the grid, font and expander picture are still alive; they go
    // after this body.
    if (m_hWnd != nullptr)
        DestroyWindow();
}

// Gathers what the row builder needs from the trade store, so that the builder gets plain values
// and one function for the tiers. A deal list time of 0 leaves the settlement time unset;
// otherwise the last eight characters of the formatted time are kept, such as "10:20:30".
SpecContext CDlgSpecifications::ReadTradeStore()
{
    const CTradeData& store = *CTradeData::GetInstance();
    SpecContext context;
    // Only the value 1 means margins by level.
    context.levelMargin = store.GetGroup().levelmargin == 1;
    context.accountCurrency = store.GetGroupCurrency();
    context.languageType = CTextRes::GetInstance()->GetLangType();
    context.sessionLanguage = GetTradeUrlMode();
    // The time of day of the broker's clock at today's deal list.
    if (store.m_nDayListTime != 0)
        context.settlementTime = pxr9::trading::session::FormatTradeTime(store.m_nDayListTime).Right(kTimeOfDayLength);
    // Captures the store singleton by reference, not a local object, so the function can still be
    // called after this method has returned. The levels are read at the time of that call.
    context.tiersOf = [&store](unsigned symbolId) {
        std::vector<PXR9_SYMBOL_MARGIN_LEVEL> levels;
        store.MarginLevels().GetLevels(symbolId, levels);
        std::vector<SpecMarginTier> tiers;
        // The level records carry one margin per lot: the holiday tiers show the same figure.
        for (const PXR9_SYMBOL_MARGIN_LEVEL& level : levels)
            tiers.push_back({level.RangeMin, level.rangeMax, level.MarginInit, level.MarginInit});
        return tiers;
    };
    return context;
}

BOOL CDlgSpecifications::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_font.CreateFont(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, 0, 136, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                      PROOF_QUALITY, DEFAULT_PITCH | FF_SWISS, L"宋体");
    m_grid = std::make_unique<CGridCtrl>();
    if (!m_grid->Create(kGridRect, this, kGridId))
        return TRUE;
    // The two titles form the header in grid row 0, below which BuildTable adds its rows.
    StyleListGrid(*m_grid, {LoadLangText(kItemText), LoadLangText(kValueText)});
    m_grid->SetColumnWidth(0, kCaptionColumnWidth);
    m_grid->SetColumnWidth(1, kValueColumnWidth);

    const CColorManager& colors = *CColorManager::GetInstance();
    m_okButton.Create(LoadLangText(kOkText), kOkRect, this, IDOK, WM_SPECIFICATIONS_OK);
    m_okButton.SetBorderedText(&m_font, colors.GetColor(kBackgroundSlot), colors.GetColor(kBackgroundSlot),
                               colors.GetColor(kTextSlot));

    BuildTable();
    // Has to follow BuildTable, which sets m_table.parsed; a specification that could not be
    // parsed leaves the title empty.
    SetWindowText(m_table.parsed ? LoadLangText(kCaptionText) : CString());
    return TRUE;
}

void CDlgSpecifications::BuildTable()
{
    m_table = BuildSpecificationRows(m_json, ReadTradeStore());
    CGridCtrl& grid = *m_grid;
    // One more than the specification rows, for the header: 12 rows make 13 grid rows, with the
    // data in 1 to 12.
    grid.SetRowCount(1 + static_cast<int>(m_table.rows.size()));
    for (int index = 0; index < static_cast<int>(m_table.rows.size()); ++index) {
        const SpecRow& row = m_table.rows[static_cast<std::size_t>(index)];
        const int gridRow = index + 1;
        grid.SetRowHeight(gridRow, kRowHeight);
        grid.SetItemText(gridRow, 0, row.caption);
        ColourListRow(grid, gridRow);
        // Column -1 stands for the whole row, so caption and value share the selection colour.
        grid.SetItemSelectedBkColour(gridRow, -1, kSelectedRow);
        const CString& value = row.value;
        grid.SetItemText(gridRow, 1, value);
        CGridCellBase* cell = grid.GetCell(gridRow, 1);
        if (row.kind == SpecRowKind::Tier || row.kind == SpecRowKind::TierHeader) {
            // Set after ColourListRow, so that the tier colours take the place of the ordinary row
            // colours.
            grid.SetItemBkColour(gridRow, 0, kTierBackground);
            grid.SetItemBkColour(gridRow, 1, kTierBackground);
            grid.SetItemFgColour(gridRow, 1, kTierText);
            // The range (or its title) and the margin, side by side.
            if (cell != nullptr)
                cell->SetSplitText(L"|", kTierText, kTierText, kTierTextFormat, kTierTextFormat);
        }
        // A headline with a single tier gets the colour but no expander, matching ToggleTiers,
        // which turns down fewer than two tiers.
        if (row.kind == SpecRowKind::MarginHeadline) {
            grid.SetItemFgColour(gridRow, 1, kHeadlineColor);
            if (row.tierCount > 1 && cell != nullptr)
                cell->SetToggleImage(row.tierCount, &m_expander, kExpanderPictures, TRUE);
        }
        // A value wider than its column (a day of several sessions) reads whole in its tip.
        grid.SetCellTip(gridRow, 1, TRUE, value, kValueTipDelayMs);
    }
    grid.Invalidate();
}

// Flips each tier row by its own height, 0 to kRowHeight and anything else to 0, so no separate
// expanded flag is kept. BuildTable gives the rows their full height, so the first click collapses
// them.
void CDlgSpecifications::ToggleTiers(int headlineRow)
{
    // Undoes the header offset: grid row 1 is entry 0, and the header itself becomes -1 and is
    // turned away.
    const int index = headlineRow - 1;
    if (index < 0 || index >= static_cast<int>(m_table.rows.size()))
        return;
    const SpecRow& headline = m_table.rows[static_cast<std::size_t>(index)];
    if (headline.kind != SpecRowKind::MarginHeadline || headline.tierCount < 2)
        return;
    CGridCtrl& grid = *m_grid;
    // The extra row is the tiers' own title row. A headline in grid row 8 with 3 tiers covers rows
    // 9 to 12; the row count stops the loop if the table ends sooner.
    for (int row = headlineRow + 1; row <= headlineRow + headline.tierCount + 1 && row < grid.GetRowCount(); ++row)
        grid.SetRowHeight(row, grid.GetRowHeight(row) == 0 ? kRowHeight : 0);
    grid.Invalidate();
}

BOOL CDlgSpecifications::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // Only the expander button of a tiered margin acts; other clicks in the table do nothing.
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header != nullptr && header->idFrom == kGridId &&
        (header->code == GVN_TOGGLE_CLICKED || header->code == static_cast<UINT>(NM_CLICK))) {
        if (header->code == GVN_TOGGLE_CLICKED) {
            // For this code lParam points to the larger grid structure that begins with the header
            // tested above. Column 1 is the value column, where BuildTable puts the expander.
            const auto* click = reinterpret_cast<const GV_NOTIFY*>(lParam);
            if (click->iColumn == 1)
                ToggleTiers(click->iRow);
        }
        // Both codes end here, so the base class never sees these clicks.
        return TRUE;
    }
    return CDialog::OnNotify(wParam, lParam, pResult);
}

BOOL CDlgSpecifications::OnEraseBkgnd(CDC* /*pDC*/)
{
    // OnPaint fills the whole client area itself; erasing first would only add flicker.
    return TRUE;
}

void CDlgSpecifications::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    const CColorManager& colors = *CColorManager::GetInstance();
    dc.FillSolidRect(&client, colors.GetColor(kBackgroundSlot));
    CFont* oldFont = dc.SelectObject(&m_font);
    // Lets the filled background show through behind the letters.
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(colors.GetColor(kTextSlot));
    // DrawText takes a writable rectangle, so the constant is copied; the same goes for the note.
    CRect heading = kHeadingRect;
    dc.DrawText(m_table.heading, &heading, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    dc.SetTextColor(kNoteColor);
    CRect note = kNoteRect;
    dc.DrawText(LoadLangText(kNoteText), &note, DT_LEFT | DT_WORDBREAK);
    // Puts the old font back, so that m_font is not left selected in the device context when it is
    // released.
    dc.SelectObject(oldFont);
}

// A code of 0 or less returns without a log entry, unlike a positive code for which no
// specification can be built.
void ShowProductSpecifications(int codeId, CWnd* owner)
{
    if (codeId <= 0)
        return;
    const auto json = pxr9::trading::SymbolSpecBuilder(*CTradeData::GetInstance()).BuildSymbolSpec(codeId);
    if (!json) {
        WriteRunLog(2, L"ShowProductSpecifications no product for code %d", codeId);
        return;
    }
    CDlgSpecifications dialog(owner);
    // Must come before DoModal, because OnInitDialog builds the table from this text.
    dialog.SetSpecificationJson(*json);
    dialog.DoModal();
}
