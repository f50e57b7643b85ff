/*
 * Locates the running executable and opens a shared object from a given folder; a refused folder,
 * a failed open or a failed lookup leaves its reason in m_error, and a later success does not
 * clear it.
 */
#include "platform/core/ProgramModule.h"

#include <dlfcn.h>

#include <system_error>

namespace pxr9::core {
namespace {

std::string LastLoaderError()
{
    // dlerror() also clears the pending error, so a second call would return null; the text is
    // copied from this one call.
    const char* error = dlerror();
    return error != nullptr ? std::string(error) : std::string("unknown error");
}

} // namespace

std::filesystem::path ExecutableFolder()
{
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : executable.parent_path();
}

void ProgramModule::Closer::operator()(void* handle) const
{
    dlclose(handle);
}

ProgramModule::ProgramModule(const std::filesystem::path& folder, const char* fileName)
{
    if (!folder.is_absolute()) {
        m_error = "the program's folder cannot be read";
        return;
    }
    // RTLD_NOW makes an unresolved function fail here rather than at its first call.
    m_handle.reset(dlopen((folder / fileName).c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE));
    if (!m_handle)
        m_error = LastLoaderError();
}

void* ProgramModule::Symbol(const char* name)
{
    if (!m_handle)
        return nullptr;
    void* const symbol = dlsym(m_handle.get(), name);
    if (symbol == nullptr)
        m_error = LastLoaderError();
    return symbol;
}

} // namespace pxr9::core
