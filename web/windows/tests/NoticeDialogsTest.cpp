// The notice dialogs against the broker's web services over verified TLS: the latest notices at
// login and the message centre's list, bodies, clicks and read marks; hostile replies (not JSON,
// deep nesting, huge counts, missing fields, script in texts) served by a route of the test; and
// the message centre's pictures in both themes and languages.

#include "web/windows/NoticeDialogTable.h"

#include "foundation/Config.h"
#include "foundation/HttpTrust.h"
#include "platform/core/Event.h"
#include "platform/core/Profile.h"
#include "login/windows/tests/LoginWindowsTestSupport.h"
#include "testsupport/TemporaryFolder.h"
#include "platform/gui/Screenshot.h"
#include "sim/lib/WebServer.h"
#include "sim/lib/WebServices.h"
#include "web/PushSystem.h"

#include <QApplication>
#include <QImage>
#include <QVariant>
#include <QWebEngineView>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace pxr9::web {
namespace {

using login::testing::PumpUntil;

// Replies the test sets, under /hostile/: the message service's notice query and the push list and
// detail. It keeps the notice filters and the detail ids it was asked for.
class HostileRoutes final : public sim::IWebRoutes
{
public:
    void Mount(httplib::Server& server) override
    {
        server.Get("/hostile/queryMsg/query", [this](const httplib::Request& request, httplib::Response& response) {
            const std::string filter = request.get_param_value("_doc");
            {
                const std::lock_guard lock(m_mutex);
                (filter.find("dataid") != std::string::npos ? m_noticeFilters : m_listFilters).push_back(filter);
            }
            m_answerReleased.Wait(20000);
            const std::lock_guard lock(m_mutex);
            response.set_content(filter.find("dataid") != std::string::npos ? m_noticeReply : m_listReply,
                                 "application/json");
        });
        server.Get("/hostile/tools/", [this](const httplib::Request& request, httplib::Response& response) {
            const std::lock_guard lock(m_mutex);
            if (request.get_param_value("service") == "Pushsystem.getDetail") {
                m_detailIds.push_back(request.get_param_value("detailId"));
                response.set_content(m_detailReply, "application/json");
            } else {
                response.set_content(m_pushListReply, "application/json");
            }
        });
    }

    void SetNoticeList(std::string reply)
    {
        const std::lock_guard lock(m_mutex);
        m_listReply = std::move(reply);
    }
    // Notice requests get their answer only once released (all are released at first).
    void HoldNoticeAnswers() { m_answerReleased.Reset(); }
    void ReleaseNoticeAnswers() { m_answerReleased.Set(); }
    void SetPushReplies(std::string list, std::string detail)
    {
        const std::lock_guard lock(m_mutex);
        m_pushListReply = std::move(list);
        m_detailReply = std::move(detail);
    }
    [[nodiscard]] std::vector<std::string> NoticeFilters() const
    {
        const std::lock_guard lock(m_mutex);
        return m_noticeFilters;
    }
    [[nodiscard]] std::vector<std::string> ListFilters() const
    {
        const std::lock_guard lock(m_mutex);
        return m_listFilters;
    }
    [[nodiscard]] std::vector<std::string> DetailIds() const
    {
        const std::lock_guard lock(m_mutex);
        return m_detailIds;
    }

private:
    mutable std::mutex m_mutex;
    core::Event m_answerReleased{core::Event::Mode::ManualReset, true};
    std::string m_listReply;
    std::string m_noticeReply = R"({"code":"success","data":[]})";
    std::string m_pushListReply;
    std::string m_detailReply;
    std::vector<std::string> m_noticeFilters;
    std::vector<std::string> m_listFilters;
    std::vector<std::string> m_detailIds;
};

class NoticeDialogsTest : public ::testing::Test, public login::testing::LoginWindowsFixture
{
protected:
    void SetUp() override
    {
        UseLanguageAndTheme(0, 0);
        CConfig* config = CConfig::GetInstance();
        config->Init();
        config->SetLoginAccount(L"80001", CString(), 0);
        sim::WebServicesOptions options;
        options.dataFolder = m_data.Path();
        options.accounts.signKey = "tst123";
        m_services = std::make_unique<sim::WebServices>(options);
        m_services->Mount(m_hostile);
        std::string error;
        ASSERT_TRUE(m_services->Start(error)) << error;
        foundation::SetHttpCaFile(m_services->Certificates().caFile.string());
    }
    void TearDown() override
    {
        m_dialogs.reset();
        m_push.reset();
        foundation::SetHttpCaFile({});
    }

