#pragma once
// A print job: a printer (Qt's QPrinter: a system printer, a PDF file, or the page images of a
// print preview) and the printer DC that draws on it. A document is drawn through the DC with the
// GDI calls: StartDoc, then StartPage ... EndPage for each page, then EndDoc (AbortDoc drops it).
// GetDeviceCaps answers the page in the printer's pixels (HORZRES, VERTRES), its resolution
// (LOGPIXELSX, LOGPIXELSY) and the sheet (PHYSICALWIDTH, PHYSICALOFFSETX, ...). UI thread only.

#include "platform/core/CString.h"
#include "platform/gui/DC.h"

#include <functional>
#include <memory>

class QPrinter;

namespace pxr9::gui {

// Draws a whole document on a printer DC.
using DocumentPainter = std::function<void(CDC& dc)>;

enum class PageOrientation
{
    Portrait,
    Landscape,
};

// A high-resolution printer for a print or preview dialog: the document's name and the page's
// orientation set.
[[nodiscard]] std::unique_ptr<QPrinter> MakeDialogPrinter(const CString& title, PageOrientation orientation);

class PrintJob final
{
public:
    // The system's default printer.
    PrintJob();
    // A PDF file at the path (A4 unless changed), written by EndDoc.
    [[nodiscard]] static std::unique_ptr<PrintJob> ToPdfFile(const CString& path);
    // A printer someone else owns (the print preview's); it must outlive the job.
    explicit PrintJob(QPrinter& printer);
    ~PrintJob();
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    void SetOrientation(PageOrientation orientation);
    [[nodiscard]] CDC& GetDC() { return m_dc; }
    [[nodiscard]] QPrinter& Printer() { return *m_printer; }

private:
    explicit PrintJob(std::unique_ptr<QPrinter> printer);

    std::unique_ptr<QPrinter> m_ownedPrinter; // null when the printer is borrowed
    QPrinter* m_printer;
    CDC m_dc; // ends its painter (and the document) before the printer goes
};

} // namespace pxr9::gui
