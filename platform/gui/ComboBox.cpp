/*
 * Serves the combo box calls and messages from a QComboBox, which holds the rows, the selection
 * and the edit text. Qt's signals become CBN_* notifications to the parent. Qt reports a change
 * made by code just like one made by the user, so the methods that edit rows or set the selection
 * raise m_settingSelection around the Qt call to keep CBN_SELCHANGE quiet. Key stepping leaves the
 * flag down on purpose, since it stands for the user.
 */
#include "platform/gui/ComboBox.h"

#include "platform/gui/Bitmap.h"
#include "platform/gui/ComboRowButton.h"
#include "platform/gui/ControlNotify.h"
#include "platform/gui/ControlSupport.h"
#include "platform/gui/WindowTextQuery.h"
#include "platform/gui/GdiData.h"
#include "platform/gui/VirtualKeys.h"
#include "platform/gui/WindowAccess.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>
#include <utility>

using pxr9::gui::detail::kItemDataRole;
using pxr9::gui::detail::ToQString;

namespace {

// A combo box that tells its window before its list drops down.
class DropNotifyingComboBox final : public QComboBox
{
public:
    explicit DropNotifyingComboBox(CWnd& window) : m_window(window) {}

    // The notification goes out before the list opens, so the parent can still fill or change the
    // rows. ShowDropDown(TRUE) comes through here too.
    void showPopup() override
    {
        pxr9::gui::detail::SendCommandNotification(m_window, CBN_DROPDOWN);
        QComboBox::showPopup();
    }

private:
    CWnd& m_window;
};

} // namespace

