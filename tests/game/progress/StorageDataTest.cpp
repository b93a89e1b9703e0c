// Each storage utility's encoding in the store, read back, and read when the key is absent.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "ProgressFixture.h"
#include "engine/core/Log.h"
#include "game/progress/LocalSave.h"
#include "game/progress/StorageBoolData.h"
#include "game/progress/StorageDoubleData.h"
#include "game/progress/StorageEnumData.h"
#include "game/progress/StorageFloatData.h"
#include "game/progress/StorageIntData.h"
#include "game/progress/StorageLongData.h"
#include "game/progress/StorageStringData.h"

namespace {

// Writes values through each storage utility and inspects what lands in the memory store, then
// reads them back, with absent keys and unreadable texts as well. The utilities are fetched from
// the app that the fixture sets up, and they share one store, so a text planted through LocalSave
// can be read through any of them. The enum here serves the enum utility, which stores members by
// name and needs the name table that follows. Failed reads must give the caller's default, log an
// error and leave the stored text as it was.
enum class Tint : std::int32_t { Red = 0, Green = 1, DeepBlue = 2, Black = 3 };

}  // namespace

// A specialisation has to stand in the namespace of its primary template, so the unnamed namespace
// is closed around it. It must also come before the first use with the enum.
template <>
struct RefEnumTraits<Tint> {
    static constexpr std::string_view typeName = "Tint";
    // These names are the stored texts, matched exactly on reading, so renaming one would make
    // values saved under the old name unreadable.
    static constexpr std::array<RefEnumMember<Tint>, 4> members{{
        {"Red", Tint::Red},
        {"Green", Tint::Green},
        {"DeepBlue", Tint::DeepBlue},
        {"Black", Tint::Black},
    }};
};

