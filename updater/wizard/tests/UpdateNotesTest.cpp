// The update notes reach the wizard as the terminal wrote them: the terminal's own updater
// arguments (its notes argument is the page's file name) go through both stages of the updater,
// and the wizard shows the page's notes, as rich text in the wizard's theme, never the file name.

#include "updater/wizard/DlgUpdate.h"

#include "updater/lib/TempCopy.h"
#include "updater/lib/UpdaterStartup.h"

#include "login/VersionCheck.h"
#include "platform/core/Paths.h"
#include "platform/gui/Screenshot.h"
#include "testsupport/TemporaryFolder.h"

#include <QCoreApplication>
#include <QImage>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace pxr9::updater {
namespace {

namespace fs = std::filesystem;

// Takes the shell's place in both start-up stages: a message or a wizard is recorded instead of
// shown, so no call blocks the test. The context arrives by reference and is stored as a copy,
// which lets the test build its own wizard from it after the start-up has returned.
class RecordingShell final : public IUpdaterShell
{
public:
    void ShowMessage(const std::string& text, int, int) override { messages.push_back(text); }
    void RunWizard(UpdateContext& context) override { contexts.push_back(context); }

    std::vector<std::string> messages;
    std::vector<UpdateContext> contexts;
};

struct Started
{
    std::string program;
    std::vector<std::string> arguments;
};
// Global because RecordStart is passed as a plain function and has no object to write to. The
// fixture empties it before a test and reads it again on the way out to find the folders to
// remove.
std::vector<Started> g_started;

// Answers true so that the first stage takes its copy as started, although no process runs.
// RunBothStages then plays that process itself with the recorded arguments.
bool RecordStart(const std::string& program, const std::vector<std::string>& arguments)
{
    g_started.push_back({program, arguments});
    return true;
}

class UpdateNotesTest : public ::testing::Test
{
protected:
    UpdateNotesTest()
    {
        g_started.clear();
        // The first stage copies these files, so each must exist; their content is free because
        // nothing here executes them. An ofstream creates no folders, hence the parent path first.
        for (const std::string& file : UpdaterCopyFiles()) {
            fs::create_directories((m_install / file).parent_path());
            std::ofstream(m_install / file) << "content of " << file;
        }
    }
    ~UpdateNotesTest() override
    {
        for (const Started& started : g_started) {
            const fs::path folder = fs::path(started.program).parent_path();
            // The path was produced by the code under test and remove_all deletes whole trees, so
            // a folder is removed only if the updater recognises it as one of its own copies.
            if (IsOwnTempCopyFolder(folder))
                fs::remove_all(folder);
        }
    }
    // The terminal's notes page in its program folder, as its version check writes it.
    void WriteTerminalPage(const CString& comment)
    {
        // Binary mode keeps the page's bytes and line ends as they were built, with no translation
        // on writing.
        std::ofstream(m_install / "updateInfo.html", std::ios::binary)
            << login::BuildUpdateNotesPage(L"新版本", L"9.9.9", comment);
    }
    // The terminal's arguments through stage one and stage two: the wizard's context.
    std::optional<UpdateContext> RunBothStages(int language, int theme)
    {
        login::UpdateDecision decision;
        decision.offer = true;
        decision.version = L"9.9.9";
        decision.url = L"https://localhost/update/package.zip";
        const std::vector<std::string> terminal = login::UpdaterArguments(language, theme, decision, L"PXR9");
        // The list grows over the cases of one test, so the check is relative: in the second case
        // it holds one entry before the call and must hold two after it. A first stage that starts
        // nothing, or starts two programs, gives nullopt.
        const std::size_t startedBefore = g_started.size();
        if (RunUpdaterStartup(terminal, m_install.string() + "/", m_shell, &RecordStart) != StartupMode::StageOne ||
            g_started.size() != startedBefore + 1)
            return std::nullopt;
        // A copy, not a reference: the second stage gets the same RecordStart, and another entry
        // could move the vector's elements.
        const Started copyStart = g_started.back();
        // The folder of the started program serves as the second stage's own folder, just as it
        // would for a real process.
        const fs::path copy = fs::path(copyStart.program).parent_path();
        if (RunUpdaterStartup(copyStart.arguments, copy.string() + "/", m_shell, &RecordStart) !=
                StartupMode::StageTwo ||
            m_shell.contexts.empty())
            return std::nullopt;
        return m_shell.contexts.back();
    }

