// The login logic against the broker's web services over verified TLS (the broker's own test CA):
// the parameter encryption the centre decrypts, the phone-account query, the login by phone and the
// bind, each fault mode of the centre, a server list fetched and stored, and refused connections to
// a server of another authority or without TLS.

#include "login/CentreRequest.h"
#include "login/LoginLogic.h"
#include "login/QrLoginClient.h"
#include "login/ServerListReply.h"
#include "login/SwitchAnswers.h"
#include "testsupport/RecordingWindow.h"

#include "foundation/HttpTrust.h"
#include "foundation/WebCall.h"
#include "platform/core/Messages.h"
#include "testsupport/TempProgramFolder.h"
#include "testsupport/TemporaryFolder.h"
#include "sim/lib/WebServices.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <utility>

namespace pxr9::login {
namespace {

using core::testing::TemporaryFolder;
using testing::RecordingWindow;

// The centre and the login logic are both given this key; the two have to agree for signed
// requests to be accepted.
constexpr const char* kSignKey = "tst123";
// Bytes of one encrypted piece. The decoded parameter is a whole number of them: 118 bytes of text
// make two pieces and so 256 bytes.
constexpr std::size_t kCipherBlock = 128;

// The Base64 text of an encrypted parameter, its URL encoding undone.
std::string UrlDecoded(const std::string& encoded)
{
    std::string decoded;
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        if (encoded[i] == '%') {
            // For "%2B" the two digits give 43, which is '+'. The index moves on by 2 here and by
            // 1 in the loop. Each '%' needs two hex digits after it, or std::stoi throws. A bare
            // '+' is left alone, since it is a Base64 character and not a space here.
            decoded += static_cast<char>(std::stoi(encoded.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            decoded += encoded[i];
        }
    }
    return decoded;
}

class LoginEndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        sim::WebServicesOptions options;
        options.dataFolder = m_data.Path();
        options.accounts.signKey = kSignKey;
        // Longer than the 800 ms the login logic waits (see Settings), so a Slow fault always ends
        // in a time-out. Raising that time-out past 1500 ms would turn those cases into successes.
        options.slowDelay = std::chrono::milliseconds(1500);
        m_services = std::make_unique<sim::WebServices>(options);
        // The server list test at the end expects the 18001 of the first list in the stored file.
        m_services->SetServerLists({{"127.0.0.1", 18001}}, {{"127.0.0.1", 18003}});
        std::string error;
        ASSERT_TRUE(m_services->Start(error)) << error;
        foundation::SetHttpCaFile(m_services->Certificates().caFile.string());
        // Built after the start because Settings reads the port and the key file from the running
        // services.
        m_logic = std::make_unique<CLoginLogic>(Settings());
    }
    void TearDown() override
    {
        // The logic is ended here and not left to the member destructors: m_window is declared
        // after it and would be destroyed first, while the logic could still have a result to post
        // to it.
        m_logic.reset();
        foundation::SetHttpCaFile({});
    }

    [[nodiscard]] LoginLogicSettings Settings() const
    {
        LoginLogicSettings settings;
        const std::string base = "https://localhost:" + std::to_string(m_services->Port());
        settings.queryUrl = base + "/open";
        settings.signKey = kSignKey;
        settings.centre.centreUrl = base;
        settings.centre.loginName = "pxr9";
        // The client side gets only the public key; the private one is used by the decryptor that
        // plays the centre's part in the tests.
        settings.centre.keyFile = m_services->CentreKeys().publicKeyFile.string();
        settings.timeout = std::chrono::milliseconds(800);
        return settings;
    }