    [[nodiscard]] std::string Base() const { return "https://localhost:" + std::to_string(m_services->Port()); }

    // The push-message client of the broker's service (or of the hostile route) and the dialogs.
    void MakeDialogs(const std::string& pushBase)
    {
        PushSettings settings;
        settings.baseUrl = pushBase;
        settings.login = "80001";
        settings.companyId = 1;
        settings.signKey = "tst123";
        settings.appKey = "4WZPLKJ95RO5TQ6G";
        settings.timeout = std::chrono::milliseconds(3000);
        m_dialogs.reset();
        m_push = std::make_unique<CPushSystem>(settings);
        m_dialogs = std::make_unique<NoticeDialogs>([this] { return m_push.get(); });
    }

    // What a login asks of the dialogs: the broker's latest notices; true once both are in.
    bool LogInForLatestNotices()
    {
        CWebPageDlg& latest = m_dialogs->LatestNotices();
        latest.SetNewsUrl(Base());
        latest.RequestLatestNotices();
        return PumpUntil([&] { return latest.Notices().size() == 2; });
    }

    [[nodiscard]] CWebPageDlg1& Centre() const { return *m_dialogs->MessageCentre(); }
    [[nodiscard]] std::string ShownPage() const { return Centre().ShownPage().ToUtf8(); }
    [[nodiscard]] std::string ReadMarks() const { return Program().Read("config/webmsg_account.ini"); }

    // Waits until the message centre lists the count of messages (no longer "loading") and its page
    // shows the text.
    bool WaitForCentre(std::size_t count, const std::string& text)
    {
        const std::string loading = MessageLabel(kLabelLoading, Centre().Script()).ToUtf8();
        return PumpUntil([&] {
            return Centre().List().Messages().size() == count && ShownPage().find(loading) == std::string::npos &&
                   ShownPage().find(text) != std::string::npos;
        });
    }

    core::testing::TemporaryFolder m_data{"pxr9-notice-sim"};
    HostileRoutes m_hostile;
    std::unique_ptr<sim::WebServices> m_services;
    std::unique_ptr<CPushSystem> m_push;
    std::unique_ptr<NoticeDialogs> m_dialogs;
};

// The value a script gives in the page of the view, as text (empty when it gave none in time).
std::string Evaluate(QWebEngineView& view, const QString& script)
{
    auto value = std::make_shared<std::optional<std::string>>();
    view.page()->runJavaScript(script, [value](const QVariant& result) { *value = result.toString().toStdString(); });
    PumpUntil([&] { return value->has_value(); });
    return value->value_or(std::string());
}

// A push detail whose body is the text.
std::string Detail(const std::string& id, const std::string& body)
{
    return R"({"ret":200,"data":{"detailId":")" + id + R"(","title":"message )" + id +
           R"(","ctime":"1700000000","content":"<p>)" + body + R"(</p>","link":""}})";
}

// The pages of the browser engine in the process, once the windows deleted late are gone.
std::size_t WebViewCount()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QWidgetList widgets = QApplication::allWidgets();
    return static_cast<std::size_t>(std::count_if(widgets.begin(), widgets.end(), [](QWidget* widget) {
        return qobject_cast<QWebEngineView*>(widget) != nullptr;
    }));
}

