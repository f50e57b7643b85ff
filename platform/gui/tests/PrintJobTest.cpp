/*
 * Checks printing through a CDC, into a PDF file and into a print preview. DrawTwoPages is the
 * sample document for both paths: one test calls it with a job's CDC, and the preview tests hand
 * it to ShowPrintPreview as the painter. The other tests hold the document calls to their order,
 * StartDoc, then StartPage and EndPage for each page, then EndDoc, and expect SP_ERROR for a call
 * out of turn.
 */
#include "platform/gui/PrintJob.h"

#include "platform/gui/PrintPreview.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QPrintPreviewWidget>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

namespace {

using pxr9::gui::PrintJob;

// Two pages: a black band along the top of each, the page number below it.
void DrawTwoPages(CDC& dc)
{
    // A failed ASSERT leaves only this function, so the calling test goes on to its own checks
    // with the document incomplete.
    ASSERT_GT(dc.StartDoc(L"Positions"), 0);
    const int width = dc.GetDeviceCaps(HORZRES);
    const int inch = dc.GetDeviceCaps(LOGPIXELSY);
    for (int page = 1; page <= 2; ++page) {
        ASSERT_GT(dc.StartPage(), 0);
        // Sizes come from the device's units per inch, so the page looks alike at any resolution:
        // at 600 per inch the band is 300 units high and the text starts at 600.
        dc.FillSolidRect(0, 0, width, inch / 2, RGB(0, 0, 0));
        CString number;
        number.Format(L"Page %d", page);
        dc.TextOut(0, inch, number);
        ASSERT_GT(dc.EndPage(), 0);
    }
    ASSERT_GT(dc.EndDoc(), 0);
}

TEST(PrintJob, PrintsTwoPagesIntoAPdfFile)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("positions.pdf"));
    {
        const std::unique_ptr<PrintJob> job = PrintJob::ToPdfFile(CString(path.toStdWString()));
        CDC& dc = job->GetDC();
        EXPECT_TRUE(dc.IsPrinting());
        EXPECT_GT(dc.GetDeviceCaps(LOGPIXELSX), 96) << "printer resolution";
        EXPECT_NEAR(dc.GetDeviceCaps(HORZSIZE), 190, 20) << "A4 is 210 mm wide, less the margins";
        EXPECT_GE(dc.GetDeviceCaps(PHYSICALWIDTH), dc.GetDeviceCaps(HORZRES));
        DrawTwoPages(dc);
    }
    // The job has been destroyed with the block above, so the file is read only after its writer
    // is gone.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
    // The [^s] keeps the "/Type /Pages" tree node out of the count, leaving one match per page
    // object.
    const QRegularExpression page(QStringLiteral("/Type\\s*/Page[^s]"));
    EXPECT_EQ(QString::fromLatin1(pdf).count(page), 2);
    EXPECT_TRUE(pdf.contains("/Title")) << "the document's name";
}

TEST(PrintJob, PagesOutsideADocumentAreRefused)
{
    QTemporaryDir folder;
    const std::unique_ptr<PrintJob> job =
        PrintJob::ToPdfFile(CString(folder.filePath(QStringLiteral("x.pdf")).toStdWString()));
    CDC& dc = job->GetDC();
    EXPECT_EQ(dc.StartPage(), SP_ERROR);
    EXPECT_EQ(dc.EndDoc(), SP_ERROR);
    ASSERT_GT(dc.StartDoc(L"x"), 0);
    EXPECT_EQ(dc.StartDoc(L"again"), SP_ERROR);
    // The document is open here but has no page, which is a different state from the one checked
    // before StartDoc.
    EXPECT_EQ(dc.EndPage(), SP_ERROR) << "no page was started";
    EXPECT_GT(dc.StartPage(), 0);
    EXPECT_EQ(dc.StartPage(), SP_ERROR) << "a page is already open";
    EXPECT_GT(dc.AbortDoc(), 0);
}

TEST(PrintJob, AFileThatCannotBeWrittenFailsAtStartDoc)
{
    QTemporaryDir folder;
    // QTemporaryDir creates only its own folder, so the parent folders named here do not exist.
    // Creating the job still succeeds and the error waits for StartDoc.
    const QString path = folder.filePath(QStringLiteral("missing/folder/x.pdf"));
    const std::unique_ptr<PrintJob> job = PrintJob::ToPdfFile(CString(path.toStdWString()));
    EXPECT_EQ(job->GetDC().StartDoc(L"x"), SP_ERROR);
}

TEST(PrintPreview, TheTestPresenterGetsTheDocumentInsteadOfADialog)
{
    QTemporaryDir folder;
    int shown = 0;
    const pxr9::gui::ScopedPrintPreviewPresenter presenter([&](const pxr9::gui::PrintPreviewRequest& request) {
        ++shown;
        EXPECT_EQ(request.title, L"Positions");
        const std::unique_ptr<PrintJob> job =
            PrintJob::ToPdfFile(CString(folder.filePath(QStringLiteral("p.pdf")).toStdWString()));
        request.painter(job->GetDC());
        // This result becomes the return value of ShowPrintPreview, which the test expects to be
        // true.
        return true;
    });
    EXPECT_TRUE(pxr9::gui::ShowPrintPreview(nullptr, L"Positions", DrawTwoPages));
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("p.pdf"))));
}

TEST(PrintPreview, TheDialogShowsEveryPageOfTheDocument)
{
    // Stays -1 if the callback never gets as far as the page count, so that cannot pass for an
    // empty document.
    int pages = -1;
    // Once the modal dialog runs, read its page count and close it.
    QTimer::singleShot(0, [&pages] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        auto* preview = dialog->findChild<QPrintPreviewWidget*>();
        ASSERT_NE(preview, nullptr);
        preview->updatePreview();
        pages = preview->pageCount();
        dialog->close();
    });
    EXPECT_FALSE(pxr9::gui::ShowPrintPreview(nullptr, L"Positions", DrawTwoPages)) << "closed without printing";
    EXPECT_EQ(pages, 2);
}

} // namespace
