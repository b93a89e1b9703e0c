// Opening, checking and writing the store file. Every statement is a constant text; keys and
// values only ever travel as bound parameters.
#include "engine/store/sqlite/SqliteStoreBackend.h"

#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <limits>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"
#include "engine/store/MemoryStoreBackend.h"

namespace eng {
namespace fs = std::filesystem;

void SqliteStatementDeleter::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

void SqliteDatabaseDeleter::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}

namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";
// The value column has no declared type, so SQLite keeps each value's own storage class: integers
// stay integers, floats reals, texts texts, whatever they look like.
constexpr const char* kSelectAll = "SELECT key, value FROM prefs";
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
    "ON CONFLICT (key) DO UPDATE SET value = excluded.value";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";

enum class Failure { None, Corrupt, Unusable };

struct Attempt {
    std::unique_ptr<SqliteStoreBackend> backend;
    Failure failure = Failure::None;
    std::string reason;
};

Failure Classify(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? Failure::Corrupt
                                                                 : Failure::Unusable;
}

std::string ErrorText(sqlite3* db, int code) {
    return db ? std::string(sqlite3_errmsg(db)) : std::string(sqlite3_errstr(code));
}

Attempt Fail(Failure failure, std::string reason) {
    return {nullptr, failure, std::move(reason)};
}

Attempt FailWith(sqlite3* db, int code, const char* what) {
    return Fail(Classify(code), std::string(what) + ": " + ErrorText(db, code));
}

int Prepare(sqlite3* db, const char* sql, SqliteStatement& out) {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    out.reset(raw);
    return rc;
}

// Runs a statement that yields at most one row of text (pragmas); `firstColumn` gets that text.
int RunPragma(sqlite3* db, const char* sql, std::string* firstColumn = nullptr) {
    SqliteStatement statement;
    int rc = Prepare(db, sql, statement);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(statement.get());
    if (rc == SQLITE_ROW) {
        if (firstColumn) {
            const auto* text = sqlite3_column_text(statement.get(), 0);
            *firstColumn = text ? reinterpret_cast<const char*>(text) : "";
        }
        while (rc == SQLITE_ROW) rc = sqlite3_step(statement.get());
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, column));
    return bytes ? std::string(bytes,
                               static_cast<std::size_t>(sqlite3_column_bytes(statement, column)))
                 : std::string();
}

