// The game's audio: one mixer and the backend it plays through. Starts silent (null backend);
// Open(Sdl) switches to the device, and without one the game runs on silently after one log line.
// Main thread API; the device thread only reads the mixer.
#pragma once

#include <future>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/AppLoop.h"

namespace eng {

class SdlAudioBackend;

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
    // Opens the SDL device on a thread of its own: that can take a tenth of a second (ALSA reading
    // its configuration on a machine without a sound card, a sound server that does not answer),
    // which the start-up does not wait for. Sounds play silently meanwhile; the first Update after
    // the device is open switches to it (or logs the same warning as Open). Where there are no
    // threads (a page without them) it is Open.
    void OpenInBackground();
    bool IsOpening() const { return opening_.valid(); }
    // Waits for a background open and takes its result, as Update would.
    void FinishOpening();
    void Close();

    AudioMixer& Mixer() { return mixer_; }
    std::string_view BackendName() const { return backend_->Name(); }
    bool IsSilent() const { return !backend_->PullsByItself(); }

    // Once per frame: with a silent backend, sounds still run their course in real time, so
    // one-shots end and do not pile up. Does nothing for a device. Takes a device opened in the
    // background once it is ready.
    void Update(float unscaledDelta);

private:
    struct Opened {
        std::unique_ptr<SdlAudioBackend> device;
        std::string error;
    };
    Opened OpenDevice();
    // Installs the device, or logs why there is none; returns whether there is one.
    bool Install(Opened opened);

    // Declared first so it outlives the backend whose callback reads it.
    AudioMixer mixer_;
    std::unique_ptr<AudioBackend> backend_;
    double pendingFrames_ = 0.0;
    // Declared last so that destruction waits for the opening thread before anything else goes.
    std::future<Opened> opening_;
};

}  // namespace eng
