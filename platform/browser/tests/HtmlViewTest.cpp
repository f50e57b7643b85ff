// The browser windows with real pages under the offscreen platform: local pages load and report
// their completion, local content reaches neither a web server on loopback nor other local files,
// links that leave a page go through the http/https check, and the plain browser window keeps
// right clicks from the page.

#include "platform/browser/Explorer.h"
#include "platform/browser/tests/PageDriver.h"
#include "testsupport/TemporaryFolder.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWebEngineView>
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Upper limit in milliseconds for each wait below. QTest::qWaitFor returns as soon as its
// condition holds, so only a failing test spends the whole time.
constexpr int kWaitMs = 20000;

// A browser window that records what it is told.
class RecordingExplorer final : public CExplorer
{
public:
    std::vector<CString> beforeNavigate;
    std::vector<CString> documentComplete;
    std::vector<CString> openedOutside;
    // Stays in force until the test clears it; the handler does not reset it after one navigation.
    bool cancelNext = false;

    // Null when the window holds a widget that is no web engine view. The fixture's script and
    // click helpers dereference the result, so they need a view that was made with the engine.
    [[nodiscard]] QWebEngineView* Web() const { return qobject_cast<QWebEngineView*>(GetWidget()); }

protected:
    // The address is recorded before the cancel flag is looked at, so a cancelled navigation
    // appears in beforeNavigate too.
    void OnBeforeNavigate2(LPCTSTR url, DWORD, LPCTSTR, BOOL* cancel) override
    {
        beforeNavigate.emplace_back(url);
        if (cancelNext) {
            *cancel = TRUE;
        }
    }
    void OnDocumentComplete(LPCTSTR url) override { documentComplete.emplace_back(url); }
    // Records the address and does not call the base class, so a link clicked in a test goes no
    // further than this list.
    void OnOpenLinkOutside(LPCTSTR url) override { openedOutside.emplace_back(url); }
};

// A web server on loopback that counts every request it gets.
class CountingServer final
{
public:
    CountingServer()
    {
        // The handler runs on the server's threads while the test thread reads the count, which is
        // why the counter is atomic.
        m_server.Get(".*", [this](const httplib::Request&, httplib::Response& response) {
            ++m_requests;
            // Lets a page of any origin read the answer. A fetch that got through would then give
            // "read:reached", so "blocked" cannot come merely from a missing cross-origin header.
            response.set_header("Access-Control-Allow-Origin", "*");
            response.set_content("reached", "text/plain");
        });
        // Binding comes before the thread starts, so the port is known to the constructor's
        // caller; a free port chosen by the system avoids clashes with other processes.
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        // The constructor returns only once the server runs, so a count of zero speaks for the
        // page and not for a server that was not up yet.
        while (!m_server.is_running()) {
            std::this_thread::yield();
        }
    }
    ~CountingServer()
    {
        // Stopping makes listen_after_bind return, which lets the join finish. The join is needed
        // because destroying a std::thread that is still joinable ends the program.
        m_server.stop();
        m_thread.join();
    }
    CountingServer(const CountingServer&) = delete;
    CountingServer& operator=(const CountingServer&) = delete;

    [[nodiscard]] int Port() const { return m_port; }
    [[nodiscard]] int Requests() const { return m_requests; }

private:
    httplib::Server m_server;
    std::atomic<int> m_requests{0};
    int m_port = 0;
    std::thread m_thread;
};

class HtmlViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The host window comes first because the view is created as its child.
        ASSERT_TRUE(m_host.CreateEx(0, nullptr, L"host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 640, 480), nullptr, 0));
        ASSERT_TRUE(m_view.Create(L"page", WS_VISIBLE, CRect(0, 0, 640, 480), &m_host, 2010));
    }

    CString WritePage(const std::string& name, const std::string& html) const
    {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before its path is handed out for loading.
        std::ofstream(m_folder.Path() / name) << html;
        return m_folder.File(name);
    }

    // Opens the page and waits for its completion notice.
    bool Open(const CString& path)
    {
        // Completions pile up over a test, so the wait compares with the count before this
        // navigation: with one page already complete, it ends when the list holds two.
        const std::size_t before = m_view.documentComplete.size();
        // A refused navigation brings no completion, so this fails at once instead of waiting out
        // the limit.
        if (!m_view.Navigate2(path)) {
            return false;
        }
        return QTest::qWaitFor([&] { return m_view.documentComplete.size() > before; }, kWaitMs);
    }

    QString RunScript(const QString& script) { return pxr9::browser::testing::RunScript(*m_view.Web(), script); }

    QString Title() { return RunScript(QStringLiteral("document.title")); }

    // A real click of the mouse on the element, delivered where the engine takes input.
    void Click(const QString& id, Qt::MouseButton button = Qt::LeftButton)
    {
        pxr9::browser::testing::ClickElement(*m_view.Web(), id, button);
    }

    // Members are destroyed in reverse order: the view goes first, then its host, and the folder
    // with the pages last.
    pxr9::core::testing::TemporaryFolder m_folder{"pxr9-browser"};
    CWnd m_host;
    RecordingExplorer m_view;
};

