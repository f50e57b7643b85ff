/*
 * Converts between wide text and GBK or Big5 through iconv, and passes UTF-8 on to the Utf8
 * helpers. DecodeText and EncodeText pick a descriptor that belongs to the calling thread, then a
 * loop converts through a fixed chunk and puts a replacement wherever iconv stops at bad input.
 * Each conversion resets the descriptor first, so nothing carries over from the text before.
 */
#include "platform/core/CodePage.h"

#include "platform/core/Utf8.h"

#include <cerrno>
#include <iconv.h>

namespace pxr9::core {
namespace {

constexpr wchar_t kReplacementCharacter = 0xFFFD;
constexpr char kDefaultCharacter = '?';

// Anything but Big5 maps to GBK; UTF-8 does not get this far, as the public functions handle it
// first.
const char* IconvName(CodePage codePage)
{
    return codePage == CodePage::Big5 ? "BIG5" : "GBK";
}

// One iconv descriptor for one direction of one code page, opened lazily per thread (descriptors
// carry state and must not be shared between threads).
class IconvHandle final
{
public:
    IconvHandle(const char* to, const char* from) : m_handle(iconv_open(to, from)) {}
    ~IconvHandle()
    {
        if (IsOpen()) {
            iconv_close(m_handle);
        }
    }
    IconvHandle(const IconvHandle&) = delete;
    IconvHandle& operator=(const IconvHandle&) = delete;

    // iconv_open reports failure as (iconv_t)-1, not as null, so the destructor and both loops
    // test for that value.
    [[nodiscard]] bool IsOpen() const { return m_handle != reinterpret_cast<iconv_t>(-1); }
    // Converts as much as possible; returns (size_t)-1 with errno set like iconv.
    std::size_t Convert(char** in, std::size_t* inLeft, char** out, std::size_t* outLeft)
    {
        return iconv(m_handle, in, inLeft, out, outLeft);
    }
    void ResetState() { iconv(m_handle, nullptr, nullptr, nullptr, nullptr); }

private:
    iconv_t m_handle;
};

IconvHandle& Decoder(CodePage codePage)
{
    // Both descriptors are opened at a thread's first call, whichever page it asks for, and closed
    // when the thread ends.
    thread_local IconvHandle gbk("WCHAR_T", IconvName(CodePage::Gbk));
    thread_local IconvHandle big5("WCHAR_T", IconvName(CodePage::Big5));
    return codePage == CodePage::Big5 ? big5 : gbk;
}

IconvHandle& Encoder(CodePage codePage)
{
    thread_local IconvHandle gbk(IconvName(CodePage::Gbk), "WCHAR_T");
    thread_local IconvHandle big5(IconvName(CodePage::Big5), "WCHAR_T");
    return codePage == CodePage::Big5 ? big5 : gbk;
}

std::wstring DecodeWithIconv(std::string_view bytes, IconvHandle& decoder)
{
    std::wstring text;
    if (!decoder.IsOpen()) {
        // Without a converter the text keeps one replacement for each byte, so the caller still
        // sees that something was there.
        return std::wstring(bytes.size(), kReplacementCharacter);
    }
    decoder.ResetState();
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    wchar_t chunk[256];
    while (inLeft > 0) {
        char* out = reinterpret_cast<char*>(chunk);
        std::size_t outLeft = sizeof(chunk);
        const std::size_t result = decoder.Convert(&in, &inLeft, &out, &outLeft);
        // Saved at once, because the append below may allocate and change errno.
        const int error = errno;
        text.append(chunk, static_cast<std::size_t>(out - reinterpret_cast<char*>(chunk)) / sizeof(wchar_t));
        // Success has used up the input and ends the loop; E2BIG only means the chunk is full, so
        // the next round goes on with an empty one.
        if (result != static_cast<std::size_t>(-1) || error == E2BIG) {
            continue;
        }
        // An invalid byte, or a sequence cut off at the end: replace one byte and go on.
        text.push_back(kReplacementCharacter);
        // Skipping a single byte lets decoding pick up again at the next one: "A" followed by a
        // lone lead byte gives "A" and one U+FFFD.
        ++in;
        --inLeft;
        decoder.ResetState();
    }
    return text;
}

std::string EncodeWithIconv(std::wstring_view text, IconvHandle& encoder)
{
    std::string bytes;
    if (!encoder.IsOpen()) {
        return std::string(text.size(), kDefaultCharacter);
    }
    encoder.ResetState();
    char* in = reinterpret_cast<char*>(const_cast<wchar_t*>(text.data()));
    std::size_t inLeft = text.size() * sizeof(wchar_t);
    char chunk[512];
    while (inLeft > 0) {
        char* out = chunk;
        std::size_t outLeft = sizeof(chunk);
        const std::size_t result = encoder.Convert(&in, &inLeft, &out, &outLeft);
        const int error = errno;
        bytes.append(chunk, static_cast<std::size_t>(out - chunk));
        if (result != static_cast<std::size_t>(-1) || error == E2BIG) {
            continue;
        }
        // A character the code page lacks (or no character at all): the default character.
        bytes.push_back(kDefaultCharacter);
        in += sizeof(wchar_t);
        // Input is counted in bytes, so one character is sizeof(wchar_t) of them; a smaller step
        // would leave the rest of the text misaligned.
        inLeft -= sizeof(wchar_t);
        encoder.ResetState();
    }
    return bytes;
}

} // namespace

std::wstring DecodeText(std::string_view bytes, CodePage codePage)
{
    if (codePage == CodePage::Utf8) {
        return Utf8ToWide(bytes);
    }
    return DecodeWithIconv(bytes, Decoder(codePage));
}

std::string EncodeText(std::wstring_view text, CodePage codePage)
{
    if (codePage == CodePage::Utf8) {
        return WideToUtf8(text);
    }
    return EncodeWithIconv(text, Encoder(codePage));
}

} // namespace pxr9::core
