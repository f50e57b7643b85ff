// The top logo window in a real (offscreen) frame: layout, the buttons' commands, the switch menu,
// dragging and double clicks on the strip, the banner, and its picture in both themes (written to
// gallery/ beside the test program for a person to look at).

#include "trading/session/TopLogoWnd.h"

#include "foundation/ColorManager.h"
#include "foundation/Config.h"
#include "foundation/DataBase.h"
#include "foundation/ReadableColour.h"
#include "marketdata/DataNotifyKinds.h"
#include "marketdata/State.h"
#include "outside/glossa/TextRes.h"
#include "platform/core/Paths.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/DC.h"
#include "platform/gui/Menu.h"
#include "platform/gui/MessagePump.h"
#include "platform/gui/Screenshot.h"
#include "testsupport/PictureButtonCheck.h"
#include "testsupport/TemporaryFolder.h"
#include "testsupport/ProgramTheme.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <utility>
#include <fstream>

namespace {

using pxr9::trading::TopLogoLayout;

// Drives a real CTopLogoWnd inside a real frame and checks what reaches the outside: system
// commands recorded by Frame, calls recorded by RecordingPeers, and pixels grabbed from the
// windows. The fixture builds frame and strip afresh for each test and resets the environment,
// theme and text tables, which live in process-wide singletons. Tests act through window messages
// or Qt events, then pump pending messages before looking at the result. The positions and pixels
// they expect hold for this strip size.
constexpr int kStripWidth = 800;
constexpr int kStripHeight = 30;

// Handles what is already queued and returns, so effects that arrive by posted messages or Qt
// events are in place before a test looks.
void Pump()
{
    pxr9::gui::MessagePump::ProcessPending();
}

// Turns Qt's pixel into a COLORREF, which stores red in the low byte, so that it can be compared
// with theme colours.
COLORREF PixelAt(const QImage& picture, int x, int y)
{
    const QRgb rgb = picture.pixel(x, y);
    return RGB(qRed(rgb), qGreen(rgb), qBlue(rgb));
}

// The main frame: records its system commands and caption presses, then handles them as any window
// (closing excepted); as the real frame does, it tells the strip when its size state changes.
class Frame final : public CWnd
{
public:
    std::vector<WPARAM> sysCommands;
    std::vector<LPARAM> captionPresses;
    // Not owned. It stays null until the strip has been created, so the WM_SIZE messages of the
    // frame's own creation pass it by.
    CTopLogoWnd* strip = nullptr;

protected:
    // Except for close and the caption press, messages still reach CWnd after being noted. That is
    // why a maximise command really zooms the frame and IsZoomed can be tested.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The handle is checked as well as the pointer, since the fixture destroys the strip's
        // window before the frame's.
        if (message == WM_SIZE && strip != nullptr && strip->GetSafeHwnd() != nullptr) {
            strip->FollowFrameState();
        } else if (message == WM_SYSCOMMAND) {
            sysCommands.push_back(wParam);
            if (wParam == SC_CLOSE) {
                return 0; // the real frame asks first; the test keeps its windows
            }
        } else if (message == WM_NCLBUTTONDOWN && static_cast<LRESULT>(wParam) == HTCAPTION) {
            // Returning here keeps CWnd from acting on the press, so the test sees the request to
            // drag without a drag starting.
            captionPresses.push_back(lParam);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Stands in for the rest of the program. Each request is appended to calls as a short text, so a
// test can compare both the requests and their order.
class RecordingPeers final : public ITopLogoPeers
{
public:
    void PaintTitleBackground(CDC& dc, const RECT& client) override
    {
        // Uses the current program theme, not the strip's skin, so a test that changes the skin
        // has to change the program theme too for the background to match.
        dc.FillSolidRect(&client, CColorManager::GetInstance()->GetColor(6));
    }
    void ShowMiniMode() override { calls.push_back("mini"); }
    void ShowPositionsPanel() override { calls.push_back("positions"); }
    void SwitchDemoToReal() override { calls.push_back("demo->real"); }
    void SwitchRealToDemo() override { calls.push_back("real->demo"); }
    bool DownloadAdPicture(int position, bool demo, CString& text, CString& link, CString& pictureFile) override
    {
        calls.push_back("ad " + std::to_string(position) + (demo ? " demo" : " real"));
        link = adLink;
        pictureFile = adFile;
        // An empty adFile plays the broker that has no banner; link and file are filled in either
        // way.
        return !adFile.IsEmpty();
    }

    std::vector<std::string> calls;
    CString adLink;
    CString adFile;
};

class TopLogoWndTest : public ::testing::Test
{
protected:
    TopLogoWndTest()
    {
        // The language tables are read on first use from the program folder of that moment: an
        // earlier test of this program may have read them inside a temporary folder without tables.
        CTextRes::DestroyInstance();
        CConfig::GetInstance()->m_byEnvironment = 0;
        pxr9::testing::UseProgramTheme(CColorManager::kDarkTheme);
        // The frame has exactly the strip's size and no caption, so strip coordinates can be used
        // on a picture of the frame.
        m_frame.CreateEx(0, nullptr, L"frame", WS_POPUP | WS_VISIBLE, CRect(0, 0, kStripWidth, kStripHeight), nullptr,
                         0);
        // An EXPECT, because the ASSERT macros return from the function and cannot be used in a
        // constructor.
        EXPECT_TRUE(m_strip.Create(CRect(0, 0, kStripWidth, kStripHeight), &m_frame));
        // Set only after the strip has its window; from here on the frame reports its size changes
        // to it.
        m_frame.strip = &m_strip;
        Pump();
    }
    ~TopLogoWndTest() override
    {
        // The child goes first, while the frame, the peers and the temporary folder still exist.
        m_strip.DestroyWindow();
        m_frame.DestroyWindow();
        CConfig::GetInstance()->m_byEnvironment = 0;
    }

    // Sends the press and release straight to the button in its own coordinates. The point (5, 5)
    // lies inside even the narrowest button, which is 25 wide, so the release counts as a click.
    void Click(TopLogoLayout::Button button)
    {
        CPngButtonEx& target = m_strip.GetButton(button);
        target.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        target.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
        Pump();
    }

    // A Qt mouse event on the strip's surface, as a person's mouse makes it.
    void Mouse(QEvent::Type type, int x, int y)
    {
        QWidget* widget = m_strip.GetWidget();
        const QPoint local(x, y);
        // Qt describes a move as having no causing button, and a release as leaving no button
        // held. A press or double click names the left button in both places.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease || type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(local), QPointF(widget->mapToGlobal(local)), button, held, Qt::NoModifier);
        // sendEvent delivers before it returns, so an event on the stack is enough; a posted one
        // would have to live on the heap.
        QApplication::sendEvent(widget, &event);
        Pump();
    }

    // The picture is 210 by 25, the size of the banner area, in one flat colour that the painting
    // test looks for. PNG keeps that colour exactly.
    CString WritePicture(const std::string& name, const char* format)
    {
        QImage picture(210, 25, QImage::Format_RGB32);
        picture.fill(QColor(200, 120, 20));
        const std::filesystem::path file = m_folder.Path() / name;
        picture.save(QString::fromStdString(file.string()), format);
        return CString(file.string());
    }

    // A one-pixel GIF (Qt writes no GIF files).
    CString WriteGif(const std::string& name)
    {
        static constexpr unsigned char kGif[] = {'G', 'I',  'F',  '8',  '9', 'a', 1, 0,    1, 0, 0x80, 0,
                                                 0,   0xFF, 0x80, 0x00, 0,   0,   0, 0x2C, 0, 0, 0,    0,
                                                 1,   0,    1,    0,    0,   2,   2, 0x44, 1, 0, 0x3B};
        const std::filesystem::path file = m_folder.Path() / name;
        // The temporary stream is closed at the end of this statement, so the file is complete
        // when its path is returned.
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(kGif), sizeof kGif);
        return CString(file.string());
    }

    // Each test program has a folder of its own: the test cases run side by side.
    pxr9::core::testing::TemporaryFolder m_folder{"pxr9-toplogo"};
    Frame m_frame;
    RecordingPeers m_peers;
    // Declared after the frame and the peers, and so destroyed before them; the strip calls the
    // peers through the reference it is given here.
    CTopLogoWnd m_strip{m_peers};
};

TEST_F(TopLogoWndTest, ButtonsAreLaidOutFromTheRightEdge)
{
    const auto rectOf = [this](TopLogoLayout::Button button) {
        CRect rect;
        m_strip.GetButton(button).GetWindowRect(&rect);
        m_strip.ScreenToClient(&rect);
        return rect;
    };
    // The chain starts one pixel in from the right edge: 800 - 1 = 799, less a width of 25 gives
    // 774, then 749, 724 and 699. The switch takes 80 more, down to 619, and the positions button
    // ends 4 pixels before it, at 615.
    EXPECT_EQ(rectOf(TopLogoLayout::kClose), CRect(774, 0, 799, 30));
    EXPECT_EQ(rectOf(TopLogoLayout::kMaximize), CRect(749, 0, 774, 30));
    EXPECT_EQ(rectOf(TopLogoLayout::kMinimize), CRect(724, 0, 749, 30));
    EXPECT_EQ(rectOf(TopLogoLayout::kMiniMode), CRect(699, 0, 724, 30));
    EXPECT_EQ(rectOf(TopLogoLayout::kSwitch), CRect(619, 0, 699, 30));
    EXPECT_EQ(rectOf(TopLogoLayout::kPositions), CRect(589, 0, 615, 30));
    // The banner area is 210 wide and ends 44 pixels left of the positions button: 589 - 44 = 545.
    EXPECT_EQ(m_strip.GetBannerRect(), CRect(335, 0, 545, 25));
    EXPECT_EQ(m_strip.GetDlgCtrlID(), 1);
}

TEST_F(TopLogoWndTest, CaptionButtonsDriveTheFrame)
{
    Click(TopLogoLayout::kMaximize);
    EXPECT_TRUE(m_frame.IsZoomed());
    Click(TopLogoLayout::kMaximize);
    EXPECT_FALSE(m_frame.IsZoomed());
    Click(TopLogoLayout::kMinimize);
    // The same button sends SC_MAXIMIZE first and SC_RESTORE once the frame is zoomed, so the
    // command depends on the frame's state at the click.
    EXPECT_EQ(m_frame.sysCommands, (std::vector<WPARAM>{SC_MAXIMIZE, SC_RESTORE, SC_MINIMIZE}));
}

// The maximise/restore button shows the restore picture while the frame is maximised and the
// maximise picture otherwise, in the strip's theme, whatever changed the frame's state: the button
// itself, a double click on the strip, the program showing the frame, the window manager, or a theme
// chosen while the frame is maximised.
TEST_F(TopLogoWndTest, TheMaximiseButtonShowsThePictureOfTheFramesState)
{
    m_strip.SetSkin(CColorManager::kDarkTheme);
    Pump();
    // Setting the state on the Qt widget bypasses the strip and ShowWindow, as a window manager
    // would; the strip can learn of it only through the frame's WM_SIZE.
    QWidget* frame = m_frame.GetWidget();
    struct Step
    {
        const char* path;
        std::function<void()> act;
        bool light;
        bool maximised;
    };
    // The steps build on each other: each starts from the state and theme the one before it left,
    // so their order matters. Each row gives the theme and frame state expected after its action.
    const Step steps[] = {
        {"the program shows the frame maximised", [this] { m_frame.ShowWindow(SW_SHOWMAXIMIZED); }, false, true},
        {"the button restores", [this] { Click(TopLogoLayout::kMaximize); }, false, false},
        {"the button maximises", [this] { Click(TopLogoLayout::kMaximize); }, false, true},
        {"the window manager restores", [frame] { frame->setWindowState(Qt::WindowNoState); }, false, false},
        {"the window manager maximises", [frame] { frame->setWindowState(Qt::WindowMaximized); }, false, true},
        {"the light theme while maximised", [this] { m_strip.SetSkin(CColorManager::kLightTheme); }, true, true},
        {"a double click on the strip restores", [this] { Mouse(QEvent::MouseButtonDblClick, 100, 10); }, true, false},
        {"the program maximises", [this] { m_frame.ShowWindow(SW_MAXIMIZE); }, true, true},
        {"the dark theme while maximised", [this] { m_strip.SetSkin(CColorManager::kDarkTheme); }, false, true},
        {"the program restores", [this] { m_frame.ShowWindow(SW_RESTORE); }, false, false},
    };
    CPngButtonEx& button = m_strip.GetButton(TopLogoLayout::kMaximize);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.path);
        step.act();
        Pump();
        button.SendMessage(WM_MOUSELEAVE); // the picture of the normal state, not the hovered one
        ASSERT_EQ(step.maximised, m_frame.IsZoomed() != FALSE);
        // The theme picks the pair of pictures and the frame's state picks one of the two.
        // Maximised in the light theme, for example, must show 665 and not 667.
        const UINT restore = step.light ? 665 : 5671;
        const UINT maximise = step.light ? 667 : 5669;
        EXPECT_TRUE(pxr9::ui::testing::ShowsPicture(button, step.maximised ? restore : maximise));
        // Checking that the opposite picture is absent catches a comparison too loose to tell the
        // two apart.
        EXPECT_FALSE(pxr9::ui::testing::ShowsPicture(button, step.maximised ? maximise : restore));
    }
}

