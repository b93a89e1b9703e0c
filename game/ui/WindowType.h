// The window framework's enumerations: the layer a window lives in, its open and close animation,
// and whether a modal mask is in use. Values are fixed; templates name them or give the number.
#pragma once

#include <cstdint>

// Which layer canvas of the UI root a window lives under.
enum class WindowType : std::int32_t {
    Normal = 0,
    Modal = 1,
    Tips = 2,
    System = 3,
};

// Animation for opening and for closing (each window picks one of each).
enum class OpenAnimType : std::int32_t {
    None = 0,           // no animation
    Position = 1,       // local position between WindowInfo::defaultPos and openPos
    Scale = 2,          // uniform scale between 0 and 1
    Alpha = 3,          // canvas-group alpha between 0 and 1
    ScaleAndAlpha = 4,  // scale and alpha together
    Custom = 5,         // not implemented: logged, the hook still runs at once
};

enum class UIMaskState : std::int32_t {
    None = 0,  // free in the pool
    Use = 1,   // placed under a window
};
