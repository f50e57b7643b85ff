/*
 * Ties a QPrinter to a device context for drawing a document. A job owns its printer or borrows
 * one, but m_printer points to it in both cases, and the context is attached in the constructor
 * and detached in the destructor.
 */
#include "platform/gui/PrintJob.h"

#include "platform/gui/DcState.h"

#include <QPageLayout>
#include <QPrinter>

namespace pxr9::gui {

std::unique_ptr<QPrinter> MakeDialogPrinter(const CString& title, PageOrientation orientation)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setDocName(QString::fromWCharArray(title.GetString()));
    printer->setPageOrientation(orientation == PageOrientation::Landscape ? QPageLayout::Landscape
                                                                          : QPageLayout::Portrait);
    return printer;
}

PrintJob::PrintJob() : PrintJob(std::make_unique<QPrinter>(QPrinter::HighResolution)) {}

// m_ownedPrinter is declared before m_printer, so it is already filled when its pointer is read.
PrintJob::PrintJob(std::unique_ptr<QPrinter> printer)
    : m_ownedPrinter(std::move(printer)), m_printer(m_ownedPrinter.get())
{
    m_dc.State().UsePrinter(m_printer);
}

PrintJob::PrintJob(QPrinter& printer) : m_printer(&printer)
{
    m_dc.State().UsePrinter(m_printer);
}

PrintJob::~PrintJob()
{
    // Aborting needs the device, so it must come before DropDevice.
    if (m_dc.State().DocumentStarted()) {
        m_dc.AbortDoc(); // a document that was never ended is not printed
    }
    m_dc.State().DropDevice();
}

std::unique_ptr<PrintJob> PrintJob::ToPdfFile(const CString& path)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // Set explicitly, so a path without a .pdf ending also gives a PDF.
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(QString::fromWCharArray(path.GetString()));
    printer->setPageSize(QPageSize(QPageSize::A4));
    // std::make_unique cannot reach the private constructor, hence the direct new.
    return std::unique_ptr<PrintJob>(new PrintJob(std::move(printer)));
}

void PrintJob::SetOrientation(PageOrientation orientation)
{
    m_printer->setPageOrientation(orientation == PageOrientation::Landscape ? QPageLayout::Landscape
                                                                            : QPageLayout::Portrait);
}

} // namespace pxr9::gui
