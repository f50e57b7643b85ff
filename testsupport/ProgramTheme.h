#pragma once
// The theme as the running program gives it (the main frame at its start and at each theme
// change): the colour manager's theme and the standard controls' colours with it, so that a
// picture named for a theme shows the control faces (GetSysColor's COLOR_BTNFACE and its kin) a
// trader sees in that theme. The controls' colours are the process's: after each test that used
// this, they go back to the light ones a process starts with, so no later test paints in them.

namespace pxr9::testing {

void UseProgramTheme(int theme);

} // namespace pxr9::testing
