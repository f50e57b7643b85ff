/*
 * Runs one dialog in two roles, chosen by m_nSaveMode: arranging the stored pages, or saving the
 * shown page under a name. Each list row carries a pointer to a page entry, either in the main
 * view's own page list or the dialog's m_systemPage, and drawing, selection and the buttons work
 * through these pointers. Deletions and the choice of start page take effect at once, while a new
 * order exists only in the rows until FinishManage hands it over. Saving goes through CheckName to
 * Overwrite or SaveAsNew, and a refusal on the way leaves the dialog open.
 */
#include "workspace/PageManage.h"

#include "workspace/MainView.h"
#include "workspace/WorkspaceMessages.h"
#include "workspace/WorkspaceTexts.h"

#include "foundation/ColorManager.h"
#include "outside/stashbook/Stashbook.h"
#include "platform/gui/DC.h"
#include "platform/gui/PaintDC.h"

namespace {

namespace text = pxr9::workspace::text;

constexpr CSize kDialogSize(360, 268);
constexpr int kButtonTop = 228;
constexpr int kButtonHeight = 26;
constexpr int kRowHeight = 22;
// A COLORREF holds blue in its high byte: this is red 0x33, green 0x99, blue 0xFF, and the start
// page's text colour below is pure blue.
constexpr COLORREF kSelectedBackground = 0xFF9933;
constexpr COLORREF kStartPageText = 0xFF0000;

} // namespace

// The template carries only size and caption; the controls are made later, in OnInitDialog. IDOK
// is not mapped here because it arrives through the OnOK override.
CPageManage::CPageManage(CWnd* parent) : CDialog(kTemplateId, parent)
{
    DialogTemplate dialogTemplate;
    dialogTemplate.size = kDialogSize;
    dialogTemplate.caption = L"页面管理";
    SetDialogTemplate(dialogTemplate);
    MapControl(BN_CLICKED, IDC_MOVE_UP, [this] { MoveUp(); });
    MapControl(BN_CLICKED, IDC_MOVE_DOWN, [this] { MoveDown(); });
    MapControl(BN_CLICKED, IDC_DELETE, [this] { DeleteSelected(); });
    MapControl(BN_CLICKED, IDC_SET_START, [this] { SetStartPage(); });
    MapControl(LBN_SELCHANGE, IDC_PAGE_LIST, [this] { OnSelectionChanged(); });
}

void CPageManage::CreateControls()
{
    // The controls use this font through its handle and OnDrawItem selects it again, so it has to
    // live as long as they do.
    m_font.CreatePointFont(90, L"微软雅黑");
    const CRect client(0, 0, kDialogSize.cx, kDialogSize.cy);
    const auto place = [this](CWnd& control) { control.SetFont(&m_font); };
    m_nameLabel.Create(text::Load(text::kNameLabel), WS_CHILD | WS_VISIBLE, CRect(12, 14, 120, 34), this,
                       IDC_NAME_LABEL);
    m_nameEdit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL,
                      CRect(122, 10, client.right - 12, 36), this, IDC_PAGE_NAME);
    m_listLabel.Create(text::Load(text::kListLabel), WS_CHILD | WS_VISIBLE, CRect(12, 42, 240, 62), this,
                       IDC_LIST_LABEL);
    // There is no LBS_SORT, so the rows keep the order they are inserted in, which is the page
    // order. LBS_NOTIFY is what makes the list send the LBN_SELCHANGE mapped in the constructor.
    m_list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_OWNERDRAWFIXED |
                      LBS_NOINTEGRALHEIGHT,
                  CRect(12, 64, client.right - 12, kButtonTop - 12), this, IDC_PAGE_LIST);
    const int bottom = kButtonTop + kButtonHeight;
    m_upButton.Create(text::Load(text::kMoveUp), WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(12, kButtonTop, 68, bottom),
                      this, IDC_MOVE_UP);
    m_downButton.Create(text::Load(text::kMoveDown), WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                        CRect(74, kButtonTop, 130, bottom), this, IDC_MOVE_DOWN);
    m_deleteButton.Create(text::Load(text::kDelete), WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                          CRect(136, kButtonTop, 188, bottom), this, IDC_DELETE);
    m_startButton.Create(text::Load(text::kSetStartPage), WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                         CRect(194, kButtonTop, 282, bottom), this, IDC_SET_START);
    m_okButton.Create(CString(), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
                      CRect(client.right - 72, kButtonTop, client.right - 12, bottom), this, IDOK);
    // Cancel is created hidden on the same rectangle as OK; OnInitDialog either moves OK aside and
    // shows it or leaves it hidden.
    m_cancelButton.Create(text::Load(text::kCancelButton), WS_CHILD | WS_TABSTOP,
                          CRect(client.right - 72, kButtonTop, client.right - 12, bottom), this, IDCANCEL);
    for (CWnd* control :
         std::initializer_list<CWnd*>{&m_nameLabel, &m_nameEdit, &m_listLabel, &m_list, &m_upButton, &m_downButton,
                                      &m_deleteButton, &m_startButton, &m_okButton, &m_cancelButton})
        place(*control);
}