TEST_F(HtmlViewTest, OpensLocalPageAndReportsItsCompletion)
{
    const CString page = WritePage("first.html", "<html><head><title>first page</title></head><body>x</body></html>");
    ASSERT_TRUE(Open(page));
    EXPECT_EQ(Title().toStdString(), "first page");
    ASSERT_EQ(m_view.beforeNavigate.size(), 1U);
    // Navigate2 was given a file path, yet the owner is asked about a file URL, so the conversion
    // happens before the notice.
    EXPECT_TRUE(m_view.beforeNavigate[0].Find(L"file:///") == 0) << m_view.beforeNavigate[0].ToUtf8();
    EXPECT_TRUE(m_view.GetLocationURL().Right(10) == L"first.html") << m_view.GetLocationURL().ToUtf8();
    EXPECT_FALSE(m_view.GetBusy());
}

TEST_F(HtmlViewTest, ProgramNavigationRefusesWhatIsNeitherLocalNorHttps)
{
    const CString page = WritePage("stay.html", "<html><head><title>stay</title></head></html>");
    ASSERT_TRUE(Open(page));
    CountingServer server;
    const CString plain = CString(("http://127.0.0.1:" + std::to_string(server.Port()) + "/").c_str());
    // The script and data addresses would each change the title to "hacked" if they ran, which the
    // title check below would show.
    for (const CString& refused : {plain, CString(L"javascript:document.title='hacked'"),
                                   CString(L"data:text/html,<title>hacked</title>"), CString(L"ftp://127.0.0.1/")}) {
        EXPECT_FALSE(m_view.Navigate2(refused)) << refused.ToUtf8();
    }
    m_view.cancelNext = true;
    // The same page loaded at the start of the test, so only the owner's cancel can be the reason
    // for this refusal.
    EXPECT_FALSE(m_view.Navigate2(page)) << "the owner cancelled it";
    m_view.cancelNext = false;
    EXPECT_FALSE(m_view.GetBusy()) << "nothing went to the engine";
    EXPECT_EQ(Title().toStdString(), "stay");
    // A page opened after them completes only after whatever they could have started in the engine.
    ASSERT_TRUE(Open(WritePage("after.html", "<html><head><title>after</title></head></html>")));
    EXPECT_EQ(server.Requests(), 0);
    ASSERT_EQ(m_view.documentComplete.size(), 2U) << "only the page before and the page after completed";
    EXPECT_TRUE(m_view.documentComplete[1].Right(10) == L"after.html") << m_view.documentComplete[1].ToUtf8();
}

TEST_F(HtmlViewTest, LocalContentReachesNeitherTheWebNorOtherFiles)
{
    CountingServer server;
    const std::string web = "http://127.0.0.1:" + std::to_string(server.Port());
    std::ofstream(m_folder.Path() / "secret.txt") << "secret";
    // The image and the frame try loads made by markup, the two probes try reads made by script.
    // Each probe turns failure into the word "blocked" instead of rejecting, so one failure does
    // not hide the other's result. Had only the web read worked, the title would be "read:reached
    // blocked".
    const CString page = WritePage(
        "reach.html", "<html><body><img src='" + web + "/picture.png'><iframe src='" + web +
                          "/frame'></iframe><script>"
                          "function probe(url){return fetch(url).then(r=>r.text()).then(t=>'read:'+t,()=>'blocked');}"
                          "Promise.all([probe('" +
                          web + "/data'),probe('file://" + (m_folder.Path() / "secret.txt").string() +
                          "')]).then(r=>{document.title=r.join(' ');});"
                          "</script></body></html>");
    ASSERT_TRUE(Open(page));
    // The page has no title of its own, and the space comes from joining the two results, so it
    // appears only when both probes have ended.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Title().contains(QLatin1Char(' ')); }, kWaitMs));
    EXPECT_EQ(Title().toStdString(), "blocked blocked");
    // The title says nothing about the image and the frame; the request count covers them.
    EXPECT_EQ(server.Requests(), 0);
}

