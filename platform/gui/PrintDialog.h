#pragma once
// Printing with the system's print dialog: the user picks a printer (or a PDF file) and the pages;
// when the user confirms, the document is drawn on the chosen printer. The dialog is shown by the
// print dialog presenter: Qt's QPrintDialog (and QPageSetupDialog for the set-up) by default; tests install one that
// prints elsewhere.

#include "platform/core/CString.h"
#include "platform/gui/PrintJob.h"

#include <functional>
#include <memory>

class CWnd;
class QPrinter;

namespace pxr9::gui {

struct PrintDialogRequest
{
    CWnd* owner;
    CString title;
    const DocumentPainter& painter; // draws the document on the printer DC it is given
    PageOrientation orientation;
};

// A printer chosen for a document that another engine draws (a web page).
struct PrinterRequest
{
    CWnd* owner;
    CString title;
    PageOrientation orientation;
};

struct PrintDialogPresenter
{
    std::function<bool()> hasDefaultPrinter;              // the system names a default printer
    std::function<bool(const PrintDialogRequest&)> print; // true when the document was printed
    std::function<bool(CWnd* owner)> setup{};             // the print-setup dialog; true when confirmed
    // The printer the user chose; null when the dialog was cancelled.
    std::function<std::unique_ptr<QPrinter>(const PrinterRequest&)> choosePrinter{};
};

// Replaces the dialog and the printer query for the object's lifetime; nestable.
class ScopedPrintDialogPresenter final
{
public:
    explicit ScopedPrintDialogPresenter(PrintDialogPresenter presenter);
    ~ScopedPrintDialogPresenter();
    ScopedPrintDialogPresenter(const ScopedPrintDialogPresenter&) = delete;
    ScopedPrintDialogPresenter& operator=(const ScopedPrintDialogPresenter&) = delete;

private:
    PrintDialogPresenter m_previous;
};

// True when the system has a default printer.
[[nodiscard]] bool HasDefaultPrinter();
// Shows the print-setup dialog owned by the window: the paper the user chooses there is the one the
// print dialog offers from then on. True when the user confirmed.
bool ShowPrintSetup(CWnd* owner);
// Shows the print dialog owned by the window; true when the user confirmed and the document was
// printed, false when the dialog was cancelled.
bool PrintWithDialog(CWnd* owner, const CString& title, const DocumentPainter& painter, PageOrientation orientation);
// Shows the print dialog owned by the window for a document the caller prints itself: the printer
// the user chose (a system printer or a PDF file), null when the dialog was cancelled.
[[nodiscard]] std::unique_ptr<QPrinter> ChoosePrinter(const PrinterRequest& request);

} // namespace pxr9::gui
