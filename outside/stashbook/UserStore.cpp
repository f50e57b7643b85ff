/*
 * Keeps one user's configuration blobs, named layouts and hand records in SQLite tables. Open
 * creates the tables first, so the other methods can rely on them; each then prepares its own
 * statement on the shared connection, binds its values and steps or runs it. A layout's place in
 * its type's list is held in the position column: SaveLayout appends, SaveLayoutList renumbers and
 * ListLayouts sorts by it. Failures come back as false, an empty optional or an empty list.
 */
#include "outside/stashbook/UserStore.h"

namespace pxr9::stashbook {

namespace {

// IF NOT EXISTS lets the same statements run on every open without touching stored rows. The
// primary keys are what the ON CONFLICT clauses below match. position has no unique constraint,
// because rows may share a value while SaveLayoutList renumbers them.
constexpr const char* kSchema[] = {
    "CREATE TABLE IF NOT EXISTS config_blob ("
    " type INTEGER PRIMARY KEY,"
    " data BLOB NOT NULL)",
    "CREATE TABLE IF NOT EXISTS layout_blob ("
    " type INTEGER NOT NULL,"
    " name TEXT NOT NULL,"
    " id INTEGER NOT NULL,"
    " flag INTEGER NOT NULL,"
    " position INTEGER NOT NULL,"
    " data BLOB,"
    " PRIMARY KEY (type, name))",
    "CREATE TABLE IF NOT EXISTS hand_info ("
    " account TEXT PRIMARY KEY,"
    " value INTEGER NOT NULL,"
    " amount REAL NOT NULL)",
};

} // namespace

std::optional<UserStore> UserStore::Open(const CString& path)
{
    auto db = SqliteDatabase::Open(path);
    if (!db) {
        return std::nullopt;
    }
    // SQLite reads a file only when it needs to, so one that is not a database may fail here
    // rather than in SqliteDatabase::Open.
    for (const char* statement : kSchema) {
        if (!db->Execute(statement)) {
            return std::nullopt;
        }
    }
    return UserStore(std::move(*db));
}

std::optional<Blob> UserStore::LoadConfigBlob(int type)
{
    auto query = m_db.Prepare("SELECT data FROM config_blob WHERE type = ?1");
    if (!query) {
        return std::nullopt;
    }
    query->BindInt(1, type);
    if (query->Step() != SqliteStatement::StepResult::Row) {
        return std::nullopt;
    }
    return query->ColumnBlob(0);
}

bool UserStore::SaveConfigBlob(int type, const void* data, std::size_t size)
{
    // Declared before the statement, so on an early return the statement is destroyed first and
    // the uncommitted transaction then rolls back.
    SqliteTransaction transaction(m_db);
    auto upsert = m_db.Prepare("INSERT INTO config_blob (type, data) VALUES (?1, ?2)"
                               " ON CONFLICT (type) DO UPDATE SET data = excluded.data");
    if (!transaction.IsOpen() || !upsert) {
        return false;
    }
    upsert->BindInt(1, type);
    upsert->BindBlob(2, data, size);
    return upsert->Run() && transaction.Commit();
}

std::list<_LayoutInfo> UserStore::ListLayouts(int type)
{
    std::list<_LayoutInfo> list;
    auto query = m_db.Prepare("SELECT name, id, flag FROM layout_blob WHERE type = ?1 ORDER BY position, rowid");
    if (!query) {
        return list;
    }
    query->BindInt(1, type);
    while (query->Step() == SqliteStatement::StepResult::Row) {
        list.push_back(
            {query->ColumnText(0), static_cast<int>(query->ColumnInt(1)), static_cast<int>(query->ColumnInt(2))});
    }
    return list;
}

std::optional<Blob> UserStore::LoadLayout(int type, const CString& name)
{
    auto query = m_db.Prepare("SELECT data FROM layout_blob WHERE type = ?1 AND name = ?2");
    if (!query) {
        return std::nullopt;
    }
    query->BindInt(1, type);
    query->BindText(2, name);
    if (query->Step() != SqliteStatement::StepResult::Row || query->ColumnIsNull(0)) {
        return std::nullopt;
    }
    return query->ColumnBlob(0);
}

bool UserStore::SaveLayout(int type, const CString& name, int id, int flag, const void* data, std::size_t size)
{
    SqliteTransaction transaction(m_db);
    // The subquery puts a new name after the last one: no rows give NULL, then -1, then 0;
    // positions 0 and 1 give 2. The conflict branch leaves position out, so a layout saved again
    // keeps its place.
    auto upsert = m_db.Prepare(
        "INSERT INTO layout_blob (type, name, id, flag, position, data)"
        " VALUES (?1, ?2, ?3, ?4, (SELECT IFNULL(MAX(position), -1) + 1 FROM layout_blob WHERE type = ?1), ?5)"
        " ON CONFLICT (type, name) DO UPDATE SET id = excluded.id, flag = excluded.flag, data = excluded.data");
    if (!transaction.IsOpen() || !upsert) {
        return false;
    }
    upsert->BindInt(1, type);
    upsert->BindText(2, name);
    upsert->BindInt(3, id);
    upsert->BindInt(4, flag);
    upsert->BindBlob(5, data, size);
    return upsert->Run() && transaction.Commit();
}

// Opens no transaction of its own, because it runs inside SaveLayoutList's and SQLite does not
// nest BEGIN. The conflict branch leaves data out, so stored data survives; NULL goes only into
// new rows.
bool UserStore::UpsertLayoutIntegers(int type, const _LayoutInfo& entry, std::int64_t position)
{
    auto upsert = m_db.Prepare("INSERT INTO layout_blob (type, name, id, flag, position, data)"
                               " VALUES (?1, ?2, ?3, ?4, ?5, NULL)"
                               " ON CONFLICT (type, name) DO UPDATE SET"
                               " id = excluded.id, flag = excluded.flag, position = excluded.position");
    if (!upsert) {
        return false;
    }
    upsert->BindInt(1, type);
    upsert->BindText(2, entry.strName);
    upsert->BindInt(3, entry.nId);
    upsert->BindInt(4, entry.nFlag);
    upsert->BindInt(5, position);
    return upsert->Run();
}

// Moves the stored rows back by the list's size, then writes the listed ones from 0. With a, b, c
// at 0, 1, 2 and the list c, d, the move gives 2, 3, 4, then c takes 0 and d takes 1, so the order
// is c, d, a, b. An empty list changes nothing.
bool UserStore::SaveLayoutList(int type, const std::list<_LayoutInfo>& list)
{
    SqliteTransaction transaction(m_db);
    if (!transaction.IsOpen()) {
        return false;
    }
    // Layouts the list does not name keep their data and follow the listed ones.
    auto moveBack = m_db.Prepare("UPDATE layout_blob SET position = position + ?2 WHERE type = ?1");
    if (!moveBack) {
        return false;
    }
    moveBack->BindInt(1, type);
    moveBack->BindInt(2, static_cast<std::int64_t>(list.size()));
    if (!moveBack->Run()) {
        return false;
    }
    std::int64_t position = 0;
    for (const _LayoutInfo& entry : list) {
        if (!UpsertLayoutIntegers(type, entry, position++)) {
            return false;
        }
    }
    return transaction.Commit();
}

bool UserStore::DeleteLayout(int type, const CString& name)
{
    // A single statement is its own transaction in SQLite. The gap it leaves in the positions does
    // not matter, as only their order counts.
    auto remove = m_db.Prepare("DELETE FROM layout_blob WHERE type = ?1 AND name = ?2");
    if (!remove) {
        return false;
    }
    remove->BindInt(1, type);
    remove->BindText(2, name);
    return remove->Run();
}

bool UserStore::SaveHandInfo(const CString& account, int value, float amount)
{
    auto upsert = m_db.Prepare("INSERT INTO hand_info (account, value, amount) VALUES (?1, ?2, ?3)"
                               " ON CONFLICT (account) DO UPDATE SET value = excluded.value, amount = excluded.amount");
    if (!upsert) {
        return false;
    }
    upsert->BindText(1, account);
    upsert->BindInt(2, value);
    upsert->BindDouble(3, amount);
    return upsert->Run();
}

} // namespace pxr9::stashbook
