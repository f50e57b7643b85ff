// The chart page's price panel draws its buttons' hover and pressed rows from the state bitmap of
// the user's style from the moment it is built (a page built without a saved layout never receives
// a theme change): the light rows in the white style, the dark rows in the dark one.

#include "charts/intraday/tests/TickListFixture.h"

#include "charts/intraday/PriceWnd.h"

#include <QImage>
#include <QString>

namespace pxr9::intraday::testing {
namespace {

class PricePanelSkin : public TickListFixture
{
protected:
    void SetUp() override
    {
        TickListFixture::SetUp();
        if (HasFatalFailure())
            return;
        std::filesystem::copy(pxr9::testing::SourceDir() / "resources" / "img" / "res", sandbox.Path("img/res"),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
    }

    // The colour inside the border of a state row of a state bitmap (row 1 hover, row 2 pressed).
    [[nodiscard]] COLORREF StateFace(UINT bitmap, int row) const
    {
        const QImage picture(
            QString::fromStdString(sandbox.Path("img/res/" + std::to_string(bitmap) + ".png").string()));
        return pxr9::ui::testing::PixelAt(picture, 3, row * CPriceWnd::kRowHeight + CPriceWnd::kRowHeight / 2);
    }

    // The colour painted inside the border of a button, beside its caption.
    [[nodiscard]] COLORREF ButtonFace(const QImage& picture, const CPriceButton& button)
    {
        const CPoint origin = screen.GetNodeOrigin(const_cast<CPriceButton*>(&button));
        return pxr9::ui::testing::PixelAt(picture, origin.x + 3, origin.y + CPriceWnd::kRowHeight / 2);
    }
};

TEST_F(PricePanelSkin, NewPanelsHoverAndPressedRowsAreTheStylesBitmap)
{
    struct Case
    {
        const char* name;
        int theme;
        UINT bitmap;
    };
    for (const Case& style :
         {Case{"dark", CColorManager::kDarkTheme, 442}, Case{"white", CColorManager::kLightTheme, 580}}) {
        SCOPED_TRACE(style.name);
        ApplyTheme(style.theme);
        CPriceWnd& panel = AddShown<CPriceWnd>(CRect(0, 0, 240, 220));
        panel.SetActive(TRUE);
        panel.SetCode(kForex);
        auto& hovered = const_cast<CPriceButton&>(panel.SellButton(1));
        auto& pressed = const_cast<CPriceButton&>(panel.BuyButton(1));
        hovered.OnMouseEnter();
        pressed.OnMouseEnter();
        pressed.OnLButtonDown(3, 3);
        const QImage picture = Paint();
        EXPECT_EQ(ButtonFace(picture, hovered), StateFace(style.bitmap, 1)) << "the hovered sell price";
        EXPECT_EQ(ButtonFace(picture, pressed), StateFace(style.bitmap, 2)) << "the pressed buy price";
    }
}

} // namespace
} // namespace pxr9::intraday::testing
