#pragma once
// WM_SYSCOMMAND commands with their Windows values (the low four bits of wParam are the system's
// own). A window's default handling minimises, maximises, restores or closes it. Also the states
// WM_ACTIVATE reports.

#include "platform/core/WinTypes.h"

inline constexpr WPARAM SC_MINIMIZE = 0xF020;
inline constexpr WPARAM SC_MAXIMIZE = 0xF030;
inline constexpr WPARAM SC_CLOSE = 0xF060;
inline constexpr WPARAM SC_RESTORE = 0xF120;

// WM_ACTIVATE's low word: how the window was activated (or that it was deactivated).
inline constexpr WORD WA_INACTIVE = 0;
inline constexpr WORD WA_ACTIVE = 1;
inline constexpr WORD WA_CLICKACTIVE = 2;

// Sent to a minimised window before SC_RESTORE restores it; FALSE keeps it minimised. The default
// handling answers TRUE.
inline constexpr UINT WM_QUERYOPEN = 0x0013;
