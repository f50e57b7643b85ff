/*
 * Checks how a static control paints and when it reports clicks. The parent answers the colour
 * request with blue and yellow, the label is grabbed as an image, and the tests read single pixels
 * or measure the span of the yellow text. The last test looks at the WM_COMMAND messages the
 * parent received instead of at pixels.
 */
#include "platform/gui/Static.h"

#include "platform/gui/Brush.h"
#include "platform/gui/MessagePump.h"
#include "platform/gui/Screenshot.h"
#include "platform/gui/tests/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {

using pxr9::gui::GrabWindow;
using pxr9::gui::test::RecordingWnd;
using pxr9::gui::test::SendMouse;

constexpr COLORREF kFace = RGB(0, 0, 160);

// Colours its static controls blue with yellow text, as a skinned dialog does.
class ColouringParent : public RecordingWnd
{
public:
    bool colours = true;

protected:
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) override
    {
        // Other control types, and statics while colours is false, get the default answer, so one
        // parent serves both the coloured and the plain check.
        if (!colours || nCtlColor != CTLCOLOR_STATIC) {
            return CWnd::OnCtlColor(pDC, pWnd, nCtlColor);
        }
        pDC->SetTextColor(RGB(255, 255, 0));
        pDC->SetBkMode(TRANSPARENT);
        return m_face;
    }

private:
    // A member rather than a local, because the control fills with the returned handle after
    // OnCtlColor has ended.
    CBrush m_face{kFace};
};

bool IsYellowish(QRgb pixel)
{
    // The limits accept smoothed glyph edges that are mostly yellow but reject the face. A pixel
    // three quarters yellow over the blue is about (191, 191, 40) and counts; an even mix of about
    // (128, 128, 80) does not.
    return qRed(pixel) > 160 && qGreen(pixel) > 160 && qBlue(pixel) < 120;
}

// The columns that hold text-coloured pixels: their span.
int InkWidth(const QImage& image)
{
    // These starting values form an empty span, so an image without text gives 0. Ink in columns
    // 10 to 14 gives 5.
    int left = image.width();
    int right = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (IsYellowish(image.pixel(x, y))) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    return right >= left ? right - left + 1 : 0;
}

struct StaticTest : ::testing::Test
{
    ColouringParent parent;
    void SetUp() override
    {
        parent.CreateEx(0, nullptr, L"statics", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0);
        pxr9::gui::MessagePump::ProcessPending();
    }
};

TEST_F(StaticTest, PaintsWithTheColoursItsParentAnswers)
{
    CStatic label;
    ASSERT_TRUE(
        label.Create(L"XAUUSD 1850.25", WS_CHILD | WS_VISIBLE | SS_CENTERIMAGE, CRect(10, 10, 210, 40), &parent));
    const QImage picture = GrabWindow(label);
    ASSERT_FALSE(picture.isNull());
    // SS_CENTERIMAGE centres the line in the label's height of 30, so a pixel this near the top
    // shows the background and not a glyph.
    EXPECT_EQ(picture.pixel(1, 1), qRgb(0, 0, 160));
    EXPECT_GT(InkWidth(picture), 20) << "the text is drawn in the answered colour";

    parent.colours = false;
    // The flag belongs to the parent and the label knows nothing of it, so the label must be
    // invalidated to ask for its colours again.
    label.Invalidate();
    const QImage plain = GrabWindow(label);
    const COLORREF face = GetSysColor(COLOR_3DFACE);
    EXPECT_EQ(plain.pixel(1, 1), qRgb(GetRValue(face), GetGValue(face), GetBValue(face)))
        << "the default is the dialog face";
}

TEST_F(StaticTest, NewTextIsPaintedAtOnce)
{
    CStatic label;
    label.Create(L"1", WS_CHILD | WS_VISIBLE, CRect(10, 10, 210, 40), &parent);
    const int narrow = InkWidth(GrabWindow(label));
    label.SetWindowText(L"1850.2500");
    const int wide = InkWidth(GrabWindow(label));
    EXPECT_GT(narrow, 0);
    // Nine characters replace one. A picture still showing the old text would have the old width
    // and fail.
    EXPECT_GT(wide, narrow * 3);
    CString text;
    label.GetWindowText(text);
    EXPECT_EQ(text, L"1850.2500");
}

TEST_F(StaticTest, ReportsClicksOnlyWithNotifyStyle)
{
    CStatic notifying;
    CStatic silent;
    notifying.Create(L"link", WS_CHILD | WS_VISIBLE | SS_NOTIFY, CRect(10, 10, 100, 30), &parent, 51);
    silent.Create(L"label", WS_CHILD | WS_VISIBLE, CRect(10, 40, 100, 60), &parent, 52);
    for (CStatic* label : {&notifying, &silent}) {
        SendMouse(label->GetWidget(), QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton, Qt::LeftButton);
        SendMouse(label->GetWidget(), QEvent::MouseButtonRelease, QPoint(5, 5), Qt::LeftButton, Qt::NoButton);
    }
    // The double click goes only to the label with SS_NOTIFY, as a single event without a release.
    SendMouse(notifying.GetWidget(), QEvent::MouseButtonDblClick, QPoint(5, 5), Qt::LeftButton, Qt::LeftButton);
    std::vector<std::pair<int, int>> commands;
    for (const auto& item : parent.Of(WM_COMMAND)) {
        commands.emplace_back(LOWORD(item.wParam), HIWORD(item.wParam));
    }
    // WM_COMMAND holds the control id in the low word and the notification in the high word.
    // Comparing the whole list also proves that label 52 sent nothing and that one press and
    // release gave a single STN_CLICKED.
    EXPECT_EQ(commands, (std::vector<std::pair<int, int>>{{51, STN_CLICKED}, {51, STN_DBLCLK}}));
}

} // namespace
