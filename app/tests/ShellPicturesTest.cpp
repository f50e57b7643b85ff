// Pictures of the status bar, the toolbar with its learn-more tip, the hot-key dialog and the system settings dialog in
// both themes and both languages, written beside the test program (build/bin/screenshots) for people to look at. The
// test runs twice: at 100 % and, as ShellPictures.AtDoubleDensity, at 200 %. Each picture is checked for what a reader
// needs: the theme's background and enough text standing out from it, and the settings dialogs' areas, tabs, captions
// and selected row in the colours of the theme's table.

#include "app/DlgDefaultSettingFirst.h"
#include "testsupport/BusyMachineLimits.h"
#include "testsupport/SourceTree.h"
#include "app/DlgHotKey.h"
#include "app/DlgMessage.h"
#include "app/DlgSysSetting.h"
#include "app/FullScreenTishi.h"
#include "app/QKStatusBar.h"
#include "app/QKToolBar.h"
#include "app/ShellColors.h"
#include "app/tests/ShellTestFolder.h"

#include "foundation/ColorManager.h"
#include "foundation/Config.h"
#include "foundation/UserUsageHabit.h"
#include "marketdata/Data.h"
#include "marketdata/ServerClock.h"
#include "marketdata/State.h"
#include "outside/glossa/TextRes.h"
#include "platform/gui/MessagePump.h"
#include "platform/gui/Screenshot.h"
#include "ui/LangPublic.h"
#include "ui/ThemeSlots.h"
#include "testsupport/ProgramTheme.h"

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QTest>
#include <QToolTip>
#include <QWidget>

#include <gtest/gtest.h>

namespace pxr9::app {
namespace {

// The pictures are judged by their pixels: each test walks through languages and themes, calls
// Select, creates its window, lets Save draw, grab and store it, and measures the returned image.
// The helpers take logical coordinates and scale them by the picture's device pixel ratio, so the
// same rectangles serve at both densities. Contrasting counts readable pixels, At takes one
// colour, and InkOf with Near compares drawn text with the theme's table. Select has to come
// before the window is created and before a colour is looked up, since both depend on the current
// theme.
QColor ToQColor(COLORREF colour)
{
    return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

// Pixels that stand out from the background within the logical rectangle.
int Contrasting(const QImage& picture, const CRect& area, const QColor& background)
{
    // Rectangles are logical and the image is physical: at a ratio of 2, an area from 0 to 40
    // covers the pixel rows 0 to 79.
    const qreal ratio = picture.devicePixelRatio();
    // Counts physical pixels, so the same text gives roughly four times as many at 200 %. The
    // limits in the tests are lower bounds and hold for both densities. Points past the right or
    // bottom edge are left out, and a lightness of 200 on 40 counts where 100 on 40 does not.
    int count = 0;
    for (int y = static_cast<int>(area.top * ratio); y < static_cast<int>(area.bottom * ratio); ++y)
        for (int x = static_cast<int>(area.left * ratio); x < static_cast<int>(area.right * ratio); ++x)
            if (x < picture.width() && y < picture.height())
                count += std::abs(picture.pixelColor(x, y).lightness() - background.lightness()) > 90 ? 1 : 0;
    return count;
}

// The colour at a logical point of a picture.
QColor At(const QImage& picture, CPoint point)
{
    // A logical point becomes the first physical pixel of its square: (5, 10) is read at (10, 20)
    // when the ratio is 2.
    const qreal ratio = picture.devicePixelRatio();
    return picture.pixelColor(static_cast<int>(point.x * ratio), static_cast<int>(point.y * ratio));
}

// The ink of the text in the area: the pixel that differs most from the background.
QColor InkOf(const QImage& picture, const CRect& area, const QColor& background)
{
    // The area has to lie inside the picture, since this loop does not test for the edges as
    // Contrasting does.
    const qreal ratio = picture.devicePixelRatio();
    QColor ink = background;
    // Starting at 0 with a strict comparison, an area of one plain colour returns the background
    // itself, and of several equally distant pixels the first one wins.
    int farthest = 0;
    for (int y = static_cast<int>(area.top * ratio); y < static_cast<int>(area.bottom * ratio); ++y) {
        for (int x = static_cast<int>(area.left * ratio); x < static_cast<int>(area.right * ratio); ++x) {
            const QColor colour = picture.pixelColor(x, y);
            // The sum over the channels also sees a change of hue that lightness would miss: (200,
            // 60, 40) on (30, 30, 30) is 170 + 30 + 10 = 210 away.
            const int distance = std::abs(colour.red() - background.red()) +
                                 std::abs(colour.green() - background.green()) +
                                 std::abs(colour.blue() - background.blue());
            if (distance > farthest) {
                farthest = distance;
                ink = colour;
            }
        }
    }
    return ink;
}

// Colours equal within a few units of each channel, as text drawn at full cover comes out.
bool Near(const QColor& a, const QColor& b)
{
    // The limit holds for each channel by itself: 200 and 203 match, 200 and 204 do not, however
    // close the other two are.
    constexpr int kTolerance = 3;
    return std::abs(a.red() - b.red()) <= kTolerance && std::abs(a.green() - b.green()) <= kTolerance &&
           std::abs(a.blue() - b.blue()) <= kTolerance;
}

// Reads the table of the theme applied last, so a result kept from before a Select belongs to the
// old theme.
QColor SlotColour(int slot)
{
    return ToQColor(CColorManager::GetInstance()->GetColor(slot));
}

// The "#rrggbb" form makes a failed comparison print both colours in a readable way.
std::string Named(const QColor& colour)
{
    return colour.name().toStdString();
}

// The fixture prepares the account and the hot keys but no language or theme; each test picks
// those with Select inside its loops.
class ShellPictures : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CConfig::GetInstance()->Init();
        CConfig::GetInstance()->SetLoginAccount(L"80001", CString(), 0);
        CConfig::GetInstance()->LoadHotKeys();
    }

