#pragma once
// Where the passwords of remembered accounts are kept. User.ini's "encrypt<n>" field of an account
// never holds the password in a form anyone can reverse with a key shared by every installation:
//   "secret:"           the password is in the desktop's secret store (libsecret), under the
//                       attributes application "pxr9" and the account name; used when a secret
//                       service answers on the session bus;
//   "key1:<hex>"        AES-256-GCM (12-byte nonce, text, 16-byte tag, as hex) under this
//                       installation's own random key, UserData/vault.key, readable by the user only;
//   anything else       an entry of older versions, DES under the fixed key: it is read once and
//                       stored again in one of the forms above (MigrateRememberedPasswords).
// UI thread only; passwords are never logged.

#include "foundation/UserAccountList.h"
#include "platform/core/CString.h"

#include <optional>

namespace pxr9::foundation {

// The desktop's secret store as the remembered passwords use it, keyed by account name.
class ISecretStore
{
public:
    virtual ~ISecretStore() = default;
    virtual bool Store(const CString& account, const CString& password) = 0;
    [[nodiscard]] virtual std::optional<CString> Lookup(const CString& account) = 0;
    virtual void Clear(const CString& account) = 0;
};

struct OpenedPassword
{
    CString password;
    bool legacy = false; // read from the older DES form: store it again
};

// The field text that keeps the password of the account; empty when nothing could be stored.
[[nodiscard]] CString SealRememberedPassword(const CString& account, const CString& password);
// The password kept by the field; none when it cannot be read (a lost key, a store that is gone).
[[nodiscard]] std::optional<OpenedPassword> OpenRememberedPassword(const CString& account, const CString& field);
// Removes the account's password from the secret store (nothing for the other forms).
void ForgetRememberedPassword(const CString& account);
// Stores every remembered entry of the older DES form again in a current form; the number rewritten.
int MigrateRememberedPasswords();

namespace detail {
// Tests: the store asked instead of the desktop's; none is asked for nullptr, even when a session
// bus is there. Not owned.
void UseSecretStore(ISecretStore* store);
} // namespace detail

} // namespace pxr9::foundation
