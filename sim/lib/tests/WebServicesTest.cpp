// The broker's web side over verified TLS: certificates made once and reused, the server lists, the
// signed phone-account query, each fault mode, routes mounted by other modules, and a client that
// trusts another authority or no TLS at all.

#include "sim/lib/WebPageMark.h"
#include "sim/lib/WebServices.h"
#include "sim/lib/WebSign.h"

#include "foundation/AesEcb.h"

#include "testsupport/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <future>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

namespace pxr9::sim {
namespace {

using core::testing::TemporaryFolder;

// Runs the broker's web services on a temporary data folder and talks to them through real HTTP
// clients, mostly over TLS verified against the authority the services made themselves. The
// fixture starts a fresh broker for each of its tests, and restarting on the same folder shows
// what is kept on disk. Signed and encrypted requests are built here with the keys the services
// were given, so both sides must agree on the format. The tests outside the fixture start their
// own broker or check the page text functions alone.
constexpr const char* kSignKey = "tst123";

// Reads the file as raw bytes, so two readings can be compared exactly. A file that cannot be
// opened gives an empty text, not an error.
std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The folder is declared before the services, so the services are destroyed first and the folder
// outlives the server that uses it.
class WebServicesTest : public ::testing::Test
{
protected:
    void SetUp() override { StartServices(false); }

    // May be called again for a restart on the same data folder. Reset m_services first: the new
    // services are built and assigned before an old one still held would be destroyed, so two
    // would share the folder for a moment.
    void StartServices(bool plainHttp)
    {
        WebServicesOptions options;
        // Port 0 lets the system choose a free port, so tests can run side by side. The real
        // number comes from Port() after the start.
        options.port = 0;
        options.dataFolder = m_folder.Path() / "data";
        options.plainHttp = plainHttp;
        // Three times the 500 ms read time-out of the test clients, so a slow answer surely comes
        // too late for them.
        options.slowDelay = std::chrono::milliseconds(1500);
        options.accounts.signKey = kSignKey;
        m_services = std::make_unique<WebServices>(options);
        m_services->SetServerLists({{"127.0.0.1", 18001}}, {{"127.0.0.1", 18003}, {"127.0.0.2", 18004}});
        std::string error;
        ASSERT_TRUE(m_services->Start(error)) << error;
    }

    // A client that verifies the server against `caFile` and the host name.
    std::unique_ptr<httplib::SSLClient> Client(const std::string& caFile, const std::string& host = "localhost")
    {
        auto client = std::make_unique<httplib::SSLClient>(host, m_services->Port());
        client->set_ca_cert_path(caFile.c_str());
        // With verification on, a certificate that fails the check ends the request with an empty
        // result instead of a reply. The tests for refused clients rely on this.
        client->enable_server_certificate_verification(true);
        client->set_read_timeout(std::chrono::milliseconds(500));
        return client;
    }
    // Asks the running services for the authority file each time, so it also fits after a restart
    // or a change of folder.
    std::unique_ptr<httplib::SSLClient> TrustingClient() { return Client(m_services->Certificates().caFile.string()); }

