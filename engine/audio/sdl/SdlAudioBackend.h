// The SDL audio device backend: opens the default output device (float stereo) and mixes in
// SDL's audio callback. Only this file pair talks to SDL's audio API.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioMixer.h"

namespace eng {

class SdlAudioBackend final : public AudioBackend {
public:
    // Opens the device, paused; nullptr with the reason in `error` when there is none. Safe on a
    // thread other than the main one while nothing else initialises SDL subsystems. `mixer` must
    // outlive the backend (the callback reads it until the device closes).
    static std::unique_ptr<SdlAudioBackend> Open(AudioMixer& mixer, std::string* error);
    ~SdlAudioBackend() override;

    // Starts pulling from the mixer.
    void Start();
    // Frees what SDL keeps for the calling thread (its last error text); for a thread SDL did not
    // create, before it ends.
    static void ReleaseThreadState();

    std::string_view Name() const override { return "sdl"; }
    int SampleRate() const override { return rate_; }
    bool PullsByItself() const override { return true; }

private:
    SdlAudioBackend(unsigned device, int rate) : device_(device), rate_(rate) {}
    unsigned device_;
    int rate_;
};

}  // namespace eng
