#include "orders/TradeSoundOutput.h"

#include "foundation/RunLog.h"
#include "orders/SoundOutputFront.h"

#include <dlfcn.h>

#include <bit>
#include <filesystem>
#include <utility>

namespace pxr9::orders {
namespace {

struct ModuleCloser
{
    void operator()(void* handle) const { dlclose(handle); }
};

// The sound output module beside the program, loaded once: its output, or why there is none.
struct LoadedModule
{
    std::unique_ptr<void, ModuleCloser> handle;
    SoundOutput* output = nullptr;
    std::string error;
};

std::string LastLoaderError()
{
    const char* error = dlerror();
    return error != nullptr ? std::string(error) : std::string("unknown error");
}

LoadedModule LoadModule()
{
    LoadedModule module;
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
    if (!folder.is_absolute()) {
        // A bare file name would send the loader searching the system's library folders.
        module.error = "the program's folder cannot be read";
        return module;
    }
    // Kept mapped for the program's life: its sound effects outlive the handle.
    module.handle.reset(dlopen((folder / kSoundModuleFile).c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE));
    if (!module.handle) {
        module.error = LastLoaderError();
        return module;
    }
    void* const entry = dlsym(module.handle.get(), kSoundEntryName);
    if (entry == nullptr) {
        module.error = LastLoaderError();
        return module;
    }
    // The loader answers every symbol as an object pointer; the entry is a function.
    module.output = std::bit_cast<SoundEntry>(entry)();
    return module;
}

const LoadedModule& Module()
{
    static const LoadedModule module = LoadModule();
    return module;
}

void ReportOnce(std::set<std::wstring>& reported, const std::wstring& key, const wchar_t* format, const wchar_t* first,
                const wchar_t* second = L"")
{
    if (reported.insert(key).second)
        WriteRunLog(1, format, first, second);
}

} // namespace

TradeSoundOutput::Outcome TradeSoundOutput::Play(const CString& path)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(std::filesystem::path(path.ToUtf8()), error)) {
        ReportOnce(*m_reported, L"file:" + std::wstring(path.GetString()), L"trade sound: no file %s",
                   path.GetString());
        return Outcome::kMissingFile;
    }
    const LoadedModule& module = Module();
    if (module.output == nullptr) {
        const CString reason(module.error.c_str());
        ReportOnce(*m_reported, L"module", L"trade sound: the sound output module cannot be loaded (%s), %s not played",
                   reason.GetString(), path.GetString());
        return Outcome::kNoAudioOutput;
    }
    if (!module.output->HasAudioOutput()) {
        ReportOnce(*m_reported, L"output", L"trade sound: no audio output, %s not played", path.GetString());
        return Outcome::kNoAudioOutput;
    }
    const std::wstring file = path.GetString();
    module.output->Play(file, [reported = std::weak_ptr(m_reported), file] {
        if (const auto keys = reported.lock())
            ReportOnce(*keys, L"decode:" + file, L"trade sound: cannot play %s", file.c_str());
    });
    return Outcome::kStarted;
}

} // namespace pxr9::orders
