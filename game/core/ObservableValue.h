// A value holder with listeners: the models expose their state through these, views listen.
// Single-threaded; listeners may register, unregister or set the value from inside a notification.
#pragma once

#include <cmath>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "game/core/ListenerList.h"
#include "game/core/UnregisterHandle.h"

template <class T>
class ObservableValue {
public:
    using Listener = std::function<void(const T&)>;

    ObservableValue() : value_() {}
    explicit ObservableValue(T initial) : value_(std::move(initial)) {}
    ObservableValue(const ObservableValue&) = delete;
    ObservableValue& operator=(const ObservableValue&) = delete;
    // A move takes the listeners along; the moved-from holder is left empty but usable.
    ObservableValue(ObservableValue&& other)
        : value_(std::move(other.value_)),
          listeners_(std::exchange(other.listeners_, std::make_shared<ListenerList<const T&>>())) {}
    ObservableValue& operator=(ObservableValue&& other) {
        if (this != &other) {
            value_ = std::move(other.value_);
            listeners_ = std::exchange(other.listeners_, std::make_shared<ListenerList<const T&>>());
        }
        return *this;
    }

    const T& Value() const { return value_; }

    // Equal to the stored value: nothing. Otherwise stores it, then calls every listener with it.
    void SetValue(T value) {
        if (Same(value_, value)) return;
        value_ = std::move(value);
        // Listeners get this copy, so one that sets the value again cannot change what later
        // listeners of this notification are told.
        const T notified = value_;
        listeners_->Invoke(notified);
    }

    // Stores the value and calls nobody.
    void SetValueWithoutEvent(T value) { value_ = std::move(value); }

    // Adds a listener for later changes.
    UnregisterHandle Register(Listener listener) {
        const auto id = listeners_->Add(std::move(listener));
        return UnregisterHandle(listeners_, id);
    }

    // Adds a listener and calls it at once with the current value.
    UnregisterHandle RegisterWithInitValue(Listener listener) {
        const T current = value_;
        const auto id = listeners_->Add(listener);
        UnregisterHandle handle(listeners_, id);
        listener(current);
        return handle;
    }

    std::size_t ListenerCount() const { return listeners_->Count(); }

private:
    static bool Same(const T& a, const T& b) {
        if constexpr (std::is_floating_point_v<T>) {
            // Two NaNs are the same stored value; re-setting NaN must not notify forever.
            if (std::isnan(a) && std::isnan(b)) return true;
        }
        return a == b;
    }

    T value_;
    std::shared_ptr<ListenerList<const T&>> listeners_ = std::make_shared<ListenerList<const T&>>();
};
