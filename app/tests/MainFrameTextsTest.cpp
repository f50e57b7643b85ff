// The texts of the main frame's controls (title strip, menu bar, toolbar, status bar, the quote
// board's and the chart page's buttons and tabs) fit their boxes and are in the script of the
// interface's language, before and after a switch to English.

#include "app/tests/ProgramMainViewFixture.h"

#include "testsupport/WindowTextCheck.h"

namespace pxr9::app {
namespace {

using MainFrameTexts = ProgramMainViewTest;

TEST_F(MainFrameTexts, TheFramesTextsFitAndAreInTheInterfacesScriptInEachLanguage)
{
    ShowMainViewWith(contents_);
    for (const ui::testing::CheckedLanguage& language : ui::testing::kCheckedLanguages) {
        frame->SwitchLanguage(language.id);
        pxr9::gui::MessagePump::ProcessPending();
        EXPECT_TRUE(ui::testing::TextsReadWell(*frame, language.script)) << language.name;
    }
}

} // namespace
} // namespace pxr9::app
