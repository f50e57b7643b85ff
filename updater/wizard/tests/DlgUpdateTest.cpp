#include "updater/wizard/DlgUpdate.h"

#include "updater/lib/UpdateTexts.h"
#include "updater/wizard/UpdateMessages.h"

#include "foundation/HttpTrust.h"
#include "foundation/tests/LocalHttpServer.h"
#include "platform/core/Paths.h"
#include "platform/core/tests/TemporaryFolder.h"
#include "platform/gui/Screenshot.h"
#include "sim/lib/PackageService.h"

#include <QCoreApplication>
#include <QImage>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

namespace pxr9::updater {
namespace {

namespace fs = std::filesystem;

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
        m_context.version = "9.9.9";
        m_context.comment = "Faster charts.";
        m_options.publicKey = TestSetPublicKey();
        m_options.pauseAfterDownloadMs = 0;
        m_options.terminalWaitMs = 0;
    }
    ~DlgUpdateTest() override { foundation::SetHttpCaFile({}); }

    std::unique_ptr<CDlgUpdate> Open(int language, const std::string& route)
    {
        m_context.language = language;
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

    foundation::testing::LocalHttpServer m_server{foundation::testing::LocalHttpServer::Scheme::Https};
    core::testing::TemporaryFolder m_folder{"pxr9-wizard"};
    fs::path m_install = m_folder.Path() / "install";
    UpdateContext m_context;
    UpdateTaskOptions m_options;
};

TEST_F(DlgUpdateTest, WalksFromReadyThroughDownloadToDone)
{
    const char* languages[] = {"zh-CN", "zh-TW", "en"};
    for (int language = 0; language < 3; ++language) {
        fs::remove_all(m_install / "KData");
        std::ofstream(m_install / "config/qksvr.ini") << "[Version]\r\nMajor=1\r\nMinor=2\r\nThirdVer=3\r\n";
        auto wizard = Open(language, "/update/slow.zip");
        const std::string tag = std::string("-") + languages[language];
        EXPECT_EQ(wizard->GetStep(), CDlgUpdate::kStepReady);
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
