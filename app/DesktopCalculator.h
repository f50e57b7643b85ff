#pragma once
// The calculator command: the desktop's own calculator program, the first one installed on the
// program search path, started on its own (the terminal does not wait for it). UI thread.

namespace pxr9::app {

// The calculators looked for, in this order.
inline constexpr const char* kCalculatorPrograms[] = {"gnome-calculator", "kcalc",         "mate-calc",
                                                      "galculator",       "qalculate-gtk", "xcalc"};

// Starts the first installed calculator; false when none is installed or it could not start.
bool StartDesktopCalculator();

} // namespace pxr9::app
