/*
 * Edits the watch-list blocks: one list shows the codes of the block picked in the box, the other
 * the codes to choose from, by category or by search. Adding, removing and moving codes go to
 * m_model, whose copies of the blocks fill the block list, and OnOK has the model write them back.
 * New and deleted blocks go to the watch list at once. Its DN_ZIXUAN_BLOCKS notification then
 * makes OnDataNotify refill the box and select the position left in m_restorePosition. Box
 * positions index m_blockNames, and list rows carry their code id as item data.
 */
#include "quotes/EditBlockStock.h"

#include "quotes/DialogFace.h"
#include "quotes/DlgEditBlockName.h"

#include "marketdata/Data.h"
#include "marketdata/DataNotifyKinds.h"
#include "marketdata/Dict.h"
#include "marketdata/FenLei.h"
#include "marketdata/ZiXuan.h"
#include "outside/glossa/TextRes.h"
#include "platform/gui/DialogTypes.h"
#include "platform/gui/PaintDC.h"
#include "platform/gui/VirtualKeys.h"
#include "ui/LangPublic.h"
#include "ui/ShellServices.h"
#include "ui/ThemeSlots.h"

#include <array>
#include <map>
#include <optional>

using namespace pxr9::quotes;

namespace {

// One choice of the category box: textId is the language text shown, key the category asked of
// CFenLei.
struct CategoryEntry
{
    UINT textId;
    int key;
};

// The order matters: an entry's index is its position in the category box and its slot in the
// cache of CategoryCodes. The labels are added in this order and the box does not sort.
constexpr std::array<CategoryEntry, CEditBlockStock::kCategoryCount> kCategories{{{33979, 66305},
                                                                                  {33980, 66306},
                                                                                  {33981, 66313},
                                                                                  {33982, 66311},
                                                                                  {33983, 66312},
                                                                                  {33984, 66309},
                                                                                  {33985, 66310},
                                                                                  {33986, 66307},
                                                                                  {33987, 66308},
                                                                                  {33988, 131842},
                                                                                  {33989, 131841},
                                                                                  {33990, 197377}}};

constexpr UINT kTitleText = 26144;
constexpr UINT kCodeColumnText = 26108;
constexpr UINT kNameColumnText = 26112;
constexpr UINT kAddText = 15912;
constexpr UINT kRemoveText = 15916;
constexpr UINT kRemoveAllText = 19832;
constexpr UINT kUpText = 15920;
constexpr UINT kDownText = 15924;
constexpr UINT kTopText = 26116;
constexpr UINT kBottomText = 26120;
constexpr UINT kNewText = 30400;
constexpr UINT kDeleteText = 30401;
constexpr UINT kRenameText = 30402;
constexpr UINT kOkText = 18392;
constexpr UINT kCancelText = 15776;
constexpr UINT kBlockLabelText = 26124;
constexpr UINT kCategoryLabelText = 26128;
constexpr UINT kSearchLabelText = 26140;
constexpr UINT kBlockCodesText = 19836;
constexpr UINT kChoiceText = 19844;
constexpr UINT kDefaultBlockShownText = 25788;
constexpr UINT kBlockFullText = 26244;
constexpr UINT kFilledWhileAddingText = 23412;
constexpr UINT kNotAddedText = 23416;
constexpr UINT kTooManyBlocksText = 25804;
constexpr UINT kDeleteQuestionText = 25824;
constexpr UINT kDeleteCaptionText = 25828;
constexpr int kCodeColumnWidth = 80;
constexpr int kNameColumnWidth = 120;

constexpr CSize kSize(612, 430);
const CRect kBlockLabelRect(14, 14, 74, 36);
const CRect kBlockBoxRect(76, 12, 254, 36);
const CRect kNewRect(14, 42, 82, 66);
const CRect kDeleteRect(88, 42, 166, 66);
const CRect kRenameRect(172, 42, 254, 66);
const CRect kBlockCodesRect(14, 72, 254, 92);
const CRect kBlockListRect(14, 94, 254, 378);
const CRect kAddRect(264, 112, 348, 138);
const CRect kRemoveRect(264, 146, 348, 172);
const CRect kRemoveAllRect(264, 180, 348, 206);
const CRect kUpRect(264, 232, 348, 258);
const CRect kDownRect(264, 264, 348, 290);
const CRect kTopRect(264, 296, 348, 322);
const CRect kBottomRect(264, 328, 348, 354);
const CRect kCategoryLabelRect(358, 14, 432, 36);
const CRect kCategoryBoxRect(434, 12, 598, 36);
const CRect kSearchLabelRect(358, 44, 432, 66);
const CRect kSearchRect(434, 42, 598, 66);
const CRect kChoiceTextRect(358, 72, 598, 92);
const CRect kChoiceListRect(358, 94, 598, 378);
const CRect kOkRect(444, 392, 516, 418);
const CRect kCancelRect(526, 392, 598, 418);

// The codes of each category of the box, read from the dictionary's categories on first use and
// kept for the life of the process.
const std::vector<int>& CategoryCodes(std::size_t index)
{
    // An empty optional means not read yet, so a category without codes is also read only once.
    // The index is not checked here, so callers must keep it below kCategoryCount. Filling takes
    // no lock, which makes this a function for one thread.
    static std::array<std::optional<std::vector<int>>, CEditBlockStock::kCategoryCount> cache;
    if (!cache[index]) {
        const CFenLei& categories = CData::GetInstance()->GetFenLei();
        std::vector<int> codes;
        const int key = kCategories[index].key;
        for (int position = 0; position < categories.GetCodeCount(key); ++position)
            codes.push_back(categories.GetCodeAt(key, position));
        cache[index] = std::move(codes);
    }
    return *cache[index];
}

// Gives nothing for id 0 or for a code the dictionary does not know. The constructor also hands
// this function to the model, so lists and copies describe codes from the same dictionary.
std::optional<BlockCode> LookUpCode(int codeId)
{
    CodeInfo info;
    if (codeId == 0 || !CData::GetInstance()->GetDict().GetCodeInfo(codeId, info))
        return std::nullopt;
    return BlockCode{codeId, info.strCode, info.strDisplayName};
}

// A language text with its "%d" or "%s" replaced by the value (the text comes from a file: it is
// never used as a format).
CString WithValue(UINT textId, const wchar_t* marker, const CString& value)
{
    CString text = LoadLangText(textId);
    // Replaces every occurrence of the marker; a text without it stays as it is.
    text.Replace(marker, value);
    return text;
}

} // namespace

