// The application container: one instance per registered storage utility, model and system, the
// command dispatch and the event-record channels. Created on first access; lives for the process.
// Single-threaded (main thread). Sections: [parts] the interfaces of what it holds, [App], [access].
#pragma once

#include <cassert>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "game/core/ILogInterface.h"
#include "game/core/ListenerList.h"
#include "game/core/UnregisterHandle.h"

class App;

// [parts] -------------------------------------------------------------------------------------

// Helpers for anything that works with the container (models, systems, commands, controllers,
// windows): each forwards to App::Instance(), creating the container on first use.
class AppAccess {
protected:
    static App& GetApp();
    template <class T> static T& GetModel();
    template <class T> static T& GetSystem();
    template <class T> static T& GetUtility();
    template <class C> static void SendCommand();
    template <class C, class Arg> static void SendCommand(const Arg& arg);
    template <class E> static void SendEvent(const E& record);
    template <class E> static void SendEvent();
    template <class E, class F> static UnregisterHandle RegisterEvent(F&& handler);
};

// A storage utility (typed storage over the key-value store). No initialisation step.
class IUtility : public ILogInterface, protected AppAccess {
public:
    ~IUtility() override = default;
};

// A model: state with observable values. Init runs once, after every registration, in
// registration order, before any system's Init.
class IModel : public ILogInterface, protected AppAccess {
public:
    ~IModel() override = default;
    virtual void Init() = 0;
};

// A system: rules over the models. Init runs once, after every model's Init.
class ISystem : public ILogInterface, protected AppAccess {
public:
    ~ISystem() override = default;
    virtual void Init() = 0;
};

// A command without argument; made afresh and executed at once by App::SendCommand<C>().
class ICommand : public ILogInterface, protected AppAccess {
public:
    ~ICommand() override = default;
    virtual void Execute() = 0;
};

// A command that carries one argument record; App::SendCommand<C>(arg) makes and executes it.
template <class Arg>
class IParamCommand : public ILogInterface, protected AppAccess {
public:
    using ArgType = Arg;
    ~IParamCommand() override = default;
    virtual void Execute(const Arg& arg) = 0;
};

// [App] ---------------------------------------------------------------------------------------

class App {
public:
    // Prefix of every persisted progress key.
    static constexpr std::string_view SaveKey = "Tamblerox";

    using Architecture = std::function<void(App&)>;

    // The container, created on first access: runs the architecture (the registrations), then
    // every model's Init in registration order, then every system's Init. Access from inside
    // those steps returns the container being built.
    static App& Instance();

    // The registrations the container runs when it is created. Takes effect at the next creation.
    static void SetArchitecture(Architecture architecture);

    // Tests only: destroys the container (systems, then models, then utilities, then the event
    // channels); the next access builds a fresh one from the architecture set.
    static void ResetForTests();

    static bool IsCreated();

    App(const App&) = delete;
    App& operator=(const App&) = delete;
    ~App();

    // Registration: one instance per type. Registering a type twice is refused with an error and
    // returns the first instance. Registered after creation, a model or system is initialised at once.
    template <class T, class... Args> T& RegisterUtility(Args&&... args);
    template <class T, class... Args> T& RegisterModel(Args&&... args);
    template <class T, class... Args> T& RegisterSystem(Args&&... args);

    // The registered instance of T. Asking for a type that was never registered is a programming
    // error: it logs how to fix it and aborts. The Find forms return nullptr instead.
    template <class T> T& GetModel();
    template <class T> T& GetSystem();
    template <class T> T& GetUtility();
    template <class T> T* FindModel();
    template <class T> T* FindSystem();
    template <class T> T* FindUtility();

    // Makes a C (an ICommand) and executes it at once.
    template <class C> void SendCommand();
    // Makes a C (an IParamCommand<Arg>) and executes it at once with arg.
    template <class C, class Arg> void SendCommand(const Arg& arg);
    // Executes a command that the caller built.
    void SendCommand(ICommand& command) { command.Execute(); }

    // Calls every listener of E, synchronously and in registration order, with a copy of the
    // record. Listeners registered during the delivery are first called by the next send; one
    // unregistered during it is not called after that. Nested sends are delivered at once.
    template <class E> void SendEvent(const E& record);
    template <class E> void SendEvent() { SendEvent(E{}); }

    // Adds a listener for records of type E; the handle removes it.
    template <class E> UnregisterHandle RegisterEvent(std::function<void(const E&)> handler);

    // Listeners currently registered for E (for tests and diagnostics).
    template <class E> std::size_t EventListenerCount() const;

private:
    App() = default;
    void Build(const Architecture& architecture);
    [[noreturn]] static void MissingRegistration(std::string_view kind, const std::string& typeName);
    static void DuplicateRegistration(std::string_view kind, const std::string& typeName);

    template <class Base, class T, class... Args>
    T& Register(std::vector<std::unique_ptr<Base>>& list,
                std::unordered_map<std::type_index, Base*>& index, std::string_view kind,
                Args&&... args);
    template <class T, class Base>
    static T* Find(const std::unordered_map<std::type_index, Base*>& index);

    template <class E> using Channel = ListenerList<const E&>;

