// The advertisement service: the manifest's address and parsing, the picture names it makes, and
// whole passes against the broker's advertisement store over verified TLS, with each fault of the
// manifest and of a picture, and a manifest whose picture addresses try to leave the ad folder.

#include "login/AdService.h"
#include "testsupport/RecordingWindow.h"

#include "foundation/HttpTrust.h"
#include "foundation/IniValue.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/FileBytes.h"
#include "platform/core/Paths.h"
#include "testsupport/TemporaryFolder.h"
#include "sim/lib/WebServices.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace pxr9::login {
namespace {

using core::testing::TemporaryFolder;

// Checks the advertisement code in two stages: first the plain functions for address, manifest and
// picture name, then CAdService against a real HTTPS server started by the fixture. A pass starts
// from AdSettings, fetches the manifest and its pictures, writes config/ad.ini and the ad folder
// below the company folder, and posts WM_AD_READY for each slot. RunPass waits for both messages,
// so the files are read only after the pass has reported. Faults are set on the server by path
// before a pass starts.
TEST(AdManifest, AddressUsesCompanyAndVariantWithMainForAnEmptyOne)
{
    AdSettings settings;
    settings.baseUrl = "https://ads";
    // Company 0 goes into the address like any other number. Only the part after pxtc follows the
    // variant; the earlier "main" stays when the variant is "spring".
    settings.companyId = 0;
    EXPECT_EQ(AdManifestUrl(settings), "https://ads/0/main/pxtc/main/ad/latest/manifest.json");
    settings.variant = "spring";
    settings.companyId = 12;
    EXPECT_EQ(AdManifestUrl(settings), "https://ads/12/main/pxtc/spring/ad/latest/manifest.json");
}

TEST(AdManifest, PositionKeysNameTheEntriesThatAreStoredAsSlots100And101)
{
    // The last two arguments choose the manifest keys: entries under "7" are stored as the login
    // slot and those under "8" as the toolbar slot. The key "100" in the text is therefore
    // ignored, although it equals the login slot's own number.
    const auto sets =
        ParseAdManifest(R"({"data":{"real":{"7":{"adPics":[{"title":"a","url":"u1","link":"l1"},7,{"title":"b"}]},)"
                        R"("8":{"adPics":[{"title":"top","url":"u2"}]},"100":{"adPics":[{"title":"ignored"}]}},)"
                        R"("simulation":{"7":{"adPics":{}},"8":"text"},"guest":[]}})",
                        7, 8);
    ASSERT_TRUE(sets);
    ASSERT_EQ(sets->real.slots.at(kAdLoginSlot).size(), 2u) << "a non-object entry is skipped";
    EXPECT_EQ(sets->real.First(kAdLoginSlot)->link, "l1");
    // Dropping the number 7 moves "b" to index 1. It has neither url nor link and is still kept.
    EXPECT_EQ(sets->real.slots.at(kAdLoginSlot)[1].title, "b");
    EXPECT_EQ(sets->real.First(kAdToolbarSlot)->title, "top");
    EXPECT_EQ(sets->simulation.First(kAdLoginSlot), nullptr) << "adPics that is no array";
    EXPECT_EQ(sets->simulation.First(kAdToolbarSlot), nullptr) << "a position that is no object";
    EXPECT_TRUE(sets->guest.slots.empty()) << "a kind that is no object";

    // A missing or wrongly typed data object rejects the whole manifest, while a wrong type
    // further down, like the guest array above, costs only that part.
    for (const char* reply : {"", "<html>", "[]", R"({"data":[]})", R"({"nodata":{}})"})
        EXPECT_FALSE(ParseAdManifest(reply, 100, 101)) << reply;
}

TEST(AdPictureName, ExtensionIsAPictureTypeAndTheNameIsTheServicesOwn)
{
    struct Case
    {
        const char* url;
        int slot;
        int kind;
        const char* name; // nullptr: refused
    };
    // The name is built from the slot number, never from the address, which supplies just the
    // extension in lower case. An address without any extension falls back to png, but an unknown
    // one is refused, and a query or a trailing slash is not stripped first. Only the simulation
    // toolbar picture gets the "(demo)" mark; the simulation login picture is plain 100.gif.
    const Case cases[] = {
        {"https://h/banner.v2.jpeg", kAdToolbarSlot, kAdReal, "101.jpeg"},
        {"https://h/banner", kAdLoginSlot, kAdReal, "100.png"},
        {"https://h/b.JPG", kAdToolbarSlot, kAdSimulation, "101(demo).jpg"},
        {"https://h/b.gif", kAdLoginSlot, kAdSimulation, "100.gif"},
        {"https://h/b.bmp", kAdToolbarSlot, kAdGuest, "101.bmp"},
        {"https://h/run.exe", kAdLoginSlot, kAdReal, nullptr},
        {"https://h/a.png/../../x", kAdLoginSlot, kAdReal, nullptr},
        {"https://h/a.png?v=2", kAdLoginSlot, kAdReal, nullptr},
        {"https://h/a.png/", kAdLoginSlot, kAdReal, nullptr},
        {"https://h/a.", kAdLoginSlot, kAdReal, nullptr},
    };
    for (const Case& c : cases) {
        const std::optional<CString> name = AdPictureName(c.slot, c.kind, c.url);
        if (c.name == nullptr) {
            EXPECT_FALSE(name) << c.url;
        } else {
            ASSERT_TRUE(name) << c.url;
            EXPECT_EQ(name->ToUtf8(), c.name) << c.url;
        }
    }
}

// Gives each test its own server, data folder and company folder, so files found there come from
// that test alone.
class AdServiceEndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        sim::WebServicesOptions options;
        options.dataFolder = m_data.Path();
        // This must stay longer than the 800 ms timeout in Settings, otherwise a Slow answer would
        // arrive in time and no longer count as a failure.
        options.slowDelay = std::chrono::milliseconds(1500);
        m_services = std::make_unique<sim::WebServices>(options);
        std::string error;
        ASSERT_TRUE(m_services->Start(error)) << error;
        foundation::SetHttpCaFile(m_services->Certificates().caFile.string());
    }
    // The CA file is a setting of the whole process. Clearing it keeps later tests from verifying
    // against the authority of a server that is gone.
    void TearDown() override { foundation::SetHttpCaFile({}); }

    [[nodiscard]] AdSettings Settings(const std::string& variant = "main") const
    {
        AdSettings settings;
        // The port is known only from the running server, so Settings can be used only after SetUp
        // has started it.
        settings.baseUrl = "https://localhost:" + std::to_string(m_services->Port());
        settings.companyId = 1;
        settings.variant = variant;
        settings.companyFolder = CString(m_company.Path().string());
        settings.timeout = std::chrono::milliseconds(800);
        return settings;
    }

    // Runs one pass and checks that both slots were reported, 100 first.
    void RunPass(CAdService& service, const AdSettings& settings)
    {
        service.Start(m_window.Handle(), settings);
        const auto login = m_window.WaitForMessage(WM_AD_READY);
        ASSERT_TRUE(login);
        EXPECT_EQ(login->first, static_cast<WPARAM>(kAdLoginSlot));
        // This wait must yield the toolbar slot, so the first wait has already taken the login
        // message. A further pass in the same test then starts with none left over.
        const auto toolbar = m_window.WaitForMessage(WM_AD_READY);
        ASSERT_TRUE(toolbar);
        EXPECT_EQ(toolbar->first, static_cast<WPARAM>(kAdToolbarSlot));
    }

    [[nodiscard]] CString AdIni() const { return m_company.File("config/ad.ini"); }
    [[nodiscard]] std::optional<std::string> PictureFile(const std::string& name) const
    {
        return core::ReadFileBytes(m_company.File("ad/" + name));
    }
    // Must equal the path AdManifestUrl makes for company 1 and variant "main", the defaults of
    // Settings. If they differ, a fault set for this path misses the request.
    [[nodiscard]] std::string ManifestPath() const { return "/1/main/pxtc/main/ad/latest/manifest.json"; }

    // Members are destroyed in reverse order, so the window and the server go before the folders
    // the server works in. A service local to a test body ends earlier still, while its target
    // window exists.
    TemporaryFolder m_data{"pxr9-ad-sim"};
    TemporaryFolder m_company{"pxr9-ad-company"};
    std::unique_ptr<sim::WebServices> m_services;
    testing::RecordingWindow m_window;
};