// The pages pointer is only kept and passed on to the name dialogs, so it must stay valid for as
// long as the editor is in use.
CEditBlockStock::CEditBlockStock(CWnd* parent, const CPageWnd* pages)
    : CDialog(kTemplateId, parent), m_model(CData::GetInstance()->GetZiXuan(), &LookUpCode), m_pages(pages)
{
    DialogTemplate dialogTemplate;
    dialogTemplate.size = kSize;
    SetDialogTemplate(dialogTemplate);
    MapControl(BN_CLICKED, kAddId, [this] { OnAdd(); });
    MapControl(BN_CLICKED, kRemoveId, [this] { OnRemove(); });
    MapControl(BN_CLICKED, kRemoveAllId, [this] { OnRemoveAll(); });
    // The four move buttons differ only in the model method they name; Move does the rest for all
    // of them.
    MapControl(BN_CLICKED, kUpId, [this] { Move(&BlockEditModel::MoveUp); });
    MapControl(BN_CLICKED, kDownId, [this] { Move(&BlockEditModel::MoveDown); });
    MapControl(BN_CLICKED, kTopId, [this] { Move(&BlockEditModel::MoveToTop); });
    MapControl(BN_CLICKED, kBottomId, [this] { Move(&BlockEditModel::MoveToBottom); });
    MapControl(BN_CLICKED, kNewBlockId, [this] { OnNewBlock(); });
    MapControl(BN_CLICKED, kDeleteBlockId, [this] { OnDeleteBlock(); });
    MapControl(BN_CLICKED, kRenameBlockId, [this] { OnRenameBlock(); });
    MapControl(CBN_SELCHANGE, kBlockBoxId, [this] { ShowBlock(); });
    MapControl(CBN_SELCHANGE, kCategoryBoxId, [this] { ShowCategory(); });
    MapControl(EN_CHANGE, kSearchEditId, [this] { OnSearchChanged(); });
    MapMessage(WM_DATA_NOTIFY, [this](WPARAM kind, LPARAM) { return OnDataNotify(kind); });
}

