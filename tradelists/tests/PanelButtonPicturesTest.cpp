// The positions panel's action buttons wear their pictures in both themes: the order buttons and
// the close-mode button the yellow face, the close-range button the blue one, the expand button
// the dark button background; every caption reads on its face.

#include "tradelists/tests/PanelBookScene.h"

#include "foundation/ColorManager.h"
#include "foundation/ReadableColour.h"
#include "platform/gui/Screenshot.h"
#include "testsupport/SourceTree.h"
#include "testsupport/ProgramTheme.h"

#include <QColor>
#include <QImage>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace pxr9::tradelists {
namespace {

constexpr double kReadable = foundation::kTextContrast;

int Distance(const QColor& a, const QColor& b)
{
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

COLORREF ToColorRef(const QColor& colour)
{
    return RGB(colour.red(), colour.green(), colour.blue());
}

class PanelButtonPictures : public testing::PanelBookScene
{
protected:
    PanelButtonPictures() : PanelBookScene(1, 1) {}

    void SetUp() override
    {
        PanelBookScene::SetUp();
        if (HasFatalFailure())
            return;
        // The close-range button shows while a click on a price closes at once.
        CTradeData::GetInstance()->m_tradeSettings.closeMode = 1;
        Panel().ApplyCloseMode();
    }
    void TearDown() override
    {
        CTradeData::GetInstance()->m_tradeSettings.closeMode = 0;
        pxr9::testing::UseProgramTheme(CColorManager::kDarkTheme);
        PanelBookScene::TearDown();
    }

    static std::filesystem::path Picture(const std::string& name)
    {
        return pxr9::testing::SourceDir() / "resources/img" / name;
    }

    // The window as it shows in the theme, on its tab.
    QImage Face(int theme, int tab, CWnd& button)
    {
        pxr9::testing::UseProgramTheme(theme);
        windows.ApplySkin();
        Panel().SelectTab(tab);
        gui::MessagePump::ProcessPending();
        EXPECT_TRUE(button.IsWindowVisible());
        button.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        return gui::GrabWindow(button);
    }

    // The pixel of a box (in logical pixels) that stands out most from the face: a caption's ink.
    static QColor Ink(const QImage& face, const CRect& box, const QColor& ground)
    {
        const qreal ratio = face.devicePixelRatio();
        QColor ink = ground;
        for (int y = static_cast<int>(box.top * ratio); y < static_cast<int>(box.bottom * ratio); ++y)
            for (int x = static_cast<int>(box.left * ratio); x < static_cast<int>(box.right * ratio); ++x)
                if (Distance(face.pixelColor(x, y), ground) > Distance(ink, ground))
                    ink = face.pixelColor(x, y);
        return ink;
    }

    static QColor At(const QImage& face, int x, int y)
    {
        const qreal ratio = face.devicePixelRatio();
        return face.pixelColor(static_cast<int>(x * ratio), static_cast<int>(y * ratio));
    }
};

TEST_F(PanelButtonPictures, TheOrderAndCloseModeButtonsShowTheirPicturesUnderReadableCaptions)
{
    struct Case
    {
        const char* name;
        int tab;
        CPngButtonEx& (CDlgIndent::*button)();
        const char* picture;
    };
    const Case cases[] = {
        {"modify order", CDlgIndent::kOrdersTab, &CDlgIndent::ModifyOrderButton, "button-yellow.png"},
        {"cancel order", CDlgIndent::kOrdersTab, &CDlgIndent::CancelOrderButton, "button-yellow.png"},
        {"close mode", CDlgIndent::kPositionsTab, &CDlgIndent::CloseModeButton, "button-yellow.png"},
        {"close range", CDlgIndent::kPositionsTab, &CDlgIndent::CloseRangeButton, "button-blue.png"},
    };
    for (const int theme : {CColorManager::kDarkTheme, CColorManager::kLightTheme}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (theme == CColorManager::kLightTheme ? ", light" : ", dark"));
            const QImage picture(QString::fromStdString(Picture(c.picture).string()));
            ASSERT_FALSE(picture.isNull());
            CPngButtonEx& button = (Panel().*c.button)();
            const QImage face = Face(theme, c.tab, button);
            ASSERT_FALSE(face.isNull());
            CRect client;
            button.GetClientRect(&client);
            ASSERT_EQ(picture.width(), client.Width()) << "the picture fits the button";
            ASSERT_EQ(picture.height(), 2 * client.Height()) << "two states stacked";
            // Above the caption: the picture's frame and face.
            EXPECT_EQ(picture.pixelColor(4, 0), At(face, 4, 0)) << "the frame";
            EXPECT_EQ(picture.pixelColor(4, 1), At(face, 4, 1)) << "the face";
            const QColor ground = picture.pixelColor(4, 1);
            CRect inside = client;
            inside.DeflateRect(2, 2);
            const QColor ink = Ink(face, inside, ground);
            EXPECT_GE(foundation::ContrastRatio(ToColorRef(ink), ToColorRef(ground)), kReadable)
                << "the caption reads on the face";
        }
    }
}

TEST_F(PanelButtonPictures, TheExpandButtonShowsTheDarkButtonBackgroundUnderAWhiteCaption)
{
    const QImage background(QString::fromStdString(Picture("res/507.png").string()));
    ASSERT_FALSE(background.isNull());
    const int stateHeight = background.height() / 4;
    for (const int theme : {CColorManager::kDarkTheme, CColorManager::kLightTheme}) {
        SCOPED_TRACE(theme == CColorManager::kLightTheme ? "light" : "dark");
        CSkinButton& button = Panel().ExpandButton();
        const QImage face = Face(theme, CDlgIndent::kPositionsTab, button);
        ASSERT_FALSE(face.isNull());
        CRect client;
        button.GetClientRect(&client);
        const int middle = client.Height() / 2;
        // The background's normal state, stretched to the button with its edges kept.
        EXPECT_EQ(background.pixelColor(0, stateHeight / 2), At(face, 0, middle)) << "the left edge";
        EXPECT_EQ(background.pixelColor(background.width() / 2, 0), At(face, client.Width() / 2, 0)) << "the top edge";
        // Inside the left edge, beside the caption running down the middle.
        const QColor ground = background.pixelColor(3, stateHeight / 2);
        EXPECT_LE(Distance(ground, At(face, 3, middle)), 4) << "the face";
        CRect inside = client;
        inside.DeflateRect(2, 2);
        const QColor ink = Ink(face, inside, ground);
        EXPECT_LE(Distance(ink, QColor(255, 255, 255)), 20) << "a white caption";
    }
}

} // namespace
} // namespace pxr9::tradelists
