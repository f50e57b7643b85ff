#pragma once
// Desktop settings that window code reads from the system: the double-click time, the lines
// one wheel notch scrolls and the work area. They are the desktop's (Qt's style hints) once an application
// exists; before that, the Windows defaults.

#include "platform/core/Geometry.h"
#include "platform/core/WinTypes.h"

// The longest time between the clicks of a double click, in milliseconds.
[[nodiscard]] UINT GetDoubleClickTime();

// The rows one wheel notch scrolls (SPI_GETWHEELSCROLLLINES).
[[nodiscard]] UINT GetWheelScrollLines();

// The primary screen's area that windows may use (without the desktop's panels), in screen
// coordinates (SPI_GETWORKAREA); 1920 x 1080 at the origin before an application exists.
[[nodiscard]] CRect GetWorkArea();
