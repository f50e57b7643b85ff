#include "platform/gui/MessageBox.h"

#include "platform/gui/Wnd.h"

#include <QApplication>
#include <QMessageBox>

#include <utility>
#include <vector>

namespace pxr9::gui {
namespace {

MessageBoxPresenter& CurrentPresenter()
{
    static MessageBoxPresenter presenter;
    return presenter;
}

QMessageBox::StandardButtons ButtonsOf(UINT type)
{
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

int ResultOf(int button)
{
    switch (button) {
    case QMessageBox::Ok:
        return IDOK;
    case QMessageBox::Abort:
        return IDABORT;
    case QMessageBox::Retry:
        return IDRETRY;
    case QMessageBox::Ignore:
        return IDIGNORE;
    case QMessageBox::Yes:
        return IDYES;
    case QMessageBox::No:
        return IDNO;
    default:
        return IDCANCEL;
    }
}

QMessageBox::Icon IconOf(UINT type)
{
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

QMessageBox::StandardButton ButtonOf(int result)
{
    switch (result) {
    case IDOK:
        return QMessageBox::Ok;
    case IDABORT:
        return QMessageBox::Abort;
    case IDRETRY:
        return QMessageBox::Retry;
    case IDIGNORE:
        return QMessageBox::Ignore;
    case IDYES:
        return QMessageBox::Yes;
    case IDNO:
        return QMessageBox::No;
    default:
        return QMessageBox::Cancel;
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
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        return IDCANCEL;
    }
    CWnd* owner = CWnd::FromHandle(request.owner);
    QMessageBox box(IconOf(request.type), QString::fromWCharArray(request.caption.GetString()),
                    QString::fromWCharArray(request.text.GetString()), ButtonsOf(request.type),
                    owner != nullptr ? owner->GetWidget() : nullptr);
    box.setTextFormat(Qt::PlainText);
    OpenBoxes().push_back(&box);
    const int button = box.exec();
    std::erase(OpenBoxes(), &box);
    return ResultOf(button);
}

} // namespace

int EndOpenMessageBoxes(int nResult)
{
    const std::vector<QMessageBox*> boxes = OpenBoxes();
    for (QMessageBox* box : boxes) {
        box->done(ButtonOf(nResult));
    }
    return static_cast<int>(boxes.size());
}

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
    const pxr9::gui::MessageBoxPresenter& presenter = pxr9::gui::CurrentPresenter();
    return presenter ? presenter(request) : pxr9::gui::ShowQMessageBox(request);
}

int AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT /*nIDHelp*/)
{
    CWnd* active = CWnd::GetActiveWindow();
    const QString caption = QCoreApplication::instance() != nullptr ? QCoreApplication::applicationName() : QString();
    return MessageBox(active != nullptr ? active->m_hWnd : nullptr, lpszText, CString(caption.toStdWString()), nType);
}
