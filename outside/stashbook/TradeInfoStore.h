#pragma once
// The stored copies of the trade-server lists, shared by the users of one computer: one copy per
// list type and owner (the login's group id). Each save is one transaction.

#include "outside/stashbook/SqliteDatabase.h"
#include "outside/stashbook/StashbookTypes.h"

#include <optional>
#include <vector>

namespace pxr9::stashbook {

class TradeInfoStore final
{
public:
    // A stored copy: the record's fields (pData unset) and the data.
    struct Entry
    {
        tagTradeInfoDB header;
        std::vector<unsigned char> data;
    };

    [[nodiscard]] static std::optional<TradeInfoStore> Open(const CString& path);

    [[nodiscard]] std::optional<Entry> Load(UINT listType, UINT64 owner);
    // Replaces the copy of the record's type and owner with its fields and nDataLen bytes of pData.
    bool Save(const tagTradeInfoDB& record);

private:
    explicit TradeInfoStore(SqliteDatabase db) : m_db(std::move(db)) {}

    SqliteDatabase m_db;
};

} // namespace pxr9::stashbook