    void TearDown() override
    {
        // The theme is put back first, while the other singletons still exist; after that the
        // state the windows worked with is released, the configuration last.
        pxr9::testing::UseProgramTheme(0);
        CData::DestroyInstance();
        CState::DestroyInstance();
        CTextRes::DestroyInstance();
        CLangPublic::FreeLanguage();
        CConfig::ReleaseInstance();
    }

    // The picture files' name of the interface language.
    static std::string LanguageTag(int language) { return language == 0 ? "zh" : language == 1 ? "tw" : "en"; }

    // Puts one language and one theme into every place the windows read them from. The hot-key
    // names are renewed after the language change because SetUp loaded the list earlier. The theme
    // goes to the user's habits, the configuration's style and the colour table; leaving one out
    // could give a picture with mixed themes.
    static void Select(int language, int theme)
    {
        CLangPublic::GetInstance()->SetLanguage(language);
        CConfig::GetInstance()->UpdateHotKeyNames();
        CUserUsageHabit::GetInstance()->SetTheme(theme);
        CConfig::GetInstance()->m_nStyle = theme;
        pxr9::testing::UseProgramTheme(theme);
    }

    static QImage Save(CWnd& window, const std::string& kind, int language, int theme)
    {
        // Redraws the window with all its children at once and then handles what is still queued,
        // so the grab does not catch a half-drawn or older state.
        window.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        pxr9::gui::MessagePump::ProcessPending();
        const QImage picture = pxr9::gui::GrabWindow(window);
        // The density is part of the name, so the runs at 100 % and 200 % do not overwrite each
        // other: the dark Chinese status bar is app-statusbar-zh-dark-100.png in the first run and
        // ends in -200.png in the second.
        const int percent = static_cast<int>(qGuiApp->devicePixelRatio() * 100);
        const std::string name = "app-" + kind + "-" + LanguageTag(language) + "-" + (theme == 1 ? "light" : "dark") +
                                 "-" + std::to_string(percent) + ".png";
        picture.save(QString::fromStdString((pxr9::testing::PictureFolder() / name).string()));
        return picture;
    }

