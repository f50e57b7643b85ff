/*
 * Checks in turn that the file exists, the sound module is loaded and an audio device is present,
 * then hands the path to the module. The first check that fails decides the outcome. Failures
 * found later, while the module loads the sound, come back through a callback and reach only the
 * run log.
 */
#include "orders/TradeSoundOutput.h"

#include "foundation/RunLog.h"
#include "orders/SoundOutputFront.h"
#include "platform/core/ProgramModule.h"

#include <filesystem>
#include <utility>

namespace pxr9::orders {
namespace {

// The sound output module beside the program, loaded once: its output, or null with the module
// saying why.
struct LoadedModule
{
    pxr9::core::ProgramModule module{pxr9::core::ExecutableFolder(), kSoundModuleFile};
    SoundOutput* output = nullptr;

    LoadedModule()
    {
        if (const auto entry = module.Entry<SoundEntry>(kSoundEntryName))
            output = entry();
    }
};

const LoadedModule& Module()
{
    // A failed load is kept as well, so it is not tried again until the program restarts.
    static const LoadedModule module;
    return module;
}

void ReportOnce(std::set<std::wstring>& reported, const std::wstring& key, const wchar_t* format, const wchar_t* first,
                const wchar_t* second = L"")
{
    // The key decides what counts as a repeat: "file:" and "decode:" keys are per path, while
    // "module" and "output" are shared, so only the first sound affected is named.
    if (reported.insert(key).second)
        WriteRunLog(1, format, first, second);
}

} // namespace

TradeSoundOutput::Outcome TradeSoundOutput::Play(const CString& path)
{
    // With an error code the check answers false instead of throwing, so a path that cannot be
    // examined counts as missing.
    std::error_code error;
    if (!std::filesystem::is_regular_file(std::filesystem::path(path.ToUtf8()), error)) {
        ReportOnce(*m_reported, L"file:" + std::wstring(path.GetString()), L"trade sound: no file %s",
                   path.GetString());
        return Outcome::kMissingFile;
    }
    const LoadedModule& module = Module();
    if (module.output == nullptr) {
        const CString reason(module.module.Error().c_str());
        ReportOnce(*m_reported, L"module", L"trade sound: the sound output module cannot be loaded (%s), %s not played",
                   reason.GetString(), path.GetString());
        return Outcome::kNoAudioOutput;
    }
    // Asked for each sound, so a device that appears later is used without a restart.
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
