/*
 * Checks the picture class from resource id to drawn pixel. The fixture writes a small PNG of
 * three coloured states into a temporary program folder, and Drawn paints one state into a memory
 * bitmap and reads back a pixel, so each state is known by its colour.
 */
#include "outside/widgetry/ImageObj.h"

#include "platform/core/Paths.h"
#include "platform/gui/Bitmap.h"
#include "platform/gui/DC.h"

#include <QColor>
#include <QImage>
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

namespace {

class ImageObjTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The random suffix keeps test runs at the same time out of each other's folders.
        folder = std::filesystem::temp_directory_path() / ("pxr9-widgetry-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(folder / "img/png");
        // Three 10 x 8 states stacked: red, green, blue.
        QImage strip(10, 24, QImage::Format_ARGB32);
        const QColor colours[] = {QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255)};
        for (int y = 0; y < 24; ++y) {
            for (int x = 0; x < 10; ++x) {
                // Rows 0 to 7 give index 0, rows 8 to 15 index 1 and rows 16 to 23 index 2.
                strip.setPixelColor(x, y, colours[y / 8]);
            }
        }
        strip.save(QString::fromStdString((folder / "img/png/640.png").string()));
        appDir = std::make_unique<pxr9::core::ScopedAppDir>(CString(folder.string()));
    }
    void TearDown() override
    {
        // The override ends before the folder it names is deleted.
        appDir.reset();
        std::filesystem::remove_all(folder);
    }

    // The colour the state draws at the middle of a 10 x 8 rectangle.
    COLORREF Drawn(const CImageObj& image, int state)
    {
        CDC screen;
        CDC memory;
        memory.CreateCompatibleDC(&screen);
        CBitmap target;
        target.CreateBitmap(10, 8, 1, 32, nullptr);
        CBitmap* previous = memory.SelectObject(&target);
        // A colour that no state has, so a pixel left at (9, 9, 9) means nothing was drawn.
        memory.FillSolidRect(0, 0, 10, 8, RGB(9, 9, 9));
        image.DrawPng(&memory, CRect(0, 0, 10, 8), state);
        const COLORREF colour = memory.GetPixel(5, 4);
        // The target is destroyed before the memory DC, and a bitmap must not be deleted while it
        // is still selected.
        memory.SelectObject(previous);
        return colour;
    }

    std::filesystem::path folder;
    std::unique_ptr<pxr9::core::ScopedAppDir> appDir;
};

TEST_F(ImageObjTest, DrawsTheChosenStateOfAResource)
{
    CImageObj image;
    ASSERT_TRUE(image.SetImage(640u, 3, CImageObj::kStacked, L"png"));
    EXPECT_EQ(image.GetStateSize(), CSize(10, 8));
    EXPECT_EQ(Drawn(image, 0), RGB(255, 0, 0));
    EXPECT_EQ(Drawn(image, 2), RGB(0, 0, 255));
    EXPECT_EQ(Drawn(image, 7), RGB(0, 0, 255)) << "a state beyond the count draws the last";
}

TEST_F(ImageObjTest, MissingPictureDrawsNothing)
{
    CImageObj image;
    // SetUp writes only 640.png, so id 641 has no file.
    EXPECT_FALSE(image.SetImage(641u, 3, CImageObj::kStacked, L"png"));
    EXPECT_EQ(Drawn(image, 0), RGB(9, 9, 9));
}

} // namespace
