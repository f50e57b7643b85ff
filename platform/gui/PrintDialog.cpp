/*
 * Routes printer queries, page setup and printing through a replaceable set of functions, and
 * falls back to Qt's dialogs for each function that is empty. Page setup stores the confirmed
 * paper in a static, and the printer choice applies it to the next printer it makes. Printing with
 * the dialog first obtains a printer that way and then runs the caller's painter on a job over it.
 * The dialogs run nested event loops, during which the owner window can disappear, so acceptance
 * counts only if the owner is still there.
 */
#include "platform/gui/PrintDialog.h"

#include "platform/gui/NestedLoopPump.h"
#include "platform/gui/Wnd.h"

#include <QApplication>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <memory>
#include <utility>

namespace pxr9::gui {
namespace {

// One instance for the whole program, starting with all functions empty. Scoped presenters swap
// its content.
PrintDialogPresenter& CurrentPresenter()
{
    static PrintDialogPresenter presenter;
    return presenter;
}

// The paper the print-setup dialog chose; invalid until the user confirmed one.
QPageSize& ChosenPageSize()
{
    static QPageSize pageSize;
    return pageSize;
}

bool ShowSystemPageSetupDialog(CWnd* owner)
{
    // Widget dialogs need a QApplication; with a plain QCoreApplication or none, the call reports
    // failure like a cancelled dialog.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        return false;
    }
    QPrinter printer(QPrinter::HighResolution);
    // Starts the dialog from the paper confirmed last time; before the first confirmation the
    // printer keeps its own default.
    if (ChosenPageSize().isValid()) {
        printer.setPageSize(ChosenPageSize());
    }
    const auto dialog = std::make_unique<QPageSetupDialog>(&printer, owner != nullptr ? owner->GetWidget() : nullptr);
    // Declared after the dialog it refers to, so it is destroyed first. Both go before the printer
    // the dialog points to.
    const pxr9::gui::detail::OwnedNestedLoop loop(owner != nullptr ? owner->GetSafeHwnd() : nullptr, *dialog);
    if (dialog->exec() != QDialog::Accepted || loop.OwnerGone()) {
        return false;
    }
    // Reached only on confirmation, so cancelling keeps the earlier choice. Only the page size is
    // remembered, not the orientation or margins.
    ChosenPageSize() = printer.pageLayout().pageSize();
    return true;
}

std::unique_ptr<QPrinter> ShowSystemPrinterChoice(const PrinterRequest& request)
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        return nullptr;
    }
    // The printer lives on the heap because it is handed to the caller, while the dialog that uses
    // it ends with this function.
    std::unique_ptr<QPrinter> printer = MakeDialogPrinter(request.title, request.orientation);
    if (ChosenPageSize().isValid()) {
        printer->setPageSize(ChosenPageSize());
    }
    const auto dialog =
        std::make_unique<QPrintDialog>(printer.get(), request.owner != nullptr ? request.owner->GetWidget() : nullptr);
    dialog->setWindowTitle(QString::fromWCharArray(request.title.GetString()));
    const pxr9::gui::detail::OwnedNestedLoop loop(request.owner != nullptr ? request.owner->GetSafeHwnd() : nullptr,
                                                  *dialog);
    if (dialog->exec() != QDialog::Accepted || loop.OwnerGone()) {
        return nullptr;
    }
    return printer;
}

bool ShowSystemPrintDialog(const PrintDialogRequest& request)
{
    const std::unique_ptr<QPrinter> printer =
        ShowSystemPrinterChoice({request.owner, request.title, request.orientation});
    if (printer == nullptr) {
        return false;
    }
    // The job borrows the printer and, being declared later, ends before it. A document the
    // painter started but did not end is aborted by the job's destructor.
    PrintJob job(*printer);
    request.painter(job.GetDC());
    return true;
}

} // namespace

ScopedPrintDialogPresenter::ScopedPrintDialogPresenter(PrintDialogPresenter presenter)
    : m_previous(std::exchange(CurrentPresenter(), std::move(presenter)))
{
}

// Puts back what was installed before, so nested scopes must end in reverse order of creation.
ScopedPrintDialogPresenter::~ScopedPrintDialogPresenter()
{
    CurrentPresenter() = std::move(m_previous);
}

bool HasDefaultPrinter()
{
    // Each function is tested separately: a presenter that sets only print still leaves this query
    // to Qt.
    const PrintDialogPresenter& presenter = CurrentPresenter();
    if (presenter.hasDefaultPrinter) {
        return presenter.hasDefaultPrinter();
    }
    return !QPrinterInfo::defaultPrinter().isNull();
}

bool ShowPrintSetup(CWnd* owner)
{
    const PrintDialogPresenter& presenter = CurrentPresenter();
    return presenter.setup ? presenter.setup(owner) : ShowSystemPageSetupDialog(owner);
}

bool PrintWithDialog(CWnd* owner, const CString& title, const DocumentPainter& painter, PageOrientation orientation)
{
    // The request refers to the caller's painter without copying it, so a presenter must not keep
    // the request after returning.
    const PrintDialogRequest request{owner, title, painter, orientation};
    const PrintDialogPresenter& presenter = CurrentPresenter();
    return presenter.print ? presenter.print(request) : ShowSystemPrintDialog(request);
}

std::unique_ptr<QPrinter> ChoosePrinter(const PrinterRequest& request)
{
    const PrintDialogPresenter& presenter = CurrentPresenter();
    return presenter.choosePrinter ? presenter.choosePrinter(request) : ShowSystemPrinterChoice(request);
}

} // namespace pxr9::gui
