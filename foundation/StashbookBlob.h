#pragma once
// The local store's two-call blob reads (size first, then data) wrapped once for the
// configuration: an item comes back as its bytes, or empty when it is missing or unreadable.

#include "platform/core/CString.h"

#include <optional>
#include <vector>

namespace pxr9::foundation {

using BlobBytes = std::vector<unsigned char>;

[[nodiscard]] std::optional<BlobBytes> LoadUserBlob(int type);
[[nodiscard]] std::optional<BlobBytes> LoadDefaultBlob(int type);
[[nodiscard]] std::optional<BlobBytes> LoadUserLayout(int type, const CString& name);
[[nodiscard]] std::optional<BlobBytes> LoadDefaultLayout(int type, const CString& name);
// True when the store committed the blob.
bool SaveUserBlob(int type, const BlobBytes& bytes);

} // namespace pxr9::foundation
