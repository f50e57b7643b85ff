// The archive framing shared by FormulaArchiveWriter and FormulaArchiveReader.

#include "formula/FormulaArchiveReader.h"
#include "formula/FormulaArchiveWriter.h"

#include "formula/FormularContent.h"
#include "platform/core/CodePage.h"

#include <cstring>
#include <string>

namespace pxr9::formula {
namespace {

constexpr std::uint16_t kNewClassTag = 0xFFFF;
constexpr std::uint16_t kClassReference = 0x8001; // the class declared by the first record
constexpr std::uint16_t kNullTag = 0;
constexpr std::uint16_t kSchema = 1;
constexpr std::string_view kClassName = "CFormularContent";
// Shares the slot of the 16-bit string length, so a real length of 0xFFFE cannot be stored there
// and has to take the 32-bit form.
constexpr std::uint16_t kUnicodeMark = 0xFFFE;

bool IsHighSurrogate(std::uint32_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(std::uint32_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Takes each wchar_t as one whole code point. Values above 0x10FFFF and surrogate codes have no
// UTF-16 form of their own and become U+FFFD, so surrogates in the result come in proper pairs.
std::u16string ToUtf16(const std::wstring& text)
{
    std::u16string units;
    units.reserve(text.size());
    for (const wchar_t ch : text) {
        auto code = static_cast<std::uint32_t>(ch);
        if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            code = 0xFFFD;
        }
        if (code > 0xFFFF) {
            // For 0x1F600 the rest is 0xF600: its upper bits 0x3D give 0xD83D and its lower ten
            // bits 0x200 give 0xDE00.
            code -= 0x10000;
            units.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            units.push_back(static_cast<char16_t>(code));
        }
    }
    return units;
}

// Joins a high unit and the low unit after it: 0xD83D 0xDE00 becomes 0x10000 + 0xF400 + 0x200 =
// 0x1F600. An unpaired surrogate turns into U+FFFD instead of failing the read.
std::wstring FromUtf16(const std::u16string& units)
{
    std::wstring text;
    text.reserve(units.size());
    for (std::size_t index = 0; index < units.size(); ++index) {
        const std::uint32_t unit = units[index];
        if (IsHighSurrogate(unit) && index + 1 < units.size() && IsLowSurrogate(units[index + 1])) {
            text.push_back(static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (units[index + 1] - 0xDC00)));
            // The low unit is used up here; without the extra step the loop would meet it again as
            // unpaired and add a U+FFFD.
            ++index;
        } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
            text.push_back(static_cast<wchar_t>(0xFFFD));
        } else {
            text.push_back(static_cast<wchar_t>(unit));
        }
    }
    return text;
}

} // namespace

void FormulaArchiveWriter::WriteU8(std::uint8_t value)
{
    m_bytes.push_back(static_cast<char>(value));
}

// Copies the value as it lies in memory, so the little-endian format relies on a little-endian
// machine. The reader copies the bytes back in the same way.
void FormulaArchiveWriter::WriteU16(std::uint16_t value)
{
    WriteBytes(&value, sizeof value);
}

void FormulaArchiveWriter::WriteU32(std::uint32_t value)
{
    WriteBytes(&value, sizeof value);
}

void FormulaArchiveWriter::WriteBytes(const void* bytes, std::size_t size)
{
    m_bytes.append(static_cast<const char*>(bytes), size);
}

void FormulaArchiveWriter::WriteString(const CString& text)
{
    const std::u16string units = ToUtf16(text.Str());
    WriteU8(0xFF);
    WriteU16(kUnicodeMark);
    // Counts UTF-16 units, so a surrogate pair counts as 2. With 300 units the bytes are FF, FE
    // FF, FF, 2C 01 and then 600 bytes of text.
    const std::size_t length = units.size();
    if (length < 0xFF) {
        WriteU8(static_cast<std::uint8_t>(length));
    } else if (length < 0xFFFE) {
        WriteU8(0xFF);
        WriteU16(static_cast<std::uint16_t>(length));
    } else {
        WriteU8(0xFF);
        WriteU16(0xFFFF);
        WriteU32(static_cast<std::uint32_t>(length));
    }
    WriteBytes(units.data(), units.size() * sizeof(char16_t));
}

// The class is declared once per writer, so the order of calls decides which record carries the
// declaration. Records cut out of the middle of Bytes() cannot be read alone, as a reference needs
// the declaration before it.
void FormulaArchiveWriter::WriteObject(const CFormularContent& content)
{
    if (m_classDeclared) {
        WriteU16(kClassReference);
    } else {
        WriteU16(kNewClassTag);
        WriteU16(kSchema);
        WriteU16(static_cast<std::uint16_t>(kClassName.size()));
        WriteBytes(kClassName.data(), kClassName.size());
        m_classDeclared = true;
    }
    content.Serialize(*this);
}