    // The learn-more button's tip as the display shows it, saved beside the other pictures.
    static QImage SaveLearnMoreTip(const CQKToolBar& toolbar, int language, int theme)
    {
        QWidget* button = toolbar.LearnMoreButton().GetWidget();
        // The tip is requested directly, without waiting for the pointer to rest on the button.
        // showText expects a global position, hence the mapping.
        QToolTip::showText(button->mapToGlobal(QPoint(10, 40)), button->toolTip(), button);
        QWidget* tip = nullptr;
        // Qt gives no access to the tip's window, so it is found among the top-level widgets by
        // the name of its internal class.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->inherits("QTipLabel") && widget->isVisible())
                tip = widget;
        // The empty image tells the caller that no tip came up; the toolbar test checks for it
        // before measuring.
        if (tip == nullptr)
            return {};
        // Grabbed before hideText, as the widget is not to be relied on after the tip is hidden.
        const QImage picture = tip->grab().toImage();
        QToolTip::hideText();
        const int percent = static_cast<int>(qGuiApp->devicePixelRatio() * 100);
        const std::string name = std::string("app-learn-more-tip-") + LanguageTag(language) + "-" +
                                 (theme == 1 ? "light" : "dark") + "-" + std::to_string(percent) + ".png";
        picture.save(QString::fromStdString((pxr9::testing::PictureFolder() / name).string()));
        return picture;
    }

    testing::ShellTestFolder folder_{"pxr9-pictures"};
};

TEST_F(ShellPictures, TheStatusBar)
{
    // Gives the clock a server time to show. It is set for the whole process, which is why the
    // test resets the clocks at its end.
    pxr9::marketdata::SetQuoteServerTime(1704164645);
    for (const int language : {0, 2}) {
        for (const int theme : {0, 1}) {
            Select(language, theme);
            CWnd frame;
            frame.CreateEx(0, nullptr, L"frame", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1280, 40), nullptr, 0);
            CQKStatusBar bar;
            ASSERT_TRUE(bar.Init(&frame));
            bar.MoveWindow(0, 0, 1280, CQKStatusBar::kHeight);
            // The state is changed after the bar exists, so the bar is drawn as it looks once
            // logged in.
            CState::GetInstance()->ChangeNetState({CState::kStateLoggedIn, 1, 0});
            TradeMsgInfo message;
            message.time = 1704164645;
            message.content = L"黄金 买入 0.01 手，成交价 2063.45";
            message.contentTrad = message.content;
            // The call is static and names no bar, so the message must reach the bar created above
            // by itself; the readable message text below proves that it did.
            CQKStatusBar::ShowTradeMessage(&message);
            const QImage picture = Save(bar, "statusbar", language, theme);
            // The background picture's colour halfway down, left of the trade message.
            const QColor background = At(picture, CPoint(1, CQKStatusBar::kHeight / 2));
            const StatusBarLayout& layout = bar.Layout();
            EXPECT_GT(Contrasting(picture, layout.clock, background), 60) << "the clock is readable";
            EXPECT_GT(Contrasting(picture, layout.messageText, background), 60) << "the message is readable";
            EXPECT_GT(Contrasting(picture, layout.disclaimerLink, background), 20) << "the link is readable";
            // Only the length is compared, 19 characters, so the check does not depend on the
            // exact time the clock shows when it is read.
            EXPECT_EQ(CString(L"2024-01-02 03:04:05").GetLength(), bar.ClockText().GetLength());
            bar.DestroyWindow();
            frame.DestroyWindow();
            // The next pass starts with a new state object and not with the login set in this one.
            CState::DestroyInstance();
        }
    }
    pxr9::marketdata::ResetServerClocksForTesting();
}

