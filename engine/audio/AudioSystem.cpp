// Backend switching and the silent backend's time keeping.
#include "engine/audio/AudioSystem.h"

#include <chrono>
#include <string>

#include "engine/audio/sdl/SdlAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace eng {

// Moves the mixer's voices forward through either an SDL device, which pulls sound itself, or a
// silent backend driven by Update. A device comes from OpenDevice, directly or on a worker thread,
// and Install makes it the backend on the calling thread. Voices live in the mixer, so they
// survive a switch.
AudioSystem::AudioSystem() : backend_(std::make_unique<NullAudioBackend>(mixer_.OutputRate())) {}

AudioSystem::~AudioSystem() {
    backend_.reset();
}

AudioSystem& AudioSystem::Main() {
    static AudioSystem system;
    return system;
}

AppLoop::HookId AudioSystem::Attach(AppLoop& loop) {
    return loop.Hook(FramePhase::EndOfFrame, "audio",
                     [] { Main().Update(Time::UnscaledDeltaTime()); });
}

bool AudioSystem::Open(AudioBackendKind kind) {
    FinishOpening();
    if (kind == AudioBackendKind::Null) {
        Close();
        return true;
    }
    return Install(OpenDevice());
}

void AudioSystem::OpenInBackground() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    Open(AudioBackendKind::Sdl);
#else
    // Takes the result of an earlier background open before starting another.
    FinishOpening();
    opening_ = std::async(std::launch::async, [this] {
        Opened opened = OpenDevice();
        // Must run on this worker, after OpenDevice has copied the error text.
        SdlAudioBackend::ReleaseThreadState();
        return opened;
    });
#endif
}

void AudioSystem::FinishOpening() {
    // get() waits and leaves the future invalid, so each result is installed once.
    if (opening_.valid()) Install(opening_.get());
}

AudioSystem::Opened AudioSystem::OpenDevice() {
    Opened opened;
    opened.device = SdlAudioBackend::Open(mixer_, &opened.error);
    return opened;
}

bool AudioSystem::Install(Opened opened) {
    if (!opened.device) {
        Log::Warning("audio: no audio device (" + opened.error + "); the game runs without sound");
        Close();
        return false;
    }
    // Started here, not on the opening thread, so that the silent backend and the device never
    // both advance the voices.
    opened.device->Start();
    backend_ = std::move(opened.device);
    pendingFrames_ = 0.0;
    return true;
}

void AudioSystem::Close() {
    FinishOpening();
    // Already silent: keeps the backend and its pending fraction.
    if (backend_ && !backend_->PullsByItself()) return;
    backend_.reset();
    backend_ = std::make_unique<NullAudioBackend>(mixer_.OutputRate());
    pendingFrames_ = 0.0;
}

void AudioSystem::Update(float unscaledDelta) {
    if (opening_.valid() && opening_.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
        Install(opening_.get());
    // Written as a negation so that a NaN delta is rejected too.
    if (backend_->PullsByItself() || !(unscaledDelta > 0.0f)) return;
    pendingFrames_ += static_cast<double>(unscaledDelta) * mixer_.OutputRate();
    const auto whole = static_cast<std::size_t>(pendingFrames_);
    // Carries the fraction over: 1/144 s at 48000 Hz is 333.33 frames, so 333 advance now and 0.33
    // waits.
    pendingFrames_ -= static_cast<double>(whole);
    if (whole > 0) mixer_.Advance(whole);
}

}  // namespace eng
