// The positions panel between its dock below the main view and its floating window: the dock
// site's requests, the drag out of the dock and back onto the aim band, what is stored for the
// next start, and pictures of the floating window in both themes.

#include "workspace/DragWnd.h"
#include "testsupport/SourceTree.h"
#include "workspace/PaneManager.h"
#include "workspace/PanelDragGeometry.h"

#include "testsupport/WorkspaceTestSupport.h"

#include "foundation/ColorManager.h"
#include "foundation/Config.h"
#include "foundation/DataBase.h"
#include "foundation/UserSetting.h"
#include "foundation/UserUsageHabit.h"
#include "marketdata/State.h"
#include "outside/glossa/TextRes.h"
#include "platform/gui/PaintDC.h"
#include "platform/gui/MessagePump.h"
#include "platform/gui/Screenshot.h"
#include "platform/gui/SystemSettings.h"
#include "trading/session/SessionMessages.h"
#include "testsupport/ProgramTheme.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <functional>

#include <gtest/gtest.h>

namespace pxr9::workspace {
namespace {

// ---- The drag's arithmetic ------------------------------------------------------------------

struct PlacementCase
{
    const char* name;
    CPoint cursor;
    CPoint expectedTopLeft;
};

TEST(PanelDragGeometry, TheDraggedWindowStaysReachableInTheWorkArea)
{
    const CRect workArea(0, 0, 1920, 1040);
    const CRect window(100, 100, 1230, 520); // 1130 x 420
    const CPoint grab(50, 10);
    const PlacementCase cases[] = {
        {"inside: follows the cursor", {600, 300}, {550, 290}},
        {"top 11 above the bottom: kept", {600, 1039}, {550, 1029}},
        {"top 10 above the bottom: 30 above", {600, 1040}, {550, 1010}},
        {"below the bottom: 30 above", {600, 1500}, {550, 1010}},
        {"right edge 10 inside the left edge: 15 inside", {-1070, 300}, {-1115, 290}},
        {"right edge 11 inside the left edge: kept", {-1069, 300}, {-1119, 290}},
        {"left edge 10 before the right edge: 15 inside", {1960, 300}, {1905, 290}},
        {"above the top: not held", {600, -200}, {550, -210}},
    };
    for (const PlacementCase& test : cases) {
        const CRect placed = PlaceDraggedWindow(window, test.cursor, grab, workArea);
        EXPECT_EQ(test.expectedTopLeft.x, placed.left) << test.name;
        EXPECT_EQ(test.expectedTopLeft.y, placed.top) << test.name;
        EXPECT_EQ(window.Width(), placed.Width()) << test.name;
        EXPECT_EQ(window.Height(), placed.Height()) << test.name;
    }
}

TEST(PanelDragGeometry, APressOnTheDockHoldsTheWindowAtTheSameRelativePlace)
{
    EXPECT_EQ(CPoint(565, 210), GrabOffsetFromDock({500, 210}, {1000, 420}, {1130, 420}));
    // Truncated toward zero, never rounded.
    EXPECT_EQ(CPoint(1, 0), GrabOffsetFromDock({1, 1}, {1000, 420}, {1999, 419}));
    // A dock without a size holds the window at its corner instead of dividing by zero.
    EXPECT_EQ(CPoint(0, 0), GrabOffsetFromDock({5, 5}, {0, 0}, {1130, 420}));
}

// The panel's minimum width (1130) is more than a 1024-pixel screen holds: the window still fits.
TEST(PanelDragGeometry, TheFloatingWindowFitsIntoASmallWorkArea)
{
    struct Case
    {
        const char* name;
        CRect window;
        CRect workArea;
        CRect fitted;
    };
    const CRect small(0, 0, 1024, 738);
    const Case cases[] = {
        {"centred on a small screen, wider than it", {-53, 159, 1077, 579}, small, {0, 159, 1024, 579}},
        {"fits already", {100, 100, 900, 500}, small, {100, 100, 900, 500}},
        {"past the right and bottom edges", {500, 600, 1300, 900}, small, {224, 438, 1024, 738}},
        {"above and left of a work area that starts below a top panel",
         {-20, 0, 780, 400},
         {0, 30, 1024, 738},
         {0, 30, 800, 430}},
        {"no work area known", {-53, 159, 1077, 579}, {}, {-53, 159, 1077, 579}},
    };
    for (const Case& test : cases)
        EXPECT_EQ(test.fitted, FitIntoWorkArea(test.window, test.workArea)) << test.name;
    EXPECT_EQ(CSize(1024, 420), ReachableMinimum({1130, 420}, small));
    EXPECT_EQ(CSize(1130, 320), ReachableMinimum({1130, 320}, {0, 0, 1920, 1050}));
    EXPECT_EQ(CSize(1130, 300), ReachableMinimum({1130, 420}, {0, 0, 1920, 300}));
}

TEST(PanelDragGeometry, OnlyAMoveOfMoreThanThreePixelsPullsThePanelOut)
{
    const CPoint press(400, 700);
    EXPECT_FALSE(IsPullOut(press, {403, 703}));
    EXPECT_FALSE(IsPullOut(press, {397, 697}));
    EXPECT_TRUE(IsPullOut(press, {404, 700}));
    EXPECT_TRUE(IsPullOut(press, {400, 696}));
}

// ---- The dock site and the floating window --------------------------------------------------

CPoint Moved(CPoint point, int dx, int dy)
{
    return CPoint(point.x + dx, point.y + dy);
}

// The positions panel as the trading dialog holds it: a title strip (its first window) over the
// lists; it records the place notifications it is sent.
// The panel's title strip as the positions panel paints it: the theme's band colour and the
// panel's title.
class TitleStrip final : public CWnd
{
protected:
    void OnPaint() override
    {
        CPaintDC dc(this);
        CRect client;
        GetClientRect(&client);
        const CColorManager& colours = *CColorManager::GetInstance();
        dc.FillSolidRect(&client, colours.GetColor(91));
        dc.SetTextColor(colours.GetColor(92));
        dc.SetBkMode(TRANSPARENT);
        CRect title(5, 0, 125, client.bottom);
        dc.DrawText(CTextRes::GetInstance()->LoadStringW(13266), &title, DT_VCENTER | DT_SINGLELINE);
    }
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
};

class TestPanel final : public CWnd
{
public:
    void Make(CWnd& dialog)
    {
        ASSERT_TRUE(Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 1200, 400), &dialog, 77));
        ASSERT_TRUE(strip.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 1200, 24), this, 78));
    }
    std::vector<LPARAM> places;
    TitleStrip strip;

