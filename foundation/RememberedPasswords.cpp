/*
 * Turns a remembered password into the text of an account's settings field and back. Sealing tries
 * the secret store first and falls back to encryption under a key file made on first need; opening
 * picks the method from the field's prefix and treats a field with neither prefix as the older DES
 * form. Migration walks the account list, opens each remembered entry and stores the ones marked
 * legacy again. The store pointer is shared state without a lock, and the key is read from its
 * file on every use.
 */
#include "foundation/RememberedPasswords.h"

#include "foundation/DesCipher.h"
#include "foundation/HexText.h"
#include "foundation/RunLog.h"
#include "platform/core/Paths.h"
#include "platform/core/PrivateFile.h"

#include <libsecret/secret.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <memory>

namespace pxr9::foundation {
namespace {

constexpr const char* kSecretPrefix = "secret:";
constexpr const char* kKeyPrefix = "key1:";
constexpr std::size_t kKeyBytes = 32;
constexpr std::size_t kNonceBytes = 12;
constexpr std::size_t kTagBytes = 16;

const SecretSchema* Schema()
{
    // Static because the returned pointer must stay valid after the call. The entry with the null
    // name ends the attribute list.
    static const SecretSchema schema = {"org.pxr9.RememberedPassword",
                                        SECRET_SCHEMA_NONE,
                                        {{"application", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                         {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                         {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                        0,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr};
    return &schema;
}

// The desktop's secret service through libsecret.
class DesktopSecretStore final : public ISecretStore
{
public:
    bool Store(const CString& account, const CString& password) override;
    [[nodiscard]] std::optional<CString> Lookup(const CString& account) override;
    void Clear(const CString& account) override;
};

bool DesktopSecretStore::Store(const CString& account, const CString& password)
{
    GError* error = nullptr;
    const std::string name = account.ToUtf8();
    // The attribute pairs must match those of Lookup and Clear exactly, or an entry could be
    // stored and not found again. The last nullptr ends the variable argument list. The call
    // blocks until the service answers.
    const gboolean stored = secret_password_store_sync(Schema(), SECRET_COLLECTION_DEFAULT, "PXR9 remembered password",
                                                       password.ToUtf8().c_str(), nullptr, &error, "application",
                                                       "pxr9", "account", name.c_str(), nullptr);
    if (error != nullptr)
        g_error_free(error);
    return stored != FALSE;
}

std::optional<CString> DesktopSecretStore::Lookup(const CString& account)
{
    GError* error = nullptr;
    const std::string name = account.ToUtf8();
    gchar* password =
        secret_password_lookup_sync(Schema(), nullptr, &error, "application", "pxr9", "account", name.c_str(), nullptr);
    if (error != nullptr)
        g_error_free(error);
    // A null result covers both a failed call and an account without an entry; the caller sees no
    // difference.
    if (password == nullptr)
        return std::nullopt;
    CString text(password);
    // The string belongs to libsecret's allocator, and this call wipes it before freeing, which a
    // plain g_free would not do.
    secret_password_free(password);
    return text;
}

void DesktopSecretStore::Clear(const CString& account)
{
    const std::string name = account.ToUtf8();
    secret_password_clear_sync(Schema(), nullptr, nullptr, "application", "pxr9", "account", name.c_str(), nullptr);
}

DesktopSecretStore g_desktopStore;
ISecretStore* g_secretStore = &g_desktopStore;

// The store to ask, if any: the desktop's only where a session bus runs (never started on demand).
ISecretStore* SecretStore()
{
    // The bus test applies to the desktop store alone; a store set through UseSecretStore is used
    // whatever the environment holds.
    if (g_secretStore == &g_desktopStore && std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr)
        return nullptr;
    return g_secretStore;
}

CString KeyFilePath()
{
    return GetAppDir() + L"UserData/vault.key";
}

// This installation's key: read, or made once with random bytes in a file only the user can read.
std::optional<std::string> InstallKey()
{
    const std::string path = KeyFilePath().ToUtf8();
    std::string key(kKeyBytes, '\0');
    if (const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC); file >= 0) {
        const ssize_t read = ::read(file, key.data(), key.size());
        ::close(file);
        // A file of the wrong length is reported as no key and left alone. Writing a new key over
        // it would make every "key1:" field sealed under the old one unreadable for good.
        if (read == static_cast<ssize_t>(kKeyBytes))
            return key;
        return std::nullopt;
    }
    // Reached whenever the key file could not be opened, not just when it is missing. The
    // exclusive create below then refuses to replace a file that exists but is unreadable.
    if (!core::CreatePrivateDirectory(GetAppDir() + L"UserData"))
        return std::nullopt;
    if (RAND_bytes(reinterpret_cast<unsigned char*>(key.data()), static_cast<int>(key.size())) != 1)
        return std::nullopt;
    // O_EXCL also settles a race between two processes: the later one fails here instead of
    // replacing a key that the first may already have used. The mode is set at creation, so the
    // file is at no moment open to others.
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (file < 0)
        return std::nullopt;
    const bool written = ::write(file, key.data(), key.size()) == static_cast<ssize_t>(key.size());
    ::close(file);
    // A partly written file must go, since later calls would find it, reject its length and never
    // make a proper key.
    if (!written) {
        ::unlink(path.c_str());
        return std::nullopt;
    }
    return key;
}

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// Returns nonce, ciphertext and tag in one string, the layout Unseal cuts apart. GCM adds no
// padding, so an 8-byte password gives 12 + 8 + 16 = 36 bytes, or 72 hex digits in the field.
std::optional<std::string> Seal(const std::string& key, const std::string& plain)
{
    std::string nonce(kNonceBytes, '\0');
    // The nonce must be new for each sealing, because repeating one under the same key breaks
    // GCM's protection. It also makes the same password seal to a different text each time.
    if (RAND_bytes(reinterpret_cast<unsigned char*>(nonce.data()), static_cast<int>(nonce.size())) != 1)
        return std::nullopt;
    // The smart pointer frees the context on every return path.
    const CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    std::string cipher(plain.size(), '\0');
    std::string tag(kTagBytes, '\0');
    int length = 0;
    int finalLength = 0;
    const auto* keyBytes = reinterpret_cast<const unsigned char*>(key.data());
    const auto* nonceBytes = reinterpret_cast<const unsigned char*>(nonce.data());
    // The order matters: the tag exists only after the final step has run.
    if (EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, keyBytes, nonceBytes) != 1 ||
        EVP_EncryptUpdate(context.get(), reinterpret_cast<unsigned char*>(cipher.data()), &length,
                          reinterpret_cast<const unsigned char*>(plain.data()), static_cast<int>(plain.size())) != 1 ||
        EVP_EncryptFinal_ex(context.get(), reinterpret_cast<unsigned char*>(cipher.data()) + length, &finalLength) !=
            1 ||
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagBytes), tag.data()) != 1)
        return std::nullopt;
    return nonce + cipher + tag;
}

std::optional<std::string> Unseal(const std::string& key, const std::string& sealed)
{
    // 28 bytes is the least that holds a nonce and a tag; this test also keeps the length
    // subtraction below from wrapping around.
    if (sealed.size() < kNonceBytes + kTagBytes)
        return std::nullopt;
    const std::string nonce = sealed.substr(0, kNonceBytes);
    const std::string cipher = sealed.substr(kNonceBytes, sealed.size() - kNonceBytes - kTagBytes);
    std::string tag = sealed.substr(sealed.size() - kTagBytes);
    const CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    std::string plain(cipher.size(), '\0');
    int length = 0;
    int finalLength = 0;
    // The expected tag has to be set before the final step, which is the one that compares it.
    // With another key or a changed byte that step fails, and the text already decrypted into
    // `plain` is dropped.
    if (EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr,
                           reinterpret_cast<const unsigned char*>(key.data()),
                           reinterpret_cast<const unsigned char*>(nonce.data())) != 1 ||
        EVP_DecryptUpdate(context.get(), reinterpret_cast<unsigned char*>(plain.data()), &length,
                          reinterpret_cast<const unsigned char*>(cipher.data()),
                          static_cast<int>(cipher.size())) != 1 ||
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagBytes), tag.data()) != 1 ||
        EVP_DecryptFinal_ex(context.get(), reinterpret_cast<unsigned char*>(plain.data()) + length, &finalLength) != 1)
        return std::nullopt;
    return plain;
}