// The mini-mode button turns the mini mode on and marks the main window hidden (a forced logout
// keeps the mini mode for the next login); close marks the main window hidden and leaves the mini
// mode as it was.
TEST_F(TopLogoWndTest, CloseMiniModeAndPositionsButtons)
{
    // The state object is shared by the whole process, so the starting values are set here and the
    // mini mode is put back to 0 at the end.
    CState& state = *CState::GetInstance();
    state.m_nMiniMode = 0;
    state.m_nMainWindowShown = 1;
    Click(TopLogoLayout::kMiniMode);
    EXPECT_EQ(state.m_nMiniMode, 1);
    EXPECT_EQ(state.m_nMainWindowShown, 0);
    Click(TopLogoLayout::kPositions);
    EXPECT_EQ(m_peers.calls, (std::vector<std::string>{"mini", "positions"}));

    // The mini-mode click has cleared this flag; without setting it again the check after the
    // close click would prove nothing.
    state.m_nMainWindowShown = 1;
    Click(TopLogoLayout::kClose);
    EXPECT_EQ(m_frame.sysCommands, (std::vector<WPARAM>{SC_CLOSE}));
    EXPECT_EQ(state.m_nMainWindowShown, 0);
    EXPECT_EQ(state.m_nMiniMode, 1);
    state.m_nMiniMode = 0;
}

