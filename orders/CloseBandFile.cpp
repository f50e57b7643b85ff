/*
 * Reads and writes one number per product section in the account's OrderInfo.ini. Both functions
 * build the path anew on each call, so they follow the current login.
 */
#include "orders/CloseBandFile.h"

#include "foundation/ConfigLogin.h"
#include "platform/core/Paths.h"
#include "platform/core/Profile.h"

namespace pxr9::orders {

namespace {

constexpr const wchar_t* kBandKey = L"Band";

// The account name becomes part of a path. An unsafe one gives an empty folder, hence an empty
// file path, and both functions stop there.
CString UserFolder()
{
    const CString account = foundation::CurrentLogin().GetUserName();
    if (!core::IsSafePathComponent(account))
        return {};
    return GetAppDir() + L"UserData/" + account;
}

CString OrderInfoFile()
{
    const CString folder = UserFolder();
    return folder.IsEmpty() ? CString() : folder + L"/OrderInfo.ini";
}

} // namespace

int ReadCloseBand(const CString& section)
{
    const CString file = OrderInfoFile();
    if (section.IsEmpty() || file.IsEmpty())
        return -1;
    return core::ReadProfileInt(file, section, kBandKey, -1);
}

void WriteCloseBand(const CString& section, const CString& value)
{
    const CString file = OrderInfoFile();
    if (section.IsEmpty() || file.IsEmpty())
        return;
    // The folder may not exist yet for this account.
    core::CreateDirectories(UserFolder());
    core::WriteProfileString(file, section, kBandKey, value);
}

} // namespace pxr9::orders
