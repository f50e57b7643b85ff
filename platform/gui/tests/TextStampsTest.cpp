// DrawRepeatedText against DrawText, pixel for pixel: the cells of a list drawn from kept stamps
// look exactly as drawn glyph by glyph, on the dark and the light list colours, at 100 % and at
// 200 %, the first time a text is drawn and every time after, and where a stamp may not be used.

#include "platform/gui/DC.h"
#include "platform/gui/Font.h"
#include "platform/gui/ImageDC.h"
#include "platform/gui/TextStamps.h"

#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace {

using pxr9::gui::detail::ImageDC;

constexpr int kWidth = 360;
constexpr int kHeight = 200;
constexpr int kRowHeight = 20;

struct Look
{
    const char* name;
    COLORREF ground;
    std::vector<COLORREF> texts; // time, rise, fall, volume
};

// A list's texts: times, prices and volumes, some of them again.
constexpr const wchar_t* kTimes[] = {L"10:00:01", L"10:00:02", L"10:00:01", L"23:59:59", L"10:00:02"};
constexpr const wchar_t* kPrices[] = {L"1.23456", L"1.23457", L"1.23456", L"0.99999", L"1.23456"};
constexpr const wchar_t* kVolumes[] = {L"1  B", L"12  ", L"1  B", L"1234  S", L"12  "};

struct Font
{
    const wchar_t* face;
    int height;
    BYTE quality;
};