TEST_F(TopLogoWndTest, SwitchButtonNamesTheEnvironmentAndItsMenuOffersTheOther)
{
    CString text;
    m_strip.GetButton(TopLogoLayout::kSwitch).GetWindowText(text);
    EXPECT_FALSE(text.IsEmpty());
    EXPECT_EQ(text, CTextRes::GetInstance()->LoadStringW(7222));

    std::vector<std::pair<UINT, CString>> offered;
    // Takes the place of the person at the menu: it notes the first item and returns its id as the
    // choice. It holds a reference to offered, which therefore has to be declared before it.
    const pxr9::gui::ScopedPopupMenuPresenter presenter([&offered](const pxr9::gui::PopupMenuRequest& request) {
        CString item;
        const UINT id = request.menu->GetMenuItemID(0);
        request.menu->GetMenuString(id, item, MF_BYCOMMAND);
        offered.emplace_back(id, item);
        return id;
    });
    Click(TopLogoLayout::kSwitch);

    // The environment is a plain field, so changing it tells the strip nothing; the notification
    // on the next line makes the button take its new text.
    CConfig::GetInstance()->m_byEnvironment = 1;
    m_strip.SendMessage(WM_DATA_NOTIFY, DN_LANGUAGE_CHANGED, 0);
    m_strip.GetButton(TopLogoLayout::kSwitch).GetWindowText(text);
    EXPECT_EQ(text, CTextRes::GetInstance()->LoadStringW(7226));
    Click(TopLogoLayout::kSwitch);

    // One entry per click. In environment 0 the button shows text 7222 and the menu offers 7226;
    // in environment 1 it is the other way round.
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_EQ(offered[0].first, ID_SWITCH_REAL_TO_DEMO);
    EXPECT_EQ(offered[0].second, CTextRes::GetInstance()->LoadStringW(7226));
    EXPECT_EQ(offered[1].first, ID_SWITCH_DEMO_TO_REAL);
    EXPECT_EQ(offered[1].second, CTextRes::GetInstance()->LoadStringW(7222));
    // Shows that the id returned by the presenter is acted on, each time by the matching peer
    // call.
    EXPECT_EQ(m_peers.calls, (std::vector<std::string>{"real->demo", "demo->real"}));
}

