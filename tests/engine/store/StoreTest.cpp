// The store's contract on both backends (memory, SQLite file): typed values, absent keys, change
// tracking and transactions, the main store; plus write failures through a refusing backend.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <limits>
#include <string>

#include "engine/core/AppLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/store/MemoryStoreBackend.h"
#include "engine/store/Store.h"

namespace {
namespace fs = std::filesystem;

// Returns a folder that exists and is empty. Two callers using the same name in one process would
// wipe each other's files.
fs::path FreshDir(const std::string& name) {
    const fs::path dir =
        fs::temp_directory_path() / ("tbx_store_" + std::to_string(::getpid()) + "_" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

enum class Kind { Memory, File };

// Runs the same tests against both backends, so whatever is asserted here must hold for memory and
// file alike.
class StoreContract : public ::testing::TestWithParam<Kind> {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->name());
        for (char& c : name)
            if (c == '/') c = '_';
        // The name ends in "_Memory" or "_File" here, so the two runs of a test get separate
        // folders.
        dir_ = FreshDir(name);
        store_ = Open();
    }
    void TearDown() override {
        // The store goes first, because its destructor may still commit into a file inside the
        // folder.
        store_.reset();
        fs::remove_all(dir_);
    }
    std::unique_ptr<eng::Store> Open() {
        return GetParam() == Kind::Memory ? eng::Store::OpenMemory()
                                          : eng::Store::OpenFile(dir_ / "prefs.sqlite3");
    }
    // Closes and opens again; a memory store has nothing to reopen, so it keeps the same one.
    void Reopen() {
        // With the memory backend, checks after Reopen look at the same store object. Just the
        // file runs prove that values were read back from disk.
        if (GetParam() == Kind::File) {
            // Closing comes first on purpose. A plain assignment would open the new store before
            // destroying the old one, and changes still pending in the old one would be missed.
            store_.reset();
            store_ = Open();
        }
    }

    fs::path dir_;
    std::unique_ptr<eng::Store> store_;
};

TEST_P(StoreContract, ValuesKeepTheirTypeAcrossCommitAndReopen) {
    struct Case {
        const char* key;
        eng::StoreValue value;
    };
    // Each entry names its exact type, since the type is part of what must survive. The smallest
    // denormal would read as 0 if it were rounded away. The length 3 keeps the text after the NUL,
    // which a plain literal would cut to "a". The keys and values with quotes would break a
    // statement built by pasting text together, and the empty key counts as an ordinary key.
    const Case cases[] = {
        {"int", std::int32_t{42}},
        {"int.min", std::numeric_limits<std::int32_t>::min()},
        {"int.max", std::numeric_limits<std::int32_t>::max()},
        {"float", 0.1f},
        {"float.whole", 1.0f},  // must stay a float, not turn into the integer 1
        {"float.tiny", std::numeric_limits<float>::denorm_min()},
        {"text", std::string("hello")},
        {"text.digits", std::string("7")},  // must stay a text, not turn into the integer 7
        {"text.empty", std::string()},
        {"text.nul", std::string("a\0b", 3)},
        {"文字", std::string("【中文】")},
        {"'; DROP TABLE prefs; --", std::string("x') ; DELETE FROM prefs; --")},
        {"", std::int32_t{5}},
    };
    for (const Case& c : cases) store_->Set(c.key, c.value);
    ASSERT_TRUE(store_->Save());
    Reopen();
    // The count catches keys that were dropped or merged, as well as extra ones.
    ASSERT_EQ(store_->KeyCount(), std::size(cases));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const eng::StoreValue* found = store_->Find(c.key);
        ASSERT_NE(found, nullptr);
        // Two values are equal when they hold the same type and the same content, so the float 1.0
        // doesn't match the integer 1.
        EXPECT_EQ(*found, c.value);
    }
    EXPECT_EQ(store_->GetInt("int", 0), 42);
    EXPECT_EQ(store_->GetFloat("float", 0), 0.1f);
    EXPECT_EQ(store_->GetString("text.digits", ""), "7");
}

TEST_P(StoreContract, AbsentOrOtherTypeReadsTheDefaultAndCreatesNothing) {
    store_->SetInt("n", 3);
    ASSERT_TRUE(store_->Save());
    EXPECT_EQ(store_->GetInt("missing", -9), -9);
    EXPECT_EQ(store_->GetFloat("missing", 2.5f), 2.5f);
    EXPECT_EQ(store_->GetString("missing", "dflt"), "dflt");
    // The key exists but holds an integer. Nothing is converted: the result is the default 1.5,
    // not 3.0.
    EXPECT_EQ(store_->GetFloat("n", 1.5f), 1.5f);
    EXPECT_EQ(store_->GetString("n", "none"), "none");
    EXPECT_FALSE(store_->HasKey("missing"));
    // Reading a default must not store it, or a mere lookup would cause a write at the end of the
    // frame.
    EXPECT_FALSE(store_->IsDirty());
    Reopen();
    EXPECT_FALSE(store_->HasKey("missing"));
    EXPECT_EQ(store_->KeyCount(), 1u);
}