// Checks that size more bytes are there without moving the offset; the caller advances it. The
// offset grows only after a successful check, so the subtraction cannot wrap, while adding size to
// the offset could. One failure makes all later calls fail.
bool FormulaArchiveReader::Take(std::size_t size)
{
    if (m_failed || size > m_bytes.size() - m_offset) {
        m_failed = true;
        return false;
    }
    return true;
}

// Fills out completely in either case, so callers get zeros after a failure and may check Failed()
// once after a group of reads.
void FormulaArchiveReader::ReadBytes(void* out, std::size_t size)
{
    if (!Take(size)) {
        std::memset(out, 0, size);
        return;
    }
    std::memcpy(out, m_bytes.data() + m_offset, size);
    m_offset += size;
}

std::uint8_t FormulaArchiveReader::ReadU8()
{
    std::uint8_t value = 0;
    ReadBytes(&value, sizeof value);
    return value;
}

std::uint16_t FormulaArchiveReader::ReadU16()
{
    std::uint16_t value = 0;
    ReadBytes(&value, sizeof value);
    return value;
}

std::uint32_t FormulaArchiveReader::ReadU32()
{
    std::uint32_t value = 0;
    ReadBytes(&value, sizeof value);
    return value;
}

float FormulaArchiveReader::ReadFloat()
{
    float value = 0.0F;
    ReadBytes(&value, sizeof value);
    return value;
}

// The archive's string length: a byte below 0xFF; else a 16-bit length below 0xFFFE; else a
// 32-bit length. The 16-bit value 0xFFFE marks UTF-16 and is followed by the length itself.
std::uint32_t FormulaArchiveReader::ReadStringLength(bool& unicode)
{
    unicode = false;
    std::uint8_t shortLength = ReadU8();
    if (shortLength < 0xFF) {
        return shortLength;
    }
    std::uint16_t word = ReadU16();
    if (word == kUnicodeMark) {
        unicode = true;
        shortLength = ReadU8();
        if (shortLength < 0xFF) {
            return shortLength;
        }
        word = ReadU16();
        // The mark may stand once. A second one in the length slot is no valid length, since
        // WriteString puts 0xFFFE units into the 32-bit form.
        if (word == kUnicodeMark) {
            m_failed = true;
            return 0;
        }
    }
    if (word < 0xFFFF) {
        return word;
    }
    return ReadU32();
}

CString FormulaArchiveReader::ReadString()
{
    bool unicode = false;
    const std::uint32_t length = ReadStringLength(unicode);
    const std::size_t bytes = static_cast<std::size_t>(length) * (unicode ? sizeof(char16_t) : 1);
    // Checked before anything is allocated, so a damaged length of up to 4 GB units costs no
    // memory. It also catches a failure inside ReadStringLength, which comes back as length 0.
    if (!Take(bytes)) {
        return CString();
    }
    const char* start = m_bytes.data() + m_offset;
    m_offset += bytes;
    if (!unicode) {
        return CString(pxr9::core::DecodeText(std::string_view(start, bytes), pxr9::core::CodePage::Gbk));
    }
    std::u16string units(length, u'\0');
    // Copied rather than read in place, because the text may start at an odd offset in the byte
    // buffer.
    std::memcpy(units.data(), start, bytes);
    return CString(FromUtf16(units));
}

FormulaArchiveReader::ObjectResult FormulaArchiveReader::ReadObject(std::unique_ptr<CFormularContent>& content)
{
    const std::uint16_t tag = ReadU16();
    // Must come before the null test: a failed read returns 0, which equals kNullTag and would
    // pass for a record without an object.
    if (m_failed) {
        return ObjectResult::Failed;
    }
    if (tag == kNullTag) {
        return ObjectResult::NoObject;
    }
    if (tag == kNewClassTag) {
        const std::uint16_t schema = ReadU16();
        const std::uint16_t nameLength = ReadU16();
        std::string name(nameLength, '\0');
        ReadBytes(name.data(), name.size());
        if (m_failed || schema != kSchema || name != kClassName) {
            m_failed = true;
            return ObjectResult::Failed;
        }
        m_classDeclared = true;
    } else if (tag != kClassReference || !m_classDeclared) {
        m_failed = true;
        return ObjectResult::Failed;
    }
    content = CFormularContent::CreateObject();
    if (!content->Serialize(*this)) {
        m_failed = true;
        // Leaves no half-read definition behind. On NoObject, and on a bad tag, content keeps what
        // the caller had in it.
        content.reset();
        return ObjectResult::Failed;
    }
    return ObjectResult::Object;
}

} // namespace pxr9::formula
