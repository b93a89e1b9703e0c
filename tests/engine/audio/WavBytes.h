// Builds WAV files in memory for the audio tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace audio_test {

// RIFF numbers are little-endian, so the low byte goes first whatever the byte order of the host.
inline void Put16(std::string& s, std::uint16_t v) {
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>(v >> 8));
}
inline void Put32(std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Tests fill this with designated initializers, which must follow the order of declaration; moving
// a field can break their build. The defaults describe a 48 kHz mono 16-bit PCM file.
struct WavSpec {
    std::uint16_t format = 1;  // 1 PCM, 3 float, 0xFFFE extensible
    std::uint16_t channels = 1;
    std::uint32_t rate = 48000;
    std::uint16_t bits = 16;
    std::uint16_t subFormat = 1;            // for extensible
    // Inserted as it stands, so the string must bring its own id, size and pad byte.
    std::string extraChunkBeforeData = {};  // raw chunk bytes
    bool omitFormat = false;
    bool omitData = false;
    // Signed and 64 bits wide, so that -1 can mean unset while the full 32-bit range stays
    // available.
    std::int64_t declaredDataSize = -1;  // -1: the real size
};

// Writes the format chunk, the extra chunk and the data chunk in that order. Values are not
// checked, so a spec can describe a broken file.
inline std::string MakeWav(const WavSpec& spec, const std::string& data) {
    std::string body = "WAVE";
    if (!spec.omitFormat) {
        const bool ext = spec.format == 0xFFFE;
        body += "fmt ";
        // The extensible form adds a 2-byte size field and 22 bytes to the basic 16.
        Put32(body, ext ? 40 : 16);
        Put16(body, spec.format);
        Put16(body, spec.channels);
        Put32(body, spec.rate);
        // Bytes per frame: 2 channels * 16 bits / 8 = 4.
        const std::uint16_t align = static_cast<std::uint16_t>(spec.channels * spec.bits / 8);
        Put32(body, spec.rate * align);
        Put16(body, align);
        Put16(body, spec.bits);
        if (ext) {
            Put16(body, 22);
            Put16(body, spec.bits);
            Put32(body, 0);
            Put16(body, spec.subFormat);
            // The sub-format takes 16 bytes: the code above and these 14. The length is explicit
            // because the literal starts with a zero byte.
            body += std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
        }
    }
    body += spec.extraChunkBeforeData;
    if (!spec.omitData) {
        body += "data";
        Put32(body, spec.declaredDataSize >= 0 ? static_cast<std::uint32_t>(spec.declaredDataSize)
                                               : static_cast<std::uint32_t>(data.size()));
        body += data;
    }
    std::string file = "RIFF";
    // Counts what follows this field, the WAVE tag included.
    Put32(file, static_cast<std::uint32_t>(body.size()));
    return file + body;
}

inline std::string Pcm16(const std::vector<std::int16_t>& samples) {
    std::string s;
    // The cast keeps the two's complement bits: -32768 becomes 0x8000, written as 00 80.
    for (auto v : samples) Put16(s, static_cast<std::uint16_t>(v));
    return s;
}

}  // namespace audio_test