TEST_P(StoreContract, ChangesAreTrackedAndCommittedOncePerDirtyFrame) {
    store_->SetInt("a", 1);
    store_->SetInt("a", 2);
    store_->SetString("b", "x");
    // Counts changed keys, not calls: three sets on two keys give 2.
    EXPECT_EQ(store_->DirtyCount(), 2u);
    EXPECT_EQ(store_->GetInt("a", 0), 2);  // the copy changes at once, before any commit
    ASSERT_TRUE(store_->CommitIfDirty());
    EXPECT_EQ(store_->CommitCount(), 1u);
    EXPECT_FALSE(store_->IsDirty());

    ASSERT_TRUE(store_->CommitIfDirty());  // a frame without changes writes nothing
    store_->SetInt("a", 2);                // the same value is no change
    store_->SetString("b", "x");
    ASSERT_TRUE(store_->CommitIfDirty());
    // Neither the empty frame nor the repeated values reached the backend, so the count is still
    // 1.
    EXPECT_EQ(store_->CommitCount(), 1u);

    store_->SetFloat("a", 2.0f);  // another type under the same key is a change
    EXPECT_TRUE(store_->IsDirty());
    ASSERT_TRUE(store_->CommitIfDirty());
    EXPECT_EQ(store_->CommitCount(), 2u);
    Reopen();
    EXPECT_EQ(store_->GetFloat("a", 0), 2.0f);
    // A key holds one value of one type. The float replaced the integer, so the integer read falls
    // back to -1.
    EXPECT_EQ(store_->GetInt("a", -1), -1);
}

TEST_P(StoreContract, DeletedKeysStayDeleted) {
    store_->SetInt("keep", 1);
    store_->SetInt("drop", 2);
    ASSERT_TRUE(store_->Save());
    store_->DeleteKey("drop");
    store_->DeleteKey("never-there");
    // Deleting a key that was not there is no change, so "drop" alone is counted.
    EXPECT_EQ(store_->DirtyCount(), 1u);
    ASSERT_TRUE(store_->Save());
    Reopen();
    EXPECT_TRUE(store_->HasKey("keep"));
    EXPECT_FALSE(store_->HasKey("drop"));
}

// Makes each contract test run twice, with "Memory" or "File" at the end of its name.
INSTANTIATE_TEST_SUITE_P(Backends, StoreContract, ::testing::Values(Kind::Memory, Kind::File),
                         [](const auto& info) {
                             return info.param == Kind::Memory ? "Memory" : "File";
                         });

// A backend that refuses a given number of writes, as a full disk or a locked file would.
class RefusingBackend : public eng::StoreBackend {
public:
    explicit RefusingBackend(int refusals) : refusals_(refusals) {}
    // The store over this backend starts without keys.
    eng::StoreContents LoadAll() override { return {}; }
    // Uses up one refusal per call, leaving the changes uncounted and a reason in error. With
    // Refusals at 2, calls one and two fail and the third succeeds.
    bool Write(std::span<const eng::StoreChange> changes, std::string& error) override {
        if (refusals_ > 0) {
            --refusals_;
            error = "disk full";
            return false;
        }
        written += changes.size();
        return true;
    }
    bool Flush(std::string&) override { return true; }
    bool IsPersistent() const override { return true; }
    std::string Describe() const override { return "refusing"; }
    // Adds up the changes that were accepted. It is public so that a test can read it through its
    // own reference.
    std::size_t written = 0;

private:
    int refusals_;
};

TEST(Store, RefusedWritesStayPendingWithOneWarningUntilTheyGoThrough) {
    auto backend = std::make_unique<RefusingBackend>(3);
    // Taken before the pointer is moved into the store. The backend object itself stays where it
    // is, so the reference is valid as long as the store lives.
    RefusingBackend& raw = *backend;
    eng::Store store(std::move(backend));
    eng::LogCapture log;
    store.SetInt("a", 1);
    store.SetInt("b", 2);
    // Three frames use up the three refusals. Both changes must stay pending throughout, since
    // dropping them after a failure would lose data.
    for (int frame = 0; frame < 3; ++frame) EXPECT_FALSE(store.CommitIfDirty());
    EXPECT_EQ(store.DirtyCount(), 2u);
    // One warning covers the whole run of failures, or a full disk would flood the log at frame
    // rate.
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "disk full"));
    // The fourth attempt is accepted and carries both pending changes.
    EXPECT_TRUE(store.CommitIfDirty());
    EXPECT_EQ(raw.written, 2u);
    EXPECT_FALSE(store.IsDirty());
}

TEST(Store, ChangesStillRefusedAtExitAreWarnedAboutAgainWithTheReason) {
    eng::LogCapture log;
    {
        // A thousand refusals are more than the 50 frames and the attempt at exit can use up, so
        // no write gets through.
        eng::Store store(std::make_unique<RefusingBackend>(1000));
        store.SetInt("a", 1);
        for (int frame = 0; frame < 50; ++frame) store.CommitIfDirty();
        EXPECT_EQ(log.Count(eng::LogLevel::Warning), 1u);
    }
    // The second warning comes from the store's destructor at the end of the block, after the
    // frames had added just one.
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 2u);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "1 changed keys were not saved at exit (disk full)"));
    // Everything saved: nothing to say at exit.
    log.Clear();
    { eng::Store store(std::make_unique<RefusingBackend>(0)); store.SetInt("a", 1); }
    // With no refusals, the destructor's commit succeeds and logs no warning.
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 0u);
}

