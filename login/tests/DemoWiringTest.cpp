// The demo run's account services as shipped: company 1's settings name the local broker's web
// port for the config centre, the phone web service and the live-account page; the centre's key is
// <company folder>/<LoginName>.pem, where pxr9-sim copies its public key; the configured authority
// is the one pxr9-sim makes; every address goes through the domain service. The broker runs as its
// own program on free ports, so the domain service takes the shipped port to the one it listens on.

#include "login/DomainService.h"
#include "login/LoginLogic.h"
#include "login/SwitchAnswers.h"
#include "testsupport/RecordingWindow.h"

#include "foundation/ClientConfig.h"
#include "foundation/Config.h"
#include "foundation/DomainServiceLink.h"
#include "foundation/HttpTrust.h"
#include "foundation/HttpTrustSetting.h"
#include "foundation/IniValue.h"
#include "foundation/WebCall.h"
#include "platform/core/Profile.h"
#include "testsupport/ConfigSandbox.h"
#include "sim/lib/SimProcess.h"
#include "sim/lib/WebCentreKeys.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace pxr9::login {
namespace {

constexpr UINT kNewDemoDone = WM_USER + 77;
// The web port the shipped settings name.
constexpr const wchar_t* kShippedWebHost = L"localhost:18443";
constexpr const wchar_t* kShippedWebHostUrl = L"https://localhost:18443";

class DemoWiring : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe").parent_path();
        for (const char* folder : {"config", "company", "stashbook"})
            std::filesystem::copy(program / folder, m_app.PathOf(folder).ToUtf8(),
                                  std::filesystem::copy_options::recursive |
                                      std::filesystem::copy_options::overwrite_existing);
        m_loginName =
            foundation::ReadIniString(m_app.PathOf("company/1/config/qkclt.ini"), L"PhoneAccount", L"LoginName");
        ASSERT_FALSE(m_loginName.IsEmpty());
        std::string error;
        m_broker = sim::SimProcess::Start((program / "pxr9-sim").string(),
                                          {"--feed-port", "0", "--trade-port", "0", "--market-port", "0", "--web-port",
                                           "0", "--data-dir", m_app.PathOf("sim-data").ToUtf8(), "--centre-key-copy",
                                           m_app.PathOf("company/1/" + m_loginName.ToUtf8() + ".pem").ToUtf8()},
                                          error);
        ASSERT_NE(m_broker, nullptr) << error;
        ASSERT_NE(m_broker->Port("web"), 0);
        ASSERT_TRUE(foundation::testing::ConfigSandbox::Config().Init());
        ASSERT_TRUE(foundation::ApplyConfiguredHttpTrust()) << "the shipped settings trust sim-data/ca.pem";

        DomainServiceSettings domain;
        domain.sourceDomain = kShippedWebHost;
        domain.selectedDomain = CString(("localhost:" + std::to_string(m_broker->Port("web"))).c_str());
        m_domain = std::make_unique<DomainService>(domain);
        LoginLogicSettings settings = LoginLogicSettings::FromConfig();
        settings.domain = m_domain.get();
        settings.timeout = std::chrono::milliseconds(5000);
        m_logic = std::make_unique<CLoginLogic>(settings);
    }
    void TearDown() override
    {
        m_logic.reset();
        foundation::SetHttpCaFile({});
    }

    foundation::testing::ConfigSandbox m_app;
    CString m_loginName;
    std::unique_ptr<sim::SimProcess> m_broker;
    std::unique_ptr<DomainService> m_domain;
    std::unique_ptr<CLoginLogic> m_logic;
    testing::RecordingWindow m_window;
};

