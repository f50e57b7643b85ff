// Pictures of the main frame, its menus opened from the menu bar, the about box and the exit
// question in both themes and languages, written beside the test program (build/bin/screenshots)
// for people to look at. The tests run twice: at 100 % and, with the shell's other pictures, at
// 200 % (ShellPictures.AtDoubleDensity). Each picture is checked for what a reader needs: the
// theme's colours and text standing out from them.

#include "app/AboutDlg.h"
#include "testsupport/SourceTree.h"
#include "app/AppMessages.h"
#include "app/ExitMarket.h"
#include "app/ProgramPaneContents.h"
#include "app/tests/MainFrameFixture.h"
#include "app/tests/ShellTestFolder.h"
#include "workspace/FloatingToolbar.h"

#include "platform/gui/Screenshot.h"
#include "testsupport/CStringPrinter.h"

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <list>
#include <string>

namespace pxr9::app {
namespace {

// Dark or light pixels that stand out from the background within the logical rectangle (the whole
// picture when empty): text was drawn there.
int CountContrasting(const QImage& picture, const QColor& background, QRect area = {})
{
    const qreal ratio = picture.devicePixelRatio();
    const QRect pixels = area.isNull() ? picture.rect()
                                       : QRect(QPoint(qRound(area.left() * ratio), qRound(area.top() * ratio)),
                                               QSize(qRound(area.width() * ratio), qRound(area.height() * ratio)))
                                             .intersected(picture.rect());
    int count = 0;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x)
            count += std::abs(picture.pixelColor(x, y).lightness() - background.lightness()) > 100 ? 1 : 0;
    return count;
}

// The colour at a logical point of a picture taken at any density.
QColor LogicalPixel(const QImage& picture, int x, int y)
{
    const qreal ratio = picture.devicePixelRatio();
    return picture.pixelColor(qRound(x * ratio), qRound(y * ratio));
}

class FramePictures : public MainFrameTest
{
protected:
    // Shows the frame at 1280 x 720 with the program's panes and makes its first chart page the
    // active pane; false when the page holds no chart.
    [[nodiscard]] bool ShowWithAnActiveChartPage(ProgramPaneContents& contents)
    {
        ShowMainViewWith(contents);
        IBusinessWnd* chart = FirstPane(kPaneChart);
        if (chart == nullptr)
            return false;
        IBusinessWnd::SetActiveWnd(chart);
        return true;
    }

    // "app-<kind>-<zh|en>-<dark|light>-<percent>.png" in the shell's picture folder.
    static std::string PicturePath(const std::string& kind, int language, UINT theme)
    {
        const int percent = static_cast<int>(qGuiApp->devicePixelRatio() * 100);
        const std::string name = "app-" + kind + "-" + (language == 0 ? "zh" : "en") + "-" +
                                 (theme == ID_THEME_LIGHT ? "light" : "dark") + "-" + std::to_string(percent) + ".png";
        return (pxr9::testing::PictureFolder() / name).string();
    }

