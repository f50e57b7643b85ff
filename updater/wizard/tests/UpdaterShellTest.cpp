/*
 * Runs start-ups that must be refused through the real UpdaterShell and checks the box the user
 * gets. RunUpdaterStartup does not return while the modal box is open, so a ModalDriver is set up
 * before the call; its step finds the box, notes the text, caption and palette, and clicks OK. The
 * expectations follow once the call is back, using the noted values because the box is gone by
 * then. Two guards stand around this: a presenter that catches stock message boxes and a start
 * function that fails the test when called.
 */
#include "updater/wizard/UpdaterShell.h"

#include "updater/lib/TempCopy.h"
#include "updater/lib/UpdateTexts.h"
#include "updater/wizard/DlgUpdateMessage.h"

#include "platform/gui/MessageBox.h"
#include "testsupport/CStringPrinter.h"
#include "testsupport/ModalDriver.h"
#include "testsupport/TemporaryFolder.h"
#include "testsupport/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace pxr9::updater {
namespace {

namespace fs = std::filesystem;

// Stands in for the function that starts programs. ADD_FAILURE marks the test as failed without
// ending it, and false reports that nothing was started.
bool StartNothing(const std::string&, const std::vector<std::string>&)
{
    ADD_FAILURE() << "a refused start-up starts no program";
    return false;
}

// The start-up's refusals, run through the program's own shell: each is told in the updater's own
// box (never a stock message box), with its OK button in the command line's language and the
// box in the command line's theme; OK ends the box and the start-up.
TEST(UpdaterShellTest, StartupErrorsShowTheOwnBoxInTheCommandLinesLanguageAndTheme)
{
    std::vector<CString> stockBoxes;
    // Answers IDOK at once, so a stock box shown by mistake is recorded and cannot leave the test
    // waiting for a click.
    const gui::ScopedMessageBoxPresenter stock([&](const gui::MessageBoxRequest& request) {
        stockBoxes.push_back(request.text);
        return IDOK;
    });
    const core::testing::TemporaryFolder folder{"pxr9-shell"};
    // An updater folder without the files a first stage copies.
    const fs::path module = folder.Path() / "module";
    // The folder exists but stays empty, so copying fails at the first name in UpdaterCopyFiles,
    // the one the third case expects in its text.
    fs::create_directories(module);
    struct Case
    {
        const char* name;
        std::vector<std::string> arguments;
        int language;
        int theme;
        std::string text;
    };
    // The first two cases each lack one required argument, and the second also mixes upper case
    // and a slash prefix to show that both spellings are read. The third is complete, so it gets
    // past the argument check and fails at the copy.
    const Case cases[] = {
        {"no address", {"-lang:2", "-theme:1", "-version:5.0.12"}, 2, 1, kParameterErrorText},
        {"no version", {"-LANG:1", "/theme:0", "-url:https://h/p.zip"}, 1, 0, kParameterErrorText},
        {"failed copy",
         {"-first", "-lang:0", "-theme:1", "-version:1.0", "-url:https://h/p.zip"},
         0,
         1,
         "(2)Failed to copy " + UpdaterCopyFiles().front()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CString shownText;
        CString okCaption;
        const WizardPalette* palette = nullptr;
        pxr9::testing::ModalDriver driver({[&] {
            CDlgUpdateMessage* box = pxr9::testing::ModalDriver::Find<CDlgUpdateMessage>();
            if (box == nullptr)
                return false;
            // Everything is read before the click, since OK ends the box.
            shownText = box->Text();
            box->OkButton().GetWindowText(okCaption);
            // The address is kept, not the colours: the check below wants the very palette object
            // that WizardPaletteOf returns for the theme.
            palette = &box->Palette();
            CRect face;
            box->OkButton().GetClientRect(&face);
            ui::testing::Click(box->OkButton(), face.CenterPoint().x, face.CenterPoint().y);
            return true;
        }});
        UpdaterShell shell;
        EXPECT_EQ(RunUpdaterStartup(c.arguments, module.string() + "/", shell, &StartNothing), StartupMode::Refused);
        EXPECT_TRUE(driver.Finished()) << "the updater's own box was shown";
        EXPECT_EQ(shownText, CString(c.text));
        EXPECT_EQ(okCaption, CString(LoadLangString(kTextOk, c.language)));
        EXPECT_EQ(palette, &WizardPaletteOf(c.theme));
        EXPECT_EQ(pxr9::testing::ModalDriver::Find<CDlgUpdateMessage>(), nullptr) << "OK ended the box";
    }
    EXPECT_TRUE(stockBoxes.empty()) << "a stock message box said: "
                                    << (stockBoxes.empty() ? "" : stockBoxes[0].ToUtf8());
}

} // namespace
} // namespace pxr9::updater