TEST(Store, MemoryBackendSeesOneTransactionPerCommit) {
    auto backend = std::make_unique<eng::MemoryStoreBackend>();
    eng::MemoryStoreBackend& memory = *backend;
    eng::Store store(std::move(backend));
    for (int i = 0; i < 100; ++i) store.SetInt("k" + std::to_string(i), i);
    ASSERT_TRUE(store.Save());
    // All hundred changes go to the backend as a single transaction, not one per key.
    EXPECT_EQ(memory.TransactionCount(), 1u);
    EXPECT_EQ(memory.Committed().size(), 100u);
    EXPECT_EQ(std::get<std::int32_t>(memory.Committed().at("k99")), 99);
}

// The main store is shared by the whole process. Each test sets the current one aside and puts it
// back afterwards, so no test inherits another's store.
class MainStore : public ::testing::Test {
protected:
    void SetUp() override { previous_ = eng::Store::SetMain(nullptr); }
    void TearDown() override {
        eng::Store::SetMain(std::move(previous_));
        eng::Paths::SetDataDir({});
    }
    std::unique_ptr<eng::Store> previous_;
};

TEST_F(MainStore, OpensPrefsInTheDataFolderOnFirstUseOnly) {
    // FreshDir creates just the outer folder. "nested" doesn't exist yet, so opening the store has
    // to create it.
    const fs::path dir = FreshDir("main") / "nested";
    eng::Paths::SetDataDir(dir);
    eng::Store::EndFrame();  // no store yet: a frame must not open one
    EXPECT_FALSE(eng::Store::HasMain());
    EXPECT_FALSE(fs::exists(dir / "prefs.sqlite3"));

    // The first call to Main() opens the store, and the file is there before a frame has ended.
    eng::Store::Main().SetInt("level", 3);
    EXPECT_TRUE(fs::exists(dir / "prefs.sqlite3"));
    eng::Store::EndFrame();
    EXPECT_FALSE(eng::Store::Main().IsDirty());
    // The returned owner is discarded, which destroys the store and closes its file. The next
    // Main() opens it again and must find the saved 3.
    eng::Store::SetMain(nullptr);
    EXPECT_EQ(eng::Store::Main().GetInt("level", 0), 3);
    // Closes the reopened store before its folder is deleted.
    eng::Store::SetMain(nullptr);
    // Removes the outer folder that FreshDir made, since TearDown doesn't know about it.
    fs::remove_all(dir.parent_path());
}

TEST_F(MainStore, AnInstalledStoreIsTheOneEndFrameCommits) {
    eng::Store::SetMain(eng::Store::OpenMemory());
    eng::Store::Main().SetString("lang", "en");
    eng::Store::EndFrame();
    EXPECT_EQ(eng::Store::Main().CommitCount(), 1u);
    // Hands ownership back to the caller. The store remains usable, but it is no longer the main
    // one.
    auto taken = eng::Store::SetMain(nullptr);
    EXPECT_EQ(taken->GetString("lang", ""), "en");
    EXPECT_FALSE(eng::Store::HasMain());
}

TEST_F(MainStore, AttachedLoopCommitsEveryChangedFrameAndSavesOnFocusLossAndQuit) {
    auto backend = std::make_unique<eng::MemoryStoreBackend>();
    eng::MemoryStoreBackend& memory = *backend;
    eng::Store::SetMain(std::make_unique<eng::Store>(std::move(backend)));
    eng::AppLoop loop;
    eng::Store::AttachToLoop(loop);
    // A change made in the Update phase is committed by the end of the same frame.
    const auto hook = loop.Hook(eng::FramePhase::Update, "writer", [] {
        eng::Store::Main().SetInt("frames", eng::Store::Main().GetInt("frames", 0) + 1);
    });
    loop.RunFrames(3, 1.0f / 60);
    EXPECT_EQ(memory.TransactionCount(), 3u);
    EXPECT_EQ(std::get<std::int32_t>(memory.Committed().at("frames")), 3);
    loop.Unhook(hook);
    loop.RunFrames(2, 1.0f / 60);
    EXPECT_EQ(memory.TransactionCount(), 3u);  // quiet frames write nothing

    eng::Store::Main().SetInt("focus", 1);
    // No frame runs between the change and the check, so the focus notice itself must have saved
    // it. The same goes for Shutdown below.
    loop.NotifyFocus(false);
    EXPECT_TRUE(memory.Committed().contains("focus"));
    eng::Store::Main().SetInt("quit", 1);
    loop.Shutdown();
    EXPECT_TRUE(memory.Committed().contains("quit"));
}

}  // namespace