    // Opens the menu bar's item as a click does and returns the frame's picture with the open menu
    // drawn where it shows, and the menu's logical rectangle in it.
    std::pair<QImage, QRect> GrabWithOpenMenu(int item)
    {
        QImage composed = pxr9::gui::GrabWindow(*frame);
        QRect menuRect;
        const QPoint frameOrigin = frame->GetWidget()->mapToGlobal(QPoint(0, 0));
        // The menu runs its own loop: it is photographed and closed from inside it, once it shows.
        QTimer shown;
        shown.setInterval(10);
        QObject::connect(&shown, &QTimer::timeout, [&] {
            QWidget* popup = QApplication::activePopupWidget();
            if (popup == nullptr || !popup->isVisible())
                return;
            shown.stop();
            const QPixmap menuPicture = popup->grab();
            menuRect = QRect(popup->mapToGlobal(QPoint(0, 0)) - frameOrigin, popup->size());
            QPainter painter(&composed);
            painter.drawPixmap(menuRect.topLeft(), menuPicture);
            painter.end();
            popup->close();
        });
        shown.start();
        frame->TitleBar().MenuBar().OpenItem(item);
        return {composed, menuRect};
    }
};

TEST_F(FramePictures, TheFrameInBothThemesAndLanguages)
{
    frame->MoveWindow(0, 0, 1280, 720);
    frame->ShowWindow(SW_SHOW);
    for (const int language : {0, 2}) {
        Command(ID_LANGUAGE_FIRST + static_cast<UINT>(language));
        for (const UINT theme : {ID_THEME_DARK, ID_THEME_LIGHT}) {
            Command(theme);
            frame->UpdateWindow();
            pxr9::gui::MessagePump::ProcessPending();
            const QImage picture = pxr9::gui::GrabWindow(*frame);
            ASSERT_FALSE(picture.isNull());
            const std::string name = PicturePath("frame", language, theme);
            picture.save(QString::fromStdString(name));
            // The title band is the theme's title colour; its menu text differs from it.
            const QColor band = LogicalPixel(picture, CTitlBar::kLogoWidth - 5, CTitlBar::kHeight - 2);
            const QColor expected = theme == ID_THEME_LIGHT ? QColor(241, 246, 249) : QColor(61, 61, 61);
            EXPECT_EQ(expected, band) << name;
            // The brand's logo stands out of the band at the left of the title bar.
            const QRect logo(0, 0, CTitlBar::kLogoWidth, CTitlBar::kHeight);
            EXPECT_GT(CountContrasting(picture, expected, logo),
                      150 * picture.devicePixelRatio() * picture.devicePixelRatio())
                << name << ": logo";
            // The bands below follow the theme too (the main view's place in the middle).
            const QColor view = LogicalPixel(picture, 640, 360);
            EXPECT_EQ(theme == ID_THEME_LIGHT ? QColor(251, 251, 251) : QColor(26, 26, 26), view) << name;
            const CRect menu = frame->TitleBar().MenuRect();
            const QRect menuText(menu.left, menu.top + 4, menu.Width(), menu.Height() - 8);
            EXPECT_GT(CountContrasting(picture, expected, menuText), 20) << name;
        }
    }
}

// Every popup of the menu bar opened over the frame: the menu lies below its item, is wide and
// tall enough for its items, and its captions stand out from its background.
TEST_F(FramePictures, TheMenusOpenedFromTheMenuBar)
{
    frame->MoveWindow(0, 0, 1280, 720);
    frame->ShowWindow(SW_SHOW);
    const int items = frame->MainMenu().GetMenuItemCount();
    ASSERT_GE(items, 3);
    for (const int language : {0, 2}) {
        Command(ID_LANGUAGE_FIRST + static_cast<UINT>(language));
        for (const UINT theme : {ID_THEME_DARK, ID_THEME_LIGHT}) {
            Command(theme);
            frame->UpdateWindow();
            pxr9::gui::MessagePump::ProcessPending();
            for (int item = 0; item < items; ++item) {
                CMenu* popup = frame->MainMenu().GetSubMenu(item);
                if (popup == nullptr)
                    continue;
                const std::string name = PicturePath("menu" + std::to_string(item), language, theme);
                const auto [picture, menuRect] = GrabWithOpenMenu(item);
                ASSERT_FALSE(menuRect.isNull()) << name << ": the menu did not open";
                picture.save(QString::fromStdString(name));
                const CRect bar = frame->TitleBar().MenuRect();
                EXPECT_GE(menuRect.top(), bar.CenterPoint().y) << name << ": the menu opens below its item";
                // A menu starts at its item unless the screen's right edge pushes it to the left (the
                // offscreen screen is small at two device pixels to a pixel).
                const QRect screen = frame->GetWidget()->screen()->availableGeometry().translated(
                    -frame->GetWidget()->mapToGlobal(QPoint(0, 0)));
                const bool pushedByTheScreenEdge = menuRect.right() >= screen.right() - 1;
                EXPECT_TRUE((menuRect.left() >= bar.left || pushedByTheScreenEdge) && menuRect.left() < bar.right)
                    << name;
                EXPECT_GE(menuRect.width(), 80) << name;
                EXPECT_GE(menuRect.height(), popup->GetMenuItemCount() * 14) << name << ": every item has a line";
                const QColor background = LogicalPixel(picture, menuRect.left() + menuRect.width() - 4,
                                                       menuRect.top() + menuRect.height() / 2);
                EXPECT_GT(CountContrasting(picture, background, menuRect), popup->GetMenuItemCount() * 15)
                    << name << ": captions readable";
            }
        }
    }
}

// The chart submenu opened over a chart page in both themes and languages: below its item, every
// item on a line, the captions readable.
TEST_F(FramePictures, TheChartSubmenuOverAChartPage)
{
    ProgramPaneContents contents;
    ASSERT_TRUE(ShowWithAnActiveChartPage(contents));
    pxr9::gui::MessagePump::ProcessPending();
    for (const int language : {0, 2}) {
        Command(ID_LANGUAGE_FIRST + static_cast<UINT>(language));
        for (const UINT theme : {ID_THEME_DARK, ID_THEME_LIGHT}) {
            Command(theme);
            frame->UpdateWindow();
            pxr9::gui::MessagePump::ProcessPending();
            ASSERT_NE(nullptr, frame->ChartSubmenu());
            const int item = frame->MenuBarPositions().ChartPosition();
            const std::string name = PicturePath("chartmenu", language, theme);
            const auto [picture, menuRect] = GrabWithOpenMenu(item);
            ASSERT_FALSE(menuRect.isNull()) << name << ": the menu did not open";
            picture.save(QString::fromStdString(name));
            const CRect bar = frame->TitleBar().MenuRect();
            EXPECT_GE(menuRect.top(), bar.CenterPoint().y) << name;
            EXPECT_GE(menuRect.height(), frame->ChartSubmenu()->GetMenuItemCount() * 14) << name;
            const QColor background =
                LogicalPixel(picture, menuRect.left() + menuRect.width() - 4, menuRect.top() + menuRect.height() / 2);
            EXPECT_GT(CountContrasting(picture, background, menuRect), 6 * 15) << name << ": captions readable";
        }
    }
    frame.reset(); // the panes go before their maker
}

// The full-screen mode's floating toolbar slid down over a chart page with an item under the
// mouse, in both themes and languages: its captions are dark on white, the highlighted one red,
// and its icons and logo are drawn.
TEST_F(FramePictures, TheFloatingToolbarInFullScreen)
{
    ProgramPaneContents contents;
    ASSERT_TRUE(ShowWithAnActiveChartPage(contents));
    Command(ID_VIEW_FULLSCREEN);
    CFloatingToolbar& bar = frame->MainView()->FloatingToolbar();
    const CRect highlighted = bar.Items()[1];
    for (const int language : {0, 2}) {
        Command(ID_LANGUAGE_FIRST + static_cast<UINT>(language));
        for (const UINT theme : {ID_THEME_DARK, ID_THEME_LIGHT}) {
            Command(theme);
            CPoint hover = highlighted.CenterPoint();
            bar.ClientToScreen(&hover);
            MSG move{bar.GetSafeHwnd(), WM_MOUSEMOVE, 0, 0, 0, hover};
            bar.PreTranslateMessage(&move);
            bar.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
            const QImage picture = pxr9::gui::GrabWindow(bar);
            ASSERT_FALSE(picture.isNull());
            const std::string name = PicturePath("floatbar", language, theme);
            picture.save(QString::fromStdString(name));
            const QColor white(255, 255, 255);
            for (int item = 0; item < CFloatingToolbar::kTextCount; ++item) {
                const CRect rect = bar.Items()[static_cast<std::size_t>(item)];
                const QRect inside(rect.left + 2, rect.top + 2, rect.Width() - 4, rect.Height() - 4);
                EXPECT_GT(CountContrasting(picture, white, inside), 15) << name << ": caption " << item;
            }
            // The highlighted caption is red, the others black.
            int red = 0;
            const qreal ratio = picture.devicePixelRatio();
            for (int y = qRound((highlighted.top + 2) * ratio); y < qRound((highlighted.bottom - 2) * ratio); ++y)
                for (int x = qRound((highlighted.left + 2) * ratio); x < qRound((highlighted.right - 2) * ratio); ++x) {
                    const QColor c = picture.pixelColor(x, y);
                    red += c.red() > 180 && c.green() < 100 && c.blue() < 100 ? 1 : 0;
                }
            EXPECT_GT(red, 10) << name;
            for (int icon = 0; icon < CFloatingToolbar::kIconCount; ++icon) {
                const CRect rect = bar.Items()[static_cast<std::size_t>(CFloatingToolbar::kTextCount + icon)];
                const QRect face(rect.left + 5, rect.top + 3, 15, 15);
                EXPECT_GT(CountContrasting(picture, white, face), 10) << name << ": icon " << icon;
            }
            EXPECT_GT(CountContrasting(picture, white, QRect(25, 10, 56, 30)), 300) << name << ": logo";
        }
    }
    IBusinessWnd::SetActiveWnd(nullptr);
    frame.reset(); // the panes go before their maker
}

// The about box and the exit question in both themes and languages, with their background in the
// theme's dialog colour and their texts standing out.
TEST_F(FramePictures, TheAboutBoxAndTheExitQuestion)
{
    for (const int language : {0, 2}) {
        Command(ID_LANGUAGE_FIRST + static_cast<UINT>(language));
        for (const UINT theme : {ID_THEME_DARK, ID_THEME_LIGHT}) {
            Command(theme);
            const QColor background = theme == ID_THEME_LIGHT ? QColor(251, 251, 251) : QColor(26, 26, 26);
            CAboutDlg about(frame.get());
            ASSERT_TRUE(about.Create(CAboutDlg::kTemplateId, frame.get()));
            about.ShowWindow(SW_SHOW);
            about.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            const QImage aboutPicture = pxr9::gui::GrabWindow(about);
            const std::string aboutName = PicturePath("about", language, theme);
            aboutPicture.save(QString::fromStdString(aboutName));
            EXPECT_EQ(background, LogicalPixel(aboutPicture, 3, 3)) << aboutName;
            EXPECT_GT(CountContrasting(aboutPicture, background), 50) << aboutName;
            // The version line and the button in the interface language.
            EXPECT_EQ(about.VersionLine(), CString(language == 0 ? L"版本：1.0.0" : L"version：1.0.0"));
            CString okCaption;
            ASSERT_NE(about.GetDlgItem(IDOK), nullptr);
            about.GetDlgItem(IDOK)->GetWindowText(okCaption);
            EXPECT_EQ(okCaption, CString(language == 0 ? L"确定" : L"OK"));
            about.DestroyWindow();

            CExitMarket question(frame.get());
            ASSERT_TRUE(question.Create(CExitMarket::kTemplateId, frame.get()));
            question.ShowWindow(SW_SHOW);
            question.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            const QImage questionPicture = pxr9::gui::GrabWindow(question);
            const std::string questionName = PicturePath("exit", language, theme);
            questionPicture.save(QString::fromStdString(questionName));
            EXPECT_EQ(background, LogicalPixel(questionPicture, 3, 3)) << questionName;
            EXPECT_GT(CountContrasting(questionPicture, background), 100) << questionName;
            // The question mark's blue disc, a third across, before the question.
            int disc = 0;
            for (int y = 0; y < questionPicture.height(); ++y)
                for (int x = 0; x < questionPicture.width() / 2; ++x)
                    disc += questionPicture.pixelColor(x, y) == QColor(38, 110, 220) ? 1 : 0;
            const double ratio = questionPicture.devicePixelRatio();
            EXPECT_GT(disc, static_cast<int>(300 * ratio * ratio)) << questionName;
            question.DestroyWindow();
        }
    }
}

} // namespace
} // namespace pxr9::app
