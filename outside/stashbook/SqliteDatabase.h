#pragma once
// A thin RAII layer over one SQLite connection: open, prepared statements and transactions.
// Values reach SQL only through bound parameters; the statement texts are the library's own.

#include "platform/core/CString.h"

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pxr9::stashbook {

class SqliteStatement;

class SqliteDatabase final
{
public:
    // What a committed transaction survives. Both keep every transaction atomic: a crash never
    // leaves a half-written row.
    enum class Durability
    {
        // A power cut as well: every commit is synced to the disk (rollback journal,
        // synchronous=FULL). For what the user saved.
        PowerCut,
        // A crash of the program; a power cut may lose the last commits (write-ahead log,
        // synchronous=NORMAL: a commit appends to the log without waiting for the disk, which is
        // synced at checkpoints). For copies of what the server can send again.
        ProgramCrash,
    };

    // Opens (creating when missing) the database file; empty when SQLite refuses it.
    [[nodiscard]] static std::optional<SqliteDatabase> Open(const CString& path,
                                                            Durability durability = Durability::PowerCut);
    // A private database in memory (default items, tests).
    [[nodiscard]] static std::optional<SqliteDatabase> OpenInMemory();

    SqliteDatabase(SqliteDatabase&&) noexcept = default;
    SqliteDatabase& operator=(SqliteDatabase&&) noexcept = default;

    // Runs one statement of ours that has no parameters and returns no rows (schema set-up).
    bool Execute(const char* sql);
    // Prepares a statement; empty when SQLite cannot compile it.
    [[nodiscard]] std::optional<SqliteStatement> Prepare(const char* sql);

    // Transactions: Commit or Rollback ends the one Begin opened.
    bool Begin();
    bool Commit();
    void Rollback();

private:
    struct Closer
    {
        void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
    };
    explicit SqliteDatabase(sqlite3* db) : m_db(db) {}
    static std::optional<SqliteDatabase> OpenWithFlags(const std::string& path, int flags);

    std::unique_ptr<sqlite3, Closer> m_db;
};

// One prepared statement. Bind parameters by 1-based index, then Step until it reports no row.
class SqliteStatement final
{
public:
    enum class StepResult
    {
        Row,
        Done,
        Error,
    };

    void BindInt(int index, std::int64_t value);
    void BindDouble(int index, double value);
    void BindText(int index, const CString& text);
    // Binds a copy of the bytes; a null pointer with size 0 binds an empty blob.
    void BindBlob(int index, const void* data, std::size_t size);

    StepResult Step();
    // Steps a statement that returns no rows; true when it ran to the end.
    bool Run() { return Step() == StepResult::Done; }

    [[nodiscard]] std::int64_t ColumnInt(int column) const;
    [[nodiscard]] CString ColumnText(int column) const;
    [[nodiscard]] bool ColumnIsNull(int column) const;
    [[nodiscard]] std::vector<unsigned char> ColumnBlob(int column) const;

private:
    friend class SqliteDatabase;
    struct Finalizer
    {
        void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
    };
    explicit SqliteStatement(sqlite3_stmt* statement) : m_statement(statement) {}

    std::unique_ptr<sqlite3_stmt, Finalizer> m_statement;
};

// Opens a transaction and rolls it back on destruction unless Commit succeeded, so a failed save
// leaves the previous contents whole.
class SqliteTransaction final
{
public:
    explicit SqliteTransaction(SqliteDatabase& db) : m_db(db), m_open(db.Begin()) {}
    ~SqliteTransaction()
    {
        if (m_open) {
            m_db.Rollback();
        }
    }
    SqliteTransaction(const SqliteTransaction&) = delete;
    SqliteTransaction& operator=(const SqliteTransaction&) = delete;

    [[nodiscard]] bool IsOpen() const { return m_open; }
    bool Commit()
    {
        if (!m_open) {
            return false;
        }
        m_open = false;
        if (m_db.Commit()) {
            return true;
        }
        m_db.Rollback();
        return false;
    }

private:
    SqliteDatabase& m_db;
    bool m_open;
};

} // namespace pxr9::stashbook
