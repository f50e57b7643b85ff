// The login window's password edit: a skinned field inside the frame picture, in the skin's own
// fill and text colours, that shows the password only as dots and never gives it out as text; while
// it is empty the brand's hint picture fills it.

#include "login/windows/tests/LoginPictureChecks.h"
#include "login/windows/tests/LoginWindowFixture.h"

#include "foundation/ColorManager.h"
#include "foundation/Config.h"
#include "platform/gui/Screenshot.h"
#include "testsupport/SourceTree.h"
#include "testsupport/ProgramTheme.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace pxr9::login::windows::testing {
namespace {

constexpr QRgb kField = qRgb(241, 244, 252);
constexpr QRgb kText = qRgb(62, 77, 119);
const wchar_t* const kPassword = L"Secret42";

class LoginPasswordEdit : public LoginWindowFixture
{
protected:
    void UseTheme(int theme)
    {
        folder.Write("UserData/User.ini", "[INFO]\nnStyle=" + std::to_string(theme) + "\n");
        CConfig::GetInstance()->LoadUserIni();
        pxr9::testing::UseProgramTheme(theme == 1 ? CColorManager::kLightTheme : CColorManager::kDarkTheme);
    }

    [[nodiscard]] CRect EditRect()
    {
        CRect rect;
        window->PasswordEdit().GetWindowRect(&rect);
        window->ScreenToClient(&rect);
        return rect;
    }

    [[nodiscard]] static bool Near(QRgb a, QRgb b)
    {
        return std::abs(qRed(a) - qRed(b)) <= 8 && std::abs(qGreen(a) - qGreen(b)) <= 8 &&
               std::abs(qBlue(a) - qBlue(b)) <= 8;
    }

    // What is drawn on the field inside the edit, in window pixels: its box (empty when nothing)
    // and its darkest pixel.
    struct Ink
    {
        QRect box;
        QRgb darkest = kField;
    };
    [[nodiscard]] Ink InkInEdit(const QImage& picture)
    {
        const qreal ratio = picture.devicePixelRatio();
        const CRect edit = EditRect();
        Ink ink;
        for (int y = int(edit.top * ratio); y < int(edit.bottom * ratio); ++y)
            for (int x = int(edit.left * ratio); x < int(edit.right * ratio); ++x) {
                const QRgb pixel = picture.pixel(x, y);
                if (Near(pixel, kField) || Contrast(pixel, kField) < 1.3)
                    continue;
                ink.box |= QRect(int((x - edit.left * ratio) / ratio), int((y - edit.top * ratio) / ratio), 1, 1);
                if (qGray(pixel) < qGray(ink.darkest))
                    ink.darkest = pixel;
            }
        return ink;
    }
};

TEST_F(LoginPasswordEdit, FillsItsFieldAndDrawsTheDotsInTheSkinsColoursInBothThemes)
{
    for (const int theme : {0, 1}) {
        UseTheme(theme);
        ShowWindow();
        window->SetPasswordText(kPassword);
        const QImage picture = gui::GrabWindow(*window);
        const qreal ratio = picture.devicePixelRatio();
        const CRect edit = EditRect();

        // The field's corner (no frame line of its own: the frame picture is round it).
        EXPECT_TRUE(Near(picture.pixel(int((edit.right - 2) * ratio), int((edit.top + 1) * ratio)), kField))
            << "theme " << theme;
        // The darkest pixel of the field is the dots' core, in the text colour.
        QRgb darkest = kField;
        for (int y = int(edit.top * ratio); y < int(edit.bottom * ratio); ++y)
            for (int x = int(edit.left * ratio); x < int(edit.right * ratio); ++x)
                if (qGray(picture.pixel(x, y)) < qGray(darkest))
                    darkest = picture.pixel(x, y);
        EXPECT_TRUE(Near(darkest, kText)) << "theme " << theme << ": darkest " << std::hex << darkest;
        EXPECT_GE(Contrast(darkest, kField), 4.5);
        window.reset();
    }
}

// An empty edit shows the hint picture: plainly visible on the field yet lighter than typed text,
// whole inside the edit, starting where the typed password starts and on its middle line; the
// first character typed replaces it. Pictures: screenshots/login-password-hint-<theme>.png.
TEST_F(LoginPasswordEdit, WhileEmptyItShowsTheHintWhereThePasswordWillStandInBothThemes)
{
    for (const int theme : {0, 1}) {
        SCOPED_TRACE(theme);
        UseTheme(theme);
        ShowWindow();
        window->SetPasswordText(L"");
        const QImage empty = gui::GrabWindow(*window);
        const CRect edit = EditRect();
        const qreal ratio = empty.devicePixelRatio();
        empty
            .copy(QRect(int((edit.left - 8) * ratio), int((edit.top - 8) * ratio), int((edit.Width() + 16) * ratio),
                        int((edit.Height() + 16) * ratio)))
            .save(QString::fromStdString(
                (pxr9::testing::PictureFolder() / ("login-password-hint-" + std::to_string(theme) + ".png")).string()));
        const Ink hint = InkInEdit(empty);
        ASSERT_FALSE(hint.box.isEmpty()) << "no hint on the empty edit";
        EXPECT_GE(hint.box.width(), 60) << "the hint is too small to read";
        EXPECT_GE(hint.box.height(), 7);
        EXPECT_GE(Contrast(hint.darkest, kField), 3.0) << "the hint does not stand out from the field";
        EXPECT_LT(Contrast(hint.darkest, kField), Contrast(kText, kField)) << "the hint reads as typed text";
        EXPECT_GE(hint.box.top(), 2) << "the hint is cut at the top";
        EXPECT_LE(hint.box.bottom(), edit.Height() - 3) << "the hint is cut at the bottom";

        window->SetPasswordText(L"a1");
        const Ink typed = InkInEdit(gui::GrabWindow(*window));
        ASSERT_FALSE(typed.box.isEmpty());
        EXPECT_LE(std::abs(hint.box.left() - typed.box.left()), 3) << "the hint starts where the password starts";
        EXPECT_LE(std::abs(hint.box.center().y() - typed.box.center().y()), 2) << "the hint is off the text's line";
        EXPECT_LT(typed.box.right(), hint.box.right() - 20) << "the hint stays behind the typed password";
        EXPECT_TRUE(Near(typed.darkest, kText));
        window.reset();
    }
}

TEST_F(LoginPasswordEdit, NeverShowsOrCopiesThePasswordInTheClear)
{
    ShowWindow();
    window->SetPasswordText(kPassword);
    auto* field = qobject_cast<QLineEdit*>(window->PasswordEdit().GetWidget());
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->displayText().indexOf(QString::fromWCharArray(kPassword)), -1);
    EXPECT_EQ(field->displayText().size(), QString::fromWCharArray(kPassword).size()) << "one dot a character";

    QApplication::clipboard()->setText(QStringLiteral("before"));
    window->PasswordEdit().SetSel(0, -1);
    window->PasswordEdit().Copy();
    EXPECT_EQ(window->GetPasswordText(), CString(kPassword)) << "the login still reads the typed password";
    window->PasswordEdit().Cut();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("before"));
}

} // namespace
} // namespace pxr9::login::windows::testing