TEST_F(NoticeDialogsTest, WithoutTheDialogsTheMessageCentreCannotBeShown)
{
    EXPECT_FALSE(ShowMessageCenterDlg(0, TRUE));
    RefreshNoticeDialogs(); // does nothing
    MakeDialogs(Base());
    EXPECT_EQ(NoticeDialogTable()[kLatestNoticesSlot], &m_dialogs->LatestNotices());
    EXPECT_FALSE(m_dialogs->LatestNotices().IsWindowVisible());
    EXPECT_TRUE(ShowMessageCenterDlg(0, FALSE)) << "hiding a centre never shown does nothing";
    EXPECT_EQ(NoticeDialogTable()[kMessageCentreSlot], nullptr);
    EXPECT_EQ(NoticeDialogTable()[kMessageCentreSlot], &Centre()) << "made on first use";
    EXPECT_FALSE(Centre().IsWindowVisible()) << "made hidden";
    m_dialogs.reset();
    EXPECT_EQ(NoticeDialogTable()[kMessageCentreSlot], nullptr) << "the table forgets dialogs that went";
    EXPECT_FALSE(ShowMessageCenterDlg(0, TRUE));
}

// A login asks for the latest notices and makes the notice dialogs; the message centre's page, and
// with it the browser engine, waits until the user first opens the centre.
TEST_F(NoticeDialogsTest, TheMessageCentreAndItsPageAreMadeWhenFirstShown)
{
    MakeDialogs(Base());
    ASSERT_TRUE(LogInForLatestNotices());
    EXPECT_EQ(NoticeDialogTable()[kMessageCentreSlot], nullptr);
    EXPECT_EQ(WebViewCount(), 0u);

    ASSERT_TRUE(ShowMessageCenterDlg(20002, TRUE));
    ASSERT_NE(NoticeDialogTable()[kMessageCentreSlot], nullptr);
    EXPECT_TRUE(Centre().IsWindowVisible());
    EXPECT_EQ(WebViewCount(), 1u);
    ASSERT_TRUE(WaitForCentre(2, Base() + "/pages/notice?id=20002")) << ShownPage();
    ASSERT_TRUE(PumpUntil([&] {
        return Centre().Page().GetLocationURL().ToUtf8().ends_with("webdlg/WebPageDlg1.shown.html") &&
               !Centre().Page().GetBusy();
    })) << "the page shows in the centre";

    ASSERT_TRUE(ShowMessageCenterDlg(0, FALSE));
    EXPECT_FALSE(Centre().IsWindowVisible());
    ASSERT_TRUE(ShowMessageCenterDlg(0, TRUE));
    EXPECT_EQ(WebViewCount(), 1u) << "shown again, the same page";
}

// A centre first made in English or traditional Chinese lists its placeholder entries in that
// language from the start, not only after a language change.
TEST_F(NoticeDialogsTest, ACentreMadeInAnotherLanguageListsItsPlaceholdersInThatLanguage)
{
    struct Case
    {
        int language;
        MessageScript script;
        const char* loading;
    };
    for (const Case& c : {Case{2, MessageScript::English, "Loading messages"},
                          Case{1, MessageScript::Traditional, "\u6B63\u5728\u52A0\u8F7D\u6D88\u606F"}}) {
        UseLanguageAndTheme(c.language, 0);
        MakeDialogs(Base());
        ASSERT_TRUE(ShowMessageCenterDlg(0, TRUE));
        EXPECT_EQ(Centre().Script(), c.script) << c.language;
        EXPECT_NE(ShownPage().find(c.loading), std::string::npos) << c.language << ": " << ShownPage();
        ASSERT_TRUE(ShowMessageCenterDlg(0, FALSE));
    }
    UseLanguageAndTheme(0, 0);
}

// A language change finds the centre hidden (it refreshes only a visible one): shown again, the
// centre takes the language's caption and lists the broker's messages anew.
TEST_F(NoticeDialogsTest, ACentreHiddenThroughALanguageChangeShowsInTheNewLanguage)
{
    MakeDialogs(Base());
    ASSERT_TRUE(LogInForLatestNotices());
    ASSERT_TRUE(ShowMessageCenterDlg(0, TRUE));
    ASSERT_TRUE(WaitForCentre(2, "Welcome")) << ShownPage();
    ASSERT_TRUE(ShowMessageCenterDlg(0, FALSE));

    for (const auto& [language, caption] : {std::pair{2, "Message Centre"}, std::pair{1, "\u8A0A\u606F\u4E2D\u5FC3"}}) {
        UseLanguageAndTheme(language, 0);
        RefreshNoticeDialogs();
        CString title;
        Centre().GetWindowText(title);
        EXPECT_EQ(title.ToUtf8(), "\u6D88\u606F\u4E2D\u5FC3") << "a hidden centre is left as it was";
        ASSERT_TRUE(ShowMessageCenterDlg(0, TRUE));
        Centre().GetWindowText(title);
        EXPECT_EQ(title.ToUtf8(), caption);
        EXPECT_TRUE(WaitForCentre(2, "Welcome")) << ShownPage();
        ASSERT_TRUE(ShowMessageCenterDlg(0, FALSE));
        UseLanguageAndTheme(0, 0);
        Centre().RefreshLanguage();
    }
}

