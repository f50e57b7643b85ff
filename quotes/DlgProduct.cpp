/*
 * Shows products in a table fed from two sources, the block of the current tab or the matches of a
 * typed query. Both end in ShowRows, which keeps the rows in m_rows and puts each one's index into
 * its grid row, so that Choose can turn the focused row back into a product. Tab bar and buttons
 * reach the dialog as private messages that the constructor maps to these methods. The mode has to
 * be set before the modal run, because it decides the title and whether OK needs a row; the chosen
 * product is read afterwards.
 */
#include "quotes/DlgProduct.h"

#include "quotes/DialogFace.h"
#include "quotes/ListGridStyle.h"

#include "platform/gui/DialogTypes.h"
#include "platform/gui/PaintDC.h"
#include "ui/GridCtrl.h"
#include "ui/LangPublic.h"
#include "ui/ShellServices.h"
#include "ui/ThemeSlots.h"

using namespace pxr9::quotes;

namespace {

constexpr UINT kLookupTitleText = 13932;
constexpr UINT kChangeTitleText = 19604;
constexpr UINT kOverlayTitleText = 19608;
constexpr UINT kOkText = 9230;
constexpr UINT kQueryText = 13940;
constexpr UINT kWideCharacterText = 19584;
constexpr UINT kNoRowText = 19588;
constexpr UINT kProductTitle = 13912;
constexpr UINT kNameTitle = 13916;
constexpr UINT kInitialsTitle = 13920;
constexpr int kHeaderHeight = 26;
constexpr int kRowHeight = 22;
constexpr int kTabWidth = 76;
constexpr int kQueryLeft = 130; // the query box, right of its label
constexpr CSize kSize(420, 440);

void StyleButton(CPngButtonEx& button, CFont& font)
{
    button.SetBorderedText(&font, ThemeSlot(pxr9::ui::theme::kDialogBackground),
                           ThemeSlot(pxr9::ui::theme::kDialogBackground), ThemeSlot(pxr9::ui::theme::kDialogText));
}

} // namespace

CDlgProduct::CDlgProduct(CWnd* parent) : CDialog(kTemplateId, parent)
{
    DialogTemplate dialogTemplate;
    dialogTemplate.size = kSize;
    SetDialogTemplate(dialogTemplate);
    // The message carries the tab's index, which is also an index into m_blocks because the tabs
    // are added in that order.
    MapMessage(WM_LOOKUP_TAB, [this](WPARAM tab, LPARAM) {
        m_currentBlock = static_cast<int>(tab);
        ListBlock();
        return LRESULT{0};
    });
    MapMessage(WM_LOOKUP_OK, [this](WPARAM, LPARAM) {
        Choose(false);
        return LRESULT{0};
    });
    MapMessage(WM_LOOKUP_QUERY, [this](WPARAM, LPARAM) {
        Query();
        return LRESULT{0};
    });
}

CDlgProduct::~CDlgProduct()
{
    // Members are destroyed only after this body, so the window goes while the grid, buttons and
    // font it uses still exist.
    if (m_hWnd != nullptr)
        DestroyWindow();
}

// Leaves 35 pixels above for the tabs and 84 below for the query line and OK: a client area of 420
// by 440 gives (11, 35, 409, 356). OnSize and OnPaint both use it, so the table and the painted
// face agree.
CRect CDlgProduct::GridRect() const
{
    CRect client;
    GetClientRect(&client);
    return {client.left + 11, client.top + 35, client.right - 11, client.bottom - 84};
}

BOOL CDlgProduct::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_font.CreateFont(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, 0, 136, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                      PROOF_QUALITY, DEFAULT_PITCH | FF_SWISS, L"宋体");
    m_tabBar.m_nSelectMessage = WM_LOOKUP_TAB;
    m_tabBar.m_pNormalFont = &m_font;
    m_tabBar.m_pSelectedFont = &m_font;
    m_tabBar.m_crBackground = ThemeSlot(pxr9::ui::theme::kDialogBackground);
    m_tabBar.m_crText = ThemeSlot(pxr9::ui::theme::kDialogText);
    m_tabBar.m_crSelectedText = ThemeSlot(pxr9::ui::theme::kCurrentPageCaption);
    m_tabBar.m_crUnderline = ThemeSlot(pxr9::ui::theme::kCurrentPageCaption);
    m_tabBar.m_crLine = ThemeSlot(pxr9::ui::theme::kGridLine);
    m_tabBar.m_crSelectedFill = ThemeSlot(pxr9::ui::theme::kDialogBackground);
    m_tabBar.m_nTabWidth = kTabWidth;
    // Created empty, like the query box and buttons below; OnSize gives them their places.
    m_tabBar.Create(nullptr, L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, kTabId);
    m_blocks = ReadSelectBlocks();
    for (const SelectBlock& block : m_blocks)
        m_tabBar.AddTab(block.name);

    m_grid = std::make_unique<CGridCtrl>();
    if (!m_grid->Create(GridRect(), this, kGridId))
        return TRUE;
    StyleListGrid(*m_grid, {LoadLangText(kProductTitle), LoadLangText(kNameTitle), LoadLangText(kInitialsTitle)});
    m_grid->SetColumnWidth(0, 80);
    m_grid->SetColumnWidth(1, 150);
    m_grid->SetColumnWidth(2, 150);
    m_grid->SetRowHeight(0, kHeaderHeight);

    m_query.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP, CRect(0, 0, 0, 0), this,
                   kQueryEditId);
    m_query.SetFont(&m_font);
    m_queryButton.Create(LoadLangText(kQueryText), CRect(0, 0, 0, 0), this, kQueryButtonId, WM_LOOKUP_QUERY);
    StyleButton(m_queryButton, m_font);
    m_okButton.Create(LoadLangText(kOkText), CRect(0, 0, 0, 0), this, IDOK, WM_LOOKUP_OK);
    StyleButton(m_okButton, m_font);

    // Any mode other than 2 and 3 gets the lookup title.
    const UINT title = m_nMode == kChangeProduct    ? kChangeTitleText
                       : m_nMode == kOverlayProduct ? kOverlayTitleText
                                                    : kLookupTitleText;
    SetWindowText(LoadLangText(title));
    if (!m_blocks.empty())
        m_tabBar.SetCurSel(0);
    ListBlock();
    CRect client;
    GetClientRect(&client);
    // Laid out by hand here, since a size message that came before the grid existed was passed
    // over by OnSize.
    OnSize(0, client.Width(), client.Height());
    return TRUE;
}

