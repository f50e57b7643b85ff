#pragma once

// How long a test waits for work a busy machine is slow to do. Each wait ends as soon as its
// condition holds, so a generous limit costs time only to a run that fails anyway.

namespace pxr9::testing {

// The browser engine loads and paints a page in processes of its own.
inline constexpr int kBrowserPageLimitMs = 180'000;
// A terminal started under test logs in (speed test, channels, lists) and shows its main frame.
inline constexpr int kLoginToFrameLimitMs = 180'000;
// A window a menu item opens (a dialog reads its settings and lays out its controls first).
inline constexpr int kMenuWindowLimitMs = 60'000;
// A window of a program under test shows what a click, a key or pushed data changed: a popup
// opens, a window goes, the screen's picture changes.
inline constexpr int kScreenChangeLimitMs = 60'000;
// The broker answers a command of its control channel. A reply that comes after the limit would be
// read as the next command's: the limit is one no loaded machine reaches.
inline constexpr int kBrokerControlLimitMs = 120'000;

} // namespace pxr9::testing
