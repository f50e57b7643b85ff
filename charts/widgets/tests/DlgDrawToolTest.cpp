// The drawing-tool palette: its button table and layout, what a click posts to the active chart
// page, the pressed button's life, the colour swatch, the close button, the drag strip and its
// look in both themes.

#include "charts/widgets/DlgDrawTool.h"
#include "testsupport/SourceTree.h"

#include "workspace/BusinessWnd.h"
#include "charts/drawing/DrawLineCommands.h"
#include "foundation/Config.h"
#include "outside/glossa/TextRes.h"
#include "platform/gui/ColorDialog.h"
#include "platform/gui/Screenshot.h"
#include "testsupport/WindowTestSupport.h"
#include "ui/LangPublic.h"

#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

#include <vector>

namespace pxr9::widgets {
namespace {

using pxr9::ui::testing::Click;
using pxr9::ui::testing::MouseMessage;
using pxr9::ui::testing::PixelAt;
using pxr9::ui::testing::Pump;

// --- The button table ------------------------------------------------------------------------

TEST(DrawToolButtons, PlacesTheGroupsInTwoRows)
{
    struct Case
    {
        const char* name;
        int group;
        int index;
        CRect rect;
    };
    // Buttons are 20 wide and 25 apart, in rows starting at y 25 and 50. Groups 0, 1 and 2 have 5,
    // 6 and 4 columns. For group 1, index 11: column 11 % 6 = 5, so left is 135 + 5 * 25 = 260,
    // and row 11 / 6 = 1 puts the top at 50. An index or group outside the table gives an empty
    // rectangle.
    const Case cases[] = {
        {"trend line", 0, 0, {5, 25, 25, 45}},
        {"vertical line ends row 1 of group 0", 0, 4, {105, 25, 125, 45}},
        {"rectangle starts row 2", 0, 5, {5, 50, 25, 70}},
        {"delete all", 0, 9, {105, 50, 125, 70}},
        {"group 1 starts 10 right of group 0", 1, 0, {135, 25, 155, 45}},
        {"snail calendar", 1, 11, {260, 50, 280, 70}},
        {"group 2 starts 10 right of group 1", 2, 0, {290, 25, 310, 45}},
        {"group 2 row 1 holds four", 2, 3, {365, 25, 385, 45}},
        {"group 2 row 2 starts under its first", 2, 4, {290, 50, 310, 70}},
        {"no such button", 2, 7, {}},
        {"no such group", 3, 0, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.rect, DrawToolButtonRect(c.group, c.index)) << c.name;
    // A separator stands 5 right of its group's last button and 5 left of the next group: 125 + 5
    // = 130, then 135.
    EXPECT_EQ(130, DrawToolSeparatorX(0));
    EXPECT_EQ(285, DrawToolSeparatorX(1));
    EXPECT_EQ(135, DrawToolGroupLeft(1));
    EXPECT_EQ(290, DrawToolGroupLeft(2));
}

TEST(DrawToolButtons, NamesToolCommandAndTipOfEveryButton)
{
    struct Case
    {
        int group;
        int index;
        int tool;
        UINT command;
        UINT tip;
    };
    // The command is 699 plus the tool index for the tools listed here, such as 699 + 17 = 716,
    // except for tool 28, delete all, which has 729 instead of 727. The tip ids follow no such
    // step and need their own entries.
    const Case cases[] = {
        {0, 0, 0, 699, 19612},  {0, 3, 3, 702, 19624},  {0, 6, 17, 716, 19652},  {0, 8, 27, 726, 19684},
        {0, 9, 28, 729, 19688}, {1, 0, 6, 705, 20416},  {1, 11, 20, 719, 20436}, {2, 3, 19, 718, 19676},
        {2, 4, 24, 723, 19668}, {2, 6, 26, 725, 20452},
    };
    // A position leads to a tool index, and that index leads to both the command and the tip, so a
    // wrong index would show up in all three checks.
    for (const Case& c : cases) {
        EXPECT_EQ(c.tool, DrawToolIndex(c.group, c.index)) << c.group << "," << c.index;
        EXPECT_EQ(c.command, DrawToolCommand(c.tool)) << c.tool;
        EXPECT_EQ(c.tip, DrawToolTipTextId(c.tool)) << c.tool;
    }
    // A position without a button yields 0, which is also the tool of button (0, 0). A caller has
    // to know that the position is valid before it uses the result.
    EXPECT_EQ(0, DrawToolIndex(-1, -1));
    EXPECT_EQ(0, DrawToolIndex(1, 12));
    // Every tool index 0..28 belongs to exactly one button.
    std::vector<int> seen(kDrawToolCount, 0);
    // A tool used by two buttons would count 2 and a forgotten one 0; either breaks the comparison
    // with a list of ones.
    for (const DrawToolButton& button : DrawToolButtons())
        ++seen[static_cast<std::size_t>(button.tool)];
    EXPECT_EQ(std::vector<int>(kDrawToolCount, 1), seen);
}

TEST(DrawToolButtons, FindsTheButtonUnderAPoint)
{
    // Left and top edges belong to a button, right and bottom edges do not. Button (1, 6) covers x
    // 135 to 154 and y 50 to 69, so (154, 69) is its last pixel, while (25, 25) is already past
    // button (0, 0).
    EXPECT_EQ((DrawToolButtonRef{0, 0}), DrawToolButtonAt(CPoint(5, 25)));
    EXPECT_EQ((DrawToolButtonRef{1, 6}), DrawToolButtonAt(CPoint(154, 69)));
    EXPECT_EQ((DrawToolButtonRef{2, 6}), DrawToolButtonAt(CPoint(340, 50)));
    EXPECT_FALSE(DrawToolButtonAt(CPoint(25, 25)).has_value()) << "the gap between two buttons";
    EXPECT_FALSE(DrawToolButtonAt(CPoint(130, 30)).has_value()) << "the separator";
    EXPECT_FALSE(DrawToolButtonAt(CPoint(10, 10)).has_value()) << "the title strip";
    EXPECT_FALSE(DrawToolButtonAt(CPoint(370, 60)).has_value()) << "group 2's empty slot";
}

// --- The palette window ------------------------------------------------------------------------

// A pane of the main view's business type, recording what reaches it.
class RecordingPane final : public IBusinessWnd
{
public:
    // The type is chosen by the test, because the palette posts according to the business type of
    // the active pane: the fixture's page has type 2, and another test adds a pane of type 1.
    explicit RecordingPane(int type) : m_type(type) {}
    [[nodiscard]] int GetBusinessType() const override { return m_type; }
    std::vector<UINT> commands;
    std::vector<LPARAM> colours;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The command id is in the low word of wParam. The message is recorded first and still
        // passed on to the base class, so the pane behaves as usual.
        if (message == WM_COMMAND)
            commands.push_back(LOWORD(wParam));
        if (message == WM_DRAWLINE_COLOR)
            colours.push_back(lParam);
        return IBusinessWnd::WindowProc(message, wParam, lParam);
    }

private:
    int m_type;
};

class DrawToolPalette : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CConfig::GetInstance()->Init();
        CLangPublic::GetInstance()->SetLanguage(2);
        ASSERT_TRUE(host.Create(CRect(0, 0, 500, 300)));
        ASSERT_TRUE(page.CreatePane(&host, CRect(0, 0, 400, 200)));
        // The palette finds its target through the active pane, so without this line the clicks
        // would reach no page.
        IBusinessWnd::SetActiveWnd(&page);
        ASSERT_TRUE(palette.Create(CDlgDrawTool::IDD, &host));
        palette.ShowWindow(SW_SHOW);
        Pump();
        // The snail calendar's clicks are counted for the whole process (every palette shares the
        // count) and an odd count keeps its button pressed: each test starts from an even count,
        // whatever earlier tests of the process clicked.
        if (CDlgDrawTool::GetSnailClickCount() % 2 != 0) {
            ClickButton(1, 11);
            // The extra click makes the count even but also posts a command to the page. Both the
            // pressed state and the recorded command are cleared, so a test sees just its own
            // clicks.
            palette.ResetPressed();
            page.commands.clear();
        }
    }
    void TearDown() override
    {
        // The active pane is cleared before the page is destroyed, so that it does not go on
        // pointing at a dead window. The palette and the page go before the host that is their
        // parent.
        IBusinessWnd::SetActiveWnd(nullptr);
        palette.DestroyWindow();
        page.DestroyWindow();
        host.DestroyWindow();
        CTextRes::DestroyInstance();
        CLangPublic::FreeLanguage();
        CConfig::ReleaseInstance();
    }
    // Clicks the middle of a button, found through the layout function rather than fixed
    // coordinates. The pump afterwards delivers the posted command; without it the page's list
    // would still be unchanged.
    void ClickButton(int group, int index)
    {
        const CPoint centre = DrawToolButtonRect(group, index).CenterPoint();
        Click(palette, centre.x, centre.y);
        Pump();
    }

