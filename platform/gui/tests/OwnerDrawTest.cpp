#include "platform/gui/Button.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/MessagePump.h"
#include "platform/gui/Screenshot.h"
#include "platform/gui/tests/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QListWidget>

namespace {

using pxr9::gui::GrabWindow;
using pxr9::gui::test::RecordingWnd;
using pxr9::gui::test::SendMouse;

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 200, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

QRgb Rgb(COLORREF colour)
{
    return qRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

// Draws its owner-drawn controls: a button red (blue while pressed), a list row in the colour
// its item data holds (black while selected). Rows of variable lists are 10 pixels taller each.
class DrawingParent : public RecordingWnd
{
public:
    std::vector<DRAWITEMSTRUCT> drawn;
    std::vector<MEASUREITEMSTRUCT> measured;
    UINT rowHeight = 24;

protected:
    void OnMeasureItem(int, LPMEASUREITEMSTRUCT record) override
    {
        measured.push_back(*record);
        record->itemHeight = rowHeight + 10 * record->itemID;
    }
    void OnDrawItem(int, LPDRAWITEMSTRUCT record) override
    {
        drawn.push_back(*record);
        COLORREF colour = static_cast<COLORREF>(record->itemData);
        if (record->CtlType == ODT_BUTTON) {
            colour = (record->itemState & ODS_SELECTED) != 0 ? kBlue : kRed;
        } else if ((record->itemState & ODS_SELECTED) != 0) {
            colour = kBlack;
        }
        CDC::FromHandle(record->hDC)->FillSolidRect(&record->rcItem, colour);
    }
};

struct OwnerDrawTest : ::testing::Test
{
    DrawingParent parent;
    void SetUp() override
    {
        parent.CreateEx(0, nullptr, L"owner draw", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0);
        pxr9::gui::MessagePump::ProcessPending();
    }
};

TEST_F(OwnerDrawTest, ButtonIsDrawnByItsParentAndShowsBeingPressed)
{
    CButton button;
    ASSERT_TRUE(button.Create(L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(10, 10, 90, 40), &parent, 61));
    EXPECT_EQ(GrabWindow(button).pixel(40, 15), Rgb(kRed));
    ASSERT_FALSE(parent.drawn.empty());
    EXPECT_EQ(parent.drawn.back().CtlType, ODT_BUTTON);
    EXPECT_EQ(parent.drawn.back().CtlID, 61u);
    EXPECT_EQ(parent.drawn.back().hwndItem, button.m_hWnd);
    EXPECT_EQ(CRect(parent.drawn.back().rcItem), CRect(0, 0, 80, 30));

    SendMouse(button.GetWidget(), QEvent::MouseButtonPress, QPoint(40, 15), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(GrabWindow(button).pixel(40, 15), Rgb(kBlue));
    SendMouse(button.GetWidget(), QEvent::MouseButtonRelease, QPoint(40, 15), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(GrabWindow(button).pixel(40, 15), Rgb(kRed));
    ASSERT_EQ(parent.Count(WM_COMMAND), 1u);
    EXPECT_EQ(parent.Of(WM_COMMAND)[0].wParam, MAKEWPARAM(61, BN_CLICKED));
}

// Draws itself green when its parent leaves the drawing to it.
class SelfDrawingButton : public CButton
{
public:
    void DrawItem(LPDRAWITEMSTRUCT record) override { CDC::FromHandle(record->hDC)->FillSolidRect(&record->rcItem, kGreen); }
};

TEST(OwnerDraw, AParentThatDoesNotDrawLeavesItToTheButton)
{
    RecordingWnd parent;
    parent.CreateEx(0, nullptr, nullptr, WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 100), nullptr, 0);
    SelfDrawingButton button;
    button.Create(L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 50, 20), &parent, 62);
    EXPECT_EQ(GrabWindow(button).pixel(25, 10), Rgb(kGreen));
    EXPECT_EQ(parent.Count(WM_DRAWITEM), 1u) << "the record went to the parent first";
}

TEST_F(OwnerDrawTest, FixedListMeasuresOnceAndHasEveryRowDrawnInPlace)
{
    CListBox list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_NOTIFY, CRect(10, 10, 210, 210), &parent, 63));
    ASSERT_EQ(parent.measured.size(), 1u) << "a fixed list asks once, when it is made";
    EXPECT_EQ(parent.measured[0].CtlType, ODT_LISTBOX);
    EXPECT_EQ(parent.measured[0].CtlID, 63u);
    for (const COLORREF colour : {kRed, kGreen, kBlue}) {
        list.SetItemData(list.AddString(L"row"), colour);
    }
    list.SetCurSel(2);
    EXPECT_EQ(list.GetItemHeight(0), 24);
    CRect second;
    ASSERT_EQ(list.GetItemRect(1, &second), 0);
    EXPECT_EQ(second.top, 24);
    EXPECT_EQ(second.Height(), 24);

    const QImage picture = GrabWindow(list);
    EXPECT_EQ(picture.pixel(100, 12), Rgb(kRed));
    EXPECT_EQ(picture.pixel(100, 36), Rgb(kGreen)) << "the row's DC draws where the row is";
    EXPECT_EQ(picture.pixel(100, 60), Rgb(kBlack)) << "the selected row";
    const auto row1 = std::find_if(parent.drawn.begin(), parent.drawn.end(), [](const DRAWITEMSTRUCT& d) { return d.itemID == 1; });
    ASSERT_NE(row1, parent.drawn.end());
    EXPECT_EQ(CRect(row1->rcItem), second);
    EXPECT_EQ(row1->itemData, kGreen);
}

TEST_F(OwnerDrawTest, VariableListMeasuresEachRow)
{
    CListBox list;
    list.Create(WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWVARIABLE, CRect(10, 10, 210, 210), &parent, 64);
    EXPECT_TRUE(parent.measured.empty());
    for (int i = 0; i < 3; ++i) {
        list.AddString(L"row");
    }
    ASSERT_EQ(parent.measured.size(), 3u);
    CRect rows[3];
    for (int i = 0; i < 3; ++i) {
        list.GetItemRect(i, &rows[i]);
    }
    EXPECT_EQ(rows[0].Height(), 24);
    EXPECT_EQ(rows[1].Height(), 34);
    EXPECT_EQ(rows[2].Height(), 44);
    EXPECT_EQ(rows[2].top, 58);
    EXPECT_EQ(list.SetItemHeight(1, 12), 0);
    EXPECT_EQ(list.GetItemHeight(1), 12);
}

} // namespace
