// WAV decoding: the sample formats, chunk walking, the faults a broken file can have, and loading
// through the asset database.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "WavBytes.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace {

using audio_test::MakeWav;
using audio_test::Pcm16;
using audio_test::Put16;
using audio_test::Put32;
using audio_test::WavSpec;
using eng::AudioClip;

// Takes ints rather than chars so that a list can hold values above 127, such as 0xC0, without a
// narrowing error. Zero bytes stay in the string, because it grows by push_back and not from a C
// string.
std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s.push_back(static_cast<char>(v));
    return s;
}

// Copies the bit pattern of a float with memcpy and lets Put32 write it low byte first, so the
// result is the little-endian form WAV data uses.
std::string Floats(std::initializer_list<float> values) {
    std::string s;
    for (float f : values) {
        std::uint32_t u;
        std::memcpy(&u, &f, 4);
        Put32(s, u);
    }
    return s;
}

// One row of the decode table: spec and data go to MakeWav, the rest is what the clip must hold.
// channels is the count after decoding, so it can differ from spec.channels, as in the quad row.
// expected is interleaved, left before right.
struct DecodeCase {
    const char* label;
    WavSpec spec;
    std::string data;
    int channels;
    std::vector<float> expected;
};

TEST(AudioClip, DecodesEverySupportedSampleFormat) {
    // Integer samples are scaled by half their range: 16384 / 32768 = 0.5, while 32767 stays just
    // below 1. Eight-bit samples are unsigned around 128, so 64 gives (64 - 128) / 128 = -0.5. The
    // 24-bit bytes 00 00 C0 read low byte first as 0xC00000, which is negative once sign-extended
    // and gives -0.5. Floats pass through but are clamped, so 2.0 becomes 1.0.
    const DecodeCase cases[] = {
        {"pcm16 mono",
         {},
         Pcm16({0, 16384, -32768, 32767}),
         1,
         {0.0f, 0.5f, -1.0f, 32767.0f / 32768.0f}},
        {"pcm8 stereo",
         {.channels = 2, .bits = 8},
         Bytes({128, 255, 0, 64}),
         2,
         {0.0f, 127.0f / 128.0f, -1.0f, -0.5f}},
        {"pcm24", {.bits = 24}, Bytes({0x00, 0x00, 0x40, 0x00, 0x00, 0xC0}), 1, {0.5f, -0.5f}},
        {"pcm32", {.bits = 32}, Bytes({0, 0, 0, 0x40, 0, 0, 0, 0x80}), 1, {0.5f, -1.0f}},
        {"float32 stereo",
         {.format = 3, .channels = 2, .bits = 32},
         Floats({0.25f, -0.75f, 2.0f, -2.0f}),
         2,
         {0.25f, -0.75f, 1.0f, -1.0f}},
        {"extensible pcm16",
         {.format = 0xFFFE, .bits = 16, .subFormat = 1},
         Pcm16({8192, -8192}),
         1,
         {0.25f, -0.25f}},
        // An odd-sized chunk before the data is skipped with its pad byte.
        {"odd chunk skipped",
         {.extraChunkBeforeData = std::string("LIST\x03\x00\x00\x00xyz\x00", 12)},
         Pcm16({16384}),
         1,
         {0.5f}},
        // Four channels keep the first two.
        {"quad to stereo",
         {.channels = 4},
         Pcm16({16384, -16384, 1, 2, 0, 8192, 3, 4}),
         2,
         {0.5f, -0.5f, 0.0f, 0.25f}},
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.label);
        std::string error;
        auto clip = AudioClip::FromWav(MakeWav(c.spec, c.data), "Sound/test", &error);
        // Must be an ASSERT, since the lines below dereference the optional. It ends the whole
        // test, so rows after a failing one are not tried.
        ASSERT_TRUE(clip.has_value()) << error;
        EXPECT_EQ(clip->channels, c.channels);
        EXPECT_EQ(clip->sampleRate, static_cast<int>(c.spec.rate));
        // The sizes must match before the loop indexes both vectors with the same i.
        ASSERT_EQ(clip->samples.size(), c.expected.size());
        for (std::size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_NEAR(clip->samples[i], c.expected[i], 1e-6f);
    }
}

