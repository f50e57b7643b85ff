// The report and calendar views with real pages under the offscreen platform: the print command
// (and Ctrl+P, and a page's window.print()) prints the page shown into the PDF file chosen in the
// print dialog, with the page's text; the report view's OpenUrl leaves no page to go back to, and
// no page is taken from a cache or kept in one.

#include "platform/browser/CjrlView.h"
#include "platform/browser/ReportHtmlView.h"
#include "platform/browser/tests/PageDriver.h"
#include "platform/gui/PrintDialog.h"
#include "testsupport/PdfText.h"
#include "testsupport/TemporaryFolder.h"

#include <QPrinter>
#include <QTest>
#include <QWebEngineHistory>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace {

using pxr9::browser::testing::kPageWaitMs;
using pxr9::browser::testing::RunScript;
using pxr9::testing::PdfText;

QWebEngineView& Web(CWnd& view)
{
    return *qobject_cast<QWebEngineView*>(view.GetWidget());
}

class ReportHtmlViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_host.CreateEx(0, nullptr, L"市场资讯", WS_POPUP | WS_VISIBLE, CRect(0, 0, 640, 480), nullptr, 0));
    }

    // Opens a page (written into the scratch folder) and waits until it shows its title.
    bool Show(CQKHtmlView& view, const std::string& name, const std::string& title)
    {
        std::ofstream(m_folder.Path() / name) << "<html><head><title>" << title << "</title></head><body><h1>" << title
                                              << "</h1><p>Gold rose in early trading.</p></body></html>";
        if (!view.Navigate2(m_folder.File(name)))
            return false;
        return QTest::qWaitFor([&] { return Web(view).title() == QString::fromStdString(title); }, kPageWaitMs);
    }

    pxr9::core::testing::TemporaryFolder m_folder{"pxr9-report-view"};
    CWnd m_host;
};

// A print dialog that answers a PDF file printer (or, cancelled, none) and counts its showings.
class PdfPrintDialog final
{
public:
    explicit PdfPrintDialog(std::filesystem::path file)
        : m_file(std::move(file)), m_presenter({[] { return true; }, nullptr, nullptr,
                                                [this](const auto& request) {
                                                    ++shown;
                                                    title = request.title;
                                                    return Choose();
                                                }})
    {
    }

    int shown = 0;
    CString title;
    bool cancel = false;

    // The file the next print goes to.
    void PrintInto(std::filesystem::path file) { m_file = std::move(file); }

private:
    std::unique_ptr<QPrinter> Choose() const
    {
        if (cancel)
            return nullptr;
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(QString::fromStdString(m_file.string()));
        return printer;
    }

    std::filesystem::path m_file;
    pxr9::gui::ScopedPrintDialogPresenter m_presenter;
};

// The views that print: the report view and the calendar (help) view.
struct PrintingView
{
    const char* name;
    std::function<std::unique_ptr<CQKHtmlView>()> make;
};

const PrintingView kPrintingViews[] = {
    {"report view", [] { return std::make_unique<CReportHtmlView>(); }},
    {"calendar view", [] { return std::make_unique<CCjrlView>(); }},
};

// How the trader asks for a print: the print command, Ctrl+P in the page, the page's own script.
struct PrintRequest
{
    const char* name;
    std::function<void(CQKHtmlView& view)> ask;
};

void PressCtrlP(CQKHtmlView& view)
{
    QWidget* input = Web(view).focusProxy();
    ASSERT_NE(input, nullptr);
    QTest::keyClick(input, Qt::Key_P, Qt::ControlModifier);
}

const PrintRequest kPrintRequests[] = {
    {"print command", [](CQKHtmlView& view) { view.SendMessage(WM_COMMAND, ID_FILE_PRINT, 0); }},
    {"Ctrl+P", PressCtrlP},
    {"window.print()", [](CQKHtmlView& view) { RunScript(Web(view), QStringLiteral("window.print(); 'asked'")); }},
};

