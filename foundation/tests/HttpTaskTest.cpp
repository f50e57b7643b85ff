/*
 * Runs CHttpTask against local HTTP and HTTPS servers and checks what it reports and what it
 * writes to disk. The fixture registers the routes, a test starts a download or a JSON request,
 * and the outcome comes back as a WM_DOWNLOAD_DONE message to ReplyWindow, whose Next pumps until
 * a reply is there. A reply carries the parameter given at the start, which tells requests apart.
 * Tests that need a request in flight use the /slow route with m_entered, m_release and
 * m_handlerDone in that order, so events and not sleeps fix the sequence.
 */
#include "foundation/HttpTask.h"

#include "testsupport/AppDirSandbox.h"
#include "testsupport/LocalHttpServer.h"
#include "foundation/HttpTrust.h"
#include "foundation/RunLog.h"
#include "platform/core/Event.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

namespace {

using pxr9::core::Event;
using pxr9::foundation::HttpTaskResult;
using pxr9::foundation::kHttpTaskFailed;
using pxr9::foundation::kHttpTaskReplied;
using pxr9::foundation::kHttpTaskSaved;
using pxr9::foundation::testing::AppDirSandbox;
using pxr9::foundation::testing::LocalHttpServer;

// What a test needs from one WM_DOWNLOAD_DONE message, copied out so that it outlives the
// message's payload.
struct Reply
{
    WPARAM outcome;
    int param;
    std::string reply;
};

// A window that keeps the task's reply messages; waits by pumping when woken by a post.
class ReplyWindow final : public pxr9::core::IMessageTarget
{
public:
    ReplyWindow()
    {
        pxr9::core::ResetMessageSystemForTesting();
        pxr9::core::SetWakeHandler([this] { m_posted.Set(); });
        m_hwnd = pxr9::core::RegisterWindow(this);
    }
    ~ReplyWindow() { pxr9::core::ResetMessageSystemForTesting(); }

    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == WM_DOWNLOAD_DONE) {
            // The payload passes into this unique_ptr and is freed at the end of the block, so the
            // values are copied into m_replies first.
            const std::unique_ptr<HttpTaskResult> result = pxr9::core::TakePayload<HttpTaskResult>(lParam);
            m_replies.push_back({wParam, result->param, result->reply});
        }
        return 0;
    }

    // The next reply, pumping messages as they are posted.
    Reply Next()
    {
        while (m_replies.empty()) {
            // Waits only when pumping handled nothing. A post that arrives between the pump and
            // the wait leaves the event set, so Wait returns at once and the message is not
            // missed; a leftover signal costs just one more round. After 20 seconds without a post
            // the test fails with an empty Reply.
            if (pxr9::core::PumpMessages() == 0 && !m_posted.Wait(20000)) {
                ADD_FAILURE() << "no reply";
                return {};
            }
        }
        // One pump can deliver several replies. The oldest is handed out and the others stay
        // queued for later calls.
        Reply reply = m_replies.front();
        m_replies.erase(m_replies.begin());
        return reply;
    }

    [[nodiscard]] HWND Handle() const { return m_hwnd; }

private:
    Event m_posted{Event::Mode::AutoReset};
    HWND m_hwnd = nullptr;
    std::vector<Reply> m_replies;
};