    pxr9::ui::testing::TopLevelFrame host;
    RecordingPane page{2};
    // Takes the address of `host`, which must therefore be declared first.
    CDlgDrawTool palette{&host};
};

TEST_F(DrawToolPalette, IsSizedAndPlacesItsButtons)
{
    CRect client;
    palette.GetClientRect(&client);
    EXPECT_EQ(CSize(CDlgDrawTool::kWidth, CDlgDrawTool::kHeight), client.Size());
    CRect close;
    palette.GetCloseButton().GetWindowRect(&close);
    // GetWindowRect answers in screen coordinates; converting them makes the expected values
    // independent of where the window stands.
    palette.ScreenToClient(&close);
    EXPECT_EQ(CRect(384, 1, 395, 13), close)
        << close.left << "," << close.top << "," << close.right << "," << close.bottom;
    CRect colour;
    palette.GetColorButton().GetWindowRect(&colour);
    palette.ScreenToClient(&colour);
    EXPECT_EQ(CRect(75, 5, 125, 21), colour)
        << colour.left << "," << colour.top << "," << colour.right << "," << colour.bottom;
}

TEST_F(DrawToolPalette, AToolClickPostsItsCommandAndStaysPressed)
{
    ClickButton(0, 0);
    EXPECT_EQ(std::vector<UINT>{699}, page.commands);
    EXPECT_EQ(0, palette.GetPressedGroup());
    EXPECT_EQ(0, palette.GetPressedIndex());

    ClickButton(0, 0);
    EXPECT_EQ(std::vector<UINT>{699}, page.commands) << "a click on the pressed button posts nothing";

    // Button (2, 3) is tool 19, hence 699 + 19 = 718. No release is posted for the first tool; the
    // new command simply follows.
    ClickButton(2, 3);
    EXPECT_EQ((std::vector<UINT>{699, 718}), page.commands) << "another tool replaces it";
    EXPECT_EQ(2, palette.GetPressedGroup());
    EXPECT_EQ(3, palette.GetPressedIndex());

    palette.ResetPressed();
    EXPECT_EQ(-1, palette.GetPressedGroup());
    EXPECT_EQ(-1, palette.GetPressedIndex());
}

