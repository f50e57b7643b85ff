#pragma once
// The keyboard state as the windows have seen it: the high bit (0x8000) of the answer is set
// while the key is down, bit 0 is the key's toggle state (Caps Lock, Num Lock).

#include "platform/core/WinTypes.h"

SHORT GetKeyState(int nVirtKey);
SHORT GetAsyncKeyState(int vKey);
