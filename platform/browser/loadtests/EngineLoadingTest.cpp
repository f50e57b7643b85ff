// The browser windows load the web engine module only when the first web view is made, in a
// program (this one) that links no Qt WebEngine of its own: the engine's libraries are not mapped
// before, they are after, and the view the module made shows a local page. A program whose module
// is missing or broken says so in the window and in the run log, and does not crash.

#include "platform/browser/EngineModule.h"
#include "platform/browser/HtmlView.h"
#include "platform/core/CoreLog.h"
#include "testsupport/TemporaryFolder.h"

#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int kWaitMs = 20000;

bool WebEngineMapped()
{
    std::ifstream maps("/proc/self/maps");
    const std::string text((std::istreambuf_iterator<char>(maps)), std::istreambuf_iterator<char>());
    return text.find("libQt6WebEngineCore") != std::string::npos;
}

class CompletionView final : public CHtmlView
{
public:
    std::vector<CString> completed;

protected:
    void OnDocumentComplete(LPCTSTR url) override { completed.emplace_back(url); }
};

// The run log's lines while the object lives.
class RunLogLines final
{
public:
    RunLogLines()
    {
        pxr9::core::SetCoreLogSink([this](const std::string& line) { lines.push_back(line); });
    }
    ~RunLogLines() { pxr9::core::SetCoreLogSink({}); }
    RunLogLines(const RunLogLines&) = delete;
    RunLogLines& operator=(const RunLogLines&) = delete;

    [[nodiscard]] bool Has(const std::string& part) const
    {
        for (const std::string& line : lines)
            if (line.find(part) != std::string::npos)
                return true;
        return false;
    }

    std::vector<std::string> lines;
};

class EngineLoadingTest : public ::testing::Test
{
protected:
    void CreateView()
    {
        ASSERT_TRUE(m_host.CreateEx(0, nullptr, L"host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
        ASSERT_TRUE(m_view.Create(L"page", WS_VISIBLE, CRect(0, 0, 400, 300), &m_host, 2010));
    }

    CString WritePage() const
    {
        std::ofstream(m_folder.Path() / "page.html") << "<html><head><title>t</title></head><body>x</body></html>";
        return m_folder.File("page.html");
    }

    pxr9::core::testing::TemporaryFolder m_folder{"pxr9-engine-loading"};
    RunLogLines m_log;
    CWnd m_host;
    CompletionView m_view;
};

// Whether the engine is mapped before the first web view can be seen only once in a process, so the
// steps run in a process of their own (gtest's death-test child, started afresh from this program)
// and report the first step that did not hold; the test holds however often and after whatever runs.
std::string FirstViewLoadsTheEngine(CWnd& host, CompletionView& view, const RunLogLines& log, const CString& page)
{
    if (WebEngineMapped())
        return "the engine was mapped before any web view was made";
    if (!host.CreateEx(0, nullptr, L"host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0) ||
        !view.Create(L"page", WS_VISIBLE, CRect(0, 0, 400, 300), &host, 2010))
        return "the view was not made";
    if (!WebEngineMapped())
        return "the engine was not mapped after the first web view";
    if (!view.GetWidget()->inherits("QWebEngineView"))
        return "the view is no web engine view";
    if (!log.Has("libpxr9_browser_engine.so loaded"))
        return "the run log does not name the loaded module";
    if (!view.Navigate2(page))
        return "the page was not opened";
    if (!QTest::qWaitFor([&] { return !view.completed.empty(); }, kWaitMs))
        return "the page never completed";
    if (view.GetLocationURL().Right(9) != L"page.html")
        return "the view is at " + view.GetLocationURL().ToUtf8();
    if (view.GetBusy())
        return "the view is still busy";
    return {};
}

TEST_F(EngineLoadingTest, FirstWebViewLoadsTheEngineBesideTheProgram)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto run = [this] {
        const std::string failure = FirstViewLoadsTheEngine(m_host, m_view, m_log, WritePage());
        std::fputs((failure.empty() ? "held\n" : failure + "\n").c_str(), stderr);
        // Leaves at once: the engine's threads are not wound down in a child that only reports.
        std::_Exit(failure.empty() ? 0 : 1);
    };
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "held");
}

// A folder without the module, and one where the module's file is not a library.
struct BrokenModuleCase
{
    const char* name;
    const char* fileContent; // null: no file
};

class BrokenModuleTest : public EngineLoadingTest, public ::testing::WithParamInterface<BrokenModuleCase>
{};

TEST_P(BrokenModuleTest, WindowShowsNoticeAndRunLogSaysWhy)
{
    const pxr9::core::testing::TemporaryFolder moduleFolder("pxr9-engine-folder");
    if (GetParam().fileContent != nullptr)
        std::ofstream(moduleFolder.Path() / pxr9::browser::detail::kEngineModuleFile) << GetParam().fileContent;
    const pxr9::browser::detail::ScopedEngineFolder folder(moduleFolder.Path().string());

    CreateView();
    const auto* notice = qobject_cast<const QLabel*>(m_view.GetWidget());
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->text().startsWith(QStringLiteral("Web pages cannot be shown")));
    EXPECT_TRUE(notice->text().contains(QString::fromStdString(moduleFolder.Path().string())))
        << notice->text().toStdString();
    EXPECT_TRUE(m_log.Has("could not be loaded")) << ::testing::PrintToString(m_log.lines);

    // The window still answers as one without a page.
    EXPECT_TRUE(m_view.Navigate2(WritePage()));
    EXPECT_TRUE(m_view.GetLocationURL().IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, BrokenModuleTest,
                         ::testing::Values(BrokenModuleCase{"Missing", nullptr},
                                           BrokenModuleCase{"NotALibrary", "not a shared library"}),
                         [](const ::testing::TestParamInfo<BrokenModuleCase>& info) { return info.param.name; });

} // namespace
