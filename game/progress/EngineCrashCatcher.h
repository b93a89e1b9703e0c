// The crash catcher the game runs on: the engine's crash hook. Header-only, so the progress
// library itself does not link the platform module; the app that installs it does.
#pragma once

#include "engine/platform/CrashHook.h"
#include "game/progress/CrashCallBack.h"

// Install with CrashCallBack::SetCatcher(std::make_shared<EngineCrashCatcher>()) at start-up.
// Both crash calls save the store, which is not safe inside a signal handler: they answer
// std::terminate; on a fatal signal the per-frame commit has already kept the progress.
class EngineCrashCatcher final : public ICrashCatcher {
public:
    void Init(CrashCallBack& target) override {
        if (!eng::CrashHook::Install()) return;
        eng::CrashHook::Register("CarshCallBack", &CallBack, &target,
                                 eng::CrashSafety::NotSignalSafe);
        eng::CrashHook::Register("CarshHandle", &Handle, &target, eng::CrashSafety::NotSignalSafe);
        target.CarshInitCallBack();
    }
    void Release(CrashCallBack&) override {
        eng::CrashHook::Unregister("CarshCallBack");
        eng::CrashHook::Unregister("CarshHandle");
    }

private:
    static void CallBack(const eng::CrashInfo&, void* target) {
        static_cast<CrashCallBack*>(target)->CarshCallBack();
    }
    static void Handle(const eng::CrashInfo&, void* target) {
        static_cast<CrashCallBack*>(target)->CarshHandle();
    }
};
