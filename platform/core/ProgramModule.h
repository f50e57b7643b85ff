#pragma once
// A module (shared object) kept beside the program's executable and loaded when a feature first
// needs it, so the program starts without the libraries that feature brings (the browser engine,
// the sound output). Not thread-safe: each feature loads its module on one thread.

#include <bit>
#include <filesystem>
#include <memory>
#include <string>

namespace pxr9::core {

// The folder of the running executable itself (a test's ScopedAppDir does not move it); empty when
// the executable's path cannot be read.
[[nodiscard]] std::filesystem::path ExecutableFolder();

class ProgramModule final
{
public:
    // Opens `fileName` in `folder`, which must be absolute: a bare file name would send the loader
    // searching the system's library folders. The module stays mapped after the object goes, since
    // what it made (Qt objects, threads) outlives the handle.
    ProgramModule(const std::filesystem::path& folder, const char* fileName);

    // The function the module offers under `name`; null when the module is not open or lacks it,
    // with Error() saying why.
    template <class Function>
    [[nodiscard]] Function Entry(const char* name)
    {
        // The loader answers every symbol as an object pointer; an entry is a function.
        void* const symbol = Symbol(name);
        return symbol != nullptr ? std::bit_cast<Function>(symbol) : nullptr;
    }

    [[nodiscard]] const std::string& Error() const { return m_error; }

private:
    struct Closer
    {
        void operator()(void* handle) const;
    };

    void* Symbol(const char* name);

    std::unique_ptr<void, Closer> m_handle;
    std::string m_error;
};

} // namespace pxr9::core
