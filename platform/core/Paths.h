#pragma once
// Paths of the terminal's files. Paths use '/'; folders returned here end with '/'.

#include "platform/core/CString.h"

#include <optional>

// The folder of the running executable, ending with '/'; computed once (thread-safe). Empty when
// the executable's path cannot be read; the next call tries again.
CString GetAppDir();

namespace pxr9::core {

// Makes GetAppDir return `dir` (a '/' is appended when missing) for the object's lifetime; tests
// point it at a temporary folder. Restores the previous answer on destruction. Not nestable
// across threads: create and destroy on one thread while no other thread reads the folder.
class ScopedAppDir final
{
public:
    explicit ScopedAppDir(const CString& dir);
    ~ScopedAppDir();
    ScopedAppDir(const ScopedAppDir&) = delete;
    ScopedAppDir& operator=(const ScopedAppDir&) = delete;

private:
    std::optional<CString> m_previous;
};

// True when `name` may be used as one path component taken from data (an account name, an entry
// of a package, a file name in a reply): non-empty, no '/', no '\\', no NUL, not "." or "..".
[[nodiscard]] bool IsSafePathComponent(const CString& name);

// Creates the folder and its missing parents; true when the folder exists afterwards.
bool CreateDirectories(const CString& path);
// True when a file or folder exists at the path.
[[nodiscard]] bool FileExists(const CString& path);
// Moves `from` onto `to` in one atomic step (same file system), replacing `to`.
bool ReplaceFile(const CString& from, const CString& to);
// Joins a folder and a relative path with exactly one '/' between them.
[[nodiscard]] CString JoinPath(const CString& folder, const CString& relative);

} // namespace pxr9::core
