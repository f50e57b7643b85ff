// End-to-end on a real X server: the title strip's maximise/restore button of PXR9 against pxr9-sim.
// After the login the maximised frame's button shows the restore picture; once the window menu or
// the window manager has restored the frame it shows the maximise picture, and the restore picture
// again once the frame is maximised again. The pictures are the program's own files.

#include "app/tests/TerminalOnXServer.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace pxr9::app::testing {
namespace {

// The maximise/restore button lies 26 to 51 pixels left of the frame's right edge, over the title
// bar's full height; the title bar's height.
constexpr int kButtonFromRight = 51;
constexpr int kButtonWidth = 25;
constexpr int kTitleHeight = 32;
// The window menu's spot at the logo's left edge.
const QPoint kWindowMenuSpot(10, 16);
// The state pictures of a button picture are this tall, stacked top to bottom.
constexpr int kStatePictureHeight = 25;

// The picture resources of the button: restore and maximise in the dark and the light theme.
struct ButtonPictures
{
    int restore;
    int maximise;
};
constexpr ButtonPictures kDark{5671, 5669};
constexpr ButtonPictures kLight{665, 667};

class CaptionButtonOnXServer : public TerminalOnXServer
{
protected:
    // The button's part of the frame's picture once painted (two grabs alike).
    [[nodiscard]] QImage ButtonPicture(const std::string& frame)
    {
        const int width = display.Geometry(frame).width();
        return SettledPicture(frame, QRect(width - kButtonFromRight, 0, kButtonWidth, kTitleHeight));
    }

    // Whether the button's picture shows the normal state of the resource's picture drawn over the
    // button's face (its top-left pixel), at some height inside the button.
    [[nodiscard]] bool Shows(const QImage& button, int resource) const
    {
        const QImage file(
            QString::fromStdString(sandbox.TerminalFolder() + "img/png/" + std::to_string(resource) + ".png"));
        if (file.isNull() || button.isNull() || file.width() != button.width())
            return false;
        const QImage state = file.copy(0, 0, file.width(), kStatePictureHeight).convertToFormat(QImage::Format_ARGB32);
        const QColor face = button.pixelColor(0, 0);
        for (int top = 0; top + state.height() <= button.height(); ++top) {
            if (Matches(button, state, face, top))
                return true;
        }
        return false;
    }