class HttpTaskFixture : public ::testing::Test
{
protected:
    HttpTaskFixture()
    {
        httplib::Server& server = m_http.Server();
        server.Get("/file", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("file body", "text/plain");
        });
        server.Post("/json", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content("{\"echo\":" + request.body + "}", "application/json");
        });
        server.Get("/json", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("{\"get\":1}", "application/json");
        });
        server.Get("/large", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(std::string(100'000, 'x'), "text/plain");
        });
        server.Get("/chunked-large", [](const httplib::Request&, httplib::Response& response) {
            response.set_chunked_content_provider("text/plain", [](std::size_t offset, httplib::DataSink& sink) {
                // Writes blocks of 4096 bytes until the offset reaches 100'000. After 24 blocks it
                // is 98'304, so a 25th follows and the body ends at 102'400 bytes, with no length
                // declared beforehand.
                if (offset < 100'000)
                    sink.write(std::string(4096, 'x').data(), 4096);
                else
                    sink.done();
                return true;
            });
        });
        // A server slower than a limited task's time-out: the delay is what the task is tried with.
        server.Get("/late", [](const httplib::Request&, httplib::Response& response) {
            std::this_thread::sleep_for(std::chrono::milliseconds(3000));
            response.set_content("late", "text/plain");
        });
        server.Get("/empty", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("", "text/plain");
        });
        server.Get("/missing", [](const httplib::Request&, httplib::Response& response) {
            response.status = 404;
            response.set_content("not here", "text/plain");
        });
        server.Get("/short", [](const httplib::Request&, httplib::Response& response) {
            // Announces 100 bytes and closes after 10.
            response.set_content_provider(100, "text/plain",
                                          [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                              // Returning false on the second call breaks off the
                                              // transfer, which leaves the client with 10 of the
                                              // 100 announced bytes.
                                              if (offset > 0)
                                                  return false;
                                              sink.write("0123456789", 10);
                                              return true;
                                          });
        });
        server.Get("/chunked", [](const httplib::Request&, httplib::Response& response) {
            response.set_chunked_content_provider("text/plain", [](std::size_t offset, httplib::DataSink& sink) {
                if (offset == 0)
                    sink.write("no length", 9);
                else
                    sink.done();
                return true;
            });
        });
        server.Get("/proxy-auth", [this](const httplib::Request&, httplib::Response& response) {
            // Counts every attempt, since the tests check how often the task asked. With
            // m_proxyRefusals at 1, attempt 1 gets a 407 and attempt 2 the body. The counter is
            // atomic because handlers run on the server's threads while the test reads it.
            const int attempt = ++m_proxyAttempts;
            if (attempt <= m_proxyRefusals) {
                response.status = 407;
                return;
            }
            response.set_content("through", "text/plain");
        });
        server.Get("/slow", [this](const httplib::Request&, httplib::Response& response) {
            m_entered.Set();
            // Holds the reply back until the test sets m_release. Wait gives false if 20 seconds
            // pass first, and m_releasedInTime keeps that result. It is stored before
            // m_handlerDone is set, so a test that has waited for m_handlerDone reads the final
            // value.
            m_releasedInTime = m_release.Wait(20000);
            m_handlerDone.Set();
            response.set_content("late", "text/plain");
        });
        m_http.Start();
        m_https.Server().Post("/json", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content("secure " + request.body, "text/plain");
        });
        // Error pages with a body, as web servers send them.
        m_https.Server().Post(R"(/status/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
            // The status comes from the digits in the path, while the body claims success every
            // time. The status alone can therefore decide the outcome.
            response.status = std::stoi(request.matches[1]);
            response.set_content("{\"code\":\"success\",\"page\":\"error\"}", "application/json");
        });
        m_https.Start();
        pxr9::foundation::SetHttpCaFile(m_https.CaFile());
    }
    ~HttpTaskFixture() override
    {
        // The destructor body runs before the members are destroyed, so a handler still waiting in
        // /slow is let go while the events it uses exist. Otherwise it could sit out its 20
        // seconds.
        m_release.Set();
        pxr9::foundation::SetHttpCaFile({});
    }

    [[nodiscard]] CString File(const char* name) const { return CString(m_sandbox.Path(name).string()); }
    [[nodiscard]] CString Url(const char* path) const { return CString(m_http.Url(path)); }

    AppDirSandbox m_sandbox;
    ReplyWindow m_window;
    std::atomic<int> m_proxyAttempts{0};
    int m_proxyRefusals = 0;
    // The three events are manual-reset and stay set once set. After m_release is set, a later
    // /slow request in the same test would pass straight through.
    Event m_entered{Event::Mode::ManualReset};
    Event m_release{Event::Mode::ManualReset};
    Event m_handlerDone{Event::Mode::ManualReset};
    std::atomic<bool> m_releasedInTime{false};
    // The servers are declared after the events and counters that their handlers reach through
    // this. Members are destroyed in reverse order, so the servers go first; moving them up would
    // let a handler touch destroyed members.
    LocalHttpServer m_http{LocalHttpServer::Scheme::Http};
    LocalHttpServer m_https{LocalHttpServer::Scheme::Https};
};