protected:
    // The strip spans the panel, as the positions panel keeps it.
    void OnSize(UINT nType, int cx, int cy) override
    {
        CWnd::OnSize(nType, cx, cy);
        if (strip.GetSafeHwnd() != nullptr)
            strip.MoveWindow(0, 0, cx, 24);
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_DATA_NOTIFY && wParam == CPaneManager::kPanelPlaceNotify)
            places.push_back(lParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class PanelDock : public ::testing::Test
{
protected:
    void SetUp() override
    {
        view = sandbox.MakeView(maker);
        ASSERT_NE(nullptr, view);
        view->LoadPageList();
        view->LoadLatestPage();
        ASSERT_TRUE(dialog.CreateEx(0, nullptr, nullptr, WS_POPUP, CRect(0, 0, 1300, 500), nullptr, 0));
        panel.Make(dialog);
        floating.Init(&sandbox.Host(), &view->DockSite());
        floating.Reposition();
        CState::GetInstance()->SetQuoteServerState(CState::kStateLoggedIn);
    }
    void TearDown() override
    {
        pxr9::testing::UseProgramTheme(CColorManager::kDarkTheme);
        CUserUsageHabit::GetInstance()->SetPaneClosed(false);
        CState::GetInstance()->SetQuoteServerState(0);
    }

    CPaneManager& DockSite() { return view->DockSite(); }
    // The request as the trading dialog and the floating window post it, handled.
    void Request(int request, CWnd* with)
    {
        DockSite().PostMessage(WM_TRADEWND_SHOW, static_cast<WPARAM>(request),
                               reinterpret_cast<LPARAM>(with != nullptr ? with->GetSafeHwnd() : nullptr));
        pxr9::gui::MessagePump::ProcessPending();
    }
    // The message as the window layer hands it over: moves carry the held button.
    void Drag(UINT message, CPoint screen, CWnd* target, WPARAM buttons = MK_LBUTTON)
    {
        const MSG msg{target->GetSafeHwnd(), message, buttons, 0, 0, screen};
        EXPECT_EQ(1, floating.HandleDragMessage(&msg, &panel.strip));
        pxr9::gui::MessagePump::ProcessPending();
    }
    // A click of the mouse in the middle of the window, as the user makes it.
    static void Click(CWnd& window)
    {
        QWidget* widget = window.GetWidget();
        ASSERT_NE(nullptr, widget);
        const QPointF centre(widget->width() / 2.0, widget->height() / 2.0);
        QMouseEvent press(QEvent::MouseButtonPress, centre, widget->mapToGlobal(centre), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(widget, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, centre, widget->mapToGlobal(centre), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &release);
        pxr9::gui::MessagePump::ProcessPending();
    }
    [[nodiscard]] int BandHeight() const { return view->BottomBandRect().Height() - 1; }

    testing::WorkspaceSandbox sandbox;
    testing::TestContentMaker maker;
    std::unique_ptr<CMainView> view;
    CWnd dialog;
    TestPanel panel;
    CDragWnd floating;
};

TEST_F(PanelDock, DockingOpensABandBelowThePageSizedByTheCompactDisplay)
{
    for (const int compact : {1, 0}) {
        Request(CPaneManager::kClosed, nullptr);
        DockSite().SetCompact(compact);
        panel.places.clear();
        Request(CPaneManager::kDocked, &panel);
        ASSERT_EQ(&panel, DockSite().DockedPanel());
        EXPECT_EQ(compact != 0 ? 220 : 420, BandHeight()) << compact;
        EXPECT_TRUE(DockSite().IsWindowVisible());
        EXPECT_EQ(&DockSite(), panel.GetParent());
        CRect site;
        CRect held;
        DockSite().GetClientRect(&site);
        panel.GetWindowRect(&held);
        EXPECT_EQ(site.Width(), held.Width());
        EXPECT_EQ(site.Height(), held.Height());
        EXPECT_EQ(std::vector<LPARAM>{CPaneManager::kDocked}, panel.places);
        // The pages give the band its room: no pane reaches into it.
        EXPECT_LE(view->Root()->m_rcNode.bottom, view->BottomBandRect().top + 1);
    }
}

// The band's top edge, dragged with the mouse on the strip just above it, sets the band's height
// when the button is released: the page keeps at least 100 pixels, the band at least 11.
TEST_F(PanelDock, DraggingTheBandsTopEdgeResizesTheBandWithinItsLimits)
{
    DockSite().SetCompact(1);
    Request(CPaneManager::kDocked, &panel);
    ASSERT_EQ(220, BandHeight());
    CRect client;
    view->GetClientRect(&client);
    const auto mouse = [&](UINT message, int y) {
        view->SendMessage(message, MK_LBUTTON, MAKELPARAM(client.CenterPoint().x, y));
    };
    const auto drag = [&](int from, int to) {
        mouse(WM_MOUSEMOVE, from);
        mouse(WM_LBUTTONDOWN, from);
        mouse(WM_MOUSEMOVE, to);
        mouse(WM_LBUTTONUP, to);
    };
    const CRect strip = view->EdgeStrip(1);
    EXPECT_EQ(CRect(3, client.bottom - 1 - 220 - 2, client.right - 3, client.bottom - 1 - 220), strip);

    mouse(WM_MOUSEMOVE, strip.top + 1);
    mouse(WM_LBUTTONDOWN, strip.top + 1);
    mouse(WM_MOUSEMOVE, strip.top - 100);
    // While dragging only the tracking line moves.
    ASSERT_TRUE(view->TrackingLine().IsWindowVisible());
    CRect line;
    view->TrackingLine().GetWindowRect(&line);
    view->ScreenToClient(&line);
    EXPECT_EQ(strip.top - 100 - 1, line.top);
    EXPECT_EQ(220, view->BottomPanelHeight());
    mouse(WM_LBUTTONUP, strip.top - 100);
    EXPECT_FALSE(view->TrackingLine().IsWindowVisible());
    const int raised = client.bottom - (strip.top - 100) - 2;
    EXPECT_EQ(raised, view->BottomPanelHeight());
    EXPECT_EQ(raised, BandHeight());
    EXPECT_LE(view->Root()->m_rcNode.bottom, view->BottomBandRect().top + 1) << "the page gives the band its room";
    CRect held;
    panel.GetWindowRect(&held);
    EXPECT_EQ(raised + 1, held.Height()) << "the docked panel fills the new band";

    // A move of two pixels is a click: nothing changes.
    drag(view->EdgeStrip(1).top, view->EdgeStrip(1).top - 2);
    EXPECT_EQ(raised, view->BottomPanelHeight());
    // Up to the top: the page keeps 100 pixels; down to the bottom: the band keeps 11.
    drag(view->EdgeStrip(1).top + 1, 5);
    EXPECT_EQ(client.bottom - 100 - 2, view->BottomPanelHeight());
    drag(view->EdgeStrip(1).top + 1, client.bottom + 50);
    EXPECT_EQ(11, view->BottomPanelHeight());
}

TEST_F(PanelDock, TheBandsEdgeDragsOnlyWhileThePanelIsDocked)
{
    DockSite().SetCompact(1);
    Request(CPaneManager::kDocked, &panel);
    Request(CPaneManager::kFloating, &panel);
    ASSERT_EQ(CPaneManager::kFloating, DockSite().GetState());
    const int height = view->BottomPanelHeight();
    const CRect strip = view->EdgeStrip(1);
    view->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(400, strip.top + 1));
    view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(400, strip.top + 1));
    view->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(400, strip.top - 120));
    view->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(400, strip.top - 120));
    EXPECT_FALSE(view->TrackingLine().IsWindowVisible());
    EXPECT_EQ(height, view->BottomPanelHeight());
    EXPECT_EQ(strip, view->EdgeStrip(1));
}

