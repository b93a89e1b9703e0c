// A decoded sound: float samples at the clip's own rate, mono or stereo, decoded from WAV (PCM 8,
// 16, 24, 32 bit, float 32, plain or extensible). Loaded by the asset database ("Sound/click").
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetDatabase.h"

namespace eng {

struct AudioClip {
    std::string name;
    int sampleRate = 0;
    int channels = 0;            // 1 or 2; files with more keep their first two
    std::vector<float> samples;  // interleaved, -1..1

    std::size_t FrameCount() const {
        return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0;
    }
    // Length in seconds.
    double Length() const {
        return sampleRate > 0 ? static_cast<double>(FrameCount()) / sampleRate : 0.0;
    }

    // Decodes a WAV file's bytes. On failure returns nullopt and sets `error` to what is wrong
    // and at which byte. A data chunk cut short by the end of the file keeps what is there and
    // says so in `warning`.
    static std::optional<AudioClip> FromWav(std::string_view bytes, std::string name,
                                            std::string* error, std::string* warning = nullptr);
};

template <>
struct AssetTraits<AudioClip> {
    static std::vector<std::string> Extensions() { return {".wav"}; }
    // Logs the file and the fault, and returns nullptr, for a file that is not a usable WAV.
    // Takes the decode a Prefetch of the same file started, waiting for it.
    static std::shared_ptr<const AudioClip> Load(const AssetSource& source);
    // Starts reading and decoding the sound at `path` ("Sound/bgm") on a worker, for a long sound
    // the first frames would otherwise decode in the middle of them; its Load takes the result.
    // False when it is loaded already or has no file (its Load reports that).
    static bool Prefetch(const AssetDatabase& database, std::string_view path);
};

}  // namespace eng