void CDlgProduct::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    // Size messages can arrive before OnInitDialog has created the grid.
    if (m_grid == nullptr || m_grid->GetSafeHwnd() == nullptr)
        return;
    m_tabBar.MoveWindow(10, 10, cx - 20, 25);
    const CRect grid = GridRect();
    m_grid->MoveWindow(&grid);
    // With a height of 440 the box starts at y 370 and spans x 130 to 300; the query button
    // follows at 310. OK ends 11 pixels from the right, in line with the table's edge.
    m_query.MoveWindow(kQueryLeft, cy - 70, 170, 24);
    m_queryButton.MoveWindow(kQueryLeft + 180, cy - 71, 70, 26);
    m_okButton.MoveWindow(cx - 81, cy - 36, 70, 26);
}

void CDlgProduct::ShowRows(const std::vector<ProductRow>& rows)
{
    m_rows = rows;
    m_grid->DeleteNonFixedRows();
    for (std::size_t index = 0; index < m_rows.size(); ++index) {
        const ProductRow& product = m_rows[index];
        const int row = m_grid->InsertRow(product.code);
        m_grid->SetItemText(row, 1, product.name);
        m_grid->SetItemText(row, 2, product.initials);
        // The index into m_rows rather than the grid row, which also counts the header; Choose
        // reads it back to find the product.
        m_grid->SetItemData(row, 0, static_cast<LPARAM>(index));
        m_grid->SetRowHeight(row, kRowHeight);
        ColourListRow(*m_grid, row);
    }
    m_grid->Invalidate();
}

void CDlgProduct::ListBlock()
{
    // No blocks, or a tab outside them, empties the table instead of leaving the previous rows.
    if (m_currentBlock < 0 || m_currentBlock >= static_cast<int>(m_blocks.size())) {
        ShowRows({});
        return;
    }
    if (m_tabBar.GetCurSel() != m_currentBlock)
        m_tabBar.SetCurSel(m_currentBlock);
    ShowRows(ListLookupProducts(m_blocks[static_cast<std::size_t>(m_currentBlock)].key));
}

// Text with a wide character is refused with a message and the table stays as it is. An empty box
// lists the current tab again; this works after a search because searching leaves m_currentBlock
// alone.
void CDlgProduct::Query()
{
    CString text;
    m_query.GetWindowText(text);
    if (HasWideCharacter(text)) {
        pxr9::ui::ShowMessageDlg(LoadLangText(kWideCharacterText), 0);
        return;
    }
    if (text.IsEmpty()) {
        ListBlock();
        return;
    }
    ShowRows(SearchLookupProducts(text));
}

// In lookup mode OK closes without a result and a double click does nothing. In the other modes
// both need a focused product row and store it before closing.
void CDlgProduct::Choose(bool fromDoubleClick)
{
    if (m_nMode == kLookupOnly) {
        if (!fromDoubleClick)
            EndDialog(IDOK);
        return;
    }
    const int row = m_grid->GetFocusCell().row;
    // The focus may be on the header or on no cell. With one header row and three products, only
    // rows 1 to 3 pass.
    if (row < m_grid->GetFixedRowCount() || row >= m_grid->GetRowCount()) {
        pxr9::ui::ShowMessageDlg(LoadLangText(kNoRowText), MB_OK, GetSafeHwnd());
        return;
    }
    m_result = m_rows.at(static_cast<std::size_t>(m_grid->GetItemData(row, 0)));
    EndDialog(IDOK);
}

// Replaces the base handler, which would close the dialog even when no row is chosen.
void CDlgProduct::OnOK()
{
    Choose(false);
}

BOOL CDlgProduct::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header != nullptr && header->idFrom == kGridId && header->code == NM_DBLCLK) {
        Choose(true);
        return TRUE;
    }
    return CDialog::OnNotify(wParam, lParam, pResult);
}

BOOL CDlgProduct::OnEraseBkgnd(CDC* /*pDC*/)
{
    // Claims the background as erased; OnPaint draws the face, which avoids flicker.
    return TRUE;
}

void CDlgProduct::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    PaintDialogFace(
        dc, client, m_font, {GridRect()},
        {{LoadLangText(kLookupTitleText), CRect(11, client.bottom - 70, kQueryLeft - 4, client.bottom - 46)}});
}