namespace {

using StorageData = ProgressFixture;

// Looks the utility up on each call, because the container is reset between tests and a kept
// reference would outlive it.
template <class U>
U& Utility() {
    return App::Instance().GetUtility<U>();
}

// What one write leaves in the store: the encoding, type included.
struct EncodingCase {
    const char* name;
    // A plain function pointer, which the lambdas below convert to because they capture nothing.
    // They run inside a test, when the utilities are registered, not while the table is being
    // built.
    void (*write)(std::string_view key);
    // Comparing two of these compares the held type too, so an integer 1 would not equal a float
    // 1.
    eng::StoreValue stored;
};

// Integers, flags and floats keep a native form, while longs and doubles become text. A double
// takes the shortest text that reads back the same, 0.1 and not its long binary expansion. An enum
// value without a name is written as its number, 7.
const EncodingCase kEncodings[] = {
    {"IntNegative", [](auto k) { Utility<StorageIntData>().SetLocalValue(k, -17); },
     std::int32_t{-17}},
    {"BoolTrue", [](auto k) { Utility<StorageBoolData>().SetLocalValue(k, true); },
     std::int32_t{1}},
    {"BoolFalse", [](auto k) { Utility<StorageBoolData>().SetLocalValue(k, false); },
     std::int32_t{0}},
    {"Float", [](auto k) { Utility<StorageFloatData>().SetLocalValue(k, 0.25f); }, 0.25f},
    {"String", [](auto k) { Utility<StorageStringData>().SetLocalValue(k, "中文 text"); },
     std::string("中文 text")},
    {"LongBeyond32Bits",
     [](auto k) { Utility<StorageLongData>().SetLocalValue(k, 9876543210123LL); },
     std::string("9876543210123")},
    {"LongMin",
     [](auto k) {
         // The smallest value has no positive counterpart in 64 bits, so a conversion that negates
         // first would overflow here.
         Utility<StorageLongData>().SetLocalValue(k, std::numeric_limits<std::int64_t>::min());
     },
     std::string("-9223372036854775808")},
    {"DoubleWithPoint", [](auto k) { Utility<StorageDoubleData>().SetLocalValue(k, 1234.5); },
     std::string("1234.5")},
    {"DoubleShortest", [](auto k) { Utility<StorageDoubleData>().SetLocalValue(k, 0.1); },
     std::string("0.1")},
    {"EnumByName", [](auto k) { Utility<StorageEnumData>().SetLocalValue(k, Tint::DeepBlue); },
     std::string("DeepBlue")},
    {"EnumWithoutName",
     [](auto k) { Utility<StorageEnumData>().SetLocalValue(k, static_cast<Tint>(7)); },
     std::string("7")},
    {"LocalSaveBool", [](auto k) { LocalSave::SetBool(k, true); }, std::int32_t{1}},
};

class Encoding : public ProgressFixture, public ::testing::WithParamInterface<EncodingCase> {};

TEST_P(Encoding, StoresTheValueInItsTextOrNumberForm) {
    GetParam().write("key");
    const eng::StoreValue* stored = store().Find("key");
    // Asserted because the pointer is dereferenced on the next line.
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(*stored, GetParam().stored);
    // A single key shows that no helper entry, such as a type tag, is written beside the value.
    EXPECT_EQ(store().KeyCount(), 1u);
}

// The case name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Utilities, Encoding, ::testing::ValuesIn(kEncodings),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StorageData, EveryUtilityReadsBackWhatItWrote) {
    const double doubles[] = {
        0.1, -2.5e-300, 1e300, 3.141592653589793, -0.0, std::numeric_limits<double>::infinity()};
    for (const double d : doubles) {
        Utility<StorageDoubleData>().SetLocalValue("d", d);
        // The default 7.0 is not among the values, so a read that fell back to it would fail.
        EXPECT_EQ(Utility<StorageDoubleData>().GetLocalValue("d", 7.0), d);
    }
    // 4294967296 is 2^32 and would be cut to 0 in 32 bits, and -4294967297 would become -1, so a
    // narrowing on either path shows.
    const std::int64_t longs[] = {0, 4294967296LL, -4294967297LL,
                                  std::numeric_limits<std::int64_t>::max()};
    for (const std::int64_t n : longs) {
        Utility<StorageLongData>().SetLocalValue("l", n);
        EXPECT_EQ(Utility<StorageLongData>().GetLocalValue("l", 1), n);
    }
    for (const Tint t : {Tint::Red, Tint::Green, Tint::DeepBlue, Tint::Black}) {
        Utility<StorageEnumData>().SetLocalValue("e", t);
        EXPECT_EQ(Utility<StorageEnumData>().GetLocalValue("e", Tint::Green), t);
    }
    Utility<StorageIntData>().SetLocalValue("i", std::numeric_limits<int>::min());
    EXPECT_EQ(Utility<StorageIntData>().GetLocalValue("i", 0), std::numeric_limits<int>::min());
    Utility<StorageFloatData>().SetLocalValue("f", -1.5f);
    EXPECT_EQ(Utility<StorageFloatData>().GetLocalValue("f", 0.f), -1.5f);
    Utility<StorageStringData>().SetLocalValue("s", "");
    EXPECT_EQ(Utility<StorageStringData>().GetLocalValue("s", "dflt"), "");
}

TEST_F(StorageData, AbsentKeysReadTheDefaultAndCreateNothing) {
    eng::LogCapture log;
    EXPECT_EQ(Utility<StorageIntData>().GetLocalValue("a", 5), 5);
    // Asked with both defaults, since one alone could match a fixed answer.
    EXPECT_TRUE(Utility<StorageBoolData>().GetLocalValue("a", true));
    EXPECT_FALSE(Utility<StorageBoolData>().GetLocalValue("a", false));
    EXPECT_EQ(Utility<StorageFloatData>().GetLocalValue("a", 2.5f), 2.5f);
    EXPECT_EQ(Utility<StorageStringData>().GetLocalValue("a", "x"), "x");
    EXPECT_EQ(Utility<StorageLongData>().GetLocalValue("a", -5000000000LL), -5000000000LL);
    EXPECT_EQ(Utility<StorageDoubleData>().GetLocalValue("a", 0.3), 0.3);
    EXPECT_EQ(Utility<StorageEnumData>().GetLocalValue("a", Tint::Black), Tint::Black);
    EXPECT_FALSE(LocalSave::HasKey("a"));
    // Reading must not write the default back: a key created here would hide a later change of
    // that default.
    EXPECT_EQ(store().KeyCount(), 0u);
    EXPECT_FALSE(store().IsDirty());
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0u);
}

