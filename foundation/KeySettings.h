#pragma once
// The keys the terminal shares with its peers, read from config/keys.ini beside the executable
// (section [keys]); the program itself holds no key. A missing key reads as empty (and is logged),
// so the feature that needs it fails instead of using a key nobody agreed on. Thread-safe.

#include "platform/core/CString.h"

#include <string>

namespace pxr9::foundation {

class KeySettings final
{
public:
    // The file and section the keys are read from.
    [[nodiscard]] static CString FilePath();
    static constexpr const wchar_t* kSection = L"keys";

    // The 8-byte DES key of the remembered passwords and saved strings ("des-key").
    [[nodiscard]] static std::string DesKey();
    // The PEM public key (SubjectPublicKeyInfo) of the web login parameters ("rsa-public-key": the
    // Base64 body on one line, without the marker lines).
    [[nodiscard]] static std::string RsaPublicKeyPem();
    // Any other named key of the section, as bytes (UTF-8); empty when absent. The application
    // keys of other modules are read through this.
    [[nodiscard]] static std::string Read(const wchar_t* name);
};

} // namespace pxr9::foundation
