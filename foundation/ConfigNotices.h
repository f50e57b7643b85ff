#pragma once
// The change notifications of the terminal's configuration (CConfig), for windows that register
// with it and need nothing else of it.

#include "foundation/DataBase.h"

#include "platform/core/WinTypes.h"

// Change kinds the configuration posts to its windows (WM_DATA_NOTIFY, lParam 0).
inline constexpr WPARAM DN_CONFIG_16 = 16;
inline constexpr WPARAM DN_CONFIG_CHANGED = 17;
inline constexpr WPARAM DN_INDICATORS_CHANGED = 24;
// A chart page showed or hid its information bar or indicator bar: every page lays itself out again.
inline constexpr WPARAM DN_PAGE_BARS = 42;

namespace pxr9::foundation {

// The configuration as the store a window registers with (AddWnd / RemoveWnd) for the kinds above.
[[nodiscard]] CDataBase& ConfigChanges();

} // namespace pxr9::foundation
