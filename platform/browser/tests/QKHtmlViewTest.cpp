// The terminal's page views with real pages under the offscreen platform: the user's clicks on
// links reach the view (and only the user's), a page's messages show in the terminal's dialog under
// the view's caption, the help view hands web links to its parent, and a view takes a dialog
// placeholder's place.

#include "platform/browser/CjrlView.h"
#include "platform/browser/tests/PageDriver.h"
#include "platform/core/Messages.h"
#include "platform/gui/DialogTypes.h"
#include "platform/gui/MainWindow.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/Static.h"
#include "testsupport/TemporaryFolder.h"

#include <QWebEngineView>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using pxr9::browser::testing::ClickElement;
using pxr9::browser::testing::kPageWaitMs;
using pxr9::browser::testing::RunScript;

// A view that records the links it is handed and what it would open in the desktop's browser.
class RecordingView final : public CQKHtmlView
{
public:
    std::vector<std::string> links;
    std::vector<std::string> openedOutside;
    int completed = 0;

    [[nodiscard]] QWebEngineView& Web() const { return *qobject_cast<QWebEngineView*>(GetWidget()); }

protected:
    void OnOpenLink(const std::string& address) override
    {
        links.push_back(address);
        CQKHtmlView::OnOpenLink(address);
    }
    void OnOpenLinkOutside(LPCTSTR url) override { openedOutside.push_back(CString(url).ToUtf8()); }
    void OnDocumentComplete(LPCTSTR) override { ++completed; }
};

// A page view of the platform's own (an explorer page) that counts its finished pages.
class PlainView final : public CHtmlView
{
public:
    int completed = 0;

    [[nodiscard]] QWebEngineView& Web() const { return *qobject_cast<QWebEngineView*>(GetWidget()); }

protected:
    void OnDocumentComplete(LPCTSTR) override { ++completed; }
};

// A parent window that keeps the addresses its help view hands it.
class LinkHost final : public CWnd
{
public:
    std::vector<std::string> handed;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_VIEW_OPENURL) {
            if (const auto address = pxr9::core::TakePayload<std::string>(lParam))
                handed.push_back(*address);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// The page of links every test clicks in.
constexpr const char* kLinksPage =
    "<html><head><title>links</title><style>a,span{display:block;height:30px}</style></head><body>"
    "<a id='web' href='https://broker.example/news'><b id='inside'>news</b></a>"
    "<a id='plain' href='http://broker.example/plain'>plain</a>"
    "<a id='short' href='http://'>short</a>"
    "<a id='relative' href='other.html'>relative</a>"
    "<a id='script' href='javascript:document.title=\"hacked\"'>script</a>"
    "<a id='empty' href=''>empty</a>"
    "<span id='outside'>outside</span>"
    "</body></html>";

class PageViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_host.CreateEx(0, nullptr, L"host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 640, 480), nullptr, 0));
        std::ofstream(m_folder.Path() / "links.html") << kLinksPage;
        std::ofstream(m_folder.Path() / "other.html") << "<html><head><title>other</title></head></html>";
    }
    void TearDown() override
    {
        CQKHtmlView::SetMessageDialog({});
        pxr9::gui::SetMainWindow(nullptr);
    }

    // Opens the page in the view and waits until it is complete.
    template <class View>
    bool Open(View& view, int& completed, const std::string& name)
    {
        const int before = completed;
        if (!view.Navigate2(m_folder.File(name)))
            return false;
        return QTest::qWaitFor([&] { return completed > before; }, kPageWaitMs);
    }

    pxr9::core::testing::TemporaryFolder m_folder{"pxr9-page-view"};
    LinkHost m_host;
};

