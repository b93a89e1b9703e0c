// Linked GL programs kept on disk between runs (glGetProgramBinary), so a start on a known
// driver skips compiling and linking GLSL: on Mesa the first program built pays some 8 ms of the
// compiler's one-time set-up, and phone drivers take far longer per program. A program is filed
// under a hash of the driver's identity and its whole source; each file carries that hash and a
// checksum of the driver's bytes, so a torn, foreign or stale file is refused with a warning and
// the program compiled and filed afresh. Main thread only, with the context current.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include <epoxy/gl.h>

namespace eng::gl {

class GlProgramCache {
public:
    // File layout: magic, key hash (u64), binary format (u32), length (u32), checksum (u64), the
    // driver's bytes; integers in the machine's order, the cache being the machine's own.
    static constexpr std::string_view kMagic{"TBXPROG1", 8};
    static constexpr std::size_t kKeyAt = 8, kFormatAt = 16, kLengthAt = 20, kChecksumAt = 24;
    static constexpr std::size_t kHeaderBytes = kChecksumAt + 8;
    static constexpr std::string_view kExtension = ".glprog";
    // Programs filed under other drivers or older sources are let go beyond this many files.
    static constexpr std::size_t kMaxFiles = 32;
    // A linked program is tens of kilobytes; a file far larger is not read at all.
    static constexpr std::uintmax_t kMaxFileBytes = 8u << 20;

    // Whether the current context can hand programs out at all (WebGL 2 cannot).
    static bool Supported();
    // The current context's vendor, renderer and version: part of every key.
    static std::string DriverIdentity();
    // The checksum a file carries of the driver's bytes (64-bit FNV-1a).
    static std::uint64_t Checksum(std::string_view bytes);

    // `dir` is made when the first program is filed.
    GlProgramCache(std::filesystem::path dir, std::string driverIdentity);

    // A linked program from the file filed under `source`, or 0 (none, or refused with a warning
    // naming the file).
    GLuint Load(std::string_view source);
    // Files `program`'s binary under `source`, replacing what was there; a folder that cannot be
    // written is warned about once and the game goes on compiling.
    void Save(std::string_view source, GLuint program);

    std::filesystem::path FileFor(std::string_view source) const;
    const std::filesystem::path& Dir() const { return dir_; }

private:
    std::uint64_t KeyHash(std::string_view source) const;
    void LetOldFilesGo();

    std::filesystem::path dir_;
    std::string driverIdentity_;
    bool warnedUnwritable_ = false;
};

}  // namespace eng::gl
