// Connects the store to the platform's crash catcher (a seam: EngineCrashCatcher.h in the game, a
// fake in tests): initialises it when created, saves the store when it calls back by name.
#pragma once

#include <memory>
#include <string_view>

#include "game/core/ILogInterface.h"

class CrashCallBack;

// The platform crash catcher as the game sees it: one "Init" that makes it call back `target`.
class ICrashCatcher {
public:
    virtual ~ICrashCatcher() = default;
    // Starts catching crashes for `target`, which stays alive until Release. Calls back
    // "CarshInitCallBack" once ready.
    virtual void Init(CrashCallBack& target) = 0;
    // Stops calling `target` back.
    virtual void Release(CrashCallBack& target) = 0;
};

class CrashCallBack : public ILogInterface {
public:
    // The catcher every CrashCallBack created from now on initialises; none: nothing is caught.
    static void SetCatcher(std::shared_ptr<ICrashCatcher> catcher);

    CrashCallBack() = default;
    ~CrashCallBack() override;
    CrashCallBack(const CrashCallBack&) = delete;
    CrashCallBack& operator=(const CrashCallBack&) = delete;

    // The component has been created: logs "【CrashCallBack :Try InitCarshCallBack" and calls the
    // catcher's Init.
    void Awake();

    // The catcher's calls back. The two crash calls save the store first, then log.
    void CarshInitCallBack();
    void CarshCallBack();
    void CarshHandle();
    // Dispatches a call back by its operation name; false for a name that is none of the three.
    bool Invoke(std::string_view operation);

private:
    std::shared_ptr<ICrashCatcher> catcher_;
};
