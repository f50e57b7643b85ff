// The terminal's message dialog: its size for a text, its buttons and their labels under each flag,
// and its results (1 first button, 2 second, 8 close box, whatever the flags).

#include "app/AboutDlg.h"
#include "app/DesktopBrowserNotice.h"
#include "app/DialogButtonSkin.h"
#include "app/DlgMessage.h"
#include "app/ExitMarket.h"
#include "app/FullScreenTishi.h"
#include "app/tests/ShellTestFolder.h"

#include "foundation/Config.h"
#include "outside/glossa/TextRes.h"
#include "platform/gui/DialogTypes.h"
#include "platform/gui/MessagePump.h"
#include "platform/gui/Screenshot.h"
#include "testsupport/PictureButtonCheck.h"
#include "ui/LangPublic.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace pxr9::app {
namespace {

// Dialogs are driven here as real windows and judged by their results, button texts and drawn
// pictures. The layout test needs no window and calls MessageLayout::Make directly; the
// DlgMessageTest cases run a box modally through Answer, or create it modeless so its buttons can
// be inspected while it stands. The configuration's m_nStyle is shared state: the picture tests
// set it before they create each dialog and put it back to 0 at the end. NormalAndHover supplies
// the picture pairs they compare.
TEST(MessageLayout, TheBoxFollowsTheTextsLinesAndIcon)
{
    // The same line gives 140 with the second argument true and 120 with it false, so the icon
    // costs 20 in height.
    EXPECT_EQ(140, MessageLayout::Make(L"One line", true, 50).height);
    EXPECT_EQ(120, MessageLayout::Make(L"One line", false, 50).height);
    // The three line breaks make four pieces and the empty one is dropped, which leaves 3 lines.
    // They stand 40 higher than the single line's 120, and the 900 passed in does not widen the
    // box beyond 400.
    const MessageLayout three =
        MessageLayout::Make(L"first\nsecond line that is very long indeed\n\nthird", false, 900);
    EXPECT_EQ(3u, three.lines.size()) << "empty lines disappear";
    EXPECT_EQ(160, three.height);
    EXPECT_EQ(400, three.width) << "several lines keep the width";
    // A single line does widen the box: 600 becomes 630, the text's width plus 30. For 60 the same
    // sum would give 90, so the lower limit of 400 applies.
    EXPECT_EQ(630, MessageLayout::Make(L"a very long single line", false, 600).width);
    EXPECT_EQ(400, MessageLayout::Make(L"short", false, 60).width);
}

class DlgMessageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CConfig::GetInstance()->Init();
        CLangPublic::GetInstance()->SetLanguage(2);
    }
    void TearDown() override
    {
        // The singletons go in the opposite order to SetUp, with the text resources, which tests
        // fetch on demand, released first. The next test's SetUp then starts again from Init.
        CTextRes::DestroyInstance();
        CLangPublic::FreeLanguage();
        CConfig::ReleaseInstance();
    }

    // Runs the box modally and answers it with the message once it shows.
    static int Answer(CDlgMessage& dialog, UINT message)
    {
        // The timer has to be queued before DoModal, which blocks until the box is answered. It
        // fires once the modal loop handles events, and the message then ends that loop. Capturing
        // the dialog by reference holds because the caller's object outlives the call.
        QTimer::singleShot(0, [&dialog, message] { dialog.SendMessage(message, 0, 0); });
        return static_cast<int>(dialog.DoModal());
    }

    // As a member it is constructed before SetUp runs and destroyed after TearDown, so it encloses
    // the whole life of the configuration.
    testing::ShellTestFolder folder_{"pxr9-message"};
};

