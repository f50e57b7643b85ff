// A DC over an area of another DC's picture draws there exactly what the other DC draws, at 100 %
// and 200 % and under the other DC's origin, and nothing outside the area; areas side by side
// drawn at once on the paint threads make the picture one DC draws alone.

#include "platform/gui/ImageAreaDC.h"
#include "platform/gui/DC.h"
#include "platform/gui/Font.h"
#include "platform/gui/ImageDC.h"
#include "platform/gui/PaintThreads.h"
#include "platform/gui/Pen.h"

#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using pxr9::gui::detail::ImageDC;

constexpr int kWidth = 400;
constexpr int kHeight = 120;
constexpr int kBlocks = 4;
constexpr int kPitch = kWidth / kBlocks;
constexpr QRgb kUntouched = qRgb(1, 254, 3);

// Cells of a list across the whole width: a fill, a grid line and three texts a cell, in fonts
// and a pen selected here.
void DrawCells(CDC& dc)
{
    CFont font;
    font.CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Liberation Sans");
    CPen pen(PS_SOLID, 1, RGB(71, 71, 71));
    CFont* previousFont = dc.SelectObject(&font);
    CPen* previousPen = dc.SelectObject(&pen);
    dc.SetBkMode(TRANSPARENT);
    dc.FillSolidRect(-20, -20, kWidth + 40, kHeight + 40, RGB(20, 20, 20));
    for (int block = 0; block < kBlocks; ++block) {
        const int x = block * kPitch;
        dc.MoveTo(x, 0);
        dc.LineTo(x, kHeight);
        for (int row = 0; row < 5; ++row) {
            const int top = row * 20 + 10;
            CRect time(x + 4, top, x + 60, top + 20);
            dc.SetTextColor(RGB(200, 200, 200));
            dc.DrawRepeatedText(CString(std::to_wstring(10 + row * 7 + block).c_str()) + L":00:0" +
                                    CString(std::to_wstring(row).c_str()),
                                &time, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
            CRect price(x + 50, top, x + 96, top + 20);
            dc.SetTextColor(row % 2 == 0 ? RGB(255, 60, 60) : RGB(60, 255, 60));
            dc.DrawRepeatedText(L"1.2" + CString(std::to_wstring(row * 3 + block).c_str()), &price,
                                DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
        }
    }
    dc.SelectObject(previousPen);
    dc.SelectObject(previousFont);
}

QImage Blank(qreal ratio)
{
    QImage picture(static_cast<int>(kWidth * ratio), static_cast<int>(kHeight * ratio), QImage::Format_RGB32);
    picture.setDevicePixelRatio(ratio);
    picture.fill(kUntouched);
    return picture;
}

// What `draw` leaves on a blank picture, through a DC whose origin is moved by `origin`.
QImage Drawn(qreal ratio, CPoint origin, const std::function<void(CDC& whole)>& draw)
{
    QImage picture = Blank(ratio);
    {
        ImageDC dc(picture);
        dc.SetViewportOrg(origin);
        draw(dc);
    }
    return picture;
}

std::string FirstDifference(const QImage& a, const QImage& b)
{
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y))
                return "first at " + std::to_string(x) + "," + std::to_string(y);
        }
    }
    return "none";
}

struct Density
{
    const char* name;
    qreal ratio;
    CPoint origin;
};

const Density kDensities[] = {
    {"100 %", 1.0, CPoint(0, 0)},
    {"100 %, origin moved", 1.0, CPoint(7, -5)},
    {"200 %, origin moved", 2.0, CPoint(-3, 4)},
};

TEST(ImageAreaDC, DrawsWhatTheWholeDcDrawsInsideItsAreaAndNothingOutside)
{
    for (const Density& d : kDensities) {
        SCOPED_TRACE(d.name);
        const QImage whole = Drawn(d.ratio, d.origin, [](CDC& dc) { DrawCells(dc); });
        const CRect area(100, 30, 250, 90); // logical, in the whole DC's coordinates
        const QImage part = Drawn(d.ratio, d.origin, [&area](CDC& dc) {
            CImageAreaDC areaDc(dc, area);
            ASSERT_TRUE(areaDc.IsUsable());
            DrawCells(areaDc);
        });
        const QRect inside(static_cast<int>((area.left + d.origin.x) * d.ratio),
                           static_cast<int>((area.top + d.origin.y) * d.ratio),
                           static_cast<int>(area.Width() * d.ratio), static_cast<int>(area.Height() * d.ratio));
        int differences = 0;
        int outsideTouched = 0;
        for (int y = 0; y < part.height(); ++y) {
            for (int x = 0; x < part.width(); ++x) {
                if (inside.contains(x, y))
                    differences += part.pixel(x, y) != whole.pixel(x, y) ? 1 : 0;
                else
                    outsideTouched += part.pixel(x, y) != kUntouched ? 1 : 0;
            }
        }
        EXPECT_EQ(differences, 0) << "inside the area";
        EXPECT_EQ(outsideTouched, 0) << "outside the area";
    }
}

TEST(ImageAreaDC, AreasDrawnAtOnceOnThePaintThreadsMakeWhatOneDcDraws)
{
    for (const Density& d : kDensities) {
        SCOPED_TRACE(d.name);
        const QImage whole = Drawn(d.ratio, d.origin, [](CDC& dc) { DrawCells(dc); });
        // Twice: the texts are drawn the first time and put from each thread's stamps after.
        for (int pass = 0; pass < 2; ++pass) {
            const QImage parts = Drawn(d.ratio, d.origin, [](CDC& dc) {
                pxr9::gui::PaintThreads& threads = pxr9::gui::PaintThreads::Get();
                // A run of whole blocks each, the first and the last reaching past the picture.
                std::vector<std::unique_ptr<CImageAreaDC>> areas;
                const int count = std::min(static_cast<int>(threads.Count()), kBlocks);
                for (int k = 0; k < count; ++k) {
                    const int left = k == 0 ? -kWidth : kBlocks * k / count * kPitch;
                    const int right = k + 1 == count ? 2 * kWidth : kBlocks * (k + 1) / count * kPitch;
                    areas.push_back(std::make_unique<CImageAreaDC>(dc, CRect(left, -kHeight, right, 2 * kHeight)));
                }
                threads.Run(areas.size(), [&areas](std::size_t k) { DrawCells(*areas[k]); });
            });
            EXPECT_TRUE(parts == whole) << "pass " << pass << ": " << FirstDifference(parts, whole);
        }
    }
}

TEST(ImageAreaDC, IsNotUsableWhereTheWholeDcScalesOrTheAreaIsEmpty)
{
    QImage picture = Blank(1.0);
    ImageDC dc(picture);
    EXPECT_FALSE(CImageAreaDC(dc, CRect(10, 10, 10, 50)).IsUsable());
    EXPECT_FALSE(CImageAreaDC(dc, CRect(kWidth + 10, 0, kWidth + 50, 20)).IsUsable()) << "outside the picture";
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(1, 1);
    dc.SetViewportExt(2, 2);
    EXPECT_FALSE(CImageAreaDC(dc, CRect(0, 0, 50, 50)).IsUsable());
}

} // namespace
