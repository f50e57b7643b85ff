// The version check: version numbers, the answer's checks (https package address, digits and dots),
// the notes page with the server's text escaped, the update decision and the updater's arguments;
// end to end, the broker's answer for a newer, the same, an older and a forced version.

#include "login/VersionCheck.h"

#include "foundation/HttpTrust.h"
#include "foundation/WebCall.h"
#include "testsupport/TempProgramFolder.h"
#include "testsupport/TemporaryFolder.h"
#include "sim/lib/WebServices.h"

#include <gtest/gtest.h>

namespace pxr9::login {
namespace {

TEST(VersionNumber, ReadsUpToThreeDottedParts)
{
    // The major part is shifted up 16 bits, the minor part or-ed in, the pair multiplied by 100
    // and the third part added. So 2.10.3 is (131072 + 10) * 100 + 3 = 13108203, and 5.0.12 below
    // is 327680 * 100 + 12 = 32768012.
    EXPECT_EQ(ParseVersionNumber(L"2.10.3"), ((2LL << 16) | 10) * 100 + 3);
    EXPECT_EQ(ParseVersionNumber(L"2.10"), ((2LL << 16) | 10) * 100);
    EXPECT_EQ(ParseVersionNumber(L"5.0.12"), 32768012);
    // At least one dot is needed: a lone number reads as 0 instead of as a major version.
    EXPECT_EQ(ParseVersionNumber(L"7"), 0);
    EXPECT_TRUE(IsVersionText(L"1.2.30"));
    // A dot at either end, two dots in a row, and a character that is neither digit nor dot (a
    // trailing space and a leading v included) each reject the whole text.
    for (const wchar_t* bad : {L"", L"1..2", L".1", L"1.", L"1.2;rm -rf", L"1.2 ", L"v1.2"})
        EXPECT_FALSE(IsVersionText(bad)) << CString(bad).ToUtf8();
}

TEST(VersionAnswer, OnlyAnHttpsPackageOfADottedVersionIsOffered)
{
    struct Case
    {
        const char* what;
        const char* reply;
        VersionAnswer answer;
        int force;
    };
    // Unsafe means the answer was understood but its address or version is refused; Unreadable
    // means it was not accepted as an answer at all. The force value may come as a string or a
    // number, and a word counts as 0 without spoiling the offer. The row with the spaced prefix is
    // valid JSON and still Unreadable, so the blank after the opening brace alone decides it.
    const Case cases[] = {
        {"offer", R"({"code":"success","data":{"version":"2.0.1","url":"https://h/p.zip","isForce":"2"}})",
         VersionAnswer::Offered, 2},
        {"numeric force", R"({"code":"success","data":{"version":"2.0.1","url":"https://h/p.zip","isForce":2}})",
         VersionAnswer::Offered, 2},
        {"word force", R"({"code":"success","data":{"version":"2.0.1","url":"https://h/p.zip","isForce":"yes"}})",
         VersionAnswer::Offered, 0},
        {"http package", R"({"code":"success","data":{"version":"2.0.1","url":"http://h/p.zip"}})",
         VersionAnswer::Unsafe, 0},
        // The local broker's answer when no update is offered: a success, never an error.
        {"no package", R"({"code":"success","data":{"version":"1.0.0","url":"","isForce":"0"}})",
         VersionAnswer::Offered, 0},
        {"odd version", R"({"code":"success","data":{"version":"2.0;x","url":"https://h/p.zip"}})",
         VersionAnswer::Unsafe, 0},
        {"data array", R"({"code":"success","data":[]})", VersionAnswer::Unreadable, 0},
        {"failure", R"({"code":"fail","data":{}})", VersionAnswer::Unreadable, 0},
        {"spaced prefix", R"({ "code":"success","data":{"version":"2.0.1","url":"https://h"}})",
         VersionAnswer::Unreadable, 0},
        {"not JSON", "<html>", VersionAnswer::Unreadable, 0},
    };
    for (const Case& c : cases) {
        // A fresh offer for each row keeps the force value of one reply from showing up in the
        // check of the next.
        VersionOffer offer;
        EXPECT_EQ(ReadVersionAnswer(c.reply, offer), c.answer) << c.what;
        EXPECT_EQ(offer.force, c.force) << c.what;
    }
}

TEST(UpdateNotesPage, EscapesTheServersTextAndJoinsItsLines)
{
    // The CRLF between the two lines must turn into a single paragraph mark that is not escaped
    // itself, while the tags and the ampersand around it are. Escaping after the lines were joined
    // would break the first expectation.
    const std::string page = BuildUpdateNotesPage(L"Version:", L"2.0.1", L"Faster <script>x()</script>\r\nA & B");
    EXPECT_NE(page.find("Faster &lt;script&gt;x()&lt;/script&gt;<p/>A &amp; B"), std::string::npos);
    // This searches the whole page, so the page's own frame must not contain a plain script tag
    // either.
    EXPECT_EQ(page.find("<script>"), std::string::npos);
    EXPECT_NE(page.find("<span lang=EN-US>\r\n2.0.1</span>"), std::string::npos);

    // WriteUpdateNotesPage takes no path, so the temporary program folder has to stand before the
    // first write; updateInfo.html is then read back from it.
    core::testing::TempProgramFolder folder("pxr9-version");
    ASSERT_TRUE(WriteUpdateNotesPage(L"V", L"1.0.0", L"first"));
    ASSERT_TRUE(WriteUpdateNotesPage(L"V", L"1.0.1", L"second"));
    const std::string written = folder.Read("updateInfo.html");
    EXPECT_NE(written.find("second"), std::string::npos);
    EXPECT_EQ(written.find("first"), std::string::npos) << "the second check replaces the page";
}

TEST(UpdateDecision, OffersNewerVersionsAndForcesWhenTold)
{
    // With the number format above, 1.5.0 is 6554100, 1.6.0 is 6554200 and 1.4.9 is 6554009. The
    // third part of 1.4.9 does not lift it over the installed version.
    const long long installed = ParseVersionNumber(L"1.5.0");
    const auto offer = [](const wchar_t* version, int force) {
        VersionOffer result;
        result.version = version;
        result.url = L"https://h/p.zip";
        result.force = force;
        return result;
    };
    // Without a domain list entry the broker's answer alone decides.
    const std::optional<DomainUpdateEntry> none;
    EXPECT_TRUE(DecideUpdate(VersionAnswer::Offered, offer(L"1.6.0", 0), installed, none).offer);
    EXPECT_FALSE(DecideUpdate(VersionAnswer::Offered, offer(L"1.5.0", 0), installed, none).offer) << "same";
    // A force value of 2 does not turn an older version into an update; it only matters once the
    // version is newer.
    EXPECT_FALSE(DecideUpdate(VersionAnswer::Offered, offer(L"1.4.9", 2), installed, none).offer) << "older";
    EXPECT_TRUE(DecideUpdate(VersionAnswer::Offered, offer(L"1.6.0", 2), installed, none).forced);
    EXPECT_FALSE(DecideUpdate(VersionAnswer::Unsafe, offer(L"1.6.0", 2), installed, none).offer);
    // The answer stays Offered here, as the broker's success without a package does, so
    // DecideUpdate has to look at the address itself and cannot rely on the answer's kind.
    VersionOffer withoutPackage = offer(L"1.6.0", 2);
    withoutPackage.url.Empty();
    EXPECT_FALSE(DecideUpdate(VersionAnswer::Offered, withoutPackage, installed, none).offer)
        << "a newer version without a package to fetch";

    const DomainUpdateEntry entry{L"1.7.0", L"https://d/p.zip"};
    // When the answer is unreadable the domain list entry takes over, and it is forced although
    // the default offer carries no such wish.
    const UpdateDecision fromList = DecideUpdate(VersionAnswer::Unreadable, VersionOffer{}, installed, entry);
    EXPECT_TRUE(fromList.forced);
    EXPECT_EQ(fromList.version, CString(L"1.7.0")) << "the list entry's own version";
    EXPECT_EQ(fromList.url, CString(L"https://d/p.zip")) << "and its own address";
    // The list entry has to meet the https rule as well: the same version with an http address is
    // not offered.
    EXPECT_FALSE(DecideUpdate(VersionAnswer::Unreadable, VersionOffer{}, installed,
                              DomainUpdateEntry{L"1.7.0", L"http://d/p.zip"})
                     .offer);
}

TEST(UpdaterArguments, AreOneListElementEach)
{
    // The address holds a space and a semicolon. It must come out as one element, neither split
    // nor quoted, as the expected list below shows.
    const UpdateDecision decision{true, false, L"2.0.1", L"https://h/p a;b.zip"};
    EXPECT_EQ(UpdaterArguments(1, 1, decision, L"PXR9"),
              (std::vector<std::string>{"-first", "-lang:1", "-version:2.0.1", "-url:https://h/p a;b.zip",
                                        "-restart_exe:PXR9", "-comment:updateInfo.html", "-theme:1"}));
    // Positions 4 and 6 are the restart and theme elements of the list above, so a change to the
    // order of the arguments must be followed here.
    EXPECT_EQ(UpdaterArguments(0, 0, decision, L"")[4], "-restart_exe:PXR9");
    EXPECT_EQ(UpdaterArguments(0, 0, decision, L"")[6], "-theme:0");
}

TEST(VersionCheckEndToEnd, BrokersAnswerForNewerSameOlderAndForcedVersions)
{
    // Declared before the services, the folder is destroyed after them and so outlasts the server
    // that uses it as its data folder.
    core::testing::TemporaryFolder data("pxr9-version-e2e");
    sim::WebServicesOptions options;
    options.dataFolder = data.Path();
    sim::WebServices services(options);
    std::string error;
    ASSERT_TRUE(services.Start(error)) << error;
    // The calls go to localhost over https, so the client has to know the simulated server's
    // certificate authority before the first call, and the authority's file is asked for only
    // after Start succeeded.
    foundation::SetHttpCaFile(services.Certificates().caFile.string());
    const std::string url =
        "https://localhost:" + std::to_string(services.Port()) + "/queryVersion?plat_type_key=pxtc2&company_id=1";
    const long long installed = ParseVersionNumber(L"1.5.0");
    struct Case
    {
        const char* version;
        const char* force;
        bool offer;
        bool forced;
    };
    // Measured against the installed 1.5.0, only the first and last rows are newer. The third is
    // forced but older, so neither flag may come out true; the last is both newer and forced.
    const Case cases[] = {
        {"1.6.0", "0", true, false},
        {"1.5.0", "0", false, false},
        {"1.4.0", "2", false, false},
        {"2.0.0", "2", true, true},
    };
    for (const Case& c : cases) {
        // The simulated broker is given the row's version before the call, so each pass goes
        // through the whole path: request, reading the answer, decision.
        services.Version().SetVersion({c.version, "notes", "https://localhost/p.zip", c.force});
        const foundation::WebCallResult call = foundation::WebCall(url);
        // A failed call ends the whole test here, not just this row, since there would be no body
        // worth reading.
        ASSERT_TRUE(call.Ok()) << call.FailureCode();
        VersionOffer offer;
        const VersionAnswer answer = ReadVersionAnswer(call.body, offer);
        const UpdateDecision decision = DecideUpdate(answer, offer, installed, std::nullopt);
        EXPECT_EQ(decision.offer, c.offer) << c.version;
        EXPECT_EQ(decision.forced, c.forced) << c.version;
    }
    // Set only after the loop, because the fault spoils the answers of the same path the rows
    // above use. The body is checked, not the call's own result: text that is not JSON must end as
    // Unreadable.
    services.Server().SetFault("/queryVersion", sim::WebFault::NotJson);
    const foundation::WebCallResult broken = foundation::WebCall(url);
    VersionOffer offer;
    EXPECT_EQ(ReadVersionAnswer(broken.body, offer), VersionAnswer::Unreadable);
    // The CA file is not tied to the services object, so it is cleared here to keep it from
    // reaching tests that run later in the same process.
    foundation::SetHttpCaFile({});
}

} // namespace
} // namespace pxr9::login