CEditBlockStock::~CEditBlockStock()
{
    // In this body the object is still a complete CEditBlockStock, so destroying the window still
    // reaches this class's OnDestroy, which takes it off the watch list's notifications. The
    // controls and the model are destroyed afterwards.
    if (m_hWnd != nullptr)
        DestroyWindow();
}

void CEditBlockStock::CreateControls()
{
    m_font.CreatePointFont(90, L"微软雅黑");
    m_blockBox.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST, kBlockBoxRect, this,
                      kBlockBoxId);
    m_categoryBox.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST, kCategoryBoxRect, this,
                         kCategoryBoxId);
    m_searchEdit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, kSearchRect, this,
                        kSearchEditId);
    for (auto [list, rect, id] : {std::tuple{&m_blockList, kBlockListRect, kBlockListId},
                                  std::tuple{&m_choiceList, kChoiceListRect, kChoiceListId}}) {
        // LVS_SHOWSELALWAYS keeps the selected rows visible while a button or the search edit has
        // the focus. Without LVS_SINGLESEL several rows can be selected, which adding and removing
        // make use of.
        list->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS, rect, this, id);
        list->SetExtendedStyle(LVS_EX_FULLROWSELECT);
        list->InsertColumn(0, LoadLangText(kCodeColumnText), LVCFMT_LEFT, kCodeColumnWidth);
        list->InsertColumn(1, LoadLangText(kNameColumnText), LVCFMT_LEFT, kNameColumnWidth);
    }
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
          ButtonPlace{&m_removeAllButton, LoadLangText(kRemoveAllText) + L"->", kRemoveAllRect, kRemoveAllId},
          ButtonPlace{&m_upButton, LoadLangText(kUpText), kUpRect, kUpId},
          ButtonPlace{&m_downButton, LoadLangText(kDownText), kDownRect, kDownId},
          ButtonPlace{&m_topButton, LoadLangText(kTopText), kTopRect, kTopId},
          ButtonPlace{&m_bottomButton, LoadLangText(kBottomText), kBottomRect, kBottomId},
          ButtonPlace{&m_newButton, LoadLangText(kNewText), kNewRect, kNewBlockId},
          ButtonPlace{&m_deleteButton, LoadLangText(kDeleteText), kDeleteRect, kDeleteBlockId},
          ButtonPlace{&m_renameButton, LoadLangText(kRenameText), kRenameRect, kRenameBlockId},
          ButtonPlace{&m_okButton, LoadLangText(kOkText), kOkRect, IDOK},
          ButtonPlace{&m_cancelButton, LoadLangText(kCancelText), kCancelRect, IDCANCEL}}) {
        // The ids are those mapped in the constructor, except IDOK and IDCANCEL, which the dialog
        // handles as its standard commands.
        place.button->Create(place.text, WS_CHILD | WS_VISIBLE | WS_TABSTOP, place.rect, this, place.id);
        place.button->SetFont(&m_font);
    }
    for (CWnd* control :
         std::initializer_list<CWnd*>{&m_blockBox, &m_categoryBox, &m_searchEdit, &m_blockList, &m_choiceList})
        control->SetFont(&m_font);
}

BOOL CEditBlockStock::OnInitDialog()
{
    CDialog::OnInitDialog();
    CreateControls();
    // The copies must exist before ShowBlock runs, because the block list is filled from them and
    // stays empty for a block without one.
    m_model.CopyNewBlocks();
    FillBlockBox();
    m_blockBox.SetCurSel(0);
    for (const CategoryEntry& category : kCategories)
        m_categoryBox.AddString(LoadLangText(category.textId));
    m_categoryBox.SetCurSel(0);
    // Setting a combo box selection from code sends no CBN_SELCHANGE, so both lists are filled by
    // direct calls.
    ShowBlock();
    ShowCategory();
    // Registered only after the controls are filled, so a block notification finds them ready;
    // OnDestroy undoes it.
    CData::GetInstance()->GetZiXuan().AddWnd(GetSafeHwnd());
    SetWindowText(LoadLangText(kTitleText));
    return TRUE;
}