TEST_F(PageViewTest, TheUsersClicksOnLinksReachTheViewAndThePageFollowsNone)
{
    RecordingView view;
    view.m_bOpenLinksInBrowser = 1;
    ASSERT_TRUE(view.Create(L"page", WS_VISIBLE, CRect(0, 0, 640, 480), &m_host, 2010));
    ASSERT_TRUE(Open(view, view.completed, "links.html"));
    struct Case
    {
        const char* element;
        const char* handed; // what the view is handed; null: nothing
        const char* opened; // what opens in the desktop's browser; null: nothing
    } const cases[] = {
        {"inside", "https://broker.example/news", "https://broker.example/news"}, // text inside a link
        {"plain", "http://broker.example/plain", "http://broker.example/plain"},
        {"short", "http://", nullptr}, // too short to be an address
        {"relative", "other.html", nullptr},
        {"script", "javascript:document.title=\"hacked\"", nullptr},
        {"empty", nullptr, nullptr},
        {"outside", nullptr, nullptr},
    };
    // Each element's click is followed by one on the plain web link: the clicks reach the view in
    // order, so once that link's address has come, whatever the element's click handed on has too.
    const std::string last = "http://broker.example/plain";
    const auto withLast = [&last](const char* first) {
        return first != nullptr ? std::vector<std::string>{first, last} : std::vector<std::string>{last};
    };
    const auto cameLast = [&last](const std::vector<std::string>& got, const std::vector<std::string>& wanted) {
        return got.size() >= wanted.size() && got.back() == last;
    };
    for (const Case& c : cases) {
        view.links.clear();
        view.openedOutside.clear();
        ClickElement(view.Web(), QString::fromLatin1(c.element));
        ClickElement(view.Web(), QStringLiteral("plain"));
        const std::vector<std::string> handed = withLast(c.handed);
        const std::vector<std::string> opened = withLast(c.opened);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return cameLast(view.links, handed) && cameLast(view.openedOutside, opened); }, kPageWaitMs))
            << c.element;
        EXPECT_EQ(view.links, handed) << c.element;
        EXPECT_EQ(view.openedOutside, opened) << c.element;
    }
    EXPECT_EQ(RunScript(view.Web(), QStringLiteral("document.title")).toStdString(), "links")
        << "no link was followed and no script address ran";

    // A page's own script clicking a link is not the user: nothing is handed on.
    view.links.clear();
    RunScript(view.Web(), QStringLiteral("document.getElementById('web').click(); 1"));
    ClickElement(view.Web(), QStringLiteral("plain"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view.links.empty(); }, kPageWaitMs));
    EXPECT_EQ(view.links, std::vector<std::string>{last}) << "only the user's click after the script's came";
}

TEST_F(PageViewTest, APagesMessagesShowInTheTerminalsDialogUnderTheViewsCaption)
{
    struct Shown
    {
        std::string text;
        std::string caption;
        UINT type;
    };
    std::vector<Shown> shown;
    int answer = IDCANCEL;
    CQKHtmlView::SetMessageDialog([&](const CString& text, const CString& caption, UINT type) {
        shown.push_back({text.ToUtf8(), caption.ToUtf8(), type});
        return answer;
    });
    std::ofstream(m_folder.Path() / "ask.html")
        << "<html><head><title>asking</title></head><body><script>"
           "alert('saved');document.title=confirm('close all?')?'yes':'no';</script></body></html>";
    RecordingView view;
    view.m_strTitle = L"资讯";
    ASSERT_TRUE(view.Create(L"page", WS_VISIBLE, CRect(0, 0, 640, 480), &m_host, 2010));
    ASSERT_TRUE(Open(view, view.completed, "ask.html"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return RunScript(view.Web(), QStringLiteral("document.title")) == QStringLiteral("no"); }, kPageWaitMs));
    ASSERT_EQ(shown.size(), 2U);
    EXPECT_EQ(shown[0].text, "saved");
    EXPECT_EQ(shown[0].type, MB_OK);
    EXPECT_EQ(shown[1].text, "close all?");
    EXPECT_EQ(shown[1].type, MB_OKCANCEL);
    for (const Shown& box : shown)
        EXPECT_EQ(box.caption, "资讯") << "the view's caption, not the page's";

    answer = IDOK;
    ASSERT_TRUE(Open(view, view.completed, "ask.html"));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return RunScript(view.Web(), QStringLiteral("document.title")) == QStringLiteral("yes"); }, kPageWaitMs));
}

