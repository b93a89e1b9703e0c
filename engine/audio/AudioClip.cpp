// RIFF/WAVE reading: chunks are walked by their sizes (padded to even), unknown chunks skipped.
#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <cstring>

#include "engine/core/FilePrefetches.h"
#include "engine/core/Log.h"

namespace eng {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
// With this code the format field does not tell the sample type; FromWav then takes the real code
// from the sub-format further into the chunk.
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// Little-endian read with no bounds check: the caller must know that at + 4 bytes exist. Going
// through unsigned char keeps bytes above 127 from being sign-extended where char is signed.
std::uint32_t U32(std::string_view b, std::size_t at) {
    const auto* p = reinterpret_cast<const unsigned char*>(b.data() + at);
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// As U32, for two bytes: FE FF reads as 0xFFFE. The caller checks the range here too.
std::uint16_t U16(std::string_view b, std::size_t at) {
    const auto* p = reinterpret_cast<const unsigned char*>(b.data() + at);
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// Turns one little-endian sample into a float between -1 and 1. p must have bits / 8 readable
// bytes, and isFloat implies 32 bits; FromWav checks both before calling, so the final return of
// silence is not reached from there.
float Sample(const unsigned char* p, int bits, bool isFloat) {
    if (isFloat) {
        float f;
        std::uint32_t u =
            static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
            (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
        // The bits are copied because reading an integer through a float pointer would be
        // undefined behaviour.
        std::memcpy(&f, &u, sizeof f);
        // NaN is the one value unequal to itself and becomes silence; anything outside the range,
        // infinities included, is clamped.
        return f != f ? 0.0f : (f > 1.0f ? 1.0f : (f < -1.0f ? -1.0f : f));
    }
    switch (bits) {
        case 8:
            // 8-bit WAV samples are unsigned with silence at 128: 0 gives -1, 128 gives 0 and 255
            // gives about 0.992.
            return (static_cast<float>(p[0]) - 128.0f) / 128.0f;
        case 16:
            return static_cast<float>(static_cast<std::int16_t>(p[0] | (p[1] << 8))) / 32768.0f;
        case 24: {
            std::int32_t v = p[0] | (p[1] << 8) | (p[2] << 16);
            // Sign extension by hand, as there is no 24-bit integer type. Bytes 00 00 80 give
            // 8388608, less 16777216 is -8388608, which scales to exactly -1.
            if (v & 0x800000) v -= 0x1000000;
            return static_cast<float>(v) / 8388608.0f;
        }
        case 32: {
            const std::uint32_t u =
                static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
            return static_cast<float>(static_cast<double>(static_cast<std::int32_t>(u)) /
                                      2147483648.0);
        }
    }
    return 0.0f;
}

// Sets the message only if the caller asked for one. FromWav ignores the result and returns
// nullopt itself.
bool Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

// A clip read and decoded, or why not; `readError` already names the file.
struct DecodedClip {
    std::optional<AudioClip> clip;
    // At most one of readError and error is set, and then clip is empty. warning comes only
    // together with a clip, for a file that is cut short.
    std::string readError, error, warning;
};

// Logs nothing and hands all messages back in the result, so it can serve as the prefetch job as
// well as the direct path in Load, which does the logging.
DecodedClip ReadAndDecode(const std::filesystem::path& file, std::string name) {
    DecodedClip d;
    if (const auto bytes = ReadFileBytes(file, &d.readError))
        d.clip = AudioClip::FromWav(*bytes, std::move(name), &d.error, &d.warning);
    return d;
}

// The one store shared by Prefetch, which starts jobs, and Load, which takes their results; it is
// created on first use.
FilePrefetches<DecodedClip>& Prefetches() {
    static FilePrefetches<DecodedClip> prefetches;
    return prefetches;
}

}  // namespace

std::optional<AudioClip> AudioClip::FromWav(std::string_view b, std::string name,
                                            std::string* error, std::string* warning) {
    // The length test must come first, since substr throws when its start lies past the end. The
    // RIFF size in bytes 4 to 7 is not consulted; the walk below goes by the real length of the
    // data.
    if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE") {
        Fail(error, "not a RIFF/WAVE file (bytes 0-11)");
        return std::nullopt;
    }
    bool haveFormat = false;
    std::uint16_t format = 0, channels = 0, bits = 0, blockAlign = 0;
    std::uint32_t rate = 0;
    std::size_t at = 12;
    // A chunk header takes 8 bytes, so this condition also covers the size read below. Fewer than
    // 8 stray bytes at the end are ignored.
    while (at + 8 <= b.size()) {
        const std::string_view id = b.substr(at, 4);
        const std::uint32_t size = U32(b, at + 4);
        const std::size_t body = at + 8;
        if (id == "fmt ") {
            // The declared size and the bytes really present are checked separately, because a
            // cut-off file can declare more than it holds.
            if (size < 16 || body + 16 > b.size()) {
                Fail(error, "format chunk too short at byte " + std::to_string(at));
                return std::nullopt;
            }
            format = U16(b, body);
            channels = U16(b, body + 2);
            rate = U32(b, body + 4);
            blockAlign = U16(b, body + 12);
            bits = U16(b, body + 14);
            if (format == kFormatExtensible) {
                if (size < 40 || body + 26 > b.size()) {
                    Fail(error, "extensible format chunk too short at byte " + std::to_string(at));
                    return std::nullopt;
                }
                // The sub-format GUID starts with the plain format code.
                format = U16(b, body + 24);
            }
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) {
                Fail(error, "data chunk before the format chunk at byte " + std::to_string(at));
                return std::nullopt;
            }
            const bool isFloat = format == kFormatFloat;
            if (format != kFormatPcm && !isFloat) {
                Fail(error, "unsupported sample format " + std::to_string(format) +
                                " (only PCM and 32-bit float) in the format chunk");
                return std::nullopt;
            }
            // Refusing zero channels also keeps the frame size below from becoming zero, which
            // would make the frame count a division by zero.
            if (channels == 0 || rate == 0 || rate > 384000) {
                Fail(error, "format chunk gives " + std::to_string(channels) + " channels at " +
                                std::to_string(rate) + " Hz");
                return std::nullopt;
            }
            if ((isFloat && bits != 32) ||
                (!isFloat && bits != 8 && bits != 16 && bits != 24 && bits != 32)) {
                Fail(error, "unsupported sample size of " + std::to_string(bits) + " bits");
                return std::nullopt;
            }
            const std::size_t bytesPerSample = bits / 8u;
            // The declared block size is used as the stride when it is at least the packed size,
            // so padding is stepped over. For 16-bit stereo the packed size is 4: a block size of
            // 6 is kept, while 0 or 2 is replaced by 4, so that no frame reads beyond its own
            // stride.
            const std::size_t frameBytes =
                blockAlign >= bytesPerSample * channels ? blockAlign : bytesPerSample * channels;
            std::size_t available = size;
            // With body at 44 in a file of 544 bytes, a declared 1000 is cut to 500. The
            // subtraction cannot wrap, as the loop condition ensures body is within the file.
            if (body + available > b.size()) {
                available = b.size() - body;
                if (warning) {
                    *warning = "data chunk at byte " + std::to_string(at) + " declares " +
                               std::to_string(size) + " bytes but the file ends after " +
                               std::to_string(available) + "; playing what is there";
                }
            }
            AudioClip clip;
            clip.name = std::move(name);
            clip.sampleRate = static_cast<int>(rate);
            // Clips are mono or stereo. Of a file with more channels the first two are kept, and
            // the stride skips the rest of each frame.
            clip.channels = channels >= 2 ? 2 : 1;
            // Division rounds down, so an incomplete last frame is dropped: 10 bytes at 4 per
            // frame give 2 frames.
            const std::size_t frames = available / frameBytes;
            clip.samples.reserve(frames * static_cast<std::size_t>(clip.channels));
            const auto* base = reinterpret_cast<const unsigned char*>(b.data() + body);
            for (std::size_t f = 0; f < frames; ++f) {
                const unsigned char* frame = base + f * frameBytes;
                for (int c = 0; c < clip.channels; ++c)
                    clip.samples.push_back(Sample(
                        frame + static_cast<std::size_t>(c) * bytesPerSample, bits, isFloat));
            }
            return clip;
        }
        // Odd-sized chunks are followed by a pad byte that their size does not count: with body at
        // 44 and size 5, the next header is at 50.
        at = body + size + (size & 1u);
        if (at < body) break;  // size overflowed
    }
    Fail(error, haveFormat ? "no data chunk" : "no format chunk");
    return std::nullopt;
}

std::shared_ptr<const AudioClip> AssetTraits<AudioClip>::Load(const AssetSource& source) {
    // A prefetched result is used if there is one for this file; otherwise the same work is done
    // here, so both ways end in the same checks and messages.
    std::optional<DecodedClip> d = Prefetches().Take(source.file);
    if (!d) d = ReadAndDecode(source.file, source.path);
    // Tested before the missing clip, because a failed read leaves error empty and its own message
    // already names the file.
    if (!d->readError.empty()) {
        Log::Error(d->readError);
        return nullptr;
    }
    if (!d->clip) {
        Log::Error("sound " + source.file.string() + ": " + d->error);
        return nullptr;
    }
    if (!d->warning.empty()) Log::Warning("sound " + source.file.string() + ": " + d->warning);
    return std::make_shared<const AudioClip>(std::move(*d->clip));
}

bool AssetTraits<AudioClip>::Prefetch(const AssetDatabase& database, std::string_view path) {
    // A cached clip is returned by the database without calling Load, so nothing would ever take
    // the prefetched result.
    if (database.IsLoaded<AudioClip>(path)) return false;
    const std::filesystem::path file = database.Resolve<AudioClip>(path);
    if (file.empty()) return false;
    // The job owns copies of the file and the name, since path is only a view and may be gone when
    // the job runs. The key is the resolved file, the same one the database passes to Load as
    // source.file.
    Prefetches().Start(file, [file, name = std::string(path)] { return ReadAndDecode(file, name); });
    return true;
}

}  // namespace eng
