#pragma once
// One user's database: configuration blobs by type, named layouts by type in list order, and the
// hand record of the trading dialog. Every save is one transaction, so a crash leaves either the
// old or the new item, never a half-written one.

#include "outside/stashbook/SqliteDatabase.h"
#include "outside/stashbook/StashbookTypes.h"

#include <list>
#include <optional>
#include <vector>

namespace pxr9::stashbook {

using Blob = std::vector<unsigned char>;

class UserStore final
{
public:
    // Opens or creates the database file and its tables; empty when the file is unusable.
    [[nodiscard]] static std::optional<UserStore> Open(const CString& path);

    [[nodiscard]] std::optional<Blob> LoadConfigBlob(int type);
    bool SaveConfigBlob(int type, const void* data, std::size_t size);

    // The layouts of a type in list order (the order of the last saved list, new ones after it).
    [[nodiscard]] std::list<_LayoutInfo> ListLayouts(int type);
    // The data of a layout; empty when the layout is missing or was listed without data.
    [[nodiscard]] std::optional<Blob> LoadLayout(int type, const CString& name);
    // Replaces the layout's data and integers; a new name goes to the end of the list.
    bool SaveLayout(int type, const CString& name, int id, int flag, const void* data, std::size_t size);
    // Stores the list's order and integers; names not stored yet are added without data.
    bool SaveLayoutList(int type, const std::list<_LayoutInfo>& list);
    // Removes the layout; true also when there was none.
    bool DeleteLayout(int type, const CString& name);

    bool SaveHandInfo(const CString& account, int value, float amount);

private:
    explicit UserStore(SqliteDatabase db) : m_db(std::move(db)) {}
    bool UpsertLayoutIntegers(int type, const _LayoutInfo& entry, std::int64_t position);

    SqliteDatabase m_db;
};

} // namespace pxr9::stashbook
