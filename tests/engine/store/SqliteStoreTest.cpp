// The store file under hostile conditions: a process killed after a frame, files that are no
// usable database, folders that cannot be written.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/store/Store.h"

namespace {
namespace fs = std::filesystem;

// Opening with trunc replaces whatever stood at the path. The stream is flushed and closed by its
// destructor on return, so the bytes are in the file before a caller opens a store on it.
void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

class StoreFile : public ::testing::Test {
protected:
    // The process id and the test name make the folder distinct, so test processes running side by
    // side don't share files. Leftovers of an earlier run under the same id are cleared first.
    void SetUp() override {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // A parameterized test is named like "Test/Garbage". Left in, the slash would turn the
        // name into two nested folders.
        for (char& c : name)
            if (c == '/') c = '_';
        dir_ =
            fs::temp_directory_path() / ("tbx_sqlite_" + std::to_string(::getpid()) + "_" + name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        path_ = dir_ / "prefs.sqlite3";
    }
    void TearDown() override {
        std::error_code ec;
        // Tests that take write permission away from the folder would otherwise leave it
        // undeletable, because removing entries needs write access to their folder. The error_code
        // overloads keep a failure here from throwing out of the teardown.
        fs::permissions(dir_, fs::perms::owner_all, ec);
        fs::remove_all(dir_, ec);
    }
    // Matches by prefix, so the tests don't depend on what follows "corrupt-" in the name. The
    // order is whatever the directory iterator yields.
    std::vector<fs::path> CorruptFiles() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dir_))
            if (entry.path().filename().string().starts_with("prefs.sqlite3.corrupt-"))
                found.push_back(entry.path());
        return found;
    }
    fs::path dir_;
    fs::path path_;
};

// The child commits two frames, changes a value without committing it and is killed. SIGKILL runs
// no destructors, so the commit on destruction can't rescue the third frame.
TEST_F(StoreFile, KilledProcessKeepsEveryCommittedFrameAndLosesOnlyTheCurrentOne) {
    // The pipe tells the parent when to kill. The child writes its byte after the last SetInt, so
    // the kill can't come before both commits are done.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        auto store = eng::Store::OpenFile(path_);
        store->SetInt("_CurrentLevel", 12);
        store->SetFloat("volume", 0.75f);
        store->SetString("lang", "zh");
        store->CommitIfDirty();  // end of frame 1
        store->SetInt("_GoldCount", 300);
        store->CommitIfDirty();              // end of frame 2
        store->SetInt("_CurrentLevel", 13);  // frame 3 is still running when the kill comes
        const char byte = 1;
        [[maybe_unused]] auto n = ::write(ready[1], &byte, 1);
        // Keeps the child alive with its store open. Leaving this block would run the store's
        // destructor and carry on with the parent's half of the test.
        for (;;) ::pause();
    }
    ::close(ready[1]);
    char byte = 0;
    // Blocks until the child is ready. The parent has closed its own write end, so if the child
    // dies early the read returns 0 and the test fails instead of hanging.
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Confirms that the child died from a signal. A normal exit would say nothing about surviving
    // a kill.
    ASSERT_TRUE(WIFSIGNALED(status));

    eng::LogCapture log;
    auto store = eng::Store::OpenFile(path_);
    EXPECT_TRUE(store->IsPersistent());
    // Frame 1 committed 12. The 13 set in the unfinished frame 3 must not show up.
    EXPECT_EQ(store->GetInt("_CurrentLevel", 0), 12);
    EXPECT_EQ(store->GetFloat("volume", 0), 0.75f);
    EXPECT_EQ(store->GetString("lang", ""), "zh");
    EXPECT_EQ(store->GetInt("_GoldCount", 0), 300);
    // Picking up after a kill is ordinary work for the store and is not reported as damage.
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 0u);
}

