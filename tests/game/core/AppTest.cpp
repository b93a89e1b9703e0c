// The container: creation sequence, one instance per type, commands, and event delivery under
// nested sends and unregistering from inside a delivery.
#include "game/core/App.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace {

// The Init methods below have no access to the fixture, so they write their order into this shared
// list. SetUp clears it, since it lives as long as the process.
std::vector<std::string>& Trace() {
    static std::vector<std::string> trace;
    return trace;
}

struct CounterUtility : IUtility {
    int reads = 0;
};

// The value is 0 until Init sets it to 1, so whoever reads it can tell whether this model was
// already initialised.
struct FirstModel : IModel {
    int value = 0;
    void Init() override {
        Trace().push_back("FirstModel");
        value = 1;
    }
};

struct SecondModel : IModel {
    // Stays at -1 if Init never ran and would become 0 if the first model were registered but not
    // yet initialised. Only 1 proves the right order.
    int seenFirst = -1;
    void Init() override {
        Trace().push_back("SecondModel");
        // A model's Init reaches the container being built and the models before it.
        seenFirst = GetModel<FirstModel>().value;
        GetUtility<CounterUtility>().reads++;
    }
};

struct RulesSystem : ISystem {
    int seenSecond = -1;
    void Init() override {
        Trace().push_back("RulesSystem");
        // Passes on what the second model saw in the first, so the expected 1 proves that both
        // models were initialised before the system.
        seenSecond = GetModel<SecondModel>().seenFirst;
    }
};

struct Ping {
    int n = 0;
};
struct Pong {
    int n = 0;
};

struct AddToFirst : IParamCommand<int> {
    void Execute(const int& amount) override { GetModel<FirstModel>().value += amount; }
};

// Changes the model first and sends the event afterwards, so the record carries the new value: a
// model at 5 announces 50.
struct BumpAndAnnounce : ICommand {
    void Execute() override {
        GetModel<FirstModel>().value *= 10;
        SendEvent(Ping{GetModel<FirstModel>().value});
    }
};

class AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        Trace().clear();
        // Registered systems first and models last on purpose: initialisation order is by kind.
        App::SetArchitecture([](App& app) {
            Trace().push_back("register");
            app.RegisterSystem<RulesSystem>();
            app.RegisterUtility<CounterUtility>();
            app.RegisterModel<FirstModel>();
            app.RegisterModel<SecondModel>();
        });
        // Drops a container left by an earlier test, so that the next App::Instance() builds one
        // with the registration function set above.
        App::ResetForTests();
    }
    void TearDown() override {
        App::ResetForTests();
        App::SetArchitecture(nullptr);
    }
};

TEST_F(AppTest, FirstAccessRegistersThenInitsModelsInOrderThenTheSystem) {
    EXPECT_FALSE(App::IsCreated());
    App& app = App::Instance();
    EXPECT_TRUE(App::IsCreated());
    const std::vector<std::string> expected = {"register", "FirstModel", "SecondModel", "RulesSystem"};
    EXPECT_EQ(Trace(), expected);
    EXPECT_EQ(app.GetModel<SecondModel>().seenFirst, 1);
    EXPECT_EQ(app.GetSystem<RulesSystem>().seenSecond, 1);
    EXPECT_EQ(app.GetUtility<CounterUtility>().reads, 1);
    // A second access builds nothing more.
    App::Instance();
    EXPECT_EQ(Trace().size(), expected.size());
}

TEST_F(AppTest, OneInstancePerTypeAndDuplicatesAreRefused) {
    App& app = App::Instance();
    FirstModel* first = &app.GetModel<FirstModel>();
    EXPECT_EQ(&app.GetModel<FirstModel>(), first);
    eng::LogCapture log;
    FirstModel& again = app.RegisterModel<FirstModel>();
    EXPECT_EQ(&again, first);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "already registered"));
    // The four entries are the registration and the three Init calls. A fifth would mean that Init
    // ran again and overwrote the state of a model in use.
    EXPECT_EQ(Trace().size(), 4u) << "a refused duplicate is not initialised";
    struct NeverRegistered : IModel {
        void Init() override {}
    };
    // Looking up a missing type with FindModel gives null, whereas GetModel ends the process, as a
    // later test shows.
    EXPECT_EQ(app.FindModel<NeverRegistered>(), nullptr);
    EXPECT_EQ(app.FindSystem<RulesSystem>(), &app.GetSystem<RulesSystem>());
}

