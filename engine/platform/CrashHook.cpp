// The handlers touch only static storage and async-signal-safe calls: the callback table is a
// fixed array published with atomics, messages go out through write(2), nothing allocates.
#include "engine/platform/CrashHook.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cassert>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <exception>
#include <string>

namespace eng {
namespace {

struct Slot {
    std::atomic<bool> active{false};
    char name[CrashHook::kMaxNameLength + 1] = {};
    CrashCallback callback = nullptr;
    void* userData = nullptr;
    CrashSafety safety = CrashSafety::NotSignalSafe;
    std::uint64_t order = 0;
};

struct FatalSignal {
    int number;
    const char* name;
};

constexpr FatalSignal kFatalSignals[] = {
    {SIGSEGV, "SIGSEGV"}, {SIGABRT, "SIGABRT"}, {SIGFPE, "SIGFPE"},
    {SIGILL, "SIGILL"},   {SIGBUS, "SIGBUS"},
};
constexpr std::size_t kSignalCount = std::size(kFatalSignals);

std::array<Slot, CrashHook::kMaxCallbacks> gSlots;
std::uint64_t gNextOrder = 1;
// Set by the first crash path to run; a second one (a callback that crashes, abort() after
// terminate) goes straight to dying.
std::atomic<bool> gCrashing{false};
bool gInstalled = false;
[[maybe_unused]] struct sigaction gPrevious[kSignalCount];  // unused in the web build
std::terminate_handler gPreviousTerminate = nullptr;
[[maybe_unused]] stack_t gPreviousStack{};
// Big enough for the handler and a callback's write(2) calls, with margin for sanitizer frames.
[[maybe_unused]] alignas(16) char gAltStack[64 * 1024];

void WriteAll(const char* text, std::size_t length) {
    while (length > 0) {
        const ssize_t n = ::write(STDERR_FILENO, text, length);
        if (n < 0) {
            if (errno == EINTR) continue;
            return;
        }
        text += n;
        length -= static_cast<std::size_t>(n);
    }
}

void WriteText(const char* text) {
    WriteAll(text, std::strlen(text));
}

// Calls the active callbacks in registration order; on signals only the async-signal-safe ones.
void RunCallbacks(const CrashInfo& info, bool fromSignal) {
    std::uint64_t last = 0;
    for (;;) {
        const Slot* next = nullptr;
        for (const Slot& slot : gSlots) {
            if (!slot.active.load(std::memory_order_acquire) || slot.order <= last) continue;
            if (!next || slot.order < next->order) next = &slot;
        }
        if (!next) return;
        last = next->order;
        if (fromSignal && next->safety != CrashSafety::AsyncSignalSafe) continue;
        next->callback(info, next->userData);
    }
}

void DieBy(int signal) {
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(signal, &fallback, nullptr);
    sigset_t unblock;
    sigemptyset(&unblock);
    sigaddset(&unblock, signal);
    ::sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
    ::raise(signal);
    // A fault raised by the hardware comes back on return and now meets the default action.
}

[[maybe_unused]] void OnFatalSignal(int signal) {
    const int savedErrno = errno;
    if (!gCrashing.exchange(true)) {
        const char* name = "fatal signal";
        for (const FatalSignal& s : kFatalSignals)
            if (s.number == signal) name = s.name;
        WriteText("[crash] ");
        WriteText(name);
        WriteText(": running crash callbacks\n");
        RunCallbacks(CrashInfo{signal, name}, true);
    }
    errno = savedErrno;
    DieBy(signal);
}

void OnTerminate() {
    if (!gCrashing.exchange(true)) {
        // Not a signal: the process is intact enough to ask what went wrong.
        std::string what = "no exception";
        if (const std::exception_ptr current = std::current_exception()) {
            try {
                std::rethrow_exception(current);
            } catch (const std::exception& e) {
                what = e.what();
            } catch (...) {
                what = "unknown exception";
            }
        }
        const std::string line = "[crash] std::terminate (" + what + "): running crash callbacks\n";
        WriteAll(line.data(), line.size());
        RunCallbacks(CrashInfo{0, "std::terminate"}, false);
    }
    // abort() raises SIGABRT; the signal handler sees the crash is handled and only dies.
    std::abort();
}

Slot* FindSlot(std::string_view name) {
    for (Slot& slot : gSlots)
        if (slot.active.load(std::memory_order_relaxed) && name == slot.name) return &slot;
    return nullptr;
}

}  // namespace

bool CrashHook::Install() {
    if (gInstalled) return true;
#ifndef __EMSCRIPTEN__
    // A browser has no signals: a fault in WebAssembly is a trap the page sees; terminate remains.
    stack_t stack{};
    stack.ss_sp = gAltStack;
    stack.ss_size = sizeof gAltStack;
    if (::sigaltstack(&stack, &gPreviousStack) != 0) return false;

    struct sigaction action {};
    action.sa_handler = &OnFatalSignal;
    action.sa_flags = SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < kSignalCount; ++i) {
        if (::sigaction(kFatalSignals[i].number, &action, &gPrevious[i]) != 0) {
            while (i-- > 0) ::sigaction(kFatalSignals[i].number, &gPrevious[i], nullptr);
            ::sigaltstack(&gPreviousStack, nullptr);
            return false;
        }
    }
#endif
    gPreviousTerminate = std::set_terminate(&OnTerminate);
    gInstalled = true;
    return true;
}

void CrashHook::Uninstall() {
    if (!gInstalled) return;
#ifndef __EMSCRIPTEN__
    for (std::size_t i = 0; i < kSignalCount; ++i)
        ::sigaction(kFatalSignals[i].number, &gPrevious[i], nullptr);
    ::sigaltstack(&gPreviousStack, nullptr);
#endif
    std::set_terminate(gPreviousTerminate);
    gInstalled = false;
}

bool CrashHook::IsInstalled() {
    return gInstalled;
}

bool CrashHook::Register(std::string_view name, CrashCallback callback, void* userData,
                         CrashSafety safety) {
    assert(name.size() <= kMaxNameLength &&
           "crash callback names are at most kMaxNameLength characters");
    assert(callback && "register a function; use Unregister to remove one");
    Slot* slot = FindSlot(name);
    std::uint64_t order = slot ? slot->order : gNextOrder;
    if (!slot) {
        for (Slot& candidate : gSlots)
            if (!candidate.active.load(std::memory_order_relaxed)) {
                slot = &candidate;
                break;
            }
        if (!slot) return false;
        ++gNextOrder;
    }
    // Unpublish while the fields change, so a crash meanwhile never sees half an entry.
    slot->active.store(false, std::memory_order_release);
    const std::size_t length = std::min(name.size(), kMaxNameLength);
    std::memcpy(slot->name, name.data(), length);
    slot->name[length] = '\0';
    slot->callback = callback;
    slot->userData = userData;
    slot->safety = safety;
    slot->order = order;
    slot->active.store(true, std::memory_order_release);
    return true;
}

bool CrashHook::Unregister(std::string_view name) {
    Slot* slot = FindSlot(name);
    if (!slot) return false;
    slot->active.store(false, std::memory_order_release);
    return true;
}

bool CrashHook::IsRegistered(std::string_view name) {
    return FindSlot(name) != nullptr;
}

std::size_t CrashHook::CallbackCount() {
    std::size_t n = 0;
    for (const Slot& slot : gSlots) n += slot.active.load(std::memory_order_relaxed);
    return n;
}

}  // namespace eng
