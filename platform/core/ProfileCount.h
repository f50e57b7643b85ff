#pragma once
// Counts read from ini files ("count" of a server list, of the remembered accounts, of the shipped
// layouts) drive loops over numbered keys; a damaged or hostile file must not make such a loop run
// for hours.

#include "platform/core/CString.h"

namespace pxr9::core {

// The length of a numbered list as a loop may use it: a negative value is empty, and the result
// never exceeds maxCount nor the number of keys the section holds, so a corrupt count cannot drive
// a loop over entries that are not there. A missing key gives `def`, bounded the same way.
[[nodiscard]] int ReadProfileCount(const CString& file, const CString& section, const CString& key, int def,
                                   int maxCount);

} // namespace pxr9::core
