// The message bus: listener equality by owner and handler, no duplicates, sends that change the
// list while they run, and the process-wide Send.
#include "game/core/Send.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each handler logs the owner's name and a letter, and OnA adds the number of arguments, so "x.A0"
// means that x was called through OnA with none. The log must be set before a handler runs.
struct Owner {
    std::vector<std::string>* log = nullptr;
    std::string name;
    void OnA(const SendArgs& args) { log->push_back(name + ".A" + std::to_string(args.size())); }
    void OnB(const SendArgs&) { log->push_back(name + ".B"); }
    void OnConst(const SendArgs&) const { log->push_back(name + ".C"); }
};

// Free handlers have no owner to hold a log, so they write through this pointer. It has to be set
// before one of them is called; comparing them, as the next test does, needs no log.
std::vector<std::string>* gFreeLog = nullptr;
void FreeHandler(const SendArgs&) { gFreeLog->push_back("free"); }
void OtherFreeHandler(const SendArgs&) { gFreeLog->push_back("other"); }

// The callbacks are only compared and never called, so both owners can go without a log.
// Unregistering depends on this equality, because callers pass a newly built callback instead of a
// stored handle.
TEST(BroadcastCallBackTest, EqualExactlyForTheSameOwnerAndHandler) {
    Owner x, y;
    struct Case {
        const char* name;
        BroadcastCallBack a, b;
        bool equal;
    };
    const Case cases[] = {
        {"same owner, same handler", {&x, &Owner::OnA}, {&x, &Owner::OnA}, true},
        {"same owner, other handler", {&x, &Owner::OnA}, {&x, &Owner::OnB}, false},
        {"other owner, same handler", {&x, &Owner::OnA}, {&y, &Owner::OnA}, false},
        {"const handler", {&x, &Owner::OnConst}, {&x, &Owner::OnConst}, true},
        {"free function", BroadcastCallBack(&FreeHandler), BroadcastCallBack(&FreeHandler), true},
        {"other free function", BroadcastCallBack(&FreeHandler), BroadcastCallBack(&OtherFreeHandler), false},
        {"member and free", {&x, &Owner::OnA}, BroadcastCallBack(&FreeHandler), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << c.name;
        // Checks the reverse direction too, which matters most for the pair of a member and a free
        // function.
        EXPECT_EQ(c.b == c.a, c.equal) << c.name;
    }
}

// Each test gets its own bus and log, so no registration carries over from one test to the next.
class BaseSendTest : public ::testing::Test {
protected:
    std::vector<std::string> log;
    Owner x{&log, "x"}, y{&log, "y"};
    BaseSend<SendType> bus;
};

// The second identical registration is dropped, while the same handler on another owner counts as
// a new listener. One send therefore logs two lines, in order of registration.
TEST_F(BaseSendTest, DuplicateRegistrationIsCalledOncePerSend) {
    bus.RegisterMsg(SendType::LangChange, {&x, &Owner::OnA});
    bus.RegisterMsg(SendType::LangChange, {&x, &Owner::OnA});
    bus.RegisterMsg(SendType::LangChange, {&y, &Owner::OnA});
    bus.SendMsg(SendType::LangChange);
    EXPECT_EQ(log, (std::vector<std::string>{"x.A0", "y.A0"}));
    EXPECT_EQ(bus.ListenerCount(SendType::LangChange), 2u);
}

// Removal needs both owner and handler to match. Taking out x with OnA leaves x with OnB in place,
// and the two requests that match nothing change nothing.
TEST_F(BaseSendTest, FreshlyMadeListenerUnregistersTheRegisteredOne) {
    bus.RegisterMsg(SendType::CheckTutorial, {&x, &Owner::OnA});
    bus.RegisterMsg(SendType::CheckTutorial, {&x, &Owner::OnB});
    bus.UnregisterMsg(SendType::CheckTutorial, {&x, &Owner::OnA});
    bus.UnregisterMsg(SendType::CheckTutorial, {&y, &Owner::OnB});  // not registered: nothing
    bus.UnregisterMsg(SendType::TimeUpdate, {&x, &Owner::OnB});     // kind without a list: nothing
    bus.SendMsg(SendType::CheckTutorial, {std::any(3)});
    EXPECT_EQ(log, (std::vector<std::string>{"x.B"}));
}

// A send for a kind that has no listeners is allowed and reaches no listener of another kind.
TEST_F(BaseSendTest, KindsAreSeparateAndAnUnknownKindDoesNothing) {
    bus.RegisterMsg(SendType::LangChange, {&x, &Owner::OnA});
    bus.SendMsg(SendType::CameraLookThis, {std::any(1.5f)});
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(bus.ListenerCount(SendType::CameraLookThis), 0u);
}

TEST_F(BaseSendTest, ArgumentsReachTheListener) {
    int step = 0;
    struct Tutorial {
        int* step;
        // any_cast needs the exact type that was stored and throws otherwise, so sender and
        // listener must agree on int. at(0) throws if the message carries no arguments.
        void OnCheck(const SendArgs& args) { *step = std::any_cast<int>(args.at(0)); }
    } tutorial{&step};
    bus.RegisterMsg(SendType::CheckTutorial, {&tutorial, &Tutorial::OnCheck});
    bus.SendMsg(SendType::CheckTutorial, {std::any(4)});
    EXPECT_EQ(step, 4);
}

// In the first send the appender adds y, which is reached before that send ends. In the second
// send the appender's repeated registration is refused, so y adds one line and not two.
TEST_F(BaseSendTest, ListenerAppendedDuringASendIsCalledInTheSameSend) {
    struct Appender {
        BaseSend<SendType>* bus;
        Owner* late;
        void OnA(const SendArgs&) { bus->RegisterMsg(SendType::LangChange, {late, &Owner::OnB}); }
    } appender{&bus, &y};
    bus.RegisterMsg(SendType::LangChange, {&appender, &Appender::OnA});
    bus.SendMsg(SendType::LangChange);
    EXPECT_EQ(log, (std::vector<std::string>{"y.B"}));
    bus.SendMsg(SendType::LangChange);
    EXPECT_EQ(log, (std::vector<std::string>{"y.B", "y.B"})) << "appending again was refused as a duplicate";
}

// During its own call the leaver removes itself and x, the entry after it. The send must then go
// on to y without skipping it or calling x. The second send finds only y, which gives "leaver"
// once and "y.A0" twice.
TEST_F(BaseSendTest, ListenerUnregisteringItselfAndTheNextDuringASend) {
    struct Leaver {
        BaseSend<SendType>* bus;
        Owner* next;
        std::vector<std::string>* log;
        void OnA(const SendArgs&) {
            log->push_back("leaver");
            // A callback built from this and the same method equals the registered one, so the
            // listener can leave without keeping a handle.
            bus->UnregisterMsg(SendType::LangChange, {this, &Leaver::OnA});
            bus->UnregisterMsg(SendType::LangChange, {next, &Owner::OnA});
        }
    } leaver{&bus, &x, &log};
    bus.RegisterMsg(SendType::LangChange, {&leaver, &Leaver::OnA});
    bus.RegisterMsg(SendType::LangChange, {&x, &Owner::OnA});
    bus.RegisterMsg(SendType::LangChange, {&y, &Owner::OnA});
    bus.SendMsg(SendType::LangChange);
    bus.SendMsg(SendType::LangChange);
    EXPECT_EQ(log, (std::vector<std::string>{"leaver", "y.A0", "y.A0"}));
}

TEST(SendTest, TheProcessBusIsOneInstance) {
    std::vector<std::string> log;
    gFreeLog = &log;
    EXPECT_EQ(&Send::Instance(), &Send::Instance());
    Send::RegisterMsg(SendType::LangChange, BroadcastCallBack(&FreeHandler));
    Send::SendMsg(SendType::LangChange);
    // The process-wide bus outlives this test, while gFreeLog points to a local. Leaving the
    // handler registered would let a later send write to a dead log; the send below shows that it
    // is gone.
    Send::UnregisterMsg(SendType::LangChange, BroadcastCallBack(&FreeHandler));
    Send::SendMsg(SendType::LangChange);
    EXPECT_EQ(log, (std::vector<std::string>{"free"}));
}

}  // namespace
