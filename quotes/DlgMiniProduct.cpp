/*
 * Runs the two-list chooser for the default watch-list block: the left grid offers the products of
 * the block picked on the tab bar, the right grid shows the chosen ones. Buttons and tabs post
 * messages that the constructor maps to handlers, and double-clicks arrive through OnNotify, so
 * both routes end in Add or Remove. The code ids in m_chosen mirror the right grid's rows and
 * steer what the left grid offers, which is why each move changes m_chosen first and refills the
 * left grid after. Nothing is stored until Save hands over the list as opened and the list as
 * edited.
 */
#include "quotes/DlgMiniProduct.h"

#include "quotes/DialogFace.h"
#include "quotes/ListGridStyle.h"

#include "foundation/WatchListDefaults.h"
#include "marketdata/ZiXuan.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/PaintDC.h"
#include "ui/GridCtrl.h"
#include "ui/LangPublic.h"
#include "ui/ShellServices.h"
#include "ui/ThemeSlots.h"

#include <algorithm>

using namespace pxr9::quotes;

namespace {

constexpr UINT kTitleText = 19604;
constexpr UINT kOkText = 9230;
constexpr UINT kCancelText = 9234;
constexpr UINT kChosenLabelText = 12093;
constexpr UINT kCodeTitleText = 13912;
constexpr UINT kNameTitleText = 13916;
constexpr UINT kDefaultBlockText = 11985;
constexpr UINT kAddButtonId = 981;
constexpr UINT kRemoveButtonId = 978;
// With the 290-pixel list height, a 26-pixel header leaves 264 pixels, room for twelve rows of 22.
constexpr int kHeaderHeight = 26;
constexpr int kRowHeight = 22;
// The two columns take 170 of a list's 180 pixels.
constexpr int kCodeColumnWidth = 70;
constexpr int kNameColumnWidth = 100;
constexpr int kTabWidth = 76;
constexpr CSize kSize(470, 380);
const CRect kTabRect(14, 10, 262, 35);
const CRect kLeftRect(15, 35, 195, 325);
const CRect kRightRect(275, 35, 455, 325);
const CRect kLabelRect(275, 12, 455, 33);
const CRect kAddRect(205, 140, 265, 166);
const CRect kRemoveRect(205, 180, 265, 206);
const CRect kOkRect(300, 340, 372, 366);
const CRect kCancelRect(383, 340, 455, 366);

} // namespace

CDlgMiniProduct::CDlgMiniProduct(CWnd* parent) : CDialog(kTemplateId, parent)
{
    DialogTemplate dialogTemplate;
    dialogTemplate.size = kSize;
    SetDialogTemplate(dialogTemplate);
    MapMessage(WM_CHOOSER_TAB, [this](WPARAM tab, LPARAM) {
        m_currentBlock = static_cast<int>(tab);
        FillLeft();
        return LRESULT{0};
    });
    MapMessage(WM_CHOOSER_OK, [this](WPARAM, LPARAM) {
        Save();
        return LRESULT{0};
    });
    MapMessage(WM_CHOOSER_CANCEL, [this](WPARAM, LPARAM) {
        EndDialog(IDCANCEL);
        return LRESULT{0};
    });
    // The buttons know no row, so they pass -1 and DataRow falls back to the focused one.
    MapMessage(WM_CHOOSER_ADD, [this](WPARAM, LPARAM) {
        Add(-1);
        return LRESULT{0};
    });
    MapMessage(WM_CHOOSER_REMOVE, [this](WPARAM, LPARAM) {
        Remove(-1);
        return LRESULT{0};
    });
}

CDlgMiniProduct::~CDlgMiniProduct()
{
    // The window has to go while the buttons, grids and font are still alive; by the time the base
    // destructor runs, they are already destroyed.
    if (m_hWnd != nullptr)
        DestroyWindow();
}

void CDlgMiniProduct::MakeButton(CPngButtonEx& button, const CString& text, const CRect& rect, UINT id, UINT message)
{
    button.Create(text, rect, this, id, message);
    button.SetBorderedText(&m_font, ThemeSlot(pxr9::ui::theme::kDialogBackground),
                           ThemeSlot(pxr9::ui::theme::kDialogBackground), ThemeSlot(pxr9::ui::theme::kDialogText));
}

BOOL CDlgMiniProduct::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_font.CreateFont(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, 0, 136, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                      PROOF_QUALITY, DEFAULT_PITCH | FF_SWISS, L"宋体");
    // FillRight and Save both look the block up by this name, so it must be loaded before the
    // lists are filled.
    m_blockName = LoadLangText(kDefaultBlockText);

    StyleDialogTabBar(m_tabBar, m_font, WM_CHOOSER_TAB, kTabWidth);
    m_tabBar.Create(nullptr, L"", WS_CHILD | WS_VISIBLE, kTabRect, this, kTabId);
    m_blocks = ReadSelectBlocks();
    for (const SelectBlock& block : m_blocks)
        m_tabBar.AddTab(block.name);

    MakeButton(m_okButton, LoadLangText(kOkText), kOkRect, IDOK, WM_CHOOSER_OK);
    MakeButton(m_cancelButton, LoadLangText(kCancelText), kCancelRect, IDCANCEL, WM_CHOOSER_CANCEL);
    MakeButton(m_addButton, L"->", kAddRect, kAddButtonId, WM_CHOOSER_ADD);
    MakeButton(m_removeButton, L"<-", kRemoveRect, kRemoveButtonId, WM_CHOOSER_REMOVE);

    // Each tuple holds the address of the owning pointer, so the copied loop variable still
    // assigns the member itself.
    for (auto [list, rect, id] :
         {std::tuple{&m_left, kLeftRect, kLeftListId}, std::tuple{&m_right, kRightRect, kRightListId}}) {
        *list = std::make_unique<CGridCtrl>();
        if (!(*list)->Create(rect, this, id))
            return TRUE;
        StyleListGrid(**list, {LoadLangText(kCodeTitleText), LoadLangText(kNameTitleText)});
        (*list)->SetColumnWidth(0, kCodeColumnWidth);
        (*list)->SetColumnWidth(1, kNameColumnWidth);
        (*list)->SetRowHeight(0, kHeaderHeight);
    }
    FillRight();
    // Snapshot of the selection as opened; Save passes it along with the edited list, so it must
    // be taken after FillRight and left alone from then on.
    m_listed = m_chosen;
    if (!m_blocks.empty())
        m_tabBar.SetCurSel(0);
    FillLeft();
    SetWindowText(LoadLangText(kTitleText));
    return TRUE;
}

