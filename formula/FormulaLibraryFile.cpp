/*
 * Converts formula definitions to and from the bytes of a library or an export, and moves whole
 * byte buffers between memory and disk. A parse reads the leading words first, takes the record
 * layout and count from them, and hands the rest to ReadRecords, which both formats share. Writing
 * builds the complete bytes in memory before anything touches the disk.
 */
#include "formula/FormulaLibraryFile.h"

#include "formula/FormulaArchiveReader.h"
#include "formula/FormulaArchiveWriter.h"

#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace pxr9::formula {
namespace {

constexpr std::uint32_t kBlockLayoutMarker = 0xFFFFFFFFu;
// No formula file comes near this; a larger one is not read.
constexpr std::streamoff kMaxFileSize = 64 * 1024 * 1024;

// Stops at the first record that fails and returns what was read before it, with complete still
// false. A record that yields no object without failing is passed over, so a complete result can
// hold fewer definitions than recordCount: of 3 records with one such, 2 are kept.
LibraryContents ReadRecords(FormulaArchiveReader& reader, std::uint32_t count)
{
    LibraryContents contents;
    contents.recordCount = count;
    for (std::uint32_t record = 0; record < count; ++record) {
        std::unique_ptr<CFormularContent> content;
        const FormulaArchiveReader::ObjectResult result = reader.ReadObject(content);
        if (result == FormulaArchiveReader::ObjectResult::Failed) {
            return contents;
        }
        if (result == FormulaArchiveReader::ObjectResult::Object) {
            contents.definitions.push_back(std::move(content));
        }
    }
    contents.complete = true;
    return contents;
}

// An open file descriptor, closed when it goes out of scope.
class FileDescriptor
{
public:
    explicit FileDescriptor(int descriptor) : m_descriptor(descriptor) {}
    ~FileDescriptor() { Close(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    [[nodiscard]] bool IsOpen() const { return m_descriptor >= 0; }
    [[nodiscard]] int Get() const { return m_descriptor; }
    bool Close()
    {
        if (m_descriptor < 0) {
            return true;
        }
        const int descriptor = m_descriptor;
        // Cleared before the close, so that the destructor cannot close the same number again
        // after it has been given to another file.
        m_descriptor = -1;
        return ::close(descriptor) == 0;
    }

private:
    int m_descriptor;
};

// Reads the leading words of a file into `words`; false when the file is shorter.
bool ReadWords(std::string_view bytes, std::uint32_t* words, int count)
{
    FormulaArchiveReader header(bytes, true);
    for (int index = 0; index < count; ++index) {
        words[index] = header.ReadU32();
    }
    return !header.Failed();
}

} // namespace

LibraryContents FormulaLibraryFile::ParseLibrary(std::string_view bytes)
{
    std::uint32_t words[3] = {};
    if (!ReadWords(bytes, words, 2)) {
        return {};
    }
    if (words[1] != kBlockLayoutMarker) {
        // The records start after two 4-byte words, and the check above ensures that substr has
        // those 8 bytes to skip.
        FormulaArchiveReader reader(bytes.substr(8), false);
        LibraryContents contents = ReadRecords(reader, words[1]);
        contents.versionWord = words[0];
        return contents;
    }
    if (!ReadWords(bytes, words, 3)) {
        return {};
    }
    FormulaArchiveReader reader(bytes.substr(12), true);
    LibraryContents contents = ReadRecords(reader, words[2]);
    contents.versionWord = words[0];
    return contents;
}

std::string FormulaLibraryFile::WriteLibrary(std::uint32_t versionWord,
                                             const std::vector<const CFormularContent*>& definitions)
{
    FormulaArchiveWriter writer;
    writer.WriteU32(versionWord);
    writer.WriteU32(kBlockLayoutMarker);
    writer.WriteU32(static_cast<std::uint32_t>(definitions.size()));
    for (const CFormularContent* definition : definitions) {
        writer.WriteObject(*definition);
    }
    return writer.Bytes();
}

LibraryContents FormulaLibraryFile::ParseExport(std::string_view bytes)
{
    std::uint32_t words[2] = {};
    if (!ReadWords(bytes, words, 2)) {
        return {};
    }
    FormulaArchiveReader reader(bytes.substr(8), words[0] > 0);
    return ReadRecords(reader, words[0]);
}

std::string FormulaLibraryFile::WriteExport(const std::vector<const CFormularContent*>& definitions)
{
    FormulaArchiveWriter writer;
    writer.WriteU32(static_cast<std::uint32_t>(definitions.size()));
    writer.WriteU32(0);
    for (const CFormularContent* definition : definitions) {
        writer.WriteObject(*definition);
    }
    return writer.Bytes();
}

bool ReadFormulaFile(const CString& path, std::string& bytes)
{
    std::ifstream file(path.ToUtf8(), std::ios::binary);
    if (!file) {
        return false;
    }
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    // tellg gives -1 on failure. The limit is checked before the buffer is allocated; exactly 64
    // MiB still passes.
    if (size < 0 || size > kMaxFileSize) {
        return false;
    }
    file.seekg(0, std::ios::beg);
    bytes.assign(static_cast<std::size_t>(size), '\0');
    file.read(bytes.data(), size);
    // A file shorter than the size just measured sets the fail state, so a partial read is
    // reported as false; an empty file reads as success.
    return static_cast<bool>(file);
}

bool WriteFormulaFile(const CString& path, std::string_view bytes)
{
    // Opening truncates, so a later failure leaves an incomplete file at the path.
    FileDescriptor file(::open(path.ToUtf8().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (!file.IsOpen()) {
        return false;
    }
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t result = ::write(file.Get(), bytes.data() + written, bytes.size() - written);
        if (result < 0 && errno == EINTR) {
            continue;
        }
        // Counting 0 as failure too keeps the loop from spinning without progress.
        if (result <= 0) {
            return false;
        }
        written += static_cast<std::size_t>(result);
    }
    // The flush must come before the close, since it needs the open descriptor; if it fails, the
    // destructor closes the file.
    return ::fsync(file.Get()) == 0 && file.Close();
}

} // namespace pxr9::formula