    TemporaryFolder m_data{"pxr9-login-e2e"};
    std::unique_ptr<sim::WebServices> m_services;
    std::unique_ptr<CLoginLogic> m_logic;
    RecordingWindow m_window;
};

TEST_F(LoginEndToEnd, CentreDecryptsParametersOfOneToTwentyThreePiecesAndLongerOnesAreRefused)
{
    const sim::CentreDecryptor decryptor(m_services->CentreKeys().privateKeyFile);
    const std::string keyFile = m_services->CentreKeys().publicKeyFile.string();
    // The edges of the cutting: a single byte, the longest text of one piece, the first length
    // that needs two, and the longest text allowed.
    for (const std::size_t length : {std::size_t{1}, std::size_t{117}, std::size_t{118}, kCentreParamLimit}) {
        const std::string text(length, 'a');
        const std::optional<std::string> encrypted = EncryptCentreParam(text, keyFile);
        ASSERT_TRUE(encrypted) << length;
        std::string plain;
        // One call decrypts the whole parameter, however many pieces it has, as the centre would.
        ASSERT_TRUE(decryptor.Decrypt(UrlDecoded(*encrypted), plain)) << length;
        EXPECT_EQ(plain, text) << length;
    }
    EXPECT_FALSE(EncryptCentreParam(std::string(kCentreParamLimit + 1, 'a'), keyFile)) << "past the limit";
    EXPECT_FALSE(EncryptCentreParam("", keyFile)) << "empty";
    EXPECT_FALSE(EncryptCentreParam("abc", keyFile + ".missing")) << "no key file";
    CentreRequest request = Settings().centre;
    // With a key file that cannot be read the request ends with its own result code, so the caller
    // can tell a local failure from one of the centre.
    request.keyFile += ".missing";
    EXPECT_EQ(PostCentreParam(request, "mobileNo=1").result, kCentreEncryptFailed);
}

// The text is cut into the fewest pieces of at most 117 bytes, all as long as the first (n divided
// by the pieces, rounded up) but the last, which takes the rest; each piece is one RSA block.
TEST_F(LoginEndToEnd, CentreParametersAreCutIntoTheFewestPiecesOfNearlyEqualLength)
{
    const sim::CentreDecryptor decryptor(m_services->CentreKeys().privateKeyFile);
    const std::string keyFile = m_services->CentreKeys().publicKeyFile.string();
    struct Case
    {
        std::size_t length;
        std::vector<std::size_t> pieces;
    };
    // For 235 bytes two pieces of 117 hold only 234, so three are needed. 235 / 3 rounded up is
    // 79, and the last piece takes the remaining 77. For 300 the division is even. The limit is 23
    // full pieces, 23 * 117 = 2691 bytes.
    const Case cases[] = {
        {1, {1}},
        {117, {117}},
        {118, {59, 59}},
        {235, {79, 79, 77}},
        {250, {84, 84, 82}},
        {300, {100, 100, 100}},
        {kCentreParamLimit, std::vector<std::size_t>(23, 117)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        std::string text;
        // A running alphabet instead of one repeated letter, so that the joined text can show
        // bytes that were lost or misplaced.
        for (std::size_t i = 0; i < c.length; ++i)
            text += static_cast<char>('a' + i % 26);
        const std::optional<std::string> encrypted = EncryptCentreParam(text, keyFile);
        ASSERT_TRUE(encrypted);
        const std::string blocks = Base64DecodeString(UrlDecoded(*encrypted));
        // Checked before the slicing, which assumes whole blocks.
        ASSERT_EQ(blocks.size() % kCipherBlock, 0u);
        std::vector<std::size_t> pieces;
        std::string joined;
        for (std::size_t offset = 0; offset < blocks.size(); offset += kCipherBlock) {
            std::string piece;
            // Each block is encoded again as a parameter of its own, so the decryptor returns just
            // that piece and its length can be compared.
            ASSERT_TRUE(decryptor.Decrypt(UrlDecoded(EncodeCipherParam(blocks.substr(offset, kCipherBlock))), piece))
                << offset;
            pieces.push_back(piece.size());
            joined += piece;
        }
        EXPECT_EQ(pieces, c.pieces);
        EXPECT_EQ(joined, text);
    }
}

TEST_F(LoginEndToEnd, PhoneAccountQueryDeliversZeroOneOrManyAccounts)
{
    // This query takes no window handle, unlike the other calls, so the window has to be set
    // beforehand for the message to arrive.
    m_logic->SetLoginWindow(m_window.Handle());
    // Each account ends with a '|', the last one included; a phone without accounts gives an empty
    // text, which still counts as an answer and is posted.
    const std::pair<const wchar_t*, const char*> cases[] = {
        {L"13800000000", ""}, {L"13800000001", "90001|"}, {L"13800000002", "90001|80001|80002|"}};
    for (const auto& [phone, accounts] : cases) {
        m_logic->StartQueryMultiAccountByPhone(phone, 9);
        const auto posted = m_window.WaitFor<std::string>(WM_PHONE_ACCOUNTS);
        ASSERT_TRUE(posted) << accounts;
        EXPECT_EQ(*posted, accounts);
        // The answer is also kept under its phone number, so it can be read again without another
        // query.
        EXPECT_EQ(m_logic->GetPhoneAccounts(phone), accounts);
    }
}

TEST_F(LoginEndToEnd, LoginByPhoneDecidesOnTheCentresCustomerRecord)
{
    struct Case
    {
        const wchar_t* phone;
        const wchar_t* password;
        int status;
        const char* account;
    };
    // Only status 16 comes with an account. The second phone has several accounts and logs in with
    // 90001. The last one gives its correct password but gets no account: the switch test below
    // finds only the demo account 80002 for it.
    const Case cases[] = {
        {L"13800000001", L"888888", 16, "90001"},
        {L"13800000001", L"wrong", 2048, ""},
        {L"13800000002", L"888888", 16, "90001"},
        {L"13800000003", L"123456", 512, ""},
    };
    for (const Case& c : cases) {
        m_logic->LoginByPhone(c.phone, c.password, m_window.Handle());
        const auto result = m_window.WaitFor<LoginByPhoneResult>(WM_LOGIN_RESULT);
        ASSERT_TRUE(result);
        // The lookup itself succeeds in every case, a wrong password included; the decision is in
        // the status.
        EXPECT_EQ(result->lookupResult, 0);
        EXPECT_EQ(result->status, c.status) << CString(c.phone).ToUtf8();
        EXPECT_EQ(result->account, c.account) << CString(c.phone).ToUtf8();
    }
}

TEST_F(LoginEndToEnd, BindAnswersForTheRequestedAccount)
{
    // The flag chooses the message: false is answered with WM_BIND_DEMO_RESULT, true with
    // WM_BIND_REAL_RESULT.
    m_logic->StartBindCustomer(L"80002", L"123456", false, m_window.Handle());
    // Starts at a value the success case does not expect, so that the 0 below must have come with
    // the message.
    WPARAM parsed = 99;
    auto bound = m_window.WaitFor<BindCustomerResult>(WM_BIND_DEMO_RESULT, &parsed);
    ASSERT_TRUE(bound);
    EXPECT_EQ(parsed, 0u);
    EXPECT_EQ(bound->status, 0);
    EXPECT_EQ(bound->customerNumber, "80002");
    EXPECT_FALSE(bound->real);

    m_logic->StartBindCustomer(L"90001", L"wrong", true, m_window.Handle());
    auto refused = m_window.WaitFor<BindCustomerResult>(WM_BIND_REAL_RESULT, &parsed);
    ASSERT_TRUE(refused);
    // WPARAM is unsigned, so the negative code has to be cast back to int before it can be
    // compared.
    EXPECT_EQ(static_cast<int>(parsed), -5);
    EXPECT_EQ(refused->status, -1);
    EXPECT_EQ(refused->errorCode, "RA0003");
}

TEST_F(LoginEndToEnd, TheSwitchsLookupsAnswerWithTheAccountToSwitchTo)
{
    struct Case
    {
        const wchar_t* phone;
        const wchar_t* password;
        int mode;
        int status;
        const char* account;
        bool match;
        int requestResult;
    };
    // The second phone holds one real and two demo accounts: the switch to demo gives 80001, the
    // first demo one, and the switch to real gives 90001. The third has no real account and gets
    // its own phone number back with status 1. The last digit 9 is a phone whose lookup fails,
    // which shows in requestResult and not in the status.
    const Case cases[] = {
        {L"13800000002", L"888888", kSwitchRealToDemoMode, 3, "80001", true, 0},
        {L"13800000003", L"123456", kSwitchRealToDemoMode, 3, "80002", true, 0},
        {L"13800000000", L"123456", kSwitchRealToDemoMode, 1, "", false, 0},
        {L"13800000002", L"888888", kSwitchDemoToRealMode, 4, "90001", false, 0},
        {L"13800000003", L"123456", kSwitchDemoToRealMode, 1, "13800000003", false, 0},
        {L"13800000009", L"123456", kSwitchDemoToRealMode, 1, "", false, kLookupResultNotOk},
        {L"13800000002", L"888888", kCustomerListAgreedMode, 0, "90001", false, 0},
        {L"13800000003", L"123456", kCustomerListMode, 1, "13800000003", false, 0},
    };
    for (const Case& c : cases) {
        const std::string name = CString(c.phone).ToUtf8() + " mode " + std::to_string(c.mode);
        m_logic->StartGetCustomerByMobile(c.phone, c.password, c.mode, m_window.Handle());
        WPARAM mode = 0;
        // The mode travels with the reply as WPARAM, so the receiver knows which question is being
        // answered and which answer to build.
        const auto reply = m_window.WaitFor<CustomerLookupReply>(WM_CUSTOMER_LOOKUP_RESULT, &mode);
        ASSERT_TRUE(reply) << name;
        EXPECT_EQ(static_cast<int>(mode), c.mode) << name;
        // The same kind of reply feeds all three builders; both customer-list modes share the last
        // one.
        const SwitchAnswer answer = c.mode == kSwitchRealToDemoMode   ? BuildRealToDemoAnswer(*reply)
                                    : c.mode == kSwitchDemoToRealMode ? BuildDemoToRealAnswer(*reply, "888888")
                                                                      : BuildCustomerListAnswer(*reply, "888888");
        EXPECT_EQ(answer.requestResult, c.requestResult) << name;
        EXPECT_EQ(answer.status, c.status) << name;
        EXPECT_EQ(answer.account, c.account) << name;
        // Only the switch to demo is checked for a password match, so the false in the other rows
        // is a filler.
        if (c.mode == kSwitchRealToDemoMode) {
            EXPECT_EQ(answer.matchPassword, c.match) << name;
        }
        EXPECT_EQ(answer.agreed, c.mode == kCustomerListAgreedMode ? 1 : 0) << name;
    }
}

TEST_F(LoginEndToEnd, EachFaultOfTheCentreEndsInAClearFailure)
{
    struct Case
    {
        sim::WebFault fault;
        int result; // of the lookup; 0 means "any transfer failure"
    };
    // An HTTP error is passed on as its status, 500. 28 is libcurl's code for a time-out. An empty
    // body and a body that is not JSON count as the same failure. A dropped connection can end in
    // different libcurl codes, so only a positive value is asked for.
    const Case cases[] = {
        {sim::WebFault::ServerError, 500},        {sim::WebFault::EmptyBody, kLookupNotJson},
        {sim::WebFault::NotJson, kLookupNotJson}, {sim::WebFault::Slow, 28},
        {sim::WebFault::DropConnection, 0},
    };
    for (const Case& c : cases) {
        m_services->Server().SetFault("/invokeApi/invoke", c.fault);
        m_logic->LoginByPhone(L"13800000001", L"888888", m_window.Handle());
        const auto result = m_window.WaitFor<LoginByPhoneResult>(WM_LOGIN_RESULT);
        ASSERT_TRUE(result) << static_cast<int>(c.fault);
        if (c.result != 0)
            EXPECT_EQ(result->lookupResult, c.result) << static_cast<int>(c.fault);
        else
            EXPECT_GT(result->lookupResult, 0) << static_cast<int>(c.fault);
        // Text is expected only where the transfer or the HTTP status failed; with an unreadable
        // body the transfer itself went well and the text stays empty.
        EXPECT_EQ(result->transportErrorText.empty(), c.result == kLookupNotJson) << static_cast<int>(c.fault);
        EXPECT_NE(result->status, 16) << "a failure never logs in";
        EXPECT_TRUE(result->account.empty());
    }
    m_services->Server().ClearFaults();
}

TEST_F(LoginEndToEnd, ConfigCenterSignOnIsAcceptedForTheRightPasswordOnly)
{
    const std::string base = "https://localhost:" + std::to_string(m_services->Port());
    const std::string keyFile = m_services->CentreKeys().publicKeyFile.string();
    // The answer names the account's customer's phone; the standard real account that several
    // test phones share names the phone that holds them all.
    for (const auto& [account, phone] : {std::pair{"90001", "13800000002"}, std::pair{"60000001", "13800000005"}}) {
        const foundation::WebCallResult accepted =
            foundation::WebCall(ConfigCenterLoginUrl(base, "pxr9", keyFile, account, "888888", true, 1, 1));
        ASSERT_TRUE(accepted.Ok()) << accepted.FailureCode();
        EXPECT_NE(accepted.body.find(R"("code":"success")"), std::string::npos);
        EXPECT_NE(accepted.body.find(std::string(R"("mobilePhone":")") + phone + "\""), std::string::npos)
            << accepted.body;
    }
    // The wrong password contains '&', which would end the parameter in a bare query string. The
    // refusal is in the body and the transfer still counts as Ok, so callers have to read the code
    // and not just the transfer's result.
    const foundation::WebCallResult refused =
        foundation::WebCall(ConfigCenterLoginUrl(base, "pxr9", keyFile, "90001", "88888&8", true, 1, 1));
    ASSERT_TRUE(refused.Ok());
    EXPECT_NE(refused.body.find(R"("code":"fail")"), std::string::npos);
    // 3000 characters exceed the 2691 bytes that can be encrypted, so no URL is built at all
    // instead of one with a cut account.
    EXPECT_TRUE(ConfigCenterLoginUrl(base, "pxr9", keyFile, std::string(3000, '9'), "p", true, 1, 1).empty());
}

TEST_F(LoginEndToEnd, TheSwitchsSignOnPostsTheCentresAnswerOrAFailure)
{
    // The caller names the message, and the last argument of the call comes back as WPARAM. A
    // different kind in the later requests keeps their answers apart from the first one.
    constexpr UINT kSignOnDone = WM_USER + 7702;
    const std::string base = "https://localhost:" + std::to_string(m_services->Port());
    const std::string keyFile = m_services->CentreKeys().publicKeyFile.string();
    m_logic->StartConfigCenterLogin(ConfigCenterLoginUrl(base, "pxr9", keyFile, "90001", "888888", true, 9, 1),
                                    m_window.Handle(), kSignOnDone, 1);
    WPARAM kind = 0;
    const auto accepted = m_window.WaitFor<ConfigCenterReply>(kSignOnDone, &kind);
    ASSERT_TRUE(accepted);
    EXPECT_EQ(kind, 1u);
    EXPECT_EQ(accepted->status, 200);
    EXPECT_NE(accepted->body.find(R"("mobilePhone":"13800000002")"), std::string::npos);

    // A server error and a transfer past the time-out both end in status 0 with no answer.
    for (const sim::WebFault fault : {sim::WebFault::ServerError, sim::WebFault::Slow}) {
        m_services->Server().SetFault("/loginApi", fault);
        m_logic->StartConfigCenterLogin(ConfigCenterLoginUrl(base, "pxr9", keyFile, "90001", "888888", false, 9, 1),
                                        m_window.Handle(), kSignOnDone, 2);
        const auto failed = m_window.WaitFor<ConfigCenterReply>(kSignOnDone, &kind);
        ASSERT_TRUE(failed);
        EXPECT_EQ(kind, 2u);
        // Unlike the lookup, which reports 500 or 28, the sign-on does not say why it failed.
        EXPECT_EQ(failed->status, 0);
        EXPECT_TRUE(failed->body.empty());
    }
    // An empty answer still completes the transfer.
    m_services->Server().SetFault("/loginApi", sim::WebFault::EmptyBody);
    m_logic->StartConfigCenterLogin(ConfigCenterLoginUrl(base, "pxr9", keyFile, "90001", "888888", true, 9, 1),
                                    m_window.Handle(), kSignOnDone, 4);
    const auto empty = m_window.WaitFor<ConfigCenterReply>(kSignOnDone, &kind);
    ASSERT_TRUE(empty);
    EXPECT_EQ(kind, 4u);
    // The status alone separates this case from a failure, since the body is empty in both.
    EXPECT_EQ(empty->status, 200);
    EXPECT_TRUE(empty->body.empty());
    m_services->Server().ClearFaults();
}

TEST_F(LoginEndToEnd, ServerListFetchedOverTlsBecomesTheUsersListFile)
{
    // Puts a temporary program folder in place for this test, so the list file is written there.
    core::testing::TempProgramFolder program("pxr9-login-e2e-app");
    const foundation::WebCallResult call =
        foundation::WebCall("https://localhost:" + std::to_string(m_services->Port()) + "/serverlist?user=80001");
    ASSERT_TRUE(call.Ok()) << call.FailureCode();
    // In the UserOwn mode the list goes into the folder named after the user, hence config/80001
    // below.
    ASSERT_EQ(ParseServerListReply(call.body, ServerListMode::UserOwn, L"80001", 1), kServerListStored);
    EXPECT_NE(program.Read("config/80001/qksvr.ini").find("host1=127.0.0.1\r\nport1=18001"), std::string::npos);
}

TEST_F(LoginEndToEnd, AServerOfAnotherAuthorityOrNameIsRefused)
{
    TemporaryFolder other("pxr9-login-e2e-other");
    sim::WebCertificateFiles otherFiles;
    std::string error;
    // Makes a second authority that did not sign the running server's certificate.
    ASSERT_TRUE(sim::EnsureWebCertificates(other.Path(), otherFiles, error)) << error;
    const std::string port = std::to_string(m_services->Port());
    // libcurl names a failed verification in the handshake 35 or 60, by TLS version.
    const auto refused = [](int transport) {
        return transport == CURLE_PEER_FAILED_VERIFICATION || transport == CURLE_SSL_CONNECT_ERROR;
    };
    // The CA file is swapped while the server keeps running, and the next call already uses the
    // new one.
    foundation::SetHttpCaFile(otherFiles.caFile.string());
    EXPECT_PRED1(refused, foundation::WebCall("https://localhost:" + port + "/serverlist?user=80001").transport);
    foundation::SetHttpCaFile(m_services->Certificates().caFile.string());
    // libcurl sends every *.localhost name to the loopback; the certificate does not carry this one.
    EXPECT_PRED1(refused, foundation::WebCall("https://pxr9.localhost:" + port + "/serverlist?user=80001").transport);
    // With the right authority and the right name the same request succeeds, which shows that the
    // two refusals came from the verification and not from a server that was down.
    EXPECT_TRUE(foundation::WebCall("https://localhost:" + port + "/serverlist?user=80001").Ok());
}

} // namespace
} // namespace pxr9::login