TEST_F(ShellPictures, TheToolbar)
{
    // The toolbar is also drawn in language 1, unlike the other windows here, which use only 0 and
    // 2.
    for (const int language : {0, 1, 2}) {
        for (const int theme : {0, 1}) {
            Select(language, theme);
            CWnd frame;
            frame.CreateEx(0, nullptr, L"frame", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1280, 42), nullptr, 0);
            CQKToolBar toolbar;
            ASSERT_TRUE(toolbar.Init(&frame));
            toolbar.MoveWindow(0, 0, 1280, CQKToolBar::kHeight);
            const QImage picture = Save(toolbar, "toolbar", language, theme);
            const QColor background = ToQColor(GetShellColor(ShellColor::Toolbar));
            for (const CQKToolBar::Button& button : toolbar.Buttons()) {
                // A hidden button has no picture of its own to measure.
                if (button.hidden)
                    continue;
                EXPECT_GT(Contrasting(picture, button.rect, background), 30)
                    << "the caption and picture of " << button.commandId << " are readable";
            }
            // The learn-more button's tip: the scan-code picture on the left of a white card, the
            // brand's text beside it, in any theme.
            toolbar.RebuildButtons();
            const QImage tip = SaveLearnMoreTip(toolbar, language, theme);
            ASSERT_FALSE(tip.isNull()) << "the learn-more button shows its tip";
            // The card is white in both themes, so this colour is fixed and not taken from the
            // theme's table.
            const QColor card(255, 255, 255);
            // The image's size is in physical pixels, while Contrasting expects logical ones, so
            // it is divided by the ratio first; the division at x = 110 then separates picture and
            // text at either density.
            const int tipWidth = static_cast<int>(tip.width() / tip.devicePixelRatio());
            const int tipHeight = static_cast<int>(tip.height() / tip.devicePixelRatio());
            EXPECT_GT(Contrasting(tip, CRect(0, 0, 110, tipHeight), card), 500) << "the picture shows";
            EXPECT_GT(Contrasting(tip, CRect(110, 0, tipWidth, tipHeight), card), 100) << "the text is readable";
            // The narrow frame's overflow button.
            toolbar.MoveWindow(0, 0, 560, CQKToolBar::kHeight);
            // The overflow rectangle is of use only while the overflow is active, so the test
            // stops here if 560 units still hold every button.
            ASSERT_TRUE(toolbar.IsOverflowActive());
            const QImage narrow = Save(toolbar, "toolbar-narrow", language, theme);
            // The mark is small, so a handful of pixels is enough.
            EXPECT_GT(Contrasting(narrow, toolbar.OverflowRect(), background), 5) << "the overflow mark shows";
            toolbar.DestroyWindow();
            frame.DestroyWindow();
        }
    }
}

TEST_F(ShellPictures, TheMessageDialog)
{
    for (const int language : {0, 2}) {
        for (const int theme : {0, 1}) {
            Select(language, theme);
            CDlgMessage dialog(nullptr);
            // The line break makes the text two lines high, which the area from 25 to 75 measured
            // below has to hold.
            dialog.SetText(language == 0 ? L"确定要平仓吗？\n平仓后不可撤销。"
                                         : L"Close the position?\nThis cannot be undone.");
            dialog.SetFlags(0x21);
            ASSERT_TRUE(dialog.Create(CDlgMessage::kTemplateId, nullptr));
            dialog.ShowWindow(SW_SHOW);
            const QImage picture = Save(dialog, "message", language, theme);
            CRect client;
            dialog.GetClientRect(&client);
            const QColor background = ToQColor(GetShellColor(ShellColor::DialogBackground));
            EXPECT_GT(Contrasting(picture, CRect(0, 25, client.right, 75), background), 150) << "the text is readable";
            CRect button;
            dialog.FirstButton().GetWindowRect(&button);
            // GetWindowRect answers in screen coordinates; the conversion makes the rectangle
            // comparable with the client area and the picture.
            dialog.ScreenToClient(&button);
            EXPECT_LE(button.bottom, client.bottom) << "the buttons are inside the box";
            // The limit is the lower edge of the text area measured above, so the buttons and the
            // text cannot overlap.
            EXPECT_GE(button.top, 75) << "the buttons stay below the text";
            dialog.DestroyWindow();
        }
    }
}

TEST_F(ShellPictures, TheFullScreenHint)
{
    for (const int language : {0, 2}) {
        for (const int theme : {0, 1}) {
            Select(language, theme);
            CFullScreenTishi hint(nullptr);
            ASSERT_TRUE(hint.Create(CFullScreenTishi::kTemplateId, nullptr));
            hint.ShowWindow(SW_SHOW);
            const QImage picture = Save(hint, "fullscreen-hint", language, theme);
            CRect client;
            hint.GetClientRect(&client);
            const QColor background = ToQColor(GetShellColor(ShellColor::DialogBackground));
            // The rows 40 to 64 hold the sentence and 92 to 116 the check box's caption, measured
            // apart so that one cannot make up for the other.
            EXPECT_GT(Contrasting(picture, CRect(0, 40, client.right, 64), background), 100)
                << "the sentence is readable";
            EXPECT_GT(Contrasting(picture, CRect(0, 92, client.right, 116), background), 50) << "the box's caption";
            // The information sign's blue disc at the top left, before the sentence.
            int disc = 0;
            // Walks over physical pixels in the left quarter and counts only exact matches, so the
            // blended pixels at the disc's edge do not add to the sum.
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < picture.width() / 4; ++x)
                    disc += picture.pixelColor(x, y) == QColor(38, 110, 220) ? 1 : 0;
            const double ratio = picture.devicePixelRatio();
            // An area grows with the square of the density: at least 300 pixels are needed at 100
            // % and 1200 at 200 %.
            EXPECT_GT(disc, static_cast<int>(300 * ratio * ratio)) << "the information sign";
            hint.DestroyWindow();
        }
    }
}

