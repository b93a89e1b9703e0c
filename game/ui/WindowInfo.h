// Per-window settings, authored on the root of every window template next to the window
// component. Plain data read by BaseWindow and WindowMgr; registered for templates as
// "WindowInfo" (see RegisterWindowComponents).
#pragma once

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "game/ui/WindowType.h"

class WindowInfo final : public eng::Component {
public:
    WindowType windowType = WindowType::Normal;
    // Also decides the rest position: openPos for Position, the origin otherwise.
    OpenAnimType openAnimType = OpenAnimType::None;
    OpenAnimType closeAnimType = OpenAnimType::None;
    float animTime = 0.3f;  // seconds, every opening and closing tween
    // A full-window button behind the content that closes the window ("ui/Prefab/WindowClose").
    bool closeOnEmpty = false;
    // A modal mask ("ui/Prefab/WindowMask") directly beneath the window while it is open.
    bool mask = false;
    glm::vec3 defaultPos{0.0f};  // closed (off-screen) local position for Position
    glm::vec3 openPos{0.0f};     // open local position for Position
    // At most one open window per non-zero group; groups 0..4 close on every game-state switch.
    int group = 0;
};