    // Waits until the frame is maximised (it fills the screen) or restored (it does not); whether it is.
    [[nodiscard]] bool WaitUntilMaximised(const std::string& frame, bool maximised)
    {
        const QSize screen = display.Grab().size();
        for (const pxr9::testing::Deadline deadline(pxr9::testing::kScreenChangeLimitMs); !deadline.Passed();) {
            if ((display.Geometry(frame).size() == screen) == maximised)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        ADD_FAILURE() << "the frame's size: " << display.Geometry(frame).width() << " x "
                      << display.Geometry(frame).height() << ", the screen's: " << screen.width() << " x "
                      << screen.height();
        return false;
    }

    // Chooses an item of the frame's window menu, opened at the logo's left edge: Down `downs`
    // times from the top (disabled items are passed over), then Return.
    void ChooseFromWindowMenu(const std::string& frame, int downs)
    {
        ASSERT_TRUE(ActForPopup([&] { display.ClickIn(frame, kWindowMenuSpot.x(), kWindowMenuSpot.y()); }))
            << "no window menu";
        for (int down = 0; down < downs; ++down)
            display.Key("Down");
        display.Key("Return");
    }

    // Chooses an item of the window manager's own menu of the active window (Alt+Space) by its key,
    // once the menu shows (a key pressed before would reach the terminal); false when it never did.
    [[nodiscard]] bool ChooseFromWindowManagerMenu(const std::string& key)
    {
        // The menu is a window without a name or class: whatever window is new on the screen.
        const std::vector<std::string> before = display.FindWindows("");
        display.Key("alt+space");
        constexpr int pollMs = 50;
        for (const pxr9::testing::Deadline deadline(pxr9::testing::kScreenChangeLimitMs); !deadline.Passed();) {
            for (const std::string& shown : display.FindWindows("")) {
                if (std::find(before.begin(), before.end(), shown) == before.end()) {
                    display.Key(key);
                    return true;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(pollMs));
        }
        return false;
    }

private:
    // The state picture over the face, each channel within 2 of the button's pixel at `top`.
    static bool Matches(const QImage& button, const QImage& state, const QColor& face, int top)
    {
        for (int y = 0; y < state.height(); ++y) {
            for (int x = 0; x < state.width(); ++x) {
                const QColor ink = state.pixelColor(x, y);
                const QColor shown = button.pixelColor(x, top + y);
                const auto blend = [&ink](int over, int under) {
                    return (over * ink.alpha() + under * (255 - ink.alpha())) / 255;
                };
                if (std::abs(shown.red() - blend(ink.red(), face.red())) > 2 ||
                    std::abs(shown.green() - blend(ink.green(), face.green())) > 2 ||
                    std::abs(shown.blue() - blend(ink.blue(), face.blue())) > 2)
                    return false;
            }
        }
        return true;
    }
};

TEST_F(CaptionButtonOnXServer, TheMaximiseButtonShowsThePictureOfTheFramesState)
{
    const std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    ASSERT_TRUE(WaitUntilMaximised(frame, true)) << "the frame is shown maximised after the login";
    // The pointer rests away from the title strip: the button shows its normal state.
    display.MoveTo(frame, 400, 400);

    // The theme the login chose: the picture of one of them shows.
    const QImage afterLogin = ButtonPicture(frame);
    const ButtonPictures theme =
        Shows(afterLogin, kLight.restore) || Shows(afterLogin, kLight.maximise) ? kLight : kDark;
    EXPECT_TRUE(Shows(afterLogin, theme.restore)) << "the maximised frame's button offers to restore";
    EXPECT_FALSE(Shows(afterLogin, theme.maximise));

    // The window menu's Restore (its first item while the frame is maximised).
    ChooseFromWindowMenu(frame, 1);
    ASSERT_TRUE(WaitUntilMaximised(frame, false)) << "the window menu restored the frame";
    display.MoveTo(frame, 400, 300);
    const QImage restored = ButtonPicture(frame);
    EXPECT_TRUE(Shows(restored, theme.maximise)) << "the restored frame's button offers to maximise";
    EXPECT_FALSE(Shows(restored, theme.restore));

    // The window menu's Maximize (Restore is disabled; Minimize comes first).
    ChooseFromWindowMenu(frame, 2);
    ASSERT_TRUE(WaitUntilMaximised(frame, true)) << "the window menu maximised the frame";
    display.MoveTo(frame, 400, 400);
    EXPECT_TRUE(Shows(ButtonPicture(frame), theme.restore)) << "maximised again by the window menu";

    // The window manager's own window menu restores the frame ("R_estore") and maximises it again
    // ("Ma_ximize").
    ASSERT_TRUE(WaitUntilActive(frame)) << "the window menu's choice leaves the frame active";
    ASSERT_TRUE(ChooseFromWindowManagerMenu("e")) << "no window manager's menu";
    ASSERT_TRUE(WaitUntilMaximised(frame, false)) << "the window manager restored the frame";
    display.MoveTo(frame, 400, 300);
    const QImage byWindowManager = ButtonPicture(frame);
    EXPECT_TRUE(Shows(byWindowManager, theme.maximise)) << "restored by the window manager";
    EXPECT_FALSE(Shows(byWindowManager, theme.restore));
    ASSERT_TRUE(ChooseFromWindowManagerMenu("x")) << "no window manager's menu";
    ASSERT_TRUE(WaitUntilMaximised(frame, true)) << "the window manager maximised the frame";
    display.MoveTo(frame, 400, 400);
    EXPECT_TRUE(Shows(ButtonPicture(frame), theme.restore)) << "maximised by the window manager";
}

} // namespace
} // namespace pxr9::app::testing