// The body's placeholder pages speak the interface language, and none other: the loading page a
// language switch brings while the centre shows, and the no-message page.
TEST_F(NoticeDialogsTest, TheBodysPlaceholderPagesSpeakTheLanguage)
{
    struct Case
    {
        int language;
        const char* loading;
        const char* none;
    };
    const Case cases[] = {
        {1, "\u6B63\u5728\u8F09\u5165\uFF0C\u8ACB\u7A0D\u5019",
         "\u76EE\u524D\u6C92\u6709\u516C\u544A\u6216\u6D88\u606F"},
        {2, "Loading, please wait", "No announcements or messages"},
        {0, "\u6B63\u5728\u52A0\u8F7D\uFF0C\u8BF7\u7A0D\u5019",
         "\u76EE\u524D\u6CA1\u6709\u516C\u544A\u6216\u6D88\u606F"},
    };
    MakeDialogs(Base());
    ASSERT_TRUE(ShowMessageCenterDlg(0, TRUE));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        UseLanguageAndTheme(c.language, 0);
        RefreshNoticeDialogs(); // the program's language switch: the centre on show starts again
        const std::string loading = ShownPage();
        Centre().ShowMessageBody(nullptr, true);
        const std::string none = ShownPage();
        EXPECT_NE(loading.find(c.loading), std::string::npos) << loading;
        EXPECT_NE(none.find(c.none), std::string::npos) << none;
        for (const Case& other : cases) {
            if (other.language != c.language) {
                EXPECT_EQ(loading.find(other.loading), std::string::npos) << other.language;
                EXPECT_EQ(none.find(other.none), std::string::npos) << other.language;
            }
        }
    }
}

TEST_F(NoticeDialogsTest, TheCentreListsTheBrokersMessagesOpensTheChosenOneAndRemembersWhatWasListed)
{
    MakeDialogs(Base());
    ASSERT_TRUE(ShowMessageCenterDlg(20002, TRUE));
    EXPECT_TRUE(Centre().IsWindowVisible());
    EXPECT_NE(ShownPage().find("ButtonList1 "), std::string::npos) << "the loading entry first";
    ASSERT_TRUE(WaitForCentre(2, Base() + "/pages/notice?id=20002")) << ShownPage();
    EXPECT_EQ(Centre().List().Messages()[0].unread, 1);
    EXPECT_NE(ReadMarks().find("LastReadId1=|20001||20002|"), std::string::npos) << ReadMarks();
    EXPECT_NE(ShownPage().find("\u3010notice\u3011Welcome<i><img src=\"data:image/png"), std::string::npos)
        << "listed with the new mark";

    // A click on the first entry: its mark goes, the body loads, then shows the message.
    EXPECT_TRUE(Centre().HandlePageAddress(L"https://pxr9.invalid/click/ButtonList1"));
    EXPECT_EQ(Centre().List().Messages()[0].unread, 0);
    EXPECT_EQ(ShownPage().find("Welcome<i><img"), std::string::npos);
    ASSERT_TRUE(WaitForCentre(2, Base() + "/pages/notice?id=20001")) << ShownPage();

    // Shown again: nothing is new any more.
    ASSERT_TRUE(ShowMessageCenterDlg(0, TRUE));
    ASSERT_TRUE(WaitForCentre(2, "Welcome"));
    EXPECT_EQ(Centre().List().Messages()[0].unread, 0);
    EXPECT_EQ(Centre().List().Messages()[1].unread, 0);

    // The close address only hides the centre; web addresses never load in it.
    EXPECT_FALSE(Centre().HandlePageAddress(L"file:///somewhere/page.html"));
    EXPECT_TRUE(Centre().HandlePageAddress(L"https://pxr9.invalid/category/7"));
    EXPECT_TRUE(Centre().HandlePageAddress(L"https://pxr9.invalid/close"));
    EXPECT_FALSE(Centre().IsWindowVisible());
    EXPECT_NE(m_dialogs.get(), nullptr);
}

