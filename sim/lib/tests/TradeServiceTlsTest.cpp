// The gateway session over TLS to the broker's trade service: the server's certificate is checked
// against the trusted CA file and against the host name the session connects to.

#include "sim/lib/tests/TradeServiceFixture.h"

#include "outside/qkconnect/QkConSessionHandler.h"
#include "testsupport/TestCertificates.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace pxr9::sim::testing {
namespace {

using qkconnect::testing::TestCertificates;

// Runs a gateway session over TLS against a trade service started with a generated certificate.
// The derived fixtures differ only in how that certificate names its host, which they pass to the
// constructor; SetUp then starts the service with its files. Each test calls ConnectWithTls, which
// turns the recorded session events into one error code to compare.
class TradeServiceTlsBase : public TradeServiceFixture
{
protected:
    explicit TradeServiceTlsBase(TestCertificates::Naming naming) : m_certificates(naming) {}

    void SetUp() override
    {
        TradeServiceOptions options = DefaultOptions();
        options.tlsCertificateFile = m_certificates.ServerCertificateFile();
        options.tlsKeyFile = m_certificates.ServerKeyFile();
        StartService(std::move(options));
    }

    // Connects the trade channel with TLS; the error code reported, or 0 when connected.
    int ConnectWithTls(const std::string& caFile, const wchar_t* host)
    {
        // Marks where this attempt's events begin, so a later call in the same test can't take an
        // earlier attempt's outcome or error for its own.
        const std::size_t before = m_recorder.EventCount();
        m_session->SetSSL(0, 1, CString(caFile));
        Connect(0, host);
        EXPECT_TRUE(m_recorder.WaitForEvent(
            [](const SessionEvent& event) {
                return event.kind == SessionEventKind::Connected || event.kind == SessionEventKind::ConnectFailed;
            },
            before));
        const std::vector<SessionEvent> events = m_recorder.Events();
        // Only the first error since the mark counts. It must be recorded by the time the outcome
        // event is, because the list was copied just after that wait.
        const auto error =
            std::find_if(events.begin() + static_cast<std::ptrdiff_t>(before), events.end(),
                         [](const SessionEvent& event) { return event.kind == SessionEventKind::Error; });
        return error == events.end() ? 0 : error->code;
    }

    TestCertificates m_certificates;
};

class TradeServiceTls : public TradeServiceTlsBase
{
protected:
    TradeServiceTls() : TradeServiceTlsBase(TestCertificates::Naming::SubjectAltName) {}
};

// The server's certificate names "localhost" only in its subject's common name.
class TradeServiceTlsCommonNameOnly : public TradeServiceTlsBase
{
protected:
    TradeServiceTlsCommonNameOnly() : TradeServiceTlsBase(TestCertificates::Naming::CommonNameOnly) {}
};

TEST_F(TradeServiceTls, ConnectsAndLogsInWhenTheCertificateIsTrustedForTheHost)
{
    // Stops the test on failure, so no login is sent on a session that did not connect.
    ASSERT_EQ(0, ConnectWithTls(m_certificates.CaFile(), L"localhost"));
    m_session->Login2(LoginRecord(L"80001", L"123456"));
    ASSERT_TRUE(m_recorder.WaitForEvent(SessionEventKind::LoginInfo, 0));
    EXPECT_EQ(0, m_recorder.LoginInfos().back().result);
}

TEST_F(TradeServiceTls, RefusesAServerThatDoesNotVerify)
{
    struct Case
    {
        const char* what;
        std::string caFile;
        const wchar_t* host;
        int error;
    };
    // Each row spoils one condition of the successful connection. The first two fail in the
    // handshake, the missing file already in the TLS setup, hence its different code.
    const Case cases[] = {
        {"certificate of another authority", m_certificates.OtherCaFile(), L"localhost", qkconnect::kErrorTlsHandshake},
        {"certificate not made for the host", m_certificates.CaFile(), L"127.0.0.1", qkconnect::kErrorTlsHandshake},
        {"trusted file missing", m_certificates.CaFile() + ".missing", L"localhost", qkconnect::kErrorTlsSetup},
    };
    for (const Case& c : cases) {
        // Without this mark, the first row's ConnectFailed would satisfy the wait in the second
        // and third rows.
        const std::size_t before = m_recorder.EventCount();
        EXPECT_EQ(c.error, ConnectWithTls(c.caFile, c.host)) << c.what;
        EXPECT_TRUE(m_recorder.WaitForEvent(SessionEventKind::ConnectFailed, 0, before)) << c.what;
    }
}

TEST_F(TradeServiceTlsCommonNameOnly, RefusesACertificateWithoutTheHostInItsSubjectAltName)
{
    // Same CA file and host as in the successful login test, so the refusal comes from the
    // certificate's naming alone.
    EXPECT_EQ(qkconnect::kErrorTlsHandshake, ConnectWithTls(m_certificates.CaFile(), L"localhost"));
    EXPECT_TRUE(m_recorder.WaitForEvent(SessionEventKind::ConnectFailed, 0));
}

} // namespace
} // namespace pxr9::sim::testing
