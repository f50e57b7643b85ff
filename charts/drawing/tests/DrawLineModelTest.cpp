/*
 * Pins down the fixed numbers behind the drawing tools: which command arms which type, its hover
 * text, whether one click places it, and the defaults of a new item. One table of types drives the
 * first test, and the tests after it probe the values and commands that the table leaves out. The
 * last fixture acts as the chart page itself: it registers as a window, posts a text and pumps the
 * queue to see what arrives. The message system is shared by the whole process, so that fixture
 * resets it on both sides of a test.
 */
#include "charts/drawing/DrawLineCommands.h"
#include "charts/drawing/DrawLineModel.h"
#include "charts/drawing/ShapeRecord.h"
#include "platform/core/Messages.h"
#include "platform/core/Utf16Field.h"
#include "testsupport/CStringPrinter.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace pxr9::drawing {
namespace {

// Command and type must lead to each other, so no two rows may share a command: ToolOfCommand
// could return the type of just one of them.
struct TypeCase
{
    DrawLineType type;
    UINT command;
    UINT hoverText;
    bool onePoint;
};

// Every drawing type with the command that arms it, its hover text and how it is placed.
const std::vector<TypeCase> kTypes = {
    {0, 700, 19616, false},  {1, 702, 19624, true},   {2, 703, 19628, true},   {3, 705, 20416, true},
    {4, 701, 19620, false},  {5, 709, 19640, false},  {7, 710, 19636, false},  {8, 711, 19648, false},
    {10, 712, 19644, false}, {11, 716, 19652, false}, {12, 717, 19656, false}, {14, 714, 19664, false},
    {15, 715, 19660, true},  {19, 720, 19672, true},  {20, 723, 19668, true},  {21, 704, 19680, false},
    {22, 718, 19676, true},  {24, 699, 19612, false}, {25, 706, 20420, true},  {26, 707, 20424, false},
    {27, 708, 20428, false}, {28, 713, 20432, false}, {29, 721, 20440, true},  {30, 722, 20444, true},
    {31, 724, 20448, true},  {32, 725, 20452, true},
};

TEST(DrawLineTypes, EachTypeHasItsCommandHoverTextAndPlacement)
{
    for (const TypeCase& c : kTypes) {
        // All rows run through the same expectations, so the trace is what tells a failing type
        // from the others.
        SCOPED_TRACE("type " + std::to_string(c.type));
        EXPECT_TRUE(IsDrawLineType(c.type));
        EXPECT_EQ(CommandOfTool(c.type), c.command);
        // Checks the way back: if type 2 gives command 703, then 703 must give type 2 again.
        EXPECT_EQ(ToolOfCommand(c.command), std::optional<DrawLineType>(c.type));
        EXPECT_EQ(HoverTextOfType(c.type), c.hoverText);
        EXPECT_EQ(IsOnePointLineType(c.type), c.onePoint);
    }
}

TEST(DrawLineTypes, UnusedAndToolOnlyValuesAreNoDrawings)
{
    // 6, 9, 13, 16, 17, 18 and 23 are the holes between 0 and 32 in the table above; the other
    // values lie below or above it.
    for (DrawLineType value : {-1, 6, 9, 13, 16, 17, 18, 23, 33, 34, 35, 1000}) {
        SCOPED_TRACE("value " + std::to_string(value));
        EXPECT_FALSE(IsDrawLineType(value));
        EXPECT_FALSE(IsOnePointLineType(value));
        EXPECT_EQ(HoverTextOfType(value), 0u);
    }
}

TEST(DrawLineTypes, ArrowsAreTheSixOneClickArrows)
{
    std::vector<DrawLineType> arrows;
    // The loop starts below 0 and runs past 32, the highest type, and the whole list is compared,
    // so an extra arrow fails the test just as a missing one does.
    for (DrawLineType type = -2; type < 40; ++type) {
        if (IsArrowLineType(type))
            arrows.push_back(type);
    }
    EXPECT_EQ(arrows, (std::vector<DrawLineType>{19, 20, 29, 30, 31, 32}));
}

TEST(DrawToolCommands, CommandsArmToolsOrDoOtherWork)
{
    EXPECT_EQ(ToolOfCommand(697), std::optional<DrawLineType>(kToolNone));
    EXPECT_EQ(ToolOfCommand(698), std::optional<DrawLineType>(kToolProbe));
    EXPECT_EQ(ToolOfCommand(726), std::optional<DrawLineType>(kToolEraser));
    // The snail calendar, the two deletes, the properties and commands outside the range arm nothing.
    for (UINT command : {696u, 719u, 727u, 728u, 729u, 730u, 33442u})
        EXPECT_EQ(ToolOfCommand(command), std::nullopt) << command;
    // Every command from 697 to 726 but 719 arms exactly one tool.
    for (UINT command = kCmdDrawFirst; command <= kCmdDrawEraser; ++command) {
        if (command != kCmdSnailCalendar) {
            EXPECT_TRUE(ToolOfCommand(command).has_value()) << command;
        }
    }
}

TEST(DrawToolCommands, FinishedToolReportsTheCommandThatArmedIt)
{
    // The eraser maps both ways. Commands 697 and 698 arm kToolNone and kToolProbe, but those two
    // give 0 when asked for their command.
    EXPECT_EQ(CommandOfTool(kToolEraser), 726u);
    // No tool and the probe report nothing, nor does an unknown value.
    for (DrawLineType value : {kToolNone, kToolProbe, 6, 23, 99})
        EXPECT_EQ(CommandOfTool(value), 0u) << value;
}

TEST(DrawToolCommands, ChartModesMapToTheirKindsGlobals)
{
    EXPECT_EQ(ChartKindOfMode(0), std::optional<ChartKind>(ChartKind::KLine));
    EXPECT_EQ(ChartKindOfMode(1), std::optional<ChartKind>(ChartKind::Intraday));
    EXPECT_EQ(ChartKindOfMode(2), std::optional<ChartKind>(ChartKind::Tick));
    // A mode without a kind gives an empty optional and no default kind, so a caller has to test
    // the result before using it.
    EXPECT_EQ(ChartKindOfMode(4), std::nullopt);
    EXPECT_EQ(ChartKindOfMode(-1), std::nullopt);

    // Addresses are compared, not values: a caller writes through the returned reference, and a
    // copy would lose that write.
    EXPECT_EQ(&CurrentTool(ChartKind::KLine), &g_KLineDrawTool);
    EXPECT_EQ(&CurrentTool(ChartKind::Intraday), &g_FenShiDrawTool);
    EXPECT_EQ(&CurrentTool(ChartKind::Tick), &g_TickDrawTool);
    EXPECT_EQ(&SelectedPane(ChartKind::KLine), &g_KLineDrawPane);
    EXPECT_EQ(&SelectedPane(ChartKind::Intraday), &g_FenShiDrawPane);
    EXPECT_EQ(&SelectedPane(ChartKind::Tick), &g_TickDrawPane);
}

TEST(DrawLineItem, NewItemIsBlankMagentaWithNoOffset)
{
    const DrawLineItem item;
    EXPECT_EQ(item.type, 0);
    EXPECT_EQ(item.first_point, CPoint(0, 0));
    EXPECT_EQ(item.second_point, CPoint(0, 0));
    EXPECT_TRUE(item.text.IsEmpty());
    EXPECT_EQ(item.font.lfHeight, 0);
    EXPECT_EQ(item.font.lfCharSet, 0);
    EXPECT_EQ(item.begin_time, 0);
    EXPECT_EQ(item.begin_offset, 0.0);
    EXPECT_EQ(item.end_price, 0.0F);
    // Red and blue are both 255 here, so the value reads the same in either byte order.
    EXPECT_EQ(item.color, 0xFF00FFu);
    EXPECT_EQ(item.display_color, 0xFF00FFu);
    EXPECT_EQ(item.pointX_offset, 0);
}

TEST(DrawLineItem, DefaultTextFontIsTwelvePixelNormalGb)
{
    // A negative lfHeight asks GDI for the character height instead of the cell height, and an
    // empty face name leaves the choice of face to the font mapper.
    const LOGFONTW font = DefaultTextFont();
    EXPECT_EQ(font.lfHeight, -12);
    EXPECT_EQ(font.lfWeight, 400);
    EXPECT_EQ(font.lfCharSet, 134);
    EXPECT_EQ(font.lfWidth, 0);
    EXPECT_EQ(font.lfItalic, 0);
    EXPECT_EQ(font.lfQuality, 0);
    EXPECT_TRUE(core::GetFaceName(font).IsEmpty());
}

TEST(XorColor, CombinesColourBytesAndDropsTheHighByte)
{
    // Worked out, 255 ^ 26 is 229 and 0 ^ 26 is 26, which gives RGB(229, 26, 229).
    EXPECT_EQ(XorColor(RGB(255, 0, 255), RGB(26, 26, 26)), RGB(255 ^ 26, 26, 255 ^ 26));
    EXPECT_EQ(XorColor(RGB(0, 0, 0), RGB(251, 251, 251)), RGB(251, 251, 251));
    // The high bytes combine to 0xFE, which must be masked off for the result to stay a plain RGB
    // value.
    EXPECT_EQ(XorColor(0xFF123456u, 0x01000000u), 0x00123456u);
    // Applying the background twice gives the colour back, which is what an inverting blit shows.
    EXPECT_EQ(XorColor(XorColor(RGB(10, 200, 30), RGB(26, 26, 26)), RGB(26, 26, 26)), RGB(10, 200, 30));
}

// The fixture is its own message target: PumpMessages calls HandleMessage, which collects the
// texts in shown for the test to look at afterwards.
class ShowTextMessage : public ::testing::Test, public core::IMessageTarget
{
protected:
    ShowTextMessage() { core::ResetMessageSystemForTesting(); }
    ~ShowTextMessage() override { core::ResetMessageSystemForTesting(); }

    LRESULT HandleMessage(UINT msg, WPARAM, LPARAM lParam) override
    {
        if (msg == WM_CHART_SHOWTEXT)
            shown.push_back(*TakeShowText(lParam));
        return 0;
    }

    std::vector<CString> shown;
};

TEST_F(ShowTextMessage, TextReachesThePageOnceAndIsOwnedByTheMessage)
{
    // The page has to be registered before the post, because a post to an unregistered window is
    // refused, as the second half shows.
    const HWND page = core::RegisterWindow(this);
    EXPECT_TRUE(PostShowText(page, CString(L"main pane only")));
    EXPECT_EQ(core::PumpMessages(), 1u);
    EXPECT_EQ(shown, std::vector<CString>{CString(L"main pane only")});
    // A page that is gone refuses the post; the text is freed by the message system (the leak
    // checker of the sanitiser build sees it otherwise).
    core::UnregisterWindow(page);
    // A refused post leaves nothing in the queue, so the next pump reports 0 messages and shown
    // keeps its single text.
    EXPECT_FALSE(PostShowText(page, CString(L"late")));
    EXPECT_EQ(core::PumpMessages(), 0u);
    EXPECT_EQ(shown.size(), 1u);
}

} // namespace
} // namespace pxr9::drawing