TEST_F(DrawToolPalette, AClickBesideTheButtonsChangesNothing)
{
    ClickButton(1, 11); // the snail calendar pressed
    const auto before = page.commands;
    // In turn: the gap between the first two buttons (x 25 to 29), the separator, the free slot in
    // group 2's second row, and the strip below the second row, which ends at y 70.
    for (const CPoint point : {CPoint(27, 30), CPoint(130, 60), CPoint(370, 60), CPoint(200, 74)}) {
        Click(palette, point.x, point.y);
        Pump();
    }
    EXPECT_EQ(before, page.commands);
    EXPECT_EQ(1, palette.GetPressedGroup());
    EXPECT_EQ(11, palette.GetPressedIndex());
}

TEST_F(DrawToolPalette, TheSnailCalendarPostsAtEveryClickAndToggles)
{
    // The count is shared by the whole process, so the test compares with its starting value and
    // relies on SetUp having made it even.
    const int clicksBefore = CDlgDrawTool::GetSnailClickCount();
    ASSERT_EQ(0, clicksBefore % 2);
    ClickButton(1, 11);
    EXPECT_EQ(1, palette.GetPressedGroup()) << "pressed after an odd click";
    ClickButton(1, 11);
    EXPECT_EQ(-1, palette.GetPressedGroup()) << "released after an even click";
    ClickButton(1, 11);
    ClickButton(1, 11);
    // Four clicks give four commands, including the two that release the button. An ordinary tool
    // would have posted nothing on the second click.
    EXPECT_EQ((std::vector<UINT>{719, 719, 719, 719}), page.commands);
    EXPECT_EQ(clicksBefore + 4, CDlgDrawTool::GetSnailClickCount());
}

