#include "app/DesktopIntegration.h"

#include "foundation/RunLog.h"
#include "foundation/SysSetting.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/FileBytes.h"

#include <QProcess>
#include <QStandardPaths>

#include <filesystem>

namespace pxr9::app {
namespace {

constexpr const char* kSchemeMimeType = "x-scheme-handler/qkpxr9";
constexpr const wchar_t* kSchemeEntryName = L"pxr9-qkpxr9.desktop";

CString Location(QStandardPaths::StandardLocation location)
{
    return CString(QStandardPaths::writableLocation(location).toStdString().c_str());
}

// Desktop entries quote the program path; '"', '`', '$' and '\' are escaped inside the quotes.
std::string QuoteExec(const std::string& path)
{
    std::string quoted = "\"";
    for (const char c : path) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

bool WriteEntry(const CString& path, const std::string& text)
{
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path.ToUtf8()).parent_path(), error);
    return pxr9::core::WriteFileAtomically(path, text);
}

} // namespace

std::string MakeDesktopEntry(const CString& appDir, const CString& name, const char* arguments, const char* mimeType)
{
    std::string entry = "[Desktop Entry]\nType=Application\nName=" + name.ToUtf8() +
                        "\nExec=" + QuoteExec((appDir + L"PXR9").ToUtf8()) + (arguments[0] != '\0' ? " " : "") +
                        arguments + "\nPath=" + appDir.ToUtf8() + "\nTerminal=false\n";
    if (mimeType[0] != '\0')
        entry += std::string("MimeType=") + mimeType + ";\nNoDisplay=true\n";
    return entry;
}

CString UrlSchemeEntryPath()
{
    return Location(QStandardPaths::ApplicationsLocation) + L"/" + kSchemeEntryName;
}

int RegisterUrlScheme(const CString& appDir)
{
    if (appDir.IsEmpty())
        return 0;
    const CString path = UrlSchemeEntryPath();
    const std::string entry = MakeDesktopEntry(appDir, L"PXR9", "%u", kSchemeMimeType);
    const std::optional<std::string> current = pxr9::core::ReadFileBytes(path);
    if (current && *current == entry)
        return 2;
    if (!WriteEntry(path, entry)) {
        WriteRunLog(1, L"注册webProtocol失败!");
        return 0;
    }
    // The desktop's handler of the scheme becomes this entry (when the XDG tools are installed).
    QProcess::startDetached(
        QStringLiteral("xdg-mime"),
        {QStringLiteral("default"), QString::fromStdWString(kSchemeEntryName), QString::fromLatin1(kSchemeMimeType)});
    return 1;
}

CString AutorunEntryPath()
{
    return Location(QStandardPaths::GenericConfigLocation) + L"/autostart/pxr9-terminal.desktop";
}

bool SetAutorunEntry(const CString& appDir, bool on)
{
    const CString path = AutorunEntryPath();
    if (!on) {
        std::error_code error;
        std::filesystem::remove(std::filesystem::path(path.ToUtf8()), error);
        return !error;
    }
    return WriteEntry(path, MakeDesktopEntry(appDir, GetSysAutorunName(), "", ""));
}

bool HasAutorunEntry()
{
    std::error_code error;
    return std::filesystem::exists(std::filesystem::path(AutorunEntryPath().ToUtf8()), error);
}

void ApplyAutorunSetting(const CString& appDir)
{
    // With the setting off nothing is removed: that is the settings dialog's work.
    if (IsSysAutorun())
        SetAutorunEntry(appDir, true);
}

} // namespace pxr9::app
