#include "platform/browser/EngineModule.h"

#include "platform/browser/BrowserTrust.h"
#include "platform/core/CoreLog.h"

#include <dlfcn.h>

#include <bit>
#include <filesystem>
#include <map>
#include <utility>

namespace pxr9::browser::detail {
namespace {

std::string LastLoaderError()
{
    const char* error = dlerror();
    return error != nullptr ? std::string(error) : std::string("unknown error");
}

std::optional<std::string>& FolderOverride()
{
    static std::optional<std::string> folder;
    return folder;
}

std::filesystem::path EngineFolder()
{
    if (FolderOverride())
        return *FolderOverride();
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
}

BrowserRules ProgramRules()
{
    BrowserRules rules;
    rules.decideNavigation = [](const NavigationRequest& request) { return DecideNavigation(request); };
    rules.trustsChain = [](const std::vector<std::string>& derChain, const std::string& host) {
        return IsChainTrustedByCaFile(derChain, host, TrustedCaFile());
    };
    return rules;
}

} // namespace

void EngineModule::Closer::operator()(void* handle) const
{
    dlclose(handle);
}

EngineModule::EngineModule(const std::string& path, const BrowserRules& rules)
    : m_handle(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE))
{
    if (!m_handle) {
        m_error = LastLoaderError();
        return;
    }
    void* const symbol = dlsym(m_handle.get(), kEngineEntryName);
    if (symbol == nullptr) {
        m_error = LastLoaderError();
        return;
    }
    // The loader answers every symbol as an object pointer; the entry is a function.
    m_engine = std::bit_cast<EngineEntry>(symbol)(&rules);
    if (m_engine == nullptr)
        m_error = path + ": the module offers no engine";
}

WebEngine* ProgramWebEngine(std::string& error)
{
    // Keyed by path: the program's folder never changes, a test's may.
    static std::map<std::string, EngineModule> loaded;
    const std::filesystem::path folder = EngineFolder();
    if (!folder.is_absolute()) {
        // A bare file name would send the loader searching the system's library folders.
        error = "the program's folder cannot be read";
        core::CoreLog("Browser engine could not be loaded: " + error);
        return nullptr;
    }
    const std::string path = (folder / kEngineModuleFile).string();
    if (const auto found = loaded.find(path); found != loaded.end())
        return found->second.Engine();
    EngineModule module(path, ProgramRules());
    if (module.Engine() == nullptr) {
        error = module.Error();
        core::CoreLog("Browser engine " + path + " could not be loaded: " + error);
        return nullptr;
    }
    core::CoreLog("Browser engine " + path + " loaded");
    return loaded.emplace(path, std::move(module)).first->second.Engine();
}

ScopedEngineFolder::ScopedEngineFolder(std::string folder)
    : m_previous(std::exchange(FolderOverride(), std::move(folder)))
{
}

ScopedEngineFolder::~ScopedEngineFolder()
{
    FolderOverride() = std::move(m_previous);
}

} // namespace pxr9::browser::detail