TEST_F(NoticeDialogsTest, HostilePushRepliesNeverReachThePageAsMarkupOrOverflowIt)
{
    MakeDialogs(Base() + "/hostile");
    const std::string detail =
        R"({"ret":200,"data":{"detailId":"1","title":"<script>alert('t')</script>","ctime":"1700000000",)"
        R"("content":"<p>body</p><script>alert('c')</script>","link":""}})";
    std::string many = R"({"data":{"list":[)";
    for (int i = 1; i <= 3000; ++i)
        many += std::string(i > 1 ? "," : "") + R"({"id":")" + std::to_string(i) + R"(","title":"m","ctime":"1"})";
    many += "]}}";
    struct Case
    {
        const char* name;
        std::string list;
        std::size_t listed;
    };
    const Case cases[] = {
        {"script in the texts",
         R"({"data":{"list":[{"id":"1","title":"<script>alert('t')</script>","messageText":"<b onclick=x>",)"
         R"("ctime":"1700000000"}]}})",
         1},
        {"missing fields", R"({"data":{"list":[{},{"id":"2"}]}})", 2},
        {"huge count", many, kMaxListedMessages},
        {"not JSON", "<html><script>alert(1)</script></html>", 0},
        {"deep nesting", R"({"data":{"list":)" + std::string(100000, '[') + std::string(100000, ']') + "}}", 0},
    };
    for (const Case& c : cases) {
        m_hostile.SetPushReplies(c.list, detail);
        ASSERT_TRUE(ShowMessageCenterDlg(0, TRUE)) << c.name;
        ASSERT_TRUE(WaitForCentre(c.listed, "")) << c.name;
        // A first message with the id 1 opens, and its body comes from the hostile detail.
        if (c.listed > 0 && Centre().List().Messages().front().idText == "1") {
            ASSERT_TRUE(PumpUntil([&] { return ShownPage().find("alert(&#39;c&#39;)") != std::string::npos; }))
                << c.name << ": " << ShownPage();
        }
        const std::string page = ShownPage();
        EXPECT_EQ(page.find("<script>alert"), std::string::npos) << c.name;
        EXPECT_EQ(page.find("<b onclick"), std::string::npos) << c.name;
        if (c.listed == 0) {
            EXPECT_NE(page.find("\u3010\u76EE\u524D\u6CA1\u6709\u516C\u544A\u6216\u6D88\u606F\u3011"),
                      std::string::npos)
                << c.name << ": the no-message entry";
        }
    }
    // The body's own markup stays inside the sandboxed frame, escaped into its attribute.
    EXPECT_NE(ShownPage().find("sandbox=\"\""), std::string::npos);
}

TEST_F(NoticeDialogsTest, LatestNoticesKeepTheValidNoticesAndAskForTheFirstOnesDetail)
{
    MakeDialogs(Base());
    ASSERT_TRUE(LogInForLatestNotices());
    const CWebPageDlg& latest = m_dialogs->LatestNotices();
    EXPECT_EQ(latest.Notices()[0].id, 203) << "in the user's language; the withdrawn notice is left out";
    EXPECT_FALSE(latest.IsWindowVisible());
    EXPECT_NE(Program().Read("config/webmsg.txt").find("\"success\""), std::string::npos);
    ASSERT_TRUE(PumpUntil([&] { return !Program().Read("config/webmsgD.txt").empty(); }))
        << "the first notice's detail is asked for";
    EXPECT_NE(latest.SkipCheckBoxHtml().Find(L"id=\"qk_chk1\" />"), -1) << "not ticked by default";
}

