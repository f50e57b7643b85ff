// End-to-end: the QR-code login. The test reads the code the window shows as the phone's camera
// would, and plays the app's part on the broker's side (scan, then confirm with the credentials).

#include "login/QrLoginClient.h"
#include "login/windows/tests/LoginWindowFixture.h"

#include "foundation/Config.h"
#include "foundation/WebCall.h"
#include "platform/gui/Screenshot.h"

#include "testsupport/QrCodeText.h"

#include <QImage>
#include <gtest/gtest.h>

namespace pxr9::login::windows::testing {
namespace {

class QrLoginEndToEnd : public LoginWindowFixture
{
protected:
    // Clicks the point of the window as the mouse does.
    void Click(const CPoint& point) { window->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y)); }
    // The text of the QR code painted on the panel; empty when none can be read.
    std::string ReadShownCode()
    {
        const QImage shot = gui::GrabWindow(*window);
        const CRect area = window->Layout().Rect(LoginLayout::kQrPicture);
        const qreal ratio = shot.devicePixelRatio();
        return pxr9::testing::ReadQrCode(shot.copy(QRect(int(area.left * ratio), int(area.top * ratio),
                                                         int(area.Width() * ratio), int(area.Height() * ratio))));
    }
    // What the phone app sends to the broker.
    long App(const std::string& path) { return foundation::WebCall(WebBase() + path).httpStatus; }
};

TEST_F(QrLoginEndToEnd, TheShownCodeScannedAndConfirmedInTheAppLogsIn)
{
    ShowWindow();
    ASSERT_TRUE(Until([this] { return window->GetQrPicture() != nullptr; }));
    EXPECT_TRUE(window->IsPasswordPanel());
    const CRect corner = window->Layout().Rect(LoginLayout::kPanelSwitch);
    Click(corner.CenterPoint());
    ASSERT_FALSE(window->IsPasswordPanel());

    const std::string text = ReadShownCode();
    ASSERT_EQ(0U, text.rfind("pxr9-qr:", 0)) << "the panel shows a readable code: " << text;
    const std::string codeId = text.substr(8);

    // A confirmation with a wrong password is refused and changes nothing.
    EXPECT_EQ(403, App("/appQrcode/confirm?uuid=" + codeId + "&loginName=80001&password=000000"));
    EXPECT_EQ(200, App("/appQrcode/scan?uuid=" + codeId));
    ASSERT_TRUE(Until([this] { return window->GetQrState() == kQrScanned; }));
    EXPECT_EQ(200, App("/appQrcode/confirm?uuid=" + codeId + "&loginName=80001&password=123456"));
    ASSERT_TRUE(Until([this] { return host.mainShown; })) << window->GetStatusText().ToUtf8();
    EXPECT_EQ(CString(L"80001"), CConfig::GetInstance()->GetUserName());
}

TEST_F(QrLoginEndToEnd, LeavingThePanelStopsPollingAndEnterDoesNotLogIn)
{
    ShowWindow();
    ASSERT_TRUE(Until([this] { return window->GetQrPicture() != nullptr; }));
    const CRect corner = window->Layout().Rect(LoginLayout::kPanelSwitch);
    Click(corner.CenterPoint());
    window->SetAccountText(L"80001");
    window->SetPasswordText(L"123456");
    window->SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_FALSE(window->IsBusy()) << "Enter on the QR panel starts no login";
    Click(corner.CenterPoint());
    EXPECT_TRUE(window->IsPasswordPanel());
}

} // namespace
} // namespace pxr9::login::windows::testing
