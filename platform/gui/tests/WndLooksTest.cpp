/*
 * Checks the looks and mouse behaviour that CWnd and its controls pass on to their Qt widgets. The
 * colour tests grab a widget into a picture and measure which share of the pixels has a given
 * colour, so they prove what is painted rather than what was stored. The others read the widget's
 * tool tip, count its style changes or ask which window lies under a point.
 */
#include "platform/gui/Bitmap.h"
#include "platform/gui/Brush.h"
#include "platform/gui/ComboBox.h"
#include "platform/gui/Edit.h"
#include "platform/gui/tests/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QImage>
#include <QLineEdit>

#include <algorithm>
#include <cstdint>

namespace {

// Background first, frame last. The three colours differ, so a pixel tells which of them painted
// it.
constexpr FieldColours kDarkField{RGB(10, 20, 90), RGB(250, 250, 250), RGB(200, 30, 30)};

// COLORREF keeps red in its lowest byte and QRgb keeps blue there, so the channels must be
// swapped: RGB(10, 20, 90) is 0x5A140A and becomes 0xFF0A145A.
QRgb Rgb(COLORREF colour)
{
    return qRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

// The share of a picture's pixels that have the colour.
double ShareOf(const QImage& picture, COLORREF colour)
{
    int matching = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            // The mask drops alpha on both sides, so that the colour channels alone are compared.
            matching += (picture.pixel(x, y) & 0xFFFFFF) == (Rgb(colour) & 0xFFFFFF) ? 1 : 0;
        }
    }
    // The lower bound of 1 makes an empty picture give 0 instead of dividing by zero.
    return static_cast<double>(matching) / std::max(1, picture.width() * picture.height());
}

// Supplies a visible top-level owner. As a member it outlives the controls, which are locals of
// the test bodies.
class WndLooksTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        owner.CreateEx(0, nullptr, L"looks", WS_POPUP | WS_VISIBLE, CRect(100, 100, 400, 300), nullptr, 0);
    }

    pxr9::gui::test::RecordingWnd owner;
};

TEST_F(WndLooksTest, AnEditFieldTakesItsColoursWithAFrameAndGivesThemBack)
{
    CEdit edit;
    edit.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 170, 36), &owner, 1);

    edit.SetFieldColours(kDarkField);
    const QImage coloured = edit.GetWidget()->grab().toImage();
    EXPECT_GT(ShareOf(coloured, kDarkField.background), 0.7);
    // The frame is read at the middle of the left and top edges, away from the corners.
    EXPECT_EQ(coloured.pixel(0, coloured.height() / 2) & 0xFFFFFF, Rgb(kDarkField.frame) & 0xFFFFFF);
    EXPECT_EQ(coloured.pixel(coloured.width() / 2, 0) & 0xFFFFFF, Rgb(kDarkField.frame) & 0xFFFFFF);

    edit.SetFieldColours(std::nullopt);
    EXPECT_EQ(ShareOf(edit.GetWidget()->grab().toImage(), kDarkField.background), 0.0);
}

// A parent that answers its edit's colour question as a skinned window does: a picture pattern
// (red and blue columns) while the edit is empty, a plain green field once it holds text.
class ColouringParent : public pxr9::gui::test::RecordingWnd
{
public:
    ColouringParent()
    {
        // Each value is 0x00RRGGBB, two to a row, so both rows read red, blue.
        const std::uint32_t columns[] = {0x00FF0000, 0x000000FF, 0x00FF0000, 0x000000FF};
        // The bitmap dies with the constructor, yet the brush paints later: it must not need the
        // bitmap by then.
        CBitmap picture;
        picture.CreateBitmap(2, 2, 1, 32, columns);
        pattern.CreatePatternBrush(&picture);
        plain.CreateSolidBrush(RGB(0, 160, 0));
    }

    CBrush pattern;
    CBrush plain;
    int questions = 0;

protected:
    // Hands out handles of brushes that stay members, so they remain valid while the edit paints
    // with them.
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) override
    {
        ++questions;
        pDC->SetTextColor(RGB(255, 255, 0));
        return pWnd->GetWindowTextLength() == 0 ? static_cast<HBRUSH>(pattern) : static_cast<HBRUSH>(plain);
    }
};

