#pragma once
// Files that hold a remembered credential or a token (the remembered accounts, the web cookie jar)
// are readable by their user only: the file 0600 and its folder 0700. The file is made before its
// first write, so it is never readable by others even for a moment; the writers of the tree keep
// the permission bits of a file they replace.

#include "platform/core/CString.h"

namespace pxr9::core {

// Creates the folder and its missing parents; the folder itself gets 0700. True when it exists
// with those bits afterwards.
bool CreatePrivateDirectory(const CString& path);
// Makes the file's folder private as above, creates the file empty with 0600 when missing and sets
// 0600 on an existing one. False when a step fails.
bool KeepFilePrivate(const CString& path);

} // namespace pxr9::core