// One way to spoil the store file. The name becomes part of the test name, so it must be unique
// and made of characters that gtest accepts. The lambdas capture nothing, which lets them convert
// to the plain function pointer.
struct CorruptCase {
    const char* name;
    // Makes the bad file at the given path (the folder exists).
    void (*make)(const fs::path& path);
};

const CorruptCase kCorruptCases[] = {
    {"Garbage",
     [](const fs::path& p) { WriteBytes(p, "this is not a database at all, honestly"); }},
    {"DamagedPages",
     [](const fs::path& p) {
         {
             // The inner block ends the store first, which commits the keys and closes the file.
             // The values alone take 2000 x 100 = 200,000 bytes, so the file reaches well past the
             // part overwritten below.
             auto store = eng::Store::OpenFile(p);
             for (int i = 0; i < 2000; ++i)
                 store->SetString("key" + std::to_string(i), std::string(100, 'v'));
         }
         // Keep the header page, scribble over the b-tree pages behind it.
         std::fstream file(p, std::ios::binary | std::ios::in | std::ios::out);
         // Overwrites bytes 4096 to 36863. Opening with both in and out keeps the existing
         // contents, where out alone would truncate the file.
         file.seekp(4096);
         const std::string junk(4096 * 8, '\x5a');
         file.write(junk.data(), static_cast<std::streamsize>(junk.size()));
     }},
    {"ForeignTable",
     [](const fs::path& p) {
         // A real database with a "prefs" table of another shape: not ours to write into.
         sqlite3* db = nullptr;
         ASSERT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
         // The statement creates a valid table with other columns, so SQLite itself finds nothing
         // wrong with this file. The store has to notice the difference in shape.
         ASSERT_EQ(sqlite3_exec(db,
                                "CREATE TABLE prefs(name TEXT, n INTEGER); "
                                "INSERT INTO prefs VALUES('a', 2);",
                                nullptr, nullptr, nullptr),
                   SQLITE_OK);
         sqlite3_close(db);
     }},
};

// Adds GetParam() to the StoreFile fixture, so these tests share its folder, its path and the
// search for files set aside.
class CorruptStoreFile : public StoreFile, public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(CorruptStoreFile, IsSetAsideWithOneWarningAndTheGameStartsEmpty) {
    GetParam().make(path_);
    std::error_code ec;
    // Measured before the store touches the file, to compare with the file that was set aside.
    const auto originalSize = fs::file_size(path_, ec);
    {
        // The block ends the store, which commits "fresh" without an explicit save, and also ends
        // this capture, so the one below counts just the second opening.
        eng::LogCapture log;
        auto store = eng::Store::OpenFile(path_);
        EXPECT_TRUE(store->IsPersistent());
        EXPECT_EQ(store->KeyCount(), 0u);
        const auto aside = CorruptFiles();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(fs::file_size(aside[0], ec), originalSize);  // moved whole, not rewritten
        ASSERT_EQ(log.Count(eng::LogLevel::Warning), 1u);
        // Takes the last record of any level, so the warning must also be the last thing logged by
        // then.
        const std::string& warning = log.Records().back().message;
        EXPECT_NE(warning.find(path_.string()), std::string::npos) << warning;
        EXPECT_NE(warning.find(aside[0].string()), std::string::npos) << warning;
        store->SetInt("fresh", 1);
    }
    eng::LogCapture log;
    auto again = eng::Store::OpenFile(path_);
    // The replacement file must be a working database: the value survives, no warning comes and no
    // second file is set aside.
    EXPECT_EQ(again->GetInt("fresh", 0), 1);
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 0u);
    EXPECT_EQ(CorruptFiles().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Files, CorruptStoreFile, ::testing::ValuesIn(kCorruptCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreFile, DestroyingTheStoreCommitsWhatIsPending) {
    // The temporary store dies at the end of this statement, so its destructor is the one thing
    // that can write the value. The next line reads it through a new store.
    eng::Store::OpenFile(path_)->SetInt("late", 7);
    EXPECT_EQ(eng::Store::OpenFile(path_)->GetInt("late", 0), 7);
}

// Both rounds normally fall within one second. A name built from whole seconds alone would then
// repeat, and the second file could replace the first.
TEST_F(StoreFile, TwoCorruptionsInOneSecondKeepBothFiles) {
    for (int i = 0; i < 2; ++i) {
        WriteBytes(path_, "garbage number " + std::to_string(i) + std::string(200, '#'));
        // The unnamed store is destroyed at once, so the file is closed before the next round
        // overwrites it.
        eng::Store::OpenFile(path_);
    }
    EXPECT_EQ(CorruptFiles().size(), 2u);
}

TEST_F(StoreFile, UnwritableFolderPlaysFromMemoryWithOneWarning) {
    // A folder under a regular file can never be made, not even by root.
    WriteBytes(dir_ / "blocker", "x");
    const fs::path path = dir_ / "blocker" / "data" / "prefs.sqlite3";
    eng::LogCapture log;
    auto store = eng::Store::OpenFile(path);
    EXPECT_FALSE(store->IsPersistent());
    store->SetInt("_GoldCount", 50);
    // Commit and save report success on the memory fallback, so callers need no special path for
    // it.
    EXPECT_TRUE(store->CommitIfDirty());
    EXPECT_TRUE(store->Save());
    EXPECT_EQ(store->GetInt("_GoldCount", 0), 50);
    ASSERT_EQ(log.Count(eng::LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, path.string()));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "playing from memory"));
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0u);
}