BOOL CPageManage::OnInitDialog()
{
    CDialog::OnInitDialog();
    CreateControls();
    if (m_nSaveMode != 0) {
        m_upButton.ShowWindow(SW_HIDE);
        m_downButton.ShowWindow(SW_HIDE);
        m_deleteButton.ShowWindow(SW_HIDE);
        // Save and Cancel side by side at the right, the start-page button before them.
        CRect ok;
        m_okButton.GetWindowRect(&ok);
        ScreenToClient(&ok);
        // OK spans 288 to 348, so it moves left by 60 + 10 to 218..278 and uncovers Cancel; the
        // start button then takes 88..208.
        ok.OffsetRect(-(ok.Width() + 10), 0);
        m_okButton.MoveWindow(&ok);
        CRect start;
        m_startButton.GetWindowRect(&start);
        ScreenToClient(&start);
        m_startButton.MoveWindow(ok.left - 130, ok.top, 120, ok.Height());
        m_okButton.SetWindowText(text::Load(text::kSaveButton));
        m_cancelButton.ShowWindow(SW_SHOW);
        SetWindowText(text::Load(text::kTitleSave));
    } else {
        m_cancelButton.ShowWindow(SW_HIDE);
        // When managing, the edit only displays the selected page's name; nothing is renamed
        // through it.
        m_nameEdit.EnableWindow(FALSE);
        SetWindowText(text::Load(text::kTitleManage));
        m_okButton.SetWindowText(text::Load(text::kCloseButton));
    }
    bool anyStart = false;
    if (m_pMainView != nullptr) {
        for (_LayoutInfo& entry : m_pMainView->PageList()) {
            const int item = m_list.AddString(entry.strName);
            // The row points at the main view's entry itself, not at a copy. List nodes stay where
            // they are when others are added or removed, so the pointer holds until its own entry
            // is erased.
            m_list.SetItemData(item, reinterpret_cast<DWORD_PTR>(&entry));
            anyStart = anyStart || entry.nFlag == 1;
        }
    }
    m_systemPage.strName = text::Load(text::kSystemPage);
    m_systemPage.nId = 0;
    // The system page is not in the main view's list, so its flag is derived: it is the start page
    // exactly when no listed page is.
    m_systemPage.nFlag = anyStart ? 0 : 1;
    m_list.InsertString(0, m_systemPage.strName);
    m_list.SetItemData(0, reinterpret_cast<DWORD_PTR>(&m_systemPage));
    // A page still bearing the new-page name has that name filled in, but CheckName refuses it, so
    // the user has to enter another one to save.
    if (m_pMainView != nullptr && m_pMainView->CurrentPageName() == text::Load(text::kNewPage)) {
        m_strPageName = m_pMainView->CurrentPageName();
        m_nameEdit.SetWindowText(m_strPageName);
    }
    return TRUE;
}

// Gives the entries in the order of the rows, the system page included. They are pointers to the
// live entries, so a change made through them changes the main view's list.
std::vector<_LayoutInfo*> CPageManage::Entries() const
{
    std::vector<_LayoutInfo*> entries;
    for (int item = 0; item < m_list.GetCount(); ++item)
        entries.push_back(reinterpret_cast<_LayoutInfo*>(m_list.GetItemData(item)));
    return entries;
}

