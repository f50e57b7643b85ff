/*
 * Checks the vertical scroll bar that a window with WS_VSCROLL shows inside its own widget. The
 * tests set range, page and position through SetScrollInfo, then drive the QScrollBar as a user
 * would and read back the recorded WM_VSCROLL messages, the stored position and the client width.
 * They hold the window to one rule: the bar reports, and the program moves the position.
 */
#include "platform/gui/Wnd.h"

#include "platform/gui/MessagePump.h"
#include "platform/gui/tests/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleFactory>

namespace {

using pxr9::gui::test::RecordingWnd;

struct ScrollingWindow : ::testing::Test
{
    RecordingWnd window;
    void SetUp() override
    {
        window.CreateEx(0, nullptr, L"scrolling", WS_POPUP | WS_VISIBLE | WS_VSCROLL, CRect(0, 0, 300, 200), nullptr,
                        0);
        // Handles what creation left in the queue, so that each test starts from a settled window.
        pxr9::gui::MessagePump::ProcessPending();
    }
    // Looks the bar up at each call and gives null when the widget has none, so assert it before
    // the first use.
    [[nodiscard]] QScrollBar* Bar() const { return window.GetWidget()->findChild<QScrollBar*>(); }
    void SetRows(int rows, int page, int position)
    {
        // The range includes both ends: 100 rows run from 0 to 99.
        SCROLLINFO info{
            sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, rows - 1, static_cast<UINT>(page), position, 0};
        window.SetScrollInfo(SB_VERT, &info);
    }
    // The low word of wParam holds the scroll code and the high word the thumb position.
    [[nodiscard]] std::vector<std::pair<UINT, UINT>> Scrolls() const
    {
        std::vector<std::pair<UINT, UINT>> scrolls;
        for (const auto& item : window.Of(WM_VSCROLL)) {
            scrolls.emplace_back(LOWORD(item.wParam), HIWORD(item.wParam));
        }
        return scrolls;
    }
};

TEST_F(ScrollingWindow, PositionIsHeldWhereTheLastPageEnds)
{
    SetRows(100, 10, 95);
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(window.GetScrollInfo(SB_VERT, &info));
    EXPECT_EQ(info.nMin, 0);
    EXPECT_EQ(info.nMax, 99);
    EXPECT_EQ(info.nPage, 10u);
    // The last page starts at 99 - 10 + 1 = 90, so the 95 asked for is held there.
    EXPECT_EQ(info.nPos, 90);
    // SetScrollPos returns the position before the call; the -5 itself is raised to 0.
    EXPECT_EQ(window.SetScrollPos(SB_VERT, -5), 90);
    EXPECT_EQ(window.GetScrollPos(SB_VERT), 0);
}

TEST_F(ScrollingWindow, TheBarTakesItsWidthFromTheClientAreaOnlyWhileItIsNeeded)
{
    CRect client;
    window.GetClientRect(&client);
    EXPECT_EQ(client.Width(), 300) << "nothing to scroll yet";
    SetRows(100, 10, 0);
    window.GetClientRect(&client);
    ASSERT_NE(Bar(), nullptr);
    EXPECT_TRUE(Bar()->isVisibleTo(window.GetWidget()));
    EXPECT_EQ(client.Width(), 300 - Bar()->sizeHint().width());
    // The window also hears of its narrower client area through WM_SIZE; the height stays 200.
    EXPECT_EQ(window.Of(WM_SIZE).back().lParam, MAKELPARAM(static_cast<WORD>(client.Width()), 200));

    SetRows(5, 10, 0);
    window.GetClientRect(&client);
    EXPECT_EQ(client.Width(), 300) << "everything fits: the bar goes";
    EXPECT_FALSE(Bar()->isVisibleTo(window.GetWidget()));
}

// A style whose scroll bars are 40 pixels thick.
class ThickBarStyle final : public QProxyStyle
{
public:
    // The proxy takes ownership of the Fusion style and passes on every metric but the bar's
    // thickness.
    ThickBarStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        return metric == PM_ScrollBarExtent ? 40 : QProxyStyle::pixelMetric(metric, option, widget);
    }
};

TEST_F(ScrollingWindow, TheClientAreaFollowsTheBarsThicknessWhenItsStyleChanges)
{
    // The bar's thickness is kept between client-area reads, as long as the bar keeps its style.
    SetRows(100, 10, 0);
    ASSERT_NE(Bar(), nullptr);
    CRect client;
    window.GetClientRect(&client);
    EXPECT_EQ(client.Width(), 300 - Bar()->sizeHint().width());
    ThickBarStyle thick;
    Bar()->setStyle(&thick);
    ASSERT_EQ(Bar()->sizeHint().width(), 40);
    window.GetClientRect(&client);
    // 300 - 40: a thickness remembered from the old style would fail here.
    EXPECT_EQ(client.Width(), 260);
    // setStyle does not take ownership, so the bar must let go of the local style before it goes
    // out of scope.
    Bar()->setStyle(nullptr);
    window.GetClientRect(&client);
    EXPECT_EQ(client.Width(), 300 - Bar()->sizeHint().width());
}

TEST_F(ScrollingWindow, ClicksOnTheBarAreReportedAndMoveNothingByThemselves)
{
    SetRows(100, 10, 20);
    // triggerAction runs the same slider action as a click on an arrow or in the trough, without
    // needing pixel positions.
    Bar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    Bar()->triggerAction(QAbstractSlider::SliderPageStepSub);
    const auto scrolls = Scrolls();
    ASSERT_EQ(scrolls.size(), 2u);
    EXPECT_EQ(scrolls[0].first, SB_LINEDOWN);
    EXPECT_EQ(scrolls[1].first, SB_PAGEUP);
    EXPECT_EQ(window.GetScrollPos(SB_VERT), 20) << "the window decides where to go";
    EXPECT_EQ(Bar()->value(), 20);
}

TEST_F(ScrollingWindow, DraggingTheThumbTracksThenSetsThePosition)
{
    SetRows(100, 10, 0);
    Bar()->setSliderDown(true);
    Bar()->setSliderPosition(40);
    // The track position is read while the thumb is still held, before any handler has set the
    // position.
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_TRACKPOS, 0, 0, 0, 0, 0};
    window.GetScrollInfo(SB_VERT, &info);
    EXPECT_EQ(info.nTrackPos, 40);
    Bar()->setSliderDown(false);
    const auto scrolls = Scrolls();
    // One message for the movement and two for the release, with SB_ENDSCROLL last.
    ASSERT_EQ(scrolls.size(), 3u);
    EXPECT_EQ(scrolls[0], std::make_pair(SB_THUMBTRACK, 40u));
    EXPECT_EQ(scrolls[1], std::make_pair(SB_THUMBPOSITION, 40u));
    EXPECT_EQ(scrolls[2].first, SB_ENDSCROLL);
}

} // namespace
