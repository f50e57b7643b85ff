/*
 * Serves the store's calls from three sources: the open account's UserStore, the shipped defaults
 * and the trade-list store. A typical call checks its arguments and whether its store is open,
 * passes the work on and turns the result into 1 or 0. User items need a successful OpenDb first
 * and trade lists a successful InitTradeInfo, while default reads need neither. Closing the user
 * store leaves the trade-list store open.
 */
#include "outside/stashbook/Stashbook.h"

#include "platform/core/Paths.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

using pxr9::stashbook::Blob;

constexpr const wchar_t* kUserDbName = L"stashbook.db";
constexpr const wchar_t* kTradeInfoDbName = L"tradeinfo.db";

// Returns a reference to the owning pointer so that GetInstance can fill it and ReleaseInstance
// can empty it.
std::unique_ptr<CStashbook>& Instance()
{
    static std::unique_ptr<CStashbook> instance;
    return instance;
}

// The two-call read: a null buffer asks for the size; a buffer gets the item when it fits.
int CopyOut(const std::optional<Blob>& item, void* buffer, int& size)
{
    if (!item) {
        return 0;
    }
    const int length = static_cast<int>(item->size());
    if (buffer != nullptr) {
        // A refusal leaves size as the caller set it. For an item of 240 bytes, a null buffer sets
        // size to 240, a buffer of 100 returns 0 with size still 100, and a buffer of 300 gets 240
        // bytes and size 240.
        if (size < length) {
            return 0;
        }
        // An empty vector's data() may be null, which memcpy must not be given even for zero
        // bytes.
        if (length > 0) {
            std::memcpy(buffer, item->data(), item->size());
        }
    }
    size = length;
    return 1;
}

// Stops a negative size before the callers cast it to std::size_t, where -1 would become a huge
// length. Null data passes only with size 0, which saves an empty item.
bool IsValidData(const void* data, int size)
{
    return size >= 0 && (data != nullptr || size == 0);
}

} // namespace

CStashbook::CStashbook() = default;
CStashbook::~CStashbook() = default;

CStashbook* CStashbook::GetInstance()
{
    std::unique_ptr<CStashbook>& instance = Instance();
    if (!instance) {
        instance.reset(new CStashbook());
    }
    return instance.get();
}

void CStashbook::ReleaseInstance()
{
    Instance().reset();
}

const pxr9::stashbook::DefaultItems& CStashbook::Defaults()
{
    // Loaded once per instance: a changed file is seen only after ReleaseInstance.
    if (!m_defaults) {
        m_defaults = pxr9::stashbook::DefaultItems::Load(pxr9::stashbook::DefaultItems::DefaultFilePath());
    }
    return *m_defaults;
}

int CStashbook::OpenDb(const CString& account)
{
    // Closing comes first, so a failed open leaves no store open rather than the previous
    // account's.
    CloseDb();
    if (!pxr9::core::IsSafePathComponent(account)) {
        return 0;
    }
    const CString folder = GetAppDir() + L"UserData/" + account;
    if (!pxr9::core::CreateDirectories(folder)) {
        return 0;
    }
    // Set before the open, so DelUserDb can also remove a file that failed to open. A refused
    // account or folder leaves the earlier path in place.
    m_userDbPath = pxr9::core::JoinPath(folder, kUserDbName);
    m_userStore = pxr9::stashbook::UserStore::Open(m_userDbPath);
    return m_userStore ? 1 : 0;
}

int CStashbook::CloseDb()
{
    m_userStore.reset();
    return 1;
}

int CStashbook::DelUserDb()
{
    if (m_userStore || m_userDbPath.IsEmpty()) {
        return 0;
    }
    const std::string path = m_userDbPath.ToUtf8();
    // The journal of an interrupted transaction would otherwise be applied to a new database.
    std::remove((path + "-journal").c_str());
    // A file that is already gone counts as deleted.
    return std::remove(path.c_str()) == 0 || !pxr9::core::FileExists(m_userDbPath) ? 1 : 0;
}

int CStashbook::LoadUserConfigParamBlobInfo(int type, void* buffer, int& size)
{
    return m_userStore ? CopyOut(m_userStore->LoadConfigBlob(type), buffer, size) : 0;
}

