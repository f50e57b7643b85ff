#pragma once
// Reads formula definitions in the archive framing that FormulaArchiveWriter writes, and strings
// of the older single-byte form (GBK). Reads past the end, an unknown class or schema and
// impossible lengths mark the archive failed; a failed archive reads zeros and empty strings.

#include "platform/core/CString.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

class CFormularContent;

namespace pxr9::formula {

class FormulaArchiveReader
{
public:
    FormulaArchiveReader(std::string_view bytes, bool blockLayout) : m_bytes(bytes), m_blockLayout(blockLayout) {}

    [[nodiscard]] bool IsBlockLayout() const { return m_blockLayout; }
    [[nodiscard]] bool Failed() const { return m_failed; }
    [[nodiscard]] bool AtEnd() const { return m_offset >= m_bytes.size(); }

    std::uint8_t ReadU8();
    std::uint16_t ReadU16();
    std::uint32_t ReadU32();
    float ReadFloat();
    void ReadBytes(void* out, std::size_t size);
    CString ReadString();

    enum class ObjectResult
    {
        Object,   // a definition was read
        NoObject, // a null object tag: nothing to add
        Failed,   // damaged or short
    };
    // Reads one archive object into content.
    ObjectResult ReadObject(std::unique_ptr<CFormularContent>& content);

private:
    bool Take(std::size_t size);
    std::uint32_t ReadStringLength(bool& unicode);

    std::string_view m_bytes;
    std::size_t m_offset = 0;
    bool m_blockLayout;
    bool m_failed = false;
    bool m_classDeclared = false;
};

} // namespace pxr9::formula
