/*
 * Asks for a block name, for a new block or a rename, and accepts it only if it is valid and not
 * in use. The template gives just the size; OnInitDialog creates the controls, OnNameChanged trims
 * the text during typing, and OnOK makes the final checks and stores the result in m_name.
 */
#include "quotes/DlgEditBlockName.h"

#include "quotes/DialogFace.h"
#include "quotes/logic/BlockEditModel.h"

#include "marketdata/Data.h"
#include "marketdata/ZiXuan.h"
#include "platform/gui/DialogTypes.h"
#include "platform/gui/PaintDC.h"
#include "ui/LangPublic.h"
#include "ui/PageWnd.h"
#include "ui/ShellServices.h"
#include "ui/ThemeSlots.h"

using pxr9::quotes::PaintDialogFace;
using pxr9::quotes::ThemeSlot;

namespace {

constexpr UINT kNewBlockCaptionText = 25816;
constexpr UINT kRenameCaptionText = 25820;
constexpr UINT kNameLabelText = 26148;
constexpr UINT kOkText = 18392;
constexpr UINT kCancelText = 26156;
constexpr UINT kInvalidNameText = 25808;
constexpr UINT kNameTakenText = 25812;

constexpr CSize kSize(300, 120);
const CRect kLabelRect(14, 18, 96, 40);
const CRect kEditRect(98, 16, 286, 42);
const CRect kOkRect(132, 76, 204, 102);
const CRect kCancelRect(214, 76, 286, 102);

} // namespace

CDlgEditBlockName::CDlgEditBlockName(CWnd* parent, const CPageWnd* pages) : CDialog(kTemplateId, parent), m_pages(pages)
{
    DialogTemplate dialogTemplate;
    dialogTemplate.size = kSize;
    SetDialogTemplate(dialogTemplate);
    MapControl(EN_CHANGE, kNameEditId, [this] { OnNameChanged(); });
}

BOOL CDlgEditBlockName::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_font.CreatePointFont(90, L"微软雅黑");
    m_nameEdit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, kEditRect, this, kNameEditId);
    m_okButton.Create(LoadLangText(kOkText), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, kOkRect, this,
                      IDOK);
    m_cancelButton.Create(LoadLangText(kCancelText), WS_CHILD | WS_VISIBLE | WS_TABSTOP, kCancelRect, this, IDCANCEL);
    for (CWnd* control : std::initializer_list<CWnd*>{&m_nameEdit, &m_okButton, &m_cancelButton})
        control->SetFont(&m_font);
    SetWindowText(LoadLangText(m_nMode == kRename ? kRenameCaptionText : kNewBlockCaptionText));
    if (m_nMode == kRename)
        m_nameEdit.SetWindowText(m_oldName);
    // The focus is set here, so FALSE is returned to stop the dialog manager from moving it to its
    // own default control.
    m_nameEdit.SetFocus();
    return FALSE;
}

// Typing past 12 bytes of the system code page is cut back, the caret at the end.
void CDlgEditBlockName::OnNameChanged()
{
    CString typed;
    m_nameEdit.GetWindowText(typed);
    const CString cut = pxr9::quotes::CutBlockName(typed);
    if (cut == typed)
        return;
    // Setting the text raises EN_CHANGE again. That nested call finds the text already short
    // enough and returns, so CutBlockName must leave its own result unchanged or this would not
    // end.
    m_nameEdit.SetWindowText(cut);
    m_nameEdit.SetSel(cut.GetLength(), cut.GetLength());
}

// A name counts as taken if a block or one of the pages has it. Without a page window only the
// blocks are checked.
bool CDlgEditBlockName::IsTaken(const CString& name) const
{
    return CData::GetInstance()->GetZiXuan().HasBlock(name) || (m_pages != nullptr && m_pages->HasPage(name));
}

void CDlgEditBlockName::OnOK()
{
    CString name;
    m_nameEdit.GetWindowText(name);
    if (!pxr9::quotes::IsValidBlockName(name)) {
        pxr9::ui::ShowMessageDlg(LoadLangText(kInvalidNameText), MB_OK, GetSafeHwnd());
        return;
    }
    // When renaming, the old name is naturally in use, so confirming it unchanged is let through.
    // Any other name in use keeps the dialog open.
    if (IsTaken(name) && !(m_nMode == kRename && name == m_oldName)) {
        pxr9::ui::ShowMessageDlg(LoadLangText(kNameTakenText), MB_OK, GetSafeHwnd());
        return;
    }
    // Stored only after both checks, so a refused name never reaches m_name.
    m_name = name;
    CDialog::OnOK();
}

BOOL CDlgEditBlockName::OnEraseBkgnd(CDC* /*pDC*/)
{
    // PaintDialogFace fills the whole client area, so erasing it first would only cause flicker.
    return TRUE;
}

void CDlgEditBlockName::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    PaintDialogFace(dc, client, m_font, {}, {{LoadLangText(kNameLabelText), kLabelRect}});
}
