#pragma once
// Writing a whole file so that readers and crashes see either the old or the new content, never
// a mix: the bytes go to a temporary file beside the target, are flushed to disk, and the temporary
// file then replaces the target in one rename.

#include "platform/core/CString.h"

#include <string_view>

namespace pxr9::core {

// False when the folder is missing or any step fails; the target is then unchanged and no
// temporary file is left behind. An existing target keeps its permission bits.
bool WriteFileAtomically(const CString& path, std::string_view bytes);

} // namespace pxr9::core
