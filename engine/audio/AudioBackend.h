// Where mixed sound goes: an output device that pulls from the mixer on its own thread, or the
// null backend, which plays nothing and lets frame time run the voices out. Relies on AudioMixer.
#pragma once

#include <string_view>

namespace eng {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual std::string_view Name() const = 0;
    virtual int SampleRate() const = 0;
    // True when a device consumes the mixer's output by itself; false for silent backends, which
    // AudioSystem::Update advances by frame time instead.
    virtual bool PullsByItself() const = 0;
};

// Headless and test backend: no device, no sound.
class NullAudioBackend final : public AudioBackend {
public:
    explicit NullAudioBackend(int sampleRate) : rate_(sampleRate) {}
    std::string_view Name() const override { return "null"; }
    int SampleRate() const override { return rate_; }
    bool PullsByItself() const override { return false; }

private:
    int rate_;
};

}  // namespace eng
