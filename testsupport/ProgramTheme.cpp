/*
 * Sets the colour manager's theme and recolours the standard controls to match, and on the first
 * call in a process registers a gtest listener that undoes the recolouring when a test ends.
 */
#include "testsupport/ProgramTheme.h"

#include "foundation/ColorManager.h"
#include "platform/gui/ControlTheme.h"
#include "ui/StandardControlTheme.h"

#include <gtest/gtest.h>

namespace pxr9::testing {
namespace {

class LightControlsAfterEachTest final : public ::testing::EmptyTestEventListener
{
    void OnTestEnd(const ::testing::TestInfo& /*test*/) override
    {
        // Only the control colours go back; the colour manager keeps the theme last set.
        gui::ApplyControlColours(gui::LightControlColours());
    }
};

} // namespace

void UseProgramTheme(int theme)
{
    // gtest owns the listener from here on.
    [[maybe_unused]] static const bool listening = [] {
        ::testing::UnitTest::GetInstance()->listeners().Append(new LightControlsAfterEachTest);
        return true;
    }();
    // The theme goes in first: the call after it takes no theme of its own.
    CColorManager::GetInstance()->SetTheme(theme);
    ApplyThemeToStandardControls();
}

} // namespace pxr9::testing