TEST_F(AdServiceEndToEnd, APassStoresTheIniThePicturesAndAnswersEachSlot)
{
    CAdService service;
    EXPECT_FALSE(service.GetAdPicture(kAdToolbarSlot, kAdReal)) << "nothing before the first pass";
    RunPass(service, Settings());

    EXPECT_EQ(foundation::ReadIniString(AdIni(), L"pic", L"title1").ToUtf8(), "Open a live account");
    EXPECT_EQ(foundation::ReadIniString(AdIni(), L"pic", L"link1").ToUtf8(), Settings().baseUrl + "/pages/live");
    EXPECT_EQ(foundation::ReadIniString(AdIni(), L"pic", L"title2").ToUtf8(), "Gold week");
    // The toolbar entry's page address is read from pic2, while the login entry's is in link1;
    // url2 holds the address of the picture itself.
    EXPECT_EQ(foundation::ReadIniString(AdIni(), L"pic", L"pic2").ToUtf8(), Settings().baseUrl + "/pages/gold");
    EXPECT_NE(foundation::ReadIniString(AdIni(), L"pic", L"url2").ToUtf8().find("/adpics/top-real.png"),
              std::string::npos);
    // The default of 0 makes a missing time1 fail here too.
    EXPECT_GT(foundation::ReadIniInt(AdIni(), L"pic", L"time1", 0), 1700000000);

    // Both login pictures map to 100.png because only the toolbar's demo picture has a name of its
    // own, so the later download replaces the earlier one.
    EXPECT_EQ(PictureFile("100.png"), m_services->Ads().Picture("login-demo.png"))
        << "the simulation set's login picture is fetched second and takes the shared name";
    EXPECT_EQ(PictureFile("101.png"), m_services->Ads().Picture("top-real.png"));
    EXPECT_EQ(PictureFile("101(demo).bmp"), m_services->Ads().Picture("top-demo.bmp"));

    const auto demo = service.GetAdPicture(kAdToolbarSlot, kAdSimulation);
    ASSERT_TRUE(demo);
    EXPECT_EQ(demo->title, "Demo contest");
    EXPECT_EQ(demo->file, m_company.File("ad/101(demo).bmp"));
    const auto login = service.GetAdPicture(kAdLoginSlot, kAdSimulation);
    ASSERT_TRUE(login);
    EXPECT_EQ(login->title, "Open a live account") << "slot 100 always takes the real set";
    EXPECT_EQ(login->file, m_company.File("ad/100.png"));
}