TEST_F(PanelDock, FloatingTheDockedPanelMovesItIntoTheFloatingWindowAndClosesTheBand)
{
    // A panel floated straight from the trading dialog is told where it went.
    {
        TestPanel direct;
        direct.Make(dialog);
        Request(CPaneManager::kClosed, nullptr);
        Request(CPaneManager::kFloating, &direct);
        EXPECT_EQ(&direct, floating.AttachedPanel());
        EXPECT_EQ(std::vector<LPARAM>{CPaneManager::kFloating}, direct.places);
        Request(CPaneManager::kClosed, nullptr);
        EXPECT_FALSE(floating.IsWindowVisible());
    }
    Request(CPaneManager::kClosed, nullptr);
    Request(CPaneManager::kDocked, &panel); // from closed: the docked rectangle is remembered
    const int dockedHeight = DockSite().LastRect().Height();
    ASSERT_GT(dockedHeight, 0);
    panel.places.clear();
    // The float request's own panel is ignored while one is docked.
    CWnd other;
    ASSERT_TRUE(other.Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 10, 10), &dialog, 79));
    Request(CPaneManager::kFloating, &other);
    EXPECT_EQ(CPaneManager::kFloating, DockSite().GetState());
    EXPECT_EQ(nullptr, DockSite().DockedPanel());
    EXPECT_EQ(&panel, floating.AttachedPanel());
    EXPECT_EQ(&floating, panel.GetParent());
    EXPECT_TRUE(floating.IsWindowVisible());
    EXPECT_FALSE(DockSite().IsWindowVisible());
    EXPECT_EQ(0, BandHeight());
    EXPECT_EQ(std::vector<LPARAM>{CPaneManager::kFloating}, panel.places);
    CRect window;
    floating.GetWindowRect(&window);
    EXPECT_EQ(dockedHeight, window.Height());
    // The panel lies below the window's title band, 3 pixels inside its sides, down to its bottom.
    CRect held;
    panel.GetWindowRect(&held);
    floating.ScreenToClient(&held);
    CRect client;
    floating.GetClientRect(&client);
    EXPECT_EQ(CRect(3, CDragWnd::kTitleHeight, client.right - 3, client.bottom), held);

    // Docked again from the floating window: the window hides and forgets the panel.
    Request(CPaneManager::kDocked, &panel);
    EXPECT_EQ(&panel, DockSite().DockedPanel());
    EXPECT_EQ(nullptr, floating.AttachedPanel());
    EXPECT_FALSE(floating.IsWindowVisible());
    EXPECT_EQ(0, floating.GetShowAllowed());
    EXPECT_GT(BandHeight(), 0);
}

TEST_F(PanelDock, TheCompactDisplayTravelsWithThePanel)
{
    Request(CPaneManager::kDocked, &panel);
    DockSite().SetCompact(0);
    Request(CPaneManager::kFloating, nullptr);
    EXPECT_EQ(0, floating.GetCompact());
    EXPECT_EQ(CDragWnd::kMinTrackSize, floating.MinTrackSize());
    floating.SetCompact(1);
    EXPECT_EQ(CDragWnd::kCompactMinTrackSize, floating.MinTrackSize());
    Request(CPaneManager::kDocked, &panel);
    EXPECT_EQ(1, DockSite().GetCompact());
    EXPECT_EQ(220, BandHeight());
}