// Reads every row; a row whose value is of no type the store writes is skipped with a warning.
int ReadRows(const fs::path& path, sqlite3* db, StoreContents& out) {
    SqliteStatement select;
    int rc = Prepare(db, kSelectAll, select);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        std::string key = ColumnText(select.get(), 0);
        switch (sqlite3_column_type(select.get(), 1)) {
            case SQLITE_INTEGER: {
                const sqlite3_int64 value = sqlite3_column_int64(select.get(), 1);
                if (value >= std::numeric_limits<std::int32_t>::min() &&
                    value <= std::numeric_limits<std::int32_t>::max()) {
                    out.insert_or_assign(std::move(key), static_cast<std::int32_t>(value));
                    continue;
                }
                break;
            }
            case SQLITE_FLOAT:
                out.insert_or_assign(std::move(key),
                                     static_cast<float>(sqlite3_column_double(select.get(), 1)));
                continue;
            case SQLITE_TEXT:
                out.insert_or_assign(std::move(key), ColumnText(select.get(), 1));
                continue;
            default:
                break;
        }
        Log::Warning("store file " + path.string() + ": key \"" + key +
                     "\" holds a value that is no 32-bit integer, float or text; ignored");
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

Attempt TryOpen(const fs::path& path) {
    // Only a file known to be missing or empty counts as new; one that cannot be looked at does not.
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    const bool fresh = status.type() == fs::file_type::not_found ||
                       (!ec && fs::is_regular_file(status) && fs::file_size(path, ec) == 0 && !ec);
    sqlite3* raw = nullptr;
    int rc =
        sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    SqliteDatabase db(raw);
    if (rc != SQLITE_OK) return FailWith(db.get(), rc, "cannot open");
    sqlite3_extended_result_codes(db.get(), 1);
    // SQLite quietly opens a file it may not write read-only; every commit would then fail.
    if (sqlite3_db_readonly(db.get(), "main") == 1)
        return Fail(Failure::Unusable, "the file is read-only");

    // A file that is not a database fails here already, when SQLite first reads its header.
    std::string check;
    rc = RunPragma(db.get(), "PRAGMA quick_check", &check);
    if (rc != SQLITE_OK) return FailWith(db.get(), rc, "quick_check");
    if (check != "ok") return Fail(Failure::Corrupt, "quick_check: " + check);

    // WAL: a commit appends to the log and never rewrites the file in place, so a process killed
    // mid-frame leaves every earlier commit intact. NORMAL syncs at checkpoints (Flush), which
    // is what survives power loss; a killed process loses nothing that was committed.
    //
    // A file made just now holds nothing to lose: it is set up without waiting for the disk (the
    // switch to WAL and the table took five syncs, a few milliseconds of the first start). Torn by
    // a power cut, it fails its check at the next start and is set aside for a new one; the first
    // checkpoint makes it durable.
    if (fresh) {
        rc = RunPragma(db.get(), "PRAGMA synchronous = OFF");
        if (rc != SQLITE_OK) return FailWith(db.get(), rc, "synchronous");
    }
    std::string mode;
    rc = RunPragma(db.get(), "PRAGMA journal_mode = WAL", &mode);
    if (rc != SQLITE_OK) return FailWith(db.get(), rc, "journal_mode");
    if (mode != "wal")
        Log::Info("store file " + path.string() + " keeps journal mode \"" + mode + "\"");
    rc = RunPragma(db.get(), kCreateTable);
    if (rc != SQLITE_OK) return FailWith(db.get(), rc, "create table");
    rc = RunPragma(db.get(), "PRAGMA synchronous = NORMAL");
    if (rc != SQLITE_OK) return FailWith(db.get(), rc, "synchronous");

    SqliteStoreBackend::Statements statements;
    const std::pair<SqliteStatement*, const char*> toPrepare[] = {
        {&statements.begin, "BEGIN IMMEDIATE"},
        {&statements.commit, "COMMIT"},
        {&statements.rollback, "ROLLBACK"},
        {&statements.upsert, kUpsert},
        {&statements.remove, kDelete},
        {&statements.checkpoint, "PRAGMA wal_checkpoint(PASSIVE)"},
    };
    for (const auto& [statement, sql] : toPrepare) {
        rc = Prepare(db.get(), sql, *statement);
        // A table of another shape under our name: the file is not ours to use as it is.
        if (rc != SQLITE_OK)
            return Fail(Failure::Corrupt,
                        std::string("unexpected table layout: ") + ErrorText(db.get(), rc));
    }

    StoreContents contents;
    rc = ReadRows(path, db.get(), contents);
    if (rc != SQLITE_OK) return FailWith(db.get(), rc, "read");
    return {std::make_unique<SqliteStoreBackend>(path, std::move(db), std::move(statements),
                                                 std::move(contents)),
            Failure::None,
            {}};
}

// Best effort: what an unusable file still holds, read without writing anything next to it.
// A plain read-only open sees the frames still in the WAL; where SQLite cannot share the WAL
// index read-only, "immutable" reads at least what the file itself holds.
StoreContents ReadOnlyContents(const fs::path& path) {
    StoreContents contents;
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return contents;
    std::string uri = "file:";
    for (const char c : path.string()) {
        if (c == '%' || c == '?' || c == '#') {
            static constexpr char kHex[] = "0123456789ABCDEF";
            uri += '%';
            uri += kHex[(c >> 4) & 0xf];
            uri += kHex[c & 0xf];
        } else {
            uri += c;
        }
    }
    for (const char* query : {"?mode=ro", "?immutable=1"}) {
        sqlite3* raw = nullptr;
        const int rc = sqlite3_open_v2((uri + query).c_str(), &raw,
                                       SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        SqliteDatabase db(raw);
        if (rc == SQLITE_OK && ReadRows(path, db.get(), contents) == SQLITE_OK) return contents;
        contents.clear();
    }
    return contents;
}

std::string UtcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

fs::path WithSuffix(const fs::path& path, const std::string& suffix) {
    return fs::path(path.string() + suffix);
}

// Moves the file and its journal files aside; returns the new name, or empty when it could not.
fs::path SetAside(const fs::path& path, std::string& error) {
    const std::string base = path.string() + ".corrupt-" + UtcStamp();
    fs::path aside(base);
    std::error_code ec;
    for (int n = 2; fs::exists(aside, ec); ++n) aside = base + "-" + std::to_string(n);
    fs::rename(path, aside, ec);
    if (ec) {
        error = ec.message();
        return {};
    }
    // The old log must not be replayed into the fresh file.
    for (const char* journal : {"-wal", "-shm", "-journal"}) {
        const fs::path from = WithSuffix(path, journal);
        if (!fs::exists(from, ec)) continue;
        fs::rename(from, WithSuffix(aside, journal), ec);
        if (ec) fs::remove(from, ec);
    }
    return aside;
}

std::unique_ptr<StoreBackend> PlayFromMemory(const fs::path& path, const std::string& reason) {
    StoreContents contents = ReadOnlyContents(path);
    std::string from = contents.empty()
                           ? std::string("starting empty")
                           : "starting from the " + std::to_string(contents.size()) +
                                 (contents.size() == 1 ? " key" : " keys") + " the file holds";
    Log::Warning("store file " + path.string() + " cannot be written (" + reason +
                 "); playing from memory, " + from + "; changes of this run will not be kept");
    return std::make_unique<MemoryStoreBackend>(std::move(contents),
                                                "memory (" + path.string() + ")");
}

}  // namespace

std::unique_ptr<StoreBackend> OpenSqliteStoreBackend(const fs::path& path) {
    std::error_code ec;
    if (path.has_parent_path()) {
        fs::create_directories(path.parent_path(), ec);
        if (ec)
            return PlayFromMemory(path,
                                  "folder " + path.parent_path().string() + ": " + ec.message());
    }
    Attempt attempt = TryOpen(path);
    if (attempt.backend) return std::move(attempt.backend);
    if (attempt.failure == Failure::Unusable) return PlayFromMemory(path, attempt.reason);

    std::string error;
    const fs::path aside = SetAside(path, error);
    if (aside.empty())
        return PlayFromMemory(path, attempt.reason + ", and it cannot be moved aside: " + error);
    Attempt fresh = TryOpen(path);
    if (!fresh.backend) {
        Log::Warning("store file " + path.string() + " was corrupt (" + attempt.reason +
                     ") and moved to " + aside.string() + "; a new file cannot be made either (" +
                     fresh.reason + "); playing from memory, changes of this run will not be kept");
        return std::make_unique<MemoryStoreBackend>(StoreContents{},
                                                    "memory (" + path.string() + ")");
    }
    Log::Warning("store file " + path.string() + " is corrupt (" + attempt.reason +
                 "); moved it to " + aside.string() + " and started with an empty store");
    return std::move(fresh.backend);
}

SqliteStoreBackend::SqliteStoreBackend(fs::path path, SqliteDatabase db, Statements statements,
                                       StoreContents contents)
    : path_(std::move(path)),
      db_(std::move(db)),
      statements_(std::move(statements)),
      contents_(std::move(contents)) {}

StoreContents SqliteStoreBackend::LoadAll() {
    return std::exchange(contents_, {});
}

bool SqliteStoreBackend::Step(sqlite3_stmt* statement, std::string& error) {
    const int rc = sqlite3_step(statement);
    const bool ok = rc == SQLITE_DONE || rc == SQLITE_ROW;
    if (!ok) error = sqlite3_errmsg(db_.get());
    sqlite3_reset(statement);
    return ok;
}

bool SqliteStoreBackend::Write(std::span<const StoreChange> changes, std::string& error) {
    if (!Step(statements_.begin.get(), error)) return false;
    for (const StoreChange& change : changes) {
        sqlite3_stmt* statement =
            change.value ? statements_.upsert.get() : statements_.remove.get();
        sqlite3_bind_text(statement, 1, change.key->data(), static_cast<int>(change.key->size()),
                          SQLITE_STATIC);
        if (change.value) {
            if (const auto* i = std::get_if<std::int32_t>(change.value))
                sqlite3_bind_int(statement, 2, *i);
            else if (const auto* f = std::get_if<float>(change.value))
                sqlite3_bind_double(statement, 2, static_cast<double>(*f));
            else {
                const auto& text = std::get<std::string>(*change.value);
                sqlite3_bind_text(statement, 2, text.data(), static_cast<int>(text.size()),
                                  SQLITE_STATIC);
            }
        }
        const bool ok = Step(statement, error);
        sqlite3_clear_bindings(statement);
        if (!ok) {
            std::string ignored;
            Step(statements_.rollback.get(), ignored);
            return false;
        }
    }
    if (Step(statements_.commit.get(), error)) return true;
    std::string ignored;
    Step(statements_.rollback.get(), ignored);
    return false;
}

bool SqliteStoreBackend::Flush(std::string& error) {
    return Step(statements_.checkpoint.get(), error);
}

}  // namespace eng