int CStashbook::SavUserConfigParamBlobInfo(int type, const void* data, int size)
{
    if (!m_userStore || !IsValidData(data, size)) {
        return 0;
    }
    return m_userStore->SaveConfigBlob(type, data, static_cast<std::size_t>(size)) ? 1 : 0;
}

int CStashbook::LoadDefaultConfigParamBlobInfo(int type, void* buffer, int& size)
{
    return CopyOut(Defaults().ConfigBlob(type), buffer, size);
}

int CStashbook::LoadUserAllLayoutBlobInfo(int type, std::list<_LayoutInfo>& list)
{
    // Without an open store the caller's list is still emptied.
    list = m_userStore ? m_userStore->ListLayouts(type) : std::list<_LayoutInfo>();
    return list.empty() ? 0 : 1;
}

int CStashbook::LoadDefaultAllLayoutBlobInfo(int type, std::list<_LayoutInfo>& list)
{
    list = Defaults().Layouts(type);
    return list.empty() ? 0 : 1;
}

int CStashbook::LoadUserLayoutBlobInfo(int type, const CString& name, void* buffer, int& size)
{
    return m_userStore ? CopyOut(m_userStore->LoadLayout(type, name), buffer, size) : 0;
}

int CStashbook::LoadDefaultLayoutBlobInfo(int type, const CString& name, void* buffer, int& size)
{
    return CopyOut(Defaults().LayoutData(type, name), buffer, size);
}

int CStashbook::SavUserLayoutBlobInfo(int type, const CString& name, int id, int flag, const void* data, int size)
{
    if (!m_userStore || name.IsEmpty() || !IsValidData(data, size)) {
        return 0;
    }
    return m_userStore->SaveLayout(type, name, id, flag, data, static_cast<std::size_t>(size)) ? 1 : 0;
}

int CStashbook::SaveUserAllLayoutBlobInfo(int type, const std::list<_LayoutInfo>* list)
{
    if (!m_userStore || list == nullptr) {
        return 0;
    }
    return m_userStore->SaveLayoutList(type, *list) ? 1 : 0;
}

int CStashbook::DelUserLayoutBlobInfo(int type, const CString& name)
{
    return m_userStore && m_userStore->DeleteLayout(type, name) ? 1 : 0;
}

int CStashbook::SaveUserHandInfo(const CString& account, int value, float amount)
{
    return m_userStore && m_userStore->SaveHandInfo(account, value, amount) ? 1 : 0;
}

int CStashbook::InitTradeInfo(const CString& folder)
{
    m_tradeInfo.reset();
    if (!pxr9::core::CreateDirectories(folder)) {
        return 0;
    }
    m_tradeInfo = pxr9::stashbook::TradeInfoStore::Open(pxr9::core::JoinPath(folder, kTradeInfoDbName));
    return m_tradeInfo ? 1 : 0;
}

int CStashbook::LoadTradeInfoBlobInfo1(tagTradeInfoDB* record)
{
    if (!m_tradeInfo || record == nullptr) {
        return 0;
    }
    auto entry = m_tradeInfo->Load(record->nListType, record->nOwner);
    if (!entry) {
        return 0;
    }
    if (record->pData != nullptr) {
        // Too little room returns before the record is touched, so nDataLen still holds the
        // caller's room and not the needed length.
        if (record->nDataLen < entry->data.size()) {
            return 0;
        }
        if (!entry->data.empty()) {
            std::memcpy(record->pData, entry->data.data(), entry->data.size());
        }
    }
    // The stored header replaces the whole record, and its pData is null because
    // TradeInfoStore::Load does not set it, so the caller's pointer is kept aside and put back.
    // With room for 4096 bytes and 1500 stored, nDataLen comes back as 1500.
    void* const data = record->pData;
    *record = entry->header;
    record->pData = data;
    return 1;
}

int CStashbook::SaveTradeInfoBlobInfo1(const tagTradeInfoDB* record)
{
    if (!m_tradeInfo || record == nullptr || (record->pData == nullptr && record->nDataLen > 0)) {
        return 0;
    }
    return m_tradeInfo->Save(*record) ? 1 : 0;
}