TEST_F(AppTest, ResetBuildsAFreshContainer) {
    // The changed value shows whether the old model survives the reset. A new container holds a
    // new model, whose Init sets the value to 1 again.
    App::Instance().GetModel<FirstModel>().value = 42;
    App::ResetForTests();
    EXPECT_EQ(App::Instance().GetModel<FirstModel>().value, 1);
}

TEST_F(AppTest, ModelRegisteredAfterCreationIsInitialisedAtOnce) {
    struct LateModel : IModel {
        bool ready = false;
        void Init() override { ready = true; }
    };
    EXPECT_TRUE(App::Instance().RegisterModel<LateModel>().ready);
}

TEST_F(AppTest, GettingAnUnregisteredTypeAbortsWithAHint) {
    struct Unknown : IModel {
        void Init() override {}
    };
    // The death test runs the statement in a child process and looks for the text in its error
    // output, so the abort does not end the test run. The text names the call where types are
    // registered.
    EXPECT_DEATH(App::Instance().GetModel<Unknown>(), "App::SetArchitecture");
}

TEST_F(AppTest, CommandsExecuteAtOnce) {
    App& app = App::Instance();
    // The first model starts at 1 and gains 4, which gives the 5 checked below and is the base for
    // the later results 50 and 500.
    app.SendCommand<AddToFirst>(4);
    EXPECT_EQ(app.GetModel<FirstModel>().value, 5);
    int seen = 0;
    auto handle = app.RegisterEvent<Ping>([&](const Ping& p) { seen = p.n; });
    app.SendCommand<BumpAndAnnounce>();
    EXPECT_EQ(seen, 50) << "the command's event was delivered before SendCommand returned";
    // A command object built by the caller is accepted as well as one built from its type. It
    // multiplies the 50 left by the first command to 500.
    BumpAndAnnounce built;
    app.SendCommand(built);
    EXPECT_EQ(seen, 500);
    // The listener writes to a local variable, so it must be removed before the function returns.
    handle.Unregister();
}

TEST_F(AppTest, EventsReachListenersInRegistrationOrderWithTheRecord) {
    App& app = App::Instance();
    std::vector<std::string> calls;
    UnregisterList handles;
    handles.Add(app.RegisterEvent<Ping>([&](const Ping& p) { calls.push_back("a" + std::to_string(p.n)); }));
    handles.Add(app.RegisterEvent<Pong>([&](const Pong& p) { calls.push_back("pong" + std::to_string(p.n)); }));
    handles.Add(app.RegisterEvent<Ping>([&](const Ping& p) { calls.push_back("b" + std::to_string(p.n)); }));
    app.SendEvent(Ping{7});
    // Without an argument a default-made record is sent, whose n is 0, hence "pong0" below.
    // Listeners are picked by the record's type, so Ping and Pong stay apart although they have
    // the same fields.
    app.SendEvent<Pong>();
    EXPECT_EQ(calls, (std::vector<std::string>{"a7", "b7", "pong0"}));
    handles.UnregisterAll();
    app.SendEvent(Ping{8});
    EXPECT_EQ(calls.size(), 3u);
    EXPECT_EQ(app.EventListenerCount<Ping>(), 0u);
}

TEST_F(AppTest, SendingARecordNobodyListensToDoesNothing) {
    struct Nobody {};
    App::Instance().SendEvent(Nobody{});
    EXPECT_EQ(App::Instance().EventListenerCount<Nobody>(), 0u);
}

TEST_F(AppTest, NestedSendsAreDeliveredAtOnce) {
    App& app = App::Instance();
    std::vector<std::string> calls;
    UnregisterList handles;
    handles.Add(app.RegisterEvent<Ping>([&](const Ping& p) {
        calls.push_back("ping1:" + std::to_string(p.n));
        if (p.n == 1) app.SendEvent(Pong{2});
        // Ends the recursion: only the outer Ping{1} sends another Ping, and the nested Ping{2}
        // stops here.
        if (p.n == 2) return;
        app.SendEvent(Ping{2});
    }));
    handles.Add(app.RegisterEvent<Pong>([&](const Pong& p) { calls.push_back("pong:" + std::to_string(p.n)); }));
    handles.Add(app.RegisterEvent<Ping>([&](const Ping& p) { calls.push_back("ping2:" + std::to_string(p.n)); }));
    app.SendEvent(Ping{1});
    // The nested Ping{2} reaches both of its listeners before the outer send goes on to its second
    // one. That listener therefore sees 2 before 1, so listeners cannot rely on records arriving
    // in the order in which the sends began.
    const std::vector<std::string> expected = {"ping1:1", "pong:2", "ping1:2", "ping2:2", "ping2:1"};
    EXPECT_EQ(calls, expected);
}