TEST_F(DlgMessageTest, TheResultsAreTheSameUnderEveryFlag)
{
    // The values are no flags, MB_OKCANCEL, MB_YESNO, and MB_YESNO with MB_ICONQUESTION (0x04 +
    // 0x20 = 0x24). A yes/no box still answers 1 and 2, not the system's IDYES and IDNO, so
    // callers must not compare with those. Under 0 the second button is hidden, yet its message
    // still gives 2.
    for (const UINT flags : {0u, 0x01u, 0x04u, 0x24u}) {
        CDlgMessage first(nullptr);
        first.SetText(L"Close the position?");
        first.SetFlags(flags);
        EXPECT_EQ(1, Answer(first, CDlgMessage::WM_MESSAGE_FIRST)) << flags;
        CDlgMessage second(nullptr);
        second.SetFlags(flags);
        EXPECT_EQ(2, Answer(second, CDlgMessage::WM_MESSAGE_SECOND)) << flags;
        CDlgMessage closed(nullptr);
        closed.SetFlags(flags);
        EXPECT_EQ(CDlgMessage::kClosedByCloseBox, Answer(closed, WM_CLOSE)) << flags;
    }
}

TEST_F(DlgMessageTest, YesNoLabelsItsButtonsUnlessTheCallerGaveTexts)
{
    CDlgMessage question(nullptr);
    question.SetFlags(MB_YESNO);
    ASSERT_TRUE(question.Create(CDlgMessage::kTemplateId, nullptr));
    CString text;
    question.FirstButton().GetWindowText(text);
    // The expected label is loaded by its number under the language chosen in SetUp, so rewording
    // the resource does not break the test.
    EXPECT_EQ(CTextRes::GetInstance()->LoadStringW(18400), text);
    question.SecondButton().GetWindowText(text);
    EXPECT_EQ(CTextRes::GetInstance()->LoadStringW(18404), text);
    // This reads the button's own style bit, which does not depend on whether the parent box is on
    // screen.
    EXPECT_TRUE(question.SecondButton().GetStyle() & WS_VISIBLE);
    question.DestroyWindow();

    CDlgMessage own(nullptr, L"Close all", L"Keep");
    own.SetFlags(MB_YESNO);
    ASSERT_TRUE(own.Create(CDlgMessage::kTemplateId, nullptr));
    own.FirstButton().GetWindowText(text);
    EXPECT_EQ(CString(L"Close all"), text);
    own.DestroyWindow();

    CDlgMessage single(nullptr);
    ASSERT_TRUE(single.Create(CDlgMessage::kTemplateId, nullptr));
    EXPECT_FALSE(single.SecondButton().GetStyle() & WS_VISIBLE) << "no flags: one button";
    single.DestroyWindow();
}

// The button's picture as drawn, and again with the mouse over it (moved there as the desktop moves it).
std::pair<QImage, QImage> NormalAndHover(CPngButtonEx& button)
{
    // Pending events are handled before each grab, so that the first picture is not taken ahead of
    // a waiting paint and the second includes the repaint the move caused.
    pxr9::gui::MessagePump::ProcessPending();
    const QImage normal = pxr9::gui::GrabWindow(button);
    QWidget* widget = button.GetWidget();
    const QPoint inside(5, 5);
    // The event carries both the local and the global position, and no pressed button, so it is a
    // plain hover and not a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(inside), QPointF(widget->mapToGlobal(inside)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
    pxr9::gui::MessagePump::ProcessPending();
    return {normal, pxr9::gui::GrabWindow(button)};
}

// The message box's and the about box's buttons wear the three-state picture of the user's style
// (one for the white style, another for the dark one) and show its hover state under the mouse;
// the about box's OK button stands 2 pixels in from its top-right corner.
TEST_F(DlgMessageTest, TheButtonsWearTheStylesPicturesWithTheirHover)
{
    std::vector<QImage> normals;
    for (const int style : {0, 1}) {
        SCOPED_TRACE(style);
        CConfig::GetInstance()->m_nStyle = style;
        CDlgMessage message(nullptr);
        message.SetFlags(MB_OKCANCEL);
        ASSERT_TRUE(message.Create(CDlgMessage::kTemplateId, nullptr));
        message.ShowWindow(SW_SHOW);
        for (CPngButtonEx* button : {&message.FirstButton(), &message.SecondButton()}) {
            const auto [normal, hover] = NormalAndHover(*button);
            ASSERT_FALSE(normal.isNull());
            EXPECT_NE(normal, hover) << "no hover picture";
        }
        normals.push_back(NormalAndHover(message.SecondButton()).first);
        message.DestroyWindow();

        CAboutDlg about(nullptr);
        ASSERT_TRUE(about.Create(CAboutDlg::kTemplateId, nullptr));
        about.ShowWindow(SW_SHOW);
        CRect client;
        about.GetClientRect(&client);
        CRect ok;
        about.OkButton().GetWindowRect(&ok);
        // GetWindowRect answers in screen coordinates, so the rectangle must be converted before
        // it is compared with the client area. In a client area 300 wide, the button's right edge
        // belongs at 298.
        about.ScreenToClient(&ok);
        EXPECT_EQ(client.top + 2, ok.top);
        EXPECT_EQ(client.right - 2, ok.right);
        const auto [normal, hover] = NormalAndHover(about.OkButton());
        EXPECT_NE(normal, hover) << "no hover picture on the about box";
        about.DestroyWindow();
    }
    CConfig::GetInstance()->m_nStyle = 0;
    // The loop order puts style 0 at index 0 and style 1 at index 1. QImage's comparison also
    // looks at the format, so both are brought to one format and only the pixels can make them
    // differ.
    EXPECT_NE(normals[0].convertToFormat(QImage::Format_RGB32), normals[1].convertToFormat(QImage::Format_RGB32))
        << "the white style's picture is not the dark one's";
}

