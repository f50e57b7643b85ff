/*
 * Puts a Qt button, check box, radio button or group box behind a window that speaks the BM_*
 * messages. CreateWidget picks the widget from the style and routes Qt's clicked signal into
 * Click, which applies the toggle rule of the kind and then notifies the parent. The check state
 * lives in m_check; ApplyCheck copies it to the widget, and BM_GETCHECK answers from it, not from
 * the widget. Owner-drawn painting leaves as a DRAWITEMSTRUCT and can come back through
 * OnChildNotify to DrawItem.
 */
#include "platform/gui/Button.h"

#include "platform/gui/ControlNotify.h"
#include "platform/gui/PaintDC.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

namespace {

bool IsCheckKind(DWORD kind)
{
    return kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_3STATE || kind == BS_AUTO3STATE;
}

bool IsRadioKind(DWORD kind)
{
    return kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON;
}

// A caption may be null or a resource id packed into the pointer. Both give an empty string, since
// an id must not be read as an address.
QString TextOf(LPCTSTR text)
{
    return text != nullptr && !IS_INTRESOURCE(text) ? QString::fromWCharArray(text) : QString();
}

} // namespace

BOOL CButton::Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(L"Button", lpszCaption, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

std::unique_ptr<QWidget> CButton::CreateWidget(const CREATESTRUCT& cs)
{
    const DWORD kind = static_cast<DWORD>(cs.style) & BS_TYPEMASK;
    const QString caption = TextOf(cs.lpszName);
    std::unique_ptr<QAbstractButton> button;
    // QGroupBox is not a QAbstractButton, so it returns before the focus policy and click
    // connection below.
    if (kind == BS_GROUPBOX) {
        return std::make_unique<QGroupBox>(caption);
    }
    if (IsCheckKind(kind)) {
        auto box = std::make_unique<QCheckBox>(caption);
        box->setTristate(kind == BS_3STATE || kind == BS_AUTO3STATE);
        button = std::move(box);
    } else if (IsRadioKind(kind)) {
        button = std::make_unique<QRadioButton>(caption);
        button->setAutoExclusive(false); // the group rule is the window layer's, as on Windows
    } else {
        // Every remaining kind lands here, BS_OWNERDRAW included, so an owner-drawn button still
        // gets Qt's pressed and focus state.
        auto push = std::make_unique<QPushButton>(caption);
        push->setDefault(kind == BS_DEFPUSHBUTTON);
        button = std::move(push);
    }
    // Without WS_TABSTOP the widget takes focus neither by Tab nor by a mouse click.
    button->setFocusPolicy((static_cast<DWORD>(cs.style) & WS_TABSTOP) != 0 ? Qt::StrongFocus : Qt::NoFocus);
    // The raw pointer is both sender and context, so the connection ends with the widget.
    QAbstractButton* raw = button.get();
    // Qt toggles a check box itself; the button's own rule decides instead.
    QObject::connect(raw, &QAbstractButton::clicked, raw, [this](bool) { Click(); });
    return button;
}

void CButton::Click()
{
    const DWORD kind = Kind();
    if (kind == BS_AUTOCHECKBOX) {
        // An indeterminate box also becomes checked here.
        ApplyCheck(m_check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
    } else if (kind == BS_AUTO3STATE) {
        // Cycles unchecked 0, checked 1, indeterminate 2; from 2, (2 + 1) % 3 gives 0 again.
        ApplyCheck((m_check + 1) % 3);
    } else if (kind == BS_AUTORADIOBUTTON) {
        UncheckGroupSiblings();
        ApplyCheck(BST_CHECKED);
    } else {
        ApplyCheck(m_check); // plain kinds keep their state: Qt may have toggled the widget
    }
    // Sent after the state is settled, so a handler that calls GetCheck reads the new value.
    pxr9::gui::detail::SendCommandNotification(*this, BN_CLICKED);
}

int CButton::GetCheck() const
{
    return static_cast<int>(const_cast<CButton*>(this)->SendMessage(BM_GETCHECK));
}

void CButton::SetCheck(int nCheck)
{
    SendMessage(BM_SETCHECK, static_cast<WPARAM>(nCheck));
}

void CButton::SetButtonStyle(UINT nStyle, BOOL bRedraw)
{
    // Replaces the low word, which holds the button's own style bits; the WS_* bits in the high
    // word stay.
    ModifyStyle(0xFFFF, nStyle & 0xFFFF);
    if (auto* push = qobject_cast<QPushButton*>(GetWidget()); push != nullptr) {
        push->setDefault((nStyle & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
    }
    if (bRedraw) {
        Invalidate();
    }
}

// Records the state first and then mirrors it with signals blocked, so listeners on the widget do
// not take it for a user's change. A widget that cannot be checked, such as a push button, keeps
// the value in m_check alone.
void CButton::ApplyCheck(int nCheck)
{
    m_check = nCheck;
    if (auto* box = qobject_cast<QCheckBox*>(GetWidget()); box != nullptr) {
        const QSignalBlocker blocker(box);
        box->setCheckState(nCheck == BST_CHECKED         ? Qt::Checked
                           : nCheck == BST_INDETERMINATE ? Qt::PartiallyChecked
                                                         : Qt::Unchecked);
    } else if (auto* button = qobject_cast<QAbstractButton*>(GetWidget()); button != nullptr && button->isCheckable()) {
        const QSignalBlocker blocker(button);
        button->setChecked(nCheck == BST_CHECKED);
    }
}

void CButton::UncheckGroupSiblings()
{
    CWnd* parent = GetParent();
    if (parent == nullptr) {
        return;
    }
    // The group runs from the last sibling with WS_GROUP at or before this button up to the next
    // sibling with WS_GROUP.
    const std::vector<CWnd*>& siblings = parent->GetChildren();
    const auto self = std::find(siblings.begin(), siblings.end(), this);
    if (self == siblings.end()) {
        return;
    }
    // With siblings A (WS_GROUP), B, C, D (WS_GROUP) and this button at C, the walk back stops at
    // A and the scan below covers A, B and C, ending at D.
    auto first = self;
    while (first != siblings.begin() && ((*first)->GetStyle() & WS_GROUP) == 0) {
        --first;
    }
    for (auto it = first; it != siblings.end(); ++it) {
        // The first entry is exempt because it normally carries the WS_GROUP that opens this very
        // group.
        if (it != first && ((*it)->GetStyle() & WS_GROUP) != 0) {
            break;
        }
        auto* radio = dynamic_cast<CButton*>(*it);
        // Labels, check boxes and plain radio buttons inside the group are left alone. The
        // siblings change without a BN_CLICKED of their own.
        if (radio != nullptr && radio != this && radio->Kind() == BS_AUTORADIOBUTTON) {
            radio->ApplyCheck(BST_UNCHECKED);
        }
    }
}

void CButton::DrawItem(LPDRAWITEMSTRUCT /*lpDrawItemStruct*/) {}

BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message != WM_DRAWITEM) {
        return CWnd::OnChildNotify(message, wParam, lParam, pResult);
    }
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    *pResult = TRUE;
    return TRUE;
}

void CButton::PaintOwnerDrawn()
{
    // Must outlive SendDrawItem, because the record carries this DC's handle.
    CPaintDC dc(this);
    const auto* button = qobject_cast<const QAbstractButton*>(GetWidget());
    DRAWITEMSTRUCT record{};
    record.CtlType = ODT_BUTTON;
    record.itemAction = ODA_DRAWENTIRE;
    record.itemState = (button != nullptr && button->isDown() ? ODS_SELECTED : 0) |
                       (button != nullptr && button->hasFocus() ? ODS_FOCUS : 0) |
                       (IsWindowEnabled() ? 0 : ODS_DISABLED);
    record.hDC = dc.GetSafeHdc();
    GetClientRect(&record.rcItem);
    pxr9::gui::detail::SendDrawItem(*this, record);
}

LRESULT CButton::DialogCode() const
{
    const DWORD kind = Kind();
    if (IsRadioKind(kind)) {
        return DLGC_BUTTON | DLGC_RADIOBUTTON;
    }
    if (kind == BS_DEFPUSHBUTTON) {
        return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    }
    if (kind == BS_PUSHBUTTON || kind == BS_OWNERDRAW) {
        return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    }
    return kind == BS_GROUPBOX ? DLGC_STATIC : DLGC_BUTTON;
}

// Answers the button messages from m_check and the style, and leaves the rest to the base.
// WM_SETTEXT does both: it updates the visible caption and then continues to the base.
LRESULT CButton::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        if (Kind() == BS_OWNERDRAW) {
            PaintOwnerDrawn();
            return 0;
        }
        break;
    case WM_GETDLGCODE:
        return DialogCode();
    case BM_GETCHECK:
        return m_check;
    case BM_SETCHECK:
        // Sets this button alone: radio siblings are not unchecked and no BN_CLICKED goes out,
        // unlike in Click.
        ApplyCheck(static_cast<int>(wParam));
        return 0;
    case BM_CLICK:
        Click();
        return 0;
    case WM_SETTEXT:
        if (auto* button = qobject_cast<QAbstractButton*>(GetWidget()); button != nullptr) {
            button->setText(TextOf(reinterpret_cast<LPCTSTR>(lParam)));
        } else if (auto* group = qobject_cast<QGroupBox*>(GetWidget()); group != nullptr) {
            group->setTitle(TextOf(reinterpret_cast<LPCTSTR>(lParam)));
        }
        break;
    default:
        break;
    }
    return CWnd::DefWindowProc(message, wParam, lParam);
}