TEST(WndLooks, AnEditThatAsksItsParentPaintsItsFieldWithTheBrushAnsweredAtEachPaint)
{
    ColouringParent parent;
    parent.CreateEx(0, nullptr, L"looks", WS_POPUP | WS_VISIBLE, CRect(100, 100, 400, 300), nullptr, 0);
    CEdit edit;
    edit.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 170, 36), &parent, 1);
    (void)edit.GetWidget()->grab();
    EXPECT_EQ(0, parent.questions) << "an edit with the theme's colours asks nothing";

    edit.SetColoursFromParent(true);
    const QImage empty = edit.GetWidget()->grab().toImage();
    EXPECT_GT(parent.questions, 0);
    // The pattern is tiled from the field's corner: red and blue columns by turns.
    const int y = empty.height() / 2;
    // The tile is two pixels wide, so an even x such as 10 falls on the red column and 11 on the
    // blue one.
    EXPECT_EQ(empty.pixel(10, y) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(empty.pixel(11, y) & 0xFFFFFF, 0x0000FFu);
    // A field covered by the pattern is half red; 0.3 leaves room for whatever else is painted.
    EXPECT_GT(ShareOf(empty, RGB(255, 0, 0)), 0.3);

    edit.SetWindowText(L"typed");
    const QImage typed = edit.GetWidget()->grab().toImage();
    EXPECT_EQ(ShareOf(typed, RGB(255, 0, 0)), 0.0) << "the pattern stayed behind the text";
    EXPECT_GT(ShareOf(typed, RGB(0, 160, 0)), 0.5);
    EXPECT_GT(ShareOf(typed, RGB(255, 255, 0)), 0.0) << "the text is not in the colour the parent set";
}

// Counts the style changes a widget goes through.
class StyleChangeCounter : public QObject
{
public:
    int changes = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        changes += event->type() == QEvent::StyleChange ? 1 : 0;
        // False lets the event travel on to the widget, which still has to restyle itself.
        return false;
    }
};

TEST_F(WndLooksTest, TheSameColoursAgainLeaveTheFieldAlone)
{
    CEdit edit;
    edit.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 170, 36), &owner, 1);
    StyleChangeCounter counter;
    edit.GetWidget()->installEventFilter(&counter);

    edit.SetFieldColours(kDarkField);
    // One colouring may raise several style changes, so the test compares counts before and after
    // instead of expecting a fixed number.
    const int afterFirst = counter.changes;
    EXPECT_GT(afterFirst, 0);
    edit.SetFieldColours(kDarkField);
    EXPECT_EQ(afterFirst, counter.changes);
    // Only the middle colour differs here, and that must be enough to restyle the field.
    edit.SetFieldColours(FieldColours{kDarkField.background, RGB(255, 0, 0), kDarkField.frame});
    EXPECT_GT(counter.changes, afterFirst);
    edit.SetFieldColours(std::nullopt);
    const int afterClear = counter.changes;
    edit.SetFieldColours(std::nullopt);
    EXPECT_EQ(afterClear, counter.changes);
}

TEST_F(WndLooksTest, AComboBoxColoursItsEditFieldAndItsDropDownList)
{
    CComboBox combo;
    combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, CRect(10, 10, 170, 200), &owner, 2);
    combo.AddString(L"XAUUSD");
    combo.AddString(L"XAGUSD");
    combo.SetFieldColours(kDarkField);

    auto* box = qobject_cast<QComboBox*>(combo.GetWidget());
    ASSERT_NE(box, nullptr);
    // CBS_DROPDOWN makes the box editable; without a line edit the next grab would go through a
    // null pointer.
    ASSERT_NE(box->lineEdit(), nullptr);
    EXPECT_GT(ShareOf(box->lineEdit()->grab().toImage(), kDarkField.background), 0.5);
    // The open list: the rows not selected show the field's background.
    box->showPopup();
    EXPECT_GT(ShareOf(box->view()->grab().toImage(), kDarkField.background), 0.3);
    box->hidePopup();
}

TEST_F(WndLooksTest, ToolTipTextAndTimeReachTheSurface)
{
    CWnd tool;
    tool.Create(nullptr, L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 40, 20), &owner, 3);

    // Markup and Chinese characters must arrive unchanged; the time is in milliseconds.
    tool.SetHoverTip(L"<b>买入</b> XAUUSD", 5000);
    EXPECT_EQ(tool.GetWidget()->toolTip(), QStringLiteral("<b>买入</b> XAUUSD"));
    EXPECT_EQ(tool.GetWidget()->toolTipDuration(), 5000);

    tool.SetHoverTip(CString());
    EXPECT_TRUE(tool.GetWidget()->toolTip().isEmpty());
}

TEST_F(WndLooksTest, AMouseTransparentChildLetsTheMouseThroughToItsParent)
{
    CWnd picture;
    picture.Create(nullptr, L"", WS_CHILD | WS_VISIBLE, CRect(20, 20, 80, 60), &owner, 4);
    // In the owner's client coordinates, inside the child's rectangle of 20 to 80 by 20 to 60. The
    // conversion to screen coordinates is needed because WindowFromPoint takes those.
    CPoint inside(30, 30);
    owner.ClientToScreen(&inside);
    // Proves that the point hits the child at first, or the next check could pass for the wrong
    // reason.
    ASSERT_EQ(CWnd::WindowFromPoint(inside), &picture);

    picture.SetMouseTransparent(true);
    EXPECT_EQ(CWnd::WindowFromPoint(inside), &owner);

    picture.SetMouseTransparent(false);
    EXPECT_EQ(CWnd::WindowFromPoint(inside), &picture);
}

} // namespace
