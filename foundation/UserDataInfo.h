#pragma once
// UserData/<account>/UserDataInfo.ini of the current account: the default market and trade servers
// ([DefaultMarket] and [DefaultTrade], Ip and Port) and the layout marker of the saved quote
// columns ([IsNewVerSion] ver: 1 the older layout, 2 saved by this version).

#include "platform/core/CString.h"

// Whether ver (default 1; its low 16 bits compared) is 1.
[[nodiscard]] bool IsNewUserDataVersion();
// Writes ver = 2; false when the account is unusable as a folder name or the write failed.
bool SetNewUserDataVersion();

namespace pxr9::foundation {

// The current account's UserDataInfo.ini; empty when the account is unusable as a folder name.
[[nodiscard]] CString UserDataInfoPath();
// Writes a value into a file of the current account's folder, creating the folder first.
bool WriteUserFileValue(const CString& file, const CString& section, const CString& key, const CString& value);

} // namespace pxr9::foundation
