#pragma once
// Machine-wide switches of the terminal in config/syssetting.ini, section [system]: start with the
// desktop session (autorun), close to the tray (tray), the lock setting (lock) and the autorun
// entry's name (autorun_name). Older installations kept autorun and tray in [system] of
// config/qksvr.ini; MigrateSysSetting moves them once.

#include "platform/core/CString.h"

// Copies autorun and tray from the old place when syssetting.ini lacks them (1 stays 1, anything
// else becomes 0), then deletes [system] of config/qksvr.ini. False when a write failed.
bool MigrateSysSetting();
bool SetSysAutorun(bool autorun);
bool SetSysTray(bool tray);
[[nodiscard]] bool IsSysAutorun();
[[nodiscard]] bool IsSysAutoTray();
[[nodiscard]] int IsSysLock();
// autorun_name, or [TEXT] main-title of config/qkclt.ini when it is empty.
[[nodiscard]] CString GetSysAutorunName();