TEST_F(HtmlViewTest, LinksThatLeaveThePageGoThroughTheWebAddressCheck)
{
    // The target exists, so the file link would change the title to "other" if it were followed.
    const CString other = WritePage("other.html", "<html><head><title>other</title></head></html>");
    const CString page = WritePage(
        "links.html", "<html><head><title>links</title><style>a{display:block;height:30px}</style></head><body>"
                      "<a id='secure' href='https://broker.example/terms'>secure</a>"
                      "<a id='plain' href='http://broker.example/plain'>plain</a>"
                      "<a id='file' href='other.html'>file</a>"
                      "<a id='script' href='javascript:document.title=\"hacked\"'>script</a>"
                      "<a id='popup' target='_blank' href='https://broker.example/popup'>popup</a>"
                      "</body></html>");
    ASSERT_TRUE(Open(page));
    // The secure link clicked last as well: the clicks reach the window in order, so once its
    // address is opened, whatever the links before it did is done.
    for (const char* id : {"secure", "plain", "file", "popup", "secure"}) {
        Click(QString::fromLatin1(id));
    }
    // Five clicks give four addresses, because the link to the local file opens nothing outside.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_view.openedOutside.size() >= 4; }, kWaitMs));
    std::vector<std::string> opened;
    for (const CString& url : m_view.openedOutside) {
        opened.push_back(url.ToUtf8());
    }
    // Plain http is accepted here although Navigate2 refuses it, since the link is handed out and
    // not loaded in the view. The repeated address is kept, and the target='_blank' link takes its
    // place in click order.
    EXPECT_EQ(opened, (std::vector<std::string>{"https://broker.example/terms", "http://broker.example/plain",
                                                "https://broker.example/popup", "https://broker.example/terms"}));
    EXPECT_EQ(Title().toStdString(), "links") << "no link replaced the local page";
    EXPECT_TRUE(m_view.GetLocationURL().Right(10) == L"links.html");
    (void)other;
}

TEST_F(HtmlViewTest, ExplorerKeepsRightClicksFromThePage)
{
    // The page appends each event's type and button number to its title, 0 for left and 2 for
    // right. A right press that got through would start the title with "mousedown2".
    const CString page = WritePage(
        "clicks.html", "<html><head><title>none</title></head><body style='margin:0'>"
                       "<div id='area' style='width:300px;height:200px'></div><script>"
                       "var seen=[];function note(e){seen.push(e.type+e.button);document.title=seen.join(',');}"
                       "document.addEventListener('mousedown',note);document.addEventListener('mouseup',note);"
                       "document.addEventListener('contextmenu',note);</script></body></html>");
    ASSERT_TRUE(Open(page));
    Click(QStringLiteral("area"), Qt::RightButton);
    Click(QStringLiteral("area"), Qt::LeftButton);
    // The left click's release is the last event that may reach the page.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Title().contains(QStringLiteral("mouseup0")); }, kWaitMs))
        << Title().toStdString();
    EXPECT_EQ(Title().toStdString(), "mousedown0,mouseup0") << "only the left click reached the page";
}

TEST(Explorer, PreTranslateSwallowsOnlyRightButtonMessages)
{
    // No window is created: the answer depends on the message alone.
    CExplorer explorer;
    struct Case
    {
        UINT message;
        BOOL eaten;
    };
    // The double click of the right button is passed on, unlike its press and release.
    for (const Case c :
         {Case{WM_RBUTTONDOWN, TRUE}, Case{WM_RBUTTONUP, TRUE}, Case{WM_LBUTTONDOWN, FALSE}, Case{WM_LBUTTONUP, FALSE},
          Case{WM_KEYDOWN, FALSE}, Case{WM_MOUSEWHEEL, FALSE}, Case{WM_RBUTTONDBLCLK, FALSE}}) {
        MSG msg{};
        msg.message = c.message;
        EXPECT_EQ(explorer.PreTranslateMessage(&msg), c.eaten) << c.message;
    }
}

} // namespace
