/*
 * Keeps linked GL programs on disk as driver binaries, so that a later run can skip compiling
 * them. Each file is named by a hash of the driver identity and the shader source, and holds a
 * header followed by the binary. Load checks the file step by step before giving it to the driver,
 * and returns 0 whenever the caller has to compile; Save then writes the compiled program under
 * the same name and trims the directory. Supported, DriverIdentity, Load and Save call GL, so they
 * need a current context.
 */
#include "engine/render/gl/GlProgramCache.h"

#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"

namespace eng::gl {
namespace {

// The starting hash is a parameter so that a hash can be carried on over a second piece of text,
// as KeyHash does. Reading bytes as unsigned char keeps values above 127 from being sign-extended
// into the upper bits.
std::uint64_t Fnv1a(std::string_view bytes, std::uint64_t hash = 14695981039346656037ull) {
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

// Appends the value's bytes in the machine's own order; Take reads them back the same way, so the
// two must change together.
template <typename T>
void Put(std::string& out, T value) {
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// Copies instead of casting the pointer, because the offset need not be aligned for T. There is no
// bounds check: the caller must know that the bytes reach past `at` by the size of T.
template <typename T>
T Take(std::string_view bytes, std::size_t at) {
    T value{};
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

std::string GlText(GLenum name) {
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    // glGetString returns null on an error, and a std::string must not be built from null.
    return text ? text : "?";
}

// Only logs; the caller still has to return 0. The file stays until a Save for the same source
// replaces it or it is trimmed.
void Refuse(const std::filesystem::path& file, std::string_view why) {
    Log::Warning("GlProgramCache: " + file.string() + ": " + std::string(why) +
                 "; the program is compiled afresh");
}

}  // namespace

bool GlProgramCache::Supported() {
    const bool es = !epoxy_is_desktop_gl();
    const int version = epoxy_gl_version();
    if (!(es ? version >= 30
             : version >= 41 || epoxy_has_gl_extension("GL_ARB_get_program_binary")))
        return false;
    // A driver can offer the calls and yet report no binary format, in which case nothing could be
    // stored.
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    return formats > 0;
}

// The version strings are part of the identity, so a driver update that changes them leads to new
// file names.
std::string GlProgramCache::DriverIdentity() {
    return GlText(GL_VENDOR) + "\n" + GlText(GL_RENDERER) + "\n" + GlText(GL_VERSION) + "\n" +
           GlText(GL_SHADING_LANGUAGE_VERSION);
}

std::uint64_t GlProgramCache::Checksum(std::string_view bytes) {
    return Fnv1a(bytes);
}

GlProgramCache::GlProgramCache(std::filesystem::path dir, std::string driverIdentity)
    : dir_(std::move(dir)), driverIdentity_(std::move(driverIdentity)) {}

std::uint64_t GlProgramCache::KeyHash(std::string_view source) const {
    // Equals the hash of the identity, the blank line and the source joined, without copying the
    // source.
    return Fnv1a(source, Fnv1a(driverIdentity_ + "\n\n"));
}

std::filesystem::path GlProgramCache::FileFor(std::string_view source) const {
    // Sixteen hex digits and the terminating zero; a hash of 255 becomes 00000000000000ff.
    char name[17];
    std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(KeyHash(source)));
    return dir_ / (std::string(name) + std::string(kExtension));
}

// The caller owns the program returned. Sources that were never saved return 0 silently, as that
// is the usual first start.
GLuint GlProgramCache::Load(std::string_view source) {
    const std::filesystem::path file = FileFor(source);
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return 0;
    // Checked before reading, so that an oversized file is never brought into memory. If the size
    // cannot be had, the read below gets to report the reason.
    if (const std::uintmax_t size = std::filesystem::file_size(file, ec);
        !ec && size > kMaxFileBytes) {
        Refuse(file, std::to_string(size) + " bytes, far more than a program");
        return 0;
    }
    std::string why;
    const std::optional<std::string> bytes = ReadFileBytes(file, &why);
    if (!bytes) {
        Refuse(file, why);
        return 0;
    }
    const std::string_view all(*bytes);
    // The length test must come first: it keeps every Take below, and the substr for the payload,
    // within the bytes.
    if (all.size() < kHeaderBytes || all.substr(0, kMagic.size()) != kMagic) {
        Refuse(file, "not a program file (" + std::to_string(all.size()) + " bytes, no header)");
        return 0;
    }
    const auto key = Take<std::uint64_t>(all, kKeyAt);
    const auto format = Take<std::uint32_t>(all, kFormatAt);
    const auto length = Take<std::uint32_t>(all, kLengthAt);
    const auto checksum = Take<std::uint64_t>(all, kChecksumAt);
    const std::string_view payload = all.substr(kHeaderBytes);
    // The name already carries this hash, but a file may have been copied or renamed.
    if (key != KeyHash(source)) {
        Refuse(file, "filed for another program or driver");
        return 0;
    }
    // Catches a file cut short or with bytes added; the checksum then catches changed bytes of the
    // right length.
    if (payload.size() != length) {
        Refuse(file, "the header says " + std::to_string(length) +
                         " bytes of program, the file holds " + std::to_string(payload.size()));
        return 0;
    }
    if (Checksum(payload) != checksum) {
        Refuse(file, "the program's bytes do not match their checksum");
        return 0;
    }
    const GLuint program = glCreateProgram();
    glProgramBinary(program, format, payload.data(), static_cast<GLsizei>(payload.size()));
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    // A refused binary shows up as a failed link. The program object exists all the same and has
    // to be deleted.
    if (linked != GL_TRUE) {
        glDeleteProgram(program);
        // Drivers refuse binaries of another build of themselves: an update, not damage.
        Log::Info("GlProgramCache: " + file.string() +
                  ": the driver no longer takes it; the program is compiled afresh");
        return 0;
    }
    return program;
}

void GlProgramCache::Save(std::string_view source, GLuint program) {
    GLint length = 0;
    // The program must be linked already; a length of zero means that there is no binary to store.
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0) return;
    std::string binary(static_cast<std::size_t>(length), '\0');
    GLenum format = 0;
    GLsizei written = 0;
    glGetProgramBinary(program, length, &written, &format, binary.data());
    if (written <= 0) return;
    // The driver may write less than it announced, and Load demands that the stored length match
    // the payload exactly.
    binary.resize(static_cast<std::size_t>(written));

    std::string bytes(kMagic);
    // Order and widths must match the offsets Load reads from: 8 bytes of key, 4 of format, 4 of
    // length and 8 of checksum after the magic.
    Put(bytes, KeyHash(source));
    Put(bytes, static_cast<std::uint32_t>(format));
    Put(bytes, static_cast<std::uint32_t>(binary.size()));
    Put(bytes, Checksum(binary));
    bytes += binary;

    const std::filesystem::path file = FileFor(source);
    // Written aside and renamed over, so another run reading the file sees the old one or the new.
    const std::filesystem::path temporary = file.string() + ".part" + std::to_string(::getpid());
    std::error_code ec;
    std::filesystem::create_directories(dir_, ec);
    bool ok = !ec;
    if (ok) {
        // The inner scope closes the file before the rename, and the flush brings out write
        // errors, such as a full disk, while they can still stop it.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        ok = out && out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) &&
             out.flush();
    }
    if (ok) {
        std::filesystem::rename(temporary, file, ec);
        ok = !ec;
    }
    if (!ok) {
        // Clears away a partial file; the error code keeps a missing one from throwing. The
        // warning appears once per cache object, however many programs fail to save.
        std::filesystem::remove(temporary, ec);
        if (!warnedUnwritable_)
            Log::Warning("GlProgramCache: cannot write " + file.string() +
                         "; shaders are compiled at every start");
        warnedUnwritable_ = true;
        return;
    }
    LetOldFilesGo();
}

// Keeps the kMaxFiles most recently written files. Age is the time of writing, which a Load does
// not renew.
void GlProgramCache::LetOldFilesGo() {
    struct Entry {
        std::filesystem::file_time_type written;
        std::filesystem::path path;
    };
    std::vector<Entry> files;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dir_, ec), end; !ec && it != end;
         it.increment(ec)) {
        // Temporary files end in .part and a process id, so the extension test passes over them,
        // including those another run is still writing.
        if (it->path().extension() != kExtension || !it->is_regular_file(ec)) continue;
        files.push_back({it->last_write_time(ec), it->path()});
    }
    if (files.size() <= kMaxFiles) return;
    std::sort(files.begin(), files.end(),
              [](const Entry& a, const Entry& b) { return a.written > b.written; });
    // With the newest first, everything from index kMaxFiles on is surplus. A file that cannot be
    // removed is passed over.
    for (std::size_t i = kMaxFiles; i < files.size(); ++i)
        std::filesystem::remove(files[i].path, ec);
}

}  // namespace eng::gl