    TemporaryFolder m_folder{"pxr9-web"};
    std::unique_ptr<WebServices> m_services;
};

TEST_F(WebServicesTest, MakesItsCertificatesAndKeysOnceWithPrivateKeysForTheOwnerOnly)
{
    const WebCertificateFiles files = m_services->Certificates();
    const std::string ca = ReadFile(files.caFile);
    ASSERT_NE(ca.find("BEGIN CERTIFICATE"), std::string::npos);
    // Both private keys are checked: the one of the server certificate and the one of the centre.
    for (const std::filesystem::path& key : {files.keyFile, m_services->CentreKeys().privateKeyFile}) {
        struct stat status
        {};
        ASSERT_EQ(::stat(key.c_str(), &status), 0) << key;
        // The mask drops the file type bits and leaves the permissions: 0600 is read and write for
        // the owner and nothing for group or others.
        EXPECT_EQ(status.st_mode & 0777, 0600u) << key;
    }
    m_services.reset();
    StartServices(false);
    // The whole file is compared, since a new authority under the same name would still lock out
    // clients that hold the old one.
    EXPECT_EQ(ReadFile(m_services->Certificates().caFile), ca) << "a restart keeps the authority clients trust";
    EXPECT_EQ(TrustingClient()->Get("/serverlist?user=80001")->status, 200);
}

// A kept set whose authority is not the one that signed the server certificate (two brokers that
// made their sets in one folder at once) would be refused by every client for ever: it is made
// again. Brokers starting at once on one folder end with one set clients trust.
TEST_F(WebServicesTest, AMixedSetIsMadeAgainAndBrokersStartingAtOnceEndWithOneTrustedSet)
{
    // A copy, because the services that gave these paths are destroyed on the next line while the
    // paths are still needed.
    const WebCertificateFiles files = m_services->Certificates();
    m_services.reset();
    const TemporaryFolder other("pxr9-web-other");
    WebCertificateFiles otherFiles;
    std::string error;
    ASSERT_TRUE(EnsureWebCertificates(other.Path(), otherFiles, error)) << error;
    // Only the authority file is replaced. The server certificate and its key stay from the first
    // set, so the authority no longer matches them.
    std::filesystem::copy_file(otherFiles.caFile, files.caFile, std::filesystem::copy_options::overwrite_existing);
    // Read after the copy, so the comparison below is with the foreign authority and not with the
    // first one.
    const std::string mixed = ReadFile(files.caFile);
    StartServices(false);
    EXPECT_NE(ReadFile(m_services->Certificates().caFile), mixed) << "the mixed set is made again";
    EXPECT_EQ(TrustingClient()->Get("/serverlist?user=80001")->status, 200);
    m_services.reset();

    const TemporaryFolder shared("pxr9-web-shared");
    std::vector<std::thread> brokers;
    // Eight threads race on one empty folder, each with its own result and error text, so the
    // folder is all they share.
    for (int broker = 0; broker < 8; ++broker)
        brokers.emplace_back([&shared] {
            WebCertificateFiles made;
            std::string failure;
            EXPECT_TRUE(EnsureWebCertificates(shared.Path(), made, failure)) << failure;
        });
    // All must have finished before the services start below, so that these find the set the race
    // has left.
    for (std::thread& broker : brokers)
        broker.join();
    WebServicesOptions options;
    options.dataFolder = shared.Path();
    m_services = std::make_unique<WebServices>(options);
    ASSERT_TRUE(m_services->Start(error)) << error;
    EXPECT_EQ(TrustingClient()->Get("/serverlist?user=80001")->status, 200) << "one set clients trust";
}

TEST_F(WebServicesTest, ServerListNamesTheGatewayAndTheFeedsOfAKnownUser)
{
    const auto known = TrustingClient()->Get("/serverlist?user=80001");
    ASSERT_TRUE(known);
    EXPECT_NE(known->body.find(R"(<Result Code="AMS_OK">)"), std::string::npos);
    EXPECT_NE(known->body.find(R"(<Server Ip="127.0.0.1" Port="18001" Type="QKGAMESVR"/>)"), std::string::npos);
    EXPECT_NE(known->body.find(R"(<Server Ip="127.0.0.2" Port="18004" Type="QKSTOCKSVR"/>)"), std::string::npos);
    // An unknown user still gets an HTTP reply; the refusal is the code in its body.
    const auto unknown = TrustingClient()->Get("/serverlist?user=nobody");
    ASSERT_TRUE(unknown);
    EXPECT_NE(unknown->body.find("AMS_NOT_FOUND_USER"), std::string::npos);
}

TEST_F(WebServicesTest, PhoneAccountQueryAnswersOnlyCorrectlySignedRequests)
{
    struct Case
    {
        const char* phone;
        const char* data;
    };
    // No account, one account and several, so both the empty list and the separators of a longer
    // one are checked.
    const Case cases[] = {
        {"13800000000", "[]"},
        {"13800000001", R"(["90001"])"},
        {"13800000002", R"(["90001","80001","80002"])"},
    };
    for (const Case& c : cases) {
        // The signed text is company id, phone, platform, service and key, joined without
        // separators and in another order than in the query. For the first phone it begins
        // "913800000000PXR9open.getAccounts", and the key follows.
        const std::string sign = Md5Hex(std::string("9") + c.phone + "PXR9open.getAccounts" + kSignKey);
        const auto reply = TrustingClient()->Get(std::string("/open?service=open.getAccounts&mobile=") + c.phone +
                                                 "&company_id=9&platform=PXR9&sign=" + sign);
        ASSERT_TRUE(reply) << c.phone;
        EXPECT_EQ(reply->body, std::string(R"({"data":)") + c.data + R"(,"ret":200})") << c.phone;
    }
    // The phone with the most accounts is used, so a refusal cannot be mistaken for an empty list.
    const auto forged =
        TrustingClient()->Get("/open?service=open.getAccounts&mobile=13800000002&company_id=9&platform=PXR9&sign=00");
    ASSERT_TRUE(forged);
    EXPECT_NE(forged->body.find(R"("ret":403)"), std::string::npos);
}

// The links the broker's replies carry (the advertisements, a pushed notice's detail, the message
// list's notices) name the broker's own site, on the port it serves, and each opens a page there.
TEST_F(WebServicesTest, TheLinksOfTheBrokersRepliesOpenPagesOnItsOwnPort)
{
    const std::string site = "https://localhost:" + std::to_string(m_services->Port());
    std::vector<std::string> links;
    // Keeps the part of each link after the site, up to the closing quote: for the site followed
    // by /pages/x?lang=en and a quote it stores "/pages/x?lang=en". The body is handed back so the
    // caller can search it in the same expression.
    const auto collect = [&links, &site](const std::string& body) {
        for (std::size_t at = body.find(site); at != std::string::npos; at = body.find(site, at + 1))
            links.push_back(body.substr(at + site.size(), body.find('"', at) - at - site.size()));
        return body;
    };
    const auto manifest = TrustingClient()->Get("/1/main/pxtc/main/ad/latest/manifest.json");
    ASSERT_TRUE(manifest);
    // A link without the port would point at the standard HTTPS port. It would not match the site
    // above and would go uncollected, so it is looked for separately.
    EXPECT_EQ(collect(manifest->body).find("https://localhost/"), std::string::npos) << manifest->body;
    // This service signs the detail id, then the service name, then the key.
    const auto detail = TrustingClient()->Get("/tools/?service=Pushsystem.getDetail&detailId=20001&sign=" +
                                              Md5Hex(std::string("20001Pushsystem.getDetail") + kSignKey));
    ASSERT_TRUE(detail);
    EXPECT_EQ(collect(detail->body).find("https://localhost/"), std::string::npos) << detail->body;
    // Passed as parameters so that the client escapes the braces and quotes of the JSON values.
    httplib::Params query{{"_doc", R"({"dataid":101})"}, {"_sort", R"({"createtime":-1})"}, {"_sid", "s1"}};
    const auto notice = TrustingClient()->Get("/queryMsg/query", query, httplib::Headers{});
    ASSERT_TRUE(notice);
    EXPECT_EQ(collect(notice->body).find("https://localhost/"), std::string::npos) << notice->body;

    std::vector<std::string> pictures;
    for (const std::string& link : links) {
        const auto page = TrustingClient()->Get(link);
        ASSERT_TRUE(page) << link;
        EXPECT_EQ(page->status, 200) << link;
        if (link.starts_with("/pages/"))
            EXPECT_NE(page->body.find("background: #1f3a60"), std::string::npos) << link;
        else
            pictures.push_back(link);
    }
    // The count of page links keeps the loop above from passing merely because the replies held
    // too few links. What is not under /pages/ counts as a picture and needs only to open.
    EXPECT_EQ(links.size() - pictures.size(), 6u) << "four advertisements and two notices";
}

// A portfolio is read and written only under a session the login API issued to its account: a
// guessed id in the old "sid-<account>-<counter>" form reads nothing, and another account's session
// reads that account's portfolio, never this one's.
TEST_F(WebServicesTest, APortfolioIsReadOnlyUnderASessionOfItsOwnAccount)
{
    // The clock is in milliseconds, so 3,600,000 is one hour: neither session can run out during
    // the test.
    const std::int64_t hourLater = WebClockMs() + 3'600'000;
    const std::string owner = m_services->Sessions().Issue("80001", WebClockMs(), hourLater);
    const std::string other = m_services->Sessions().Issue("90001", WebClockMs(), hourLater);
    const std::string document = R"({"productlist":[{"proId":11}]})";
    const auto stored = TrustingClient()->Post("/collections/update?_collection=portfolio&_sid=" + owner,
                                               httplib::Params{{"_doc", document}});
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->body, R"({"code":"success"})");

