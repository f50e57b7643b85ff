#pragma once
// Texts inside the feed's fixed records: UTF-16 code units, zero-terminated inside their field (a
// field without a terminator ends at its size). Surrogate pairs are joined; a lone surrogate
// becomes U+FFFD.

#include "platform/core/CString.h"

#include <cstddef>

namespace pxr9::marketdata {

// `field` points at the first byte of the text field (which need not be aligned).
[[nodiscard]] CString Utf16FieldToCString(const void* field, std::size_t unitCount);

} // namespace pxr9::marketdata
