#pragma once
// Desktop settings that window code reads from the system: the double-click time and the lines
// one wheel notch scrolls. They are the desktop's (Qt's style hints) once an application
// exists; before that, the Windows defaults.

#include "platform/core/WinTypes.h"

// The longest time between the clicks of a double click, in milliseconds.
[[nodiscard]] UINT GetDoubleClickTime();

// The rows one wheel notch scrolls (SPI_GETWHEELSCROLLLINES).
[[nodiscard]] UINT GetWheelScrollLines();
