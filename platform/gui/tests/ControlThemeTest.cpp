/*
 * Applies a light and a dark set of colours and checks that controls, menus, tool tips, dialogs,
 * system colours and brushes take them. The applied set is shared by the whole process, so the
 * fixture applies the light one before and after each test. Where a whole control is judged, it is
 * grabbed as an image and reduced to its mean lightness, which must fall on the right side of a
 * wide gap. Where a single colour matters, it is compared exactly. Most checks apply a set first
 * and then read or draw, because the change itself is what is being tested.
 */
#include "platform/gui/ControlTheme.h"

#include "platform/gui/Brush.h"
#include "platform/gui/Button.h"
#include "platform/gui/DateTimeCtrl.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/Screenshot.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/ListCtrl.h"
#include "platform/gui/Menu.h"
#include "platform/gui/MonthCalCtrl.h"
#include "platform/gui/PopupMenuView.h"
#include "platform/gui/ScrollBar.h"
#include "platform/gui/SpinButtonCtrl.h"
#include "platform/gui/ToolTipCtrl.h"
#include "platform/gui/tests/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include <functional>
#include <memory>

namespace {

using pxr9::gui::ApplyControlColours;
using pxr9::gui::ControlColours;
using pxr9::gui::LightControlColours;

// The surfaces are far below the dark limit of 80 used by the tests: in qGray terms base is about
// 17, window 38 and button 55. Text is about 229, so it raises the mean of a picture a little. The
// roles differ from one another where the system colour test has to tell them apart, such as base
// and window.
ControlColours DarkColours()
{
    return ControlColours{
        .window = RGB(36, 38, 43),
        .windowText = RGB(228, 230, 234),
        .base = RGB(16, 17, 20),
        .alternateBase = RGB(26, 28, 32),
        .text = RGB(228, 230, 234),
        .button = RGB(52, 55, 62),
        .buttonText = RGB(228, 230, 234),
        .highlight = RGB(66, 110, 176),
        .highlightedText = RGB(255, 255, 255),
        .toolTipBase = RGB(44, 46, 52),
        .toolTipText = RGB(228, 230, 234),
        .disabledText = RGB(120, 124, 132),
        .edge = RGB(68, 72, 80),
        .edgeHighlight = RGB(58, 62, 70),
        .edgeLight = RGB(44, 46, 52),
        .edgeDarkShadow = RGB(16, 17, 20),
    };
}

// The mean lightness (0 to 255) of a picture.
double MeanLightness(const QImage& picture)
{
    double sum = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            sum += qGray(picture.pixel(x, y));
        }
    }
    // The divisor is at least 1, so an empty picture gives 0 and not a division by zero. An empty
    // grab would then fail the light check but pass the dark one.
    return sum / std::max(1, picture.width() * picture.height());
}

class ControlThemeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The light colours are in force before the owner window is created, so it never starts
        // out with colours from an earlier test.
        ApplyControlColours(LightControlColours());
        owner.CreateEx(0, nullptr, L"controls", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0);
    }
    void TearDown() override { ApplyControlColours(LightControlColours()); }

    pxr9::gui::test::RecordingWnd owner;
};

// The maker puts the control into `keep`, which owns it. The widget it returns is used for two
// grabs, so the caller must hold on to `keep` until both are done.
struct ControlCase
{
    const char* name;
    // Makes the control under `owner` and gives the widget that shows it.
    std::function<QWidget*(CWnd& owner, std::vector<std::unique_ptr<CWnd>>& keep)> make;
};

// Makes a control, hands its ownership to the list and returns it under its real type so that the
// caller can create its window. The reference stays valid when the list grows, because only the
// pointers move and not the controls. The cast is sound because the last element is the one just
// added.
template <typename Control>
Control& Keep(std::vector<std::unique_ptr<CWnd>>& keep)
{
    keep.push_back(std::make_unique<Control>());
    return static_cast<Control&>(*keep.back());
}