TEST_F(HttpTaskFixture, DownloadSavesIntoTheTargetFile)
{
    CHttpTask task;
    task.StartDownload(Url("/file"), File("saved.txt"), 100, m_window.Handle());
    const Reply reply = m_window.Next();
    EXPECT_EQ(reply.outcome, kHttpTaskSaved);
    EXPECT_EQ(reply.param, 100);
    EXPECT_EQ(m_sandbox.Read("saved.txt"), "file body");
}

TEST_F(HttpTaskFixture, FailedDownloadsLeaveTheTargetFileUntouched)
{
    struct Case
    {
        const char* path;
        const char* why;
    } const cases[] = {
        {"/missing", "status 404"},
        {"/short", "fewer bytes than announced"},
        {"/empty", "nothing to save"},
    };
    CHttpTask task;
    for (const Case& c : cases) {
        // Written anew in each round, so a failure in one case cannot hide or cause one in the
        // next.
        m_sandbox.Write("target.txt", "previous");
        task.StartDownload(Url(c.path), File("target.txt"), 200, m_window.Handle());
        const Reply reply = m_window.Next();
        EXPECT_EQ(reply.outcome, kHttpTaskFailed) << c.why;
        EXPECT_EQ(reply.param, 200);
        EXPECT_EQ(m_sandbox.Read("target.txt"), "previous") << c.why;
    }
}

TEST_F(HttpTaskFixture, DownloadWithoutContentLengthIsKept)
{
    CHttpTask task;
    // This route declares no length, so there is nothing to compare the received bytes with, and
    // the end of the chunked body counts as complete. The /short route fails because it does
    // declare one.
    task.StartDownload(Url("/chunked"), File("chunked.txt"), 1, m_window.Handle());
    EXPECT_EQ(m_window.Next().outcome, kHttpTaskSaved);
    EXPECT_EQ(m_sandbox.Read("chunked.txt"), "no length");
}

TEST_F(HttpTaskFixture, ProxyAuthenticationIsAskedForOnceMore)
{
    CHttpTask task;
    // With the flag at 0 the body travels in the message and the outcome is kHttpTaskReplied;
    // without this call the task saves to the file and reports kHttpTaskSaved.
    task.SetSaveFlag(0);
    m_proxyRefusals = 1;
    task.StartDownload(Url("/proxy-auth"), File("p.txt"), 1, m_window.Handle());
    const Reply first = m_window.Next();
    EXPECT_EQ(first.outcome, kHttpTaskReplied);
    EXPECT_EQ(first.reply, "through");
    EXPECT_EQ(m_proxyAttempts, 2);

    m_proxyAttempts = 0;
    // More refusals than the task will try. The count still ends at 2, the first request and one
    // repeat, and the 407 that remains is reported as a failure.
    m_proxyRefusals = 100;
    task.StartDownload(Url("/proxy-auth"), File("p.txt"), 2, m_window.Handle());
    EXPECT_EQ(m_window.Next().outcome, kHttpTaskFailed);
    EXPECT_EQ(m_proxyAttempts, 2);
}

