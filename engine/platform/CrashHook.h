// Last words of a dying process: on a fatal signal or std::terminate, calls the callbacks
// registered by name, then dies by the signal's default action. Relies on POSIX sigaction.
#pragma once

#include <cstddef>
#include <string_view>

namespace eng {

// What a crash callback is told.
struct CrashInfo {
    int signal = 0;           // the fatal signal, or 0 for std::terminate
    const char* reason = "";  // "SIGSEGV", ..., or "std::terminate"
};

// A plain function and its context pointer: nothing to copy or allocate when it is called.
using CrashCallback = void (*)(const CrashInfo& info, void* userData);

enum class CrashSafety {
    // Uses only async-signal-safe calls (write(2), plain stores): runs on signals and terminate.
    AsyncSignalSafe,
    // Anything else (logging, the store, allocation): runs on std::terminate only, where the
    // process is still in a sane state; on a signal it is skipped.
    NotSignalSafe,
};

class CrashHook {
public:
    static constexpr std::size_t kMaxCallbacks = 16;
    static constexpr std::size_t kMaxNameLength = 47;

    // Installs handlers for SIGSEGV, SIGABRT, SIGFPE, SIGILL and SIGBUS (on an alternate stack, so
    // a stack overflow is caught too) and for std::terminate. Main thread, at start-up. Idempotent;
    // returns false, having installed nothing, when the platform refuses a handler.
    static bool Install();
    // Puts back the handlers that were there before Install.
    static void Uninstall();
    static bool IsInstalled();

    // Registers `callback` under `name`, replacing a callback of the same name. Callbacks run in
    // the order of their slots: first registered first, a replaced one keeps its place. Returns
    // false when all kMaxCallbacks slots are taken. Names longer than kMaxNameLength are a bug.
    static bool Register(std::string_view name, CrashCallback callback, void* userData,
                         CrashSafety safety);
    // Removes the callback of that name; false when there was none.
    static bool Unregister(std::string_view name);
    static bool IsRegistered(std::string_view name);
    static std::size_t CallbackCount();
};

}  // namespace eng
