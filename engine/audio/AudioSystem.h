// The game's audio: one mixer and the backend it plays through. Starts silent (null backend);
// Open(Sdl) switches to the device, and without one the game runs on silently after one log line.
// Main thread API; the device thread only reads the mixer.
#pragma once

#include <memory>
#include <string_view>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/AppLoop.h"

namespace eng {

enum class AudioBackendKind { Null, Sdl };

class AudioSystem {
public:
    AudioSystem();
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The system players use unless given another.
    static AudioSystem& Main();
    // Hooks Update into `loop`'s EndOfFrame phase with the unscaled frame time.
    static AppLoop::HookId Attach(AppLoop& loop);

    // Switches backend; playing voices carry on. Returns false when the device cannot be opened:
    // then one warning is logged and the null backend stays.
    bool Open(AudioBackendKind kind);
    void Close();

    AudioMixer& Mixer() { return mixer_; }
    std::string_view BackendName() const { return backend_->Name(); }
    bool IsSilent() const { return !backend_->PullsByItself(); }

    // Once per frame: with a silent backend, sounds still run their course in real time, so
    // one-shots end and do not pile up. Does nothing for a device.
    void Update(float unscaledDelta);

private:
    // Declared first so it outlives the backend whose callback reads it.
    AudioMixer mixer_;
    std::unique_ptr<AudioBackend> backend_;
    double pendingFrames_ = 0.0;
};

}  // namespace eng
