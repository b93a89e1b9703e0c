// Linked programs kept between runs: a renderer built over a filled cache draws what a compiled
// one draws; damaged, foreign and refused files are named and replaced; the folder stays bounded.
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "OffscreenGl.h"
#include "engine/core/Log.h"
#include "engine/render/Primitives.h"
#include "engine/render/gl/GlProgramCache.h"
#include "engine/render/gl/GlShader.h"

namespace {

using namespace eng;
namespace fs = std::filesystem;
using tbxtest::OffscreenGl;

// The tests run small programs or a whole renderer over a cache folder of their own, then judge
// the result by what the shader or renderer says of its source and by the files left on disk.
// BuildThrough is the shared step: the first build for a given text misses and files the program,
// and the next one finds it. Because of that the order of builds matters, and a test can tamper
// with a file between two of them through ReadAll and WriteAll. LogCapture then shows which
// complaint the tampering caused.
constexpr const char* kVertex =
    "\nlayout(location = 0) in vec3 aPosition;\nvoid main() { gl_Position = vec4(aPosition, 1.0); "
    "}\n";
// uColor feeds the output, so the linker keeps it active and BuildThrough can ask for its
// location; an unused uniform may be dropped and answer -1.
constexpr const char* kFragment =
    "\nuniform vec4 uColor;\nout vec4 fragColor;\nvoid main() { fragColor = uColor; }\n";

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    // The default-made second iterator marks the end of the stream. A file that cannot be opened
    // gives an empty string, which the callers catch with their size and empty checks.
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteAll(const fs::path& file, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are written out before
    // the next build reads the file. Truncating matters for the torn cases, which must not keep
    // the old tail.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

class GlProgramCacheTest : public OffscreenGl {
protected:
    void SetUp() override {
        OffscreenGl::SetUp();
        // A skip in the base SetUp only returns from that function, so it has to be asked for here
        // before anything touches GL.
        if (IsSkipped()) return;
        if (!gl::GlProgramCache::Supported())
            GTEST_SKIP() << "the driver hands out no program binaries";
        // The process id keeps test processes that run side by side out of each other's folder.
        // Tests within one process share the path, so it is emptied both before and after each.
        dir_ = fs::temp_directory_path() / ("tbx_program_cache_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    gl::GlProgramCache Cache() const {
        return gl::GlProgramCache(dir_, gl::GlProgramCache::DriverIdentity());
    }

    // Builds the small test program through `cache`; whether it came from the cache.
    static bool BuildThrough(gl::GlProgramCache& cache, gl::GlShader& shader,
                             std::string_view defines = {}) {
        // Equal texts, dialect and defines must lead to the same file, and a changed define to
        // another one; the damaged-file test gets its second program that way.
        shader.Start("test", {kVertex, "test.vert", 1}, {kFragment, "test.frag", 1},
                     gl::GlslDialect::Desktop330, defines, &cache);
        std::string error;
        // Finish has to come before the uniform and the cache are asked about, and it is the call
        // that reports a failure.
        EXPECT_TRUE(shader.Finish(&error)) << error;
        // Checked on both paths: a program restored from its binary must know its uniforms just as
        // a freshly linked one does.
        EXPECT_GE(shader.Uniform("uColor"), 0);
        return shader.FromCache();
    }

    // The program files in the cache's folder.
    std::vector<fs::path> ProgramFiles() const {
        std::vector<fs::path> files;
        // The iterator throws when the folder does not exist, so something must have been filed
        // first. The order of entries is unspecified, so front() names a known file only while
        // there is just one.
        for (const auto& entry : fs::directory_iterator(dir_))
            if (entry.path().extension() == gl::GlProgramCache::kExtension)
                files.push_back(entry.path());
        return files;
    }

    fs::path dir_;
};

TEST_F(GlProgramCacheTest, ARendererOverAFilledCacheDrawsWhatACompiledOneDraws) {
    std::string error;
    // The folder is still empty, so none of the four programs can come from it. Building this
    // renderer first is what fills it for the second.
    auto compiled = gl::GlRenderer::Create(&error, std::nullopt, dir_);
    ASSERT_TRUE(compiled) << error;
    EXPECT_NE(compiled->Description().find("0 of 4 programs from"), std::string::npos)
        << compiled->Description();
    auto cached = gl::GlRenderer::Create(&error, std::nullopt, dir_);
    ASSERT_TRUE(cached) << error;
    EXPECT_NE(cached->Description().find("4 of 4 programs from"), std::string::npos)
        << cached->Description();

    // Lit, shadowed and textured-by-white meshes, a transparent one and a UI quad: every program.
    RenderFrame f;
    f.size = {96, 96};
    f.camera = LookAt({0, 3, -3}, {0, 0, 0}, 50.0f, f.size);
    f.light.shadows = true;
    f.light.direction = glm::normalize(glm::vec3(0.3f, -1, 0.2f));
    auto material = [](glm::vec4 c, BlendMode blend) {
        auto m = std::make_shared<Material>();
        m->SetColor("_Color", c);
        m->blend = blend;
        return std::shared_ptr<const Material>(m);
    };
    // The quad stands in the x-y plane. Turning it 90 degrees about x carries (0, 0, -1) to (0, 1,
    // 0), so the side seen from -z ends up facing the light from above.
    f.meshes.push_back({std::make_shared<const Mesh>(Primitives::Quad({5, 5})),
                        material({1, 1, 1, 1}, BlendMode::Opaque),
                        glm::rotate(glm::mat4(1), glm::radians(90.0f), {1, 0, 0})});
    f.meshes.push_back({std::make_shared<const Mesh>(Primitives::Box({0.8f, 0.8f, 0.8f})),
                        material({0.9f, 0.2f, 0.1f, 1}, BlendMode::Opaque),
                        glm::translate(glm::mat4(1), {0, 0.6f, 0})});
    f.meshes.push_back({std::make_shared<const Mesh>(Primitives::Quad({1, 1})),
                        material({0.1f, 0.3f, 1, 0.5f}, BlendMode::Transparent),
                        glm::translate(glm::mat4(1), {0.5f, 1.2f, -0.8f})});
    f.ui.BeginCanvas(1);
    f.ui.AddRect({8, 8}, {40, 24}, {0.2f, 0.9f, 0.3f, 1});
    const Texture a = Draw(f, *compiled);
    const Texture b = Draw(f, *cached);
    ASSERT_EQ(a.Width(), b.Width());
    ASSERT_EQ(a.Height(), b.Height());
    // Same driver and same sources, so the pictures must agree to the last bit and no tolerance is
    // given.
    EXPECT_EQ(a.Pixels(), b.Pixels());
    // Guards against two equally empty pictures passing the comparison; (20, 16) lies inside the
    // rectangle from (8, 8) to (40, 24).
    EXPECT_GT(At(a, 20, 16).g, 200) << "the UI quad is drawn";
}

TEST_F(GlProgramCacheTest, DamagedOrForeignFilesAreNamedAndReplaced) {
    gl::GlProgramCache cache = Cache();
    gl::GlShader first;
    EXPECT_FALSE(BuildThrough(cache, first));
    ASSERT_EQ(ProgramFiles().size(), 1u);
    const fs::path file = ProgramFiles().front();
    const std::string good = ReadAll(file);
    // The cases below cut 5 bytes off the end and flip the seventh from the end. At least 17 bytes
    // after the header make sure both land in the program.
    ASSERT_GT(good.size(), gl::GlProgramCache::kHeaderBytes + 16);
    gl::GlShader other;
    EXPECT_FALSE(BuildThrough(cache, other, "#define OTHER 1\n"));
    std::string foreign;
    for (const fs::path& f : ProgramFiles())
        if (f != file) foreign = ReadAll(f);
    // An empty text here would silently turn the foreign case into a repeat of the empty one.
    ASSERT_FALSE(foreign.empty());

    std::string flipped = good;
    // XOR with a nonzero value changes the byte whatever it held. The length stays right, so only
    // the checksum can notice.
    flipped[flipped.size() - 7] ^= 0x5a;
    std::string garbage = good.substr(0, gl::GlProgramCache::kHeaderBytes);
    const std::string noise(good.size() - gl::GlProgramCache::kHeaderBytes, '\x11');
    garbage += noise;
    // A header that matches its noise: only the driver can tell.
    const std::uint64_t checksum = gl::GlProgramCache::Checksum(noise);
    // With the old header, the old length and a checksum that fits, the file passes the cache's
    // own checks and reaches the driver. Copying bytewise works at any alignment of the offset.
    std::memcpy(garbage.data() + gl::GlProgramCache::kChecksumAt, &checksum, sizeof checksum);

    const struct {
        const char* what;
        std::string bytes;
        LogLevel level;
        const char* said;
        std::uintmax_t size = 0;  // grown to this (sparse) when set
    } cases[] = {
        {"empty", "", LogLevel::Warning, "no header"},
        {"torn in the header", good.substr(0, 12), LogLevel::Warning, "no header"},
        {"torn in the program", good.substr(0, good.size() - 5), LogLevel::Warning,
         "the header says"},
        {"a byte flipped", flipped, LogLevel::Warning, "checksum"},
        {"another program's file", foreign, LogLevel::Warning, "another program"},
        {"bytes the driver does not take", garbage, LogLevel::Info, "no longer takes it"},
        {"far larger than a program (not read)", "", LogLevel::Warning, "far more than a program",
         gl::GlProgramCache::kMaxFileBytes + 1},
    };
    // Each round leaves a good file behind, since the last build must come from the cache, so the
    // cases do not depend on one another.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteAll(file, c.bytes);
        // Growing the file only sets its length, here one byte over the limit, without writing
        // that much data.
        if (c.size > 0) fs::resize_file(file, c.size);
        // Made anew in each round, so a message from an earlier case cannot satisfy this one.
        LogCapture log;
        gl::GlShader shader;
        EXPECT_FALSE(BuildThrough(cache, shader));
        EXPECT_TRUE(log.Contains(c.level, file.string())) << "the file is named";
        EXPECT_TRUE(log.Contains(c.level, c.said));
        gl::GlShader again;
        EXPECT_TRUE(BuildThrough(cache, again)) << "the file was filed afresh";
    }
}

TEST_F(GlProgramCacheTest, AFolderThatCannotBeWrittenIsSaidOnceAndTheGameCompiles) {
    fs::create_directories(dir_);
    // A plain file as a parent makes creating the folder fail even for a user whom permission bits
    // would not stop.
    WriteAll(dir_ / "in-the-way", "a file where the folder would go");
    gl::GlProgramCache cache(dir_ / "in-the-way" / "programs",
                             gl::GlProgramCache::DriverIdentity());
    LogCapture log;
    for (const char* defines : {"", "#define OTHER 1\n"}) {
        gl::GlShader shader;
        EXPECT_FALSE(BuildThrough(cache, shader, defines));
    }
    // Two different programs fail to be stored, yet the count must stay at one.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "cannot write"));
}

TEST_F(GlProgramCacheTest, KeysFollowTheSourcesAndTheDriver) {
    const gl::GlProgramCache here(dir_, "vendor\nrenderer\n1.0");
    const gl::GlProgramCache updated(dir_, "vendor\nrenderer\n1.1");
    EXPECT_EQ(here.FileFor("source"), here.FileFor("source"));
    EXPECT_NE(here.FileFor("source"), here.FileFor("source "));
    // The driver's identity is part of the key, so after an update the old driver's files are not
    // even looked up.
    EXPECT_NE(here.FileFor("source"), updated.FileFor("source"));
}

TEST_F(GlProgramCacheTest, OnlyTheNewestFilesAreKept) {
    fs::create_directories(dir_);
    // Stale files are dated a minute apart from a day ago, stale0 being the oldest. This holds
    // while their number stays below 1440, the minutes in a day; beyond that they would be newer
    // than the program filed below.
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(24);
    for (std::size_t i = 0; i < gl::GlProgramCache::kMaxFiles + 8; ++i) {
        const fs::path stale =
            dir_ / ("stale" + std::to_string(i) + std::string(gl::GlProgramCache::kExtension));
        WriteAll(stale, "old");
        // Has to follow the write, which sets the time to now.
        fs::last_write_time(stale, old + std::chrono::minutes(i));
    }
    WriteAll(dir_ / "notes.txt", "not the cache's");
    gl::GlProgramCache cache = Cache();
    gl::GlShader shader;
    EXPECT_FALSE(BuildThrough(cache, shader));
    const std::vector<fs::path> kept = ProgramFiles();
    // With the new program there are kMaxFiles + 9 files, so nine must go, stale0 to stale8, and
    // no more than that.
    EXPECT_EQ(kept.size(), gl::GlProgramCache::kMaxFiles);
    EXPECT_TRUE(std::any_of(kept.begin(), kept.end(), [](const fs::path& f) {
        return !f.filename().string().starts_with("stale");
    })) << "the program just filed stays";
    EXPECT_FALSE(fs::exists(dir_ / ("stale0" + std::string(gl::GlProgramCache::kExtension))))
        << "the oldest goes";
    // Has another extension, so trimming must leave it alone although it lies in the same folder.
    EXPECT_TRUE(fs::exists(dir_ / "notes.txt"));
}

}  // namespace
