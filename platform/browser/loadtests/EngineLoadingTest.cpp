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

TEST_F(EngineLoadingTest, FirstWebViewLoadsTheEngineBesideTheProgram)
{
    ASSERT_FALSE(WebEngineMapped()) << "the engine was mapped before any web view was made";
    CreateView();
    EXPECT_TRUE(WebEngineMapped());
    EXPECT_TRUE(m_view.GetWidget()->inherits("QWebEngineView"));
    EXPECT_TRUE(m_log.Has("libpxr9_browser_engine.so loaded"));

    ASSERT_TRUE(m_view.Navigate2(WritePage()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_view.completed.empty(); }, kWaitMs));
    EXPECT_TRUE(m_view.GetLocationURL().Right(9) == L"page.html") << m_view.GetLocationURL().ToUtf8();
    EXPECT_FALSE(m_view.GetBusy());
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
