#pragma once
// How the text files of Windows heritage (ini files) are encoded, recognised from their bytes:
// a UTF-16LE BOM, a UTF-8 BOM, bytes that are valid UTF-8, or else GBK (the ANSI code page).

#include <string>
#include <string_view>

namespace pxr9::core::detail {

enum class TextFileEncoding
{
    Utf8, // no BOM; also what new files are written in
    Utf8Bom,
    Utf16LeBom,
    Gbk,
};

struct DecodedTextFile
{
    std::wstring text; // without the BOM
    TextFileEncoding encoding;
};

[[nodiscard]] DecodedTextFile DecodeTextFile(std::string_view bytes);
// The bytes of the file, BOM included when the encoding has one.
[[nodiscard]] std::string EncodeTextFile(std::wstring_view text, TextFileEncoding encoding);

} // namespace pxr9::core::detail
