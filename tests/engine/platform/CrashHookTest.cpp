// The crash hook in forked children that really crash: which callbacks run, in what order, and
// that the child still dies by the signal.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string>

#include "engine/platform/CrashHook.h"

namespace {

int gPipe = -1;

// Async-signal-safe: formats "<tag><signal>;" by hand and writes it to the pipe.
void Report(char tag, int signal) {
    char text[8];
    std::size_t n = 0;
    text[n++] = tag;
    if (signal >= 10) text[n++] = static_cast<char>('0' + signal / 10);
    text[n++] = static_cast<char>('0' + signal % 10);
    text[n++] = ';';
    [[maybe_unused]] auto written = ::write(gPipe, text, n);
}

void SafeCallback(const eng::CrashInfo& info, void*) {
    Report('S', info.signal);
}
void UnsafeCallback(const eng::CrashInfo& info, void*) {
    // Allowed to allocate: only ever called from std::terminate.
    const std::string text = "U" + std::to_string(info.signal) + ";";
    [[maybe_unused]] auto written = ::write(gPipe, text.data(), text.size());
}
void CountingCallback(const eng::CrashInfo&, void* userData) {
    Report(*static_cast<const char*>(userData), 0);
}

[[noreturn]] void RealFault() {
    // A page the process may not touch: a genuine fault, not a raised signal.
    void* page = ::mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    *static_cast<volatile int*>(page) = 1;
    std::_Exit(0);
}

volatile bool gKeepRecursing = true;

// Deep enough to run off the end of the stack; the handler then runs on its own stack.
int Recurse(int depth) {
    volatile char frame[1024];
    frame[0] = static_cast<char>(depth);
    if (gKeepRecursing) return Recurse(depth + 1) + frame[0];
    return frame[0];
}

void Throw() {
    throw std::runtime_error("boom");
}
void (*volatile gThrow)() = &Throw;
// The test framework catches what escapes a test; a noexcept frame sends it to std::terminate.
void ThrowThroughNoexcept() noexcept {
    gThrow();
}

struct Outcome {
    bool killedBySignal = false;
    int signal = 0;
    std::string reported;
};

// Runs `crash` in a child with the hook installed and the two callbacks registered.
Outcome CrashInChild(void (*crash)(), void (*setup)() = nullptr) {
    int fds[2];
    EXPECT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        gPipe = fds[1];
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        // Keep the child's "[crash]" line out of the test output.
        const int devNull = ::open("/dev/null", O_WRONLY);
        ::dup2(devNull, STDERR_FILENO);
        if (!eng::CrashHook::Install()) std::_Exit(90);
        eng::CrashHook::Register("safe", &SafeCallback, nullptr, eng::CrashSafety::AsyncSignalSafe);
        eng::CrashHook::Register("unsafe", &UnsafeCallback, nullptr,
                                 eng::CrashSafety::NotSignalSafe);
        if (setup) setup();
        crash();
        std::_Exit(91);  // the crash did not end the process
    }
    ::close(fds[1]);
    Outcome outcome;
    char buffer[256];
    ssize_t n;
    while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0)
        outcome.reported.append(buffer, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    outcome.killedBySignal = WIFSIGNALED(status);
    outcome.signal = outcome.killedBySignal ? WTERMSIG(status) : -WEXITSTATUS(status);
    return outcome;
}

struct CrashCase {
    const char* name;
    void (*crash)();
    int dieBy;
    const char* reported;  // what the callbacks wrote, in order
};

const CrashCase kCrashCases[] = {
    {"RaisedSegv", [] { ::raise(SIGSEGV); }, SIGSEGV, "S11;"},
    {"RealFault", [] { RealFault(); }, SIGSEGV, "S11;"},
    {"StackOverflow", [] { Recurse(0); }, SIGSEGV, "S11;"},
    {"Abort", [] { std::abort(); }, SIGABRT, "S6;"},
    {"Fpe", [] { ::raise(SIGFPE); }, SIGFPE, "S8;"},
    {"Ill", [] { ::raise(SIGILL); }, SIGILL, "S4;"},
    {"Bus", [] { ::raise(SIGBUS); }, SIGBUS, "S7;"},
    // Both kinds run on terminate, in registration order; the abort that follows adds nothing.
    {"Terminate", [] { std::terminate(); }, SIGABRT, "S0;U0;"},
    {"UncaughtException", [] { ThrowThroughNoexcept(); }, SIGABRT, "S0;U0;"},
};

