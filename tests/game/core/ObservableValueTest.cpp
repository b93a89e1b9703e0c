// ObservableValue: equal sets are silent, silent sets store, registration with the initial value,
// unregistering (also from inside a notification).
#include "game/core/ObservableValue.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

// Has no operators of its own, so observing it relies on the built-in comparison.
enum class Phase { A, B };

// All steps act on one value, so their order matters. After 5 is stored silently, setting 5 again
// counts as equal and stays silent, and the listener never hears of 5. It is told only 3 and then
// 4.
TEST(ObservableValueTest, SetSequenceNotifiesOnlyChanges) {
    struct Step {
        int set;
        bool silent;
        std::vector<int> notifiedSoFar;
    };
    const Step steps[] = {
        {0, false, {}},      // equal to the initial 0
        {3, false, {3}},     // changed
        {3, false, {3}},     // equal again
        {5, true, {3}},      // silent: stored, nobody told
        {5, false, {3}},     // equal to the silently stored value
        {4, false, {3, 4}},  // changed
    };
    ObservableValue<int> value;
    std::vector<int> notified;
    auto handle = value.Register([&](const int& v) { notified.push_back(v); });
    // The value is checked after silent steps too, because a silent set must still store.
    for (const Step& s : steps) {
        if (s.silent) value.SetValueWithoutEvent(s.set);
        else value.SetValue(s.set);
        EXPECT_EQ(value.Value(), s.set);
        EXPECT_EQ(notified, s.notifiedSoFar) << "after setting " << s.set;
    }
}

TEST(ObservableValueTest, EnumsStringsAndFloatsCompareByValue) {
    ObservableValue<Phase> phase(Phase::A);
    ObservableValue<std::string> text(std::string("x"));
    // NaN is not equal to itself under ==, so a plain comparison would report a change on each
    // set. The test expects setting NaN over NaN to stay silent.
    ObservableValue<float> number(std::numeric_limits<float>::quiet_NaN());
    int calls = 0;
    UnregisterList handles;
    handles.Add(phase.Register([&](const Phase&) { ++calls; }));
    handles.Add(text.Register([&](const std::string&) { ++calls; }));
    handles.Add(number.Register([&](const float&) { ++calls; }));
    phase.SetValue(Phase::A);
    text.SetValue("x");
    number.SetValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(calls, 0);
    phase.SetValue(Phase::B);
    text.SetValue("y");
    number.SetValue(0.5f);
    EXPECT_EQ(calls, 3);
}

// Only the listener registered with the initial value is called at registration, with 9. The
// second one records negated values, so {9, 2, -2} also shows that listeners are called in the
// order they registered.
TEST(ObservableValueTest, RegisterWithInitValueCallsAtOnce) {
    ObservableValue<int> value(9);
    std::vector<int> seen;
    auto withInit = value.RegisterWithInitValue([&](const int& v) { seen.push_back(v); });
    auto plain = value.Register([&](const int& v) { seen.push_back(-v); });
    EXPECT_EQ(seen, (std::vector<int>{9}));
    value.SetValue(2);
    EXPECT_EQ(seen, (std::vector<int>{9, 2, -2}));
}

TEST(ObservableValueTest, UnregisterStopsCallsAndIsIdempotent) {
    ObservableValue<int> value;
    int calls = 0;
    auto handle = value.Register([&](const int&) { ++calls; });
    value.SetValue(1);
    handle.Unregister();
    // A second call on a spent handle must do nothing, so owners may release it more than once.
    handle.Unregister();
    value.SetValue(2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(value.ListenerCount(), 0u);
}

// Setting 1 calls the first listener, which removes the second before its turn and then sets 2
// from inside the notification. That nested set calls it again and leads to 3, where the condition
// stops the recursion. The second listener is never called.
TEST(ObservableValueTest, ListenerMayUnregisterAnotherOrSetTheValueDuringANotification) {
    ObservableValue<int> value;
    std::vector<std::string> calls;
    // Declared before the first listener because that lambda captures it by reference; it is bound
    // only afterwards, before any value is set.
    UnregisterHandle second;
    auto first = value.Register([&](const int& v) {
        calls.push_back("first:" + std::to_string(v));
        second.Unregister();
        if (v < 3) value.SetValue(v + 1);
    });
    second = value.Register([&](const int& v) { calls.push_back("second:" + std::to_string(v)); });
    value.SetValue(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first:1", "first:2", "first:3"}));
    EXPECT_EQ(value.Value(), 3);
    first.Unregister();
}

// The inner block destroys the value while the handle lives on. The handle must notice this and
// report itself unbound, so that a late Unregister touches nothing.
TEST(ObservableValueTest, HandleOutlivingTheValueDoesNothing) {
    UnregisterHandle handle;
    {
        ObservableValue<int> value;
        handle = value.Register([](const int&) {});
        EXPECT_TRUE(handle.IsBound());
    }
    EXPECT_FALSE(handle.IsBound());
    handle.Unregister();
}

TEST(ObservableValueTest, MoveTakesTheListenersAlong) {
    ObservableValue<int> from(1);
    int calls = 0;
    auto handle = from.Register([&](const int&) { ++calls; });
    // The handle was taken from the old object but has to keep working on the new one: the set to
    // 2 is counted, and after Unregister the set to 3 is not.
    ObservableValue<int> to(std::move(from));
    to.SetValue(2);
    EXPECT_EQ(calls, 1);
    handle.Unregister();
    to.SetValue(3);
    EXPECT_EQ(calls, 1);
}

}  // namespace
