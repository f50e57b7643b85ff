#pragma once
// The two file formats of formula definitions.
//
// Library file (the user's formular.dat and the default library): version word, layout marker -1
// (in the older layout this word is the record count), record count, then the records as archive
// objects. Export file: record count, a 0 word, then the records in the block layout.

#include "formula/FormularContent.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pxr9::formula {

// Set in the version word of a library whose per-period values lie in the fixed period slots.
inline constexpr std::uint32_t kFixedPeriodSlotsMark = 0x100;

struct LibraryContents
{
    std::vector<std::unique_ptr<CFormularContent>> definitions; // in file order
    std::uint32_t versionWord = 0;
    std::uint32_t recordCount = 0;
    bool complete = false; // false when the file is short or damaged: definitions hold what was read
};

class FormulaLibraryFile
{
public:
    [[nodiscard]] static LibraryContents ParseLibrary(std::string_view bytes);
    [[nodiscard]] static std::string WriteLibrary(std::uint32_t versionWord,
                                                  const std::vector<const CFormularContent*>& definitions);
    [[nodiscard]] static LibraryContents ParseExport(std::string_view bytes);
    [[nodiscard]] static std::string WriteExport(const std::vector<const CFormularContent*>& definitions);
};

// Reads a whole file; false when it cannot be read or exceeds the size a formula file may have.
bool ReadFormulaFile(const CString& path, std::string& bytes);
// Creates or truncates the file, writes the bytes and flushes them to disk; false on any failure.
bool WriteFormulaFile(const CString& path, std::string_view bytes);

} // namespace pxr9::formula