// 8000 values in two channels make 4000 frames, and 4000 / 8000 Hz is 0.5 s. Counting values
// instead of frames would give 1 s. The error pointer is null, which a successful decode has to
// accept.
TEST(AudioClip, LengthIsFramesOverRate) {
    auto clip = AudioClip::FromWav(
        MakeWav({.channels = 2, .rate = 8000}, Pcm16(std::vector<std::int16_t>(8000, 0))), "x",
        nullptr);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->FrameCount(), 4000u);
    EXPECT_DOUBLE_EQ(clip->Length(), 0.5);
}

// message is a part of the expected error, not its full text, so a row need not spell out details
// such as the byte position.
struct FaultCase {
    const char* label;
    std::string bytes;
    const char* message;
};

TEST(AudioClip, BrokenFilesAreRefusedWithTheFault) {
    // The short format chunk is written by hand, because MakeWav emits at least 16 bytes of
    // format. It declares 4 bytes and starts at byte 12, after RIFF, the size and WAVE. Its length
    // of 24 is passed explicitly, as the literal contains zero bytes that would otherwise end it
    // early.
    const FaultCase cases[] = {
        {"not riff", "hello, this is text", "not a RIFF/WAVE"},
        {"empty", "", "not a RIFF/WAVE"},
        {"no format", MakeWav({.omitFormat = true}, Pcm16({1})),
         "data chunk before the format chunk"},
        {"no data", MakeWav({.omitData = true}, ""), "no data chunk"},
        {"adpcm", MakeWav({.format = 2, .bits = 4}, "ab"), "unsupported sample format 2"},
        {"12 bit", MakeWav({.bits = 12}, "ab"), "unsupported sample size of 12"},
        {"no channels", MakeWav({.channels = 0}, "ab"), "0 channels"},
        {"short fmt",
         std::string("RIFF\x10\x00\x00\x00WAVEfmt \x04\x00\x00\x00\x01\x00\x01\x00", 24),
         "format chunk too short at byte 12"},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.label);
        std::string error;
        // A refused file gives an empty optional and fills the error; both are checked, so a
        // refusal for the wrong reason fails too.
        EXPECT_FALSE(AudioClip::FromWav(c.bytes, "x", &error).has_value());
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

// Three 16-bit samples are 6 bytes, while the header declares 1000. The decode still succeeds with
// the 3 mono frames present, and the mismatch is reported through the separate warning string.
TEST(AudioClip, DataCutShortKeepsWhatIsThereAndWarns) {
    std::string error, warning;
    auto clip = AudioClip::FromWav(MakeWav({.declaredDataSize = 1000}, Pcm16({100, 200, 300})), "x",
                                   &error, &warning);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->FrameCount(), 3u);
    EXPECT_NE(warning.find("declares 1000 bytes"), std::string::npos) << warning;
}

