// The side toolbar's window: its buttons where a user finds them, a click on a button carried
// out, Esc swallowed, the chart-layout menu, the strip hiding when the mouse leaves, its pictures
// in both themes, and the hover overlay it gives the picture buttons of each theme.

#include "ChartWidgetsFixture.h"
#include "testsupport/SourceTree.h"

#include "charts/widgets/ToolsWnd.h"
#include "foundation/DataBase.h"
#include "foundation/UserSetting.h"
#include "marketdata/DataNotifyKinds.h"
#include "platform/gui/Menu.h"
#include "platform/gui/Screenshot.h"
#include "platform/gui/VirtualKeys.h"
#include "ui/PngButtonEx.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>

namespace pxr9::charts::testing {
namespace {

using pxr9::ui::testing::Click;
using pxr9::ui::testing::MouseMessage;
using pxr9::ui::testing::PixelAt;
using pxr9::ui::testing::Pump;

// The tests put a CToolsWnd strip on the fixture's frame and give it a host that records what the
// strip asks of it. Mouse messages go to the strip at the places its buttons report, so a click
// takes the same way through the window as a user's. What follows is then read from the host's
// records, the line switches, the stored settings or a picture of the strip. The host's flags and
// chart count are what a test changes to make the strip see another page.
struct CountingHost final : IChartToolsHost
{
    // Counts the visit without calling the function it is given, so no page is needed to see that
    // the strip went to them.
    void ForEachChartPage(const std::function<void(IChartPageSwitches&)>&) override { ++visits; }
    // Answers from the two flags, which a test may change at any time; a column other than the
    // quote board gets the tick list's flag.
    bool HasSideColumn(SideColumn column) const override
    {
        return column == SideColumn::QuoteBoard ? boardColumn : tickListColumn;
    }
    // Keeps the columns in the order they were asked for, so a test can check the order as well as
    // the number of requests.
    int ToggleSidePane(SideColumn column) override
    {
        columns.push_back(column);
        return 0;
    }
    int GetChartCount() const override { return chartCount; }
    // Only records the request: GetChartCount goes on answering with chartCount, which is 2 unless
    // a test changes it.
    void SetChartCount(int count) override { counts.push_back(count); }
    void OpenFormulaManager() override { ++formulaManagers; }
    void ReRequestAllCharts() override { ++refreshes; }

    int visits = 0;
    bool boardColumn = true;
    bool tickListColumn = true;
    int chartCount = 2;
    std::vector<SideColumn> columns;
    std::vector<int> counts;
    int formulaManagers = 0;
    int refreshes = 0;
};

class ToolsWndTest : public ChartWidgetsFixture
{
protected:
    // The base set-up runs before the strip is created as a child of the frame. The strip is given
    // a fixed width because the right-hand button's expected place is worked out from it, and it
    // is shown and pumped so that each test starts with a visible strip.
    void SetUp() override
    {
        ChartWidgetsFixture::SetUp();
        ASSERT_TRUE(strip.Create(&frame));
        strip.MoveWindow(0, 0, kWidth, CToolsWnd::kStripHeight);
        strip.ShowWindow(SW_SHOW);
        Pump();
    }

    // Clicks the middle of the button's present rectangle. For an unknown id the failed assertion
    // leaves only this helper: the test is marked as failed but runs on without the click.
    void ClickButton(int id)
    {
        const CXDIButton* button = strip.FindButton(id);
        ASSERT_NE(button, nullptr) << id;
        const CPoint centre = button->GetRect().CenterPoint();
        Click(strip, centre.x, centre.y);
        Pump();
    }

