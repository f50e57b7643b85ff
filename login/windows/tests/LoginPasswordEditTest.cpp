// The login window's password edit: a skinned field inside the frame picture, in the skin's own
// fill and text colours, that shows the password only as dots and never gives it out as text.

#include "login/windows/tests/LoginPictureChecks.h"
#include "login/windows/tests/LoginWindowFixture.h"

#include "foundation/ColorManager.h"
#include "foundation/Config.h"
#include "platform/gui/Screenshot.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <gtest/gtest.h>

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
        CColorManager::GetInstance()->SetTheme(theme == 1 ? CColorManager::kLightTheme : CColorManager::kDarkTheme);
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
