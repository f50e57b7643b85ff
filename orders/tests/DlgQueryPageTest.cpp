// The query page bar as the swap report shows it: its grey band, black texts, the link under the
// mouse in green (blue while pressed) and the go button on its own background picture.

#include "orders/DlgQueryPage.h"

#include "orders/tests/OrderEntryTestSupport.h"

#include "platform/gui/Screenshot.h"

#include <QColor>
#include <QImage>
#include <gtest/gtest.h>

namespace pxr9::orders::testing {
namespace {

class QueryPageBar : public OrderEntrySandbox
{
protected:
    void SetUp() override
    {
        UseLook(0, 0);
        owner.CreateEx(0, nullptr, L"owner", WS_POPUP, CRect(0, 0, 600, 40), nullptr, 0);
        ASSERT_TRUE(bar.CreateBar(&owner));
        bar.MoveWindow(CRect(0, 0, 600, 30));
        bar.Paging().SetCount(3);
        owner.ShowWindow(SW_SHOWNOACTIVATE);
    }
    void TearDown() override
    {
        bar.DestroyWindow();
        owner.DestroyWindow();
    }
    [[nodiscard]] QImage Picture()
    {
        bar.Invalidate(FALSE);
        bar.UpdateWindow();
        return gui::GrabWindow(bar).convertToFormat(QImage::Format_RGB32);
    }
    // Whether a pixel of the colour lies in the box.
    static bool Holds(const QImage& picture, const CRect& box, QColor colour)
    {
        for (int y = box.top; y < box.bottom; ++y)
            for (int x = box.left; x < box.right; ++x)
                if (picture.pixelColor(x, y) == colour)
                    return true;
        return false;
    }

    CWnd owner;
    CDlgQueryPage bar;
};

TEST_F(QueryPageBar, PaintsItsBandTextsHoveredLinkAndGoButtonInItsOwnColours)
{
    const QColor band(212, 208, 199); // COLORREF 0xC7D0D4
    const QColor black(0, 0, 0);
    const QColor hovered(0, 128, 64); // 0x408000
    const QColor pressed(0, 0, 255);  // 0xFF0000
    const CRect next = bar.Layout().links[2];
    QImage picture = Picture();
    EXPECT_EQ(band, picture.pixelColor(2, 2)) << "the band";
    EXPECT_TRUE(Holds(picture, next, black)) << "a link's text";
    EXPECT_FALSE(Holds(picture, next, hovered));

    bar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(next.CenterPoint().x, next.CenterPoint().y));
    picture = Picture();
    EXPECT_TRUE(Holds(picture, next, hovered)) << "the link under the mouse";
    EXPECT_FALSE(Holds(picture, next, black));
    bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(next.CenterPoint().x, next.CenterPoint().y));
    picture = Picture();
    EXPECT_TRUE(Holds(picture, next, pressed)) << "the pressed link";

    // The go button shows its background picture: a light face, not the skin button's dark one.
    const CRect go = bar.Layout().go;
    const QColor face = picture.pixelColor(go.left + go.Width() / 2, go.top + 2);
    EXPECT_GT(face.lightness(), 200) << "the go button's face";
    EXPECT_TRUE(Holds(picture, CRect(go.left + 1, go.top + 1, go.right - 1, go.bottom - 1), black))
        << "its caption in black";
}

} // namespace
} // namespace pxr9::orders::testing
