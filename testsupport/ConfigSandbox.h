#pragma once
// A program folder in a temporary directory with a fresh configuration object, local store and
// language library, for the tests of the configuration files.

#include "testsupport/AppDirSandbox.h"

#include "platform/core/CString.h"
#include "testsupport/CStringPrinter.h"

#include <ostream>
#include <string>
#include <string_view>

// The configuration object, for the tests that reach it through Config(); they include its header.
class CConfig;

namespace pxr9::foundation::testing {

// Drops the configuration object; the next use makes a fresh one that has read nothing.
void ReleaseConfiguration();

class ConfigSandbox
{
public:
    ConfigSandbox() { ResetSingletons(); }
    ~ConfigSandbox() { ResetSingletons(); }
    ConfigSandbox(const ConfigSandbox&) = delete;
    ConfigSandbox& operator=(const ConfigSandbox&) = delete;

    [[nodiscard]] CString PathOf(std::string_view relative) const { return CString(m_app.Path(relative).string()); }
    void Write(std::string_view relative, std::string_view bytes) const { m_app.Write(relative, bytes); }
    [[nodiscard]] std::string Read(std::string_view relative) const { return m_app.Read(relative); }
    [[nodiscard]] bool Exists(std::string_view relative) const { return std::filesystem::exists(m_app.Path(relative)); }

    // Language texts of simplified Chinese: "id<TAB>text" lines.
    void WriteTexts(std::string_view lines) const;

    static CConfig& Config();

private:
    // Drops the configuration object, the local store and the language library.
    static void ResetSingletons();

    AppDirSandbox m_app;
};

} // namespace pxr9::foundation::testing
