// Cursors: ClipCursor holds the pointer inside its rectangle whatever the mouse does (the windows
// see the point inside; freeing it lets the pointer go), and cursor files give pictures.

#include "platform/gui/Cursor.h"

#include "platform/gui/MessagePump.h"
#include "platform/gui/Wnd.h"
#include "platform/gui/tests/WindowTestSupport.h"
#include "testsupport/SourceTree.h"

#include <QCursor>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QString>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

using pxr9::gui::MessagePump;
using pxr9::gui::test::RecordingWnd;
using pxr9::gui::test::SendMouse;

class ClipCursorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(window.CreateEx(0, nullptr, L"clip", WS_POPUP | WS_VISIBLE, CRect(100, 100, 500, 400), nullptr, 0));
        MessagePump::ProcessPending();
        ASSERT_NE(window.GetWidget(), nullptr);
    }
    void TearDown() override { ClipCursor(nullptr); }

    // The client point of the last mouse move the window saw.
    CPoint LastMove() const
    {
        const auto moves = window.Of(WM_MOUSEMOVE);
        return moves.empty() ? CPoint(-1, -1)
                             : CPoint(GET_X_LPARAM(moves.back().lParam), GET_Y_LPARAM(moves.back().lParam));
    }

    RecordingWnd window;
    // Client (50, 40) to (150, 120) of the window, on the screen.
    const CRect held{150, 140, 250, 220};
};

TEST_F(ClipCursorTest, MovesOutsideTheRectangleComeBackToItsNearestPoint)
{
    struct Case
    {
        const char* name;
        QPoint to;      // client point the mouse goes to
        CPoint arrives; // client point the window sees
    };
    const Case cases[] = {
        {"inside stays", QPoint(60, 50), CPoint(60, 50)},
        {"left of it", QPoint(10, 60), CPoint(50, 60)},
        {"below and right", QPoint(300, 250), CPoint(149, 119)},
        {"on the excluded right edge", QPoint(150, 60), CPoint(149, 60)},
        {"above", QPoint(100, 0), CPoint(100, 40)},
    };
    SetCursorPos(200, 180);
    ASSERT_TRUE(ClipCursor(&held));
    CRect clip;
    ASSERT_TRUE(GetClipCursor(&clip));
    EXPECT_EQ(clip, held);
    for (const Case& c : cases) {
        SendMouse(window.GetWidget(), QEvent::MouseMove, c.to, Qt::NoButton, Qt::NoButton);
        EXPECT_EQ(LastMove(), c.arrives) << c.name;
        CPoint pointer;
        GetCursorPos(&pointer);
        EXPECT_EQ(pointer, CPoint(c.arrives.x + 100, c.arrives.y + 100)) << c.name;
    }
    // A button press outside lands inside too.
    SendMouse(window.GetWidget(), QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton, Qt::LeftButton);
    const auto presses = window.Of(WM_LBUTTONDOWN);
    ASSERT_FALSE(presses.empty());
    EXPECT_EQ(CPoint(GET_X_LPARAM(presses.back().lParam), GET_Y_LPARAM(presses.back().lParam)), CPoint(50, 40));
    SendMouse(window.GetWidget(), QEvent::MouseButtonRelease, QPoint(5, 5), Qt::LeftButton, Qt::NoButton);
}

