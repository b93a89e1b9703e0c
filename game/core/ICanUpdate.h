// An object that BattleMgr updates once per frame. Destroying one takes it out of every update
// list, so a list never calls a destroyed object.
#pragma once

#include <memory>

class ICanUpdate {
public:
    virtual ~ICanUpdate() = default;

    // Called once per frame by the update lists this object was added to, in list order.
    virtual void OnUpdate() = 0;

    // Expires when this object is destroyed; how update lists notice it is gone.
    std::weak_ptr<ICanUpdate> AliveToken() const { return alive_; }

protected:
    ICanUpdate() = default;
    // A copy is a new object with its own token and is in no list.
    ICanUpdate(const ICanUpdate&) : ICanUpdate() {}
    ICanUpdate& operator=(const ICanUpdate&) { return *this; }

private:
    // Non-owning: the no-op deleter only lets weak pointers observe this object's lifetime.
    std::shared_ptr<ICanUpdate> alive_{this, [](ICanUpdate*) {}};
};