// Columns of the picture holding ink that stands out from the face colour: first and last, or
// {-1, -1} when none does.
std::pair<int, int> InkColumns(const QImage& picture, COLORREF face)
{
    int first = -1;
    int last = -1;
    for (int x = 0; x < picture.width(); ++x) {
        for (int y = 0; y < picture.height(); ++y) {
            const COLORREF pixel = PixelAt(picture, x, y);
            const int difference = std::abs(GetRValue(pixel) - GetRValue(face)) +
                                   std::abs(GetGValue(pixel) - GetGValue(face)) +
                                   std::abs(GetBValue(pixel) - GetBValue(face));
            // The three channel differences are added, so faint edge smoothing is ignored. White
            // on RGB(90, 157, 204) gives 165 + 98 + 51 = 314 and counts as ink.
            if (difference > 120) {
                // The first column is set once, while the last moves on with each inked column;
                // one such pixel is enough, so the rest of the column is skipped.
                first = first < 0 ? x : first;
                last = x;
                break;
            }
        }
    }
    return {first, last};
}

TEST_F(TopLogoWndTest, TheSwitchShowsTheWholeTextOfTheCurrentEnvironmentInEveryLanguage)
{
    struct Case
    {
        int language;
        int environment;
        UINT textId;
    };
    const Case cases[] = {{0, 0, 7222}, {0, 1, 7226}, {1, 0, 7222}, {1, 1, 7226}, {2, 0, 7222}, {2, 1, 7226}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "language " << c.language << ", environment " << c.environment);
        CTextRes::GetInstance()->SetLangType(c.language);
        CConfig::GetInstance()->m_byEnvironment = static_cast<BYTE>(c.environment);
        // Stands for the program's own notice after a language or environment change; the strip
        // fetches the text and lays its buttons out again.
        m_strip.SendMessage(WM_DATA_NOTIFY, DN_LANGUAGE_CHANGED, 0);
        Pump();
        CPngButtonEx& button = m_strip.GetButton(TopLogoLayout::kSwitch);
        CString text;
        button.GetWindowText(text);
        EXPECT_EQ(CTextRes::GetInstance()->LoadStringW(c.textId), text);

        CRect switchRect;
        button.GetWindowRect(&switchRect);
        CRect positionsRect;
        m_strip.GetButton(TopLogoLayout::kPositions).GetWindowRect(&positionsRect);
        // Only the order of the parts is checked here, since the switch's width depends on the
        // language's text and fixed positions would not hold.
        EXPECT_LE(positionsRect.right, switchRect.left) << "the wider switch pushes the positions button left";
        EXPECT_LE(m_strip.GetBannerRect().right, positionsRect.left) << "the banner stays left of the buttons";

        // Paints at once, so the grab below shows the new text and not what was drawn for the
        // previous case.
        button.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        const QImage picture = pxr9::gui::GrabWindow(button);
        ASSERT_FALSE(picture.isNull());
        // Brings the grab to the window's own size, so that ink columns and the text extent are
        // counted in the same units.
        const QImage pixels = picture.scaled(switchRect.Width(), switchRect.Height());
        const auto [first, last] = InkColumns(pixels, button.m_crBk);
        ASSERT_GE(first, 0) << "the switch shows its text";
        // An ellipsis would run to the edge; the whole text keeps a margin either side.
        EXPECT_GE(first, 3);
        // Mirrors the left margin: in a picture 80 wide the last ink may be in column 76, leaving
        // 77 to 79 clear just as 0 to 2 are.
        EXPECT_LE(last, pixels.width() - 4);
        CClientDC dc(&button);
        // The text has to be measured in the button's own font; the earlier font is selected back
        // before the context goes away.
        CFont* previous = dc.SelectObject(button.m_pFont);
        const int extent = dc.GetTextExtent(text).cx;
        dc.SelectObject(previous);
        // Ink is a little narrower than the measured extent, which includes the space around the
        // letters, so a tenth is allowed. For an extent of 60 the ink plus 2 must reach 54; a
        // shortened text would fall short.
        EXPECT_GE(last - first + 2, extent * 9 / 10) << "the ink spans the whole text";
    }
    // The language belongs to a shared singleton and would otherwise carry over into later code.
    CTextRes::GetInstance()->SetLangType(0);
}

