/*
 * Fetches configuration blobs from the local store and writes them back. The four loaders differ
 * only in the store reader they wrap in a lambda: ReadTwice runs it once for the size and once for
 * the data, and turns any failure into nullopt. SaveUserBlob needs just one call.
 */
#include "foundation/StashbookBlob.h"

#include "outside/stashbook/Stashbook.h"

#include <functional>

namespace pxr9::foundation {

namespace {

// One two-call read: `load(buffer, size)` as the store's readers behave.
std::optional<BlobBytes> ReadTwice(const std::function<int(void*, int&)>& load)
{
    int size = 0;
    if (!load(nullptr, size) || size < 0) {
        return std::nullopt;
    }
    BlobBytes bytes(static_cast<std::size_t>(size));
    // The second call may report fewer bytes than the first, and the vector is then cut to that
    // count; a larger count, say 120 after 100, fails the read. An item of size 0 whose second
    // call succeeds comes back as an empty vector, not as nullopt.
    if (!load(bytes.data(), size) || size < 0 || static_cast<std::size_t>(size) > bytes.size()) {
        return std::nullopt;
    }
    bytes.resize(static_cast<std::size_t>(size));
    return bytes;
}

} // namespace

std::optional<BlobBytes> LoadUserBlob(int type)
{
    return ReadTwice([type](void* buffer, int& size) {
        return CStashbook::GetInstance()->LoadUserConfigParamBlobInfo(type, buffer, size);
    });
}

std::optional<BlobBytes> LoadDefaultBlob(int type)
{
    return ReadTwice([type](void* buffer, int& size) {
        return CStashbook::GetInstance()->LoadDefaultConfigParamBlobInfo(type, buffer, size);
    });
}

std::optional<BlobBytes> LoadUserLayout(int type, const CString& name)
{
    return ReadTwice([type, &name](void* buffer, int& size) {
        return CStashbook::GetInstance()->LoadUserLayoutBlobInfo(type, name, buffer, size);
    });
}

std::optional<BlobBytes> LoadDefaultLayout(int type, const CString& name)
{
    return ReadTwice([type, &name](void* buffer, int& size) {
        return CStashbook::GetInstance()->LoadDefaultLayoutBlobInfo(type, name, buffer, size);
    });
}

bool SaveUserBlob(int type, const BlobBytes& bytes)
{
    return CStashbook::GetInstance()->SavUserConfigParamBlobInfo(type, bytes.data(), static_cast<int>(bytes.size())) !=
           0;
}

} // namespace pxr9::foundation
