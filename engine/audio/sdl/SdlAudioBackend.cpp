// The callback gets raw bytes; the device is opened as float32 stereo, so the mixer writes into
// them directly. SDL's audio subsystem is initialised here and released with the device.
#include "engine/audio/sdl/SdlAudioBackend.h"

#include <SDL2/SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// A browser keeps a page's audio suspended until the player first touches, clicks or types; the
// first such gesture resumes SDL's audio context (the mixer runs silent until then).
EM_JS(void, ResumeAudioOnFirstGesture, (), {
    const context = Module.SDL2 && Module.SDL2.audioContext;
    if (!context || context.state !== "suspended") return;
    const kinds = ["touchend", "mouseup", "keydown", "pointerup"];
    const resume = () => {
        context.resume().then(() => kinds.forEach(kind => document.removeEventListener(kind, resume, true)),
                              () => {});
    };
    kinds.forEach(kind => document.addEventListener(kind, resume, true));
});
#endif

namespace eng {
namespace {

void Callback(void* user, Uint8* stream, int length) {
    auto* mixer = static_cast<AudioMixer*>(user);
    const auto frames = static_cast<std::size_t>(length) / (2 * sizeof(float));
    mixer->Mix(reinterpret_cast<float*>(stream), frames);
}

}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(AudioMixer& mixer, std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    SDL_AudioSpec want{};
    want.freq = AudioMixer::kDefaultRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &Callback;
    want.userdata = &mixer;
    SDL_AudioSpec have{};
    const SDL_AudioDeviceID device =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device == 0) {
        if (error) *error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    mixer.SetOutputRate(have.freq);
    return std::unique_ptr<SdlAudioBackend>(new SdlAudioBackend(device, have.freq));
}

void SdlAudioBackend::ReleaseThreadState() {
    SDL_TLSCleanup();
}

void SdlAudioBackend::Start() {
    SDL_PauseAudioDevice(device_, 0);
#ifdef __EMSCRIPTEN__
    ResumeAudioOnFirstGesture();
#endif
}

SdlAudioBackend::~SdlAudioBackend() {
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) return;
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace eng