    // The last case succeeds but shows an empty list. The session alone decides whose portfolio is
    // read, as the request names no account.
    const struct
    {
        const char* name;
        std::string sid;
        std::string body;
    } cases[] = {
        {"the owner's session", owner, R"({"code":"success","data":)" + document + "}"},
        {"the guess of the first id of the account", "sid-80001-1", R"({"code":"fail"})"},
        {"another account's session", other, R"({"code":"success","data":{"productlist":[]}})"},
    };
    for (const auto& c : cases) {
        const auto read = TrustingClient()->Get("/collections/findOne?_collection=portfolio&_sid=" + c.sid);
        ASSERT_TRUE(read) << c.name;
        EXPECT_EQ(read->body, c.body) << c.name;
    }
}

// The account-binding service takes the credentials encrypted under the shared key as the
// terminal sends them, answers an enabled real account with the address of its picture, and refuses
// a wrong password, a demo account and values it cannot decrypt.
TEST_F(WebServicesTest, TheBindingServiceServesARealAccountsPictureAndRefusesTheRest)
{
    // The fixture leaves the binding key at its default, so a default set of options yields the
    // same key the running services use.
    const CAesEcb cipher(WebServicesOptions{}.bindingKey);
    // Sends one binding request and returns the body of the answer. Hex text needs no escaping in
    // the form. The content type says JSON although the body is a form, so the HTTP library does
    // not split the fields itself.
    const auto bind = [&](const std::string& account, const std::string& password) {
        const std::string body = "account=" + cipher.EncryptToHex(account.c_str(), false) +
                                 "&password=" + cipher.EncryptToHex(password.c_str(), false) +
                                 "&type=3&platform=PXR9&accountType=real";
        const auto reply = TrustingClient()->Post("/wx/bind", body, "application/json");
        // ASSERT_TRUE would return without a value, which a lambda that returns a string cannot
        // do. A missing reply is recorded here and becomes an empty text.
        EXPECT_TRUE(reply);
        return reply ? reply->body : std::string();
    };
    const struct
    {
        const char* what;
        std::string account;
        std::string password;
    } refused[] = {{"a wrong password", "90001", "123456"},
                   {"a demo account", "80001", "123456"},
                   {"an unknown account", "99999", "888888"}};
    for (const auto& c : refused) {
        const std::string reply = bind(c.account, c.password);
        EXPECT_EQ(reply.find("\"url\""), std::string::npos) << c.what << ": " << reply;
        EXPECT_NE(reply.find("\"code\":2"), std::string::npos) << c.what << ": " << reply;
    }
    // The account and password accepted below, but sent in the clear.
    const auto plain =
        TrustingClient()->Post("/wx/bind", "account=90001&password=888888&type=3&accountType=real", "application/json");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->body.find("\"url\""), std::string::npos) << "values not encrypted under the key";

