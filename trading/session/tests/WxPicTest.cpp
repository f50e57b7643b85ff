// The account-binding picture against a local HTTPS service (trusted through a generated test CA):
// the credentials post, the picture download, and the files it leaves behind.

#include "trading/session/WxPic.h"

#include "foundation/HttpTrust.h"
#include "testsupport/LocalHttpServer.h"
#include "platform/core/Paths.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>

namespace {

using pxr9::foundation::testing::LocalHttpServer;

// A 60 x 20 picture: left half red, right half blue.
std::string TwoColourPng()
{
    // RGB32 has no transparency and PNG is lossless, so both colours survive the download exactly
    // and later pixels can be compared for equality.
    QImage image(60, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 30; x < image.width(); ++x) {
            image.setPixel(x, y, qRgb(0, 0, 255));
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// Each test gets a fresh temporary folder, used both as application folder and working folder, and
// an HTTPS server. The two handlers read m_bindReply and m_picture when a request arrives, so a
// test may change them after the constructor has started the server, but must do so before it
// calls CWxPic.
class WxPicTest : public ::testing::Test
{
protected:
    WxPicTest() : m_server(LocalHttpServer::Scheme::Https)
    {
        // mkdtemp overwrites the six X characters in place, hence the writable string.
        std::string pattern = (std::filesystem::temp_directory_path() / "pxr9-wxpic-XXXXXX").string();
        m_root = mkdtemp(pattern.data());
        m_appDir.emplace(CString(m_root.string()));
        m_previousFolder = std::filesystem::current_path();
        std::filesystem::current_path(m_root); // bdwc.bmp goes to the working folder
        pxr9::foundation::SetHttpCaFile(m_server.CaFile());

        m_server.Server().Post("/bind", [this](const httplib::Request& request, httplib::Response& response) {
            {
                // The handler runs on a server thread while the test reads the list through
                // Bodies(), so both sides take the lock.
                const std::lock_guard lock(m_mutex);
                m_bodies.push_back(request.body);
            }
            response.set_content(m_bindReply, "application/json");
        });
        m_server.Server().Get("/qr.png", [this](const httplib::Request&, httplib::Response& response) {
            response.set_content(m_picture, "image/png");
        });
        m_server.Start();
        SetService(m_server.Url("/bind"));
        m_bindReply = R"({"code":0,"data":{"url":")" + m_server.Url("/qr.png") + R"("}})";
    }
    // The CA file, working folder and application folder are settings of the whole process and
    // would leak into later tests. The working folder is left before its tree is deleted, and the
    // error_code form keeps remove_all from throwing out of a destructor.
    ~WxPicTest() override
    {
        pxr9::foundation::SetHttpCaFile({});
        std::filesystem::current_path(m_previousFolder);
        m_appDir.reset();
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }

    // Replaces the whole ini file, so a test can call it again to change the service. The stream
    // is a temporary: it is flushed and closed at the end of the statement, before CWxPic reads
    // the address.
    void SetService(const std::string& address) const
    {
        std::filesystem::create_directories(m_root / "config");
        std::ofstream(m_root / "config/qkclt.ini") << "[wx]\nWebUrl=" << address << "\n";
    }
    [[nodiscard]] bool Exists(const char* name) const { return std::filesystem::exists(m_root / name); }
    [[nodiscard]] std::vector<std::string> Bodies()
    {
        const std::lock_guard lock(m_mutex);
        return m_bodies;
    }

    LocalHttpServer m_server;
    std::string m_bindReply;
    std::string m_picture = TwoColourPng();

private:
    std::filesystem::path m_root;
    std::filesystem::path m_previousFolder;
    std::optional<pxr9::core::ScopedAppDir> m_appDir;
    std::mutex m_mutex;
    std::vector<std::string> m_bodies;
};

TEST_F(WxPicTest, FetchLeavesAStretchedHundredPixelCopyAndSendsEncodedCredentials)
{
    EXPECT_EQ(CWxPic::Thread({L"a&b=c", L"p+w d%"}), kWxPicFetched);

    ASSERT_EQ(Bodies().size(), 1u);
    // Form encoding keeps the separators apart from the data: & becomes %26, = becomes %3D, +
    // becomes %2B, % becomes %25 and a space becomes +.
    EXPECT_EQ(Bodies()[0], "account=a%26b%3Dc&password=p%2Bw+d%25&type=3&platform=PXR9&accountType=real");
    EXPECT_TRUE(Exists("bdwc.bmp"));
    EXPECT_FALSE(Exists("wx.bmp"));
    const QImage copy(QString::fromStdString((GetAppDir() + L"wx2.bmp").ToUtf8()));
    ASSERT_FALSE(copy.isNull());
    EXPECT_EQ(copy.size(), QSize(100, 100));
    // The 60 x 20 source is stretched, not cut: red on the left, blue on the right, top to bottom.
    EXPECT_EQ(QColor(copy.pixel(2, 2)), QColor(Qt::red));
    // The samples lie far from the colour border at x = 50, where scaling may blend. With 60
    // columns stretched to 100, x = 97 maps to about column 58, in the blue half.
    EXPECT_EQ(QColor(copy.pixel(97, 97)), QColor(0, 0, 255));
    EXPECT_EQ(QColor(copy.pixel(2, 97)), QColor(Qt::red));
}

TEST_F(WxPicTest, ReplyWithoutPictureAddressLeavesNoFiles)
{
    m_bindReply = R"({"code":1,"msg":"unknown account"})";
    EXPECT_EQ(CWxPic::Thread({L"1", L"2"}), kWxPicNoPictureAddress);
    EXPECT_FALSE(Exists("bdwc.bmp"));
    EXPECT_FALSE(Exists("wx2.bmp"));
}

TEST_F(WxPicTest, UndecodablePictureLeavesTheDownloadButNoCopy)
{
    m_picture = "this is not a picture";
    EXPECT_EQ(CWxPic::Thread({L"1", L"2"}), kWxPicFetched);
    EXPECT_TRUE(Exists("bdwc.bmp"));
    EXPECT_FALSE(Exists("wx.bmp"));
    EXPECT_FALSE(Exists("wx2.bmp"));
}

// The address is found in the reply but refused for its scheme, so the result differs from that of
// a reply without one.
TEST_F(WxPicTest, PictureAddressThatIsNoWebAddressIsNotFetched)
{
    m_bindReply = R"({"url":"file:///etc/passwd"})";
    EXPECT_EQ(CWxPic::Thread({L"1", L"2"}), kWxPicDownloadFailed);
    EXPECT_FALSE(Exists("bdwc.bmp"));
}

TEST_F(WxPicTest, CredentialsAreNeverSentToAPlainOrMissingAddress)
{
    std::string plain = m_server.Url("/bind");
    plain.replace(0, 5, "http");
    SetService(plain);
    EXPECT_EQ(CWxPic::Thread({L"1", L"2"}), kWxPicInsecureService);
    SetService("");
    EXPECT_EQ(CWxPic::Thread({L"1", L"2"}), kWxPicInsecureService);
    EXPECT_TRUE(Bodies().empty());
}

TEST_F(WxPicTest, UntrustedServerFailsTheTransfer)
{
    pxr9::foundation::SetHttpCaFile((std::filesystem::temp_directory_path() / "no-such-ca.pem").string());
    EXPECT_GT(CWxPic::Thread({L"1", L"2"}), 0);
    EXPECT_FALSE(Exists("bdwc.bmp"));
}

// Start returns before the work is done. Whether the first login is still posted depends on
// timing, so the test accepts one or more bodies and checks just the last.
TEST_F(WxPicTest, StartRunsOnThePictureThreadAndTheNewestLoginWins)
{
    CWxPic& pic = CWxPic::GetInstance();
    pic.Start(L"first", L"1", reinterpret_cast<HWND>(0x10));
    pic.Start(L"second", L"2", reinterpret_cast<HWND>(0x20));
    pic.WaitIdle();

    EXPECT_EQ(pic.GetWindow(), reinterpret_cast<HWND>(0x20));
    const std::vector<std::string> bodies = Bodies();
    ASSERT_FALSE(bodies.empty());
    EXPECT_EQ(bodies.back().rfind("account=second&password=2&", 0), 0u) << bodies.back();
    EXPECT_TRUE(Exists("wx2.bmp"));
}

TEST(WxPic, ThreadEntryWithoutObjectAnswersOne)
{
    EXPECT_EQ(CWxPic::ThreadEntry(nullptr), 1);
}

// The field is matched as plain text: the first match wins, a space after the colon or a missing
// closing quote gives an empty result, and UTF-8 bytes are converted.
TEST(WxPic, ExtractUrlField)
{
    EXPECT_EQ(ExtractUrlField(R"({"a":1,"url":"https://x.example/q.png","url":"other"})"), L"https://x.example/q.png");
    EXPECT_EQ(ExtractUrlField(R"({"url": "spaced"})"), L"");
    EXPECT_EQ(ExtractUrlField(R"({"url":"unterminated)"), L"");
    EXPECT_EQ(ExtractUrlField("{\"url\":\"https://x.example/\xe4\xba\x8c\"}"), L"https://x.example/二");
}

} // namespace
