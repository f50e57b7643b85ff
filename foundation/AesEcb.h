#pragma once
// AES-128 encryption in electronic code book mode with PKCS#7 padding and hexadecimal output, for
// the request parameters of the web login services. The caller sets the key text; its first 16
// bytes are the key.

#include <string>

class CAesEcb
{
public:
    CAesEcb() = default;
    explicit CAesEcb(std::string key) : m_key(std::move(key)) {}

    void SetKey(std::string key) { m_key = std::move(key); }
    [[nodiscard]] const std::string& GetKey() const { return m_key; }

    // Encrypts the zero-terminated text and returns 2 x (n + padding) hex digits, upper case when
    // `upperCase` is set. An empty text encrypts to one block (32 digits). Empty when the text is
    // null or the key text is shorter than 16 bytes.
    [[nodiscard]] std::string EncryptToHex(const char* text, bool upperCase) const;

private:
    std::string m_key;
};
