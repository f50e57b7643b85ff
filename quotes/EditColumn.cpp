/*
 * Drives the column editor from a model that keeps the chosen and the available columns of each
 * page. SetPages fills the model before the dialog opens, and OnInitDialog then builds the
 * controls and shows a page. A button handler passes the selected row numbers to the model, and
 * ShowResult refills both lists from it and selects the moved rows again. The lists are just a
 * view, tied to the model by row number, so they have to be filled in model order.
 */
#include "quotes/EditColumn.h"

#include "quotes/DialogFace.h"
#include "quotes/ListGridStyle.h"
#include "quotes/logic/StockPublic.h"

#include "platform/gui/MessageBox.h"
#include "platform/gui/PaintDC.h"
#include "platform/gui/VirtualKeys.h"
#include "ui/LangPublic.h"
#include "ui/ShellServices.h"
#include "ui/ThemeSlots.h"

using namespace pxr9::quotes;

namespace {

constexpr UINT kTitleText = 15864;
constexpr UINT kColumnNameText = 15868;
constexpr UINT kNameLabelText = 15884;
constexpr UINT kChosenLabelText = 15888;
constexpr UINT kAvailableLabelText = 15892;
constexpr UINT kAddText = 15912;
constexpr UINT kRemoveText = 15916;
constexpr UINT kUpText = 15920;
constexpr UINT kDownText = 15924;
constexpr UINT kOkText = 18392;
constexpr UINT kCancelText = 15776;
// The lots column is the quick-trade quantity: the trade settings decide whether it shows.
constexpr UINT kQuantityRefusalText = 96394;
constexpr int kListColumnWidth = 100;

constexpr CSize kSize(440, 372);
const CRect kNameLabelRect(14, 14, 104, 36);
const CRect kNameEditRect(106, 12, 300, 36);
const CRect kTabRect(12, 48, 428, 74);
// Tabs as wide as their page names.
constexpr int kTabWidth = -1;
const CRect kChosenLabelRect(24, 80, 170, 100);
const CRect kAvailableLabelRect(272, 80, 418, 100);
const CRect kChosenRect(24, 102, 170, 312);
const CRect kAvailableRect(272, 102, 418, 312);
const CRect kAddRect(182, 130, 260, 156);
const CRect kRemoveRect(182, 166, 260, 192);
const CRect kUpRect(182, 222, 260, 248);
const CRect kDownRect(182, 258, 260, 284);
const CRect kOkRect(270, 334, 344, 360);
const CRect kCancelRect(354, 334, 428, 360);

CString LabelText(UINT id)
{
    return LoadLangText(id) + L"：";
}

} // namespace

// The template set here carries just a size: CreateControls makes the controls later, and the
// handlers are bound by control id in advance. initialPage is taken unchecked because the pages
// are not known yet; OnInitDialog replaces an unusable one with 0.
CEditColumn::CEditColumn(CWnd* parent, int initialPage) : CDialog(kTemplateId, parent), m_currentPage(initialPage)
{
    DialogTemplate dialogTemplate;
    dialogTemplate.size = kSize;
    SetDialogTemplate(dialogTemplate);
    MapControl(BN_CLICKED, kAddId, [this] { OnAdd(); });
    MapControl(BN_CLICKED, kRemoveId, [this] { OnRemove(); });
    MapControl(BN_CLICKED, kUpId, [this] { OnUp(); });
    MapControl(BN_CLICKED, kDownId, [this] { OnDown(); });
    MapMessage(WM_EDITOR_TAB, [this](WPARAM tab, LPARAM) {
        OnTabChanged(static_cast<int>(tab));
        return LRESULT{0};
    });
    // A click in the chosen list lets the model decide from the selection whether the move buttons
    // apply; EnableButtons switches all four together.
    MapNotify(NM_CLICK, kChosenListId, [this](NMHDR*, LRESULT*) {
        if (HasPage())
            EnableButtons(m_model.ButtonsEnabledForChosen(PageIndex(), SelectedRows(m_chosenList)));
    });
    MapNotify(NM_CLICK, kAvailableListId, [this](NMHDR*, LRESULT*) {
        if (HasPage())
            EnableButtons(m_model.ButtonsEnabledForAvailable(PageIndex(), SelectedRows(m_chosenList)));
    });
}