TEST_F(ShellPictures, TheHotKeyDialog)
{
    namespace slots = pxr9::ui::theme;
    for (const int language : {0, 2}) {
        for (const int theme : {0, 1}) {
            Select(language, theme);
            CDlgHotKey dialog(nullptr);
            ASSERT_TRUE(dialog.Create(CDlgHotKey::kTemplateId, nullptr));
            dialog.ShowWindow(SW_SHOW);
            const QImage list = Save(dialog, "hotkeys", language, theme);
            EXPECT_GT(Contrasting(list, dialog.TabHeader(0), ToQColor(GetShellColor(ShellColor::DialogTabSelected))),
                      20);
            CRect grid;
            dialog.Grid().GetWindowRect(&grid);
            // From here on, grid is in the dialog's coordinates, as the picture is; the cell
            // rectangles below are relative to the grid and need this offset.
            dialog.ScreenToClient(&grid);
            EXPECT_GT(Contrasting(list, grid, ToQColor(GetShellColor(ShellColor::DialogBackground))), 500)
                << "the key list is readable";
            // The current tab's header stands out from the other.
            const qreal ratio = list.devicePixelRatio();
            // Takes the colour three units inside the header's corner, away from the caption in
            // the middle.
            const auto at = [&](const CRect& header) {
                return list.pixelColor(static_cast<int>((header.left + 3) * ratio),
                                       static_cast<int>((header.top + 3) * ratio));
            };
            EXPECT_EQ(ToQColor(GetShellColor(ShellColor::DialogTabSelected)), at(dialog.TabHeader(0)));
            EXPECT_EQ(ToQColor(GetShellColor(ShellColor::DialogTabBand)), at(dialog.TabHeader(1)));
            // A clicked row stands out in the theme's selection colour; the others keep the list's.
            constexpr int kClicked = 2;
            CRect cell;
            ASSERT_TRUE(dialog.Grid().GetCellRect(kClicked, 1, &cell));
            // The message goes to the grid itself, so the cell's own coordinates are used without
            // the dialog's offset.
            const LPARAM press = MAKELPARAM(cell.left + 5, cell.CenterPoint().y);
            dialog.Grid().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, press);
            dialog.Grid().SendMessage(WM_LBUTTONUP, 0, press);
            const QImage selected = Save(dialog, "hotkeys-selected", language, theme);
            // Picks a point near the right end of the key cell, just below its top edge, where the
            // text is not expected. The grid's offset is added because the picture shows the whole
            // dialog: with grid.left at 10 and a cell ending at 300, x is 305.
            const auto rowEnd = [&](int row) {
                CRect rect;
                dialog.Grid().GetCellRect(row, 1, &rect);
                return CPoint(grid.left + rect.right - 5, grid.top + rect.top + 3);
            };
            EXPECT_EQ(Named(SlotColour(slots::kGridSelectedBackground)), Named(At(selected, rowEnd(kClicked))));
            // The row after the clicked one shows that the selection colour stays within a single
            // row.
            EXPECT_EQ(Named(SlotColour(slots::kGridBackground)), Named(At(selected, rowEnd(kClicked + 1))));
            dialog.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(dialog.TabHeader(1).CenterPoint().x, 20));
            dialog.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(dialog.TabHeader(1).CenterPoint().x, 20));
            // The rest measures the help page, so the test stops if the header did not change the
            // tab.
            ASSERT_EQ(CDlgHotKey::kTabHelp, dialog.CurrentTab());
            // The help page, once loaded, reads as part of the dialog: its text stands out and its
            // background is the dialog's.
            CRect page;
            dialog.HelpView().GetWindowRect(&page);
            dialog.ScreenToClient(&page);
            const QColor background = ToQColor(GetShellColor(ShellColor::DialogBackground));
            // The page's own background, near the view's lower right corner.
            const auto pageBackground = [&](const QImage& picture) {
                const qreal helpRatio = picture.devicePixelRatio();
                return picture.pixelColor(static_cast<int>((page.right - 8) * helpRatio),
                                          static_cast<int>((page.bottom - 8) * helpRatio));
            };
            // The browser engine loads the page in its own processes; on a loaded machine that
            // takes far longer than on a quiet one, and the wait ends as soon as the page shows.
            QImage help;
            // Each try takes a new picture, and the wait runs the event loop between tries so that
            // the page can go on loading. Both conditions are needed: a blank area in the dialog's
            // colour meets the first without any text, and a light page in a dark dialog could
            // have contrast enough for the second.
            EXPECT_TRUE(QTest::qWaitFor(
                [&] {
                    // Each try writes the same file name, so the picture left on disk is the last
                    // one taken, the one that ended the wait.
                    help = Save(dialog, "hotkeys-help", language, theme);
                    return std::abs(pageBackground(help).lightness() - background.lightness()) < 40 &&
                           Contrasting(help, page, background) > 500;
                },
                pxr9::testing::kBrowserPageLimitMs))
                << "the page's background is the dialog's and its text stands out, theme " << theme << ", language "
                << language;
            dialog.DestroyWindow();
        }
    }
}

