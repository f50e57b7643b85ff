#pragma once
// DES in electronic code book mode with the terminal's one DES key (KeySettings::DesKey), for the
// remembered passwords of User.ini and saved strings. Texts are enciphered in their ANSI form, the
// last block filled with zero bytes, and written as upper-case hexadecimal digits.

#include "platform/core/CString.h"

#include <string>

// Upper-case hex of the enciphered ANSI text, 16 digits per 8-byte block; empty text gives empty.
[[nodiscard]] CString DesEncryptString(const CString& text);
// The text back from upper-case hex digits; empty for empty or odd-length input. The plaintext ends
// at its first zero byte. Lower-case digits are not hexadecimal here (they decode to other bytes).
[[nodiscard]] CString DesDecryptString(const CString& hex);
// Bytes of pairs of upper-case hex digits; empty when the number of digits is odd.
[[nodiscard]] std::string HexToBytes(const CString& hex);

namespace pxr9::foundation {

// DES-ECB without padding over whole 8-byte blocks with an 8-byte key, through OpenSSL's legacy
// provider (loaded once, with the default provider beside it). Used by the string helpers above.
class DesCipher final
{
public:
    enum class Direction
    {
        Encrypt,
        Decrypt,
    };
    explicit DesCipher(std::string key);

    // Transforms `blocks` (a multiple of 8 bytes); false when OpenSSL refuses.
    bool Transform(Direction direction, std::string& blocks) const;

private:
    std::string m_key;
};

} // namespace pxr9::foundation