// Unlike a corrupt file, a folder at the store's path is left where it is, and the store falls
// back to memory.
TEST_F(StoreFile, StorePathThatIsAFolderPlaysFromMemory) {
    fs::create_directories(path_);
    eng::LogCapture log;
    auto store = eng::Store::OpenFile(path_);
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 1u);
    EXPECT_TRUE(fs::is_directory(path_));  // nothing of the player's is moved or deleted
}

TEST_F(StoreFile, ReadOnlyFolderStartsFromTheOldFileAndWritesNothing) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes through folder permissions";
    {
        // The store must be closed before the permissions change, so that 9 is already on disk.
        auto store = eng::Store::OpenFile(path_);
        store->SetInt("_CurrentLevel", 9);
    }
    // Read and execute still allow listing and opening, but no file can be created, renamed or
    // deleted in the folder.
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    ::chmod(path_.c_str(), 0444);
    eng::LogCapture log;
    auto store = eng::Store::OpenFile(path_);
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_EQ(store->GetInt("_CurrentLevel", 0), 9);
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 1u);
    store->SetInt("_CurrentLevel", 10);
    EXPECT_TRUE(store->Save());
    // Ends the store while the folder is still read-only, so its final commit runs under the same
    // conditions. The reopened file must then hold 9, not the 10 that lived in memory.
    store.reset();
    fs::permissions(dir_, fs::perms::owner_all);
    EXPECT_EQ(eng::Store::OpenFile(path_)->GetInt("_CurrentLevel", 0), 9);
}

TEST_F(StoreFile, ReadOnlyFolderAfterAKillStillSeesTheCommittedFrames) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes through folder permissions";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto store = eng::Store::OpenFile(path_);
        store->SetInt("_CurrentLevel", 4);
        store->CommitIfDirty();
        ::raise(SIGKILL);  // the log is never checkpointed into the file
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A clean close of the last connection normally removes the write-ahead log. Its presence
    // shows that the kill left one behind, which is what this test needs to read through.
    ASSERT_TRUE(fs::exists(path_.string() + "-wal"));
    // The empty suffix stands for the database file itself. The results of chmod are not checked,
    // so a file that doesn't exist is passed over.
    for (const char* suffix : {"", "-wal", "-shm"})
        ::chmod((path_.string() + suffix).c_str(), 0444);
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    eng::LogCapture log;
    auto store = eng::Store::OpenFile(path_);
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_EQ(store->GetInt("_CurrentLevel", 0), 4);
}

}  // namespace
