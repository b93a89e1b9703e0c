// Asset database: resolution by path without extension, caching, refusal of unsafe paths,
// loader registry and text assets.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Log.h"

namespace {

namespace fs = std::filesystem;
using eng::AssetDatabase;
using eng::AssetSource;
using eng::TextAsset;

// Runs AssetDatabase on real files in a temporary folder that the Assets fixture makes empty
// before a test and deletes after it. Write puts a file under root, and the database then finds it
// by its path relative to root. Number, with loaders registered inside the tests, shows caching,
// refusal and self reference without a real asset format. Pointer equality tells a cached asset
// from one loaded again.
struct Blob {
    std::string ext;
    std::string body;
};

class Assets : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder carries the running test's name, so different tests do not see each other's
        // files.
        root = fs::temp_directory_path() /
               ("tbx_assets_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what a run that was cut short left behind; TearDown would not have been reached
        // then.
        fs::remove_all(root);
        fs::create_directories(root);
        db.SetRoot(root);
    }
    void TearDown() override { fs::remove_all(root); }
    void Write(const std::string& relative, const std::string& body) {
        const fs::path file = root / relative;
        fs::create_directories(file.parent_path());
        // Binary mode keeps the bytes as given, and the temporary stream closes at the end of the
        // statement, so the file is complete before a load.
        std::ofstream(file, std::ios::binary) << body;
    }
    fs::path root;
    AssetDatabase db;
};

TEST_F(Assets, TextByPathWithoutExtensionIsCachedAndShared) {
    Write("refdata/levelconfig.txt", "\xEF\xBB\xBFID\tTime\n1\t60\n");
    auto first = db.Load<TextAsset>("refdata/levelconfig");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->text, "ID\tTime\n1\t60\n") << "byte order mark dropped";
    EXPECT_EQ(first->path, "refdata/levelconfig");
    EXPECT_EQ(db.Load<TextAsset>("refdata/levelconfig"), first);
    EXPECT_EQ(db.CachedCount(), 1u);
    db.Unload("refdata/levelconfig");
    auto again = db.Load<TextAsset>("refdata/levelconfig");
    // first still holds the old asset, so the new one cannot get the same address and the
    // comparison is reliable.
    EXPECT_NE(again, first);
    EXPECT_EQ(again->text, first->text);
}

TEST_F(Assets, ExtensionsTriedInOrderAndExplicitExtensionAccepted) {
    Write("a/b.json", "json");
    Write("a/b.tsv", "tsv");
    // Both files exist and .json was written first, so the result comes from the order of
    // extensions, not from the order of writing.
    EXPECT_EQ(db.Load<TextAsset>("a/b")->text, "tsv");
    EXPECT_EQ(db.Load<TextAsset>("a/b.json")->text, "json");
    EXPECT_EQ(db.Resolve<TextAsset>("a/b"), root / "a/b.tsv");
}

TEST_F(Assets, MissingAndUnsafePathsGiveNothing) {
    Write("inside.txt", "x");
    fs::create_directories(root.parent_path());
    // The file really exists beside root, so "../outside" would find it if the path were let
    // through. Several other spellings lead to inside.txt in the same way, so a null means refused
    // and not merely absent.
    std::ofstream(root.parent_path() / "outside.txt") << "secret";
    const char* paths[] = {"missing",  "",          "/inside",  "../outside", "a/../inside",
                           "./inside", "a//inside", "C:inside", "a\\inside"};
    eng::LogCapture capture;
    for (const char* path : paths) {
        EXPECT_EQ(db.Load<TextAsset>(path), nullptr) << path;
        EXPECT_FALSE(db.Exists<TextAsset>(path)) << path;
    }
    EXPECT_EQ(capture.Count(eng::LogLevel::Error), 0u)
        << "a missing asset is the caller's to report";
    EXPECT_TRUE(db.Exists<TextAsset>("inside"));
    // This file lies outside root, where TearDown does not reach.
    fs::remove(root.parent_path() / "outside.txt");
}