TEST_F(PanelDock, ARequestThatCannotBeDoneOnlyRecordsTheState)
{
    Request(CPaneManager::kDocked, &panel);
    const int band = BandHeight();
    CWnd second;
    ASSERT_TRUE(second.Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 10, 10), &dialog, 80));
    Request(CPaneManager::kDocked, &second); // one is docked already
    EXPECT_EQ(&panel, DockSite().DockedPanel());
    EXPECT_EQ(&dialog, second.GetParent());
    EXPECT_EQ(band, BandHeight());
    Request(CPaneManager::kDocked, nullptr);
    EXPECT_EQ(CPaneManager::kDocked, DockSite().GetState());
    // The theme request changes neither the state nor the previous state.
    Request(CPaneManager::kFloating, nullptr);
    Request(CPaneManager::kRestyle, nullptr);
    EXPECT_EQ(CPaneManager::kFloating, DockSite().GetState());
    EXPECT_EQ(CPaneManager::kDocked, DockSite().GetPreviousState());
}

TEST_F(PanelDock, ClosingTellsTheDockedPanelAndClosesTheBand)
{
    Request(CPaneManager::kDocked, &panel);
    panel.places.clear();
    Request(CPaneManager::kClosed, nullptr);
    EXPECT_EQ(std::vector<LPARAM>{CPaneManager::kClosed}, panel.places);
    EXPECT_EQ(nullptr, DockSite().DockedPanel());
    EXPECT_EQ(0, BandHeight());
    EXPECT_EQ(0, ReadUserSettingInt(L"IndentInfo", L"ClosePane", 0));
}

struct CloseCase
{
    const char* name;
    int connection;
    bool closedBefore;
    int expectedSetting;
    bool withSession = false; // the session ends (a relogin), not the trader's close button
};

TEST_F(PanelDock, ClosingTheFloatingPanelWhileLoggedInKeepsItClosedNextTime)
{
    const CloseCase cases[] = {
        {"logged in", CState::kStateLoggedIn, false, 1},
        {"connected", CState::kStateConnected, false, 1},
        {"not logged in", CState::kStateDown, false, 0},
        {"already recorded: nothing written", CState::kStateLoggedIn, true, 0},
        {"the session ends while logged in: not the trader's choice", CState::kStateLoggedIn, false, 0, true},
    };
    for (const CloseCase& test : cases) {
        ASSERT_TRUE(WriteUserSettingInt(L"IndentInfo", L"ClosePane", 0));
        CUserUsageHabit::GetInstance()->SetPaneClosed(test.closedBefore);
        CState::GetInstance()->SetQuoteServerState(test.connection);
        Request(CPaneManager::kDocked, &panel);
        Request(CPaneManager::kFloating, nullptr);
        ASSERT_TRUE(floating.IsWindowVisible()) << test.name;
        if (test.withSession)
            DockSite().CloseWithSession();
        else
            Request(CPaneManager::kClosed, nullptr);
        EXPECT_FALSE(floating.IsWindowVisible()) << test.name;
        EXPECT_EQ(CPaneManager::kClosed, DockSite().GetState()) << test.name;
        EXPECT_EQ(nullptr, floating.AttachedPanel()) << test.name;
        EXPECT_EQ(test.expectedSetting, ReadUserSettingInt(L"IndentInfo", L"ClosePane", 0)) << test.name;
        // Closed from the floating window, the panel goes with it, hidden.
        EXPECT_EQ(&floating, panel.GetParent()) << test.name;
    }
}

TEST_F(PanelDock, DraggingTheTitleStripPullsThePanelOutAndTheAimBandDocksItBack)
{
    Request(CPaneManager::kDocked, &panel);
    CRect dock;
    DockSite().GetWindowRect(&dock);
    const CPoint press(dock.left + 200, dock.top + 10);
    Drag(WM_LBUTTONDOWN, press, &panel.strip);
    // Three pixels each way is still a click.
    Drag(WM_MOUSEMOVE, Moved(press, 3, 3), &floating);
    EXPECT_EQ(CPaneManager::kDocked, DockSite().GetState());
    EXPECT_EQ(&panel, DockSite().DockedPanel());
    // The fourth pulls the panel out under the cursor.
    const CPoint out = Moved(press, 0, -200);
    Drag(WM_MOUSEMOVE, out, &floating);
    EXPECT_EQ(CPaneManager::kFloating, DockSite().GetState());
    EXPECT_EQ(&panel, floating.AttachedPanel());
    EXPECT_TRUE(floating.IsWindowVisible());
    // With the dock closed, the next move shows the aim band and carries the window along.
    const CPoint moved = Moved(out, 40, -30);
    Drag(WM_MOUSEMOVE, moved, &floating);
    EXPECT_TRUE(floating.AimWnd().IsWindowVisible());
    CRect window;
    floating.GetWindowRect(&window);
    EXPECT_EQ(moved.x - window.left, floating.ShadowWnd().m_grab.x);
    EXPECT_EQ(moved.y - window.top, floating.ShadowWnd().m_grab.y);
    // Over the aim band the preview shows; the release there docks the strip's panel.
    CRect aim;
    floating.AimWnd().GetWindowRect(&aim);
    const CPoint onAim = aim.CenterPoint();
    Drag(WM_MOUSEMOVE, onAim, &floating);
    EXPECT_TRUE(floating.ShadowWnd().IsWindowVisible());
    Drag(WM_LBUTTONUP, onAim, &floating);
    EXPECT_FALSE(floating.AimWnd().IsWindowVisible());
    EXPECT_FALSE(floating.ShadowWnd().IsWindowVisible());
    EXPECT_EQ(CPaneManager::kDocked, DockSite().GetState());
    EXPECT_EQ(&panel, DockSite().DockedPanel());
    EXPECT_FALSE(floating.IsWindowVisible());
}

