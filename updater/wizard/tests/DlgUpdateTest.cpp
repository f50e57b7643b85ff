#include "updater/wizard/DlgUpdate.h"

#include "updater/lib/UpdateTexts.h"
#include "updater/wizard/UpdateMessages.h"
#include "updater/wizard/tests/WizardPicture.h"

#include "foundation/HttpTrust.h"
#include "testsupport/LocalHttpServer.h"
#include "platform/core/Paths.h"
#include "testsupport/TemporaryFolder.h"
#include "testsupport/WindowTestSupport.h"
#include "platform/gui/Screenshot.h"
#include "sim/lib/PackageService.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <iterator>
#include <thread>

namespace pxr9::updater {
namespace {

namespace fs = std::filesystem;
using testing::AsRgb;
using testing::WizardPicture;

void Pump()
{
    QCoreApplication::processEvents();
    core::PumpMessages();
    QCoreApplication::processEvents();
}

// Pumps until the condition holds; the update task runs on a thread of its own.
template <class Condition>
bool PumpUntil(Condition condition)
{
    for (int i = 0; i < 1000; ++i) {
        Pump();
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

fs::path TestSetFolder()
{
    return fs::path(GetAppDir().ToUtf8()) / "updater-testset";
}

std::string TestSetPublicKey()
{
    std::ifstream file(TestSetFolder() / "test-public.txt");
    std::string key;
    std::getline(file, key);
    return key;
}

// WCAG contrast ratio of two colours (1 to 21).
double Contrast(COLORREF a, COLORREF b)
{
    const auto luminance = [](COLORREF c) {
        const auto channel = [](int value) {
            const double v = value / 255.0;
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(GetRValue(c)) + 0.7152 * channel(GetGValue(c)) + 0.0722 * channel(GetBValue(c));
    };
    const double la = luminance(a) + 0.05;
    const double lb = luminance(b) + 0.05;
    return la > lb ? la / lb : lb / la;
}

// The wizard over a local HTTPS server with the simulator's package routes and an installation
// of version 1.2.3.
class DlgUpdateTest : public ::testing::Test
{
protected:
    DlgUpdateTest()
    {
        if (const auto set = sim::LoadUpdatePackageSet(TestSetFolder()))
            sim::RegisterPackageRoutes(m_server.Server(), *set);
        m_server.Start();
        foundation::SetHttpCaFile(m_server.CaFile());
        fs::create_directories(m_install / "config");
        std::ofstream(m_install / "config/qksvr.ini") << "[Version]\r\nMajor=1\r\nMinor=2\r\nThirdVer=3\r\n";
        m_context.installFolder = m_install.string() + "/";
        // The copy's own folder, where the notes page lies.
        fs::create_directories(m_folder.Path() / "copy");
        m_context.moduleFolder = (m_folder.Path() / "copy").string() + "/";
        m_context.version = "9.9.9";
        m_context.comment = "Faster charts.";
        m_options.publicKey = TestSetPublicKey();
        m_options.pauseAfterDownloadMs = 0;
        m_options.terminalWaitMs = 0;
    }
    ~DlgUpdateTest() override { foundation::SetHttpCaFile({}); }

    std::unique_ptr<CDlgUpdate> Open(int language, const std::string& route, int theme = 0)
    {
        m_context.language = language;
        m_context.theme = theme;
        m_context.packageUrls = {m_server.Url(route)};
        auto wizard = std::make_unique<CDlgUpdate>(m_context, m_options);
        EXPECT_TRUE(wizard->Create(CDlgUpdate::kTemplateId));
        wizard->ShowWindow(SW_SHOW);
        Pump();
        return wizard;
    }

    void Shoot(CDlgUpdate& wizard, const std::string& name)
    {
        const fs::path folder = fs::path(GetAppDir().ToUtf8()) / "screenshots/updater";
        fs::create_directories(folder);
        Pump();
        EXPECT_TRUE(gui::SaveWindowScreenshot(wizard, CString((folder / (name + ".png")).string())));
    }
    // Writes the picture as it is shown (name@2x.png on a display of double density) and answers it.
    WizardPicture Picture(CDlgUpdate& wizard, const std::string& name)
    {
        const fs::path folder = fs::path(GetAppDir().ToUtf8()) / "screenshots/updater";
        fs::create_directories(folder);
        Pump();
        QImage image = gui::GrabWindow(wizard);
        const std::string suffix = image.devicePixelRatio() >= 2.0 ? "@2x.png" : ".png";
        EXPECT_TRUE(image.save(QString::fromStdString((folder / (name + suffix)).string())));
        return WizardPicture(std::move(image));
    }

    foundation::testing::LocalHttpServer m_server{foundation::testing::LocalHttpServer::Scheme::Https};
    core::testing::TemporaryFolder m_folder{"pxr9-wizard"};
    fs::path m_install = m_folder.Path() / "install";
    UpdateContext m_context;
    UpdateTaskOptions m_options;
};

// A real update runs the wizard from its temporary copy, a folder with the program and its settings
// but no img/ folder: the window still shows the terminal's icon, large and small.
TEST_F(DlgUpdateTest, TheWindowShowsItsIconWhenRunFromTheTemporaryCopy)
{
    const fs::path copy = m_folder.Path() / "temporary-copy";
    fs::create_directories(copy / "config");
    ASSERT_FALSE(fs::exists(copy / "img"));
    const core::ScopedAppDir appDir(CString(copy.string()));
    auto wizard = Open(0, "/update/slow.zip");
    const QIcon icon = wizard->GetWidget()->windowIcon();
    EXPECT_FALSE(icon.isNull());
    EXPECT_FALSE(icon.pixmap(16, 16).isNull());
    EXPECT_GE(icon.actualSize(QSize(48, 48)).width(), 32);
}

TEST_F(DlgUpdateTest, WalksFromReadyThroughDownloadToDone)
{
    const char* languages[] = {"zh-CN", "zh-TW", "en"};
    for (int language = 0; language < 3; ++language) {
        fs::remove_all(m_install / "KData");
        std::ofstream(m_install / "config/qksvr.ini") << "[Version]\r\nMajor=1\r\nMinor=2\r\nThirdVer=3\r\n";
        auto wizard = Open(language, "/update/slow.zip");
        const std::string tag = std::string("-") + languages[language];
        EXPECT_EQ(wizard->GetStep(), CDlgUpdate::kStepReady);
        // The terminal's icon in the small and the large size.
        const QIcon icon = wizard->GetWidget()->windowIcon();
        EXPECT_FALSE(icon.isNull());
        EXPECT_FALSE(icon.pixmap(16, 16).isNull());
        EXPECT_GE(icon.actualSize(QSize(48, 48)).width(), 32);
        EXPECT_TRUE(wizard->StartButton().IsWindowVisible());
        EXPECT_TRUE(wizard->CancelButton().IsWindowVisible());
        EXPECT_EQ(wizard->StatusText(), CString(LoadLangString(kTextScriptLoaded, language)));
        Shoot(*wizard, "step1-ready" + tag);
        wizard->SetCollapsed(0);
        Shoot(*wizard, "step1-notes" + tag);
        wizard->SetCollapsed(1);

        ::PostMessage(wizard->GetSafeHwnd(), WM_UPDATE_START, 0, 0);
        ASSERT_TRUE(
            PumpUntil([&] { return wizard->Progress() > 0.2f && wizard->GetStep() == CDlgUpdate::kStepWorking; }));
        EXPECT_FALSE(wizard->StartButton().IsWindowVisible());
        Shoot(*wizard, "step2-downloading" + tag);
        ASSERT_TRUE(PumpUntil([&] { return wizard->GetStep() == CDlgUpdate::kStepDone && !wizard->IsTaskRunning(); }));
        EXPECT_EQ(wizard->StatusText(), CString(LoadLangString(kTextCompleted, language) + "9.9.9"));
        EXPECT_TRUE(wizard->RestartButton().IsWindowVisible());
        Shoot(*wizard, "step3-done" + tag);
        wizard->DestroyWindow();
    }
}

// Each step in the terminal's two themes and the three languages, written to
// screenshots/updater/<theme>-<step>-<language>.png for a person to look at; each picture is
// checked for what a reader needs: the theme's face and title band, readable status and button
// texts of a usable size, and the progress bar's done and open parts.
TEST_F(DlgUpdateTest, EveryStepInTheTerminalsThemesAndLanguages)
{
    const char* themes[] = {"dark", "light"};
    const char* languages[] = {"zh-CN", "zh-TW", "en"};
    for (int theme = 0; theme < 2; ++theme) {
        const WizardPalette& palette = WizardPaletteOf(theme);
        EXPECT_GE(Contrast(palette.text, palette.background), 7.0) << themes[theme];
        EXPECT_GE(Contrast(palette.titleText, palette.titleBand), 7.0) << themes[theme];
        EXPECT_GE(Contrast(palette.buttonText, palette.buttonFace), 7.0) << themes[theme];
        EXPECT_GE(Contrast(palette.barDone, palette.barFill), 3.0) << themes[theme];
        for (int language = 0; language < 3; ++language) {
            auto wizard = Open(language, "/update/package.zip", theme);
            const std::string tag = std::string(themes[theme]) + "-";
            const std::string lang = std::string("-") + languages[language];
            struct Shot
            {
                const char* name;
                int step;
                int collapsed;
            };
            const Shot shots[] = {
                {"step0-loading", CDlgUpdate::kStepLoading, 1}, {"step1-ready", CDlgUpdate::kStepReady, 1},
                {"step1-notes", CDlgUpdate::kStepReady, 0},     {"step2-downloading", CDlgUpdate::kStepWorking, 1},
                {"step3-done", CDlgUpdate::kStepDone, 1},       {"step4-failed", CDlgUpdate::kStepFailed, 1},
            };
            for (const Shot& shot : shots) {
                SCOPED_TRACE(tag + shot.name + lang);
                wizard->SetStep(shot.step);
                wizard->SetCollapsed(shot.collapsed);
                if (shot.step == CDlgUpdate::kStepWorking)
                    wizard->OnProgress(1000, 420);
                if (shot.step == CDlgUpdate::kStepFailed)
                    wizard->SetText(0, CString(LoadLangString(kTextAllAddressesFailed, language)));
                const WizardPicture picture = Picture(*wizard, tag + shot.name + lang);
                ASSERT_FALSE(picture.IsNull());
                EXPECT_EQ(picture.Size(), shot.collapsed ? CDlgUpdate::kSmallSize : CDlgUpdate::kLargeSize);
                EXPECT_EQ(picture.At(200, 60), AsRgb(palette.background)) << "the theme's dialog face";
                EXPECT_EQ(picture.At(250, 4), AsRgb(palette.titleBand)) << "the theme's title band";
                // The status line: the theme's text colour, glyphs at least 9 pixels tall.
                const CRect status(9, 105, 376, 121);
                EXPECT_GT(picture.CountNear(status, palette.text), 20);
                EXPECT_GE(picture.InkHeight(status, palette.text), 9);
                if (language != 2) {
                    const CRect title(32, 8, 300, 32);
                    EXPECT_GT(picture.CountNear(title, palette.titleText), 20) << "the title line";
                }
                // No text is cut off at the right edge: long texts wrap.
                const CSize size = picture.Size();
                EXPECT_EQ(picture.CountNear(CRect(size.cx - 8, 44, size.cx - 1, 121), palette.text, 20), 0);
                // The buttons: the theme's face with a readable caption.
                const CRect rightButton(304, size.cy - 30, 376, size.cy - 8);
                EXPECT_GT(picture.CountNear(rightButton, palette.buttonFace, 4), 72 * 22 / 3);
                EXPECT_GT(picture.CountNear(rightButton, palette.buttonText), 10) << "the caption";
                if (shot.step == CDlgUpdate::kStepWorking) {
                    EXPECT_EQ(picture.At(20, 130), AsRgb(palette.barDone)) << "42 % done";
                    EXPECT_EQ(picture.At(300, 130), AsRgb(palette.barFill)) << "the open part";
                }
                if (shot.collapsed == 0) {
                    EXPECT_EQ(picture.At(200, 260), AsRgb(palette.notesBackground)) << "the notes in the theme";
                }
            }
            wizard->DestroyWindow();
        }
    }
}

// The window has no system caption: it is dragged by every point outside its title-bar elements
// (and its child controls, which take their own presses).
TEST_F(DlgUpdateTest, DraggedFromAnyPointButTheTitleBarElements)
{
    auto wizard = Open(2, "/update/package.zip");
    const auto hitAt = [&](CPoint client) {
        wizard->ClientToScreen(&client);
        return wizard->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(client.x, client.y));
    };
    const CPoint toggle = wizard->ToggleRect().CenterPoint();
    struct Case
    {
        const char* where;
        CPoint point;
        LRESULT hit;
    };
    const Case cases[] = {
        {"the title band", CPoint(150, 20), HTCAPTION},
        {"the status line", CPoint(100, 110), HTCAPTION},
        {"the window's corner", CPoint(1, 1), HTCAPTION},
        {"the minimise element", CDlgUpdate::MinimiseRect().CenterPoint(), HTCLIENT},
        {"the close element", CDlgUpdate::CloseRect().CenterPoint(), HTCLIENT},
        {"the toggle", toggle, HTCLIENT},
        {"outside the window", CPoint(-20, -20), HTNOWHERE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hitAt(c.point), c.hit) << c.where;
    // Without the toggle (step 0) its place drags too.
    wizard->SetStep(CDlgUpdate::kStepLoading);
    EXPECT_EQ(hitAt(toggle), HTCAPTION);
    // The elements still work by a press.
    wizard->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON,
                        MAKELPARAM(CDlgUpdate::CloseRect().CenterPoint().x, CDlgUpdate::CloseRect().CenterPoint().y));
    Pump();
    EXPECT_FALSE(wizard->IsWindowVisible()) << "the close element ends the wizard";
    wizard->DestroyWindow();
}

// The four buttons are skinned buttons: the face comes from the skin's state image (normal, under
// the mouse, held under the mouse, disabled), a press released over the button posts its message to
// the wizard, and one released away from it posts nothing and leaves the normal face.
TEST_F(DlgUpdateTest, TheSkinnedButtonsShowTheirStatesAndAClickPostsTheirCommand)
{
    for (const int theme : {0, 1}) {
        auto wizard = Open(2, "/update/slow.zip", theme);
        const WizardPalette& palette = wizard->Palette();
        CSkinButtonEx& start = wizard->StartButton();
        ASSERT_TRUE(start.IsWindowVisible());
        CRect face;
        start.GetClientRect(&face);
        EXPECT_EQ(CSize(72, 22), face.Size());
        const CPoint inside = face.CenterPoint();
        // The mouse as the button receives it; what a release posts is delivered after it.
        const auto mouse = [&start](UINT message, CPoint point) {
            start.SendMessage(message, message == WM_LBUTTONDOWN ? MK_LBUTTON : 0, MAKELPARAM(point.x, point.y));
        };
        // A point of the face left of the caption, inside the skin's left edge, as painted now.
        const auto faceColour = [&start] { return ui::testing::Shown(start, 4, 11); };

        EXPECT_EQ(0, start.StateImage());
        EXPECT_EQ(palette.buttonFace, faceColour()) << theme;
        mouse(WM_MOUSEMOVE, inside);
        EXPECT_EQ(1, start.StateImage());
        const COLORREF hover = faceColour();
        EXPECT_NE(palette.buttonFace, hover) << "the face lights up under the mouse";
        mouse(WM_LBUTTONDOWN, inside);
        EXPECT_EQ(2, start.StateImage());
        EXPECT_EQ(palette.buttonPressed, faceColour());

        // Released away from the button: nothing starts, and the face is the normal one again.
        mouse(WM_MOUSEMOVE, CPoint(-10, -10));
        mouse(WM_LBUTTONUP, CPoint(-10, -10));
        Pump();
        EXPECT_EQ(0, start.StateImage());
        EXPECT_EQ(palette.buttonFace, faceColour());
        EXPECT_EQ(CDlgUpdate::kStepReady, wizard->GetStep());

        // Pressed and released over it: the download starts.
        mouse(WM_MOUSEMOVE, inside);
        mouse(WM_LBUTTONDOWN, inside);
        mouse(WM_LBUTTONUP, inside);
        ASSERT_TRUE(PumpUntil([&] { return wizard->GetStep() == CDlgUpdate::kStepWorking; }));

        // While installing, the cancel button shows its disabled face.
        ::PostMessage(wizard->GetSafeHwnd(), WM_UPDATE_PHASE, static_cast<WPARAM>(UpdatePhase::Installing), 0);
        Pump();
        CSkinButtonEx& cancel = wizard->CancelButton();
        ASSERT_FALSE(cancel.IsWindowEnabled());
        EXPECT_EQ(3, cancel.StateImage());
        // Disabling repaints the face: the picture shown, not only a fresh paint, is the disabled one.
        EXPECT_EQ(AsRgb(palette.background), WizardPicture(gui::GrabWindow(cancel)).At(4, 11));
        wizard->DestroyWindow();
    }
}

TEST_F(DlgUpdateTest, AFailedDownloadOffersRetry)
{
    auto wizard = Open(2, "/update/tampered.zip");
    ::PostMessage(wizard->GetSafeHwnd(), WM_UPDATE_START, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return wizard->GetStep() == CDlgUpdate::kStepFailed && !wizard->IsTaskRunning(); }));
    EXPECT_TRUE(wizard->RetryButton().IsWindowVisible());
    EXPECT_TRUE(wizard->CancelButton().IsWindowVisible());
    EXPECT_TRUE(wizard->CancelButton().IsWindowEnabled());
    EXPECT_EQ(wizard->StatusText(), CString(LoadLangString(kTextAllAddressesFailed, 2)));
    Shoot(*wizard, "step4-failed-en");
    wizard->DestroyWindow();
}

TEST_F(DlgUpdateTest, ProgressEdgeCases)
{
    auto wizard = Open(2, "/update/package.zip");
    wizard->SetStep(CDlgUpdate::kStepWorking);
    wizard->OnProgress(0, 10);
    EXPECT_EQ(wizard->PercentText(), CString(L"0%"));
    wizard->OnProgress(static_cast<std::uint64_t>(-1), 10); // no length announced
    EXPECT_EQ(wizard->PercentText(), CString(L"0%"));
    wizard->OnProgress(5000000000ULL, 2500000000LL); // sizes beyond 32 bits
    EXPECT_EQ(wizard->PercentText(), CString(L"50%"));
    wizard->OnProgress(1000, 1000);
    EXPECT_EQ(wizard->PercentText(), CString(L"100%"));
    EXPECT_FLOAT_EQ(wizard->Progress(), 1.0f);
    // Collapsing while downloading keeps the step and the progress.
    wizard->SetCollapsed(0);
    wizard->SetCollapsed(1);
    EXPECT_EQ(wizard->GetStep(), CDlgUpdate::kStepWorking);
    EXPECT_FLOAT_EQ(wizard->Progress(), 1.0f);
    wizard->DestroyWindow();
}

TEST_F(DlgUpdateTest, CancelAndCloseAreRefusedWhileInstalling)
{
    auto wizard = Open(2, "/update/package.zip");
    wizard->SetStep(CDlgUpdate::kStepWorking);
    ::PostMessage(wizard->GetSafeHwnd(), WM_UPDATE_PHASE, static_cast<WPARAM>(UpdatePhase::Installing), 0);
    Pump();
    EXPECT_TRUE(wizard->IsTaskBusy());
    EXPECT_FALSE(wizard->CancelButton().IsWindowEnabled());
    ::PostMessage(wizard->GetSafeHwnd(), WM_UPDATE_CANCEL, 0, 0);
    ::PostMessage(wizard->GetSafeHwnd(), WM_CLOSE, 0, 0);
    Pump();
    EXPECT_TRUE(::IsWindow(wizard->GetSafeHwnd()));
    wizard->DestroyWindow();
}

TEST_F(DlgUpdateTest, ClosingDuringTheDownloadStopsAndJoinsTheWorker)
{
    auto wizard = Open(2, "/update/slow.zip");
    ::PostMessage(wizard->GetSafeHwnd(), WM_UPDATE_START, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return wizard->Progress() > 0.0f; }));
    const HWND handle = wizard->GetSafeHwnd();
    wizard->DestroyWindow(); // joins the worker; later reports find no window
    wizard.reset();
    Pump();
    EXPECT_FALSE(::IsWindow(handle));
    EXPECT_TRUE(fs::exists(m_install / "config/qksvr.ini"));
    std::ifstream version(m_install / "config/qksvr.ini");
    std::string text((std::istreambuf_iterator<char>(version)), {});
    EXPECT_NE(text.find("Major=1"), std::string::npos);
}

} // namespace
} // namespace pxr9::updater
