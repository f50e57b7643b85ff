#pragma once
// The push service's view of a login: the login's ANSI bytes encrypted under the application key
// (config/keys.ini "app-key"; AES-128-ECB with PKCS#7 padding, lower-case hex), and the line the
// terminal sends on its market/message channel to log in and to keep the channel alive:
//   {"login":"<encrypted login>","company_id":"<company id>","terminal":"pxtc"}<line feed>
// The push service decrypts the login with the same key, so the account never travels in the clear
// and no character of it can break the line's JSON.

#include <string>

namespace pxr9::foundation {

// Empty when the key is shorter than 16 bytes.
[[nodiscard]] std::string EncryptPushLogin(const std::string& ansiLogin, const std::string& appKey);
// Empty when the login cannot be encrypted (no key), so no line goes out that the service must refuse.
[[nodiscard]] std::string PushLoginLine(const std::string& ansiLogin, int companyId, const std::string& appKey);

} // namespace pxr9::foundation