void CEditBlockStock::OnDestroy()
{
    // Done while the window handle is still valid, since the handle is what identifies this
    // listener.
    CData::GetInstance()->GetZiXuan().RemoveWnd(GetSafeHwnd());
    CDialog::OnDestroy();
}

// Clears and refills m_blockNames and the box together, so that position n means the same block in
// both. The names are kept apart because the box shows ShownName, which may differ from the stored
// name that the model and the watch list use.
void CEditBlockStock::FillBlockBox()
{
    std::vector<ZiXuanBlock> blocks;
    CData::GetInstance()->GetZiXuan().GetBlocks(blocks);
    m_blockNames.clear();
    m_blockBox.ResetContent();
    for (const ZiXuanBlock& block : blocks) {
        m_blockNames.push_back(block.name);
        m_blockBox.AddString(CZiXuan::ShownName(block.name));
    }
}

CString CEditBlockStock::CurrentBlock() const
{
    const int position = m_blockBox.GetCurSel();
    // A box without a selection reports -1, which gives an empty name; callers treat that as no
    // block.
    if (position < 0 || position >= static_cast<int>(m_blockNames.size()))
        return {};
    return m_blockNames[static_cast<std::size_t>(position)];
}

// The held-symbols block is filled by the trading session: its codes are only ordered here. The
// default block is never deleted or renamed.
void CEditBlockStock::ShowBlock()
{
    const CString block = CurrentBlock();
    if (!block.IsEmpty()) {
        // For the held block, adding, removing, deleting and renaming are all disabled. The
        // default block, recognised by its shown name in the current language, loses only delete
        // and rename. Other blocks have all five buttons.
        const bool held = block == CZiXuan::kHeldBlockName;
        const bool fixed = held || CZiXuan::ShownName(block) == LoadLangText(kDefaultBlockShownText);
        for (CButton* button : {&m_removeButton, &m_removeAllButton, &m_addButton})
            button->EnableWindow(held ? FALSE : TRUE);
        for (CButton* button : {&m_deleteButton, &m_renameButton})
            button->EnableWindow(fixed ? FALSE : TRUE);
    }
    FillBlockList();
}

