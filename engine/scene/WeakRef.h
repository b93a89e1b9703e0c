// A reference to a scene object that turns null once the object is deleted (end of the frame in
// which it was destroyed). Keep these, never raw pointers, in anything that outlives a frame.
#pragma once

#include <cassert>
#include <concepts>
#include <cstddef>
#include <memory>

#include "engine/scene/Object.h"

namespace eng {

template <class T>
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(std::nullptr_t) {}
    // Implicit so that `WeakRef<Button> b = &button;` reads naturally.
    WeakRef(T* object) : ptr_(object), token_(object ? object->LivenessToken() : nullptr) {}
    WeakRef(T& object) : WeakRef(&object) {}
    template <class U>
    requires std::convertible_to<U*, T*> WeakRef(const WeakRef<U>& other)
        : ptr_(other.ptr_), token_(other.token_) {}

    // The object, or nullptr once it is deleted (or when never set).
    T* Get() const { return token_ && token_->alive ? ptr_ : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const {
        T* object = Get();
        assert(object &&
               "WeakRef used after its object was destroyed; test it with `if (ref)` first");
        return object;
    }
    T& operator*() const { return *operator->(); }
    void Reset() { *this = WeakRef(); }

    // Two references are equal when they lead to the same live object (all dead ones are equal).
    friend bool operator==(const WeakRef& a, const WeakRef& b) { return a.Get() == b.Get(); }
    friend bool operator==(const WeakRef& a, const T* b) { return a.Get() == b; }

private:
    template <class U>
    friend class WeakRef;
    T* ptr_ = nullptr;
    std::shared_ptr<detail::Liveness> token_;
};

template <class T>
WeakRef(T*) -> WeakRef<T>;

}  // namespace eng