TEST_F(DrawToolPalette, DeleteAllIsPressedOnlyWhileTheButtonIsDown)
{
    const CPoint centre = DrawToolButtonRect(0, 9).CenterPoint();
    // Down and up are sent separately because the pressed state has to be seen between them. The
    // command already goes out on the press.
    palette.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MouseMessage(centre.x, centre.y));
    Pump();
    EXPECT_EQ(std::vector<UINT>{729}, page.commands);
    EXPECT_EQ(9, palette.GetPressedIndex());
    palette.SendMessage(WM_LBUTTONUP, 0, MouseMessage(centre.x, centre.y));
    EXPECT_EQ(-1, palette.GetPressedIndex());
}

TEST_F(DrawToolPalette, WithAnotherPaneActiveAClickOnlyPressesTheButton)
{
    RecordingPane board{1};
    // A live pane of another type is active, so the click has a possible receiver. Neither it nor
    // the inactive page gets the command, yet the button still shows as pressed.
    ASSERT_TRUE(board.CreatePane(&host, CRect(0, 200, 400, 300)));
    IBusinessWnd::SetActiveWnd(&board);
    ClickButton(0, 3);
    EXPECT_TRUE(board.commands.empty());
    EXPECT_TRUE(page.commands.empty());
    EXPECT_EQ(3, palette.GetPressedIndex());
    // The page becomes active again before the board is destroyed, so the active pane does not
    // refer to a window that is gone.
    IBusinessWnd::SetActiveWnd(&page);
    board.DestroyWindow();
}

TEST_F(DrawToolPalette, TheTipNamesTheButtonUnderTheMouse)
{
    EXPECT_EQ(CTextRes::GetInstance()->LoadStringW(19624, 1), palette.GetTipText(3));
    // Guards the comparison above, which would also hold if both texts were empty because the
    // language table was not loaded.
    EXPECT_FALSE(palette.GetTipText(3).IsEmpty());
    const CPoint centre = DrawToolButtonRect(0, 3).CenterPoint();
    palette.SendMessage(WM_MOUSEMOVE, 0, MouseMessage(centre.x, centre.y));
    CString tip;
    palette.GetToolTip().GetText(tip, &palette);
    EXPECT_EQ(palette.GetTipText(3), tip);
    palette.SendMessage(WM_MOUSEMOVE, 0, MouseMessage(27, 30)); // between buttons: the tip stays
    palette.GetToolTip().GetText(tip, &palette);
    EXPECT_EQ(palette.GetTipText(3), tip);
}

TEST_F(DrawToolPalette, TheSwatchSendsTheChosenColourAndTheUnchangedOneAfterCancel)
{
    struct Case
    {
        const char* name;
        int answer;
        COLORREF chosen;
        COLORREF expected;
    };
    // The order matters: the second case expects the colour that the first one left in the swatch.
    // Its RGB(99, 99, 99) must be dropped.
    const Case cases[] = {
        {"OK takes the colour", IDOK, RGB(10, 20, 30), RGB(10, 20, 30)},
        {"Cancel keeps the swatch", IDCANCEL, RGB(99, 99, 99), RGB(10, 20, 30)},
    };
    for (const Case& c : cases) {
        COLORREF offered = 0;
        // Answers in place of the real colour dialog while in scope. It fills in `chosen` even for
        // Cancel, so the palette has to go by the answer and not by whether a colour was written.
        pxr9::gui::ScopedColorDialogPresenter presenter(
            [&c, &offered](const pxr9::gui::ColorDialogRequest& request, COLORREF& chosen) {
                offered = request.initial;
                chosen = c.chosen;
                return c.answer;
            });
        const COLORREF before = palette.GetSwatchColor();
        page.colours.clear();
        // Emptied for each case, so that the single message expected below is the one caused by
        // this choice.
        host.userMessages.clear();
        palette.SendMessage(CDlgDrawTool::WM_DRAWTOOL_COLOR, CDlgDrawTool::kColorButtonId, 0);
        Pump();
        EXPECT_EQ(before, offered) << c.name;
        EXPECT_EQ(c.expected, palette.GetSwatchColor()) << c.name;
        EXPECT_EQ(std::vector<LPARAM>{static_cast<LPARAM>(c.expected)}, page.colours) << c.name;
        ASSERT_EQ(1u, host.userMessages.size()) << c.name << ": the parent is told too";
        EXPECT_EQ(static_cast<UINT>(WM_DRAWLINE_COLOR), host.userMessages[0].first) << c.name;
    }
}