TEST_F(NoticeDialogsTest, LatestNoticesAskTheEnvironmentsMessageServiceForTheLoginsCompany)
{
    // The environment's [NEWS] section names the message service and a company 7 of its own (the
    // version check's); the notices asked for are those of the login's company.
    const CString serverIni = CConfig::GetInstance()->GetServerIniPath();
    WritePrivateProfileString(L"NEWS", L"redirect", CString(Base() + "/hostile"), serverIni);
    WritePrivateProfileString(L"NEWS", L"CompanyID", L"7", serverIni);
    CConfig::GetInstance()->SetLoginAccount(L"80001", CString(), 0); // the login reads the environment
    const std::string loginCompany = CConfig::GetInstance()->GetCompanyId().ToUtf8();
    ASSERT_NE(loginCompany, "7");
    MakeDialogs(Base());
    CWebPageDlg& latest = m_dialogs->LatestNotices();
    m_hostile.SetNoticeList(R"({"code":"success","data":[]})");
    latest.LoadNewsSettings();
    latest.RequestLatestNotices();
    ASSERT_TRUE(PumpUntil([&] { return m_hostile.ListFilters().size() == 1; }));
    EXPECT_NE(m_hostile.ListFilters().front().find("\"companyId\":" + loginCompany + ","), std::string::npos)
        << m_hostile.ListFilters().front();
}

// The dialog goes while its request waits for the service: the answer that comes after is neither
// written nor delivered, and nothing breaks.
TEST_F(NoticeDialogsTest, ADialogClosedDuringItsRequestGetsNothing)
{
    MakeDialogs(Base());
    CWebPageDlg& latest = m_dialogs->LatestNotices();
    latest.SetNewsUrl(Base() + "/hostile");
    m_hostile.SetNoticeList(R"({"code":"success","data":[{"dataid":5,"title":"late","isvalid":true}]})");
    m_hostile.HoldNoticeAnswers();
    latest.RequestLatestNotices();
    ASSERT_TRUE(PumpUntil([&] { return m_hostile.ListFilters().size() == 1; }));
    m_dialogs.reset();
    m_hostile.ReleaseNoticeAnswers();
    // A request the dialogs' end had not aborted would get its answer and write it within
    // milliseconds: the file stays empty over this window.
    for (int i = 0; i < 20; ++i) {
        core::PumpMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(Program().Read("config/webmsg.txt"), "") << "the closed dialog's answer was written";
}

TEST_F(NoticeDialogsTest, AHostileNoticeListKeepsTheNoticesHeldAndAsksAgainForTheirDetail)
{
    MakeDialogs(Base());
    CWebPageDlg& latest = m_dialogs->LatestNotices();
    latest.SetNewsUrl(Base() + "/hostile");
    m_hostile.SetNoticeList(
        R"({"code":"success","data":[{"dataid":7,"isvalid":false},{"dataid":8,"title":"<script>x</script>","isvalid":true}]})");
    latest.RequestLatestNotices();
    ASSERT_TRUE(PumpUntil([&] { return m_hostile.NoticeFilters().size() == 1; }));
    EXPECT_EQ(m_hostile.NoticeFilters().back(), R"({"dataid":8})") << "the first valid notice";
    ASSERT_EQ(latest.Notices().size(), 1u);

    std::string huge = R"({"code":"success","data":[)";
    for (int i = 1; i <= 40000; ++i)
        huge += std::string(i > 1 ? "," : "") + R"({"dataid":)" + std::to_string(i) + R"(,"isvalid":true})";
    huge += "]}";
    struct Case
    {
        const char* name;
        std::string reply;
        std::size_t kept;
        const char* asked; // the detail asked for afterwards, or "" for none
    };
    const Case cases[] = {
        {"not JSON", "<html>", 1, R"({"dataid":8})"},
        {"deep nesting", R"({"code":"success","data":)" + std::string(200000, '[') + std::string(200000, ']') + "}", 1,
         R"({"dataid":8})"},
        {"a space before the success", R"( {"code":"success","data":[]})", 1, R"({"dataid":8})"},
        {"huge count", huge, 40000, R"({"dataid":1})"},
        {"missing fields", R"({"code":"success","data":[{"isvalid":true}]})", 1, ""},
        {"empty list", R"({"code":"success","data":[]})", 0, ""},
    };
    for (const Case& c : cases) {
        const std::size_t asked = m_hostile.NoticeFilters().size();
        m_hostile.SetNoticeList(c.reply);
        latest.RequestLatestNotices();
        if (*c.asked != '\0') {
            ASSERT_TRUE(PumpUntil([&] { return m_hostile.NoticeFilters().size() == asked + 1; })) << c.name;
            EXPECT_EQ(m_hostile.NoticeFilters().back(), c.asked) << c.name;
        } else {
            ASSERT_TRUE(PumpUntil([&] { return latest.Notices().size() == c.kept; })) << c.name;
            // A detail request would reach the service within milliseconds: none comes in this window.
            PumpUntil([] { return false; }, 300);
            EXPECT_EQ(m_hostile.NoticeFilters().size(), asked) << c.name << ": no notice to ask for";
        }
        EXPECT_EQ(latest.Notices().size(), c.kept) << c.name;
    }
}

// Counts the pixels of the rectangle whose brightness differs from the background's by at least
// half the range: the text a reader can make out.
int ContrastingPixels(const QImage& picture, const QRect& area, QColor background)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (std::abs(QColor(picture.pixel(x, y)).lightness() - background.lightness()) >= 100)
                ++count;
    return count;
}