void CDlgMiniProduct::AddRow(CGridCtrl& grid, const ProductRow& product)
{
    const int row = grid.InsertRow(product.code);
    grid.SetItemText(row, 1, product.name);
    // The code id travels in the first cell's item data; Add and Remove read it back from there,
    // not from the displayed text.
    grid.SetItemData(row, 0, product.codeId);
    grid.SetRowHeight(row, kRowHeight);
    ColourListRow(grid, row);
}

void CDlgMiniProduct::FillRight()
{
    m_right->DeleteNonFixedRows();
    m_chosen.clear();
    for (const ProductRow& product : ListChosenProducts(m_blockName)) {
        m_chosen.push_back(product.codeId);
        AddRow(*m_right, product);
    }
    m_right->Invalidate();
}

void CDlgMiniProduct::FillLeft()
{
    m_left->DeleteNonFixedRows();
    // A block index outside the list, as when there are no blocks, leaves the left grid empty.
    if (m_currentBlock >= 0 && m_currentBlock < static_cast<int>(m_blocks.size())) {
        if (m_tabBar.GetCurSel() != m_currentBlock)
            m_tabBar.SetCurSel(m_currentBlock);
        for (const ProductRow& product :
             ListOfferedProducts(m_blocks[static_cast<std::size_t>(m_currentBlock)].key, m_chosen))
            AddRow(*m_left, product);
    }
    m_left->EnsureVisible(0, 0);
    m_left->Invalidate();
}

// Resolves a row argument to a product row, or -1 if there is none. With one header row and three
// products the row count is 4, so 1 to 3 pass, while 0 and 4 give -1; a negative argument takes
// the focused row through the same check.
int CDlgMiniProduct::DataRow(const CGridCtrl& grid, int row)
{
    const int chosen = row >= 0 ? row : grid.GetFocusCell().row;
    return chosen >= grid.GetFixedRowCount() && chosen < grid.GetRowCount() ? chosen : -1;
}

void CDlgMiniProduct::Add(int row)
{
    const int source = DataRow(*m_left, row);
    if (source < 0)
        return;
    // The limit counts product rows without the header and is tested before the duplicate check,
    // so a full list shows the message even for a code already chosen.
    if (m_right->GetRowCount() - m_right->GetFixedRowCount() >= kMaxChosenProducts) {
        pxr9::ui::ShowMessageDlg(CZiXuan::WatchListFullText(), MB_OK, m_hWnd);
        return;
    }
    const auto code = static_cast<int>(m_left->GetItemData(source, 0));
    if (std::find(m_chosen.begin(), m_chosen.end(), code) == m_chosen.end()) {
        // The row reads as the chosen rows read when the dialog opens.
        const auto row = ChosenProductRow(code);
        if (!row)
            return;
        AddRow(*m_right, *row);
        m_chosen.push_back(code);
        m_right->Invalidate();
    }
    // Runs for a duplicate too, so the left grid is always rebuilt against the current m_chosen.
    FillLeft();
}

void CDlgMiniProduct::Remove(int row)
{
    const int source = DataRow(*m_right, row);
    if (source < 0)
        return;
    // The id must be read before DeleteRow, since afterwards the index refers to another row or to
    // none.
    const auto code = static_cast<int>(m_right->GetItemData(source, 0));
    m_right->DeleteRow(source);
    m_chosen.erase(std::remove(m_chosen.begin(), m_chosen.end(), code), m_chosen.end());
    m_right->Invalidate();
    FillLeft();
}

void CDlgMiniProduct::Save()
{
    // The choice is applied before the upload starts, so the upload follows the edited list.
    ApplyProductChoice(m_blockName, m_listed, m_chosen);
    // The portfolio store keeps the watch list too.
    StartSelectionUpload();
    EndDialog(IDOK);
}

BOOL CDlgMiniProduct::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header != nullptr && header->code == NM_DBLCLK &&
        (header->idFrom == kLeftListId || header->idFrom == kRightListId)) {
        // The cast is valid only after the checks on code and sender, because other notifications
        // carry different structures.
        const auto* click = reinterpret_cast<const GV_NOTIFY*>(lParam);
        if (click->iRow >= 1) { // the header rows do nothing
            if (header->idFrom == kLeftListId)
                Add(click->iRow);
            else
                Remove(click->iRow);
        }
        return TRUE;
    }
    return CDialog::OnNotify(wParam, lParam, pResult);
}

BOOL CDlgMiniProduct::OnEraseBkgnd(CDC* /*pDC*/)
{
    // Reports the background as erased, which avoids flicker; OnPaint draws the whole face.
    return TRUE;
}

void CDlgMiniProduct::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    PaintDialogFace(dc, client, m_font, {kLeftRect, kRightRect}, {{LoadLangText(kChosenLabelText), kLabelRect}});
}