TEST_F(TopLogoWndTest, PressBetweenButtonsDragsTheFrameAndDoubleClickMaximises)
{
    // The point (100, 10) lies left of the banner, which starts at 335, and of all the buttons, so
    // the strip itself gets the press.
    Mouse(QEvent::MouseButtonPress, 100, 10);
    Mouse(QEvent::MouseButtonRelease, 100, 10);
    ASSERT_EQ(m_frame.captionPresses.size(), 1u);
    // A caption press carries screen coordinates, so the strip's point is converted before it is
    // compared.
    CPoint screen(100, 10);
    m_strip.ClientToScreen(&screen);
    EXPECT_EQ(m_frame.captionPresses[0], MAKELPARAM(screen.x, screen.y));

    Mouse(QEvent::MouseButtonDblClick, 100, 10);
    Pump();
    EXPECT_TRUE(m_frame.IsZoomed());
}

TEST_F(TopLogoWndTest, HoverFlagsFollowTheMouse)
{
    Mouse(QEvent::MouseMove, 560, 10); // inside the hover area [539, 609)
    EXPECT_TRUE(m_strip.IsMouseInside());
    EXPECT_TRUE(m_strip.IsInHoverArea());
    // The message carries no position, so leaving has to clear both flags by itself, even though
    // the last known point was inside the area.
    m_strip.SendMessage(WM_MOUSELEAVE);
    EXPECT_FALSE(m_strip.IsMouseInside());
    EXPECT_FALSE(m_strip.IsInHoverArea());
}

