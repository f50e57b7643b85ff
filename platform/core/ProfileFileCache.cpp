/*
 * Keeps parsed ini files in memory and writes edits back. Load and Edit hold one mutex for their
 * whole run and get their entry from Current, which compares the file's present stamp with the
 * cached one and parses again when they differ. An entry with a null document marks a file too
 * large to read, which is different from having no entry at all.
 */
#include "platform/core/ProfileFileCache.h"

#include "platform/core/AtomicFile.h"
#include "platform/core/CoreLog.h"

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace pxr9::core::detail {
namespace {

struct FileContent
{
    struct stat status;
    std::string bytes;
};

// Reads the whole file, with the status of the very descriptor read from.
std::optional<FileContent> ReadFile(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    FileContent content{};
    bool ok = ::fstat(fd, &content.status) == 0 && S_ISREG(content.status.st_mode);
    char chunk[16384];
    while (ok) {
        const ssize_t count = ::read(fd, chunk, sizeof(chunk));
        if (count == 0) {
            break;
        }
        // An interrupted read keeps ok true and is tried again; any other error ends the loop and
        // discards what was read.
        ok = count > 0 || errno == EINTR;
        if (count > 0) {
            content.bytes.append(chunk, static_cast<std::size_t>(count));
        }
        // It grew past the bound after it was measured.
        ok = ok && content.bytes.size() <= static_cast<std::size_t>(ProfileFileCache::kMaxProfileBytes);
    }
    ::close(fd);
    return ok ? std::optional<FileContent>(std::move(content)) : std::nullopt;
}

} // namespace

ProfileFileCache& ProfileFileCache::Instance()
{
    static ProfileFileCache cache;
    return cache;
}

// Call with m_mutex held: the returned pointer leads into m_files and may dangle once the entry is
// erased.
const ProfileFileCache::CachedFile* ProfileFileCache::Current(const std::string& path)
{
    const auto toStamp = [](const struct stat& status) {
        return FileStamp{static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino),
                         static_cast<std::int64_t>(status.st_size),
                         static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec};
    };
    struct stat status
    {};
    if (::stat(path.c_str(), &status) != 0) {
        m_files.erase(path);
        return nullptr;
    }
    const auto cached = m_files.find(path);
    if (cached != m_files.end() && cached->second.stamp == toStamp(status)) {
        return &cached->second;
    }
    if (status.st_size > kMaxProfileBytes) {
        CoreLog("Settings file " + path + " is " + std::to_string(status.st_size) + " bytes, more than the " +
                std::to_string(kMaxProfileBytes) + " a settings file may have: not read, defaults used, file kept.");
        // Caching the refusal under its stamp means the message is logged again only after the
        // file changes or its entry is dropped.
        CachedFile& refused = m_files[path];
        refused = CachedFile{toStamp(status), TextFileEncoding::Utf8, nullptr};
        return &refused;
    }
    std::optional<FileContent> content = ReadFile(path);
    if (!content) {
        m_files.erase(path);
        return nullptr;
    }
    DecodedTextFile decoded = DecodeTextFile(content->bytes);
    CachedFile& entry = m_files[path];
    // Uses the status taken from the descriptor that was read, not the earlier stat. If the file
    // was replaced in between, the stamp still belongs to the parsed bytes.
    entry = CachedFile{toStamp(content->status), decoded.encoding,
                       std::make_shared<const IniDocument>(IniDocument::Parse(decoded.text))};
    return &entry;
}

std::shared_ptr<const IniDocument> ProfileFileCache::Load(const std::string& path)
{
    const std::lock_guard lock(m_mutex);
    const CachedFile* file = Current(path);
    return file ? file->document : nullptr;
}

bool ProfileFileCache::Edit(const std::string& path, const std::function<bool(IniDocument&)>& edit)
{
    const std::lock_guard lock(m_mutex);
    const CachedFile* file = Current(path);
    struct stat status
    {};
    // A null entry with a failing stat is taken as a missing file and starts an empty document.
    if ((file == nullptr && ::stat(path.c_str(), &status) == 0) || (file && !file->document)) {
        return false; // it exists but is not read: never overwrite it with an empty document
    }
    const TextFileEncoding encoding = file ? file->encoding : TextFileEncoding::Utf8;
    // Edits a copy, so a failed write leaves the cached document, and readers sharing it,
    // untouched.
    IniDocument document = file ? *file->document : IniDocument();
    // Nothing changed, so the call succeeds without writing.
    if (!edit(document)) {
        return true;
    }
    if (!WriteFileAtomically(CString(path), EncodeTextFile(document.Serialize(), encoding))) {
        return false;
    }
    // The next read finds the new stamp and reads the written bytes once; dropping the entry
    // keeps the cache exact even when another process replaced the file meanwhile.
    m_files.erase(path);
    return true;
}

} // namespace pxr9::core::detail
