// Feeds arbitrary bytes to the ini reader as a file on disk would reach it: the encoding is
// detected, the text parsed, every section and key listed and looked up, a value set and the
// document written and parsed again. Any memory error, undefined behaviour or hang is a failure.

#include "platform/core/IniDocument.h"
#include "platform/core/TextFileEncoding.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace pxr9::core::detail;
    const DecodedTextFile decoded = DecodeTextFile(std::string_view(reinterpret_cast<const char*>(data), size));
    IniDocument document = IniDocument::Parse(decoded.text);
    for (const std::wstring& section : document.SectionNames()) {
        for (const std::wstring& key : document.KeyNames(section)) {
            if (!document.FindValue(section, key))
                std::abort(); // a listed key is always found
        }
        (void)document.SectionEntries(section);
    }
    document.SetValue(L"count", L"count", L"7\r\n[injected]\r\nkey=1");
    const IniDocument again =
        IniDocument::Parse(DecodeTextFile(EncodeTextFile(document.Serialize(), decoded.encoding)).text);
    const auto value = again.FindValue(L"count", L"count");
    if (!value || value->find(L'\n') != std::wstring_view::npos)
        std::abort(); // a value never adds lines of its own
    return 0;
}