// A page of list cells: times, prices and volumes in three columns, some texts again on other
// rows, some rows further by odd pixels; optionally a stripe of another colour across the cells
// of the third row, under which no stamp may be put.
void DrawPage(CDC& dc, const Look& look, const Font& face, bool repeated, bool stripe)
{
    dc.FillSolidRect(0, 0, kWidth, kHeight, look.ground);
    if (stripe)
        dc.FillSolidRect(0, 2 * kRowHeight + 9, kWidth, 2, look.texts[0] ^ RGB(40, 40, 40));
    CFont font;
    font.CreateFont(face.height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, face.quality, 0, face.face);
    CFont* previous = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    for (int row = 0; row < 8; ++row) {
        const int i = row % 5;
        const int top = row * kRowHeight + row % 3; // odd offsets too
        const auto draw = [&dc, repeated](const wchar_t* text, CRect cell, UINT format) {
            if (repeated)
                dc.DrawRepeatedText(CString(text), &cell, format);
            else
                dc.DrawText(CString(text), &cell, format);
        };
        dc.SetTextColor(look.texts[0]);
        draw(kTimes[i], CRect(4 + row % 2, top, 90, top + kRowHeight), DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        dc.SetTextColor(look.texts[1 + row % 2]);
        draw(kPrices[i], CRect(100, top, 220, top + kRowHeight), DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
        dc.SetTextColor(look.texts[3]);
        draw(kVolumes[i], CRect(230, top, 350, top + kRowHeight), DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
    }
    dc.SelectObject(previous);
}

const Font kFaces[] = {
    {L"Arial", -12, DEFAULT_QUALITY},
    {L"宋体", -12, ANTIALIASED_QUALITY},
    {L"Arial", -13, NONANTIALIASED_QUALITY},
};

QImage Picture(qreal ratio, const Look& look, const Font& face, bool repeated, bool stripe)
{
    QImage picture(static_cast<int>(kWidth * ratio), static_cast<int>(kHeight * ratio), QImage::Format_RGB32);
    picture.setDevicePixelRatio(ratio);
    {
        ImageDC dc(picture);
        DrawPage(dc, look, face, repeated, stripe);
    }
    return picture;
}

int DifferingPixels(const QImage& a, const QImage& b)
{
    int differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x)
            differing += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    }
    return differing;
}

TEST(TextStamps, RepeatedTextsLookExactlyAsDrawnTexts)
{
    const Look looks[] = {
        {"dark list", RGB(20, 20, 20), {RGB(200, 200, 200), RGB(255, 62, 62), RGB(0, 204, 102), RGB(230, 200, 0)}},
        {"light list", RGB(255, 255, 255), {RGB(51, 51, 51), RGB(220, 30, 30), RGB(0, 140, 60), RGB(0, 0, 160)}},
    };
    for (const qreal ratio : {1.0, 2.0}) {
        for (const Look& look : looks) {
            for (const Font& face : kFaces) {
                for (const bool stripe : {false, true}) {
                    SCOPED_TRACE(testing::Message() << look.name << ", " << ratio * 100 << " %, height " << face.height
                                                    << (stripe ? ", a stripe under a row" : ""));
                    const QImage drawn = Picture(ratio, look, face, false, stripe);
                    const QImage first = Picture(ratio, look, face, true, stripe);  // stamps taken
                    const QImage second = Picture(ratio, look, face, true, stripe); // stamps put back
                    EXPECT_EQ(DifferingPixels(drawn, first), 0);
                    EXPECT_EQ(DifferingPixels(drawn, second), 0);
                }
            }
        }
    }
}

// The same texts in fonts switched cell after cell, more fonts than the stamps remember at once:
// each cell's stamp is its own font's, never the one of the font before.
QImage CellsInSwitchedFonts(bool repeated)
{
    constexpr int kFonts = 6;
    QImage picture(kWidth, kHeight, QImage::Format_RGB32);
    ImageDC dc(picture);
    dc.FillSolidRect(0, 0, kWidth, kHeight, RGB(20, 20, 20));
    std::vector<std::unique_ptr<CFont>> fonts;
    for (int k = 0; k < kFonts; ++k) {
        fonts.push_back(std::make_unique<CFont>());
        fonts.back()->CreateFont(-10 - k, 0, 0, 0, k % 2 == 0 ? FW_NORMAL : FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0,
                                 DEFAULT_QUALITY, 0, L"Arial");
    }
    CFont* previous = dc.SelectObject(fonts.front().get());
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(200, 200, 200));
    for (int row = 0; row < kHeight / kRowHeight; ++row) {
        for (int column = 0; column < 3; ++column) {
            // Two fonts in turn on the first rows, then all of them round.
            const int font = row < 4 ? column % 2 : (row * 3 + column) % kFonts;
            dc.SelectObject(fonts[static_cast<std::size_t>(font)].get());
            CRect cell(column * 120, row * kRowHeight, column * 120 + 110, (row + 1) * kRowHeight);
            const CString text(L"1.23456");
            if (repeated)
                dc.DrawRepeatedText(text, &cell, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
            else
                dc.DrawText(text, &cell, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        }
    }
    dc.SelectObject(previous);
    return picture;
}

TEST(TextStamps, FontsSwitchedCellAfterCellKeepTheirOwnStamps)
{
    const QImage drawn = CellsInSwitchedFonts(false);
    EXPECT_EQ(DifferingPixels(drawn, CellsInSwitchedFonts(true)), 0);
    EXPECT_EQ(DifferingPixels(drawn, CellsInSwitchedFonts(true)), 0);
}

// Once drawn, each of a list's texts is kept as a stamp for the background it was drawn on, in
// every face and at 100 % and 200 %: the next page puts it back rather than drawing its glyphs.
TEST(TextStamps, AListsTextsAreKeptForTheirBackgroundOnceDrawn)
{
    constexpr COLORREF kGround = RGB(20, 20, 20);
    for (const qreal ratio : {1.0, 2.0}) {
        for (const Font& face : kFaces) {
            SCOPED_TRACE(testing::Message() << ratio * 100 << " %, height " << face.height);
            QImage picture(static_cast<int>(kWidth * ratio), static_cast<int>(kHeight * ratio), QImage::Format_RGB32);
            picture.setDevicePixelRatio(ratio);
            ImageDC dc(picture);
            dc.FillSolidRect(0, 0, kWidth, kHeight, kGround);
            CFont font;
            font.CreateFont(face.height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, face.quality, 0,
                            face.face);
            CFont* previous = dc.SelectObject(&font);
            dc.SetBkMode(TRANSPARENT);
            dc.SetTextColor(RGB(200, 200, 200));
            std::vector<const wchar_t*> texts;
            for (const auto* column : {kTimes, kPrices, kVolumes})
                texts.insert(texts.end(), column, column + 5);
            for (std::size_t k = 0; k < texts.size(); ++k) {
                const int top = static_cast<int>(k % 10) * kRowHeight;
                const int left = 10 + static_cast<int>(k / 10) * 180;
                CRect cell(left, top, left + 170, top + kRowHeight);
                dc.DrawRepeatedText(CString(texts[k]), &cell, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
            }
            for (const wchar_t* text : texts) {
                const std::optional<pxr9::gui::detail::FoundText> found =
                    pxr9::gui::detail::TextStamps::Find(dc.State(), QString::fromWCharArray(text));
                ASSERT_TRUE(found.has_value()) << QString::fromWCharArray(text).toStdString();
                const auto& stamps = found->kept->stamps;
                EXPECT_TRUE(std::any_of(stamps.begin(), stamps.end(), [](const auto& stamp) {
                    return stamp.ground == qRgb(20, 20, 20);
                })) << QString::fromWCharArray(text).toStdString();
            }
            dc.SelectObject(previous);
        }
    }
}

} // namespace