void CPageManage::OnPaint()
{
    // Constructing the paint DC validates the window's update region; without it WM_PAINT would
    // keep coming.
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
}

void CPageManage::OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    // A list with LBS_OWNERDRAWFIXED asks for its item height once, during creation, and uses the
    // answer for every row.
    if (nIDCtl == static_cast<int>(IDC_PAGE_LIST)) {
        lpMeasureItemStruct->itemHeight = kRowHeight;
        return;
    }
    CDialog::OnMeasureItem(nIDCtl, lpMeasureItemStruct);
}

void CPageManage::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    // An item id of -1 means that the list is empty and there is no row to draw.
    if (nIDCtl != static_cast<int>(IDC_PAGE_LIST) || lpDrawItemStruct->itemID == static_cast<UINT>(-1)) {
        CDialog::OnDrawItem(nIDCtl, lpDrawItemStruct);
        return;
    }
    const auto* entry = reinterpret_cast<const _LayoutInfo*>(lpDrawItemStruct->itemData);
    if (entry == nullptr)
        return;
    CDC* dc = CDC::FromHandle(lpDrawItemStruct->hDC);
    CRect rect(lpDrawItemStruct->rcItem);
    // The caption comes from the entry, not from the row's string, so a changed flag shows its
    // marker at the next repaint.
    CString caption = entry->strName;
    if (entry->nFlag == 1)
        caption += text::Load(text::kStartMarker);
    const bool selected = (lpDrawItemStruct->itemState & ODS_SELECTED) != 0;
    dc->FillSolidRect(&rect, selected ? kSelectedBackground : RGB(255, 255, 255));
    dc->SetTextColor(entry->nFlag == 1 ? kStartPageText : RGB(0, 0, 0));
    dc->SetBkMode(TRANSPARENT);
    CFont* oldFont = dc->SelectObject(&m_font);
    rect.left += 4;
    dc->DrawText(caption, &rect, DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    // The DC belongs to the list box, so its former font goes back before returning.
    dc->SelectObject(oldFont);
}

void CPageManage::OnSelectionChanged()
{
    const int item = m_list.GetCurSel();
    if (item < 0)
        return;
    const auto* entry = reinterpret_cast<const _LayoutInfo*>(m_list.GetItemData(item));
    m_nameEdit.SetWindowText(entry->strName);
    if (m_nSaveMode != 0) {
        // With the whole name selected and the focus in the edit, typing replaces the name at
        // once.
        m_nameEdit.SetSel(0, -1);
        m_nameEdit.SetFocus();
    }
}

// Exchanges two rows by deleting and reinserting each in turn. Texts and pointers are read
// beforehand because a deletion discards them, and each insertion restores the row count before
// the other index is used. Deleting loses the selection, so the callers set it again.
void CPageManage::Swap(int first, int second)
{
    const DWORD_PTR firstData = m_list.GetItemData(first);
    const DWORD_PTR secondData = m_list.GetItemData(second);
    CString firstText;
    CString secondText;
    m_list.GetText(first, firstText);
    m_list.GetText(second, secondText);
    m_list.DeleteString(static_cast<UINT>(first));
    m_list.InsertString(first, secondText);
    m_list.SetItemData(first, secondData);
    m_list.DeleteString(static_cast<UINT>(second));
    m_list.InsertString(second, firstText);
    m_list.SetItemData(second, firstData);
}

void CPageManage::MoveUp()
{
    const int item = m_list.GetCurSel();
    // Row 1 can move above the system page in row 0; that does no harm to the order, as
    // FinishManage skips the system page by name wherever it stands.
    if (item <= 0)
        return;
    Swap(item - 1, item);
    m_list.SetCurSel(item - 1);
}

void CPageManage::MoveDown()
{
    const int item = m_list.GetCurSel();
    // With rows A, B, C and B selected, item is 1 and below 2, so the rows become A, C, B with row
    // 2 selected; C in row 2 would stay put.
    if (item < 0 || item >= m_list.GetCount() - 1)
        return;
    Swap(item, item + 1);
    m_list.SetCurSel(item + 1);
}