TEST_F(ControlThemeTest, EveryStandardControlIsDarkInTheDarkThemeAndLightInTheLightOne)
{
    const ControlCase cases[] = {
        {"scroll bar",
         [](CWnd& parent, auto& keep) {
             auto& bar = Keep<CScrollBar>(keep);
             bar.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(0, 0, 17, 200), &parent, 1);
             return bar.GetWidget();
         }},
        {"spin buttons",
         [](CWnd& parent, auto& keep) {
             auto& spin = Keep<CSpinButtonCtrl>(keep);
             spin.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 18, 40), &parent, 2);
             return spin.GetWidget();
         }},
        {"date picker",
         [](CWnd& parent, auto& keep) {
             auto& picker = Keep<CDateTimeCtrl>(keep);
             picker.Create(WS_CHILD | WS_VISIBLE | DTS_SHORTDATEFORMAT, CRect(0, 0, 160, 26), &parent, 3);
             return picker.GetWidget();
         }},
        {"month calendar",
         [](CWnd& parent, auto& keep) {
             auto& calendar = Keep<CMonthCalCtrl>(keep);
             calendar.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 260, 200), &parent, 4);
             return calendar.GetWidget();
         }},
        {"list box",
         [](CWnd& parent, auto& keep) {
             auto& list = Keep<CListBox>(keep);
             list.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 150, 120), &parent, 5);
             list.AddString(L"XAUUSD");
             list.AddString(L"XAGUSD");
             return list.GetWidget();
         }},
        {"list view",
         [](CWnd& parent, auto& keep) {
             auto& list = Keep<CListCtrl>(keep);
             // The report style with a column brings the header into the picture, so the header's
             // colours are measured along with the rows.
             list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 200, 120), &parent, 6);
             list.InsertColumn(0, L"Symbol", LVCFMT_LEFT, 100);
             list.InsertItem(0, L"XAUUSD");
             return list.GetWidget();
         }},
        {"check box",
         [](CWnd& parent, auto& keep) {
             auto& box = Keep<CButton>(keep);
             box.Create(L"Sound", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, CRect(0, 0, 100, 22), &parent, 7);
             return box.GetWidget();
         }},
        {"radio box",
         [](CWnd& parent, auto& keep) {
             auto& box = Keep<CButton>(keep);
             box.Create(L"Market", WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON, CRect(0, 0, 100, 22), &parent, 8);
             return box.GetWidget();
         }},
        {"tool tip",
         [](CWnd& parent, auto& keep) {
             auto& tip = Keep<CToolTipCtrl>(keep);
             tip.Create(&parent, TTS_ALWAYSTIP);
             // The tip is not shown by this test, so it is given a size by hand to have an area
             // worth measuring.
             tip.GetWidget()->resize(120, 24);
             return tip.GetWidget();
         }},
    };
    for (const ControlCase& each : cases) {
        SCOPED_TRACE(each.name);
        // Declared inside the loop, so each control is destroyed at the end of its round and does
        // not lie over the next one in the same owner.
        std::vector<std::unique_ptr<CWnd>> keep;
        // The round before ended with the dark colours, so the light ones must be applied again
        // before this control is made.
        ApplyControlColours(LightControlColours());
        QWidget* widget = each.make(owner, keep);
        ASSERT_NE(widget, nullptr);
        const double light = MeanLightness(widget->grab().toImage());
        // The same widget is grabbed again without being made anew, so a control that reads its
        // colours only on creation would fail here.
        ApplyControlColours(DarkColours());
        const double dark = MeanLightness(widget->grab().toImage());
        // The limits of 170 and 80 leave room for text, arrows and edges, which are dark on light
        // and light on dark and so pull each mean towards the middle.
        EXPECT_GT(light, 170.0);
        EXPECT_LT(dark, 80.0);
    }
}

TEST_F(ControlThemeTest, MenusOpenedAfterTheChangeHaveTheDarkColours)
{
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, 101, L"Buy");
    menu.AppendMenu(MF_STRING, 102, L"Sell");
    // Each call builds a new view of the same menu, so the second one opens after the change. The
    // view is grabbed without being shown, and adjustSize first gives it the size its items need.
    const auto lightnessOfAMenu = [&] {
        pxr9::gui::detail::PopupMenuView view(menu, owner);
        view.adjustSize();
        return MeanLightness(view.grab().toImage());
    };
    EXPECT_GT(lightnessOfAMenu(), 170.0);
    ApplyControlColours(DarkColours());
    EXPECT_LT(lightnessOfAMenu(), 80.0);
}

// A tip follows the theme until its owner sets a colour. After that the chosen RGB(10, 20, 30)
// must stay, even when the light set is applied again.
TEST_F(ControlThemeTest, ColoursTheOwnerGaveATipOutliveAThemeChange)
{
    CToolTipCtrl tip;
    tip.Create(&owner, TTS_ALWAYSTIP);
    EXPECT_EQ(tip.GetTipBkColor(), LightControlColours().toolTipBase);
    ApplyControlColours(DarkColours());
    EXPECT_EQ(tip.GetTipBkColor(), DarkColours().toolTipBase);
    tip.SetTipBkColor(RGB(10, 20, 30));
    ApplyControlColours(LightControlColours());
    EXPECT_EQ(tip.GetTipBkColor(), RGB(10, 20, 30));
}

