/*
 * Builds the proxy form in code and carries one proxy setting from the store to the controls and
 * back. The constructor makes an empty template; OnInitDialog creates the controls, fills them
 * from SetWebProxySettings and sets which are enabled. From then on OnCommand drives the form: a
 * change of type or mode re-enables or disables fields, and the saving buttons pass the controls'
 * contents to SetWebProxySettings::Save. The mode and the type selection must be set before
 * EnableProxyFields runs, since it decides from both.
 */
#include "trading/session/DlgSetWeb.h"

#include "platform/gui/VirtualKeys.h"
#include "trading/session/SetWebProxy.h"
#include "trading/session/TradeTexts.h"

using namespace pxr9::trading::session;

namespace {

constexpr UINT kCaptionText = 7813;
constexpr UINT kSystemRadioText = 7817;
constexpr UINT kOwnRadioText = 7821;
constexpr UINT kOkText = 7615;
constexpr UINT kCancelText = 7785;
constexpr UINT kSetText = 7853;
// The position in this list is the stored kind: OnInitDialog selects by setting.kind and
// SaveSettings stores the selected index. Reordering the entries would change the meaning of saved
// settings, and entry 0 must stay the one without a proxy.
constexpr std::array<UINT, 3> kTypeTexts = {7825, 7857, 7829};
constexpr int kPortDigits = 5;

struct Label
{
    int id;
    UINT text;
    // Shared by the whole row: the field starts here and the label 3 pixels lower, to line up with
    // the text inside the field.
    int top;
};
// Type, address, port, user, password: one row each, 32 pixels apart.
constexpr std::array<Label, 5> kLabels = {Label{1319, 7861, 16}, Label{1320, 7837, 48}, Label{1321, 7841, 80},
                                          Label{1051, 7845, 112}, Label{1323, 7849, 144}};
constexpr int kLabelLeft = 14;
constexpr int kFieldLeft = 112;
constexpr int kFieldRight = 316;
constexpr int kRowHeight = 22;

// A button text without its blanks ("确 定" -> "确定").
CString WithoutBlanks(UINT id)
{
    CString text = LangText(id);
    text.Remove(L' ');
    return text;
}

} // namespace

CDlgSetWeb::CDlgSetWeb(CWnd* parent) : CDialog(kTemplateId, parent)
{
    DialogTemplate dialogTemplate;
    // The fields end at 316 and the buttons at 190 + 26 = 216, which leaves 16 pixels to each of
    // these limits.
    dialogTemplate.size = CSize(332, 232);
    dialogTemplate.caption = LangText(kCaptionText);
    SetDialogTemplate(dialogTemplate);
}

BOOL CDlgSetWeb::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(LangText(kCaptionText));
    CreateControls();
    const ProxySetting setting = SetWebProxySettings().ReadProxySetting();
    // The settings are always the dialog's own: the radios that would choose are hidden.
    m_nMode = 1;
    // Setting the check from code sends no BN_CLICKED, so m_nMode has to be set by hand to match.
    m_ownRadio.SetCheck(BST_CHECKED);
    m_typeList.EnableWindow(TRUE);
    m_typeList.SetCurSel(setting.kind);
    m_addressEdit.SetWindowText(setting.host);
    CString port;
    port.Format(L"%d", static_cast<int>(setting.port));
    m_portEdit.SetWindowText(port);
    m_userEdit.SetWindowText(setting.user);
    m_passwordEdit.SetWindowText(setting.password);
    // SetCurSel sends no CBN_SELCHANGE either, so the edits are brought in line with the loaded
    // type here.
    EnableProxyFields();
    return TRUE;
}

