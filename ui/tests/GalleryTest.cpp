// Paints every control and dialog of the toolkit in both themes and writes the pictures to
// gallery/ beside the test program (the build folder), for a person to look at: ui-dark.png and
// ui-light.png, or ui-dark@2x.png and ui-light@2x.png when the display has two device pixels to a
// pixel (QT_SCALE_FACTOR=2). It checks that each picture was written, is not blank and has the
// display's density.

#include "foundation/ColorManager.h"
#include "testsupport/SourceTree.h"
#include "platform/gui/Bitmap.h"
#include "ui/StandardControlTheme.h"
#include "ui/tests/GalleryScene.h"

#include <QGuiApplication>
#include <QImage>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using pxr9::ui::testing::GalleryPalette;

TEST(Gallery, WritesEveryControlInBothThemes)
{
    const std::filesystem::path folder = pxr9::testing::PictureFolder("gallery");
    const qreal ratio = qGuiApp->devicePixelRatio();
    const std::string suffix = ratio >= 2.0 ? "@2x.png" : ".png";
    for (const auto& [theme, palette] :
         {std::pair<int, const GalleryPalette*>{CColorManager::kDarkTheme, &pxr9::ui::testing::DarkGalleryPalette()},
          std::pair<int, const GalleryPalette*>{CColorManager::kLightTheme,
                                                &pxr9::ui::testing::LightGalleryPalette()}}) {
        CColorManager::GetInstance()->SetTheme(theme);
        ApplyThemeToStandardControls();
        const QImage picture = pxr9::ui::testing::PaintGallery(*palette);
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(picture.devicePixelRatio(), ratio);
        EXPECT_EQ(picture.width(), qRound(1280 * ratio));
        const std::string path =
            (folder / ((theme == CColorManager::kDarkTheme ? "ui-dark" : "ui-light") + suffix)).string();
        EXPECT_TRUE(picture.save(QString::fromStdString(path)));
        EXPECT_NE(picture.pixel(40, 40), picture.pixel(picture.width() / 2, picture.height() / 3)) << "a blank picture";
    }
    CColorManager::GetInstance()->SetTheme(CColorManager::kDarkTheme);
    ApplyThemeToStandardControls();
}

TEST(Gallery, ArtworkMatchesTheDisplaysDensity)
{
    const qreal ratio = qGuiApp->devicePixelRatio();
    CBitmap artwork;
    ASSERT_TRUE(artwork.LoadBitmap(497));
    BITMAP pixels{};
    ASSERT_GT(artwork.GetObject(sizeof(pixels), &pixels), 0);
    EXPECT_EQ(artwork.GetSize(), CSize(24, 80)) << "the same size on screen";
    EXPECT_EQ(pixels.bmWidth, qRound(24 * ratio)) << "the \"@2x\" picture on a dense display";
}

} // namespace
