#pragma once
// The allowed slippage ("Band") the close dialog keeps per product in the login's
// UserData/<account>/OrderInfo.ini, in the section of the product's translated name. An account
// that is not a safe folder name has no file.

#include "platform/core/CString.h"

namespace pxr9::orders {

// The stored slippage of the section; -1 when the key, the section name or the file is missing.
[[nodiscard]] int ReadCloseBand(const CString& section);
// Stores the slippage text; nothing for an empty section name or without a file path.
void WriteCloseBand(const CString& section, const CString& value);

} // namespace pxr9::orders