// Every page view's alerts and confirms show in the terminal's dialog, not in a message box, the
// plain view's under the dialog's own caption.
TEST_F(PageViewTest, APlainViewsMessagesShowInTheTerminalsDialog)
{
    std::vector<std::pair<std::string, std::string>> shown;
    CHtmlView::SetMessageDialog([&](const CString& text, const CString& caption, UINT) {
        shown.emplace_back(text.ToUtf8(), caption.ToUtf8());
        return IDOK;
    });
    int boxes = 0;
    const pxr9::gui::ScopedMessageBoxPresenter stockBoxes([&](const pxr9::gui::MessageBoxRequest&) {
        ++boxes;
        return IDCANCEL;
    });
    std::ofstream(m_folder.Path() / "explore.html")
        << "<html><head><title>explorer</title></head><body><script>"
           "alert('saved');document.title=confirm('close all?')?'yes':'no';</script></body></html>";
    PlainView view;
    ASSERT_TRUE(view.Create(L"page", WS_VISIBLE, CRect(0, 0, 640, 480), &m_host, 2011));
    ASSERT_TRUE(Open(view, view.completed, "explore.html"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QString title = RunScript(view.Web(), QStringLiteral("document.title"));
            return title == QStringLiteral("yes") || title == QStringLiteral("no");
        },
        kPageWaitMs));
    EXPECT_EQ(boxes, 0);
    EXPECT_EQ(shown, (std::vector<std::pair<std::string, std::string>>{{"saved", ""}, {"close all?", ""}}));
    EXPECT_EQ(RunScript(view.Web(), QStringLiteral("document.title")), QStringLiteral("yes"));
}

TEST_F(PageViewTest, TheHelpViewHandsWebLinksToItsParentAndShowsNoMenu)
{
    CCjrlView view;
    ASSERT_TRUE(view.Create(L"help", WS_VISIBLE, CRect(0, 0, 640, 480), &m_host, 2034));
    EXPECT_EQ(view.GetWidget()->contextMenuPolicy(), Qt::NoContextMenu);
    auto& web = *qobject_cast<QWebEngineView*>(view.GetWidget());
    int completed = 0;
    QObject::connect(web.page(), &QWebEnginePage::loadFinished, [&completed](bool) { ++completed; });
    ASSERT_TRUE(view.Navigate2(m_folder.File("links.html")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return completed > 0; }, kPageWaitMs));
    // The news link clicked last as well: the clicks reach the view in order, so once its address
    // is handed on, whatever the clicks before it handed on is there.
    for (const char* element : {"relative", "script", "inside", "outside", "plain", "inside"})
        ClickElement(web, QString::fromLatin1(element));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_host.handed.size() >= 3; }, kPageWaitMs));
    EXPECT_EQ(m_host.handed, (std::vector<std::string>{"https://broker.example/news", "http://broker.example/plain",
                                                       "https://broker.example/news"}));
}

TEST_F(PageViewTest, AViewTakesThePlaceAndIdOfADialogsPlaceholder)
{
    CStatic placeholder;
    ASSERT_TRUE(placeholder.Create(L"", WS_CHILD, CRect(20, 30, 220, 130), &m_host, 2034));
    RecordingView view;
    ASSERT_EQ(view.CreateFromControl(2034, &m_host), 1);
    EXPECT_EQ(placeholder.GetSafeHwnd(), nullptr) << "the placeholder is gone";
    EXPECT_EQ(m_host.GetDlgItem(2034), &view);
    CRect place;
    view.GetWindowRect(&place);
    m_host.ScreenToClient(&place);
    EXPECT_EQ(place, CRect(20, 30, 220, 130));
    EXPECT_EQ(view.m_bViewMode, 0);

    RecordingView missing;
    EXPECT_EQ(missing.CreateFromControl(2035, &m_host), 0);
    EXPECT_EQ(missing.GetSafeHwnd(), nullptr);
}

TEST_F(PageViewTest, ALinkMessageWithoutAnAddressIsConsumedWithoutACall)
{
    RecordingView view;
    ASSERT_TRUE(view.Create(L"page", WS_VISIBLE, CRect(0, 0, 640, 480), &m_host, 2010));
    EXPECT_EQ(view.SendMessage(WM_VIEW_OPENURL, 0, 0), 0);
    EXPECT_TRUE(view.links.empty());
}

} // namespace

