#include "updater/wizard/DlgUpdateMessage.h"

#include "updater/lib/UpdateTexts.h"
#include "updater/wizard/tests/WizardPicture.h"

#include "foundation/ReadableColour.h"
#include "platform/core/Paths.h"
#include "platform/gui/Screenshot.h"
#include "testsupport/CStringPrinter.h"
#include "testsupport/ModalDriver.h"
#include "testsupport/WindowTestSupport.h"

#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

namespace pxr9::updater {
namespace {

namespace fs = std::filesystem;
using testing::AsRgb;
using testing::WizardPicture;

// Long enough to wrap: a path is one word, broken by characters where it does not fit.
constexpr const char* kTerminal = "/home/trader/applications/pxr9-trading-terminal/installation/PXR9";

std::unique_ptr<CDlgUpdateMessage> Open(const CString& text, int language, int theme)
{
    auto box = std::make_unique<CDlgUpdateMessage>(text, language, theme);
    EXPECT_TRUE(box->Create(CDlgUpdateMessage::kTemplateId));
    box->ShowWindow(SW_SHOW);
    ui::testing::Pump();
    return box;
}

// Writes the picture as it is shown (name@2x.png on a display of double density) and answers it.
WizardPicture Picture(CWnd& window, const std::string& name)
{
    const fs::path folder = fs::path(GetAppDir().ToUtf8()) / "screenshots/updater";
    fs::create_directories(folder);
    ui::testing::Pump();
    QImage image = gui::GrabWindow(window);
    const std::string suffix = image.devicePixelRatio() >= 2.0 ? "@2x.png" : ".png";
    EXPECT_TRUE(image.save(QString::fromStdString((folder / (name + suffix)).string())));
    return WizardPicture(std::move(image));
}

// The box in the terminal's two themes and the three languages, written to
// screenshots/updater/message-<theme>-<language>.png for a person to look at; each picture is
// checked for what a reader needs: the theme's face and title band, the whole message in readable
// glyphs of a usable size with enough contrast, nothing cut off, and the OK button's caption in the
// language on the theme's button face.
TEST(DlgUpdateMessageTest, ShowsTheTextAndOkInEachLanguageAndTheme)
{
    const char* themes[] = {"dark", "light"};
    const char* languages[] = {"zh-CN", "zh-TW", "en"};
    for (int theme = 0; theme < 2; ++theme) {
        for (int language = 0; language < 3; ++language) {
            const std::string name = std::string("message-") + themes[theme] + "-" + languages[language];
            SCOPED_TRACE(name);
            const CString text(LoadLangString(kTextTerminalRunning, language) + kTerminal);
            auto box = Open(text, language, theme);
            const WizardPalette& palette = WizardPaletteOf(theme);
            EXPECT_EQ(&box->Palette(), &palette);
            EXPECT_EQ(box->Text(), text);
            CString caption;
            box->OkButton().GetWindowText(caption);
            EXPECT_EQ(caption, CString(LoadLangString(kTextOk, language)));
            CString title;
            box->GetWindowText(title);
            EXPECT_EQ(title, CString(LoadLangString(kTextWindowTitle, language)));
            ASSERT_TRUE(box->OkButton().IsWindowVisible());

            const WizardPicture picture = Picture(*box, name);
            ASSERT_FALSE(picture.IsNull());
            const CSize size = picture.Size();
            EXPECT_GE(size.cx, CDlgUpdateMessage::kMinWidth);
            EXPECT_LE(size.cx, CDlgUpdateMessage::kMaxWidth);
            EXPECT_EQ(picture.At(size.cx - 12, 4), AsRgb(palette.titleBand)) << "the theme's title band";
            EXPECT_EQ(picture.At(4, size.cy - 4), AsRgb(palette.background)) << "the theme's dialog face";
            const CRect titleBand(1, 1, size.cx - 1, CDlgUpdateMessage::kTitleBandHeight);
            EXPECT_GT(picture.CountNear(titleBand, palette.titleText), 20) << "the title";

            // The message: glyphs at least 9 pixels tall in the first line, drawn with at least 4.5:1
            // contrast on the face, over more than one line (the path wraps, it is not cut off).
            const CRect& textRect = box->TextRect();
            EXPECT_GE(textRect.Height(), 2 * 13) << "the message wraps";
            EXPECT_GE(
                picture.InkHeight(CRect(textRect.left, textRect.top, textRect.right, textRect.top + 15), palette.text),
                9);
            const auto readable = [&](QRgb pixel) {
                return foundation::ContrastRatio(RGB(qRed(pixel), qGreen(pixel), qBlue(pixel)), palette.background) >=
                       foundation::kTextContrast;
            };
            EXPECT_GT(picture.CountWhere(textRect, readable), 100);
            const CRect lastLine(textRect.left, textRect.bottom - 15, textRect.right, textRect.bottom);
            EXPECT_GT(picture.CountWhere(lastLine, readable), 10) << "the last line is shown";
            // Nothing of the text lies outside its place: not in the right margin, not below it.
            EXPECT_EQ(picture.CountWhere(CRect(size.cx - 10, textRect.top, size.cx - 1, textRect.bottom), readable), 0);
            CRect button;
            box->OkButton().GetWindowRect(&button);
            box->ScreenToClient(&button);
            EXPECT_LE(textRect.bottom, button.top);
            EXPECT_EQ(picture.CountWhere(CRect(1, textRect.bottom + 1, button.left - 1, size.cy - 1), readable), 0);

            // The button lies inside the box, with the theme's face and a readable caption.
            EXPECT_TRUE(CRect(0, 0, size.cx, size.cy).PtInRect(button.BottomRight() - CSize(1, 1)));
            EXPECT_GT(picture.CountNear(button, palette.buttonFace, 4), button.Width() * button.Height() / 3);
            EXPECT_GT(picture.CountNear(button, palette.buttonText), 10) << "the caption";
            box->DestroyWindow();
        }
    }
}

// The box is modal; its one button, Enter, Escape and a close request all end it with OK (the test's
// driver would end a box left open with Cancel).
TEST(DlgUpdateMessageTest, EveryWayOfClosingTheBoxAnswersOk)
{
    struct Case
    {
        const char* how;
        std::function<void(CDlgUpdateMessage&)> close;
    };
    const Case cases[] = {
        {"the OK button",
         [](CDlgUpdateMessage& box) {
             CRect face;
             box.OkButton().GetClientRect(&face);
             box.OkButton().SendMessage(WM_MOUSEMOVE, 0, ui::testing::MouseMessage(face.CenterPoint().x, 5));
             ui::testing::Click(box.OkButton(), face.CenterPoint().x, 5);
         }},
        {"Enter", [](CDlgUpdateMessage& box) { QTest::keyClick(box.OkButton().GetWidget(), Qt::Key_Return); }},
        {"Escape", [](CDlgUpdateMessage& box) { QTest::keyClick(box.OkButton().GetWidget(), Qt::Key_Escape); }},
        {"a close request", [](CDlgUpdateMessage& box) { box.PostMessage(WM_CLOSE); }},
    };
    for (const Case& c : cases) {
        CDlgUpdateMessage box(CString(LoadLangString(kTextTerminalRunning, 2) + kTerminal), 2, 0);
        pxr9::testing::ModalDriver driver({[&] {
            if (pxr9::testing::ModalDriver::Find<CDlgUpdateMessage>() != &box)
                return false;
            c.close(box);
            return true;
        }});
        EXPECT_EQ(box.DoModal(), IDOK) << c.how;
        EXPECT_TRUE(driver.Finished()) << c.how;
    }
}

} // namespace
} // namespace pxr9::updater