    // Declared first so they go last: a model's destructor may still release its handles.
    std::unordered_map<std::type_index, std::shared_ptr<ListenerRemover>> channels_;
    std::vector<std::unique_ptr<IUtility>> utilities_;
    std::vector<std::unique_ptr<IModel>> models_;
    std::vector<std::unique_ptr<ISystem>> systems_;
    std::unordered_map<std::type_index, IUtility*> utilityIndex_;
    std::unordered_map<std::type_index, IModel*> modelIndex_;
    std::unordered_map<std::type_index, ISystem*> systemIndex_;
    bool modelsInitialised_ = false;
    bool systemsInitialised_ = false;
};

template <class Base, class T, class... Args>
T& App::Register(std::vector<std::unique_ptr<Base>>& list,
                 std::unordered_map<std::type_index, Base*>& index, std::string_view kind,
                 Args&&... args) {
    static_assert(std::is_base_of_v<Base, T>, "register a type that derives from the interface of its kind");
    if (T* existing = Find<T>(index)) {
        DuplicateRegistration(kind, TypeName<T>());
        return *existing;
    }
    auto instance = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *instance;
    index.emplace(std::type_index(typeid(T)), instance.get());
    list.push_back(std::move(instance));
    return ref;
}

template <class T, class Base>
T* App::Find(const std::unordered_map<std::type_index, Base*>& index) {
    const auto it = index.find(std::type_index(typeid(T)));
    return it == index.end() ? nullptr : static_cast<T*>(it->second);
}

template <class T, class... Args>
T& App::RegisterUtility(Args&&... args) {
    return Register<IUtility, T>(utilities_, utilityIndex_, "utility", std::forward<Args>(args)...);
}

template <class T, class... Args>
T& App::RegisterModel(Args&&... args) {
    const bool fresh = Find<T>(modelIndex_) == nullptr;
    T& model = Register<IModel, T>(models_, modelIndex_, "model", std::forward<Args>(args)...);
    if (fresh && modelsInitialised_) model.Init();
    return model;
}

template <class T, class... Args>
T& App::RegisterSystem(Args&&... args) {
    const bool fresh = Find<T>(systemIndex_) == nullptr;
    T& system = Register<ISystem, T>(systems_, systemIndex_, "system", std::forward<Args>(args)...);
    if (fresh && systemsInitialised_) system.Init();
    return system;
}

template <class T> T* App::FindModel() { return Find<T>(modelIndex_); }
template <class T> T* App::FindSystem() { return Find<T>(systemIndex_); }
template <class T> T* App::FindUtility() { return Find<T>(utilityIndex_); }

template <class T>
T& App::GetModel() {
    if (T* model = FindModel<T>()) return *model;
    MissingRegistration("model", TypeName<T>());
}

template <class T>
T& App::GetSystem() {
    if (T* system = FindSystem<T>()) return *system;
    MissingRegistration("system", TypeName<T>());
}

template <class T>
T& App::GetUtility() {
    if (T* utility = FindUtility<T>()) return *utility;
    MissingRegistration("utility", TypeName<T>());
}

template <class C>
void App::SendCommand() {
    static_assert(std::is_base_of_v<ICommand, C>, "SendCommand<C>() takes an ICommand; pass the argument for a parameter command");
    C command{};
    command.Execute();
}

template <class C, class Arg>
void App::SendCommand(const Arg& arg) {
    using Param = typename C::ArgType;
    static_assert(std::is_base_of_v<IParamCommand<Param>, C>, "SendCommand<C>(arg) takes an IParamCommand<Arg>");
    C command{};
    command.Execute(static_cast<const Param&>(arg));
}

template <class E>
void App::SendEvent(const E& record) {
    const auto it = channels_.find(std::type_index(typeid(E)));
    if (it == channels_.end()) return;
    // The channel object itself never moves or goes away, even if a listener registers for a new
    // record type and the table rehashes.
    auto& channel = static_cast<Channel<E>&>(*it->second);
    const E copy = record;
    channel.Invoke(copy);
}

template <class E>
UnregisterHandle App::RegisterEvent(std::function<void(const E&)> handler) {
    auto& slot = channels_[std::type_index(typeid(E))];
    if (!slot) slot = std::make_shared<Channel<E>>();
    const auto id = static_cast<Channel<E>&>(*slot).Add(std::move(handler));
    return UnregisterHandle(slot, id);
}

template <class E>
std::size_t App::EventListenerCount() const {
    const auto it = channels_.find(std::type_index(typeid(E)));
    return it == channels_.end() ? 0 : static_cast<const Channel<E>&>(*it->second).Count();
}

// [access] ------------------------------------------------------------------------------------

inline App& AppAccess::GetApp() { return App::Instance(); }
template <class T> T& AppAccess::GetModel() { return App::Instance().GetModel<T>(); }
template <class T> T& AppAccess::GetSystem() { return App::Instance().GetSystem<T>(); }
template <class T> T& AppAccess::GetUtility() { return App::Instance().GetUtility<T>(); }
template <class C> void AppAccess::SendCommand() { App::Instance().SendCommand<C>(); }
template <class C, class Arg> void AppAccess::SendCommand(const Arg& arg) { App::Instance().SendCommand<C>(arg); }
template <class E> void AppAccess::SendEvent(const E& record) { App::Instance().SendEvent(record); }
template <class E> void AppAccess::SendEvent() { App::Instance().SendEvent<E>(); }
template <class E, class F> UnregisterHandle AppAccess::RegisterEvent(F&& handler) {
    return App::Instance().RegisterEvent<E>(std::function<void(const E&)>(std::forward<F>(handler)));
}
