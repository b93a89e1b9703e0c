// Process-wide single instances of plain objects, created on first use and never torn down, so
// destructors of other process-wide objects can still reach them at exit.
#pragma once

// Singleton<T>::Instance() makes the one T with its no-argument constructor on first access.
// Use as a base (class BattleMgr : public Singleton<BattleMgr>) or directly on a type.
// T's default constructor must be reachable from here (public, or Singleton<T> a friend).
template <class T>
class Singleton {
public:
    static T& Instance() {
        static Holder holder;
        return holder.value;
    }

protected:
    Singleton() = default;
    ~Singleton() = default;
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

private:
    // A union member is never destroyed implicitly: the instance outlives every static destructor.
    union Holder {
        T value;
        Holder() : value() {}
        ~Holder() {}
    };
};
