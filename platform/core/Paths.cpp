/*
 * Finds the folder the program runs from and holds small helpers for paths and files. GetAppDir
 * answers from one state guarded by a mutex: a folder set by ScopedAppDir wins, then the cached
 * folder, which is read from the /proc link for as long as it is still empty. The file helpers
 * convert paths to UTF-8 and report file system errors through their return value.
 */
#include "platform/core/Paths.h"

#include <cstdio>
#include <filesystem>
#include <mutex>
#include <optional>
#include <system_error>
#include <utility>

namespace pxr9::core {
namespace {

// The executable's folder once known, and the folder a test put in its place.
struct AppDirState
{
    std::mutex mutex;
    CString cached;
    std::optional<CString> overridden;
};

AppDirState& AppDir()
{
    static AppDirState state;
    return state;
}

CString WithTrailingSlash(CString dir)
{
    if (dir.IsEmpty() || dir[dir.GetLength() - 1] != L'/') {
        dir += L'/';
    }
    return dir;
}

// The folder of /proc/self/exe with a trailing '/'; empty when the link cannot be read.
CString ReadExecutableDir()
{
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || !exe.has_parent_path()) {
        return {};
    }
    return WithTrailingSlash(CString(exe.parent_path().string()));
}

std::filesystem::path ToPath(const CString& path)
{
    return std::filesystem::path(path.ToUtf8());
}

} // namespace

ScopedAppDir::ScopedAppDir(const CString& dir)
{
    AppDirState& state = AppDir();
    const std::lock_guard lock(state.mutex);
    // Keeps the override it replaces, which may be none, so nested scopes destroyed in reverse
    // order unwind correctly.
    m_previous = std::exchange(state.overridden, WithTrailingSlash(dir));
}

ScopedAppDir::~ScopedAppDir()
{
    AppDirState& state = AppDir();
    const std::lock_guard lock(state.mutex);
    state.overridden = std::move(m_previous);
}

bool IsSafePathComponent(const CString& name)
{
    if (name.IsEmpty() || name == L"." || name == L"..") {
        return false;
    }
    // The explicit length 3 keeps the NUL in the searched set; without it the view would end
    // before that character.
    return name.Str().find_first_of(std::wstring_view(L"/\\\0", 3)) == std::wstring::npos;
}

bool CreateDirectories(const CString& path)
{
    std::error_code error;
    std::filesystem::create_directories(ToPath(path), error);
    // The check decides the result, not the creation: an existing folder gives true, a plain file
    // at the path false.
    return std::filesystem::is_directory(ToPath(path), error);
}

bool FileExists(const CString& path)
{
    std::error_code error;
    return std::filesystem::exists(ToPath(path), error);
}

bool ReplaceFile(const CString& from, const CString& to)
{
    return std::rename(from.ToUtf8().c_str(), to.ToUtf8().c_str()) == 0;
}

CString JoinPath(const CString& folder, const CString& relative)
{
    if (folder.IsEmpty()) {
        return relative;
    }
    CString tail = relative;
    // "/a/" and "/b" give "/a/b", as do "/a" and "b".
    tail.TrimLeft(L'/');
    return WithTrailingSlash(folder) + tail;
}

} // namespace pxr9::core

CString GetAppDir()
{
    pxr9::core::AppDirState& state = pxr9::core::AppDir();
    const std::lock_guard lock(state.mutex);
    if (state.overridden) {
        return *state.overridden;
    }
    if (state.cached.IsEmpty()) {
        state.cached = pxr9::core::ReadExecutableDir();
    }
    return state.cached;
}