TEST_F(ReportHtmlViewTest, EachWayOfAskingPrintsThePageIntoTheChosenPdfWithItsText)
{
    for (const PrintingView& kind : kPrintingViews) {
        for (const PrintRequest& request : kPrintRequests) {
            SCOPED_TRACE(std::string(kind.name) + ", " + request.name);
            const std::unique_ptr<CQKHtmlView> view = kind.make();
            ASSERT_TRUE(view->Create(L"page", WS_VISIBLE, CRect(0, 0, 640, 480), &m_host, 2010));
            ASSERT_TRUE(Show(*view, "news.html", "Market news"));
            const std::filesystem::path pdf = m_folder.Path() / "printed.pdf";
            std::filesystem::remove(pdf);
            PdfPrintDialog dialog(pdf);
            request.ask(*view);
            ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.shown == 1; }, kPageWaitMs));
            EXPECT_EQ(dialog.title, CString(L"市场资讯")) << "named after the window";
            ASSERT_TRUE(
                QTest::qWaitFor([&] { return PdfText(pdf).find("early trading") != std::string::npos; }, kPageWaitMs))
                << PdfText(pdf);
            EXPECT_NE(PdfText(pdf).find("Market news"), std::string::npos) << PdfText(pdf);
        }
    }
}

TEST_F(ReportHtmlViewTest, ACancelledPrintDialogPrintsNothingAndTheNextPrintRuns)
{
    CReportHtmlView view;
    ASSERT_TRUE(view.Create(L"page", WS_VISIBLE, CRect(0, 0, 640, 480), &m_host, 2010));
    ASSERT_TRUE(Show(view, "news.html", "Market news"));
    const std::filesystem::path pdf = m_folder.Path() / "cancelled.pdf";
    PdfPrintDialog dialog(pdf);
    dialog.cancel = true;
    view.SendMessage(WM_COMMAND, ID_FILE_PRINT, 0);
    EXPECT_EQ(dialog.shown, 1);

    // The next print goes to a file of its own: the view prints one job at a time, so once that
    // file is written, the cancelled print is known to have written nothing.
    const std::filesystem::path next = m_folder.Path() / "next.pdf";
    dialog.cancel = false;
    dialog.PrintInto(next);
    view.SendMessage(WM_COMMAND, ID_FILE_PRINT, 0);
    EXPECT_EQ(dialog.shown, 2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !PdfText(next).empty(); }, kPageWaitMs));
    EXPECT_FALSE(std::filesystem::exists(pdf));
}

// Pages the report view opens replace one another in its history; the plain navigation of the base
// view keeps them.
TEST_F(ReportHtmlViewTest, OpenUrlLeavesNoPageToGoBackTo)
{
    CReportHtmlView report;
    ASSERT_TRUE(report.Create(L"page", WS_VISIBLE, CRect(0, 0, 640, 480), &m_host, 2010));
    CCjrlView help;
    ASSERT_TRUE(help.Create(L"help", WS_VISIBLE, CRect(0, 0, 640, 480), &m_host, 2034));
    for (const char* page : {"first", "second", "third"}) {
        std::ofstream(m_folder.Path() / (std::string(page) + ".html"))
            << "<html><head><title>" << page << "</title></head></html>";
        ASSERT_TRUE(report.OpenUrl(m_folder.File(std::string(page) + ".html")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return Web(report).title() == QString::fromLatin1(page); }, kPageWaitMs));
        ASSERT_TRUE(help.Navigate2(m_folder.File(std::string(page) + ".html")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return Web(help).title() == QString::fromLatin1(page); }, kPageWaitMs));
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return Web(report).history()->count() == 1; }, kPageWaitMs))
        << Web(report).history()->count();
    EXPECT_FALSE(Web(report).history()->canGoBack());
    EXPECT_GE(Web(help).history()->count(), 3) << "a plain navigation keeps its pages";
    EXPECT_TRUE(Web(help).history()->canGoBack());
}

// The engine offers no cache choice per load: the views' pages are never read from a cache nor
// kept in one, whatever the broker's page allows. (A page of a host trusted only through the
// program's authority is never cached by the engine anyway, so the profile is what shows it.)
TEST_F(ReportHtmlViewTest, NoPageOfTheViewsIsReadFromOrWrittenToACache)
{
    CReportHtmlView view;
    ASSERT_TRUE(view.Create(L"page", WS_VISIBLE, CRect(0, 0, 640, 480), &m_host, 2010));
    EXPECT_EQ(Web(view).page()->profile()->httpCacheType(), QWebEngineProfile::NoCache);
}

} // namespace
