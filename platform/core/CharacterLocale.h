#pragma once
// The C library's character type of the process. The program's texts leave it as UTF-8, and some
// leave it through the C library's locale: Xlib writes a window's title for the window system
// (WM_NAME, which window lists and desktop tools read) from the locale's multibyte code set. On a
// machine with no locale set (the C locale, ASCII) a Chinese title would be written as Latin-1
// bytes, so the programs with windows run with a UTF-8 character type whatever the machine's.

#include <string>

namespace pxr9::core {

// Takes the character type the environment names (LC_ALL, LC_CTYPE, LANG) when its code set is
// UTF-8; else the same language in UTF-8, else C.UTF-8. Answers the character type in force
// ("C.UTF-8", "en_US.UTF-8", ...). Changes the whole process: call it on the main thread at start,
// after the Qt application exists (which applies the environment's locale again).
std::string UseUtf8CharacterType();

} // namespace pxr9::core