// Rebuilds the list from the model's copy in the copy's order, so a row number is also the
// position that Remove and Move pass to the model. Sorting the list would break that. A selectRow
// outside the list selects nothing.
void CEditBlockStock::FillBlockList(int selectRow)
{
    m_blockList.DeleteAllItems();
    const auto* copy = m_model.Copy(CurrentBlock());
    if (copy == nullptr)
        return;
    for (const BlockCode& entry : *copy) {
        const int row = m_blockList.InsertItem(m_blockList.GetItemCount(), entry.code);
        m_blockList.SetItemText(row, 1, entry.name);
        m_blockList.SetItemData(row, static_cast<DWORD_PTR>(entry.codeId));
    }
    if (selectRow >= 0 && selectRow < m_blockList.GetItemCount()) {
        m_blockList.SetItemState(selectRow, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        m_blockList.EnsureVisible(selectRow, FALSE);
    }
}

// The id in the item data is what OnAdd reads back; the two texts are for display only.
void CEditBlockStock::AddChoiceRow(const BlockCode& entry)
{
    const int row = m_choiceList.InsertItem(m_choiceList.GetItemCount(), entry.code);
    m_choiceList.SetItemText(row, 1, entry.name);
    m_choiceList.SetItemData(row, static_cast<DWORD_PTR>(entry.codeId));
}

void CEditBlockStock::ShowCategory()
{
    const int index = m_categoryBox.GetCurSel();
    // Emptied before the edit is cleared, because SetWindowText sends EN_CHANGE at once.
    // OnSearchChanged then finds both texts empty and returns; otherwise it would call this method
    // again and fill the list twice.
    m_lastSearch.Empty();
    m_searchEdit.SetWindowText(L"");
    m_choiceList.DeleteAllItems();
    if (index < 0 || index >= kCategoryCount)
        return;
    // Codes unknown to the dictionary are left out, so the list can be shorter than the category.
    for (const int codeId : CategoryCodes(static_cast<std::size_t>(index))) {
        if (const auto known = LookUpCode(codeId))
            AddChoiceRow(*known);
    }
}

void CEditBlockStock::OnSearchChanged()
{
    CString text;
    m_searchEdit.GetWindowText(text);
    if (text.IsEmpty()) {
        // A remembered search means the user has just cleared the edit, so the category comes
        // back. Without one, the change came from ShowCategory itself and there is nothing to do.
        if (!m_lastSearch.IsEmpty()) {
            m_lastSearch.Empty();
            ShowCategory();
        }
        return;
    }
    m_lastSearch = text;
    m_choiceList.DeleteAllItems();
    // The rows follow the ascending keys of the map; matches with equal keys are all kept.
    std::multimap<int, CodeInfo> found;
    CData::GetInstance()->GetDict().SearchCode(text, found);
    for (const auto& [order, info] : found)
        AddChoiceRow({info.nCodeId, info.strCode, info.strDisplayName});
    // Selects the first match, so that Enter in the search edit can add it straight away.
    if (m_choiceList.GetItemCount() > 0)
        m_choiceList.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

std::vector<int> CEditBlockStock::SelectedRows(const CListCtrl& list)
{
    std::vector<int> rows;
    // Starting from -1 and continuing after each hit gives the rows in ascending order: rows 2 and
    // 5 selected give {2, 5}.
    for (int row = list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = list.GetNextItem(row, LVNI_SELECTED))
        rows.push_back(row);
    return rows;
}

void CEditBlockStock::OnAdd()
{
    const CString block = CurrentBlock();
    // Checked here as well as on the button, since Enter in the search edit calls this method even
    // while the Add button is disabled.
    if (block.IsEmpty() || block == CZiXuan::kHeldBlockName)
        return;
    std::vector<int> codes;
    for (const int row : SelectedRows(m_choiceList))
        codes.push_back(static_cast<int>(m_choiceList.GetItemData(row)));
    const BlockAddResult result = m_model.Add(block, codes);
    const CString limit = std::to_wstring(BlockEditModel::kMaxCodes);
    // The block was full from the start, so the list needs no refill and one message is enough.
    if (result.stop == BlockAddStop::FullBeforeAdding) {
        pxr9::ui::ShowMessageDlg(WithValue(kBlockFullText, L"%d", limit), MB_OK, m_hWnd);
        return;
    }
    if (result.added > 0)
        FillBlockList();
    // Some codes may have gone in before the limit was reached, so the list is refilled first and
    // the message then tells that the rest were not added.
    if (result.stop == BlockAddStop::FullWhileAdding)
        pxr9::ui::ShowMessageDlg(LoadLangText(kFilledWhileAddingText) + limit + L"," + LoadLangText(kNotAddedText),
                                 MB_OK, m_hWnd);
}

void CEditBlockStock::OnRemove()
{
    const CString block = CurrentBlock();
    if (block == CZiXuan::kHeldBlockName)
        return;
    // The model gets row numbers, not code ids; the list is redrawn only if something was removed.
    if (m_model.Remove(block, SelectedRows(m_blockList)) > 0)
        FillBlockList();
}

void CEditBlockStock::OnRemoveAll()
{
    const CString block = CurrentBlock();
    if (block == CZiXuan::kHeldBlockName)
        return;
    m_model.RemoveAll(block);
    FillBlockList();
}

// Moves only the first selected row, through the model method passed in. The answer is the row's
// new position, or negative if nothing moved. If row 3 ends up at 2, the list is refilled with row
// 2 selected, so pressing the button again carries the same code on.
void CEditBlockStock::Move(int (BlockEditModel::*move)(const CString&, int))
{
    const std::vector<int> rows = SelectedRows(m_blockList);
    if (rows.empty())
        return;
    const int moved = (m_model.*move)(CurrentBlock(), rows.front());
    if (moved >= 0)
        FillBlockList(moved);
}

void CEditBlockStock::OnNewBlock()
{
    CZiXuan& watchList = CData::GetInstance()->GetZiXuan();
    std::vector<ZiXuanBlock> blocks;
    watchList.GetBlocks(blocks);
    // Checked before the name dialog opens, so nobody types a name that cannot be used.
    if (static_cast<int>(blocks.size()) >= CZiXuan::kMaxBlocks) {
        pxr9::ui::ShowMessageDlg(LoadLangText(kTooManyBlocksText), MB_OK, GetSafeHwnd());
        return;
    }
    CDlgEditBlockName dialog(this, m_pages);
    dialog.m_nMode = CDlgEditBlockName::kNewBlock;
    if (dialog.DoModal() != IDOK || dialog.GetName().IsEmpty())
        return;
    // Set before the watch list changes, because the notification that reads it may arrive during
    // the call. The box stays on the block it showed, not on the new one.
    m_restorePosition = m_blockBox.GetCurSel();
    watchList.AddBlock(dialog.GetName());
}

void CEditBlockStock::OnDeleteBlock()
{
    const CString block = CurrentBlock();
    if (block.IsEmpty())
        return;
    const CString question = WithValue(kDeleteQuestionText, L"%s", block);
    if (!pxr9::ui::Accepted(pxr9::ui::ShowMessageDlgEx(question, LoadLangText(kDeleteCaptionText),
                                                       MB_OKCANCEL | MB_ICONQUESTION, GetSafeHwnd())))
        return;
    // Aims at the block before the deleted one: deleting position 3 selects 2. Deleting position 0
    // gives -1, which OnDataNotify turns into 0.
    m_restorePosition = m_blockBox.GetCurSel() - 1;
    CData::GetInstance()->GetZiXuan().RemoveBlock(block);
}

void CEditBlockStock::OnRenameBlock()
{
    const CString block = CurrentBlock();
    if (block.IsEmpty())
        return;
    CDlgEditBlockName dialog(this, m_pages);
    dialog.m_nMode = CDlgEditBlockName::kRename;
    dialog.m_oldName = block;
    if (dialog.DoModal() != IDOK)
        return;
    const CString name = dialog.GetName();
    // An unchanged name needs no work, and a name already in the watch list would leave two blocks
    // that cannot be told apart by name.
    if (name.IsEmpty() || name == block || CData::GetInstance()->GetZiXuan().HasBlock(name))
        return;
    m_restorePosition = m_blockBox.GetCurSel();
    // Goes through the model because its copies are looked up by block name and have to follow the
    // rename.
    m_model.RenameBlock(block, name);
}

// A block was added, removed or renamed: the box lists the blocks again and new blocks get copies.
LRESULT CEditBlockStock::OnDataNotify(WPARAM kind)
{
    if (kind != DN_ZIXUAN_BLOCKS)
        return 1;
    // Refilling drops the box's selection, so it is set again afterwards; ShowBlock comes last
    // because it needs both the selection and the copies.
    FillBlockBox();
    m_model.CopyNewBlocks();
    // With four blocks, positions 0 to 3 are kept; -1 or 4 falls back to the first block.
    const bool inBox = m_restorePosition >= 0 && m_restorePosition < m_blockBox.GetCount();
    m_blockBox.SetCurSel(inBox ? m_restorePosition : 0);
    ShowBlock();
    return 1;
}

// Enter in the search edit adds the chosen codes; Enter never closes the editor.
BOOL CEditBlockStock::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
        if (pMsg->hwnd == m_searchEdit.GetSafeHwnd())
            OnAdd();
        // Marks the key as handled wherever the focus is, so it neither presses the default button
        // nor reaches the focused control.
        return TRUE;
    }
    return CDialog::PreTranslateMessage(pMsg);
}

void CEditBlockStock::OnOK()
{
    // Written back before the base class closes the dialog; IDCANCEL does not come through here,
    // so it skips this step.
    m_model.WriteBack();
    CDialog::OnOK();
}

BOOL CEditBlockStock::OnEraseBkgnd(CDC* /*pDC*/)
{
    // OnPaint draws the face, so erasing beforehand would only cause flicker.
    return TRUE;
}

void CEditBlockStock::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    PaintDialogFace(dc, client, m_font, {},
                    {{LoadLangText(kBlockLabelText) + L"：", kBlockLabelRect},
                     {LoadLangText(kCategoryLabelText) + L"：", kCategoryLabelRect},
                     {LoadLangText(kSearchLabelText) + L"：", kSearchLabelRect},
                     {LoadLangText(kBlockCodesText), kBlockCodesRect},
                     {LoadLangText(kChoiceText), kChoiceTextRect}});
}