int CPageManage::Refuse(UINT textId)
{
    return m_pMainView != nullptr ? m_pMainView->ShowPrompt(text::Load(textId)) : IDCANCEL;
}

// Without a main view the answer is IDCANCEL, so a question that could not be asked counts as
// declined.
int CPageManage::Ask(const CString& question, UINT flags)
{
    return m_pMainView != nullptr ? m_pMainView->ShowPrompt(question, text::Load(text::kQuestionCaption), flags)
                                  : IDCANCEL;
}

void CPageManage::DeleteSelected()
{
    const int item = m_list.GetCurSel();
    if (item < 0 || m_pMainView == nullptr)
        return;
    const _LayoutInfo* entry = reinterpret_cast<const _LayoutInfo*>(m_list.GetItemData(item));
    // A copy is needed: remove_if below destroys the entry while still comparing names with this
    // one.
    const CString name = entry->strName;
    // The checks run in this order and stop at the first hit, so a start page that is also on show
    // gets the start-page message.
    if (entry->nFlag == 1) {
        Refuse(text::kRefuseDeleteStart);
        return;
    }
    if (name == text::Load(text::kSystemPage)) {
        Refuse(text::kRefuseDeleteSystem);
        return;
    }
    if (name == text::Load(text::kLatestPage)) {
        Refuse(text::kRefuseDeleteLatest);
        return;
    }
    if (name == m_pMainView->CurrentPageName()) {
        Refuse(text::kRefuseDeleteInUse);
        return;
    }
    if (Ask(text::Load(text::kAskDeleteBefore) + name + text::Load(text::kAskDeleteAfter) + L"?", MB_YESNO) != IDOK)
        return;
    CStashbook::GetInstance()->DelUserLayoutBlobInfo(DB_CONFIG_PAGE_LAYOUT, name);
    // The row goes before the entry it points to, since drawing the row reads that entry.
    m_list.DeleteString(static_cast<UINT>(item));
    m_pMainView->PageList().remove_if([&name](const _LayoutInfo& page) { return page.strName == name; });
    m_pMainView->RecalcFrameLayout();
}

void CPageManage::SetStartPage()
{
    const int item = m_list.GetCurSel();
    if (item < 0 || m_pMainView == nullptr) {
        Refuse(text::kNoPageSelected);
        return;
    }
    const auto* entry = reinterpret_cast<const _LayoutInfo*>(m_list.GetItemData(item));
    // SetDefaultPage clears the flag on all pages but the named one and answers 0 when none
    // matches. Choosing the system page therefore clears every listed flag and sets the flag here.
    m_systemPage.nFlag = m_pMainView->SetDefaultPage(entry->strName) != 0 ? 0 : 1;
    // Repainting is enough to move the marker and the colour, because rows are drawn from the
    // entries' flags.
    m_list.Invalidate(FALSE);
}

bool CPageManage::CheckName(const CString& name)
{
    // The first rule that applies supplies the message. The marker is barred from names because
    // OnDrawItem appends it to the start page's caption; if the marker text is empty, that rule is
    // off.
    const struct
    {
        bool refused;
        UINT text;
    } rules[] = {
        {!text::Load(text::kStartMarker).IsEmpty() && name.Find(text::Load(text::kStartMarker)) >= 0,
         text::kRefuseNameMarker},
        {name == text::Load(text::kSystemPage), text::kRefuseNameSystem},
        {name == text::Load(text::kLatestPage), text::kRefuseNameLatest},
        {name == text::Load(text::kNewPage), text::kRefuseNameNew},
        {name.IsEmpty(), text::kRefuseNameEmpty},
    };
    for (const auto& rule : rules) {
        if (rule.refused) {
            Refuse(rule.text);
            return false;
        }
    }
    return true;
}

