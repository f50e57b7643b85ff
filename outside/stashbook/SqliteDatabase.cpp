/*
 * Wraps the SQLite C calls so that handles are released by their owners and failures come back as
 * false, an empty optional or StepResult::Error. A connection prepares statements; a statement
 * takes its bound values, is stepped, and has its columns read while it stands on a row. Text and
 * blobs are copied out, so they outlive the next step.
 */
#include "outside/stashbook/SqliteDatabase.h"

namespace pxr9::stashbook {

namespace {

// How long a write waits for another connection to the same file before giving up.
constexpr int kBusyTimeoutMs = 2000;

} // namespace

std::optional<SqliteDatabase> SqliteDatabase::OpenWithFlags(const std::string& path, int flags)
{
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
    SqliteDatabase db(raw); // owns the handle even when opening failed
    if (rc != SQLITE_OK) {
        return std::nullopt;
    }
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    sqlite3_extended_result_codes(raw, 1);
    return db;
}

std::optional<SqliteDatabase> SqliteDatabase::Open(const CString& path, Durability durability)
{
    // With NOMUTEX, the connection and its statements must not be used by two threads at once.
    auto db = OpenWithFlags(path.ToUtf8(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX);
    if (!db) {
        return std::nullopt;
    }
    // SQLite keeps the synchronous setting per connection, not in the file, so it is set at every
    // open.
    const bool set = durability == Durability::PowerCut
                         ? db->Execute("PRAGMA synchronous=FULL")
                         : db->Execute("PRAGMA journal_mode=WAL") && db->Execute("PRAGMA synchronous=NORMAL");
    if (!set) {
        return std::nullopt;
    }
    return db;
}

std::optional<SqliteDatabase> SqliteDatabase::OpenInMemory()
{
    return OpenWithFlags(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX);
}

bool SqliteDatabase::Execute(const char* sql)
{
    return sqlite3_exec(m_db.get(), sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::optional<SqliteStatement> SqliteDatabase::Prepare(const char* sql)
{
    sqlite3_stmt* raw = nullptr;
    // SQLite reports success with a null statement for a text that is empty or only a comment;
    // that counts as a failure here too. Finalizing null does nothing.
    if (sqlite3_prepare_v2(m_db.get(), sql, -1, &raw, nullptr) != SQLITE_OK || raw == nullptr) {
        sqlite3_finalize(raw);
        return std::nullopt;
    }
    return SqliteStatement(raw);
}

bool SqliteDatabase::Begin()
{
    // IMMEDIATE asks for the write lock at once, so the wait for another writer happens here and
    // not at the first write.
    return Execute("BEGIN IMMEDIATE");
}

bool SqliteDatabase::Commit()
{
    return Execute("COMMIT");
}

void SqliteDatabase::Rollback()
{
    // Fails harmlessly when SQLite already rolled the transaction back itself.
    Execute("ROLLBACK");
}

void SqliteStatement::BindInt(int index, std::int64_t value)
{
    sqlite3_bind_int64(m_statement.get(), index, value);
}

void SqliteStatement::BindDouble(int index, double value)
{
    sqlite3_bind_double(m_statement.get(), index, value);
}

void SqliteStatement::BindText(int index, const CString& text)
{
    const std::string utf8 = text.ToUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, because utf8 is gone when this method returns.
    sqlite3_bind_text64(m_statement.get(), index, utf8.data(), utf8.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

void SqliteStatement::BindBlob(int index, const void* data, std::size_t size)
{
    static const unsigned char kEmpty = 0;
    // A null pointer would bind SQL NULL, which a NOT NULL column refuses; a valid address with
    // length 0 binds an empty blob.
    sqlite3_bind_blob64(m_statement.get(), index, size == 0 ? &kEmpty : data, size, SQLITE_TRANSIENT);
}

SqliteStatement::StepResult SqliteStatement::Step()
{
    switch (sqlite3_step(m_statement.get())) {
    case SQLITE_ROW:
        return StepResult::Row;
    case SQLITE_DONE:
        return StepResult::Done;
    default:
        return StepResult::Error;
    }
}

std::int64_t SqliteStatement::ColumnInt(int column) const
{
    return sqlite3_column_int64(m_statement.get(), column);
}

CString SqliteStatement::ColumnText(int column) const
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement.get(), column));
    // Asked after the text call, so the size is that of the UTF-8 form just produced.
    const int size = sqlite3_column_bytes(m_statement.get(), column);
    return text ? CString(std::string(text, static_cast<std::size_t>(size))) : CString();
}

bool SqliteStatement::ColumnIsNull(int column) const
{
    // Call this before reading the column as another type: SQLite leaves the type undefined after
    // a conversion.
    return sqlite3_column_type(m_statement.get(), column) == SQLITE_NULL;
}

std::vector<unsigned char> SqliteStatement::ColumnBlob(int column) const
{
    const auto* data = static_cast<const unsigned char*>(sqlite3_column_blob(m_statement.get(), column));
    const int size = sqlite3_column_bytes(m_statement.get(), column);
    // SQLite returns a null pointer for a zero-length blob, so an empty blob and NULL both give an
    // empty vector.
    if (data == nullptr || size <= 0) {
        return {};
    }
    return {data, data + size};
}

} // namespace pxr9::stashbook
