#pragma once
// Gives the window layer's standard controls the colours of the toolkit's current theme, so a
// dark skinned window holds dark scroll bars, pickers, lists, menus, tips and check boxes.

// Applies the colours of the colour manager's current theme; call after each theme change.
void ApplyThemeToStandardControls();
