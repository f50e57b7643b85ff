// The picture button of every row of a combo box's dropped list: drawn at the row's right end, a
// click on it reaches the handler with the row and chooses nothing, a click beside it chooses the row.

#include "platform/gui/Bitmap.h"
#include "platform/gui/ComboBox.h"
#include "platform/gui/ComboRowButton.h"
#include "platform/gui/tests/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QTest>

#include <cstdint>
#include <vector>

namespace {

// A device-independent pixel (blue, green, red, alpha from the low byte up) of the picture.
constexpr std::uint32_t kPicturePixel = 0xFFDC1E28;

// Opens a list of three rows with row 0 chosen and a picture button on each. Every test starts
// with the list dropped and an empty record of clicked rows.
class ComboRowButtonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        owner.CreateEx(0, nullptr, L"owner", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0);
        ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, CRect(10, 10, 210, 40), &owner, 7));
        for (const wchar_t* name : {L"80001", L"80002", L"80003"})
            combo.AddString(name);
        combo.SetCurSel(0);
        const std::vector<std::uint32_t> pixels(14 * 14, kPicturePixel);
        ASSERT_TRUE(picture.CreateBitmap(14, 14, 1, 32, pixels.data()));
        // The handler only records the row, so a test can tell which picture was hit and that it
        // was hit once.
        combo.SetRowButton(picture, [this](int row) { clicked.push_back(row); });
        // The list has to be open before the tests ask for row rectangles, grab its picture or
        // click in it.
        combo.ShowDropDown(TRUE);
        view = qobject_cast<QComboBox*>(combo.GetWidget())->view();
        ASSERT_TRUE(view->isVisible());
    }

    // Uses the control's own placement function, so the tests follow the picture if its position
    // changes. The result is in viewport coordinates, as the clicks sent to the viewport need; the
    // size must match the 14 x 14 bitmap made in SetUp.
    [[nodiscard]] QRect ButtonOf(int row) const
    {
        return pxr9::gui::detail::ComboRowButton::PictureRect(view->visualRect(view->model()->index(row, 0)),
                                                              QSize(14, 14));
    }

    pxr9::gui::test::RecordingWnd owner;
    CComboBox combo;
    CBitmap picture;
    QAbstractItemView* view = nullptr;
    std::vector<int> clicked;
};

TEST_F(ComboRowButtonTest, EveryRowShowsThePictureAtItsRightEnd)
{
    const QImage shown = view->viewport()->grab().toImage();
    for (int row = 0; row < 3; ++row) {
        const QRect button = ButtonOf(row);
        // The picture is one flat colour, so its centre is enough. By bytes, 0xFFDC1E28 is red
        // 0xDC = 220, green 0x1E = 30 and blue 0x28 = 40.
        EXPECT_EQ(shown.pixelColor(button.center()), QColor(220, 30, 40)) << row;
        // The row's text side is not covered.
        EXPECT_NE(shown.pixelColor(view->visualRect(view->model()->index(row, 0)).left() + 4, button.center().y()),
                  QColor(220, 30, 40))
            << row;
    }
}

TEST_F(ComboRowButtonTest, AClickOnAPictureReachesTheHandlerAndChoosesNothing)
{
    // Set-up may already have sent commands to the owner, so only the difference after the click
    // counts.
    const std::size_t commands = owner.Count(WM_COMMAND);

    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, ButtonOf(2).center());

    EXPECT_EQ(clicked, std::vector<int>{2});
    EXPECT_EQ(combo.GetCurSel(), 0);
    // The click closes the list even though the choice stays at row 0.
    EXPECT_FALSE(combo.GetDroppedState());
    EXPECT_EQ(owner.Count(WM_COMMAND), commands); // no CBN_SELCHANGE
}

TEST_F(ComboRowButtonTest, AClickBesideThePictureOrARightClickOnItChoosesAsUsual)
{
    QTest::mouseClick(view->viewport(), Qt::RightButton, Qt::NoModifier, ButtonOf(1).center());
    EXPECT_TRUE(clicked.empty());

    const QRect row = view->visualRect(view->model()->index(1, 0));
    // Ten pixels from the left edge is on the text side, clear of the picture at the right end, so
    // the choice moves from row 0 to row 1.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(row.left() + 10, row.center().y()));

    EXPECT_TRUE(clicked.empty());
    EXPECT_EQ(combo.GetCurSel(), 1);
}

// A click needs the press and the release on the same picture. The choice staying at 0 also shows
// that the release did not choose row 1, where it happened.
TEST_F(ComboRowButtonTest, APressOnOnePictureReleasedOnAnotherDeletesNothing)
{
    QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, ButtonOf(0).center());
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, ButtonOf(1).center());

    EXPECT_TRUE(clicked.empty());
    EXPECT_EQ(combo.GetCurSel(), 0);
}

} // namespace
