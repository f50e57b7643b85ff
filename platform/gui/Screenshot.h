#pragma once
// Pictures of windows as they are shown (with their child windows), for tests and for people who
// want to look at a window; it works under the offscreen platform too.

#include "platform/core/CString.h"

class CWnd;
class QImage;

namespace pxr9::gui {

// The window's picture; null for a window without a surface.
[[nodiscard]] QImage GrabWindow(const CWnd& window);
// The window painted with every pixel scaled by the ratio (200 % = 2.0), as a screen at that
// scale shows it; null for a window without a surface.
[[nodiscard]] QImage GrabWindowAtScale(const CWnd& window, double ratio);
// Writes the picture to a file whose extension names the format (".png", ".bmp", ".jpg").
bool SaveWindowScreenshot(const CWnd& window, const CString& path);
// The primary screen as the program shows it: the main window and, over it, every other visible
// top-level window of the program (its floating windows), each at its place; the rest black (other
// programs' windows stay out). Null without a screen.
[[nodiscard]] QImage GrabProgramScreen(const CWnd& mainWindow);
// Writes GrabProgramScreen to a file whose extension names the format.
bool SaveProgramScreenshot(const CWnd& mainWindow, const CString& path);

} // namespace pxr9::gui