BOOL CComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(L"ComboBox", nullptr, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

std::unique_ptr<QWidget> CComboBox::CreateWidget(const CREATESTRUCT& cs)
{
    auto combo = std::make_unique<DropNotifyingComboBox>(*this);
    // The low two bits hold the kind: simple 1, drop-down 2, drop-down list 3. Only the last has
    // no edit field.
    const DWORD kind = static_cast<DWORD>(cs.style) & 0x3;
    combo->setEditable(kind == CBS_DROPDOWN || kind == CBS_SIMPLE);
    // Otherwise Enter in the edit field would add the typed text as a new row.
    combo->setInsertPolicy(QComboBox::NoInsert);
    QObject::connect(combo.get(), &QComboBox::currentIndexChanged, combo.get(), [this](int) {
        if (!m_settingSelection) {
            pxr9::gui::detail::SendCommandNotification(*this, CBN_SELCHANGE);
        }
    });
    if (combo->lineEdit() != nullptr) {
        // textEdited reports the user's typing, whereas textChanged would also fire for text set
        // by code.
        QObject::connect(combo->lineEdit(), &QLineEdit::textEdited, combo.get(),
                         [this] { pxr9::gui::detail::SendCommandNotification(*this, CBN_EDITCHANGE); });
    }
    return combo;
}

namespace {

// Null while the window has no widget or has one of another type; the callers then answer with an
// error, zero or nothing done.
QComboBox* ComboOf(const CWnd& window)
{
    return qobject_cast<QComboBox*>(window.GetWidget());
}

} // namespace

int CComboBox::AddString(LPCTSTR lpszString)
{
    QComboBox* combo = ComboOf(*this);
    if (combo == nullptr) {
        return CB_ERR;
    }
    const int index =
        (GetStyle() & CBS_SORT) == 0
            ? combo->count()
            : pxr9::gui::detail::SortedPosition(
                  combo->count(), [combo](int row) { return combo->itemText(row); }, ToQString(lpszString));
    // InsertString does not look at CBS_SORT, so the position worked out here is the one used.
    return InsertString(index, lpszString);
}

int CComboBox::InsertString(int nIndex, LPCTSTR lpszString)
{
    QComboBox* combo = ComboOf(*this);
    if (combo == nullptr || nIndex > combo->count()) {
        return CB_ERR;
    }
    // A negative index appends; an index equal to the count does the same.
    const int index = nIndex < 0 ? combo->count() : nIndex;
    m_settingSelection = true;
    combo->insertItem(index, ToQString(lpszString));
    if (combo->count() == 1) {
        // Qt selects the first row added to an empty box. This undoes it while the flag is still
        // up, so neither change reaches the parent.
        combo->setCurrentIndex(-1); // Windows starts without a selection
    }
    m_settingSelection = false;
    return index;
}

int CComboBox::DeleteString(UINT nIndex)
{
    QComboBox* combo = ComboOf(*this);
    if (combo == nullptr || static_cast<int>(nIndex) >= combo->count()) {
        return CB_ERR;
    }
    // Removing the selected row makes Qt change the current index, which must not look like the
    // user's choice.
    m_settingSelection = true;
    combo->removeItem(static_cast<int>(nIndex));
    m_settingSelection = false;
    return combo->count();
}

void CComboBox::ResetContent()
{
    if (QComboBox* combo = ComboOf(*this); combo != nullptr) {
        m_settingSelection = true;
        combo->clear();
        m_settingSelection = false;
    }
}

int CComboBox::GetCount() const
{
    const QComboBox* combo = ComboOf(*this);
    return combo != nullptr ? combo->count() : 0;
}

int CComboBox::GetCurSel() const
{
    const QComboBox* combo = ComboOf(*this);
    return combo != nullptr && combo->currentIndex() >= 0 ? combo->currentIndex() : CB_ERR;
}

int CComboBox::SetCurSel(int nSelect)
{
    QComboBox* combo = ComboOf(*this);
    if (combo == nullptr || nSelect >= combo->count()) {
        return CB_ERR;
    }
    m_settingSelection = true;
    combo->setCurrentIndex(nSelect);
    m_settingSelection = false;
    // A negative index clears the selection, and CB_ERR is then the normal answer.
    return nSelect < 0 ? CB_ERR : nSelect;
}

void CComboBox::GetLBText(int nIndex, CString& rString) const
{
    const QComboBox* combo = ComboOf(*this);
    // An index out of range yields an empty string, so GetLBTextLen reports 0 for it.
    rString = combo != nullptr && nIndex >= 0 && nIndex < combo->count()
                  ? CString(combo->itemText(nIndex).toStdWString())
                  : CString();
}

int CComboBox::GetLBTextLen(int nIndex) const
{
    CString text;
    GetLBText(nIndex, text);
    return text.GetLength();
}

int CComboBox::SetItemData(int nIndex, DWORD_PTR dwItemData)
{
    QComboBox* combo = ComboOf(*this);
    if (combo == nullptr || nIndex < 0 || nIndex >= combo->count()) {
        return CB_ERR;
    }
    // Stored as a 64-bit number, so a pointer-sized value comes back whole.
    combo->setItemData(nIndex, QVariant::fromValue<qulonglong>(dwItemData), kItemDataRole);
    return 0;
}

DWORD_PTR CComboBox::GetItemData(int nIndex) const
{
    const QComboBox* combo = ComboOf(*this);
    if (combo == nullptr || nIndex < 0 || nIndex >= combo->count()) {
        // CB_ERR is -1, so the failure value has all bits set and equals that same number stored
        // as data. A row without data gives 0.
        return static_cast<DWORD_PTR>(CB_ERR);
    }
    return static_cast<DWORD_PTR>(combo->itemData(nIndex, kItemDataRole).toULongLong());
}

int CComboBox::FindString(int nStartAfter, LPCTSTR lpszString) const
{
    const QComboBox* combo = ComboOf(*this);
    const QString prefix = ToQString(lpszString);
    // The search begins after the given row and ends at the last one; pass -1 to include row 0. An
    // empty prefix matches the first row looked at.
    for (int i = nStartAfter + 1; combo != nullptr && i < combo->count(); ++i) {
        if (combo->itemText(i).startsWith(prefix, Qt::CaseInsensitive)) {
            return i;
        }
    }
    return CB_ERR;
}

int CComboBox::FindStringExact(int nIndexStart, LPCTSTR lpszFind) const
{
    const QComboBox* combo = ComboOf(*this);
    const QString text = ToQString(lpszFind);
    for (int i = nIndexStart + 1; combo != nullptr && i < combo->count(); ++i) {
        if (QString::compare(combo->itemText(i), text, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return CB_ERR;
}

int CComboBox::SelectString(int nStartAfter, LPCTSTR lpszString)
{
    const int found = FindString(nStartAfter, lpszString);
    // Goes through SetCurSel, so the parent gets no CBN_SELCHANGE.
    return found == CB_ERR ? CB_ERR : SetCurSel(found);
}

void CComboBox::ShowDropDown(BOOL bShowIt)
{
    if (QComboBox* combo = ComboOf(*this); combo != nullptr) {
        bShowIt ? combo->showPopup() : combo->hidePopup();
    }
}

int CComboBox::SetDroppedWidth(UINT nWidth)
{
    QComboBox* combo = ComboOf(*this);
    if (combo == nullptr) {
        return CB_ERR;
    }
    combo->view()->setMinimumWidth(static_cast<int>(nWidth));
    return GetDroppedWidth();
}

int CComboBox::GetDroppedWidth() const
{
    const QComboBox* combo = ComboOf(*this);
    if (combo == nullptr) {
        return CB_ERR;
    }
    // The list is at least as wide as the box: on a box 120 wide, a set width of 200 gives 200,
    // and 80 gives 120.
    return std::max(combo->view()->minimumWidth(), combo->width());
}

BOOL CComboBox::GetDroppedState() const
{
    const QComboBox* combo = ComboOf(*this);
    return combo != nullptr && combo->view()->isVisible() ? TRUE : FALSE;
}

BOOL CComboBox::SetMinVisibleItems(int iMinVisible)
{
    QComboBox* combo = ComboOf(*this);
    if (combo == nullptr || iMinVisible < 1) {
        return FALSE;
    }
    // This is also the number from which StepSelectionByKey derives its page.
    combo->setMaxVisibleItems(iMinVisible);
    return TRUE;
}

BOOL CComboBox::SetEditSel(int nStartChar, int nEndChar)
{
    const QComboBox* combo = ComboOf(*this);
    QLineEdit* edit = combo != nullptr ? combo->lineEdit() : nullptr;
    if (edit == nullptr) {
        return FALSE;
    }
    if (nStartChar < 0) {
        edit->deselect();
        return TRUE;
    }
    const auto length = static_cast<int>(edit->text().size());
    // Limiting start first keeps the clamp below valid, as its lower bound must not exceed its
    // upper one. With five characters, (2, -1) selects the last three and (3, 1) selects none.
    const int start = std::min(nStartChar, length);
    const int end = nEndChar < 0 ? length : std::clamp(nEndChar, start, length);
    edit->setSelection(start, end - start);
    return TRUE;
}

void CComboBox::TypeInEditField(UINT nChar)
{
    const QComboBox* combo = ComboOf(*this);
    QLineEdit* edit = combo != nullptr ? combo->lineEdit() : nullptr;
    if (edit == nullptr) {
        return;
    }
    const bool backspace = nChar == VK_BACK;
    const QString text = backspace ? QString() : QString(QChar(static_cast<char16_t>(nChar)));
    // A made-up key press takes Qt's normal typing path, so textEdited fires and the parent gets
    // CBN_EDITCHANGE, which setting the text directly would not cause. The event may live on the
    // stack because sendEvent returns after delivery.
    QKeyEvent press(QEvent::KeyPress, backspace ? Qt::Key_Backspace : 0, Qt::NoModifier, text);
    QApplication::sendEvent(edit, &press);
}

BOOL CComboBox::SubclassEditField(CWnd& edit, UINT nID)
{
    const QComboBox* combo = ComboOf(*this);
    QLineEdit* field = combo != nullptr ? combo->lineEdit() : nullptr;
    if (field == nullptr) {
        return FALSE;
    }
    // Makes the given window stand for the line edit inside the combo box, with this combo box
    // passed along as its parent and nID as its id.
    return pxr9::gui::detail::WindowAccess::CreateOnInnerWidget(edit, *field, *this, nID);
}

void CComboBox::StepSelectionByKey(UINT nChar)
{
    QComboBox* combo = ComboOf(*this);
    if (combo == nullptr || combo->count() == 0) {
        return;
    }
    // A page is one row less than the list shows, so one row stays as context: with 10 visible
    // rows it is 9. It is at least 1, so the key still moves.
    const int page = std::max(combo->maxVisibleItems() - 1, 1);
    int step = 0;
    switch (nChar) {
    case VK_UP:
        step = -1;
        break;
    case VK_DOWN:
        step = 1;
        break;
    case VK_PRIOR:
        step = -page;
        break;
    case VK_NEXT:
        step = page;
        break;
    default:
        return;
    }
    // Without a selection, upward steps start past the end and downward ones before the start.
    // With 5 rows, Up gives 5 - 1 = 4, the last row, and Down gives -1 + 1 = 0. At either end the
    // clamp keeps the index, so Qt signals no change.
    const int from = combo->currentIndex() < 0 ? (step < 0 ? combo->count() : -1) : combo->currentIndex();
    combo->setCurrentIndex(std::clamp(from + step, 0, combo->count() - 1)); // the change sends CBN_SELCHANGE
}

LRESULT CComboBox::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_GETDLGCODE) {
        // Asks the dialog to leave arrow keys and characters to the combo box instead of using
        // them for navigation.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    }
    if (message == WM_KEYDOWN && !IsTranslatedMessage()) {
        StepSelectionByKey(static_cast<UINT>(wParam)); // a translated key is stepped by Qt itself
    }
    QComboBox* combo = ComboOf(*this);
    if (combo != nullptr && message == WM_SETTEXT && combo->isEditable()) {
        // The base class still gets the message afterwards.
        combo->setEditText(ToQString(reinterpret_cast<LPCTSTR>(lParam)));
    }
    if (combo != nullptr && (message == WM_GETTEXT || message == WM_GETTEXTLENGTH)) {
        // The answer comes from the widget, so it follows typing and selection even where no
        // WM_SETTEXT was sent.
        return pxr9::gui::detail::AnswerTextQuery(combo->currentText().toStdWString(), message, wParam, lParam);
    }
    return CWnd::DefWindowProc(message, wParam, lParam);
}

void CComboBox::SetRowButton(const CBitmap& picture, std::function<void(int row)> clicked)
{
    QComboBox* combo = ComboOf(*this);
    const pxr9::gui::detail::BitmapData* data = pxr9::gui::detail::BitmapDataOf(picture);
    // Without a widget or a loaded picture, nothing is installed and the callback is dropped.
    if (combo == nullptr || data == nullptr || data->image.isNull())
        return;
    pxr9::gui::detail::ComboRowButton::Install(*combo, data->image, std::move(clicked));
}
