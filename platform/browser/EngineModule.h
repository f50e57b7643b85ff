#pragma once
// Loading the web engine module (WebEngineFront.h) when the first web view is made. UI thread only.

#include "platform/browser/WebEngineFront.h"
#include "platform/core/ProgramModule.h"

#include <filesystem>
#include <optional>
#include <string>

namespace pxr9::browser::detail {

// The module in a folder and the engine it offers under the rules. The module stays mapped after
// the object goes (Qt WebEngine cannot be unloaded from a running application), so its engine and
// views outlive the object.
class EngineModule final
{
public:
    EngineModule(const std::filesystem::path& folder, const BrowserRules& rules);

    // Null when the module could not be opened or offers no engine; Error() then says why.
    [[nodiscard]] WebEngine* Engine() const { return m_engine; }
    [[nodiscard]] const std::string& Error() const { return m_error; }

private:
    core::ProgramModule m_module;
    WebEngine* m_engine = nullptr;
    std::string m_error;
};

// The engine of the module beside the program's executable (the real one: a test's program folder
// does not move it), under the program's navigation and certificate rules. The first call that
// finds the module there loads it and keeps it; each attempt writes one run-log line. Null when the
// module is missing or broken, with `error` set to what the user is told.
[[nodiscard]] WebEngine* ProgramWebEngine(std::string& error);

// Makes ProgramWebEngine look for the module in `folder` for the object's lifetime (tests of a
// program without it). UI thread.
class ScopedEngineFolder final
{
public:
    explicit ScopedEngineFolder(std::string folder);
    ~ScopedEngineFolder();
    ScopedEngineFolder(const ScopedEngineFolder&) = delete;
    ScopedEngineFolder& operator=(const ScopedEngineFolder&) = delete;

private:
    std::optional<std::string> m_previous;
};

} // namespace pxr9::browser::detail
