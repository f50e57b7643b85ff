// The main trading dialog's own surface, painted offscreen: border, caption bar, hot spots with
// the hovered one highlighted, the status line, and the hot spots' actions by mouse.

#include "testsupport/SessionTestSupport.h"

#include "marketdata/DisplayLanguage.h"
#include "outside/glossa/TextRes.h"
#include "platform/gui/ImageDC.h"
#include "trading/session/BrasswickerDlg.h"
#include "trading/session/LoginDlg.h"
#include "trading/session/TradeModule.h"
#include "ui/LangPublic.h"

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QWidget>

#include <filesystem>

namespace pxr9::trading::session::testing {
namespace {

bool IsColour(const QImage& image, int x, int y, COLORREF colour)
{
    const QColor pixel = image.pixelColor(x, y);
    return pixel.red() == GetRValue(colour) && pixel.green() == GetGValue(colour) && pixel.blue() == GetBValue(colour);
}

// Pixels of the rectangle close to the colour (text is antialiased).
int CountNear(const QImage& image, const CRect& rect, COLORREF colour, int tolerance = 40)
{
    int count = 0;
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x) {
            const QColor pixel = image.pixelColor(x, y);
            count += std::abs(pixel.red() - GetRValue(colour)) + std::abs(pixel.green() - GetGValue(colour)) +
                                 std::abs(pixel.blue() - GetBValue(colour)) <=
                             tolerance
                         ? 1
                         : 0;
        }
    return count;
}

class SessionSurfaceTest : public BrokerFixture
{
protected:
    void SetUp() override
    {
        BrokerFixture::SetUp();
        // The language tables installed beside this program, so the surface shows its texts.
        const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe").parent_path();
        std::filesystem::copy(program / "Glossa", sandbox.Path("Glossa"), std::filesystem::copy_options::recursive);
        // The program icon, which the dialog takes as it is made.
        std::filesystem::create_directories(sandbox.Path("img"));
        std::filesystem::copy_file(program / "img" / "main.ico", sandbox.Path("img") / "main.ico");
        CTextRes::DestroyInstance(); // tables read before the copy are dropped
        StartTradeModule(nullptr, L"80001", L"123456", 0, false, L"Real", Given());
    }

    QImage Paint()
    {
        CRect client;
        Dialog().GetClientRect(&client);
        QImage image(client.Width(), client.Height(), QImage::Format_ARGB32);
        image.fill(Qt::black);
        // The window layer's picture DC: the surface painted straight into an offscreen image.
        pxr9::gui::detail::ImageDC dc(image);
        Dialog().PaintSurface(dc);
        return image;
    }

