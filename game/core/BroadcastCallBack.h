// A message-bus listener bound to an owner object and one of its handler methods (or to a free
// function). Two listeners are equal when bound to the same owner and handler, so one made afresh
// unregisters the one registered. The owner must unregister before it is destroyed.
#pragma once

#include <any>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

// The untyped arguments of one message.
using SendArgs = std::vector<std::any>;

class BroadcastCallBack {
public:
    // Binds owner->method; method is void (Owner::*)(const SendArgs&), const or not.
    template <class Owner, class Method>
        requires std::is_member_function_pointer_v<Method> &&
                 std::is_invocable_v<Method, Owner*, const SendArgs&>
    BroadcastCallBack(Owner* owner, Method method)
        : impl_(std::make_shared<const MemberBinding<Owner, Method>>(owner, method)) {}

    // Binds a free or static function; equal for the same function.
    explicit BroadcastCallBack(void (*function)(const SendArgs&))
        : impl_(std::make_shared<const FunctionBinding>(function)) {}

    void operator()(const SendArgs& args) const { impl_->Call(args); }

    friend bool operator==(const BroadcastCallBack& a, const BroadcastCallBack& b) {
        return a.impl_ == b.impl_ || a.impl_->Same(*b.impl_);
    }

private:
    struct Binding {
        virtual ~Binding() = default;
        virtual void Call(const SendArgs& args) const = 0;
        virtual bool Same(const Binding& other) const = 0;
    };

    template <class Owner, class Method>
    struct MemberBinding final : Binding {
        MemberBinding(Owner* o, Method m) : owner(o), method(m) {}
        void Call(const SendArgs& args) const override { std::invoke(method, owner, args); }
        bool Same(const Binding& other) const override {
            const auto* same = dynamic_cast<const MemberBinding*>(&other);
            return same != nullptr && same->owner == owner && same->method == method;
        }
        Owner* owner;
        Method method;
    };

    struct FunctionBinding final : Binding {
        explicit FunctionBinding(void (*f)(const SendArgs&)) : function(f) {}
        void Call(const SendArgs& args) const override { function(args); }
        bool Same(const Binding& other) const override {
            const auto* same = dynamic_cast<const FunctionBinding*>(&other);
            return same != nullptr && same->function == function;
        }
        void (*function)(const SendArgs&);
    };

    std::shared_ptr<const Binding> impl_;
};
