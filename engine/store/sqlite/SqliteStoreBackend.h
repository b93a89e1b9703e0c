// The store's SQLite file backend (private to engine/store): one table of key and typed value, WAL
// journal, prepared statements with bound parameters only. Relies on libsqlite3.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/store/StoreBackend.h"

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

// Opens `path` as a store file and always returns a usable backend: the SQLite file itself, or,
// after setting aside a corrupt file, a fresh one, or a memory backend when the location cannot
// be written. Logs one warning for each of the last two cases.
std::unique_ptr<StoreBackend> OpenSqliteStoreBackend(const std::filesystem::path& path);

// A finalised-on-destruction prepared statement.
struct SqliteStatementDeleter {
    void operator()(sqlite3_stmt* statement) const;
};
using SqliteStatement = std::unique_ptr<sqlite3_stmt, SqliteStatementDeleter>;

struct SqliteDatabaseDeleter {
    void operator()(sqlite3* db) const;
};
using SqliteDatabase = std::unique_ptr<sqlite3, SqliteDatabaseDeleter>;

class SqliteStoreBackend final : public StoreBackend {
public:
    // The statements a backend runs, prepared on its database.
    struct Statements {
        SqliteStatement begin, commit, rollback, upsert, remove, checkpoint;
    };

    // Takes an open, checked database, its statements and the rows read at open.
    SqliteStoreBackend(std::filesystem::path path, SqliteDatabase db, Statements statements,
                       StoreContents contents);

    StoreContents LoadAll() override;
    bool Write(std::span<const StoreChange> changes, std::string& error) override;
    bool Flush(std::string& error) override;
    bool IsPersistent() const override { return true; }
    std::string Describe() const override { return path_.string(); }

private:
    bool Step(sqlite3_stmt* statement, std::string& error);

    std::filesystem::path path_;
    // Declared before the statements, so it is closed after they are finalised.
    SqliteDatabase db_;
    Statements statements_;
    StoreContents contents_;  // handed over once by LoadAll
};

}  // namespace eng
