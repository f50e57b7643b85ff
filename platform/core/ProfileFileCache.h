#pragma once
// The parsed ini files of the process, by path. A cached file is used again while the file on disk
// keeps its size, modification time and inode; otherwise it is read again. Edits are serialised
// and written atomically, and the cache then holds the written document. Thread-safe.
//
// A file larger than kMaxProfileBytes is not read: a broken or hostile settings file of tens of
// megabytes took seconds and hundreds of megabytes to parse. Its callers get their defaults, it is
// never written over (what the user had stays on disk), and the refusal is logged once per version
// of the file. The terminal's largest settings file (order settings of a 10,000-symbol dictionary)
// is under a megabyte; the bound leaves four times that.

#include "platform/core/IniDocument.h"
#include "platform/core/TextFileEncoding.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace pxr9::core::detail {

class ProfileFileCache final
{
public:
    static constexpr std::int64_t kMaxProfileBytes = 4 << 20;

    // The process-wide cache.
    static ProfileFileCache& Instance();

    // The file's document; null when the file does not exist, cannot be read or is too large.
    [[nodiscard]] std::shared_ptr<const IniDocument> Load(const std::string& path);
    // Applies `edit` to the file's document (an empty one for a missing file) and writes the file
    // when the edit reports a change. False when the write fails (e.g. the folder is missing) or the
    // file exists but is not read (unreadable, too large): it is never replaced by an edited default.
    bool Edit(const std::string& path, const std::function<bool(IniDocument&)>& edit);

private:
    // What identifies one version of a file on disk.
    struct FileStamp
    {
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        std::int64_t size = 0;
        std::int64_t modifiedNs = 0;
        bool operator==(const FileStamp&) const = default;
    };
    struct CachedFile
    {
        FileStamp stamp;
        TextFileEncoding encoding;
        std::shared_ptr<const IniDocument> document; // null: the file is too large to read
    };

    // The cached file, read again when stale; null when missing. Called with m_mutex held.
    const CachedFile* Current(const std::string& path);

    std::mutex m_mutex;
    std::unordered_map<std::string, CachedFile> m_files;
};

} // namespace pxr9::core::detail