TEST_F(ClipCursorTest, SetCursorPosStaysInsideAndFreeingLetsThePointerGo)
{
    ASSERT_TRUE(ClipCursor(&held));
    SetCursorPos(10, 10);
    CPoint pointer;
    GetCursorPos(&pointer);
    EXPECT_EQ(pointer, CPoint(150, 140));

    ClipCursor(nullptr);
    CRect clip;
    EXPECT_FALSE(GetClipCursor(&clip));
    SetCursorPos(10, 10);
    GetCursorPos(&pointer);
    EXPECT_EQ(pointer, CPoint(10, 10));
    SendMouse(window.GetWidget(), QEvent::MouseMove, QPoint(300, 250), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(LastMove(), CPoint(300, 250));

    // An empty rectangle holds nothing.
    const CRect empty(150, 140, 150, 220);
    ClipCursor(&empty);
    EXPECT_FALSE(GetClipCursor(&clip));
}

TEST_F(ClipCursorTest, APointerOutsideWhenTheHoldStartsIsBroughtInByItsNextMove)
{
    SetCursorPos(600, 600);
    ASSERT_TRUE(ClipCursor(&held));
    CPoint pointer;
    GetCursorPos(&pointer);
    EXPECT_EQ(pointer, CPoint(600, 600)) << "the call itself moves nothing";
    SendMouse(window.GetWidget(), QEvent::MouseMove, QPoint(390, 290), Qt::NoButton, Qt::NoButton);
    GetCursorPos(&pointer);
    EXPECT_EQ(pointer, CPoint(249, 219));
    EXPECT_EQ(LastMove(), CPoint(149, 119));
}

// A cursor file gives its picture and hot spot; a missing or foreign file gives no cursor.
// SetCursor shapes the window under the pointer; the window is looked up once per pointer position,
// so a move to another window, or the window's end, is followed.
TEST(SetCursorShape, FollowsThePointerFromWindowToWindowAndForgetsAWindowThatIsGone)
{
    RecordingWnd left;
    auto right = std::make_unique<RecordingWnd>();
    ASSERT_TRUE(left.CreateEx(0, nullptr, L"left", WS_POPUP | WS_VISIBLE, CRect(100, 100, 300, 300), nullptr, 0));
    ASSERT_TRUE(right->CreateEx(0, nullptr, L"right", WS_POPUP | WS_VISIBLE, CRect(400, 100, 600, 300), nullptr, 0));
    MessagePump::ProcessPending();
    const auto shape = [](const CWnd& window) { return window.GetWidget()->cursor().shape(); };

    SetCursorPos(150, 150);
    SetCursor(LoadCursor(nullptr, IDC_WAIT));
    SetCursor(LoadCursor(nullptr, IDC_SIZEWE));
    EXPECT_EQ(shape(left), Qt::SizeHorCursor) << "the same position, the same window";

    SetCursorPos(450, 150);
    SetCursor(LoadCursor(nullptr, IDC_HAND));
    EXPECT_EQ(shape(*right), Qt::PointingHandCursor);
    EXPECT_EQ(shape(left), Qt::SizeHorCursor) << "the window the pointer left keeps its shape";

    right.reset();
    SetCursor(LoadCursor(nullptr, IDC_WAIT)); // the window under the pointer is gone
    EXPECT_EQ(shape(left), Qt::SizeHorCursor);
    SetCursorPos(160, 160);
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    EXPECT_EQ(shape(left), Qt::ArrowCursor);
}

TEST(CursorFile, LoadsThePictureAndHotSpotOnceAndRefusesOtherFiles)
{
    const std::filesystem::path source = pxr9::testing::SourceDir();
    const CString folder = CString(QString::fromStdString(source.string()).toStdWString().c_str()) + L"/resources/";
    const HCURSOR draw = LoadCursorFromFileW(folder + L"cursor/hdraw.cur");
    ASSERT_NE(draw, nullptr);
    EXPECT_EQ(LoadCursorFromFileW(folder + L"cursor/hdraw.cur"), draw) << "one handle a file";
    const QCursor cursor = pxr9::gui::detail::QtCursorOf(draw);
    EXPECT_EQ(cursor.shape(), Qt::BitmapCursor);
    EXPECT_EQ(cursor.pixmap().size(), QSize(32, 32));
    EXPECT_EQ(cursor.hotSpot(), QPoint(15, 15));
    const HCURSOR hover = LoadCursorFromFileW(folder + L"cursor/hover.cur");
    ASSERT_NE(hover, nullptr);
    EXPECT_NE(hover, draw);
    EXPECT_EQ(pxr9::gui::detail::QtCursorOf(hover).hotSpot(), QPoint(0, 0));

    // The five drawing cursors on a dark and a light ground, four times enlarged, to look at.
    QImage strip(5 * 40 * 4, 2 * 40 * 4, QImage::Format_RGB32);
    QPainter painter(&strip);
    painter.fillRect(0, 0, strip.width(), strip.height() / 2, QColor(26, 26, 26));
    painter.fillRect(0, strip.height() / 2, strip.width(), strip.height() / 2, QColor(251, 251, 251));
    int column = 0;
    for (const wchar_t* name : {L"hdraw.cur", L"hover.cur", L"hmove.cur", L"hselect.cur", L"herase.cur"}) {
        const HCURSOR each = LoadCursorFromFileW(folder + L"cursor/" + name);
        ASSERT_NE(each, nullptr) << CString(name).ToUtf8();
        const QPixmap picture = pxr9::gui::detail::QtCursorOf(each).pixmap().scaled(128, 128);
        painter.drawPixmap(column * 160 + 16, 16, picture);
        painter.drawPixmap(column * 160 + 16, 176, picture);
        ++column;
    }
    painter.end();
    const std::filesystem::path pictures = pxr9::testing::PictureFolder("cursors");
    EXPECT_TRUE(strip.save(QString::fromStdString((pictures / "drawing-cursors.png").string())));

    EXPECT_EQ(LoadCursorFromFileW(folder + L"cursor/missing.cur"), nullptr);
    EXPECT_EQ(LoadCursorFromFileW(folder + L"config/gamename.xml"), nullptr) << "no cursor file";
    EXPECT_EQ(pxr9::gui::detail::QtCursorOf(LoadCursor(nullptr, IDC_HAND)).shape(), Qt::PointingHandCursor);
}

} // namespace