TEST_F(PanelDock, AReleaseAwayFromTheAimBandLeavesThePanelFloating)
{
    Request(CPaneManager::kDocked, &panel);
    CRect dock;
    DockSite().GetWindowRect(&dock);
    const CPoint press(dock.left + 100, dock.top + 10);
    Drag(WM_LBUTTONDOWN, press, &panel.strip);
    Drag(WM_MOUSEMOVE, Moved(press, 0, -300), &floating);
    Drag(WM_MOUSEMOVE, Moved(press, 10, -320), &floating);
    // Leaving the aim band hides the preview at once.
    CRect aim;
    floating.AimWnd().GetWindowRect(&aim);
    Drag(WM_MOUSEMOVE, aim.CenterPoint(), &floating);
    ASSERT_TRUE(floating.ShadowWnd().IsWindowVisible());
    Drag(WM_MOUSEMOVE, Moved(press, 10, -320), &floating);
    EXPECT_FALSE(floating.ShadowWnd().IsWindowVisible());
    Drag(WM_LBUTTONUP, Moved(press, 10, -320), &floating);
    EXPECT_EQ(CPaneManager::kFloating, DockSite().GetState());
    EXPECT_TRUE(floating.IsWindowVisible());
    EXPECT_EQ(0, floating.ShadowWnd().m_bDragging);
}

TEST_F(PanelDock, AReleaseThatNeverCameEndsTheDragAtTheNextMove)
{
    Request(CPaneManager::kDocked, &panel);
    CRect dock;
    DockSite().GetWindowRect(&dock);
    const CPoint press(dock.left + 100, dock.top + 10);
    Drag(WM_LBUTTONDOWN, press, &panel.strip);
    Drag(WM_MOUSEMOVE, Moved(press, 0, -300), &floating);
    Drag(WM_MOUSEMOVE, Moved(press, 5, -310), &floating);
    ASSERT_EQ(floating.GetSafeHwnd(), ::GetCapture());
    CRect aim;
    floating.AimWnd().GetWindowRect(&aim);
    Drag(WM_MOUSEMOVE, aim.CenterPoint(), &floating);
    ASSERT_TRUE(floating.ShadowWnd().IsWindowVisible());
    // The button is up: the mouse is the user's again, and the panel stays where it is.
    Drag(WM_MOUSEMOVE, aim.CenterPoint(), &floating, 0);
    EXPECT_EQ(0, floating.ShadowWnd().m_bDragging);
    EXPECT_EQ(nullptr, ::GetCapture());
    EXPECT_FALSE(floating.AimWnd().IsWindowVisible());
    EXPECT_FALSE(floating.ShadowWnd().IsWindowVisible());
    EXPECT_EQ(CPaneManager::kFloating, DockSite().GetState());
}

TEST_F(PanelDock, APressElsewhereOrOnAnotherWindowStartsNoDrag)
{
    Request(CPaneManager::kDocked, &panel);
    CRect dock;
    DockSite().GetWindowRect(&dock);
    // On the strip but above the dock.
    Drag(WM_LBUTTONDOWN, CPoint(dock.left + 10, dock.top - 50), &panel.strip);
    EXPECT_EQ(0, floating.ShadowWnd().m_bDragging);
    // Over the dock but on another window than the strip.
    Drag(WM_LBUTTONDOWN, CPoint(dock.left + 10, dock.top + 10), &panel);
    EXPECT_EQ(0, floating.ShadowWnd().m_bDragging);
    Drag(WM_MOUSEMOVE, CPoint(dock.left + 10, dock.top - 300), &floating);
    EXPECT_EQ(CPaneManager::kDocked, DockSite().GetState());
}

TEST_F(PanelDock, TheFloatingWindowsButtonsDockAndClose)
{
    Request(CPaneManager::kDocked, &panel);
    floating.SendMessage(CDragWnd::kDockButtonMessage, 0, 0);
    pxr9::gui::MessagePump::ProcessPending();
    EXPECT_EQ(CPaneManager::kFloating, DockSite().GetState());
    EXPECT_EQ(&panel, floating.AttachedPanel());
    // The buttons lie in the title band that moves the window: a click still reaches them.
    Click(floating.DockButton());
    pxr9::gui::MessagePump::ProcessPending();
    EXPECT_EQ(&panel, DockSite().DockedPanel());
    floating.SendMessage(CDragWnd::kDockButtonMessage, 0, 0);
    pxr9::gui::MessagePump::ProcessPending();
    ASSERT_TRUE(floating.IsWindowVisible());
    Click(floating.CloseButton());
    pxr9::gui::MessagePump::ProcessPending();
    EXPECT_EQ(CPaneManager::kClosed, DockSite().GetState());
    EXPECT_FALSE(floating.IsWindowVisible());
}

