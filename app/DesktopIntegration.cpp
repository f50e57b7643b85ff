#include "app/DesktopIntegration.h"
#include "app/SingleInstance.h"

#include "foundation/RunLog.h"
#include "foundation/SysSetting.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/FileBytes.h"
#include "platform/core/Utf8.h"

#include <QProcess>
#include <QStandardPaths>

#include <filesystem>

namespace pxr9::app {
namespace {

constexpr const char* kSchemeMimeType = "x-scheme-handler/qkpxr9";
constexpr const wchar_t* kSchemeEntryName = L"pxr9-qkpxr9.desktop";
// A launcher is a few lines; a larger file on the desktop is not one of ours.
constexpr std::uint64_t kMaxLauncherBytes = 64 * 1024;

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

// The program of the entry's Exec line: its first word, unquoted; empty without an Exec line.
std::string ExecProgram(const std::string& entry)
{
    const std::string key = "\nExec=";
    const std::size_t line = ("\n" + entry).find(key);
    if (line == std::string::npos)
        return {};
    std::string program;
    const std::size_t start = line + key.size() - 1;
    const bool quoted = start < entry.size() && entry[start] == '"';
    for (std::size_t i = start + (quoted ? 1 : 0); i < entry.size() && entry[i] != '\n'; ++i) {
        const char c = entry[i];
        if (quoted ? c == '"' : c == ' ')
            break;
        if (quoted && c == '\\' && i + 1 < entry.size())
            program += entry[++i];
        else
            program += c;
    }
    return program;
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
    // Named after the autorun name, so that each brand's terminal keeps an entry of its own.
    const std::string name = "pxr9-" + FileNamePart(GetSysAutorunName().ToUtf8()) + ".desktop";
    return Location(QStandardPaths::GenericConfigLocation) + L"/autostart/" +
           CString(pxr9::core::Utf8ToWide(name).c_str());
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

bool MigrateDesktopShortcut(const CString& appDir, const CString& appName, const std::string& sibling,
                            const CString& oldName)
{
    const CString desktop = Location(QStandardPaths::DesktopLocation) + L"/";
    const CString oldPath = desktop + oldName + L".desktop";
    const std::optional<std::string> entry = pxr9::core::ReadFileBytes(oldPath, kMaxLauncherBytes);
    if (!entry)
        return false;
    const std::string program = ExecProgram(*entry);
    if (program.find(sibling) == std::string::npos)
        return false;
    // Only a launcher of the installation in this program's folder.
    if (appDir.IsEmpty() || program.substr(0, program.rfind('/') + 1) != appDir.ToUtf8())
        return false;
    CString fileName = appName;
    fileName.Replace(L'/', L'_');
    if (fileName.IsEmpty())
        return false;
    const CString newPath = desktop + fileName + L".desktop";
    if (!WriteEntry(newPath, MakeDesktopEntry(appDir, appName, "", "")))
        return false;
    // Desktops start only launchers that may be executed.
    std::error_code error;
    std::filesystem::permissions(std::filesystem::path(newPath.ToUtf8()), std::filesystem::perms::owner_exec,
                                 std::filesystem::perm_options::add, error);
    if (newPath == oldPath)
        return true;
    return std::filesystem::remove(std::filesystem::path(oldPath.ToUtf8()), error);
}

void ApplyAutorunSetting(const CString& appDir)
{
    // With the setting off nothing is removed: that is the settings dialog's work.
    if (IsSysAutorun())
        SetAutorunEntry(appDir, true);
}

} // namespace pxr9::app