    // Must stay declared before m_install, whose initializer reads its path.
    core::testing::TemporaryFolder m_folder{"pxr9-notes"};
    fs::path m_install = m_folder.Path() / "install";
    RecordingShell m_shell;
};

TEST_F(UpdateNotesTest, TheWizardShowsTheNotesTheTerminalWroteInBothThemesAndLanguages)
{
    // The line break and the tags are deliberate: the checks below want the tags back as literal
    // characters, which fails if the page passes them on as markup.
    WriteTerminalPage(L"Faster charts.\r\n<b>Bold</b> order tickets");
    // Language 0 is zh-CN, 1 is zh-TW and 2 is en; theme 0 is dark and 1 is light. Each language
    // and each theme occurs, but not each pair.
    struct Case
    {
        int language;
        int theme;
        const char* name;
    } const cases[] = {{0, 0, "zh-CN-dark"}, {2, 1, "en-light"}, {1, 1, "zh-TW-light"}, {2, 0, "en-dark"}};
    for (const Case& c : cases) {
        std::optional<UpdateContext> context = RunBothStages(c.language, c.theme);
        ASSERT_TRUE(context) << c.name;
        EXPECT_EQ(context->comment, "updateInfo.html") << "the terminal names its page";
        UpdateTaskOptions options;
        CDlgUpdate wizard(*context, options);
        ASSERT_TRUE(wizard.Create(CDlgUpdate::kTemplateId));
        wizard.ShowWindow(SW_SHOW);
        QCoreApplication::processEvents();
        // The cast is unchecked and relies on kNotesId belonging to a CNotesView. A null result
        // stays null through it, so the assertion below still catches a missing control.
        auto* notes = static_cast<CNotesView*>(wizard.GetDlgItem(static_cast<int>(CDlgUpdate::kNotesId)));
        ASSERT_NE(notes, nullptr);
        const CString text = notes->PlainText();
        // Find gives the position or -1, so 0 or more means present, even at the very start, and
        // below 0 means absent.
        EXPECT_GE(text.Find(L"9.9.9"), 0) << c.name << ": " << text.ToUtf8();
        EXPECT_GE(text.Find(L"Faster charts."), 0) << c.name;
        EXPECT_GE(text.Find(L"<b>Bold</b>"), 0) << c.name << ": the notes' markup is shown as text";
        EXPECT_LT(text.Find(L"updateInfo.html"), 0) << c.name << ": never the file name";

        wizard.SetCollapsed(0);
        QCoreApplication::processEvents();
        core::PumpMessages();
        EXPECT_TRUE(notes->IsWindowVisible()) << c.name << ": the large wizard shows the notes";
        const fs::path folder = fs::path(GetAppDir().ToUtf8()) / "screenshots/updater";
        fs::create_directories(folder);
        EXPECT_TRUE(gui::SaveWindowScreenshot(
            wizard, CString((folder / (std::string("update-notes-") + c.name + ".png")).string())));
        // The notes read in the theme: the view's background is the theme's, with ink on it.
        const QImage picture = gui::GrabWindow(*notes);
        ASSERT_FALSE(picture.isNull());
        // The background is sampled near the bottom right corner, which must be free of text for
        // the count below to mean anything.
        const QColor background = picture.pixelColor(picture.width() - 4, picture.height() - 4);
        // Counts pixels whose grey value differs from the background by more than 80. The absolute
        // difference serves both themes: on a background of 30, text of 200 differs by 170 and
        // counts, while an edge pixel of 100 differs by 70 and does not.
        int ink = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                ink += std::abs(qGray(picture.pixel(x, y)) - qGray(background.rgb())) > 80 ? 1 : 0;
        EXPECT_GT(ink, 100) << c.name << ": the notes stand out from their background";
        wizard.DestroyWindow();
    }
}

TEST_F(UpdateNotesTest, AMissingOrOversizedPageShowsNoForeignText)
{
    core::testing::TemporaryFolder view("pxr9-notes-view");
    UpdateContext context;
    // The context names no page and the folder is empty, so the notes found after Create can only
    // be the defaults.
    context.moduleFolder = view.Path().string() + "/";
    UpdateTaskOptions options;
    CDlgUpdate wizard(context, options);
    ASSERT_TRUE(wizard.Create(CDlgUpdate::kTemplateId));
    auto* notes = static_cast<CNotesView*>(wizard.GetDlgItem(static_cast<int>(CDlgUpdate::kNotesId)));
    ASSERT_NE(notes, nullptr);
    EXPECT_GE(notes->PlainText().Find(L"平台功能优化"), 0) << "a missing page is written with the default notes";

    // One byte over the limit, the smallest page that must be refused.
    std::ofstream(view.Path() / "huge.html") << std::string(CNotesView::kMaxPageBytes + 1, 'x');
    EXPECT_FALSE(notes->ShowPage(view.Path() / "huge.html"));
    // The view held the default notes until now, so an empty text shows that a refused page also
    // clears what was there before.
    EXPECT_TRUE(notes->PlainText().IsEmpty());
    EXPECT_FALSE(notes->ShowPage(view.Path() / "missing.html"));
    wizard.DestroyWindow();
}

} // namespace
} // namespace pxr9::updater