TEST_F(AdServiceEndToEnd, AFailedManifestKeepsWhatThePreviousPassStoredAndStillReportsBothSlots)
{
    CAdService service;
    RunPass(service, Settings());
    const CString iniBefore = foundation::ReadIniString(AdIni(), L"pic", L"time1");
    const auto pictureBefore = PictureFile("101.png");
    // One service object goes through all the faults, so both its stored answer and the files on
    // disk must survive them. Slow fails by timeout, 1500 ms against 800 ms.
    for (const sim::WebFault fault : {sim::WebFault::ServerError, sim::WebFault::EmptyBody, sim::WebFault::NotJson,
                                      sim::WebFault::Slow, sim::WebFault::DropConnection}) {
        m_services->Server().SetFault(ManifestPath(), fault);
        RunPass(service, Settings());
        EXPECT_EQ(foundation::ReadIniString(AdIni(), L"pic", L"time1"), iniBefore) << static_cast<int>(fault);
        EXPECT_EQ(PictureFile("101.png"), pictureBefore) << static_cast<int>(fault);
        const auto kept = service.GetAdPicture(kAdToolbarSlot, kAdReal);
        ASSERT_TRUE(kept) << static_cast<int>(fault);
        EXPECT_EQ(kept->title, "Gold week") << static_cast<int>(fault);
    }
}

