// Printing the main view in the light theme: the page Ctrl+P prints, read back from the PDF file
// the print dialog wrote, is white paper with the view's texts dark on it, as the screen shows them.

#include "app/AppMessages.h"
#include "app/tests/ChartPictures.h"
#include "app/tests/MainFrameFixture.h"
#include "platform/gui/PrintDialog.h"
#include "platform/gui/Screenshot.h"

#include <QPainter>
#include <QPdfDocument>
#include <QTest>

#include <algorithm>
#include <array>
#include <vector>

namespace pxr9::app {
namespace {

using pxr9::app::testing::ColorOf;
using pxr9::app::testing::kReadableContrast;
using pxr9::app::testing::MostCommonColour;
using pxr9::app::testing::StrokeContrast;

// A text of the view in the light theme and its box on the view of the 1280 x 720 frame, a box that
// holds the text and its background alone.
struct ViewText
{
    const char* name;
    QRect box;
};
const std::array<ViewText, 6> kViewTexts{{
    {"the board's first column name", QRect(5, 10, 60, 16)},
    {"the chart's period button", QRect(476, 27, 40, 16)},
    {"the chart's legend", QRect(336, 50, 40, 16)},
    {"the header of the chart's tick list", QRect(738, 294, 60, 18)},
    {"a tab of the indicator bar", QRect(405, 596, 60, 16)},
    {"the header of the tick-by-tick view", QRect(983, 255, 60, 18)},
}};
// The lightness of paper, and the share of the printed view that lies on paper at least.
constexpr double kPaperLuminance = 0.6;
constexpr double kPaperShare = 0.8;
// The page is read first at twice its size in points, where the view's picture on it is told from
// the white around it by pixels darker than this; then again at the screen's size of the picture.
constexpr double kFirstReading = 2.0;
constexpr int kPaperGrey = 250;
// How far a printed text may lie from its place on the screen after the page was scaled back.
constexpr int kPlaceSlack = 3;

bool Paper(QRgb pixel)
{
    return pxr9::foundation::RelativeLuminance(ColorOf(pixel)) > kPaperLuminance;
}

// The box around every pixel of the page darker than white paper: where the view's picture lies.
QRect PrintedArea(const QImage& page)
{
    QRect area;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < kPaperGrey)
                area |= QRect(x, y, 1, 1);
    return area;
}

// The pixels of the text in the box on the screen: those that stand out from its background as a
// text does.
std::vector<QPoint> TextStrokes(const QImage& screen, const QRect& box)
{
    const COLORREF background = ColorOf(MostCommonColour(screen, box));
    std::vector<QPoint> strokes;
    for (int y = 0; y < box.height(); ++y)
        for (int x = 0; x < box.width(); ++x)
            if (pxr9::foundation::ContrastRatio(ColorOf(screen.pixel(box.left() + x, box.top() + y)), background) >=
                kReadableContrast)
                strokes.emplace_back(x, y);
    return strokes;
}

class PrintedPage : public ChartPageFrameTest
{
protected:
    void SetUp() override
    {
        ChartPageFrameTest::SetUp();
        frame->MoveWindow(0, 0, 1280, 720);
        frame->ShowWindow(SW_SHOW);
        pxr9::gui::MessagePump::ProcessPending();
    }

    // Presses Ctrl+P over the frame, with a default printer whose print dialog prints into a PDF
    // file; the printed page, read where the view's picture on it is `width` pixels wide, or a null
    // picture when no page or more than one was printed.
    QImage PrintWithCtrlP(int width)
    {
        const std::filesystem::path file = folder_.Path("printed.pdf");
        const pxr9::gui::ScopedPrintDialogPresenter dialog({[] { return true; },
                                                            [&file](const pxr9::gui::PrintDialogRequest& request) {
                                                                const auto job = pxr9::gui::PrintJob::ToPdfFile(
                                                                    CString(file.c_str()));
                                                                job->SetOrientation(request.orientation);
                                                                request.painter(job->GetDC());
                                                                return true;
                                                            }});
        QTest::keyClick(frame->GetWidget(), Qt::Key_P, Qt::ControlModifier);
        pxr9::gui::MessagePump::ProcessPending();
        QPdfDocument document;
        if (document.load(QString::fromStdString(file.string())) != QPdfDocument::Error::None ||
            document.pageCount() != 1)
            return {};
        const QRect area = PrintedArea(Render(document, kFirstReading));
        return area.isEmpty() ? QImage() : Render(document, kFirstReading * width / area.width());
    }

    // The page at that many pixels a point; the renderer leaves the paper transparent, which is
    // laid on white.
    static QImage Render(QPdfDocument& document, double pixelsPerPoint)
    {
        const QSize size = (document.pagePointSize(0) * pixelsPerPoint).toSize();
        QImage page(size, QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter(&page).drawImage(0, 0, document.render(0, size));
        return page;
    }
};

// The light theme's view prints as it shows: on white paper, its texts dark enough to read. Printed
// in the dark theme's way (its light colours turned black for paper) the light backgrounds would
// print black under dark texts; a part left in the dark theme's colours by the switch (the chart's
// tick list until its next tick) would print as a dark block.
TEST_F(PrintedPage, InTheLightThemeTheViewsTextsPrintDarkOnWhitePaper)
{
    Command(ID_THEME_LIGHT);
    pxr9::gui::MessagePump::ProcessPending();
    const QImage screen = pxr9::gui::GrabWindow(*frame->MainView()).convertToFormat(QImage::Format_RGB32);
    for (const ViewText& text : kViewTexts)
        ASSERT_GE(TextStrokes(screen, text.box).size(), 20u) << text.name << " shows dark on the light screen";

    const QImage page = PrintWithCtrlP(screen.width());
    ASSERT_FALSE(page.isNull()) << "one page printed";
    page.save(QString::fromStdString((pxr9::testing::PictureFolder() / "printed-light-page.png").string()));
    const QRect area = PrintedArea(page);
    ASSERT_FALSE(area.isEmpty());
    EXPECT_NEAR(static_cast<double>(area.width()) / area.height(),
                static_cast<double>(screen.width()) / screen.height(), 0.02)
        << "the view's picture whole";
    // The printed view at the size of the screen's (the page was read at that size, give or take
    // a pixel).
    const QImage printed = page.copy(area).scaled(screen.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);

    std::size_t paper = 0;
    for (int y = 0; y < printed.height(); ++y)
        for (int x = 0; x < printed.width(); ++x)
            paper += Paper(printed.pixel(x, y)) ? 1 : 0;
    EXPECT_GT(static_cast<double>(paper) / (static_cast<double>(printed.width()) * printed.height()), kPaperShare)
        << "light paper, not the screen's dark colours";

    for (const ViewText& text : kViewTexts) {
        SCOPED_TRACE(text.name);
        const std::vector<QPoint> strokes = TextStrokes(screen, text.box);
        const QRgb background = MostCommonColour(printed, text.box);
        EXPECT_TRUE(Paper(background)) << "printed on light paper";
        double best = 1.0;
        for (int dy = -kPlaceSlack; dy <= kPlaceSlack; ++dy)
            for (int dx = -kPlaceSlack; dx <= kPlaceSlack; ++dx)
                best =
                    std::max(best, StrokeContrast(printed, text.box.topLeft() + QPoint(dx, dy), strokes, background));
        EXPECT_GE(best, kReadableContrast) << "the text reads on paper";
    }
}

} // namespace
} // namespace pxr9::app
