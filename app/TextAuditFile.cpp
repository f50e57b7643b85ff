/*
 * Writes a text audit of the shown windows to a file each time the request signal arrives.
 * FromEnvironment makes the object only when a file is named, WriteOnRequest registers Write with
 * the signal watcher, and Write can also be called directly.
 */
#include "app/TextAuditFile.h"

#include "app/SignalWatcher.h"

#include "foundation/RunLog.h"
#include "platform/core/Utf8.h"
#include "ui/LangPublic.h"
#include "ui/TextAudit.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace pxr9::app {

std::unique_ptr<TextAuditFile> TextAuditFile::FromEnvironment()
{
    const char* file = std::getenv(kEnvironmentVariable);
    // A variable that is set but empty counts as unset.
    if (file == nullptr || *file == '\0')
        return nullptr;
    return std::make_unique<TextAuditFile>(file);
}

bool TextAuditFile::WriteOnRequest(SignalWatcher& watcher) const
{
    if (!watcher.Watch(kRequestSignal, [this] { Write(); }))
        return false;
    WriteRunLog(1, L"Text audit: SIGUSR1 writes the audit of the shown windows to %s.",
                core::Utf8ToWide(m_file).c_str());
    return true;
}

void TextAuditFile::Write() const
{
    const ui::TextReport report = ui::CheckShownWindows(ui::ScriptOfLanguage(CLangPublic::CurrentLanguage()));
    // Written beside and renamed, so a reader sees a whole audit or the one before.
    const std::string part = m_file + ".part";
    std::ofstream out(part, std::ios::trunc);
    out << ui::AuditLines(report);
    // Closing flushes the buffer, so a failed write shows in the stream's state before the rename
    // is tried.
    out.close();
    std::error_code renamed;
    if (out)
        std::filesystem::rename(part, m_file, renamed);
    // Either a stream error or a failed rename leaves the file at m_file as it was.
    if (!out || renamed) {
        WriteRunLog(1, L"Text audit: %s cannot be written.", core::Utf8ToWide(m_file).c_str());
        return;
    }
    WriteRunLog(1, L"Text audit written to %s: %d texts, %d faults.", core::Utf8ToWide(m_file).c_str(),
                static_cast<int>(report.texts.size()), static_cast<int>(report.faults.size()));
}

} // namespace pxr9::app