TEST_F(DemoWiring, ShippedAddressesAndKeyReachTheBrokersAccountServicesOverVerifiedTls)
{
    const LoginLogicSettings& settings = m_logic->Settings();
    EXPECT_EQ(settings.centre.centreUrl, "https://localhost:18443");
    EXPECT_EQ(settings.phoneWebUrl.rfind("https://localhost:18443/", 0), 0u) << settings.phoneWebUrl;
    EXPECT_EQ(settings.centre.keyFile, m_app.PathOf("company/1/" + m_loginName.ToUtf8() + ".pem").ToUtf8());
    EXPECT_TRUE(std::filesystem::exists(settings.centre.keyFile)) << "pxr9-sim copied its public key";

    // The config centre decrypts what the terminal encrypted with the copied key.
    m_logic->StartGetCustomerByMobile(L"13800000002", L"888888", kSwitchRealToDemoMode, m_window.Handle());
    const auto lookup = m_window.WaitFor<CustomerLookupReply>(WM_CUSTOMER_LOOKUP_RESULT);
    ASSERT_TRUE(lookup);
    EXPECT_EQ(lookup->transport, 0);
    const SwitchAnswer answer = BuildRealToDemoAnswer(*lookup);
    EXPECT_EQ(answer.requestResult, 0);
    EXPECT_EQ(answer.status, 3);
    EXPECT_EQ(answer.account, "80001");

    // The phone web service opens a demo account for the company's customer.
    m_logic->SetLoginInfo(L"13800000001", L"90001", L"888888", 0, 1);
    m_logic->StartNewDemoAccount(L"uuid-1-1", L"90001", L"8613800000001", 1, m_window.Handle(), kNewDemoDone);
    const auto demo = m_window.WaitFor<NewDemoResult>(kNewDemoDone);
    ASSERT_TRUE(demo);
    EXPECT_EQ(demo->status, 0) << demo->errorMessage;
    EXPECT_FALSE(demo->demoAccount.empty());

    // The live-account page a demo customer without a real account is sent to.
    const CString addInfo = CClientConfig::GetInstance()->GetAddInfoUrl();
    EXPECT_EQ(addInfo.Left(24), CString(L"https://localhost:18443/"));
    const foundation::WebCallResult page = foundation::WebCall(m_domain->RewriteUrl(addInfo).ToUtf8());
    ASSERT_TRUE(page.Ok()) << page.FailureCode();
    EXPECT_NE(page.body.find("live account"), std::string::npos);
}

// A trader who logged in by account number (no phone) switches from real to demo: the lookup of the
// customer keeps the customer's phone as the login's, so the phone web service opens the demo
// account for that customer (it refuses a request whose phone is not the customer's).
TEST_F(DemoWiring, ALookupAfterALoginByAccountNumberKeepsThePhoneTheNewDemoAccountNeeds)
{
    m_logic->SetLoginInfo(CString(), L"90001", L"888888", 1, 0);
    m_logic->StartGetCustomerByMobile(L"13800000001", L"888888", kSwitchRealToDemoMode, m_window.Handle());
    const auto lookup = m_window.WaitFor<CustomerLookupReply>(WM_CUSTOMER_LOOKUP_RESULT);
    ASSERT_TRUE(lookup);
    const SwitchAnswer answer = BuildRealToDemoAnswer(*lookup);
    ASSERT_EQ(answer.requestResult, 0);
    ASSERT_EQ(answer.status, 1) << "the customer has no demo account yet";
    EXPECT_EQ(m_logic->GetPhoneNo(), CString(L"13800000001"));
    EXPECT_EQ(m_logic->GetAccount(), CString(L"90001")) << "the account of the login stays";

    m_logic->StartNewDemoAccount(CString(answer.uuid), L"90001", L"13800000001", 1, m_window.Handle(), kNewDemoDone);
    const auto demo = m_window.WaitFor<NewDemoResult>(kNewDemoDone);
    ASSERT_TRUE(demo);
    EXPECT_EQ(demo->status, 0) << demo->errorMessage;
    EXPECT_FALSE(demo->demoAccount.empty());
}

