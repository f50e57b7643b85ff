// The toolbar: which buttons fit and which go behind the overflow button, the buttons read from the
// brand's settings, a click sending its command to the frame, and a missing picture leaving its own
// slot empty without moving the other buttons.

#include "app/QKToolBar.h"
#include "app/tests/ShellTestFolder.h"

#include "foundation/ClientConfig.h"
#include "foundation/Config.h"
#include "outside/glossa/TextRes.h"
#include "platform/core/Profile.h"
#include "platform/gui/MessagePump.h"
#include "ui/LangPublic.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <gtest/gtest.h>

namespace pxr9::app {
namespace {

std::vector<ToolbarItem> Items(std::initializer_list<std::pair<UINT, int>> idsAndWidths)
{
    std::vector<ToolbarItem> items;
    for (const auto& [id, width] : idsAndWidths)
        items.push_back({id, width, width - 36});
    return items;
}

TEST(ToolbarLayout, ANarrowToolbarHidesNothing)
{
    const ToolbarOverflow result = LayOutToolbar(Items({{1, 100}, {2, 100}}), 225);
    EXPECT_FALSE(result.active);
    EXPECT_EQ((std::vector<bool>{false, false}), result.hidden);
}

TEST(ToolbarLayout, EveryButtonFromTheFirstThatPassesTheRoomIsHidden)
{
    // Room: 600 - 225 = 375; rights 100, 200, 300, 400: the fourth passes (400 + 30 > 375) and
    // no caption fits back (64 + 30 + 30 >= 375 - 300).
    const ToolbarOverflow result = LayOutToolbar(Items({{1, 100}, {2, 100}, {3, 100}, {4, 100}}), 600);
    EXPECT_TRUE(result.active);
    EXPECT_EQ((std::vector<bool>{false, false, false, true}), result.hidden);
    // Still 300 + 30 fits with 355 of room: nothing hidden.
    EXPECT_FALSE(LayOutToolbar(Items({{1, 100}, {2, 100}, {3, 100}}), 580).active);
}

TEST(ToolbarLayout, HiddenButtonsComeBackInCommandIdOrderWhileTheirCaptionsFit)
{
    // Room 375. Rights 200, 400, 450: the second and third are hidden; fit back by id: id 5 (the
    // third button, caption 14 + 30 + 30 = 74 < 375 - 200) comes back, id 9 (164 + 60 >= 101) not.
    const ToolbarOverflow result = LayOutToolbar(Items({{1, 200}, {9, 200}, {5, 50}}), 600);
    EXPECT_EQ((std::vector<bool>{false, true, false}), result.hidden);
    EXPECT_TRUE(result.active);
}

class ToolbarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CConfig::GetInstance()->Init();
        CLangPublic::GetInstance()->SetLanguage(0);
        frame.CreateEx(0, nullptr, L"frame", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1280, 42), nullptr, 0);
    }

    void TearDown() override
    {
        toolbar.DestroyWindow();
        frame.DestroyWindow();
        CTextRes::DestroyInstance();
        CLangPublic::FreeLanguage();
        CConfig::ReleaseInstance();
    }

    void Click(CPoint point)
    {
        QWidget* widget = toolbar.GetWidget();
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(point.x, point.y),
                          widget->mapToGlobal(QPointF(point.x, point.y)), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(widget, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(point.x, point.y),
                            widget->mapToGlobal(QPointF(point.x, point.y)), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(widget, &release);
        pxr9::gui::MessagePump::ProcessPending();
    }

    [[nodiscard]] const CQKToolBar::Button* Find(UINT id) const
    {
        for (const CQKToolBar::Button& button : toolbar.Buttons())
            if (button.commandId == id)
                return &button;
        return nullptr;
    }

    testing::ShellTestFolder folder_{"pxr9-toolbar"};
    struct CommandWnd : CWnd
    {
        std::vector<UINT> commands;
        BOOL OnCommand(WPARAM wParam, LPARAM) override
        {
            commands.push_back(LOWORD(wParam));
            return TRUE;
        }
    } frame;
    CQKToolBar toolbar;
};

TEST_F(ToolbarTest, TheButtonsComeFromTheBrandsSettingsAndAClickSendsItsCommand)
{
    ASSERT_TRUE(toolbar.Init(&frame));
    toolbar.MoveWindow(0, 0, 1280, CQKToolBar::kHeight);
    ASSERT_GE(toolbar.Buttons().size(), 6u);
    EXPECT_EQ(51056u, toolbar.Buttons()[0].commandId);
    EXPECT_EQ(CString(L"交易"), toolbar.Buttons()[0].caption);
    EXPECT_NE(nullptr, toolbar.Buttons()[0].image) << "the dark picture of the brand folder";
    // The online service button waits for the first rebuild.
    ASSERT_NE(nullptr, Find(CQKToolBar::kHiddenAtStartCommand));
    EXPECT_TRUE(Find(CQKToolBar::kHiddenAtStartCommand)->hidden);
    toolbar.RebuildButtons();
    EXPECT_FALSE(Find(CQKToolBar::kHiddenAtStartCommand)->hidden);

    const CRect settings = Find(32933)->rect;
    Click(settings.CenterPoint());
    EXPECT_EQ((std::vector<UINT>{32933}), frame.commands);
}

// Regression: a button whose picture was missing shifted the pictures of every later button.
TEST_F(ToolbarTest, AMissingPictureLeavesItsOwnSlotEmpty)
{
    WritePrivateProfileString(L"COMMONTOOLBAR", L"buttonimage_black2", L"missing.png",
                              CConfig::GetInstance()->GetServerIniPath());
    ASSERT_TRUE(toolbar.Init(&frame));
    toolbar.MoveWindow(0, 0, 1280, CQKToolBar::kHeight);
    ASSERT_GE(toolbar.Buttons().size(), 3u);
    EXPECT_EQ(nullptr, toolbar.Buttons()[1].image);
    EXPECT_NE(nullptr, toolbar.Buttons()[0].image);
    EXPECT_NE(nullptr, toolbar.Buttons()[2].image);
    EXPECT_EQ(toolbar.Buttons()[1].rect.right, toolbar.Buttons()[2].rect.left) << "the slot keeps its place";
}

TEST_F(ToolbarTest, ANarrowFrameSendsTheRestBehindTheOverflowButton)
{
    ASSERT_TRUE(toolbar.Init(&frame));
    toolbar.RebuildButtons();
    toolbar.MoveWindow(0, 0, 500, CQKToolBar::kHeight);
    ASSERT_TRUE(toolbar.IsOverflowActive());
    EXPECT_TRUE(toolbar.Buttons().back().hidden);
    EXPECT_FALSE(toolbar.Buttons().front().hidden);
    Click(toolbar.OverflowRect().CenterPoint());
    EXPECT_EQ((std::vector<UINT>{CQKToolBar::kOverflowCommand}), frame.commands);
    toolbar.MoveWindow(0, 0, 1600, CQKToolBar::kHeight);
    EXPECT_FALSE(toolbar.IsOverflowActive());
}

} // namespace
} // namespace pxr9::app