// Stores the shown page as newName in place of oldName. The entry keeps its id and its place in
// the list, and a failed save leaves both list and old page untouched.
bool CPageManage::Overwrite(const CString& oldName, const CString& newName)
{
    auto& pages = m_pMainView->PageList();
    auto entry = std::find_if(pages.begin(), pages.end(),
                              [&oldName](const _LayoutInfo& page) { return page.strName == oldName; });
    const int id = entry != pages.end() ? entry->nId : m_pMainView->NextPageId();
    int size = 0;
    // The page is saved first; the old one goes only once the new one is in the store.
    if (m_pMainView->SavePage(newName, id, 0, &size) == 0) {
        Refuse(text::kSaveFailed);
        return false;
    }
    // When both names are equal, deleting by name would remove the page that was just saved.
    if (oldName != newName)
        CStashbook::GetInstance()->DelUserLayoutBlobInfo(DB_CONFIG_PAGE_LAYOUT, oldName);
    if (entry != pages.end())
        entry->strName = newName;
    else
        pages.push_back({newName, id, 0});
    return true;
}

bool CPageManage::SaveAsNew(const CString& name)
{
    auto& pages = m_pMainView->PageList();
    // The system page does not count towards the limit, as it is not in this list.
    if (static_cast<int>(pages.size()) >= CMainView::kPageListLimit) {
        Refuse(text::kPageListFull);
        return false;
    }
    // The next id is one above the highest: ids 1, 2 and 5 give 6, and gaps are not refilled.
    const int id = m_pMainView->NextPageId();
    int size = 0;
    // SavePage also answers 0 when the view has no page tree to write, so an empty view ends here
    // as well.
    if (m_pMainView->SavePage(name, id, 0, &size) == 0) {
        Refuse(text::kSaveFailed);
        return false;
    }
    pages.push_back({name, id, 0});
    return true;
}

void CPageManage::OnOK()
{
    // Button 1 and Enter: save or apply the order; the dialog stays open when that is refused.
    Finish();
}

void CPageManage::Finish()
{
    if (m_pMainView == nullptr) {
        EndDialog(IDCANCEL);
        return;
    }
    if (m_nSaveMode != 0)
        FinishSave();
    else
        FinishManage();
}

void CPageManage::FinishSave()
{
    m_nameEdit.GetWindowText(m_strPageName);
    const CString name = m_strPageName;
    if (!CheckName(name))
        return;
    const auto& pages = m_pMainView->PageList();
    const bool exists =
        std::any_of(pages.begin(), pages.end(), [&name](const _LayoutInfo& page) { return page.strName == name; });
    // A listed name is overwritten after a question. For a new name with a row selected, the user
    // is asked whether to replace that row's page; declining falls through to SaveAsNew, whereas
    // replacing adds no entry and so skips the page limit.
    if (exists) {
        if (Ask(text::Load(text::kAskOverwrite), MB_YESNO) != IDOK || !Overwrite(name, name))
            return;
    } else {
        const int item = m_list.GetCurSel();
        const auto* selected = item >= 0 ? reinterpret_cast<const _LayoutInfo*>(m_list.GetItemData(item)) : nullptr;
        bool replaced = false;
        if (selected != nullptr) {
            CString question;
            question.Format(L"%s%s，%s。", text::Load(text::kAskReplaceBefore).GetString(),
                            selected->strName.GetString(), text::Load(text::kAskReplaceAfter).GetString());
            if (Ask(question, MB_YESNO | MB_ICONQUESTION) == IDOK) {
                const CString oldName = selected->strName;
                // The selected row may be the system page or the latest page; checking its name as
                // well keeps those two from being replaced.
                if (!CheckName(oldName) || !Overwrite(oldName, name))
                    return;
                replaced = true;
            }
        }
        if (!replaced && !SaveAsNew(name))
            return;
    }
    m_pMainView->m_bNewPage = 0;
    m_pMainView->NotePageSaved(name);
    m_pMainView->RecalcFrameLayout();
    EndDialog(IDOK);
}

void CPageManage::FinishManage()
{
    m_newOrder.clear();
    int id = 1;
    const CString systemName = text::Load(text::kSystemPage);
    // Ids are dealt out from 1 in row order: rows system, B, A give B id 1 and A id 2. The order
    // is gathered as copies first, because ApplyPageOrder assigns over the very list the rows
    // point into.
    for (_LayoutInfo* entry : Entries()) {
        if (entry->strName == systemName)
            continue;
        entry->nId = id++;
        m_newOrder.push_back(*entry);
    }
    m_pMainView->ApplyPageOrder(m_newOrder);
    m_pMainView->RecalcFrameLayout();
    EndDialog(IDOK);
}