    const std::string reply = bind("90001", "888888");
    const std::string field = "\"url\":\"";
    const std::size_t start = reply.find(field);
    ASSERT_NE(start, std::string::npos) << reply;
    const std::string url =
        reply.substr(start + field.size(), reply.find('"', start + field.size()) - start - field.size());
    // The address must begin with this broker's own site and port, since only the rest of it is
    // requested below.
    const std::string prefix = "https://localhost:" + std::to_string(m_services->Port());
    ASSERT_EQ(url.rfind(prefix, 0), 0u) << url;
    const auto picture = TrustingClient()->Get(url.substr(prefix.size()));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->status, 200);
    // A BMP file has a 14-byte file header and a 40-byte information header, 54 bytes in all. The
    // test must stop here if the picture is shorter, because the header is read by offset below.
    ASSERT_GT(picture->body.size(), 54u);
    EXPECT_EQ(picture->body.substr(0, 2), "BM");
    // A square picture of whole modules of 4 pixels: at least 21 modules and the quiet zone of 4 on
    // each side.
    const auto le32 = [&](std::size_t at) {
        // Numbers in a BMP header are stored lowest byte first, so the loop starts at the highest:
        // 74 00 00 00 in hex gives 0x74, which is 116. The cast keeps bytes above 127 from turning
        // negative.
        std::uint32_t value = 0;
        for (int i = 3; i >= 0; --i)
            value = value << 8 | static_cast<unsigned char>(picture->body[at + static_cast<std::size_t>(i)]);
        return value;
    };
    // Offsets 18 and 22 hold the width and the height.
    EXPECT_EQ(le32(18), le32(22));
    EXPECT_EQ(le32(18) % 4, 0u);
    // 21 modules and two quiet zones of 4 make 29 modules, and 29 times 4 pixels is 116.
    EXPECT_GE(le32(18), 116u);
    EXPECT_EQ(TrustingClient()->Get("/wx/qr/999.bmp")->status, 404) << "a picture no answer named";
}