// Who unregisters whom during one delivery, and who is called in that delivery.
struct UnregisterCase {
    const char* name;
    int listener;  // the listener that unregisters, 0..2
    int target;    // the listener it unregisters
    std::vector<int> calledFirstSend;
    std::vector<int> calledSecondSend;
};

class AppUnregisterDuringDelivery : public AppTest, public ::testing::WithParamInterface<UnregisterCase> {};

TEST_P(AppUnregisterDuringDelivery, IsSafeAndTakesEffectAtOnce) {
    const UnregisterCase& c = GetParam();
    App& app = App::Instance();
    std::vector<int> called;
    // The list has its full size before the first listener is registered, because the listeners
    // refer to its entries by index while a delivery is running.
    std::vector<UnregisterHandle> handles(3);
    for (int i = 0; i < 3; ++i) {
        handles[i] = app.RegisterEvent<Ping>([&, i](const Ping&) {
            called.push_back(i);
            // On the second send a listener that is still registered calls this again for a handle
            // already released, as in the a_later_one case, so a repeated Unregister must do
            // nothing.
            if (i == c.listener) handles[c.target].Unregister();
        });
    }
    app.SendEvent(Ping{});
    EXPECT_EQ(called, c.calledFirstSend);
    called.clear();
    app.SendEvent(Ping{});
    EXPECT_EQ(called, c.calledSecondSend);
    for (auto& h : handles) h.Unregister();
}

// A listener that removes itself does not keep listener 2 from being called. A later one that is
// removed is skipped in the same delivery. An earlier one has already run, so it is missing only
// from the second send. The case names use underscores because GoogleTest allows only letters,
// digits and underscores there.
INSTANTIATE_TEST_SUITE_P(Cases, AppUnregisterDuringDelivery,
                         ::testing::Values(UnregisterCase{"itself", 1, 1, {0, 1, 2}, {0, 2}},
                                           UnregisterCase{"a_later_one", 0, 2, {0, 1}, {0, 1}},
                                           UnregisterCase{"an_earlier_one", 2, 0, {0, 1, 2}, {1, 2}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppTest, ListenerRegisteredDuringDeliveryStartsWithTheNextSend) {
    App& app = App::Instance();
    int late = 0;
    UnregisterList handles;
    handles.Add(app.RegisterEvent<Ping>([&](const Ping&) {
        // The list holds one handle during the first send and two afterwards, so the second
        // listener is added only once. It misses the delivery that added it and gets the next one,
        // which makes late equal to 1.
        if (handles.Count() == 1) handles.Add(app.RegisterEvent<Ping>([&](const Ping&) { ++late; }));
    }));
    app.SendEvent(Ping{});
    EXPECT_EQ(late, 0);
    app.SendEvent(Ping{});
    EXPECT_EQ(late, 1);
}

TEST_F(AppTest, HandlesOutlivingTheContainerDoNothing) {
    UnregisterHandle handle = App::Instance().RegisterEvent<Ping>([](const Ping&) {});
    App::ResetForTests();
    // The handle notices that its container is gone, so the Unregister below has nothing to reach.
    // The container built afterwards starts without the old listener.
    EXPECT_FALSE(handle.IsBound());
    handle.Unregister();
    EXPECT_EQ(App::Instance().EventListenerCount<Ping>(), 0u);
}

TEST(AppSaveKeyTest, IsTheGamesPrefix) { EXPECT_EQ(App::SaveKey, "Tamblerox"); }

}  // namespace

namespace {

// Its destructor asks for the container while that container is being destroyed. Building a new
// one at that point would run in the middle of the teardown, so the access has to abort.
struct TouchesAppOnDestruction : IModel {
    void Init() override {}
    ~TouchesAppOnDestruction() override { App::Instance(); }
};

TEST(AppTeardownTest, AccessFromADestructorDuringResetAborts) {
    // The whole block runs in the child process, so the parent keeps its own registration and
    // container. The first reset clears what was there before, Instance builds the container with
    // the model, and the second reset runs the destructor that triggers the abort.
    EXPECT_DEATH(
        {
            App::SetArchitecture([](App& app) { app.RegisterModel<TouchesAppOnDestruction>(); });
            App::ResetForTests();
            App::Instance();
            App::ResetForTests();
        },
        "accessed while App::ResetForTests destroys it");
}

}  // namespace
