#pragma once
// Writes formula definitions in the object framing of the class library's archives: the first
// record declares the class ("CFormularContent", schema 1), every later one refers to it. Values
// are little-endian; strings are UTF-16 with the archive's length prefix.

#include "platform/core/CString.h"

#include <cstddef>
#include <cstdint>
#include <string>

class CFormularContent;

namespace pxr9::formula {

class FormulaArchiveWriter
{
public:
    void WriteU8(std::uint8_t value);
    void WriteU16(std::uint16_t value);
    void WriteU32(std::uint32_t value);
    void WriteBytes(const void* bytes, std::size_t size);
    // Marker 0xFF 0xFFFE, the length in UTF-16 units, then the units.
    void WriteString(const CString& text);
    // One archive object: the class declaration or reference, then the record body.
    void WriteObject(const CFormularContent& content);

    [[nodiscard]] const std::string& Bytes() const { return m_bytes; }

private:
    std::string m_bytes;
    bool m_classDeclared = false;
};

} // namespace pxr9::formula
