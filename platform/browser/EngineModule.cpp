/*
 * Finds the web engine module, loads it and keeps it for later calls. ProgramWebEngine takes the
 * folder from EngineFolder, gives the module the program's rules and stores it in a static map.
 * The folder override and the map are unlocked statics, so the calls must stay on one thread.
 */
#include "platform/browser/EngineModule.h"

#include "platform/browser/BrowserTrust.h"
#include "platform/core/CoreLog.h"

#include <filesystem>
#include <map>
#include <utility>

namespace pxr9::browser::detail {
namespace {

std::optional<std::string>& FolderOverride()
{
    static std::optional<std::string> folder;
    return folder;
}

std::filesystem::path EngineFolder()
{
    if (FolderOverride())
        return *FolderOverride();
    return core::ExecutableFolder();
}

BrowserRules ProgramRules()
{
    BrowserRules rules;
    rules.decideNavigation = [](const NavigationRequest& request) { return DecideNavigation(request); };
    rules.trustsChain = [](const std::vector<std::string>& derChain, const std::string& host) {
        // The CA path is read at each check, so a change made after the engine was loaded still
        // counts.
        return IsChainTrustedByCaFile(derChain, host, TrustedCaFile());
    };
    return rules;
}

} // namespace

EngineModule::EngineModule(const std::filesystem::path& folder, const BrowserRules& rules)
    : m_module(folder, kEngineModuleFile)
{
    const auto entry = m_module.Entry<EngineEntry>(kEngineEntryName);
    if (entry == nullptr) {
        m_error = m_module.Error();
        return;
    }
    m_engine = entry(&rules);
    if (m_engine == nullptr)
        m_error = (folder / kEngineModuleFile).string() + ": the module offers no engine";
}

WebEngine* ProgramWebEngine(std::string& error)
{
    // Keyed by path: the program's folder never changes, a test's may.
    static std::map<std::string, EngineModule> loaded;
    const std::filesystem::path folder = EngineFolder();
    const std::string path = (folder / kEngineModuleFile).string();
    if (const auto found = loaded.find(path); found != loaded.end())
        return found->second.Engine();
    EngineModule module(folder, ProgramRules());
    // A failed module is not stored, so the next call tries again, and an entry found in the map
    // above has an engine.
    if (module.Engine() == nullptr) {
        error = module.Error();
        core::CoreLog("Browser engine " + path + " could not be loaded: " + error);
        return nullptr;
    }
    core::CoreLog("Browser engine " + path + " loaded");
    return loaded.emplace(path, std::move(module)).first->second.Engine();
}

// Saves the previous override, which may be none, so nested scopes work when they end in reverse
// order: with A then B, leaving B restores A.
ScopedEngineFolder::ScopedEngineFolder(std::string folder)
    : m_previous(std::exchange(FolderOverride(), std::move(folder)))
{
}

ScopedEngineFolder::~ScopedEngineFolder()
{
    FolderOverride() = std::move(m_previous);
}

} // namespace pxr9::browser::detail