void CEditColumn::SetPages(const std::map<int, PageInfo>& pages)
{
    std::vector<ReportCategory> categories;
    // The map runs in ascending position, and that order becomes the model's page index: positions
    // 0, 2 and 5 turn into pages 0, 1 and 2. The mask keeps the low 24 bits of the page id, so
    // 0x05000012 is passed on as 0x12.
    for (const auto& [position, page] : pages)
        categories.push_back({page.caption, page.spare, page.pageId & 0xFFFFFF});
    m_model.SetPages(categories, *CStockPublic::GetInstance());
}

void CEditColumn::ApplyColumns()
{
    m_model.Apply(*CStockPublic::GetInstance());
}

bool CEditColumn::HasPage() const
{
    // PageIndex casts m_currentPage to an unsigned type, where -1 would become a huge index, so
    // callers test this first. Without pages it is false for every value.
    return m_currentPage >= 0 && m_currentPage < static_cast<int>(m_model.PageCount());
}

void CEditColumn::CreateControls()
{
    m_font.CreatePointFont(90, L"微软雅黑");
    m_nameEdit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, kNameEditRect, this, kNameEditId);
    m_nameEdit.SetReadOnly(TRUE);
    // The bar is styled before its window exists and reports a pick as WM_EDITOR_TAB, which the
    // constructor routes to OnTabChanged. It takes m_font here, so it is absent from the SetFont
    // loop below.
    StyleDialogTabBar(m_tabs, m_font, WM_EDITOR_TAB, kTabWidth);
    m_tabs.Create(nullptr, L"", WS_CHILD | WS_VISIBLE, kTabRect, this, kTabId);
    for (auto [list, rect, id] : {std::tuple{&m_chosenList, kChosenRect, kChosenListId},
                                  std::tuple{&m_availableList, kAvailableRect, kAvailableListId}}) {
        // LVS_SINGLESEL is not set, so several rows can be moved at once. LVS_SHOWSELALWAYS keeps
        // the selection visible when the focus goes to a button.
        list->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_SHOWSELALWAYS, rect,
                     this, id);
        list->SetExtendedStyle(LVS_EX_FULLROWSELECT);
        list->InsertColumn(0, L"", LVCFMT_LEFT, kListColumnWidth);
    }
    // OK and Cancel carry IDOK and IDCANCEL, for which the constructor binds no handler: they are
    // left to CDialog.
    struct ButtonPlace
    {
        CButton* button;
        CString text;
        CRect rect;
        UINT id;
    };
    for (const ButtonPlace& place :
         {ButtonPlace{&m_addButton, LoadLangText(kAddText) + L"<-", kAddRect, kAddId},
          ButtonPlace{&m_removeButton, LoadLangText(kRemoveText) + L"->", kRemoveRect, kRemoveId},
          ButtonPlace{&m_upButton, LoadLangText(kUpText), kUpRect, kUpId},
          ButtonPlace{&m_downButton, LoadLangText(kDownText), kDownRect, kDownId},
          ButtonPlace{&m_okButton, LoadLangText(kOkText), kOkRect, IDOK},
          ButtonPlace{&m_cancelButton, LoadLangText(kCancelText), kCancelRect, IDCANCEL}})
        place.button->Create(place.text, WS_CHILD | WS_VISIBLE | WS_TABSTOP, place.rect, this, place.id);
    for (CWnd* control :
         std::initializer_list<CWnd*>{&m_nameEdit, &m_chosenList, &m_availableList, &m_addButton, &m_removeButton,
                                      &m_upButton, &m_downButton, &m_okButton, &m_cancelButton})
        control->SetFont(&m_font);
}

BOOL CEditColumn::OnInitDialog()
{
    CDialog::OnInitDialog();
    CreateControls();
    // Tabs are added in model order because OnTabChanged uses the tab number as the page index.
    for (std::size_t page = 0; page < m_model.PageCount(); ++page)
        m_tabs.AddTab(m_model.Page(page).name);
    m_nameEdit.SetWindowText(LoadLangText(kColumnNameText));
    // An unusable initial page falls back to the first. With no pages at all the second test fails
    // too, and the lists stay empty.
    if (!HasPage())
        m_currentPage = 0;
    if (HasPage()) {
        m_tabs.SetCurSel(m_currentPage);
        ShowPage(m_currentPage);
    }
    SetWindowText(LoadLangText(kTitleText));
    return TRUE;
}