TEST_F(ShellPictures, TheSystemSettingsDialog)
{
    namespace slots = pxr9::ui::theme;
    for (const int language : {0, 2}) {
        for (const int theme : {0, 1}) {
            Select(language, theme);
            CDlgSysSetting dialog(nullptr);
            // The autorun entry is reported as present and writes go nowhere, so the picture does
            // not depend on the desktop the test runs on.
            dialog.SetAutorunAccess({[] { return true; }, [](bool) { return true; }});
            ASSERT_TRUE(dialog.Create(CDlgSysSetting::kTemplateId, nullptr));
            dialog.ShowWindow(SW_SHOW);
            const QImage defaults = Save(dialog, "settings-defaults", language, theme);
            CRect client;
            dialog.GetClientRect(&client);
            // The captions are measured against the strip behind the tabs, while the page below
            // has a background of its own.
            const QColor band = SlotColour(slots::kPageStripBackground);
            EXPECT_GT(Contrasting(defaults, CRect(0, 0, client.right, 45), band), 40)
                << "the tab captions are readable";
            const QColor background = SlotColour(slots::kFloatingWindowBackground);
            EXPECT_EQ(Named(background), Named(At(defaults, CPoint(5, client.bottom - 5))));
            // The current tab stands on its own fill with its bottom line, the other tab's caption is
            // dimmed beside the current one's.
            const std::vector<TabItem>& tabs = dialog.TabBar().GetTabs();
            // The tabs are read by index right after this, so a different number has to end the
            // test here.
            ASSERT_EQ(2u, tabs.size());
            const CRect current = tabs[0].rect;
            const CRect other = tabs[1].rect;
            const QColor currentFill = SlotColour(slots::kCurrentPageBackground);
            // Near the right edge the strip is free of tabs and shows its plain colour.
            EXPECT_EQ(Named(band), Named(At(defaults, CPoint(client.right - 5, current.top + 5))));
            EXPECT_EQ(Named(currentFill), Named(At(defaults, CPoint(current.left + 3, current.top + 3))));
            // A rectangle's bottom is the first row outside it, so the line is looked for at
            // bottom - 1.
            EXPECT_EQ(Named(SlotColour(slots::kCurrentTabUnderline)),
                      Named(At(defaults, CPoint(current.left + 3, current.bottom - 1))));
            // Drops the outermost unit on each side. The underline checked above lies there, and
            // InkOf could otherwise take it for the caption's ink.
            const auto caption = [](const CRect& tab) {
                return CRect(tab.left + 1, tab.top + 1, tab.right - 1, tab.bottom - 1);
            };
            // Each caption is compared with the fill it stands on: the current tab's own one, and
            // the strip for the other.
            const QColor currentInk = InkOf(defaults, caption(current), currentFill);
            const QColor otherInk = InkOf(defaults, caption(other), band);
            EXPECT_TRUE(Near(SlotColour(slots::kCurrentTabText), currentInk)) << Named(currentInk);
            EXPECT_TRUE(Near(SlotColour(slots::kTabText), otherInk)) << Named(otherInk);
            dialog.TabBar().SetCurSel(1);
            pxr9::gui::MessagePump::ProcessPending();
            const QImage system = Save(dialog, "settings-system", language, theme);
            EXPECT_GT(Contrasting(system, CRect(40, 85, 390, 161), background), 80)
                << "the check boxes' captions are readable";
            // The casts give both boxes a common type, so that one list can hold them.
            for (CWnd* box : {static_cast<CWnd*>(&dialog.AutorunBox()), static_cast<CWnd*>(&dialog.TrayBox())}) {
                CRect rect;
                box->GetWindowRect(&rect);
                dialog.ScreenToClient(&rect);
                // A point at the box's far upper corner, clear of the caption, shows that the box
                // blends into the dialog's background.
                EXPECT_EQ(Named(background), Named(At(system, CPoint(rect.right - 3, rect.top + 2))));
                // The first 19 units are left out so that the check mark's square is not measured
                // as the caption's ink.
                const QColor ink = InkOf(system, CRect(rect.left + 19, rect.top, rect.right, rect.bottom), background);
                EXPECT_TRUE(Near(SlotColour(slots::kCheckBoxText), ink)) << Named(ink);
            }
            dialog.DestroyWindow();
        }
    }
}