// Gives a test its own asset root in the temp directory, with a Sound folder ready to be written
// to.
class AudioClipAsset : public ::testing::Test {
protected:
    void SetUp() override {
        // The name of a parameterized test contains a slash, as in
        // LoadsByPathWithoutExtension/Prefetched, so root can be a nested directory.
        // create_directories makes the missing parents.
        root = std::filesystem::temp_directory_path() /
               ("tbx_audio_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted run may have left, so that stale files cannot be loaded.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "Sound");
    }
    void TearDown() override { std::filesystem::remove_all(root); }
    // The temporary stream is closed at the end of the statement, so the file is complete when
    // Write returns. Binary mode keeps newline bytes in the samples from being translated. The
    // folder in rel must exist already.
    void Write(const std::string& rel, const std::string& bytes) {
        std::ofstream(root / rel, std::ios::binary) << bytes;
    }
    std::filesystem::path root;
};

// Each load is tried as it comes and after a prefetch started its decode on a worker.
class AudioClipLoad : public AudioClipAsset, public ::testing::WithParamInterface<bool> {
protected:
    std::shared_ptr<const AudioClip> Load(eng::AssetDatabase& db, const std::string& path) {
        if (GetParam()) {
            // Prefetch returns true when it has started a decode, so this helper suits paths that
            // have a file and are not loaded yet. EXPECT is used because ASSERT cannot return from
            // a function with a result.
            EXPECT_TRUE(eng::AssetTraits<AudioClip>::Prefetch(db, path)) << path;
        }
        return db.Load<AudioClip>(path);
    }
};

TEST_P(AudioClipLoad, LoadsByPathWithoutExtension) {
    // 441 samples at 44100 Hz last 0.01 s.
    Write("Sound/click.wav", MakeWav({.rate = 44100}, Pcm16(std::vector<std::int16_t>(441, 1000))));
    eng::AssetDatabase db(root);
    auto clip = Load(db, "Sound/click");
    ASSERT_TRUE(clip);
    EXPECT_NEAR(clip->Length(), 0.01, 1e-9);
    EXPECT_NEAR(clip->samples[7], 1000.0f / 32768.0f, 1e-6f);
    EXPECT_EQ(clip->name, "Sound/click");
    // Comparing pointers shows that a second load shares the first clip instead of decoding again.
    EXPECT_EQ(db.Load<AudioClip>("Sound/click"), clip);
    EXPECT_EQ(db.Load<AudioClip>("Sound/none"), nullptr);
    // Loaded, or without a file: nothing to read ahead.
    EXPECT_FALSE(eng::AssetTraits<AudioClip>::Prefetch(db, "Sound/click"));
    EXPECT_FALSE(eng::AssetTraits<AudioClip>::Prefetch(db, "Sound/none"));
}

TEST_P(AudioClipLoad, BrokenFileIsLoggedWithItsFileAndGivesNothing) {
    eng::LogCapture capture;
    // The RIFF and WAVE tags are right, but the four bytes after them are too few for a chunk
    // header of 8 bytes. The walk therefore ends without a format chunk, which is a different
    // fault from data that comes before the format.
    Write("Sound/bad.wav", "RIFF????WAVEjunk");
    eng::AssetDatabase db(root);
    EXPECT_EQ(Load(db, "Sound/bad"), nullptr);
    EXPECT_TRUE(capture.Contains(eng::LogLevel::Error, "bad.wav"));
    EXPECT_TRUE(capture.Contains(eng::LogLevel::Error, "no format chunk"));
}

TEST_P(AudioClipLoad, FileRewrittenAfterThePrefetchLoadsAsItIsNow) {
    // Both versions have 80 samples and so the same file size; they differ in level alone.
    const auto wav = [](std::int16_t level) {
        return MakeWav({.rate = 8000}, Pcm16(std::vector<std::int16_t>(80, level)));
    };
    Write("Sound/tone.wav", wav(100));
    eng::AssetDatabase db(root);
    // Prefetches directly instead of through Load, because the rewrite has to fall between the
    // prefetch and the load.
    if (GetParam()) {
        ASSERT_TRUE(eng::AssetTraits<AudioClip>::Prefetch(db, "Sound/tone"));
    }
    Write("Sound/tone.wav", wav(-2000));
    const auto file = root / "Sound/tone.wav";
    // Two writes in quick succession can get the same timestamp on a coarse file clock. Moving the
    // time on by 2 s makes the rewrite visible to a comparison of write times.
    std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) + std::chrono::seconds(2));
    const auto clip = db.Load<AudioClip>("Sound/tone");
    ASSERT_TRUE(clip);
    EXPECT_NEAR(clip->samples[0], -2000.0f / 32768.0f, 1e-6f);
}

// Bool() yields false and true; the lambda turns them into readable suffixes for the test names.
INSTANTIATE_TEST_SUITE_P(AsItComesAndPrefetched, AudioClipLoad, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Prefetched" : "AsItComes"; });

}  // namespace