TEST_F(HttpTaskFixture, PostJsonHandsTheReplyToTheWindow)
{
    CHttpTask task;
    task.SetSaveFlag(0);
    task.StartPostJsonWithBody(Url("/json"), File("unused.txt"), 300, L"{\"a\":1}", m_window.Handle());
    Reply reply = m_window.Next();
    EXPECT_EQ(reply.outcome, kHttpTaskReplied);
    EXPECT_EQ(reply.param, 300);
    EXPECT_EQ(reply.reply, "{\"echo\":{\"a\":1}}");

    // The next request keeps the body and may turn into a GET.
    task.StartPostJson(Url("/json"), File("unused.txt"), 301, 0, m_window.Handle());
    reply = m_window.Next();
    EXPECT_EQ(reply.reply, "{\"get\":1}");
    // The fourth argument picks the method: 0 reached the GET route above, and 1 posts. The echo
    // shows that the body given to the first call survived the GET in between.
    task.StartPostJson(Url("/json"), File("unused.txt"), 302, 1, m_window.Handle());
    EXPECT_EQ(m_window.Next().reply, "{\"echo\":{\"a\":1}}");
}

TEST_F(HttpTaskFixture, PostJsonOverVerifiedHttpsSavesTheReply)
{
    CHttpTask task;
    // Verification succeeds because the fixture named this server's own CA file through
    // SetHttpCaFile.
    task.StartPostJsonWithBody(CString(m_https.Url("/json")), File("secure.txt"), 5, L"x=1", m_window.Handle());
    EXPECT_EQ(m_window.Next().outcome, kHttpTaskSaved);
    EXPECT_EQ(m_sandbox.Read("secure.txt"), "secure x=1");
}

TEST_F(HttpTaskFixture, OnlyASuccessStatusMakesAPostedReplyAnAnswer)
{
    struct Case
    {
        int status;
        int save;
        // The save flag only chooses between saved and replied for 200 and 201. For 302, 403, 404
        // and 500 it makes no difference: the reply stays empty and the target file keeps its
        // content.
        WPARAM outcome;
    } const cases[] = {
        {200, 1, kHttpTaskSaved},  {200, 0, kHttpTaskReplied}, {201, 0, kHttpTaskReplied},
        {404, 1, kHttpTaskFailed}, {404, 0, kHttpTaskFailed},  {500, 1, kHttpTaskFailed},
        {500, 0, kHttpTaskFailed}, {302, 0, kHttpTaskFailed},  {403, 0, kHttpTaskFailed},
    };
    for (const Case& c : cases) {
        CHttpTask task;
        task.SetSaveFlag(c.save);
        m_sandbox.Write("answer.txt", "previous");
        const std::string path = "/status/" + std::to_string(c.status);
        task.StartPostJsonWithBody(CString(m_https.Url(path)), File("answer.txt"), c.status, L"x=1", m_window.Handle());
        const Reply reply = m_window.Next();
        EXPECT_EQ(reply.outcome, c.outcome) << c.status << " save " << c.save;
        EXPECT_EQ(reply.param, c.status);
        if (c.outcome == kHttpTaskFailed) {
            EXPECT_TRUE(reply.reply.empty()) << c.status;
            EXPECT_EQ(m_sandbox.Read("answer.txt"), "previous") << c.status;
        }
    }
}

// A task given limits fails a reply larger than its cap and a server slower than its time-out, in
// both variants; without limits of its own the same replies arrive within the default bounds.
TEST_F(HttpTaskFixture, LimitsFailTooLargeAndTooSlowRepliesOfEveryVariant)
{
    enum class Variant
    {
        Download,
        PostJson,
    };
    const struct
    {
        Variant variant;
        const char* path;
        bool limited;
        WPARAM outcome;
    } cases[] = {
        {Variant::PostJson, "/large", true, kHttpTaskFailed},   {Variant::PostJson, "/late", true, kHttpTaskFailed},
        {Variant::PostJson, "/large", false, kHttpTaskReplied}, {Variant::PostJson, "/json", true, kHttpTaskReplied},
        {Variant::Download, "/large", true, kHttpTaskFailed},   {Variant::Download, "/late", true, kHttpTaskFailed},
        {Variant::Download, "/large", false, kHttpTaskReplied}, {Variant::Download, "/file", true, kHttpTaskReplied},
    };
    for (const auto& c : cases) {
        CHttpTask task;
        task.SetSaveFlag(0);
        // The limits are 500 ms and 1024 bytes. /large sends 100'000 bytes and /late sleeps for
        // 3000 ms, so each breaks one of them, while /json and /file stay within both.
        if (c.limited)
            task.SetLimits({std::chrono::milliseconds(500), 1024});
        // The JSON variant passes 0 for the method and so sends a GET, which it needs because
        // /large and /late are registered for GET only. The file name may be empty as the save
        // flag is 0.
        if (c.variant == Variant::Download)
            task.StartDownload(Url(c.path), CString(), 1, m_window.Handle());
        else
            task.StartPostJson(Url(c.path), CString(), 1, 0, m_window.Handle());
        EXPECT_EQ(m_window.Next().outcome, c.outcome)
            << c.path << (c.limited ? " limited" : " unlimited") << (c.variant == Variant::Download ? " download" : "");
    }
}