TEST_F(WebServicesTest, EachFaultModeMisbehavesAsTold)
{
    const std::string path = "/queryVersion";
    // Each SetFault replaces the fault set on this path before, so the modes are tried one after
    // another on one running server.
    m_services->Server().SetFault(path, WebFault::ServerError);
    EXPECT_EQ(TrustingClient()->Get(path)->status, 500);
    m_services->Server().SetFault(path, WebFault::EmptyBody);
    EXPECT_EQ(TrustingClient()->Get(path)->body, "");
    m_services->Server().SetFault(path, WebFault::NotJson);
    EXPECT_EQ(TrustingClient()->Get(path)->body.front(), '<');
    m_services->Server().SetFault(path, WebFault::DropConnection);
    EXPECT_FALSE(TrustingClient()->Get(path)) << "the body never comes";
    m_services->Server().SetFault(path, WebFault::Slow);
    EXPECT_FALSE(TrustingClient()->Get(path)) << "the answer comes after the client's time-out";
    m_services->Server().SetFault(path, WebFault::Held);
    EXPECT_FALSE(TrustingClient()->Get(path)) << "no answer while the fault holds the path";
    // A request waiting on the held path gets the real answer once the fault is lifted.
    auto patient = TrustingClient();
    // The usual 500 ms could end before the fault is lifted, so this client waits much longer.
    patient->set_read_timeout(std::chrono::seconds(60));
    // The request waits on a thread of its own so that this one can lift the fault. It may reach
    // the server before or after that; the real answer is due either way.
    auto held = std::async(std::launch::async, [&patient, &path] { return patient->Get(path); });
    m_services->Server().SetFault(path, WebFault::None);
    const auto released = held.get();
    ASSERT_TRUE(released);
    EXPECT_NE(released->body.find(R"("code":"success")"), std::string::npos);
    const auto healed = TrustingClient()->Get(path);
    ASSERT_TRUE(healed);
    EXPECT_NE(healed->body.find(R"("code":"success")"), std::string::npos);
    EXPECT_EQ(TrustingClient()->Get("/serverlist?user=80001")->status, 200) << "other paths were never touched";
}

TEST_F(WebServicesTest, RefusesClientsThatTrustAnotherAuthorityOrAnotherName)
{
    // A complete set made the same way in another folder, so the client differs from a trusting
    // one only in its authority.
    TemporaryFolder other("pxr9-web-other");
    WebCertificateFiles otherFiles;
    std::string error;
    ASSERT_TRUE(EnsureWebCertificates(other.Path(), otherFiles, error)) << error;
    EXPECT_FALSE(Client(otherFiles.caFile.string())->Get("/serverlist?user=80001")) << "another authority";
    // A name the certificate does not carry, reached at the same address.
    auto wrongName = Client(m_services->Certificates().caFile.string(), "pxr9.invalid");
    // The name is mapped to the loopback address, so the connection itself is made and the
    // certificate's name is what fails.
    wrongName->set_hostname_addr_map({{"pxr9.invalid", "127.0.0.1"}});
    EXPECT_FALSE(wrongName->Get("/serverlist?user=80001")) << "another host name";
    // The counter-check: the server is up and answering, so the two failures above come from
    // verification.
    EXPECT_TRUE(TrustingClient()->Get("/serverlist?user=80001")) << "the trusted authority and name";
}

