#pragma once
// The group type: how the code and name translations convert between quote code ids and trade
// names, told from the account group's name. Process-wide; set once the group record arrives.
//   0 none of the rules, 1 "pm"/"PM" without "fx"/"FX", 2 "fx"/"FX" without "pm"/"PM",
//   3 "lmpm"/"LMPM" anywhere (case-sensitive, only these spellings).

#include "platform/core/CString.h"

namespace pxr9::trading {

[[nodiscard]] int GroupTypeOfName(const CString& groupName);

[[nodiscard]] int GetGroupType();
[[nodiscard]] bool IsGroupTypeKnown();
void SetGroupTypeKnown(bool known);

} // namespace pxr9::trading

// Computes the group type from the trade store's group record; true when it is not 0.
bool MakeGroupType();
