/*
 * Converts between wide strings and zero-terminated GBK fields of fixed size, cutting long texts
 * at a character boundary on writing.
 */
#include "outside/qkconnect/FixedText.h"

#include "platform/core/CodePage.h"

#include <algorithm>
#include <cstring>

namespace pxr9::qkconnect {
namespace {

// The length of the longest prefix of GBK bytes within limit that ends on a character boundary.
std::size_t GbkPrefixLength(std::string_view bytes, std::size_t limit)
{
    std::size_t length = 0;
    while (length < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[length]);
        const std::size_t width = (lead >= 0x81 && lead <= 0xFE) ? 2 : 1;
        // A character that would cross the limit is left out whole: with limit 4, one single-byte
        // and two double-byte characters give 3. A lead byte at the very end without its second
        // byte is dropped too.
        if (length + width > limit || length + width > bytes.size())
            break;
        length += width;
    }
    return length;
}

std::string_view FieldBytes(const char* field, std::size_t fieldBytes)
{
    const char* end = std::find(field, field + fieldBytes, '\0');
    return {field, static_cast<std::size_t>(end - field)};
}

} // namespace

void WriteFixedText(std::wstring_view text, char* field, std::size_t fieldBytes)
{
    if (fieldBytes == 0)
        return;
    const std::string encoded = core::EncodeText(text, core::CodePage::Gbk);
    // One byte is held back, so the memset below clears at least the terminator.
    const std::size_t length = GbkPrefixLength(encoded, fieldBytes - 1);
    std::memcpy(field, encoded.data(), length);
    std::memset(field + length, 0, fieldBytes - length);
}

std::wstring ReadFixedText(const char* field, std::size_t fieldBytes)
{
    return core::DecodeText(FieldBytes(field, fieldBytes), core::CodePage::Gbk);
}

} // namespace pxr9::qkconnect
