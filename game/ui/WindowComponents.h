// Registers the window framework's components for templates: "WindowInfo", "UIRootTwoD",
// "VeskGraphicRaycaster" and the framework's own windows ("LoadingWindow", "BattleWindow",
// "GameOverWindow"). Concrete windows register themselves with RegisterWindow<T>. Call once at
// start-up, after the engine's registrations and before any window template is read.
#pragma once

#include <concepts>

#include "engine/scene/ComponentRegistry.h"
#include "game/ui/BaseWindow.h"
#include "game/ui/WindowMgr.h"

void RegisterWindowComponents(eng::ComponentRegistry& registry = eng::ComponentRegistry::Default());

// Registers window class T under its class name, the name its template writes as "type". Add
// template fields on the result: RegisterWindow<MainWindow>(r).Field("speed", &MainWindow::speed).
template <class T>
requires std::derived_from<T, BaseWindow> eng::ComponentTypeOf<T>
&RegisterWindow(eng::ComponentRegistry& registry = eng::ComponentRegistry::Default()) {
    return registry.Register<T>(WindowNameOf<T>());
}