TEST_F(TopLogoWndTest, BannerKindFollowsTheExtensionAndItsFileGoesWithTheWindow)
{
    // The capital letters are deliberate: the kind has to be recognised whatever the case of the
    // extension.
    m_peers.adFile = WritePicture("banner.PNG", "PNG");
    m_strip.LoadBanner();
    EXPECT_EQ(m_strip.GetBannerKind(), CTopLogoWnd::kPngBanner);
    // Environment 0 is asked for as real, with banner position 101.
    EXPECT_EQ(m_peers.calls.back(), "ad 101 real");

    m_peers.adFile = WriteGif("banner.GIF");
    m_strip.LoadBanner();
    EXPECT_EQ(m_strip.GetBannerKind(), CTopLogoWnd::kGifBanner);

    {
        // A second strip in a scope of its own, so that its end can be seen while the fixture's
        // strip lives on.
        CTopLogoWnd other(m_peers);
        ASSERT_TRUE(other.Create(CRect(0, 0, kStripWidth, kStripHeight), &m_frame));
        m_peers.adFile = WritePicture("other.png", "PNG");
        other.LoadBanner();
        EXPECT_TRUE(std::filesystem::exists(m_peers.adFile.ToUtf8()));
    }
    // The strip deletes its banner file when it goes, which is why tests hand it throwaway files
    // from the temporary folder.
    EXPECT_FALSE(std::filesystem::exists(m_peers.adFile.ToUtf8()));
}

TEST_F(TopLogoWndTest, BannerWithoutLinkShowsNoHandAndDoesNotTakeClicks)
{
    m_peers.adFile = WritePicture("banner.png", "PNG");
    m_strip.LoadBanner();
    ASSERT_EQ(m_strip.GetBannerKind(), CTopLogoWnd::kPngBanner);
    // The point (400, 10) is inside the banner area, 335 to 545, so only the missing link can keep
    // the hand away.
    m_strip.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(400, 10));
    EXPECT_NE(GetCursor(), LoadCursor(nullptr, IDC_HAND));

    // The link reaches the strip through DownloadAdPicture, so the banner is loaded again after it
    // is changed.
    m_peers.adLink = L"https://broker.example/ad";
    m_strip.LoadBanner();
    m_strip.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(400, 10));
    EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_HAND));
}