// Tab visits the controls in the order they are created, so a new field belongs at its place in
// this sequence.
void CDlgSetWeb::CreateControls()
{
    for (std::size_t i = 0; i < kLabels.size(); ++i) {
        const Label& label = kLabels[i];
        m_labels[i].Create(LangText(label.text), WS_CHILD | WS_VISIBLE | SS_LEFT,
                           CRect(kLabelLeft, label.top + 3, kFieldLeft - 4, label.top + kRowHeight), this, label.id);
    }
    // For a drop-down list the height includes the opened list, hence 160 pixels rather than
    // kRowHeight.
    m_typeList.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST,
                      CRect(kFieldLeft, kLabels[0].top, kFieldRight, kLabels[0].top + 160), this, kTypeList);
    for (const UINT text : kTypeTexts)
        m_typeList.AddString(LangText(text));
    // The row indexes kLabels, which keeps each edit level with its label; style adds the bits
    // that only some edits need.
    const auto edit = [this](CEdit& field, int row, DWORD style, int id, int right) {
        field.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL | style,
                     CRect(kFieldLeft, kLabels[row].top, right, kLabels[row].top + kRowHeight), this, id);
    };
    edit(m_addressEdit, 1, 0, kAddressEdit, kFieldRight);
    edit(m_portEdit, 2, ES_NUMBER, kPortEdit, kFieldLeft + 70);
    m_portEdit.LimitText(kPortDigits);
    edit(m_userEdit, 3, 0, kUserEdit, kFieldRight);
    // The proxy password is a secret: it is not shown.
    edit(m_passwordEdit, 4, ES_PASSWORD, kPasswordEdit, kFieldRight);
    // Both radios lack WS_VISIBLE and are one pixel in size, but they still exist as a group that
    // WS_GROUP opens.
    m_systemRadio.Create(LangText(kSystemRadioText), WS_CHILD | BS_AUTORADIOBUTTON | WS_GROUP, CRect(0, 0, 1, 1), this,
                         kSystemRadio);
    m_ownRadio.Create(LangText(kOwnRadioText), WS_CHILD | BS_AUTORADIOBUTTON, CRect(0, 0, 1, 1), this, kOwnRadio);
    constexpr int buttonTop = 190;
    constexpr int buttonBottom = buttonTop + 26;
    m_setButton.Create(LangText(kSetText), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                       CRect(kLabelLeft, buttonTop, kLabelLeft + 90, buttonBottom), this, kSetButton);
    // OK spans 126 to 216 and Cancel 226 to 316, so Cancel ends flush with the fields.
    m_okButton.Create(WithoutBlanks(kOkText), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                      CRect(kFieldRight - 190, buttonTop, kFieldRight - 100, buttonBottom), this, kOkButton);
    m_cancelButton.Create(WithoutBlanks(kCancelText), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                          CRect(kFieldRight - 90, buttonTop, kFieldRight, buttonBottom), this, kCancelButton);
}

void CDlgSetWeb::EnableProxyFields()
{
    // With mode 1, type 0 disables the edits and type 1 or 2 enables them; in mode 0 they are
    // disabled whatever the type.
    const BOOL proxy = m_nMode == 1 && m_typeList.GetCurSel() != 0 ? TRUE : FALSE;
    for (CEdit* field : {&m_addressEdit, &m_portEdit, &m_userEdit, &m_passwordEdit})
        field->EnableWindow(proxy);
}

CString CDlgSetWeb::FieldText(const CEdit& edit) const
{
    CString text;
    edit.GetWindowText(text);
    return text;
}

// Disabled edits are read as well, so an address typed earlier is still passed on when the type is
// "no proxy".
void CDlgSetWeb::SaveSettings()
{
    SetWebFields fields;
    fields.mode = m_nMode;
    fields.kind = m_typeList.GetCurSel();
    fields.address = FieldText(m_addressEdit);
    fields.port = FieldText(m_portEdit);
    fields.user = FieldText(m_userEdit);
    fields.password = FieldText(m_passwordEdit);
    SetWebProxySettings::Save(fields);
}

BOOL CDlgSetWeb::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    switch (id) {
    case kTypeList:
        // Other notifications of the list, such as its opening, need no action and end here.
        if (code == CBN_SELCHANGE)
            EnableProxyFields();
        return TRUE;
    case kSystemRadio:
    case kOwnRadio:
        if (code == BN_CLICKED) {
            m_nMode = id == kOwnRadio ? 1 : 0;
            m_typeList.EnableWindow(m_nMode == 1 ? TRUE : FALSE);
            EnableProxyFields();
        }
        return TRUE;
    // The push buttons have no BS_NOTIFY style, so a click is the only notification they send and
    // the code is not tested.
    case kSetButton:
        SaveSettings();
        return TRUE;
    case kOkButton:
        SaveSettings();
        EndDialog(IDOK);
        return TRUE;
    case kCancelButton:
        EndDialog(IDCANCEL);
        return TRUE;
    default:
        return CDialog::OnCommand(wParam, lParam);
    }
}

// Returning FALSE leaves the message unconsumed yet skips CDialog's keyboard handling, where Enter
// and Escape would become IDOK and IDCANCEL. Other keys, such as Tab, still go there.
BOOL CDlgSetWeb::PreTranslateMessage(MSG* pMsg)
{
    // Enter and Escape go to the focused control; they neither close the dialog nor press a button.
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE))
        return FALSE;
    return CDialog::PreTranslateMessage(pMsg);
}