// A company whose settings name no API login name keeps the centre's key in "public.pem" of its
// folder: the centre's requests are encrypted with it and answered.
TEST_F(DemoWiring, WithoutALoginNameTheCentresKeyIsTheCompanysPublicPem)
{
    const CString clientIni = m_app.PathOf("company/1/config/qkclt.ini");
    ASSERT_TRUE(WritePrivateProfileString(L"PhoneAccount", L"LoginName", L"", clientIni));
    std::filesystem::rename(m_app.PathOf("company/1/" + m_loginName.ToUtf8() + ".pem").ToUtf8(),
                            m_app.PathOf("company/1/public.pem").ToUtf8());
    LoginLogicSettings settings = LoginLogicSettings::FromConfig();
    EXPECT_TRUE(settings.centre.loginName.empty());
    EXPECT_EQ(settings.centre.keyFile, m_app.PathOf("company/1/public.pem").ToUtf8());
    settings.domain = m_domain.get();
    settings.timeout = std::chrono::milliseconds(5000);
    CLoginLogic logic(settings);
    logic.StartGetCustomerByMobile(L"13800000002", L"888888", kSwitchRealToDemoMode, m_window.Handle());
    const auto lookup = m_window.WaitFor<CustomerLookupReply>(WM_CUSTOMER_LOOKUP_RESULT);
    ASSERT_TRUE(lookup);
    EXPECT_EQ(lookup->transport, 0);
    EXPECT_EQ(lookup->result, 0) << "the centre decrypted the request";
    EXPECT_EQ(BuildRealToDemoAnswer(*lookup).account, "80001");
}

TEST_F(DemoWiring, WithoutTheRewriteTheShippedPortIsAskedAndAnotherKeyIsRefused)
{
    // The same logic without the domain service asks the shipped port, where this broker is not
    // (nothing listens there, or another broker whose key pair is not this one's).
    LoginLogicSettings unrewritten = m_logic->Settings();
    unrewritten.domain = nullptr;
    unrewritten.timeout = std::chrono::milliseconds(2000);
    CLoginLogic direct(unrewritten);
    direct.StartGetCustomerByMobile(L"13800000002", L"888888", kSwitchRealToDemoMode, m_window.Handle());
    const auto missed = m_window.WaitFor<CustomerLookupReply>(WM_CUSTOMER_LOOKUP_RESULT);
    ASSERT_TRUE(missed);
    EXPECT_NE(missed->result, 0);

    // The public key of another pair in the company folder: the centre cannot decrypt and refuses.
    sim::CentreKeyFiles other;
    std::string error;
    ASSERT_TRUE(sim::EnsureCentreKeyPair(m_app.PathOf("other-pair").ToUtf8(), other, error)) << error;
    LoginLogicSettings otherKey = m_logic->Settings();
    otherKey.centre.keyFile = other.publicKeyFile.string();
    CLoginLogic wrong(otherKey);
    wrong.StartGetCustomerByMobile(L"13800000002", L"888888", kSwitchRealToDemoMode, m_window.Handle());
    const auto refused = m_window.WaitFor<CustomerLookupReply>(WM_CUSTOMER_LOOKUP_RESULT);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->transport, 0) << "the centre answered";
    EXPECT_NE(refused->result, 0);
    EXPECT_EQ(BuildRealToDemoAnswer(*refused).status, 1);
}

TEST_F(DemoWiring, ConfiguredPagesOpenUnderTheSelectedDomainThroughOnePath)
{
    // The shipped pages name the local broker's web host; the domain service moves them.
    DomainServiceSettings settings;
    settings.sourceDomain = kShippedWebHostUrl;
    settings.selectedDomain = L"https://pages.example";
    DomainService domain(settings);
    const CString configured = CClientConfig::GetInstance()->GetWebUrl(1);
    const int host = CString(kShippedWebHostUrl).GetLength();
    ASSERT_EQ(configured.Left(host), CString(kShippedWebHostUrl)) << configured.ToUtf8();
    EXPECT_EQ(domain.GetPageUrl(1).ToUtf8(), "https://pages.example" + configured.Mid(host).ToUtf8());
    EXPECT_EQ(domain.GetPageUrl(22), CString()) << "no page of that id";

    // Every caller asks the configuration's domain service; without one the page stays as configured.
    CConfig* config = CConfig::GetInstance();
    const foundation::ConfigLinks saved = config->GetLinks();
    foundation::ConfigLinks links = saved;
    links.domainService = &domain;
    config->SetLinks(links);
    EXPECT_EQ(foundation::ConfiguredPageUrl(1), domain.GetPageUrl(1));
    links.domainService = nullptr;
    config->SetLinks(links);
    EXPECT_EQ(foundation::ConfiguredPageUrl(1), configured);
    config->SetLinks(saved);
}

} // namespace
} // namespace pxr9::login
