#include "foundation/DesCipher.h"

#include "foundation/HexText.h"
#include "foundation/KeySettings.h"
#include "foundation/OpenSslHandles.h"
#include "foundation/TextConvert.h"

#include <cstring>

namespace {

constexpr std::size_t kDesBlockSize = 8;
constexpr std::size_t kDesKeySize = 8;

// Value of one digit of the DES helpers' upper-case hex: counted from '0', and from 'A' as 10 for
// the capitals A to F. Other characters give other (wrong) values, never an error.
int UpperHexValue(wchar_t ch)
{
    int value = static_cast<int>(ch) - '0';
    if (ch >= L'A' && ch <= L'F')
        value -= 7;
    return value;
}

void PadToBlocks(std::string& bytes)
{
    const std::size_t remainder = bytes.size() % kDesBlockSize;
    if (remainder != 0)
        bytes.append(kDesBlockSize - remainder, '\0');
}

pxr9::foundation::DesCipher TerminalCipher()
{
    return pxr9::foundation::DesCipher(pxr9::foundation::KeySettings::DesKey());
}

} // namespace

namespace pxr9::foundation {

DesCipher::DesCipher(std::string key) : m_key(std::move(key)) {}

bool DesCipher::Transform(Direction direction, std::string& blocks) const
{
    using namespace detail;
    if (m_key.size() < kDesKeySize || blocks.size() % kDesBlockSize != 0 || !LoadLegacyProviders())
        return false;
    const CipherPtr cipher(EVP_CIPHER_fetch(nullptr, "DES-ECB", nullptr));
    CipherContextPtr context(EVP_CIPHER_CTX_new());
    if (!cipher || !context ||
        EVP_CipherInit_ex(context.get(), cipher.get(), nullptr, reinterpret_cast<const unsigned char*>(m_key.data()),
                          nullptr, direction == Direction::Encrypt ? 1 : 0) != 1 ||
        EVP_CIPHER_CTX_set_padding(context.get(), 0) != 1)
        return false;
    return RunCipher(context.get(), blocks, blocks);
}

} // namespace pxr9::foundation

CString DesEncryptString(const CString& text)
{
    std::string bytes = CStringToAnsi(text);
    bytes.resize(std::strlen(bytes.c_str()));
    if (bytes.empty())
        return {};
    PadToBlocks(bytes);
    if (!TerminalCipher().Transform(pxr9::foundation::DesCipher::Direction::Encrypt, bytes))
        return {};
    return CString(pxr9::foundation::detail::BytesToHex(bytes, pxr9::foundation::detail::HexCase::Upper));
}

CString DesDecryptString(const CString& hex)
{
    std::string bytes = HexToBytes(hex);
    if (bytes.empty())
        return {};
    // A trailing part shorter than a block is decrypted as a zero-filled block, keeping its length.
    const std::size_t length = bytes.size();
    PadToBlocks(bytes);
    if (!TerminalCipher().Transform(pxr9::foundation::DesCipher::Direction::Decrypt, bytes))
        return {};
    bytes.resize(length);
    bytes.resize(std::strlen(bytes.c_str())); // the zero fill of the encryption ends the text
    return AnsiToCString(bytes);
}

std::string HexToBytes(const CString& hex)
{
    const int length = hex.GetLength();
    if (length % 2 != 0)
        return {};
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(length / 2));
    for (int at = 0; at < length; at += 2)
        bytes += static_cast<char>(16 * UpperHexValue(hex[at]) + UpperHexValue(hex[at + 1]));
    return bytes;
}