struct Number {
    int value = 0;
};

TEST_F(Assets, RegisteredLoaderRefusalIsNotCached) {
    int loads = 0;
    db.RegisterLoader<Number>({".num"},
                              [&](const AssetSource& source) -> std::shared_ptr<const Number> {
                                  ++loads;
                                  auto text = source.ReadText();
                                  // An empty file is this loader's refusal: it returns null, and
                                  // no asset is made.
                                  if (!text || text->empty()) return nullptr;
                                  return std::make_shared<const Number>(Number{std::stoi(*text)});
                              });
    Write("n/empty.num", "");
    Write("n/seven.num", "7");
    EXPECT_EQ(db.Load<Number>("n/empty"), nullptr);
    EXPECT_EQ(db.Load<Number>("n/empty"), nullptr);
    EXPECT_EQ(loads, 2) << "a refused file is tried again on the next request";
    EXPECT_EQ(db.Load<Number>("n/seven")->value, 7);
    EXPECT_EQ(db.Load<Number>("n/seven")->value, 7);
    // Two refused tries and one load of seven make 3; the second request for seven came from the
    // cache.
    EXPECT_EQ(loads, 3);
    // Types are kept apart: the same path as text is another asset.
    Write("n/seven.txt", "seven");
    EXPECT_EQ(db.Load<TextAsset>("n/seven")->text, "seven");
}

TEST_F(Assets, AssetThatLoadsItselfIsRefused) {
    db.RegisterLoader<Number>({".num"},
                              [](const AssetSource& source) -> std::shared_ptr<const Number> {
                                  // The loader asks for the very path being loaded. Without the
                                  // refusal this would recurse without end; with it the inner load
                                  // gives null, and so does the outer one.
                                  auto inner = source.database.Load<Number>(source.path);
                                  return inner ? inner : nullptr;
                              });
    Write("loop.num", "1");
    eng::LogCapture capture;
    EXPECT_EQ(db.Load<Number>("loop"), nullptr);
    EXPECT_TRUE(capture.Contains(eng::LogLevel::Error, "refers to itself"));
}

TEST_F(Assets, AddedAssetsAreServedFromTheCache) {
    db.Add<Number>("Mesh/box", std::make_shared<const Number>(Number{3}));
    // No file is written and this loader returns null, so a value can come only from what Add
    // stored.
    db.RegisterLoader<Number>({".num"},
                              [](const AssetSource&) { return std::shared_ptr<const Number>(); });
    ASSERT_TRUE(db.Load<Number>("Mesh/box"));
    EXPECT_EQ(db.Load<Number>("Mesh/box")->value, 3);
    EXPECT_TRUE(db.Exists<Number>("Mesh/box"));
}

}  // namespace

namespace {

TEST_F(Assets, FileBytesAreReadWholeAndFaultsNameTheFile) {
    std::string binary = "RIFF";
    // Zero bytes and 0xff bytes must not end the read early. The whole is 4 + 3 + 70000 + 3 =
    // 70010 bytes, more than one 64 KiB block, and the closing "end" shows a cut tail.
    binary += std::string(3, '\0');
    binary += std::string(70000, '\xff') + "end";
    Write("Sound/blob.bin", binary);
    Write("Empty/none.txt", "");
    fs::create_directories(root / "Folder.txt");
    std::string error;
    EXPECT_EQ(eng::ReadFileBytes(root / "Sound/blob.bin", &error), binary) << error;
    // An empty file is a success with an empty string, distinct from the failure checked below.
    EXPECT_EQ(eng::ReadFileBytes(root / "Empty/none.txt", &error), std::string());
    for (const char* bad : {"Folder.txt", "missing.txt"}) {
        // Cleared on each pass, so a message from the previous name cannot stand in for this one.
        // The folder named like a text file must fail just as the absent file does.
        error.clear();
        EXPECT_FALSE(eng::ReadFileBytes(root / bad, &error)) << bad;
        EXPECT_NE(error.find(bad), std::string::npos) << error;
    }
}

}  // namespace