// The exit question's and the full-screen hint's buttons wear the same three-state pictures of the
// user's style as the message box's (the exit question's second button its own pair), with their
// hover state.
TEST_F(DlgMessageTest, TheExitQuestionAndTheFullScreenHintWearTheStylesButtonPictures)
{
    // The cast gives null for a missing control or one of another class, which the first assertion
    // in the next lambda reports. That assertion leaves only the lambda, so the remaining buttons
    // are still checked.
    const auto button = [](CDialog& dialog, int id) { return dynamic_cast<CPngButtonEx*>(dialog.GetDlgItem(id)); };
    const auto wears = [](CPngButtonEx* shown, UINT picture) {
        ASSERT_NE(shown, nullptr);
        // The picture is checked before NormalAndHover, which moves the mouse onto the button and
        // changes what it shows.
        EXPECT_TRUE(pxr9::ui::testing::ShowsPicture(*shown, picture)) << "not picture " << picture;
        const auto [normal, hover] = NormalAndHover(*shown);
        EXPECT_NE(normal, hover) << "no hover picture";
    };
    for (const int style : {0, 1}) {
        SCOPED_TRACE(style);
        CConfig::GetInstance()->m_nStyle = style;
        const bool white = style == 1;
        CExitMarket question(nullptr);
        ASSERT_TRUE(question.Create(CExitMarket::kTemplateId, nullptr));
        question.ShowWindow(SW_SHOW);
        wears(button(question, IDOK), white ? kWhiteStyleButtonPicture : kDarkStyleButtonPicture);
        wears(button(question, IDCANCEL), white ? kWhiteStyleSecondButtonPicture : kDarkStyleSecondButtonPicture);
        question.DestroyWindow();

        CFullScreenTishi hint(nullptr);
        ASSERT_TRUE(hint.Create(CFullScreenTishi::kTemplateId, nullptr));
        hint.ShowWindow(SW_SHOW);
        for (const int id : {IDOK, IDCANCEL})
            wears(button(hint, id), white ? kWhiteStyleButtonPicture : kDarkStyleButtonPicture);
        hint.DestroyWindow();
    }
    CConfig::GetInstance()->m_nStyle = 0;
}

} // namespace
} // namespace pxr9::app

namespace pxr9::app {
namespace {

TEST_F(DlgMessageTest, APageNoDesktopBrowserOpenedIsNamedInTheTradersMessage)
{
    // The sample has a port, a path and a query, and all of it must appear unshortened in the
    // message. An empty address replaces the whole message instead of leaving a gap in it.
    const CString text = DesktopBrowserFailureText(L"https://localhost:18443/pages/faq?lang=en");
    EXPECT_NE(text.Find(L"https://localhost:18443/pages/faq?lang=en"), -1) << text.ToUtf8();
    EXPECT_NE(text.Find(L"no web browser is installed"), -1) << text.ToUtf8();
    EXPECT_EQ(DesktopBrowserFailureText(CString()), CString(L"No address is configured for this page."))
        << "a page with no address";
}

} // namespace
} // namespace pxr9::app