// The floating window's title band moves it as a caption does, with the mouse, and shows no aim
// band: the panel stays floating where the window was left. A press on the panel's strip below the
// band starts no drag of the floating window.
TEST_F(PanelDock, DraggingTheTitleBandMovesTheFloatingWindowWithoutTheAimBand)
{
    Request(CPaneManager::kDocked, &panel);
    Request(CPaneManager::kFloating, nullptr);
    ASSERT_EQ(&panel, floating.AttachedPanel());
    floating.MoveWindow(0, 0, 780, 440);
    pxr9::gui::MessagePump::ProcessPending();
    CRect window;
    floating.GetWindowRect(&window);

    CRect strip;
    panel.strip.GetWindowRect(&strip);
    Drag(WM_LBUTTONDOWN, CPoint(strip.left + 300, strip.top + 10), &panel.strip);
    EXPECT_EQ(0, floating.ShadowWnd().m_bDragging) << "the strip lies below the band";

    QWidget* widget = floating.GetWidget();
    ASSERT_NE(nullptr, widget);
    // The mouse as the window system reports it, at fixed screen points while the window moves.
    const auto mouse = [&](QEvent::Type type, QPointF screen, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent event(type, widget->mapFromGlobal(screen), screen, button, held, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
        pxr9::gui::MessagePump::ProcessPending();
    };
    const QPointF press = widget->mapToGlobal(QPointF(300, CDragWnd::kTitleHeight / 2));
    const QPointF moved = press + QPointF(10, 30);
    mouse(QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, press + QPointF(4, 12), Qt::NoButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, moved, Qt::NoButton, Qt::LeftButton);
    EXPECT_FALSE(floating.AimWnd().IsWindowVisible());
    mouse(QEvent::MouseButtonRelease, moved, Qt::LeftButton, Qt::NoButton);
    CRect after;
    floating.GetWindowRect(&after);
    EXPECT_EQ(window.left + 10, after.left);
    EXPECT_EQ(window.top + 30, after.top);
    EXPECT_EQ(window.Size(), after.Size());
    EXPECT_FALSE(floating.AimWnd().IsWindowVisible());
    EXPECT_EQ(CPaneManager::kFloating, DockSite().GetState());
    EXPECT_EQ(&panel, floating.AttachedPanel());
}

TEST_F(PanelDock, TheBandsLieAlongTheBottomOfTheFrame)
{
    CRect client;
    sandbox.Host().GetClientRect(&client);
    sandbox.Host().ClientToScreen(&client);
    CRect aim;
    CRect shadow;
    floating.AimWnd().GetWindowRect(&aim);
    floating.ShadowWnd().GetWindowRect(&shadow);
    EXPECT_EQ(CRect(client.left, client.bottom - 79, client.right, client.bottom - 20), aim);
    EXPECT_EQ(CRect(client.left, client.bottom - 320, client.right, client.bottom - 20), shadow);
}

// A closed panel floated again (the placement after a login) comes at the stored floating size,
// below the window's title band, centred over the frame.
TEST_F(PanelDock, APanelFloatedFromClosedTakesTheStoredSizeCentred)
{
    ASSERT_TRUE(CUserUsageHabit::GetInstance()->SetFloatSize(1150, 400));
    floating.MoveWindow(0, 0, 1040, 420); // anywhere but the middle
    Request(CPaneManager::kClosed, nullptr);
    Request(CPaneManager::kFloating, &panel);
    ASSERT_TRUE(floating.IsWindowVisible());
    CRect client;
    floating.GetClientRect(&client);
    // The window never grows past the screen's work area (the test screen may be narrower).
    EXPECT_EQ(CSize(std::min<int>(1150, GetWorkArea().Width()), 400 + CDragWnd::kTitleHeight), client.Size());
    CRect held;
    panel.GetClientRect(&held);
    EXPECT_EQ(400, held.Height()) << "the panel takes the stored height";
    CRect window;
    floating.GetWindowRect(&window);
    CRect frame;
    sandbox.Host().GetWindowRect(&frame);
    EXPECT_EQ(frame.CenterPoint().y, window.CenterPoint().y);
    if (window.Width() < GetWorkArea().Width()) {
        EXPECT_EQ(frame.CenterPoint().x, window.CenterPoint().x);
    }
    ASSERT_TRUE(CUserUsageHabit::GetInstance()->SetFloatSize(1130, 320));
}

// The floating size is stored as the floating window takes it, so a login (which reads it again)
// finds it current and floats the panel at exactly that size; before the panel ever floated, the
// window's size is not the trader's.
TEST_F(PanelDock, TheFloatingSizeIsStoredAsTheFloatingWindowIsSized)
{
    ASSERT_TRUE(CUserUsageHabit::GetInstance()->SetFloatSize(1130, 320));
    Request(CPaneManager::kClosed, nullptr);
    Request(CPaneManager::kDocked, &panel);
    floating.SetWindowPos(nullptr, 0, 0, 1300, 500, SWP_NOMOVE | SWP_NOZORDER);
    pxr9::gui::MessagePump::ProcessPending();
    EXPECT_EQ(320, ReadUserSettingInt(L"IndentInfo", L"FloatHeight", 320)) << "never floated: nothing stored";

    Request(CPaneManager::kFloating, nullptr);
    ASSERT_EQ(&panel, floating.AttachedPanel());
    floating.SetWindowPos(nullptr, 0, 0, 1250, 480, SWP_NOMOVE | SWP_NOZORDER);
    pxr9::gui::MessagePump::ProcessPending();
    // Stored without the window's frame and title band, which the restore adds again: the height
    // is the panel's own.
    CRect client;
    floating.GetClientRect(&client);
    CRect held;
    panel.GetClientRect(&held);
    ASSERT_EQ(client.Height() - CDragWnd::kTitleHeight, held.Height());
    EXPECT_EQ(client.Width(), ReadUserSettingInt(L"IndentInfo", L"FloatWidth", 0));
    EXPECT_EQ(held.Height(), ReadUserSettingInt(L"IndentInfo", L"FloatHeight", 0));
    EXPECT_EQ(client.Width(), CUserUsageHabit::GetInstance()->GetFloatWidth());
    EXPECT_EQ(held.Height(), CUserUsageHabit::GetInstance()->GetFloatHeight());

    // Floated again from the stored size (the next start), the window comes back exactly as the
    // trader left it, and the settings neither grow nor shrink by the title band.
    CRect given;
    floating.GetWindowRect(&given);
    for (int start = 1; start <= 2; ++start) {
        Request(CPaneManager::kClosed, nullptr);
        Request(CPaneManager::kFloating, &panel);
        ASSERT_EQ(&panel, floating.AttachedPanel()) << start;
        CRect window;
        floating.GetWindowRect(&window);
        EXPECT_EQ(given.Size(), window.Size()) << start;
        CRect again;
        panel.GetClientRect(&again);
        EXPECT_EQ(held.Height(), again.Height()) << start;
        EXPECT_EQ(client.Width(), ReadUserSettingInt(L"IndentInfo", L"FloatWidth", 0)) << start;
        EXPECT_EQ(held.Height(), ReadUserSettingInt(L"IndentInfo", L"FloatHeight", 0)) << start;
    }
    ASSERT_TRUE(CUserUsageHabit::GetInstance()->SetFloatSize(1130, 320));
}

// The window system may report the size the trader gave the floating window by its border only
// after the session closed the panel (the quote feed dropped) or docked it: that size is still the
// trader's floating size.
TEST_F(PanelDock, ASizeReportedAfterThePanelLeftTheFloatingWindowIsStillStored)
{
    struct Case
    {
        const char* name;
        std::function<void()> leave;
    };
    const Case cases[] = {
        {"closed with the session", [&] { DockSite().CloseWithSession(); }},
        {"docked", [&] { Request(CPaneManager::kDocked, &panel); }},
    };
    for (const Case& test : cases) {
        ASSERT_TRUE(CUserUsageHabit::GetInstance()->SetFloatSize(1130, 320));
        Request(CPaneManager::kClosed, nullptr);
        Request(CPaneManager::kFloating, &panel);
        ASSERT_EQ(&panel, floating.AttachedPanel()) << test.name;
        test.leave();
        ASSERT_EQ(nullptr, floating.AttachedPanel()) << test.name;
        floating.SetWindowPos(nullptr, 0, 0, 1200, 460, SWP_NOMOVE | SWP_NOZORDER);
        pxr9::gui::MessagePump::ProcessPending();
        CRect client;
        floating.GetClientRect(&client);
        ASSERT_EQ(460, client.Height()) << test.name;
        // The panel's height: the window's without its title band.
        const int panelHeight = 460 - CDragWnd::kTitleHeight;
        EXPECT_EQ(client.Width(), ReadUserSettingInt(L"IndentInfo", L"FloatWidth", 0)) << test.name;
        EXPECT_EQ(panelHeight, ReadUserSettingInt(L"IndentInfo", L"FloatHeight", 0)) << test.name;
        EXPECT_EQ(CSize(client.Width(), panelHeight), CSize(CUserUsageHabit::GetInstance()->GetFloatWidth(),
                                                            CUserUsageHabit::GetInstance()->GetFloatHeight()))
            << test.name;
    }
    ASSERT_TRUE(CUserUsageHabit::GetInstance()->SetFloatSize(1130, 320));
}

// After an account switch the floating window still has the previous account's size: neither the
// dock site's relayout nor the window's end writes that size into the new account's settings.
TEST_F(PanelDock, ASwitchedAccountKeepsItsOwnFloatingSize)
{
    CConfig* config = CConfig::GetInstance();
    const CString previous = config->m_strUserName;
    Request(CPaneManager::kClosed, nullptr);
    Request(CPaneManager::kFloating, &panel);
    floating.SetWindowPos(nullptr, 0, 0, 1300, 500, SWP_NOMOVE | SWP_NOZORDER);
    pxr9::gui::MessagePump::ProcessPending();

    config->m_strUserName = L"switched";
    CUserUsageHabit::GetInstance()->LoadHabits();
    Request(CPaneManager::kRestyle, nullptr);
    pxr9::gui::MessagePump::ProcessPending();
    floating.DestroyWindow();
    EXPECT_EQ(-1, ReadUserSettingInt(L"IndentInfo", L"FloatWidth", -1));
    EXPECT_EQ(-1, ReadUserSettingInt(L"IndentInfo", L"FloatHeight", -1));

    config->m_strUserName = previous;
    CUserUsageHabit::GetInstance()->LoadHabits();
    ASSERT_TRUE(CUserUsageHabit::GetInstance()->SetFloatSize(1130, 320));
    DockSite().SetFloatingWindow(nullptr);
    EXPECT_EQ(CSize(0, 0), CPaneManager::GetFrameExtraSize());
}

TEST_F(PanelDock, TheAimBandShowsItsStripesAndTheDockMarkInItsMiddle)
{
    // Shown as the drag shows it, with nothing else asking for a paint.
    CDragAimWnd& aim = floating.AimWnd();
    aim.ShowWindow(SW_SHOW);
    pxr9::gui::MessagePump::ProcessPending();
    const QImage picture = pxr9::gui::GrabWindow(aim);
    ASSERT_FALSE(picture.isNull());
    const double ratio = picture.devicePixelRatio();
    const auto at = [&](int x, int y) {
        return picture.pixelColor(static_cast<int>(x * ratio), static_cast<int>(y * ratio));
    };
    CRect client;
    aim.GetClientRect(&client);
    // The band: a light top edge over a dark blue body, the same all along it.
    EXPECT_GT(at(5, 0).blue(), 200);
    EXPECT_LT(at(5, 40).lightness(), 100);
    EXPECT_GT(at(5, 40).blue(), at(5, 40).red());
    EXPECT_EQ(at(5, 40), at(client.Width() - 5, 40));
    // The dock mark: white in the middle of the band's top, none of the key colour left.
    const int middle = client.Width() / 2;
    EXPECT_EQ(QColor(255, 255, 255), at(middle, 5));
    for (int y = 0; y < 25; ++y)
        for (int x = middle - 14; x < middle + 14; ++x)
            ASSERT_NE(QColor(255, 0, 255), at(x, y)) << x << "," << y;
}

QColor ColorOf(COLORREF color)
{
    return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

TEST_F(PanelDock, TheFloatingWindowInBothThemes)
{
    const double ratio = qGuiApp->devicePixelRatio();
    const QString folder = QString::fromStdString(pxr9::testing::PictureFolder("workspace").string());
    QDir().mkpath(folder);
    Request(CPaneManager::kDocked, &panel);
    Request(CPaneManager::kFloating, nullptr);
    for (const int theme : {CColorManager::kDarkTheme, CColorManager::kLightTheme}) {
        pxr9::testing::UseProgramTheme(theme);
        Request(CPaneManager::kRestyle, nullptr);
        floating.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        const QImage picture = pxr9::gui::GrabWindow(floating);
        ASSERT_FALSE(picture.isNull());
        picture.save(folder + "/panel-float-" + (theme == 1 ? "light" : "dark") + (ratio > 1.5 ? "-200" : "-100") +
                     ".png");
        // The title stands out from the band: some pixels of the title box differ in lightness by
        // more than 100 from the background.
        const QColor background = ColorOf(CColorManager::GetInstance()->GetColor(91));
        int contrasting = 0;
        for (int y = static_cast<int>(5 * ratio); y < static_cast<int>(25 * ratio); ++y)
            for (int x = static_cast<int>(10 * ratio); x < static_cast<int>(90 * ratio); ++x)
                contrasting += std::abs(picture.pixelColor(x, y).lightness() - background.lightness()) > 100 ? 1 : 0;
        EXPECT_GT(contrasting, 20) << theme;
        // The two buttons sit at the right end of the title band.
        CRect dock;
        CRect close;
        floating.DockButton().GetWindowRect(&dock);
        floating.CloseButton().GetWindowRect(&close);
        floating.ScreenToClient(&dock);
        floating.ScreenToClient(&close);
        CRect client;
        floating.GetClientRect(&client);
        EXPECT_EQ(CRect(client.right - 31, 6, client.right - 31 + 28, 6 + 22), close);
        EXPECT_EQ(CRect(client.right - 64, 6, client.right - 64 + 28, 6 + 22), dock);
        const auto at = [&](int x, int y) { return picture.pixelColor(qRound(x * ratio), qRound(y * ratio)); };
        for (const CRect& button : {close, dock})
            EXPECT_NE(at(button.left - 3, button.CenterPoint().y), at(button.CenterPoint().x, button.CenterPoint().y))
                << "the button shows on the band";
        // The panel, its strip on top, lies below the band; the band's rule runs along its top edge,
        // seen beside it.
        CRect strip;
        panel.strip.GetWindowRect(&strip);
        floating.ScreenToClient(&strip);
        EXPECT_EQ(CDragWnd::kTitleHeight, strip.top);
        EXPECT_EQ(3, strip.left);
        EXPECT_GE(strip.top, close.bottom);
        EXPECT_EQ(at(1, CDragWnd::kTitleHeight - 1), at(1, CDragWnd::kTitleHeight + 10)) << "the band's colour";
        EXPECT_NE(at(1, CDragWnd::kTitleHeight), at(1, CDragWnd::kTitleHeight + 10)) << "the rule";
    }
}

// Around the hosted panel the trader sees the floating window's own band: its three-pixel edges
// in the window's background and, at the height of the title band's foot, the end of its rule;
// the buttons' captions are in the panel's button text colour.
TEST_F(PanelDock, TheFloatingWindowsEdgesRuleAndButtonCaptionsTakeTheThemesColours)
{
    struct ThemeCase
    {
        const char* label;
        int theme;
        QColor background;
        QColor rule;
        QColor caption;
    };
    const ThemeCase cases[] = {
        {"dark", CColorManager::kDarkTheme, QColor(47, 47, 47), QColor(80, 80, 80), QColor(255, 255, 255)},
        {"light", CColorManager::kLightTheme, QColor(241, 246, 249), QColor(185, 196, 203), QColor(51, 51, 51)},
    };
    Request(CPaneManager::kDocked, &panel);
    Request(CPaneManager::kFloating, nullptr);
    for (const ThemeCase& c : cases) {
        SCOPED_TRACE(c.label);
        pxr9::testing::UseProgramTheme(c.theme);
        Request(CPaneManager::kRestyle, nullptr);
        floating.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        const QImage picture = pxr9::gui::GrabWindow(floating);
        ASSERT_FALSE(picture.isNull());
        const qreal ratio = picture.devicePixelRatio();
        const auto at = [&picture, ratio](int x, int y) {
            return picture.pixelColor(static_cast<int>(x * ratio), static_cast<int>(y * ratio));
        };
        CRect client;
        floating.GetClientRect(&client);
        const int middle = client.Height() / 2;
        EXPECT_EQ(c.background, at(1, middle)) << "left edge";
        EXPECT_EQ(c.background, at(client.right - 2, middle)) << "right edge";
        EXPECT_EQ(c.rule, at(1, 30)) << "the rule";
        EXPECT_EQ(c.background, at(1, 31)) << "below the rule";
        // The close button's "×" (both buttons are styled alike; the dock button's thin "▽" never
        // reaches its full colour): its strokes are blended into the face, and the inkiest pixel
        // comes within a few steps of the caption colour.
        const QImage face = pxr9::gui::GrabWindow(floating.CloseButton());
        int nearest = 255;
        for (int y = 0; y < face.height(); ++y)
            for (int x = 0; x < face.width(); ++x) {
                const QColor pixel = face.pixelColor(x, y);
                nearest = std::min(nearest, std::max({std::abs(pixel.red() - c.caption.red()),
                                                      std::abs(pixel.green() - c.caption.green()),
                                                      std::abs(pixel.blue() - c.caption.blue())}));
            }
        EXPECT_LE(nearest, 20) << "the caption's ink";
    }
}

} // namespace
} // namespace pxr9::workspace