    static constexpr int kWidth = 400;
    CountingHost host;
    // Declared after the host so that it is destroyed first, while the host it points to still
    // exists.
    CToolsWnd strip{&host};
};

TEST_F(ToolsWndTest, TheButtonsStandInOneRowWithTheTickListButtonAtTheRightEnd)
{
    // Each button is 22 wide. From 103 on they start 27 apart (38, 65, 92 and so on to 200), which
    // leaves gaps of 5, while 101 stands apart with a gap of 15. Button 102 is measured from the
    // right edge: at width 400 it spans 377 to 399.
    const std::pair<int, CRect> places[] = {
        {101, CRect(1, 0, 23, 22)},    {103, CRect(38, 0, 60, 22)},   {104, CRect(65, 0, 87, 22)},
        {105, CRect(92, 0, 114, 22)},  {107, CRect(119, 0, 141, 22)}, {109, CRect(146, 0, 168, 22)},
        {110, CRect(173, 0, 195, 22)}, {108, CRect(200, 0, 222, 22)}, {102, CRect(kWidth - 23, 1, kWidth - 1, 23)},
    };
    for (const auto& [id, rect] : places) {
        const CXDIButton* button = strip.FindButton(id);
        ASSERT_NE(button, nullptr) << id;
        EXPECT_EQ(button->GetRect(), rect) << id;
        EXPECT_FALSE(button->GetToolTip().IsEmpty()) << "button " << id << " has a tool tip";
    }
    // The number 106 is the one hole between 101 and 110, and no button may answer to it.
    EXPECT_EQ(strip.FindButton(106), nullptr);
}

// A page without a quote-board or tick-list column beside its charts (the wide default page, a page
// of charts only) is offered no button for it: the place stays empty and a click there does
// nothing. The strip asks again each time it shows.
TEST_F(ToolsWndTest, AColumnButtonIsOfferedOnlyWhileThePageHasThatColumn)
{
    // Both places are read while the host still offers both columns. Later a button's rectangle
    // may be empty, and the click has to land where the button used to stand.
    const CPoint boardPlace = strip.FindButton(kToolQuoteBoardColumn)->GetRect().CenterPoint();
    const CPoint tickPlace = strip.FindButton(kToolTickListColumn)->GetRect().CenterPoint();
    const struct
    {
        const char* name;
        bool board;
        bool tickList;
    } pages[] = {{"wide default page", false, false}, {"a tick list only", false, true}, {"both", true, true}};
    for (const auto& page : pages) {
        SCOPED_TRACE(page.name);
        host.boardColumn = page.board;
        host.tickListColumn = page.tickList;
        // The host's record grows with every click, so it is emptied for each page.
        host.columns.clear();
        strip.ShowWindow(SW_HIDE);
        strip.ShowWindow(SW_SHOW);
        Pump();
        EXPECT_EQ(page.board, !strip.FindButton(kToolQuoteBoardColumn)->GetRect().IsRectEmpty());
        EXPECT_EQ(page.tickList, !strip.FindButton(kToolTickListColumn)->GetRect().IsRectEmpty());
        Click(strip, boardPlace.x, boardPlace.y);
        Click(strip, tickPlace.x, tickPlace.y);
        Pump();
        // Built in the order of the clicks, quote board first: the page with a tick list only
        // expects just TickList, the page with neither expects an empty list.
        std::vector<SideColumn> expected;
        if (page.board)
            expected.push_back(SideColumn::QuoteBoard);
        if (page.tickList)
            expected.push_back(SideColumn::TickList);
        EXPECT_EQ(expected, host.columns);
        // No button picture where none is offered: the strip's background shows there.
        if (!page.board) {
            strip.UpdateWindow();
            const QImage picture = pxr9::gui::GrabWindow(strip);
            ASSERT_FALSE(picture.isNull());
            // The grabbed picture may have several pixels to a point of the strip: at ratio 2,
            // point 100 is pixel 200.
            const qreal ratio = picture.devicePixelRatio();
            EXPECT_EQ(strip.GetBackground(),
                      PixelAt(picture, static_cast<int>(boardPlace.x * ratio), static_cast<int>(boardPlace.y * ratio)));
        }
    }
}

TEST_F(ToolsWndTest, AClickOnAButtonIsCarriedOut)
{
    ClickButton(kToolAskLine);
    EXPECT_EQ(LineSwitches().askPrice, 0);
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(ReadUserSettingInt(kChartParasSection, kAskPriceKey, -1), 0);
    EXPECT_EQ(host.visits, 1) << "every chart page was told";
    ClickButton(kToolTradeLines);
    // This one button turns on two switches together, the deal lines and the consign lines.
    EXPECT_EQ(LineSwitches().dealLine, 1);
    EXPECT_EQ(LineSwitches().consignLine, 1);
    ClickButton(kToolQuoteBoardColumn);
    ClickButton(kToolTickListColumn);
    EXPECT_EQ(host.columns, (std::vector<SideColumn>{SideColumn::QuoteBoard, SideColumn::TickList}));
    ClickButton(kToolFormulaManager);
    ClickButton(kToolRefreshData);
    EXPECT_EQ(host.formulaManagers, 1);
    EXPECT_EQ(host.refreshes, 1);

    // A press that leaves the button before the release is no click.
    const CRect bid = strip.FindButton(kToolBidLine)->GetRect();
    strip.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MouseMessage(bid.CenterPoint().x, bid.CenterPoint().y));
    // The button's rectangle ends at 22, so a release at 23 is just below it. The bid switch must
    // then still be 1, as it was before the press.
    strip.SendMessage(WM_LBUTTONUP, 0, MouseMessage(bid.CenterPoint().x, 23));
    Pump();
    EXPECT_EQ(LineSwitches().bidPrice, 1);
}

TEST_F(ToolsWndTest, TheChartLayoutMenuChecksTheCurrentCountAndAppliesTheChoice)
{
    std::vector<std::pair<int, bool>> shown; // item id, checked
    // Stands in for the popup: it reads the items and their check marks, then answers as if the
    // user had picked one.
    const pxr9::gui::ScopedPopupMenuPresenter presenter([&shown](const pxr9::gui::PopupMenuRequest& request) {
        for (int i = 0; i < request.menu->GetMenuItemCount(); ++i) {
            const UINT id = request.menu->GetMenuItemID(i);
            shown.emplace_back(static_cast<int>(id), (request.menu->GetMenuState(id, MF_BYCOMMAND) & MF_CHECKED) != 0);
        }
        EXPECT_NE(request.flags & TPM_RETURNCMD, 0u);
        // With TPM_RETURNCMD the answer is the id of the chosen item. Item 4 is chosen only if the
        // menu held exactly three items; otherwise 0 stands for no choice, and the check of the
        // host's counts fails.
        return shown.size() == 3 ? 4u : 0u;
    });
    ClickButton(kToolChartLayout);
    // The item ids are the chart counts themselves: the host reports 2, so item 2 is checked, and
    // choosing item 4 asks the host for 4 charts.
    EXPECT_EQ(shown, (std::vector<std::pair<int, bool>>{{1, false}, {2, true}, {4, false}}));
    EXPECT_EQ(host.counts, (std::vector<int>{4}));
}

TEST_F(ToolsWndTest, EscIsSwallowedAndTheStripHidesWhenTheMouseLeaves)
{
    // A true result means the message is used up and goes no further. The letter key after it
    // shows that this holds for Esc and not for every key press.
    MSG escape{strip.GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 0, 0, {}};
    EXPECT_TRUE(strip.PreTranslateMessage(&escape));
    MSG other{strip.GetSafeHwnd(), WM_KEYDOWN, 'A', 0, 0, {}};
    EXPECT_FALSE(strip.PreTranslateMessage(&other));

    const CRect ask = strip.FindButton(kToolAskLine)->GetRect();
    // The button is brought into its hover state first, so that finding it normal after the mouse
    // has left shows a real change.
    strip.SendMessage(WM_MOUSEMOVE, 0, MouseMessage(ask.CenterPoint().x, ask.CenterPoint().y));
    EXPECT_EQ(strip.FindButton(kToolAskLine)->GetState(), CXDIButton::kHover);
    strip.SendMessage(WM_MOUSELEAVE, 0, 0);
    Pump();
    EXPECT_EQ(strip.FindButton(kToolAskLine)->GetState(), CXDIButton::kNormal);
    EXPECT_FALSE(strip.IsWindowVisible());
}

TEST_F(ToolsWndTest, TheToolTipsFollowTheLanguage)
{
    EXPECT_EQ(strip.FindButton(kToolAskLine)->GetToolTip(), CString(L"买价线"));
    ASSERT_TRUE(CLangPublic::GetInstance()->SetLanguage(2));
    // Sent once the new language is set, so the strip reads its texts from the language now in
    // force.
    strip.SendMessage(WM_DATA_NOTIFY, DN_LANGUAGE_CHANGED, 0);
    EXPECT_EQ(strip.FindButton(kToolAskLine)->GetToolTip(), CString(L"Ask line"));
    EXPECT_EQ(strip.FindButton(kToolBidLine)->GetToolTip(), CString(L"Bid line"));
    // The delay is checked after the change of language, as renewing the texts must not lose it.
    EXPECT_EQ(strip.FindButton(kToolAskLine)->GetToolTipDelay(), CToolsWnd::kToolTipDelay);
}

// Pictures of the strip with the mouse over a button, in both themes, for a person to look at;
// each checked for what a reader needs: the background of the theme, the frame, and button
// glyphs that stand out from the background.
TEST_F(ToolsWndTest, PicturesInBothThemes)
{
    const double ratio = qGuiApp->devicePixelRatio();
    const QString folder = QString::fromStdString(pxr9::testing::PictureFolder("charts").string());
    QDir().mkpath(folder);
    for (const int theme : {CColorManager::kDarkTheme, CColorManager::kLightTheme}) {
        ApplyTheme(theme);
        // Comes after the theme is applied, so that the strip takes up the new theme's colours
        // before it is drawn.
        strip.UpdateSkin();
        strip.ShowWindow(SW_SHOW);
        const CRect ask = strip.FindButton(kToolAskLine)->GetRect();
        strip.SendMessage(WM_MOUSEMOVE, 0, MouseMessage(ask.CenterPoint().x, ask.CenterPoint().y));
        strip.UpdateWindow();
        Pump();
        const QImage picture = pxr9::gui::GrabWindow(strip);
        ASSERT_FALSE(picture.isNull());
        // The ratio goes into the name as a percentage, so runs at different ratios keep separate
        // pictures: dark at ratio 2 gives side-toolbar-dark-200x.png.
        const QString name = QString("%1/side-toolbar-%2-%3x.png")
                                 .arg(folder, theme == CColorManager::kDarkTheme ? "dark" : "light")
                                 .arg(qRound(ratio * 100));
        EXPECT_TRUE(picture.save(name)) << name.toStdString();

        const COLORREF background = strip.GetBackground();
        EXPECT_EQ(background, theme == CColorManager::kDarkTheme ? RGB(20, 20, 20) : RGB(250, 250, 250));
        const auto at = [&picture, ratio](int x, int y) {
            return PixelAt(picture, static_cast<int>(x * ratio), static_cast<int>(y * ratio));
        };
        // Point 30 lies between the first button, which ends at 23, and the second, which starts
        // at 38.
        EXPECT_EQ(at(30, 12), background) << "the gap between the buttons";
        EXPECT_EQ(at(0, 12), CColorManager::GetInstance()->GetColor(6)) << "the frame";
        // Every button shows a glyph that reads against the background (3:1 for graphics).
        for (const int id : {101, 103, 104, 105, 107, 108, 109, 110, 102}) {
            const CRect rect = strip.FindButton(id)->GetRect();
            // The strongest contrast in the button's rectangle is what counts, since much of it
            // may be plain background around the glyph.
            double best = 0;
            for (int y = rect.top; y < rect.bottom; ++y) {
                for (int x = rect.left; x < rect.right; ++x) {
                    best = std::max(best, Contrast(at(x, y), background));
                }
            }
            EXPECT_GE(best, 3.0) << "button " << id << " theme " << theme;
        }
    }
}

TEST_F(ToolsWndTest, AHoveredPictureButtonWearsTheThemesSharedOverlay)
{
    const double ratio = qGuiApp->devicePixelRatio();
    CPngButtonEx button;
    // Placed from 250 to 272, clear of the strip's own buttons: those on the left end at 222, and
    // the one on the right starts at 377.
    ASSERT_TRUE(button.Create(L"", CRect(250, 0, 272, 22), &strip, 1010, WM_USER + 1));
    button.m_bHoverOverlay = TRUE;
    const CImageObj* overlays[2] = {};
    for (const int theme : {CColorManager::kDarkTheme, CColorManager::kLightTheme}) {
        ApplyTheme(theme);
        strip.UpdateSkin(); // as the pane does on a skin change
        ASSERT_NE(g_pHoverOverlayImage, nullptr) << theme;
        EXPECT_TRUE(g_pHoverOverlayImage->HasImage()) << theme;
        // The pointer is kept for each theme, dark at 0 and light at 1, so the end of the test can
        // tell that the themes have different overlay objects.
        overlays[theme == CColorManager::kLightTheme ? 1 : 0] = g_pHoverOverlayImage;
        // Taken again in each round, because the strip's background changes with the theme and the
        // pixels below are compared with this colour.
        button.m_crBk = strip.GetBackground();

        // Ends the hover left over from the round before; otherwise the plain picture of the
        // second theme would show the overlay.
        button.SendMessage(WM_MOUSELEAVE, 0, 0);
        button.Invalidate();
        button.UpdateWindow();
        const QImage plain = pxr9::gui::GrabWindow(button);
        // The middle of the 22 by 22 button, in the button's own coordinates.
        button.SendMessage(WM_MOUSEMOVE, 0, MouseMessage(11, 11));
        ASSERT_TRUE(button.IsHover());
        button.UpdateWindow();
        const QImage hovered = pxr9::gui::GrabWindow(button);
        ASSERT_FALSE(plain.isNull());
        ASSERT_FALSE(hovered.isNull());
        // The plain face is the background; the hovered one is washed over and framed so that the
        // frame reads against it.
        int washed = 0;
        double edge = 0;
        for (int y = 0; y < hovered.height(); ++y) {
            for (int x = 0; x < hovered.width(); ++x) {
                EXPECT_EQ(PixelAt(plain, x, y), button.m_crBk) << x << "," << y;
                washed += PixelAt(hovered, x, y) != button.m_crBk ? 1 : 0;
                edge = std::max(edge, Contrast(PixelAt(hovered, x, y), button.m_crBk));
            }
        }
        // At ratio 1 the button has 22 * 22 = 484 pixels, of which more than 300 must differ from
        // the background. Both numbers grow with the square of the ratio: at 2 it is more than
        // 1200 of 1936.
        EXPECT_GT(washed, 300 * ratio * ratio) << "theme " << theme;
        EXPECT_GE(edge, 1.5) << "theme " << theme;
    }
    EXPECT_NE(overlays[0], overlays[1]) << "one overlay per theme";
}

} // namespace
} // namespace pxr9::charts::testing
