/*
 * Turns a message box call into a request and hands it to the installed presenter, or to a modal
 * QMessageBox when none is installed. The MB_ flags pick buttons and icon on the way in, and one
 * table turns the pressed button back into an ID result. Boxes of the default route stay in a list
 * while their exec() runs, so a message delivered inside that nested loop can end them. The
 * presenter and the list are unguarded statics and belong to the UI thread.
 */
#include "platform/gui/MessageBox.h"

#include "platform/gui/NestedLoopPump.h"
#include "platform/gui/Wnd.h"
#include "platform/gui/WndInternal.h"

#include <QApplication>
#include <QMessageBox>

#include <memory>
#include <utility>
#include <vector>

namespace pxr9::gui {
namespace {

MessageBoxPresenter& CurrentPresenter()
{
    // Starts as an empty std::function, which stands for the QMessageBox route.
    static MessageBoxPresenter presenter;
    return presenter;
}

QMessageBox::StandardButtons ButtonsOf(UINT type)
{
    // The button set is a number in the masked bits, not separate flags, so it is compared whole:
    // MB_YESNO | MB_ICONQUESTION masks to MB_YESNO. MB_OK and unlisted sets take the default.
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MB_ABORTRETRYIGNORE:
        return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    case MB_YESNOCANCEL:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MB_YESNO:
        return QMessageBox::Yes | QMessageBox::No;
    case MB_RETRYCANCEL:
        return QMessageBox::Retry | QMessageBox::Cancel;
    default:
        return QMessageBox::Ok;
    }
}

// Windows results and the Qt buttons that give them; anything else is a cancel.
struct ResultButton
{
    int result;
    QMessageBox::StandardButton button;
};
constexpr ResultButton kResultButtons[] = {
    {IDOK, QMessageBox::Ok},         {IDABORT, QMessageBox::Abort}, {IDRETRY, QMessageBox::Retry},
    {IDIGNORE, QMessageBox::Ignore}, {IDYES, QMessageBox::Yes},     {IDNO, QMessageBox::No},
};

int ResultOf(int button)
{
    for (const ResultButton& pair : kResultButtons) {
        if (pair.button == button) {
            return pair.result;
        }
    }
    return IDCANCEL;
}

QMessageBox::StandardButton ButtonOf(int result)
{
    for (const ResultButton& pair : kResultButtons) {
        if (pair.result == result) {
            return pair.button;
        }
    }
    return QMessageBox::Cancel;
}

QMessageBox::Icon IconOf(UINT type)
{
    // Icons are numbers too: MB_ICONWARNING (0x30) contains the bits of MB_ICONERROR (0x10) and
    // MB_ICONQUESTION (0x20), so testing single bits would pick the wrong one.
    switch (type & MB_ICONMASK) {
    case MB_ICONERROR:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONWARNING:
        return QMessageBox::Warning;
    case MB_ICONINFORMATION:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

// The boxes the default presenter is showing, innermost last (UI thread only).
std::vector<QMessageBox*>& OpenBoxes()
{
    static std::vector<QMessageBox*> boxes;
    return boxes;
}

int ShowQMessageBox(const MessageBoxRequest& request)
{
    // Widgets need a QApplication; with none, or with a bare QCoreApplication, the call answers
    // cancel at once.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        return IDCANCEL;
    }
    CWnd* owner = CWnd::FromHandle(request.owner);
    const auto box =
        std::make_unique<QMessageBox>(IconOf(request.type), QString::fromWCharArray(request.caption.GetString()),
                                      QString::fromWCharArray(request.text.GetString()), ButtonsOf(request.type),
                                      owner != nullptr ? owner->GetWidget() : nullptr);
    // Otherwise Qt would guess the format, and text that looks like HTML would lose its tags.
    box->setTextFormat(Qt::PlainText);
    // Listed before exec(), because EndOpenMessageBoxes can only be called for this box from
    // within that loop.
    OpenBoxes().push_back(box.get());
    // Declared after the box and so destroyed before it. If the owner window dies meanwhile, this
    // ends exec() and detaches the box, leaving the unique_ptr its only owner.
    const pxr9::gui::detail::OwnedNestedLoop loop(request.owner, *box);
    const int button = box->exec();
    // Removes nothing when EndOpenMessageBoxes has already emptied the list.
    std::erase(OpenBoxes(), box.get());
    // A vanished owner overrides whatever button was recorded.
    return loop.OwnerGone() ? IDCANCEL : ResultOf(button);
}

} // namespace

int EndOpenMessageBoxes(int nResult)
{
    // An ended box is no longer open: a later call must not overwrite its result.
    const std::vector<QMessageBox*> boxes = std::exchange(OpenBoxes(), {});
    for (QMessageBox* box : boxes) {
        // The value need not belong to a button the box shows: IDYES ends a plain OK box, and its
        // call returns IDYES. Each call returns only once control unwinds to it, inner boxes
        // first.
        box->done(ButtonOf(nResult));
    }
    return static_cast<int>(boxes.size());
}

int CountOpenMessageBoxes()
{
    return static_cast<int>(OpenBoxes().size());
}

// Keeps the replaced presenter for the destructor to put back, so nested objects must go in
// reverse order of creation. An empty presenter brings back the QMessageBox route for the scope.
ScopedMessageBoxPresenter::ScopedMessageBoxPresenter(MessageBoxPresenter presenter)
    : m_previous(std::exchange(CurrentPresenter(), std::move(presenter)))
{
}

ScopedMessageBoxPresenter::~ScopedMessageBoxPresenter()
{
    CurrentPresenter() = std::move(m_previous);
}

} // namespace pxr9::gui

int MessageBox(HWND hWnd, LPCTSTR lpText, LPCTSTR lpCaption, UINT uType)
{
    const pxr9::gui::MessageBoxRequest request{hWnd, lpText != nullptr ? CString(lpText) : CString(),
                                               lpCaption != nullptr ? CString(lpCaption) : CString(), uType};
    pxr9::gui::detail::CancelModeForModal();
    const pxr9::gui::MessageBoxPresenter& presenter = pxr9::gui::CurrentPresenter();
    return presenter ? presenter(request) : pxr9::gui::ShowQMessageBox(request);
}

int AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT /*nIDHelp*/)
{
    CWnd* active = CWnd::GetActiveWindow();
    const QString caption = QCoreApplication::instance() != nullptr ? QCoreApplication::applicationName() : QString();
    return MessageBox(active != nullptr ? active->m_hWnd : nullptr, lpszText, CString(caption.toStdWString()), nType);
}