TEST_F(NoticeDialogsTest, MessageCentrePicturesInBothThemesAndLanguages)
{
    for (const int language : {0, 2}) {
        for (const int theme : {0, 1}) {
            UseLanguageAndTheme(language, theme);
            const QColor listBackground = theme == 1 ? QColor(0xff, 0xff, 0xff) : QColor(0x14, 0x14, 0x14);
            const QColor bodyBackground = theme == 1 ? QColor(0xf4, 0xf4, 0xf4) : QColor(0x1a, 0x1a, 0x1a);
            const std::string suffix = std::string(language == 2 ? "-en" : "-zh") + (theme == 1 ? "-light" : "-dark") +
                                       login::testing::ScaleSuffix() + ".png";
            MakeDialogs(Base());
            ASSERT_TRUE(ShowMessageCenterDlg(20002, TRUE));
            ASSERT_TRUE(WaitForCentre(2, Base() + "/pages/notice?id=20002"));
            CRect client;
            Centre().GetClientRect(&client);
            // The backgrounds of the list and the body, the first entry's title and the body's
            // title: what a reader needs, once the page and its body frame have painted.
            int listText = 0;
            int bodyText = 0;
            const auto painted = [&] {
                const QImage picture = gui::GrabWindow(Centre());
                const qreal ratio = picture.devicePixelRatio();
                const auto at = [&](int x, int y) {
                    return QColor(picture.pixel(static_cast<int>(x * ratio), static_cast<int>(y * ratio)));
                };
                const auto scaled = [ratio](int x, int y, int w, int h) {
                    return QRect(static_cast<int>(x * ratio), static_cast<int>(y * ratio), static_cast<int>(w * ratio),
                                 static_cast<int>(h * ratio));
                };
                listText = ContrastingPixels(picture, scaled(10, 8, 280, 22), listBackground);
                bodyText = ContrastingPixels(picture, scaled(320, 12, 400, 30), bodyBackground);
                return at(20, client.bottom - 60) == listBackground &&
                       at(client.right - 20, client.bottom - 60) == bodyBackground && listText > 40 && bodyText > 40;
            };
            EXPECT_TRUE(PumpUntil(painted)) << suffix << ": list text " << listText << ", body text " << bodyText;
            EXPECT_TRUE(gui::SaveWindowScreenshot(
                Centre(), CString((login::testing::ScreenshotFolder() / ("message-centre" + suffix)).string())));
            m_dialogs.reset();
        }
    }
}