TEST_F(HttpTaskFixture, AReplyOverTheBoundIsRefusedWithALogLine)
{
    std::filesystem::create_directories(m_sandbox.Path("log"));
    ASSERT_TRUE(OpenRunLog(L"bound.txt"));
    SetRunLogLevel(1);
    CHttpTask task;
    // Five seconds are ample for a local reply, so the size limit is what fails these requests.
    task.SetLimits({std::chrono::milliseconds(5000), 1024});
    // /large declares its length, so the bound can be checked from the header. /chunked-large
    // declares none, and its excess shows only while the body is being read.
    for (const char* path : {"/large", "/chunked-large"}) {
        m_sandbox.Write("bounded.txt", "previous");
        task.StartDownload(Url(path), File("bounded.txt"), 1, m_window.Handle());
        EXPECT_EQ(m_window.Next().outcome, kHttpTaskFailed) << path;
        EXPECT_EQ(m_sandbox.Read("bounded.txt"), "previous") << path;
    }
    std::ifstream log(std::filesystem::path(pxr9::foundation::GetRunLogPath().ToUtf8()));
    int refusals = 0;
    for (std::string line; std::getline(log, line);)
        refusals += line.find("A web reply larger than 1024 bytes was refused.") != std::string::npos;
    EXPECT_EQ(refusals, 2) << "one line for the declared length and one for the chunked reply";
    // Ends the use of the log file in this test's sandbox, so that later tests do not depend on
    // it.
    pxr9::foundation::ResetRunLogForTesting();
}

// A new request with the same parameter supersedes the running one: only the new reply is reported
// and written. A request with another parameter runs on.
TEST_F(HttpTaskFixture, ASupersededRequestNeitherWritesNorReports)
{
    CHttpTask task;
    task.StartPostJson(Url("/slow"), File("kind.txt"), 2, 0, m_window.Handle());
    // Makes sure the first request is really inside the server before others start; otherwise it
    // might be superseded before it was sent.
    ASSERT_TRUE(m_entered.Wait(20000));
    task.StartDownload(Url("/file"), File("other.txt"), 1, m_window.Handle());
    EXPECT_EQ(m_window.Next().param, 1);
    // Parameter 2 is the one the waiting /slow request carries, so this download supersedes it.
    // Both name kind.txt, which is how a late write by the old request would show.
    task.StartDownload(Url("/file"), File("kind.txt"), 2, m_window.Handle());
    const Reply reply = m_window.Next();
    EXPECT_EQ(reply.outcome, kHttpTaskSaved);
    EXPECT_EQ(reply.param, 2);
    // The old request gets its answer only after the new one has reported, the order in which a
    // stale reply could overwrite the newer file.
    m_release.Set();
    ASSERT_TRUE(m_handlerDone.Wait(30000));
    // Acts as a marker: a report from the superseded request would carry parameter 2, and Next
    // would return it in place of 3.
    task.StartDownload(Url("/file"), File("last.txt"), 3, m_window.Handle());
    EXPECT_EQ(m_window.Next().param, 3) << "the superseded request reported";
    EXPECT_EQ(m_sandbox.Read("kind.txt"), "file body");
}

