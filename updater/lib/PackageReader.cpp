/*
 * Walks the archive's entry list through one minizip handle and writes each entry to its path
 * below the target folder. ExtractPackage opens the archive and moves from entry to entry;
 * ExtractEntry checks the current one, CopyEntry streams its bytes and ApplyEntryAttributes
 * finishes the file. The handle's current entry is the state they share, so an entry must be
 * opened before it is read and closed before the walk moves on. The helpers return an error text,
 * empty on success, and ExtractPackage turns the first non-empty one into the failed result.
 */
#include "updater/lib/PackageReader.h"

#include "updater/lib/EntryName.h"

#include "platform/core/CodePage.h"
#include "platform/core/Utf8.h"

#include <unzip.h>
#include <zlib.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <fstream>
#include <memory>
#include <vector>

namespace pxr9::updater {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kChunkBytes = 204800;
// General-purpose flag bits of a ZIP entry: bit 11 marks a UTF-8 name, bit 0 an encrypted entry.
constexpr uLong kUtf8NameFlag = 1 << 11;
constexpr uLong kEncryptedFlag = 1;

struct PackageCloser
{
    void operator()(void* file) const { unzClose(file); }
};
using PackagePtr = std::unique_ptr<void, PackageCloser>;

// Closes the open entry when the scope ends early.
class OpenEntry final
{
public:
    explicit OpenEntry(unzFile package) : m_package(package) {}
    ~OpenEntry()
    {
        if (m_package)
            unzCloseCurrentFile(m_package);
    }
    OpenEntry(const OpenEntry&) = delete;
    OpenEntry& operator=(const OpenEntry&) = delete;
    // Closes now; minizip answers UNZ_CRCERROR when the entry was read whole and its CRC differs.
    int Close()
    {
        const int result = unzCloseCurrentFile(m_package);
        // Keeps the destructor from closing the entry a second time.
        m_package = nullptr;
        return result;
    }

private:
    unzFile m_package;
};

// Gives the written file the entry's modification time and, for entries made on Unix, its
// permission bits (never set-id bits; the owner can always read and write).
void ApplyEntryAttributes(const fs::path& target, const unz_file_info64& info)
{
    constexpr uLong kMadeOnUnix = 3;
    // The high byte of "version made by" names the host system: 0x031E gives 3, Unix. Other hosts
    // leave the mode of the new file as it is.
    if ((info.version >> 8) == kMadeOnUnix) {
        // Unix archivers keep the file mode in the upper 16 bits. The mask also drops write access
        // for group and others: 04777 becomes 0755, and 0444 becomes 0644 through the owner bits.
        const mode_t mode = static_cast<mode_t>((info.external_fa >> 16) & 0755) | 0600;
        ::chmod(target.c_str(), mode);
    }
    std::tm time{};
    time.tm_sec = static_cast<int>(info.tmu_date.tm_sec);
    time.tm_min = static_cast<int>(info.tmu_date.tm_min);
    time.tm_hour = static_cast<int>(info.tmu_date.tm_hour);
    time.tm_mday = static_cast<int>(info.tmu_date.tm_mday);
    time.tm_mon = static_cast<int>(info.tmu_date.tm_mon);
    // minizip gives the full year while tm counts from 1900, so 2024 becomes 124. Months start at
    // 0 in both.
    time.tm_year = static_cast<int>(info.tmu_date.tm_year) - 1900;
    // ZIP times are local time without a daylight-saving mark; -1 lets mktime work it out.
    time.tm_isdst = -1;
    const std::time_t modified = std::mktime(&time);
    if (modified == static_cast<std::time_t>(-1))
        return;
    const struct timespec times[2] = {{0, UTIME_NOW}, {modified, 0}};
    ::utimensat(AT_FDCWD, target.c_str(), times, 0);
}

ExtractResult Failure(const std::string& reason)
{
    return ExtractResult{false, "Failed to extract update package: " + reason, 0};
}

std::string EntryNameText(const std::string& stored, uLong flags)
{
    // Names without the flag are taken as GBK and converted, so the name check and the file system
    // get UTF-8 either way.
    if (flags & kUtf8NameFlag)
        return stored;
    return core::WideToUtf8(core::DecodeText(stored, core::CodePage::Gbk));
}

// Copies the open entry into target, checking its length and CRC-32 against the directory.
std::string CopyEntry(unzFile package, const unz_file_info64& info, const fs::path& target)
{
    std::ofstream output(target, std::ios::binary | std::ios::trunc);
    if (!output)
        return "cannot create " + target.string();
    std::vector<char> chunk(kChunkBytes);
    std::uint64_t written = 0;
    uLong crc = crc32(0, nullptr, 0);
    for (;;) {
        const int read = unzReadCurrentFile(package, chunk.data(), static_cast<unsigned>(chunk.size()));
        if (read < 0)
            return "read error " + std::to_string(read);
        if (read == 0)
            break;
        written += static_cast<std::uint64_t>(read);
        // Tested before the write, so an entry that inflates past its announced size stops within
        // one chunk and the excess never reaches the file.
        if (written > info.uncompressed_size)
            return "entry longer than announced";
        crc = crc32(crc, reinterpret_cast<const Bytef*>(chunk.data()), static_cast<uInt>(read));
        if (!output.write(chunk.data(), read))
            return "cannot write " + target.string();
    }
    if (written != info.uncompressed_size)
        return "entry shorter than announced";
    if (crc != info.crc)
        return "CRC mismatch";
    // Closing flushes the stream's buffer, so a full disk may show up only here.
    output.close();
    if (!output)
        return "cannot write " + target.string();
    return {};
}

std::string ExtractEntry(unzFile package, const fs::path& folder, std::size_t& files, const ExtractObserver& observer)
{
    unz_file_info64 info{};
    // The first call passes no buffers and only learns the name's length, which is limited before
    // memory is set aside for it.
    if (unzGetCurrentFileInfo64(package, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return "damaged directory";
    if (info.size_filename >= kMaxEntryNameBytes)
        return "entry name too long";
    std::string stored(info.size_filename, '\0');
    // The extra byte is the string's own terminator, which minizip writes after the name.
    if (unzGetCurrentFileInfo64(package, &info, stored.data(), static_cast<uLong>(stored.size() + 1), nullptr, 0,
                                nullptr, 0) != UNZ_OK)
        return "damaged directory";
    const std::string name = EntryNameText(stored, info.flag);
    const std::optional<EntryPath> entry = CheckEntryName(name);
    if (!entry)
        return "refused entry name \"" + name + "\"";
    const fs::path target = folder / entry->relative;
    // A second barrier after the name check: this one looks at the joined path.
    if (!IsInsideFolder(folder, target))
        return "entry outside the package folder \"" + name + "\"";
    std::error_code error;
    if (entry->isFolder) {
        fs::create_directories(target, error);
        return error ? "cannot create " + target.string() : std::string();
    }
    if (info.flag & kEncryptedFlag)
        return "encrypted entry \"" + name + "\"";
    if (info.compression_method != 0 && info.compression_method != Z_DEFLATED)
        return "unsupported compression in \"" + name + "\"";
    if (info.uncompressed_size > kMaxEntryBytes)
        return "entry too large \"" + name + "\"";
    // The error is not tested here; when the parent folder is missing, CopyEntry fails to create
    // the file.
    fs::create_directories(target.parent_path(), error);
    if (fs::is_directory(target, error))
        return "entry names a folder \"" + name + "\"";
    if (unzOpenCurrentFile(package) != UNZ_OK)
        return "cannot open entry \"" + name + "\"";
    // Declared only after the open succeeded, so each early return below closes the entry.
    OpenEntry open(package);
    if (std::string failure = CopyEntry(package, info, target); !failure.empty())
        return failure + " in \"" + name + "\"";
    if (open.Close() != UNZ_OK)
        return "CRC mismatch in \"" + name + "\"";
    // Must follow the closing of the output in CopyEntry, since a later write would replace the
    // modification time set here.
    ApplyEntryAttributes(target, info);
    // Folder entries returned earlier, so the count covers files alone.
    ++files;
    if (observer)
        observer(entry->relative);
    return {};
}

} // namespace

ExtractResult ExtractPackage(const fs::path& folder, const fs::path& package, const ExtractObserver& observer)
{
    std::error_code error;
    if (!fs::is_regular_file(package, error))
        return Failure("package missing");
    PackagePtr zip(unzOpen64(package.c_str()));
    if (!zip)
        return Failure("not a ZIP archive");
    fs::create_directories(folder, error);
    if (error)
        return Failure("cannot create " + folder.string());
    unz_global_info64 global{};
    if (unzGetGlobalInfo64(zip.get(), &global) != UNZ_OK)
        return Failure("damaged directory");
    if (global.number_entry > kMaxPackageEntries)
        return Failure("too many entries");
    ExtractResult result{true, {}, 0};
    int step = unzGoToFirstFile(zip.get());
    std::size_t visited = 0;
    while (step == UNZ_OK) {
        // Counts the entries really visited, because the number announced in the archive's end
        // record need not match its directory.
        if (++visited > kMaxPackageEntries)
            return Failure("too many entries");
        if (std::string failure = ExtractEntry(zip.get(), folder, result.files, observer); !failure.empty())
            return Failure(failure);
        step = unzGoToNextFile(zip.get());
    }
    // The loop ends on any status other than UNZ_OK; only the end of the list means that the whole
    // directory was walked.
    if (step != UNZ_END_OF_LIST_OF_FILE)
        return Failure("damaged directory");
    return result;
}

} // namespace pxr9::updater