TEST_F(NoticeDialogsTest, AClickInThePageOpensTheMessageOfTheEntry)
{
    MakeDialogs(Base());
    ASSERT_TRUE(ShowMessageCenterDlg(20002, TRUE));
    ASSERT_TRUE(WaitForCentre(2, Base() + "/pages/notice?id=20002"));
    ASSERT_TRUE(PumpUntil([&] {
        return Centre().Page().GetLocationURL().ToUtf8().ends_with("webdlg/WebPageDlg1.shown.html") &&
               !Centre().Page().GetBusy();
    }));
    auto* view = qobject_cast<QWebEngineView*>(Centre().Page().GetWidget());
    ASSERT_NE(view, nullptr);
    view->page()->runJavaScript("document.getElementById('ButtonList1').click();");
    EXPECT_TRUE(WaitForCentre(2, Base() + "/pages/notice?id=20001")) << "the page's click reached the window";
    EXPECT_EQ(Centre().List().Messages()[0].unread, 0);
}

// A list longer than the window: opening its tenth message takes the entry's "new" mark off and
// shows the body in the page on show, which is not loaded again, so the list stays where the
// reader scrolled it and nothing flashes.
TEST_F(NoticeDialogsTest, OpeningTheTenthMessageOfALongListLeavesTheListWhereItWas)
{
    MakeDialogs(Base() + "/hostile");
    std::string list = R"({"data":{"list":[)";
    for (int i = 1; i <= 40; ++i)
        list += std::string(i > 1 ? "," : "") + R"({"id":")" + std::to_string(7100 + i) + R"(","title":"message )" +
                std::to_string(i) + R"(","ctime":"1700000000"})";
    list += "]}}";
    m_hostile.SetPushReplies(list, Detail("7101", "the first body"));
    ASSERT_TRUE(ShowMessageCenterDlg(0, TRUE));
    ASSERT_TRUE(WaitForCentre(40, "the first body")) << ShownPage();
    ASSERT_TRUE(PumpUntil([&] {
        return Centre().Page().GetLocationURL().ToUtf8().ends_with("webdlg/WebPageDlg1.shown.html") &&
               !Centre().Page().GetBusy();
    }));
    auto* view = qobject_cast<QWebEngineView*>(Centre().Page().GetWidget());
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(PumpUntil([&] {
        return Evaluate(*view, "document.getElementById('ButtonList40') !== null") == "true";
    })) << "the loaded page lists every message";
    ASSERT_EQ(Evaluate(*view, "document.getElementById('ButtonList10').querySelector('i') !== null"), "true")
        << "the tenth message is new";

    // The reader scrolls the list down to its tenth entry; a mark in the page tells a reload.
    const std::string scrolled =
        Evaluate(*view, "var list = document.getElementById('content-i3');"
                        "list.scrollTop = document.getElementById('ButtonList10').offsetTop; window.notReloaded = 1;"
                        "list.scrollTop");
    ASSERT_NE(scrolled, "0") << "the list is longer than the window";
    ASSERT_FALSE(scrolled.empty());

    m_hostile.SetPushReplies(list, Detail("7110", "the tenth body"));
    view->page()->runJavaScript("document.getElementById('ButtonList10').click();");
    ASSERT_TRUE(PumpUntil([&] {
        return Evaluate(*view, "document.getElementById('qk_right').innerHTML").find("the tenth body") !=
               std::string::npos;
    })) << "the tenth message's body is shown";
    EXPECT_EQ(Evaluate(*view, "String(window.notReloaded)"), "1") << "the page was not loaded again";
    EXPECT_EQ(Evaluate(*view, "document.getElementById('content-i3').scrollTop"), scrolled)
        << "the list stays where it was";
    EXPECT_EQ(Evaluate(*view, "document.getElementById('ButtonList10').querySelector('i') === null"), "true")
        << "the entry's new mark is gone";
    EXPECT_EQ(Evaluate(*view, "document.getElementById('ButtonList11').querySelector('i') !== null"), "true")
        << "the next entry keeps its mark";
    EXPECT_EQ(Centre().List().Messages()[9].unread, 0);
    EXPECT_NE(ShownPage().find("the tenth body"), std::string::npos) << "the page file follows the page";
}

} // namespace
} // namespace pxr9::web