TEST_F(DrawToolPalette, TheSwatchStartsMagenta)
{
    EXPECT_EQ(RGB(255, 0, 255), palette.GetSwatchColor());
}

TEST_F(DrawToolPalette, CloseReleasesTheToolPostsNoToolAndHides)
{
    ClickButton(0, 1);
    palette.SendMessage(CDlgDrawTool::WM_DRAWTOOL_CLOSE, CDlgDrawTool::kCloseButtonId, 0);
    Pump();
    // 700 is the clicked tool 1 (699 + 1); 697 follows from closing and tells the page that no
    // tool is active any more.
    EXPECT_EQ((std::vector<UINT>{700, 697}), page.commands);
    EXPECT_EQ(-1, palette.GetPressedIndex());
    EXPECT_FALSE(palette.IsWindowVisible());
}

TEST_F(DrawToolPalette, MovesByItsTopStrip)
{
    CRect window;
    palette.GetWindowRect(&window);
    // Hit testing uses screen coordinates, hence the window's origin is added. The strip is 20
    // high: y 19 still drags the palette, y 20 does not.
    EXPECT_EQ(HTCAPTION, palette.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(window.left + 200, window.top + 19)));
    EXPECT_NE(HTCAPTION, palette.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(window.left + 200, window.top + 20)));
}

// --- Look --------------------------------------------------------------------------------------

TEST_F(DrawToolPalette, PaintsItsThemeWithReadableTitlesAndPressedState)
{
    struct Case
    {
        const char* name;
        int style;
        COLORREF background;
        COLORREF frame;
    };
    // Colours are in COLORREF order, blue in the high byte and red in the low one: 0xCCC6BB is
    // RGB(187, 198, 204).
    const Case cases[] = {{"white", 1, 0xFFFFFF, 0xCCC6BB}, {"dark", 0, 0x201B13, 0x554938}};
    for (const Case& c : cases) {
        CConfig::GetInstance()->m_nStyle = c.style;
        palette.ApplyTheme();
        ClickButton(0, 0);
        for (const double scale : {1.0, 2.0}) {
            const QImage picture = pxr9::gui::GrabWindowAtScale(palette, scale);
            ASSERT_FALSE(picture.isNull());
            // Positions are given in unscaled units and multiplied here, so the same checks serve
            // both sizes: (130, 40) is read at (260, 80) when the scale is 2.
            const auto at = [&](int x, int y) {
                return PixelAt(picture, static_cast<int>(x * scale), static_cast<int>(y * scale));
            };
            EXPECT_EQ(c.background, at(200, 74)) << c.name;
            EXPECT_EQ(c.frame, at(0, 40)) << c.name;
            EXPECT_EQ(c.frame, at(130, 40)) << c.name << ": the separator";
            // A group title is drawn in the title colour somewhere in its strip.
            int titlePixels = 0;
            // Looks at 30 by 14 pixels above group 0, left of the colour swatch at x 75. Counting
            // pixels that differ from the background keeps the test independent of the exact font
            // shapes.
            for (int y = 3; y < 17; ++y)
                for (int x = 5; x < 35; ++x)
                    titlePixels += at(x, y) != c.background ? 1 : 0;
            EXPECT_GT(titlePixels, 10) << c.name << ": the title is drawn";
            // The pressed trend-line button shows its pressed picture (a filled face), the
            // segment button beside it its normal one.
            EXPECT_NE(c.background, at(6, 26)) << c.name << ": pressed face";
            EXPECT_EQ(c.background, at(31, 26)) << c.name << ": normal face";
            const QString folder = QString::fromStdString(pxr9::testing::PictureFolder("widgets").string());
            QDir().mkpath(folder);
            // The pictures are kept for looking at; the result of saving is not checked, so a
            // failed write does not fail the test.
            picture.save(folder + QString("/draw-tool-palette-%1@%2x.png").arg(c.name).arg(scale));
        }
        // Releases the button before the next theme, since a click on a pressed button is ignored
        // and each theme should start from the same state.
        palette.ResetPressed();
    }
}

} // namespace
} // namespace pxr9::widgets