TEST(WebServicesPlain, ServesPlainHttpOnlyWhenAskedAndAVerifyingClientGetsNothing)
{
    TemporaryFolder folder("pxr9-web");
    WebServicesOptions options;
    options.dataFolder = folder.Path();
    options.plainHttp = true;
    WebServices services(options);
    std::string error;
    ASSERT_TRUE(services.Start(error)) << error;
    EXPECT_EQ(services.BaseUrl().rfind("http://", 0), 0u);
    // This client opens with a TLS handshake, which a plain HTTP port cannot complete, so it never
    // gets as far as a reply.
    httplib::SSLClient client("localhost", services.Port());
    client.set_ca_cert_path(services.Certificates().caFile.c_str());
    client.enable_server_certificate_verification(true);
    EXPECT_FALSE(client.Get("/serverlist?user=80001"));
}

// The smallest set of routes another module could bring. Its handler captures nothing, so it does
// not depend on this object once mounted.
class MountedRoutes final : public IWebRoutes
{
public:
    void Mount(httplib::Server& server) override
    {
        server.Get("/package/list", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("[]", "application/json");
        });
    }
};

TEST(WebServicesMount, ServesTheRoutesOfOtherModules)
{
    TemporaryFolder folder("pxr9-web");
    WebServicesOptions options;
    options.dataFolder = folder.Path();
    WebServices services(options);
    MountedRoutes routes;
    // Mounted before the start, so the route is there from the first request.
    services.Mount(routes);
    std::string error;
    ASSERT_TRUE(services.Start(error)) << error;
    httplib::SSLClient client("localhost", services.Port());
    client.set_ca_cert_path(services.Certificates().caFile.c_str());
    client.enable_server_certificate_verification(true);
    const auto reply = client.Get("/package/list");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->body, "[]");
}

} // namespace
} // namespace pxr9::sim

