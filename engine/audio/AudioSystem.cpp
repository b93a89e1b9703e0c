// Backend switching and the silent backend's time keeping.
#include "engine/audio/AudioSystem.h"

#include <string>

#include "engine/audio/sdl/SdlAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace eng {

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
    if (kind == AudioBackendKind::Null) {
        Close();
        return true;
    }
    std::string error;
    auto device = SdlAudioBackend::Open(mixer_, &error);
    if (!device) {
        Log::Warning("audio: no audio device (" + error + "); the game runs without sound");
        Close();
        return false;
    }
    backend_ = std::move(device);
    pendingFrames_ = 0.0;
    return true;
}

void AudioSystem::Close() {
    if (backend_ && !backend_->PullsByItself()) return;
    backend_.reset();
    backend_ = std::make_unique<NullAudioBackend>(mixer_.OutputRate());
    pendingFrames_ = 0.0;
}

void AudioSystem::Update(float unscaledDelta) {
    if (backend_->PullsByItself() || !(unscaledDelta > 0.0f)) return;
    pendingFrames_ += static_cast<double>(unscaledDelta) * mixer_.OutputRate();
    const auto whole = static_cast<std::size_t>(pendingFrames_);
    pendingFrames_ -= static_cast<double>(whole);
    if (whole > 0) mixer_.Advance(whole);
}

}  // namespace eng