// The window goes while its request runs: the reply goes nowhere and the task ends cleanly.
TEST_F(HttpTaskFixture, AWindowClosedDuringARequestReceivesNothing)
{
    CHttpTask task;
    // Counts replies instead of keeping them, and still takes the payload so that it would be
    // freed if one did arrive.
    struct CountingWindow final : pxr9::core::IMessageTarget
    {
        LRESULT HandleMessage(UINT msg, WPARAM, LPARAM lParam) override
        {
            if (msg == WM_DOWNLOAD_DONE) {
                (void)pxr9::core::TakePayload<HttpTaskResult>(lParam);
                ++replies;
            }
            return 0;
        }
        int replies = 0;
    } closing;
    const HWND closingHandle = pxr9::core::RegisterWindow(&closing);
    task.StartPostJson(Url("/slow"), File("closed.txt"), 1, 0, closingHandle);
    ASSERT_TRUE(m_entered.Wait(20000));
    // The window goes while the handler is held in /slow, and the release follows. In the other
    // order the reply might be delivered before the window was gone.
    pxr9::core::UnregisterWindow(closingHandle);
    m_release.Set();
    ASSERT_TRUE(m_handlerDone.Wait(30000));
    // A later reply to a live window shows the closed one's reply has been handled by then.
    task.StartDownload(Url("/file"), File("open.txt"), 2, m_window.Handle());
    EXPECT_EQ(m_window.Next().param, 2) << "the closed window's reply reached another window";
    EXPECT_EQ(closing.replies, 0);
}

TEST_F(HttpTaskFixture, EmptyReplyWithoutSaveFlagIsAFailure)
{
    CHttpTask task;
    task.SetSaveFlag(0);
    // The route answers with status 200, so the empty body alone makes this a failure.
    task.StartPostJson(Url("/empty"), File("unused.txt"), 9, 0, m_window.Handle());
    const Reply reply = m_window.Next();
    EXPECT_EQ(reply.outcome, kHttpTaskFailed);
    EXPECT_EQ(reply.param, 9);
}

TEST_F(HttpTaskFixture, UnwritableTargetIsReportedAsAFailure)
{
    CHttpTask task;
    // The transfer itself succeeds; the folder does not exist, so saving is the step that fails.
    // Both ways of starting a request are tried.
    task.StartPostJson(Url("/json"), File("no/such/folder/reply.json"), 4, 0, m_window.Handle());
    EXPECT_EQ(m_window.Next().outcome, kHttpTaskFailed);
    task.StartDownload(Url("/file"), File("no/such/folder/file.txt"), 4, m_window.Handle());
    EXPECT_EQ(m_window.Next().outcome, kHttpTaskFailed);
}

TEST_F(HttpTaskFixture, TransferErrorIsAFailure)
{
    CHttpTask task;
    // Nothing is expected to listen on port 1, so the connection fails and there is no HTTP status
    // to judge.
    task.StartPostJson(L"http://127.0.0.1:1/json", File("unused.txt"), 8, 0, m_window.Handle());
    EXPECT_EQ(m_window.Next().outcome, kHttpTaskFailed);
}

TEST_F(HttpTaskFixture, DestroyingTheTaskAbortsARunningTransfer)
{
    {
        CHttpTask task;
        // The handler stays blocked, because m_release is set only after the scope has ended. The
        // task's destructor therefore runs with the transfer still open.
        task.StartPostJson(Url("/slow"), File("slow.txt"), 1, 0, m_window.Handle());
        ASSERT_TRUE(m_entered.Wait(20000));
    } // must return without the server's answer
    m_release.Set();
    // Thirty seconds exceed the handler's own limit of 20, so it finishes in either case. Had the
    // destructor waited for the answer, the handler would have timed out before the release,
    // leaving m_releasedInTime false.
    ASSERT_TRUE(m_handlerDone.Wait(30000));
    EXPECT_TRUE(m_releasedInTime) << "the task waited for the server instead of aborting";
    EXPECT_FALSE(std::filesystem::exists(m_sandbox.Path("slow.txt")));
}

} // namespace