TEST_F(ControlThemeTest, SystemColoursAndTheirBrushesFollowTheAppliedColours)
{
    struct Entry
    {
        int index;
        // A pointer to a member, so one table serves both sets of colours: the same entry picks
        // its role out of the light set and later out of the dark one.
        COLORREF ControlColours::*role;
    };
    // The names do not line up: COLOR_WINDOW is the `base` role, while COLOR_3DFACE is the
    // `window` role. In the dark set they are RGB(16, 17, 20) and RGB(36, 38, 43), so swapping
    // them would be noticed.
    const Entry entries[] = {
        {COLOR_WINDOW, &ControlColours::base},           {COLOR_WINDOWTEXT, &ControlColours::text},
        {COLOR_3DFACE, &ControlColours::window},         {COLOR_BTNTEXT, &ControlColours::buttonText},
        {COLOR_3DSHADOW, &ControlColours::edge},         {COLOR_3DHIGHLIGHT, &ControlColours::edgeHighlight},
        {COLOR_3DLIGHT, &ControlColours::edgeLight},     {COLOR_3DDKSHADOW, &ControlColours::edgeDarkShadow},
        {COLOR_HIGHLIGHT, &ControlColours::highlight},   {COLOR_HIGHLIGHTTEXT, &ControlColours::highlightedText},
        {COLOR_GRAYTEXT, &ControlColours::disabledText}, {COLOR_INFOBK, &ControlColours::toolTipBase},
        {COLOR_INFOTEXT, &ControlColours::toolTipText},
    };
    // The light colours are the Windows defaults, so code written against them reads the same.
    EXPECT_EQ(GetSysColor(COLOR_3DFACE), RGB(240, 240, 240));
    EXPECT_EQ(GetSysColor(COLOR_3DLIGHT), RGB(227, 227, 227));
    EXPECT_EQ(GetSysColor(COLOR_3DDKSHADOW), RGB(105, 105, 105));
    for (const Entry& entry : entries) {
        SCOPED_TRACE(entry.index);
        EXPECT_EQ(GetSysColor(entry.index), LightControlColours().*entry.role);
    }
    // Taken before the change and looked at again at the end of the test.
    const HBRUSH lightFace = GetSysColorBrush(COLOR_3DFACE);
    ApplyControlColours(DarkColours());
    for (const Entry& entry : entries) {
        SCOPED_TRACE(entry.index);
        EXPECT_EQ(GetSysColor(entry.index), DarkColours().*entry.role);
        LOGBRUSH brush{};
        // The brush is asked for again after the change, since a new handle must carry the new
        // colour. GetLogBrush returns 0 on failure, and the test stops there instead of comparing
        // an unfilled structure.
        ASSERT_NE(CBrush::FromHandle(GetSysColorBrush(entry.index))->GetLogBrush(&brush), 0);
        EXPECT_EQ(brush.lbColor, DarkColours().*entry.role);
    }
    // A brush handed out before the change still holds its colour.
    LOGBRUSH kept{};
    // Code may keep a system brush for a long time, so a theme change must neither free nor
    // recolour one already handed out: it still reads 240, 240, 240.
    ASSERT_NE(CBrush::FromHandle(lightFace)->GetLogBrush(&kept), 0);
    EXPECT_EQ(kept.lbColor, RGB(240, 240, 240));
}

// A dialog with no controls added to its template, so a point in its middle shows the body colour
// alone.
class PlainBodyDialog : public CDialog
{
public:
    PlainBodyDialog() { SetDialogTemplate(DialogTemplate{CSize(160, 100), L"plain", WS_POPUP | WS_VISIBLE, 0}); }
};

TEST_F(ControlThemeTest, APlainDialogsBodyTakesTheFaceColourOfTheThemeShownIn)
{
    PlainBodyDialog dialog;
    ASSERT_TRUE(dialog.Create(200, &owner));
    // Invalidate marks the dialog for repainting before the grab, so the pixel comes from a body
    // drawn with the colours now in force. The point (80, 50) has to stay inside the dialog if its
    // size is changed.
    const auto body = [&] {
        dialog.Invalidate();
        return QColor(pxr9::gui::GrabWindow(dialog).pixel(80, 50));
    };
    EXPECT_EQ(body(), QColor(240, 240, 240));
    ApplyControlColours(DarkColours());
    // This is the `window` role of the dark set, the same one that COLOR_3DFACE gives, and the
    // dialog takes it while it stays open.
    EXPECT_EQ(body(), QColor(36, 38, 43));
    ApplyControlColours(LightControlColours());
    EXPECT_EQ(body(), QColor(240, 240, 240));
    dialog.DestroyWindow();
}

} // namespace
