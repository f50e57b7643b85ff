// The positions grid's tool tip registry: one tip per grid, its text replaced in place, and
// nothing done for a grid without a tip.

#include "tradelists/GridTooltips.h"

#include "testsupport/CStringPrinter.h"

#include "platform/gui/ToolTipCtrl.h"
#include "platform/gui/Wnd.h"

#include <gtest/gtest.h>

namespace pxr9::tradelists {
namespace {

// A parent window with one child grid under the positions grid's control id. The tip functions are
// handed only the parent, so the grid has to carry that id.
class GridTooltips : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(window.CreateEx(0, nullptr, nullptr, WS_POPUP, CRect(0, 0, 400, 300), nullptr, 0));
        ASSERT_TRUE(
            grid.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &window, kPositionsGridItem));
    }
    void TearDown() override
    {
        // Goes before the parent window is destroyed. A test that already removed its tip does no
        // harm, as removing a missing one is accepted.
        RemoveGridTooltip(&window);
        window.DestroyWindow();
    }
    [[nodiscard]] CString TipText()
    {
        CString text;
        // The text is looked up by the parent and the grid's window handle together. Without a tip
        // the result stays empty.
        if (CToolTipCtrl* tip = FindGridTooltip(&window))
            tip->GetText(text, &window, reinterpret_cast<UINT_PTR>(grid.GetSafeHwnd()));
        return text;
    }

    CWnd window;
    CWnd grid;
};

TEST_F(GridTooltips, CreatingTwiceLeavesOneTipAndUpdatesReplaceItsText)
{
    UpdateDlgItemTip(&window, L"before any tip");
    EXPECT_EQ(nullptr, FindGridTooltip(&window)) << "updating a grid without a tip does nothing";
    EXPECT_EQ(1, CreateGridTooltip(&window, L"first"));
    CToolTipCtrl* first = FindGridTooltip(&window);
    ASSERT_NE(nullptr, first);
    // The handle is kept because the second creation may end the life of the object behind
    // `first`; afterwards only the handle can be asked about.
    const HWND firstWindow = first->GetSafeHwnd();
    CreateGridTooltip(&window, L"second");
    EXPECT_FALSE(::IsWindow(firstWindow)) << "the earlier tip is gone";
    EXPECT_EQ(CString(L"second"), TipText());
    UpdateDlgItemTip(&window, L"margin short by 12.30");
    EXPECT_EQ(CString(L"margin short by 12.30"), TipText());
    RemoveGridTooltip(&window);
    EXPECT_EQ(nullptr, FindGridTooltip(&window));
    // The tip was removed two lines above, so the 1 returned here does not mean that one was
    // found.
    EXPECT_EQ(1, RemoveGridTooltip(&window)) << "removing a missing tip does nothing";
}

} // namespace
} // namespace pxr9::tradelists