// A login in an environment the broker has no banner for takes the last environment's banner away,
// with its link.
TEST_F(TopLogoWndTest, AnEnvironmentWithoutABannerShowsNoneOfTheOneBefore)
{
    m_peers.adFile = WritePicture("banner.png", "PNG");
    m_peers.adLink = L"https://broker.example/ad";
    m_strip.LoadBanner();
    ASSERT_EQ(m_strip.GetBannerKind(), CTopLogoWnd::kPngBanner);

    CConfig::GetInstance()->m_byEnvironment = 1;
    // With no file the peers report failure; the strip must then drop the picture and link it
    // already holds, not keep them.
    m_peers.adFile = CString();
    m_peers.adLink = CString();
    m_strip.LoadBanner();
    EXPECT_EQ(m_peers.calls.back(), "ad 101 demo");
    EXPECT_EQ(m_strip.GetBannerKind(), CTopLogoWnd::kNoBanner);
    m_strip.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(400, 10));
    EXPECT_NE(GetCursor(), LoadCursor(nullptr, IDC_HAND)) << "the old banner's link is still offered";
}

TEST_F(TopLogoWndTest, PaintsTheStripInBothThemes)
{
    // Lies beside the program and not in the temporary folder, so the pictures are still there
    // after the run.
    const std::filesystem::path gallery = std::filesystem::path(GetAppDir().ToUtf8()) / "gallery";
    std::filesystem::create_directories(gallery);
    m_peers.adFile = WritePicture("banner.png", "PNG");
    m_strip.LoadBanner();
    for (const int theme : {CColorManager::kDarkTheme, CColorManager::kLightTheme}) {
        // Both calls are needed: the program theme colours the background that the peers paint,
        // and SetSkin changes the strip's own buttons.
        pxr9::testing::UseProgramTheme(theme);
        m_strip.SetSkin(theme);
        m_strip.Invalidate();
        Pump();
        const QImage picture = pxr9::gui::GrabWindow(m_frame);
        ASSERT_FALSE(picture.isNull());
        const COLORREF title = CColorManager::GetInstance()->GetThemeColor(theme, 6);
        EXPECT_EQ(PixelAt(picture, 50, 15), title) << theme;                 // the title bar's background
        EXPECT_EQ(PixelAt(picture, 776, 2), title) << theme;                 // the close button's face
        EXPECT_NE(PixelAt(picture, 786, 15), title) << theme;                // its cross
        EXPECT_EQ(PixelAt(picture, 625, 3), RGB(0x5A, 0x9D, 0xCC)) << theme; // the switch face
        // Starts at 1, the ratio of a colour to itself, and rises to the strongest contrast found
        // on the switch. Single pixels vary with smoothing, so only the best one has to reach the
        // limit for text.
        double switchTextContrast = 1.0;
        for (int y = 6; y < 24; ++y) {
            // These columns and rows stay inside the switch, 619 to 699 by 0 to 30, so
            // neighbouring buttons cannot supply the contrast.
            for (int x = 622; x < 697; ++x) {
                switchTextContrast = std::max(
                    switchTextContrast, pxr9::foundation::ContrastRatio(PixelAt(picture, x, y), RGB(0x5A, 0x9D, 0xCC)));
            }
        }
        EXPECT_GE(switchTextContrast, pxr9::foundation::kTextContrast)
            << "the switch's text reads on its face, theme " << theme;
        EXPECT_EQ(PixelAt(picture, 400, 12), RGB(200, 120, 20)) << theme; // the banner
        const std::string name = theme == CColorManager::kLightTheme ? "toplogo-light.png" : "toplogo-dark.png";
        EXPECT_TRUE(picture.save(QString::fromStdString((gallery / name).string())));
    }
    // Leaves the program in the dark theme, the one the fixture starts from, since the loop ends
    // in the light one.
    pxr9::testing::UseProgramTheme(CColorManager::kDarkTheme);
}

} // namespace