TEST_F(StorageData, ABooleanIsTrueOnlyForTheInteger1) {
    // 257 has 1 as its lowest byte, so it catches a read that narrows the integer before
    // comparing.
    const struct {
        std::int32_t stored;
        bool read;
    } cases[] = {{1, true}, {0, false}, {2, false}, {-1, false}, {256 + 1, false}};
    for (const auto& c : cases) {
        LocalSave::SetInt("flag", c.stored);
        // The default is true, so a false result must come from the stored number.
        EXPECT_EQ(Utility<StorageBoolData>().GetLocalValue("flag", true), c.read) << c.stored;
        EXPECT_EQ(LocalSave::GetBool("flag", true), c.read) << c.stored;
    }
}

TEST_F(StorageData, EnumTextsThatNameNoMemberGiveTheDefaultWithTheErrorAndStayStored) {
    // Matching ignores neither case nor spaces and accepts no numbers. The text 7, which writing
    // an unnamed value produces, is therefore not read back either.
    const char* const texts[] = {"deepblue", "DEEPBLUE", "2", " Green", "Green ", "", "7"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        LocalSave::SetString("tint", text);
        eng::LogCapture log;
        EXPECT_EQ(Utility<StorageEnumData>().GetLocalValue("tint", Tint::Black), Tint::Black);
        EXPECT_TRUE(
            log.Contains(eng::LogLevel::Error,
                         std::string("[StorageEnumData]:枚举转换发送错误 stringValue:") + text));
        // The text survives the failed read, so the default does not replace what was saved.
        EXPECT_EQ(LocalSave::GetString("tint", "?"), text);
    }
}

TEST_F(StorageData, AnUnnamedDefaultReadsBackAsItselfWithTheError) {
    eng::LogCapture log;
    EXPECT_EQ(Utility<StorageEnumData>().GetLocalValue("absent", static_cast<Tint>(7)),
              static_cast<Tint>(7));
    // The error quotes 7 though nothing is stored: the default itself takes part as text, fails to
    // match a name, and is returned unchanged.
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "枚举转换发送错误 stringValue:7"));
    EXPECT_FALSE(LocalSave::HasKey("absent"));
}

TEST_F(StorageData, NumbersThatDoNotParseGiveTheDefaultAndNameTheKey) {
    const struct {
        const char* text;
        bool longFails;
        bool doubleFails;
    } cases[] = {
        {"12abc", true, true}, {"", true, true},     {"1,5", true, true},
        {"ten", true, true},   {"1.5", true, false}, {"99999999999999999999", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        LocalSave::SetString("n", c.text);
        eng::LogCapture log;
        // Only reads expected to fail are made, so the error count below is exact: 2 for 12abc, 1
        // for 1.5.
        if (c.longFails) {
            EXPECT_EQ(Utility<StorageLongData>().GetLocalValue("n", 42), 42);
        }
        if (c.doubleFails) {
            EXPECT_EQ(Utility<StorageDoubleData>().GetLocalValue("n", 4.5), 4.5);
        }
        EXPECT_EQ(log.Count(eng::LogLevel::Error), std::size_t(c.longFails) + c.doubleFails);
        EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "key n holds \"" + std::string(c.text)));
    }
}

TEST_F(StorageData, SaveAllCommitsTheMainStore) {
    LocalSave::SetInt("level", 4);
    LocalSave::SaveAll();
    EXPECT_EQ(memory_->TransactionCount(), 1u);
    // Reads the backend and not the store, which would return the value even uncommitted; std::get
    // also throws if the type is not the integer.
    EXPECT_EQ(std::get<std::int32_t>(memory_->Committed().at("level")), 4);
}

TEST_F(StorageData, SaveAllBeforeTheStoreIsOpenedOpensNothing) {
    // Takes the fixture's store out, so that SaveAll runs with no main store. It must check for
    // one first instead of causing one to be opened.
    auto installed = eng::Store::SetMain(nullptr);
    LocalSave::SaveAll();
    EXPECT_FALSE(eng::Store::HasMain());
    // Put back so that TearDown finds the store it expects to replace.
    eng::Store::SetMain(std::move(installed));
}

}  // namespace