// Enter never closes the dialog: a trader pressing it in a list keeps the editor open.
BOOL CEditColumn::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN)
        return TRUE;
    return CDialog::PreTranslateMessage(pMsg);
}

void CEditColumn::Fill(CListCtrl& list, const std::vector<ColumnChoice>& entries)
{
    list.DeleteAllItems();
    for (const ColumnChoice& entry : entries) {
        // Appending keeps the list row equal to the entry's index, the number SelectedRows later
        // gives the model.
        const int row = list.InsertItem(list.GetItemCount(), entry.caption);
        list.SetItemData(row, static_cast<DWORD_PTR>(entry.fieldId));
    }
}

// Refilling the lists drops their selection, so rows must be selected after this call, not before.
// An out-of-range page number is stored all the same, and the button handlers then do nothing.
void CEditColumn::ShowPage(int page)
{
    m_currentPage = page;
    if (!HasPage())
        return;
    const ColumnEditPage& shown = m_model.Page(PageIndex());
    Fill(m_availableList, shown.available);
    Fill(m_chosenList, shown.chosen);
    m_nameEdit.SetWindowText(shown.name);
}

void CEditColumn::OnTabChanged(int tab)
{
    if (m_tabs.GetCurSel() != tab)
        m_tabs.SetCurSel(tab);
    ShowPage(tab);
    // The refilled lists have no selection, so a disabling left by a click on the old page is
    // lifted.
    EnableButtons(true);
}

std::vector<int> CEditColumn::SelectedRows(const CListCtrl& list)
{
    std::vector<int> rows;
    // Starting at -1 includes row 0. Rows come out in ascending order: with 2 and 5 selected the
    // result is {2, 5}.
    for (int row = list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = list.GetNextItem(row, LVNI_SELECTED))
        rows.push_back(row);
    return rows;
}

// target is the list where the moved rows end up: the chosen list for Add, Up and Down, the
// available list for Remove. Any outcome other than Moved leaves the lists and their selection as
// they are.
void CEditColumn::ShowResult(const ColumnEditResult& result, CListCtrl& target)
{
    if (result.outcome == ColumnEditOutcome::QuantityRefused) {
        pxr9::ui::ShowMessageDlg(LoadLangText(kQuantityRefusalText), 0);
        return;
    }
    if (result.outcome != ColumnEditOutcome::Moved)
        return;
    // result.rows are row numbers in the refilled list, so the refill has to come first.
    ShowPage(m_currentPage);
    for (const int row : result.rows)
        target.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    if (!result.rows.empty())
        target.EnsureVisible(result.rows.front(), FALSE);
}

void CEditColumn::OnAdd()
{
    if (HasPage())
        ShowResult(m_model.Add(PageIndex(), SelectedRows(m_availableList)), m_chosenList);
}

void CEditColumn::OnRemove()
{
    if (HasPage())
        ShowResult(m_model.Remove(PageIndex(), SelectedRows(m_chosenList)), m_availableList);
}

void CEditColumn::OnUp()
{
    if (HasPage())
        ShowResult(m_model.MoveUp(PageIndex(), SelectedRows(m_chosenList)), m_chosenList);
}

void CEditColumn::OnDown()
{
    if (HasPage())
        ShowResult(m_model.MoveDown(PageIndex(), SelectedRows(m_chosenList)), m_chosenList);
}

void CEditColumn::EnableButtons(bool enable)
{
    for (CButton* button : {&m_addButton, &m_removeButton, &m_upButton, &m_downButton})
        button->EnableWindow(enable ? TRUE : FALSE);
}

// Reporting the background as erased avoids flicker; OnPaint draws the dialog face over the client
// area.
BOOL CEditColumn::OnEraseBkgnd(CDC* /*pDC*/)
{
    return TRUE;
}

void CEditColumn::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    // The three labels are painted text, not controls, so they have to be drawn again at every
    // paint.
    PaintDialogFace(dc, client, m_font, {},
                    {{LabelText(kNameLabelText), kNameLabelRect},
                     {LabelText(kChosenLabelText), kChosenLabelRect},
                     {LabelText(kAvailableLabelText), kAvailableLabelRect}});
}