TEST_F(AdServiceEndToEnd, AFailedPictureKeepsItsPreviousFileAndAnUnknownCompanyStoresNothing)
{
    const std::string previous = "previous picture";
    std::filesystem::create_directories(m_company.Path() / "ad");
    // The planted text differs from any served picture, so a replaced file would show at once. The
    // folder is created first because the file is written into it.
    ASSERT_TRUE(core::WriteFileAtomically(m_company.File("ad/101.png"), previous));
    for (const sim::WebFault fault :
         {sim::WebFault::ServerError, sim::WebFault::EmptyBody, sim::WebFault::Slow, sim::WebFault::DropConnection}) {
        m_services->Server().SetFault("/adpics/top-real.png", fault);
        // A new service for each fault has no earlier pass to remember, so what is kept must be
        // the file on disk.
        CAdService service;
        RunPass(service, Settings());
        EXPECT_EQ(PictureFile("101.png"), previous) << static_cast<int>(fault);
        // The failure of one picture must not stop the others of the same pass.
        EXPECT_EQ(PictureFile("101(demo).bmp"), m_services->Ads().Picture("top-demo.bmp"));
    }

    AdSettings unknown = Settings();
    unknown.companyId = 77;
    // A separate folder is needed because the passes above have already filled the first one, and
    // its ad.ini would hide whether this pass wrote anything.
    TemporaryFolder other{"pxr9-ad-other"};
    unknown.companyFolder = CString(other.Path().string());
    CAdService service;
    RunPass(service, unknown);
    EXPECT_FALSE(std::filesystem::exists(other.Path() / "config" / "ad.ini"));
    EXPECT_FALSE(service.GetAdPicture(kAdLoginSlot, kAdReal));
}

TEST_F(AdServiceEndToEnd, StopCancelsARunningPassWhichThenReportsAndStoresNothing)
{
    // The server holds the manifest back for 1500 ms, so the pass is still waiting for it when
    // Stop follows directly on Start.
    m_services->Server().SetFault(ManifestPath(), sim::WebFault::Slow);
    AdSettings settings = Settings();
    settings.timeout = std::chrono::milliseconds(60000); // only the stop can end the transfer
    CAdService service;
    service.Start(m_window.Handle(), settings);
    service.Stop(); // returns once the worker has ended
    // This can be checked without waiting, since the worker has ended and nothing can be posted
    // later.
    EXPECT_FALSE(m_window.HasReceived(WM_AD_READY));
    EXPECT_FALSE(std::filesystem::exists(m_company.Path() / "config" / "ad.ini"));
}

TEST_F(AdServiceEndToEnd, PictureAddressesWithoutAPictureTypeNeverBecomeFiles)
{
    CAdService service;
    // The variant selects another manifest on the server. Its entries are valid, but AdPictureName
    // gives no file name for their picture addresses.
    RunPass(service, Settings("hostile"));
    EXPECT_FALSE(std::filesystem::exists(m_company.Path() / "ad" / "100.png"));
    // A name such as "../x" taken relative to the ad folder would end up here.
    EXPECT_FALSE(std::filesystem::exists(m_company.Path() / "x"));
    // The ad folder may be missing or empty. Its existence is tested first because is_empty throws
    // for a path that does not exist.
    EXPECT_TRUE(!std::filesystem::exists(m_company.Path() / "ad") ||
                std::filesystem::is_empty(m_company.Path() / "ad"));
    // An entry without a stored picture gives no answer here, even though its title is written to
    // ad.ini.
    EXPECT_FALSE(service.GetAdPicture(kAdLoginSlot, kAdReal));
    EXPECT_FALSE(service.GetAdPicture(kAdToolbarSlot, kAdReal));
    EXPECT_EQ(foundation::ReadIniString(AdIni(), L"pic", L"title1").ToUtf8(), "Script")
        << "the entries are still recorded";
}

} // namespace
} // namespace pxr9::login