    void Mouse(UINT message, const CPoint& point)
    {
        ::SendMessage(Dialog().GetSafeHwnd(), message, 0, MAKELPARAM(point.x, point.y));
    }
};

TEST_F(SessionSurfaceTest, TheDialogShowsTheProgramIcon)
{
    ASSERT_NE(nullptr, Dialog().GetWidget());
    const QIcon icon = Dialog().GetWidget()->windowIcon();
    EXPECT_FALSE(icon.isNull());
    EXPECT_FALSE(icon.pixmap(QSize(16, 16)).isNull());
}

// Every start of the module names its environment, also a start of the dialog made earlier: the
// start after a real/demo switch, or a login with an account of the other environment, connects the
// trade and market/message channels from that environment's server lists.
TEST_F(SessionSurfaceTest, EveryStartOfTheModuleNamesItsEnvironment)
{
    const CBrasswickerDlg* dialog = &Dialog();
    EXPECT_EQ(CString(L"Real"), Dialog().Channels().Environment());
    StartTradeModule(nullptr, L"80002", L"123456", 0, false, L"Demo", Given());
    ASSERT_EQ(dialog, &Dialog()) << "the dialog made earlier";
    EXPECT_EQ(CString(L"Demo"), Dialog().Channels().Environment());
    StartTradeModule(nullptr, L"90001", L"888888", 0, false, L"Real", Given());
    EXPECT_EQ(CString(L"Real"), Dialog().Channels().Environment());
}

TEST_F(SessionSurfaceTest, TheTradeStripCaptionFollowsTheLanguage)
{
    const int before = CLangPublic::CurrentLanguage();
    ASSERT_TRUE(CLangPublic::GetInstance()->SetLanguage(2));
    Dialog().ChangeLanguage();
    CString caption;
    Dialog().TradeStrip().GetWindowText(caption);
    EXPECT_EQ(L"Trading", caption);

    ASSERT_TRUE(CLangPublic::GetInstance()->SetLanguage(0));
    Dialog().ChangeLanguage();
    Dialog().TradeStrip().GetWindowText(caption);
    EXPECT_EQ(L"\u4EA4\u6613", caption);
    marketdata::SetDisplayLanguage(before);
}

TEST_F(SessionSurfaceTest, PaintsTheBorderCaptionHotSpotsAndStatusLine)
{
    Popup().SetStatusText(L"Offline", 0);
    Mouse(WM_MOUSEMOVE, Dialog().Surface().SpotRect(kSpotTopMost).CenterPoint());
    const QImage image = Paint();
    // Kept beside the test program for a look at the picture.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    image.save(QString::fromStdString((program / "session-surface.png").string()));

    ASSERT_EQ(501, image.width());
    ASSERT_EQ(164, image.height());
    for (const CPoint corner : {CPoint(0, 0), CPoint(500, 0), CPoint(0, 163), CPoint(500, 163)})
        EXPECT_TRUE(IsColour(image, corner.x, corner.y, SessionSurface::kBorderColour)) << corner.x << "," << corner.y;
    EXPECT_TRUE(IsColour(image, 3, 2, SessionSurface::kCaptionColour));
    EXPECT_TRUE(IsColour(image, 250, 100, SessionSurface::kBodyColour));
    // The caption text is white on the bar; the hovered hot spot alone is highlighted.
    EXPECT_GT(CountNear(image, CRect(6, 1, 120, 20), SessionSurface::kCaptionTextColour), 10);
    const CRect hovered = Dialog().Surface().SpotRect(kSpotTopMost);
    ASSERT_FALSE(hovered.IsRectEmpty());
    EXPECT_GT(CountNear(image, hovered, SessionSurface::kHotColour), 5);
    EXPECT_EQ(0, CountNear(image, Dialog().Surface().SpotRect(kSpotPanel), SessionSurface::kHotColour));
    EXPECT_GT(CountNear(image, Dialog().Surface().SpotRect(kSpotPanel), SessionSurface::kCaptionTextColour), 5);
    // The status line sits above the reconnect button's place.
    const CRect reconnect = Dialog().Surface().ReconnectRect();
    EXPECT_EQ(CSize(69, 23), reconnect.Size());
    EXPECT_GT(CountNear(image, CRect(150, reconnect.top - 30, 350, reconnect.top), SessionSurface::kStatusColour), 10);
}

TEST_F(SessionSurfaceTest, TheCloseBoxAndModeToggleShowTheImageOfTheirState)
{
    constexpr COLORREF kHotCloseFill = RGB(214, 62, 62);
    constexpr COLORREF kToggleGlyph = RGB(230, 232, 236);
    const SessionSurface& surface = Dialog().Surface();
    Paint(); // lays the surface out
    const CRect close = surface.SpotRect(kSpotClose);
    const CRect mode = surface.SpotRect(kSpotMode);
    ASSERT_EQ(CSize(16, 16), close.Size());
    ASSERT_EQ(CSize(16, 16), mode.Size());

    QImage image = Paint();
    EXPECT_EQ(0, CountNear(image, close, kHotCloseFill, 10));
    EXPECT_GT(CountNear(image, close, RGB(200, 205, 212), 20), 5);                              // the plain cross
    EXPECT_TRUE(IsColour(image, close.left, close.bottom - 1, SessionSurface::kCaptionColour)); // white is clear
    const QImage fullToggle = image.copy(mode.left, mode.top, mode.Width(), mode.Height());
    EXPECT_GT(CountNear(image, mode, kToggleGlyph, 10), 5);

    Mouse(WM_MOUSEMOVE, close.CenterPoint());
    image = Paint();
    EXPECT_GT(CountNear(image, close, kHotCloseFill, 10), 100);
    Mouse(WM_LBUTTONDOWN, close.CenterPoint());
    image = Paint();
    EXPECT_GT(CountNear(image, close, RGB(170, 40, 40), 10), 100); // pressed
    Mouse(WM_MOUSEMOVE, CPoint(250, 100));
    Mouse(WM_LBUTTONUP, CPoint(250, 100));

    Dialog().ToggleWindowMode();
    image = Paint();
    const CRect compactMode = surface.SpotRect(kSpotMode);
    const QImage compactToggle =
        image.copy(compactMode.left, compactMode.top, compactMode.Width(), compactMode.Height());
    EXPECT_GT(CountNear(image, compactMode, kToggleGlyph, 10), 5);
    EXPECT_NE(fullToggle, compactToggle);
}

TEST_F(SessionSurfaceTest, HotSpotsActOnAClickAndTheCaptionDragsTheWindow)
{
    const SessionSurface& surface = Dialog().Surface();
    Paint();
    const CPoint mode = surface.SpotRect(kSpotMode).CenterPoint();
    Mouse(WM_LBUTTONDOWN, mode);
    Mouse(WM_LBUTTONUP, mode);
    EXPECT_EQ(0, Dialog().WindowMode());
    EXPECT_EQ(90, Paint().height());
    // A press that ends elsewhere does nothing.
    Mouse(WM_LBUTTONDOWN, surface.SpotRect(kSpotTopMost).CenterPoint());
    Mouse(WM_LBUTTONUP, CPoint(250, 60));
    EXPECT_EQ(0, Dialog().IsTopMost());
    const CPoint topMost = surface.SpotRect(kSpotTopMost).CenterPoint();
    Mouse(WM_LBUTTONDOWN, topMost);
    Mouse(WM_LBUTTONUP, topMost);
    EXPECT_EQ(1, Dialog().IsTopMost());
    // Spots that need a login do nothing before it.
    Dialog().OnSurfaceSpot(kSpotAccount);
    EXPECT_EQ(0, web.Count("ShowAccount"));

    EXPECT_TRUE(surface.IsCaption(CPoint(60, 10)));
    EXPECT_FALSE(surface.IsCaption(topMost));
    EXPECT_FALSE(surface.IsCaption(CPoint(60, 50)));
}

} // namespace
} // namespace pxr9::trading::session::testing
