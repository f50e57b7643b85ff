#include "platform/gui/PrintPreview.h"

#include "platform/gui/NestedLoopPump.h"
#include "platform/gui/Wnd.h"

#include <QApplication>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <utility>

namespace pxr9::gui {
namespace {

PrintPreviewPresenter& CurrentPresenter()
{
    static PrintPreviewPresenter presenter;
    return presenter;
}

bool ShowPreviewDialog(const PrintPreviewRequest& request)
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        return false;
    }
    const std::unique_ptr<QPrinter> printer = MakeDialogPrinter(request.title, request.orientation);
    QPrintPreviewDialog dialog(printer.get(), request.owner != nullptr ? request.owner->GetWidget() : nullptr);
    dialog.setWindowTitle(QString::fromWCharArray(request.title.GetString()));
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&request](QPrinter* target) {
        PrintJob job(*target);
        request.painter(job.GetDC());
    });
    const pxr9::gui::detail::NestedLoopPump pump; // posted messages and timers go on meanwhile
    return dialog.exec() == QDialog::Accepted;
}

} // namespace

ScopedPrintPreviewPresenter::ScopedPrintPreviewPresenter(PrintPreviewPresenter presenter)
    : m_previous(std::exchange(CurrentPresenter(), std::move(presenter)))
{
}

ScopedPrintPreviewPresenter::~ScopedPrintPreviewPresenter()
{
    CurrentPresenter() = std::move(m_previous);
}

bool ShowPrintPreview(CWnd* owner, const CString& title, const DocumentPainter& painter)
{
    return ShowPrintPreview(owner, title, painter, PageOrientation::Portrait);
}

bool ShowPrintPreview(CWnd* owner, const CString& title, const DocumentPainter& painter, PageOrientation orientation)
{
    const PrintPreviewRequest request{owner, title, painter, orientation};
    const PrintPreviewPresenter& presenter = CurrentPresenter();
    return presenter ? presenter(request) : ShowPreviewDialog(request);
}

} // namespace pxr9::gui