namespace pxr9::sim {
namespace {

// Every demo page the terminal's environments name is served, in each language section's
// language, with the broker's header band; the online service names the account it is given, as
// text; no other name is a page.
TEST_F(WebServicesTest, EveryDemoPageOfTheEnvironmentsIsServedInEachLanguage)
{
    const struct
    {
        const char* query;
        const char* lang;
    } languages[] = {{"", "zh-CN"}, {"?lang=zh-TW", "zh-TW"}, {"?lang=en", "en"}};
    // The names come from the page list itself, so a page added there is tested without a change
    // here.
    for (const std::string& name : WebDemoPages::Names()) {
        for (const auto& language : languages) {
            const auto page = TrustingClient()->Get("/pages/" + name + language.query);
            ASSERT_TRUE(page) << name;
            EXPECT_EQ(page->status, 200) << name << language.query;
            EXPECT_NE(page->body.find(std::string("<html lang=\"") + language.lang + "\""), std::string::npos)
                << name << language.query;
            EXPECT_NE(page->body.find("background: #1f3a60"), std::string::npos) << name;
        }
    }
    // The account arrives percent-encoded as 80001<b>. It must appear as text, with its brackets
    // escaped, or the page would take it for markup.
    const auto service = TrustingClient()->Get("/pages/service?lang=en&account=80001%3Cb%3E");
    ASSERT_TRUE(service);
    EXPECT_NE(service->body.find("Account: 80001&lt;b&gt;</p>"), std::string::npos) << service->body;
    EXPECT_EQ(TrustingClient()->Get("/pages/no-such-page")->status, 404);
    EXPECT_EQ(TrustingClient()->Get("/pages/news-instant.html")->status, 200) << "the news pages stay";
}

// The news, commentary, calendar and video pages are written in the language their "lang" query
// value names, with the title in it; every page, these and the demo pages, carries the band of its
// own path and language at the top of its body, and no two bands share a colour.
TEST_F(WebServicesTest, EveryPageIsWrittenInItsLanguageUnderTheBandOfItsPathAndLanguage)
{
    // The simplified and traditional titles differ in their characters, so a page that only
    // changed its language mark would fail.
    const struct
    {
        const char* query;
        const char* lang;
        const char* newsTitle;
    } languages[] = {{"", "zh-CN", "<h1>\u5373\u65F6\u65B0\u95FB</h1>"},
                     {"?lang=zh-TW", "zh-TW", "<h1>\u5373\u6642\u65B0\u805E</h1>"},
                     {"?lang=en", "en", "<h1>Instant news</h1>"}};
    // Demo pages are addressed by bare name, the news pages with ".html". The band's colour is
    // worked out from the path exactly as requested.
    std::vector<std::string> paths;
    for (const std::string& name : WebDemoPages::Names())
        paths.push_back("/pages/" + name);
    for (const char* name : {"news-instant", "news-comment", "news-comment-live", "calendar", "news-video"})
        paths.push_back(std::string("/pages/") + name + ".html");
    // A set keeps equal colours once, so any shared colour makes it smaller than the number of
    // paths times languages.
    std::set<std::string> colours;
    for (const std::string& path : paths) {
        for (const auto& language : languages) {
            const auto page = TrustingClient()->Get(path + language.query);
            ASSERT_TRUE(page) << path;
            EXPECT_EQ(page->status, 200) << path << language.query;
            EXPECT_NE(page->body.find(std::string("<html lang=\"") + language.lang + "\""), std::string::npos)
                << path << language.query;
            const std::string colour = PageMarkColour(path, language.lang);
            colours.insert(colour);
            const std::size_t band =
                page->body.find("<div id=\"page-mark\" style=\"height: 8px; background: " + colour + ";\"></div>");
            // "<body>" has 6 characters and a line break follows, so the band must start 7 further
            // on. If both searches fail, npos plus 7 wraps round to 6, so the check still fails.
            EXPECT_EQ(band, page->body.find("<body>") + 7) << path << language.query << "\n" << page->body;
        }
    }
    EXPECT_EQ(colours.size(), paths.size() * std::size(languages)) << "a colour shared by two pages";
    for (const auto& language : languages) {
        const auto news = TrustingClient()->Get(std::string("/pages/news-instant.html") + language.query);
        ASSERT_TRUE(news);
        EXPECT_NE(news->body.find(language.newsTitle), std::string::npos) << news->body;
        EXPECT_EQ(news->body.find("{{"), std::string::npos) << "every placeholder filled";
    }
    EXPECT_EQ(TrustingClient()->Get("/pages/trade-record.html")->status, 404) << "the template is no page";
}

// A text that is no page in a language (no language on its <html>, no body) gets no band and no
// line in the broker's log.
TEST(WebPageMarkText, OnlyAPageWithALanguageAndABodyIsMarked)
{
    // In turn: no language, no body, a language value that is never closed, and a text that is not
    // HTML.
    for (const std::string text :
         {"<html><body>x</body></html>", "<html lang=\"en\"><head></head></html>", "<html lang=\"en", "{\"json\":1}"}) {
        // MarkWebPage changes its argument in place, so it works on a copy and the original
        // remains to compare with.
        std::string page = text;
        EXPECT_EQ(MarkWebPage("/pages/x", page), "") << text;
        EXPECT_EQ(page, text);
    }
    std::string page = "<html lang=\"en\"><body><p>x</p></body></html>";
    // The returned text is the line for the log; an empty one, as above, means that nothing was
    // marked.
    EXPECT_EQ(MarkWebPage("/pages/x", page),
              "web page served: /pages/x lang=en mark=" + PageMarkColour("/pages/x", "en"));
    EXPECT_NE(PageMarkColour("/pages/x", "en"), PageMarkColour("/pages/x", "zh-CN"));
}

TEST(WebDemoPagesText, EscapesEveryMarkupCharacter)
{
    // The ampersands that escaping adds must not be escaped again: "<" becomes "&lt;", not
    // "&amp;lt;".
    EXPECT_EQ(EscapeHtml("<a href=\"x\" title='y'>&</a>"),
              "&lt;a href=&quot;x&quot; title=&#39;y&#39;&gt;&amp;&lt;/a&gt;");
    EXPECT_EQ(WebDemoPages::Page("no-such-page", {}), "");
}

} // namespace
} // namespace pxr9::sim