bool StartsWith(const CString& text, const char* prefix)
{
    const CString wide(prefix);
    return text.Left(wide.GetLength()) == wide;
}

} // namespace

namespace detail {
void UseSecretStore(ISecretStore* store)
{
    // The store is not copied, so it must outlive its use here.
    g_secretStore = store;
}
} // namespace detail

CString SealRememberedPassword(const CString& account, const CString& password)
{
    if (password.IsEmpty())
        return {};
    // The field then holds the bare prefix and nothing of the password, so it can be opened only
    // under the same account name. A store that refuses falls through to the key file.
    if (ISecretStore* store = SecretStore(); store != nullptr && store->Store(account, password))
        return CString(kSecretPrefix);
    const std::optional<std::string> key = InstallKey();
    if (!key)
        return {};
    const std::optional<std::string> sealed = Seal(*key, password.ToUtf8());
    if (!sealed)
        return {};
    return CString(kKeyPrefix) + CString(detail::BytesToHex(*sealed, detail::HexCase::Upper));
}

// Both prefixes must be tested before the DES branch, which takes whatever is left.
std::optional<OpenedPassword> OpenRememberedPassword(const CString& account, const CString& field)
{
    if (field.IsEmpty())
        return std::nullopt;
    if (StartsWith(field, kSecretPrefix)) {
        ISecretStore* store = g_secretStore;
        if (store == nullptr)
            return std::nullopt;
        const std::optional<CString> password = store->Lookup(account);
        if (!password)
            return std::nullopt;
        return OpenedPassword{*password, false};
    }
    if (StartsWith(field, kKeyPrefix)) {
        // If vault.key has been deleted, this makes a new key. The tag check in Unseal then fails,
        // so the old field opens as none and not as garbage.
        const std::optional<std::string> key = InstallKey();
        if (!key)
            return std::nullopt;
        const std::string sealed = HexToBytes(field.Mid(CString(kKeyPrefix).GetLength()));
        const std::optional<std::string> plain = Unseal(*key, sealed);
        if (!plain)
            return std::nullopt;
        return OpenedPassword{CString(*plain), false};
    }
    const CString password = DesDecryptString(field);
    // The DES form carries no tag to check, so an empty result is the one sign of failure tested
    // here.
    if (password.IsEmpty())
        return std::nullopt;
    return OpenedPassword{password, true};
}

void ForgetRememberedPassword(const CString& account)
{
    if (ISecretStore* store = SecretStore(); store != nullptr)
        store->Clear(account);
}

int MigrateRememberedPasswords()
{
    UserAccountList accounts;
    LoadUserAccountList(accounts);
    int rewritten = 0;
    for (const UserAccountInfo& account : accounts) {
        if (!account.bCheck || account.strEncrypt.IsEmpty())
            continue;
        // The form is known only after opening, so entries in a current form are opened too, and
        // those in the secret store cause a lookup each.
        const std::optional<OpenedPassword> opened = OpenRememberedPassword(account.strName, account.strEncrypt);
        if (!opened || !opened->legacy)
            continue;
        // Only accounts that were really stored are counted.
        if (StoreUserAccount(account, opened->password))
            ++rewritten;
    }
    if (rewritten > 0)
        WriteRunLog(1, L"Remembered passwords of %d accounts were stored again in the current form.", rewritten);
    return rewritten;
}

} // namespace pxr9::foundation