// The report and calendar views publish GetMoreNews and ClickItem to the page's scripts: while the
// program has its main window, two calls of GetMoreNews raise the page counter to 3 and show the
// calendar page file; ClickItem does nothing; nothing else is published.
TEST_F(PageViewTest, APageScriptsGetMoreNewsRaisesTheCounterAndShowsTheCalendarPage)
{
    CCjrlView view;
    ASSERT_TRUE(view.Create(L"help", WS_VISIBLE, CRect(0, 0, 640, 480), &m_host, 2034));
    auto& web = *qobject_cast<QWebEngineView*>(view.GetWidget());
    int completed = 0;
    QObject::connect(web.page(), &QWebEnginePage::loadFinished, [&completed](bool) { ++completed; });
    ASSERT_TRUE(view.Navigate2(m_folder.File("links.html")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return completed > 0; }, kPageWaitMs));
    EXPECT_EQ(RunScript(web, QStringLiteral("typeof window.external.GetMoreNews + ',' + typeof "
                                            "window.external.ClickItem + ',' + typeof window.external.AddFavorite")),
              QStringLiteral("function,function,undefined"));

    // The page's call and the user's clicks reach the view in order: once the click on the news
    // link after it is handed on, the call has been taken.
    RunScript(web, QStringLiteral("window.external.ClickItem(7); 'done'"));
    ClickElement(web, QStringLiteral("inside"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_host.handed.empty(); }, kPageWaitMs));
    EXPECT_EQ(view.PageCounter(), 1) << "ClickItem does nothing";
    EXPECT_NE(view.GetLocationURL().ToUtf8().find("links.html"), std::string::npos);

    pxr9::gui::SetMainWindow(m_host.GetSafeHwnd());

    RunScript(web, QStringLiteral("window.external.GetMoreNews(); window.external.GetMoreNews(); 'done'"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.PageCounter() == 3; }, kPageWaitMs)) << view.PageCounter();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return view.GetLocationURL().ToUtf8().ends_with("htmlpage/cjrl.html"); }, kPageWaitMs))
        << view.GetLocationURL().ToUtf8();
}

namespace {

// A view that counts its page's calls and shows more news for GetMoreNews, as the report and
// calendar views do.
class NewsCallsView final : public CQKHtmlView
{
public:
    int calls = 0;
    [[nodiscard]] int PageCounter() const { return m_nPageCounter; }

protected:
    void OnExternalCall(const CString& method) override
    {
        ++calls;
        if (method == L"GetMoreNews")
            ShowMoreNews();
    }
};

} // namespace

// Before the program has its main window (and after it is gone), a page's GetMoreNews does nothing.
TEST_F(PageViewTest, WithoutTheMainWindowGetMoreNewsDoesNothing)
{
    NewsCallsView view;
    ASSERT_TRUE(view.Create(L"news", WS_VISIBLE, CRect(0, 0, 640, 480), &m_host, 2034));
    auto& web = *qobject_cast<QWebEngineView*>(view.GetWidget());
    int completed = 0;
    QObject::connect(web.page(), &QWebEnginePage::loadFinished, [&completed](bool) { ++completed; });
    ASSERT_TRUE(view.Navigate2(m_folder.File("links.html")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return completed > 0; }, kPageWaitMs));
    CWnd frame;
    ASSERT_TRUE(frame.CreateEx(0, nullptr, L"frame", WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0));
    const HWND gone = frame.GetSafeHwnd();
    frame.DestroyWindow();
    for (const HWND mainWindow : {HWND{nullptr}, gone}) {
        pxr9::gui::SetMainWindow(mainWindow);
        const int before = view.calls;
        RunScript(web, QStringLiteral("window.external.GetMoreNews(); 'done'"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return view.calls > before; }, kPageWaitMs));
        EXPECT_EQ(view.PageCounter(), 1);
    }
    EXPECT_NE(view.GetLocationURL().ToUtf8().find("links.html"), std::string::npos);

    pxr9::gui::SetMainWindow(m_host.GetSafeHwnd());
    RunScript(web, QStringLiteral("window.external.GetMoreNews(); 'done'"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return view.PageCounter() == 2; }, kPageWaitMs));
}
