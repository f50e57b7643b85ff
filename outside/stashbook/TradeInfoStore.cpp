/*
 * Keeps one row per list type and owner in the trade_info table of a SQLite file. Save writes a
 * record as an upsert inside a transaction, and Load reads it back as a header plus a separate
 * byte vector. Open creates the table when it is missing and keeps existing rows.
 */
#include "outside/stashbook/TradeInfoStore.h"

namespace pxr9::stashbook {

std::optional<TradeInfoStore> TradeInfoStore::Open(const CString& path)
{
    // The stored lists are copies of the server's lists: losing the last save to a power cut only
    // makes the next login ask for the list again, so a save does not wait for the disk.
    auto db = SqliteDatabase::Open(path, SqliteDatabase::Durability::ProgramCrash);
    // The ON CONFLICT clause in Save relies on this primary key to replace a row instead of adding
    // a second one.
    if (!db || !db->Execute("CREATE TABLE IF NOT EXISTS trade_info ("
                            " list_type INTEGER NOT NULL,"
                            " owner INTEGER NOT NULL,"
                            " crc INTEGER NOT NULL,"
                            " compressed INTEGER NOT NULL,"
                            " list_id INTEGER NOT NULL,"
                            " version INTEGER NOT NULL,"
                            " data BLOB NOT NULL,"
                            " PRIMARY KEY (list_type, owner))")) {
        return std::nullopt;
    }
    return TradeInfoStore(std::move(*db));
}

std::optional<TradeInfoStore::Entry> TradeInfoStore::Load(UINT listType, UINT64 owner)
{
    auto query = m_db.Prepare("SELECT crc, compressed, list_id, version, data FROM trade_info"
                              " WHERE list_type = ?1 AND owner = ?2");
    if (!query) {
        return std::nullopt;
    }
    query->BindInt(1, listType);
    // SQLite integers are signed 64-bit: the owner and the version travel as their bit patterns.
    query->BindInt(2, static_cast<std::int64_t>(owner));
    // The key allows one row at most, so a single step is enough. A step error looks the same to
    // the caller as a missing row.
    if (query->Step() != SqliteStatement::StepResult::Row) {
        return std::nullopt;
    }
    Entry entry;
    entry.header.nListType = listType;
    entry.header.nOwner = owner;
    // Result columns count from 0, while the bound parameters count from 1.
    entry.header.nCrc = static_cast<UINT>(query->ColumnInt(0));
    entry.header.wCompressed = static_cast<WORD>(query->ColumnInt(1));
    entry.header.wListId = static_cast<WORD>(query->ColumnInt(2));
    // A version of 2^64 - 1 is stored as -1 and comes back unchanged.
    entry.header.nVersion = static_cast<UINT64>(query->ColumnInt(3));
    entry.data = query->ColumnBlob(4);
    // The header's pData stays null; the bytes belong to entry.data.
    entry.header.nDataLen = static_cast<UINT>(entry.data.size());
    return entry;
}

bool TradeInfoStore::Save(const tagTradeInfoDB& record)
{
    // Declared before the statement so that, when a save fails, the statement is finalized first
    // and the rollback runs after it.
    SqliteTransaction transaction(m_db);
    auto upsert = m_db.Prepare("INSERT INTO trade_info (list_type, owner, crc, compressed, list_id, version, data)"
                               " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)"
                               " ON CONFLICT (list_type, owner) DO UPDATE SET crc = excluded.crc,"
                               " compressed = excluded.compressed, list_id = excluded.list_id,"
                               " version = excluded.version, data = excluded.data");
    if (!transaction.IsOpen() || !upsert) {
        return false;
    }
    upsert->BindInt(1, record.nListType);
    upsert->BindInt(2, static_cast<std::int64_t>(record.nOwner));
    upsert->BindInt(3, record.nCrc);
    upsert->BindInt(4, record.wCompressed);
    upsert->BindInt(5, record.wListId);
    upsert->BindInt(6, static_cast<std::int64_t>(record.nVersion));
    upsert->BindBlob(7, record.pData, record.nDataLen);
    // Commit is tried only when the upsert ran to the end; otherwise the transaction's destructor
    // rolls back and the old row stays.
    return upsert->Run() && transaction.Commit();
}

} // namespace pxr9::stashbook
