// The trader's reference prices: their file per code and the lines the chart draws at them.

#include "KLineChartFixture.h"

#include "charts/kline/PaneRange.h"
#include "charts/kline/ReferenceLines.h"
#include "testsupport/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace pxr9::kline::testing {
namespace {

using pxr9::ui::testing::PixelAt;

// Binary mode keeps "\r\n" as it stands in the file, so a comparison also covers the line ends. A
// file that cannot be opened gives an empty string.
std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The temporary stream closes at the end of the statement, so the file is complete before the
// caller reads it. It makes no folders: the parent must exist.
void WriteBytes(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST(ReferenceLineFile, IsWrittenOneElementPerPriceIntoAFolderMadeForIt)
{
    core::testing::TemporaryFolder folder;
    const std::filesystem::path file = folder.Path() / "UserData/80001/DrawLineData/7.xml";
    const CString path = folder.File("UserData/80001/DrawLineData/7.xml");
    ASSERT_FALSE(std::filesystem::exists(file.parent_path()));
    ASSERT_TRUE(WriteReferenceLines(path, {1.25f, 0.5f, 1.25f}));
    EXPECT_EQ(ReadBytes(file), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                               "<ReferenceLine price=\"1.250000\"/>\r\n"
                               "<ReferenceLine price=\"0.500000\"/>\r\n"
                               "<ReferenceLine price=\"1.250000\"/>\r\n");
    // Order and duplicates survive the round trip: 1.25 is given twice and comes back twice.
    EXPECT_EQ(ReadReferenceLines(path), (std::vector<float>{1.25f, 0.5f, 1.25f}));
    // Saving an empty list replaces the three earlier prices instead of leaving them in the file.
    ASSERT_TRUE(WriteReferenceLines(path, {}));
    EXPECT_TRUE(ReadReferenceLines(path).empty());
}

TEST(ReferenceLineFile, ReadsWhatItCanAndReportsAFailedSave)
{
    core::testing::TemporaryFolder folder;
    struct Case
    {
        const char* what;
        std::string text;
        std::vector<float> prices;
    };
    // Text that is no number still yields a line at 0, while nan and values outside the range of a
    // float are dropped. 1e400 is too large even for a double; -1e39 fits a double but not a
    // float, whose limit is about 3.4e38.
    const Case cases[] = {
        {"broken after the first element", "<ReferenceLine price=\"2.5\"/>\r\n<ReferenceLine price=", {2.5f}},
        {"other elements between", "<Other price=\"9\"/><ReferenceLine price=\"3\"/>", {3.0f}},
        {"a price that is no number", "<ReferenceLine price=\"abc\"/>", {0.0f}},
        {"no elements", "garbage", {}},
        {"prices the chart cannot place",
         "<ReferenceLine price=\"nan\"/><ReferenceLine price=\"1e400\"/>"
         "<ReferenceLine price=\"-1e39\"/><ReferenceLine price=\"4\"/>",
         {4.0f}},
    };
    for (const Case& c : cases) {
        WriteBytes(folder.Path() / "lines.xml", c.text);
        EXPECT_EQ(ReadReferenceLines(folder.File("lines.xml")), c.prices) << c.what;
    }
    EXPECT_TRUE(ReadReferenceLines(folder.File("missing.xml")).empty());
    EXPECT_TRUE(ReadReferenceLines(CString()).empty());

    // The folder's place is taken by a file: the save fails and says so.
    WriteBytes(folder.Path() / "DrawLineData", "not a folder");
    EXPECT_FALSE(WriteReferenceLines(folder.File("DrawLineData/7.xml"), {1.0f}));
    EXPECT_FALSE(WriteReferenceLines(CString(), {1.0f}));
}

class KLineReferenceLinesTest : public KLineChartFixture
{};

TEST_F(KLineReferenceLinesTest, TheChartDrawsALineAtEachPriceWithinItsBars)
{
    CConfig::GetInstance()->m_strUserName = L"80001";
    // Lows 1.0 and highs 2.0: 1.5 lies inside the bars' range, 2.5 outside.
    DeliverDays(30, [](int) { return Ohlc{1.4f, 2.0f, 1.0f, 1.6f}; });
    // The file is written before the chart is shown, because the prices are checked right after
    // that with no further notification.
    ASSERT_TRUE(WriteReferenceLines(ReferenceLinePath(kCode), {1.5f, 2.5f}));
    ShowChart();
    CKLineWnd& kline = view.GetKLineWnd();
    // Both prices are loaded. Leaving out 2.5 is a matter of drawing, not of reading.
    ASSERT_EQ(kline.GetReferencePrices(), (std::vector<float>{1.5f, 2.5f}));
    const QImage picture = Paint();
    const KLineGeometry& g = kline.Geometry();
    const int row = RoundPixel(kline.PriceToY(1.5f, 0));
    // Between two bars (in the gap) the line shows; the bars are drawn over it.
    const int gapX = g.IndexToX(kline.GetFirstShown() + 2) - 1;
    EXPECT_EQ(PixelAt(picture, gapX, row), RGB(71, 71, 71));
    // Nothing is drawn for 2.5 at the top of the plot.
    for (int y = g.GetPaneDrawTop(0); y < RoundPixel(kline.PriceToY(2.0f, 0)); ++y) {
        EXPECT_NE(PixelAt(picture, gapX, y), RGB(71, 71, 71)) << y;
    }
}

} // namespace
} // namespace pxr9::kline::testing
