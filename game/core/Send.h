// The game's one message bus: static access to the single BaseSend<SendType>.
#pragma once

#include <utility>

#include "game/core/BaseSend.h"
#include "game/core/SendType.h"
#include "game/core/Singleton.h"

// Forwards every call to the one BaseSend<SendType> that Singleton builds on first use and never
// destroys, so this class holds no state and senders and listeners meet on the same bus.
class Send {
public:
    static BaseSend<SendType>& Instance() { return Singleton<BaseSend<SendType>>::Instance(); }

    static void RegisterMsg(SendType type, BroadcastCallBack callback) {
        Instance().RegisterMsg(type, std::move(callback));
    }
    static void UnregisterMsg(SendType type, const BroadcastCallBack& callback) {
        Instance().UnregisterMsg(type, callback);
    }
    static void SendMsg(SendType type, const SendArgs& args = {}) { Instance().SendMsg(type, args); }
};