class CrashHookDeath : public ::testing::TestWithParam<CrashCase> {};

TEST_P(CrashHookDeath, RunsTheCallbacksThenDiesByTheSignal) {
    const Outcome outcome = CrashInChild(GetParam().crash);
    EXPECT_TRUE(outcome.killedBySignal) << "exit code " << -outcome.signal;
    EXPECT_EQ(outcome.signal, GetParam().dieBy);
    EXPECT_EQ(outcome.reported, GetParam().reported);
}

INSTANTIATE_TEST_SUITE_P(Crashes, CrashHookDeath, ::testing::ValuesIn(kCrashCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CrashHook, ACallbackThatCrashesStillLetsTheProcessDie) {
    const Outcome outcome =
        CrashInChild([] { std::abort(); },
                     [] {
                         eng::CrashHook::Register(
                             "faulty", [](const eng::CrashInfo&, void*) { RealFault(); }, nullptr,
                             eng::CrashSafety::AsyncSignalSafe);
                     });
    EXPECT_TRUE(outcome.killedBySignal);
    EXPECT_EQ(outcome.reported, "S6;");  // the callback registered before the faulty one ran
}

TEST(CrashHook, ReplacedAndRemovedCallbacksRunInRegistrationOrder) {
    const Outcome outcome =
        CrashInChild([] { ::raise(SIGSEGV); },
                     [] {
                         static const char a = 'a', b = 'b', c = 'c';
                         eng::CrashHook::Unregister("unsafe");
                         eng::CrashHook::Register("a", &CountingCallback, const_cast<char*>(&a),
                                                  eng::CrashSafety::AsyncSignalSafe);
                         eng::CrashHook::Register("b", &CountingCallback, const_cast<char*>(&b),
                                                  eng::CrashSafety::AsyncSignalSafe);
                         eng::CrashHook::Unregister("a");
                         // Takes the slot "a" left, yet runs after "b"; "safe" replaced keeps its
                         // first place.
                         eng::CrashHook::Register("c", &CountingCallback, const_cast<char*>(&c),
                                                  eng::CrashSafety::AsyncSignalSafe);
                         eng::CrashHook::Register("safe", &CountingCallback, const_cast<char*>(&a),
                                                  eng::CrashSafety::AsyncSignalSafe);
                     });
    EXPECT_EQ(outcome.reported, "a0;b0;c0;");
    EXPECT_EQ(outcome.signal, SIGSEGV);
}

TEST(CrashHook, RegistrationIsByNameWithAFixedCapacity) {
    ASSERT_EQ(eng::CrashHook::CallbackCount(), 0u);
    const auto noop = [](const eng::CrashInfo&, void*) {};
    for (std::size_t i = 0; i < eng::CrashHook::kMaxCallbacks; ++i)
        EXPECT_TRUE(eng::CrashHook::Register("cb" + std::to_string(i), noop, nullptr,
                                             eng::CrashSafety::AsyncSignalSafe));
    EXPECT_FALSE(
        eng::CrashHook::Register("one too many", noop, nullptr, eng::CrashSafety::AsyncSignalSafe));
    EXPECT_TRUE(eng::CrashHook::Register("cb3", noop, nullptr, eng::CrashSafety::NotSignalSafe));
    EXPECT_EQ(eng::CrashHook::CallbackCount(), eng::CrashHook::kMaxCallbacks);
    EXPECT_TRUE(eng::CrashHook::Unregister("cb3"));
    EXPECT_FALSE(eng::CrashHook::Unregister("cb3"));
    EXPECT_FALSE(eng::CrashHook::IsRegistered("cb3"));
    for (std::size_t i = 0; i < eng::CrashHook::kMaxCallbacks; ++i)
        eng::CrashHook::Unregister("cb" + std::to_string(i));
    EXPECT_EQ(eng::CrashHook::CallbackCount(), 0u);
}

TEST(CrashHook, UninstallPutsThePreviousHandlersBack) {
    struct sigaction before {};
    ::sigaction(SIGSEGV, nullptr, &before);
    ASSERT_TRUE(eng::CrashHook::Install());
    ASSERT_TRUE(eng::CrashHook::Install());  // idempotent
    struct sigaction during {};
    ::sigaction(SIGSEGV, nullptr, &during);
    EXPECT_NE(during.sa_handler, before.sa_handler);
    eng::CrashHook::Uninstall();
    struct sigaction after {};
    ::sigaction(SIGSEGV, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
    EXPECT_FALSE(eng::CrashHook::IsInstalled());
}

}  // namespace
