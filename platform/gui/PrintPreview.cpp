/*
 * Shows a document in a preview through an installed function or, when none is installed, Qt's
 * preview dialog. The dialog asks for the pages by signal, and each request runs the caller's
 * painter on a fresh job over the printer Qt supplies.
 */
#include "platform/gui/PrintPreview.h"

#include "platform/gui/NestedLoopPump.h"
#include "platform/gui/Wnd.h"

#include <QApplication>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <memory>
#include <utility>

namespace pxr9::gui {
namespace {

PrintPreviewPresenter& CurrentPresenter()
{
    // An empty function means the Qt dialog is used.
    static PrintPreviewPresenter presenter;
    return presenter;
}

bool ShowPreviewDialog(const PrintPreviewRequest& request)
{
    // Without a QApplication no widget can be shown, so the answer is the same as for a preview
    // closed without printing.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        return false;
    }
    const std::unique_ptr<QPrinter> printer = MakeDialogPrinter(request.title, request.orientation);
    const auto dialog = std::make_unique<QPrintPreviewDialog>(
        printer.get(), request.owner != nullptr ? request.owner->GetWidget() : nullptr);
    dialog->setWindowTitle(QString::fromWCharArray(request.title.GetString()));
    const pxr9::gui::detail::OwnedNestedLoop loop(request.owner != nullptr ? request.owner->GetSafeHwnd() : nullptr,
                                                  *dialog);
    // The painter draws the owner's content: once the owner is gone there is nothing left to draw.
    QObject::connect(dialog.get(), &QPrintPreviewDialog::paintRequested, dialog.get(),
                     [&request, &loop](QPrinter* target) {
                         if (!loop.OwnerGone()) {
                             // Borrows the target and ends with this block, so no context stays
                             // attached to the printer between requests.
                             PrintJob job(*target);
                             request.painter(job.GetDC());
                         }
                     });
    return dialog->exec() == QDialog::Accepted && !loop.OwnerGone();
}

} // namespace

ScopedPrintPreviewPresenter::ScopedPrintPreviewPresenter(PrintPreviewPresenter presenter)
    : m_previous(std::exchange(CurrentPresenter(), std::move(presenter)))
{
}

// Restores the earlier presenter; nested scopes must therefore end innermost first.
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
    // Holds a reference to the painter, valid only for the duration of this call.
    const PrintPreviewRequest request{owner, title, painter, orientation};
    const PrintPreviewPresenter& presenter = CurrentPresenter();
    return presenter ? presenter(request) : ShowPreviewDialog(request);
}

} // namespace pxr9::gui
