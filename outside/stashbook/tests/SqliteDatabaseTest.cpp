/*
 * Checks the SQLite wrapper on in-memory databases, which start empty and vanish with their
 * connection. The helpers work on a table named item, so a test must create it before calling
 * them.
 */
#include "outside/stashbook/SqliteDatabase.h"

#include <gtest/gtest.h>

namespace {

using pxr9::stashbook::SqliteDatabase;
using pxr9::stashbook::SqliteStatement;
using pxr9::stashbook::SqliteTransaction;

int CountRows(SqliteDatabase& db)
{
    auto count = db.Prepare("SELECT COUNT(*) FROM item");
    EXPECT_TRUE(count && count->Step() == SqliteStatement::StepResult::Row);
    return static_cast<int>(count->ColumnInt(0));
}

// ASSERT_TRUE needs a void function and leaves only this helper, not the test that called it.
void Insert(SqliteDatabase& db, int value)
{
    auto insert = db.Prepare("INSERT INTO item (value) VALUES (?1)");
    ASSERT_TRUE(insert);
    insert->BindInt(1, value);
    ASSERT_TRUE(insert->Run());
}

TEST(SqliteTransaction, RollsBackUnlessCommitted)
{
    auto db = SqliteDatabase::OpenInMemory();
    ASSERT_TRUE(db);
    ASSERT_TRUE(db->Execute("CREATE TABLE item (value INTEGER)"));
    {
        // The inner block ends the transaction's life before the rows are counted: its destructor
        // does the rollback.
        SqliteTransaction abandoned(*db);
        ASSERT_TRUE(abandoned.IsOpen());
        Insert(*db, 1);
    }
    EXPECT_EQ(CountRows(*db), 0);
    {
        SqliteTransaction kept(*db);
        Insert(*db, 2);
        EXPECT_TRUE(kept.Commit());
    }
    EXPECT_EQ(CountRows(*db), 1);
}

TEST(SqliteDatabase, RejectsStatementsItCannotCompile)
{
    auto db = SqliteDatabase::OpenInMemory();
    ASSERT_TRUE(db);
    // The column list is missing, so compilation fails on syntax before any table is looked up.
    EXPECT_FALSE(db->Prepare("SELECT FROM nowhere"));
    EXPECT_FALSE(db->Execute("CREATE TABLE"));
}

} // namespace
