/*
 * Goes through the bar files of both folders and deletes those that hold a bar at least 180 days
 * old. ScanKDataFiles lists the candidates, KDataDecode reads each into memory, and
 * KDataHoldsOldBars walks the sections and compares bar times with today's local midnight. A file
 * that cannot be opened, is too large or is shorter than its header gives false and so stays on
 * disk; one old bar is enough to delete the whole file.
 */
#include "marketdata/KDataFiles.h"

#include "foundation/RunLog.h"
#include "marketdata/DayHelpers.h"
#include "formula/KLineBar.h"
#include "platform/core/Clock.h"
#include "platform/core/Paths.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

namespace {

constexpr std::size_t kHeaderSize = 52;
constexpr std::size_t kSectionCountOffset = 40;
constexpr std::size_t kSectionHeaderSize = 20;
constexpr std::size_t kBarCountOffset = 16;
constexpr std::int32_t kOldAge = 15'552'000; // 180 days
// A library file holds at most a few hundred thousand bars (tens of megabytes); a larger one is
// damaged or not ours, and reading it whole would take as much memory.
constexpr std::uintmax_t kMaxKDataFileBytes = 64u << 20;

// Copies the bytes instead of casting the pointer, because a field's offset need not suit its
// type's alignment. The range is not checked here: the caller makes sure that offset + sizeof(T)
// lies within the data.
template <class T>
T ReadAt(std::span<const char> data, std::size_t offset)
{
    T value{};
    std::memcpy(&value, data.data() + offset, sizeof(value));
    return value;
}

CString SubfolderOf(bool real)
{
    return pxr9::marketdata::KDataFolder() + (real ? L"Real/" : L"Demo/");
}

} // namespace

namespace pxr9::marketdata {

CString KDataFolder()
{
    return GetAppDir() + L"KData/";
}

} // namespace pxr9::marketdata

bool KDataDecode(bool real, const CString& fileName)
{
    const CString path = SubfolderOf(real) + fileName;
    std::error_code sizeError;
    const std::uintmax_t size = std::filesystem::file_size(path.ToUtf8(), sizeError);
    if (!sizeError && size > kMaxKDataFileBytes) {
        WriteRunLog(1, L"KDataDecode: file too large, size=%lld, most=%lld, left unread, file=%s",
                    static_cast<long long>(size), static_cast<long long>(kMaxKDataFileBytes), path.GetString());
        return false;
    }
    std::ifstream file(path.ToUtf8(), std::ios::binary);
    if (!file) {
        WriteRunLog(1, L"KDataDecode: read file error. code=%d, file=%s", errno, path.GetString());
        return false;
    }
    const std::vector<char> data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (data.size() < kHeaderSize) {
        WriteRunLog(1, L"KDataDecode: bad header, size=%d, file=%s", static_cast<int>(data.size()), path.GetString());
        return false;
    }
    return pxr9::marketdata::KDataHoldsOldBars(data, LocalDayStart(pxr9::core::WallNow()), real, fileName);
}

bool pxr9::marketdata::KDataHoldsOldBars(std::span<const char> data, std::int32_t reference, bool real,
                                         const CString& fileName)
{
    if (data.size() < kHeaderSize)
        return false;
    const auto sectionCount = ReadAt<std::uint16_t>(data, kSectionCountOffset);

    bool old = false;
    std::size_t offset = kHeaderSize;
    // The section header must fit whole before its count is read: in a 71-byte file the first one,
    // at 52, would need 72 bytes, so the loop does not start. An old bar does not end this loop,
    // so later sections are still logged.
    for (int section = 0; section < sectionCount && offset + kSectionHeaderSize <= data.size(); ++section) {
        const auto barCount = ReadAt<std::int32_t>(data, offset + kBarCountOffset);
        WriteRunLog(1, L"KDataDecode: section index=%d, num=%d, file=%s", section, barCount, fileName.GetString());
        offset += kSectionHeaderSize;
        // Must come before the casts to size_t, which would turn a negative count into a huge one.
        if (barCount < 0) {
            WriteRunLog(1, L"KDataDecode: bad length, section index=%d, num=%d, file=%s", section, barCount,
                        fileName.GetString());
            break;
        }
        // Whole bars only: with 80 bytes left and 36-byte bars, a count of 3 gives 2 readable
        // ones, which are still checked before the walk stops.
        const std::size_t available = (data.size() - offset) / sizeof(KLineBar);
        const std::size_t readable = std::min<std::size_t>(static_cast<std::size_t>(barCount), available);
        if (readable < static_cast<std::size_t>(barCount))
            WriteRunLog(1, L"KDataDecode: bad length, section index=%d, num=%d, file=%s", section, barCount,
                        fileName.GetString());
        for (std::size_t i = 0; i < readable && !old; ++i) {
            const auto barTime = ReadAt<std::int32_t>(data, offset + i * sizeof(KLineBar));
            // Subtracting as unsigned avoids signed overflow on extreme times in a damaged file. A
            // bar exactly 15,552,000 seconds before the reference is old; one a day after it has a
            // negative age and is not.
            const auto age =
                static_cast<std::int32_t>(static_cast<std::uint32_t>(reference) - static_cast<std::uint32_t>(barTime));
            if (age >= kOldAge) {
                WriteRunLog(1, L"KDataDecode: find old data, real=%d, ntime=%d, filename=%s", real ? 1 : 0, barTime,
                            fileName.GetString());
                old = true;
            }
        }
        offset += readable * sizeof(KLineBar);
        if (readable < static_cast<std::size_t>(barCount))
            break;
    }
    return old;
}

void ScanKDataFiles()
{
    for (const bool real : {true, false}) {
        const std::filesystem::path folder(SubfolderOf(real).ToUtf8());
        std::error_code error;
        // Paths are collected before anything is deleted, so the directory does not change under
        // the iterator. A missing folder only sets `error` and leaves the list empty.
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            const std::string name = entry.path().filename().string();
            if (entry.is_regular_file(error) && name.rfind("K_", 0) == 0 && name.find('.') != std::string::npos)
                files.push_back(entry.path());
        }
        for (const auto& file : files) {
            const CString name(file.filename().string());
            if (!KDataDecode(real, name))
                continue;
            // KDataDecode has closed the file by now. With the error argument a failed removal
            // returns false and is logged, and the scan goes on.
            const bool deleted = std::filesystem::remove(file, error);
            WriteRunLog(1,
                        real ? L"KDataDecode: clear real file %s. filename=%s"
                             : L"KDataDecode: clear demo file %s. filename=%s",
                        deleted ? L"OK" : L"Fail", name.GetString());
        }
    }
}