TEST_F(ShellPictures, TheFirstRunSettings)
{
    namespace slots = pxr9::ui::theme;
    for (const int language : {0, 2}) {
        for (const int theme : {0, 1}) {
            Select(language, theme);
            CDlgDefaultSettingFirst dialog;
            ASSERT_TRUE(dialog.Create(CDlgDefaultSettingFirst::kTemplateId, nullptr));
            dialog.ShowWindow(SW_SHOW);
            const QImage picture = Save(dialog, "first-run-settings", language, theme);
            CRect client;
            dialog.GetClientRect(&client);
            const QColor hintBar = SlotColour(slots::kDefaultsHintBar);
            // The line runs along the bottom of the dialog and stops 110 units before the right
            // edge, so what stands at that end of the bar does not count as hint text.
            const CRect hintLine(8, client.bottom - 26, client.right - 110, client.bottom - 4);
            EXPECT_GT(Contrasting(picture, hintLine, hintBar), 40) << "the hint line is readable";
            // The skin choice's area above the other choices' area and the hint bar, each in its
            // own colour, the captions in the page's text colour.
            const QColor text = SlotColour(slots::kDefaultsText);
            CRect page;
            dialog.Page().GetWindowRect(&page);
            // The page's corner is brought into the dialog's coordinates, and the two areas are
            // then probed at fixed distances from it: 8 units in for the upper one, and 228 across
            // and 150 down for the lower one.
            dialog.ScreenToClient(&page);
            const QColor lower = SlotColour(slots::kDefaultsLowerArea);
            EXPECT_EQ(Named(SlotColour(slots::kDefaultsUpperArea)),
                      Named(At(picture, CPoint(page.left + 8, page.top + 8))));
            EXPECT_EQ(Named(lower), Named(At(picture, CPoint(page.left + 228, page.top + 150))));
            EXPECT_EQ(Named(hintBar), Named(At(picture, CPoint(client.right - 8, client.bottom - 20))));
            const QColor hintInk = InkOf(picture, hintLine, hintBar);
            // The hint and the chart caption further down are both expected in the same text
            // colour, though they stand on different backgrounds.
            EXPECT_TRUE(Near(text, hintInk)) << Named(hintInk);
            CRect box;
            dialog.Page().BoxAt(CDlgDefaultSetting::kOneChart).GetWindowRect(&box);
            dialog.ScreenToClient(&box);
            // Leaves out the upper 37 units of the choice and a small rim, so that the ink found
            // is the caption's and not that of the picture or the frame.
            const QColor captionInk =
                InkOf(picture, CRect(box.left + 2, box.top + 37, box.right - 2, box.bottom - 2), lower);
            EXPECT_TRUE(Near(text, captionInk)) << Named(captionInk);
            CRect button;
            dialog.OkButton().GetWindowRect(&button);
            dialog.ScreenToClient(&button);
            // PtInRect does not count the right and bottom edges as inside, so the button's last
            // inner point is tested. A button that ends exactly at the client area's edge still
            // passes.
            EXPECT_TRUE(client.PtInRect(button.TopLeft()) &&
                        client.PtInRect(CPoint(button.right - 1, button.bottom - 1)))
                << "the OK button is inside the dialog";
            // The button is measured against the hint bar's colour, and the limit is low because
            // the caption is short.
            EXPECT_GT(Contrasting(picture, button, hintBar), 10) << "the OK button's caption is readable";
            dialog.DestroyWindow();
        }
    }
}

} // namespace
} // namespace pxr9::app
