// The 750 x 1334 interface frame fitted to the screen (from eng::Camera::ScreenSize() at first
// use), screen and world points in it, and a point rotated about a centre.
#pragma once

#include <glm/glm.hpp>

#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"

// The interface frame for one screen size: the reference width kept on screens narrower than
// the reference, the reference height on wider ones; always the screen's aspect ratio.
struct InterfaceFrame {
    glm::vec2 windowScale{750.0f, 1334.0f};
    float windowScaleRatio = 0.0f;  // screen width / screen height
    bool isWidth = false;           // narrower than 750 / 1334
    float curWindowScaleX = 750.0f;
    float curWindowScaleY = 1334.0f;

    // The frame of a screen of width x height pixels (both above zero).
    static InterfaceFrame For(float screenWidth, float screenHeight);
};

class EMath {
public:
    // The frame of the current screen size, taken again when the size changes (a resized window).
    static const InterfaceFrame& Frame();
    // Takes the frame again from the current screen size (a resized window, tests).
    static void Recompute();

    // A screen point in pixels (origin bottom-left) to the interface frame, origin at the screen
    // centre: the centre maps to (0, 0), the top-right corner to half the frame's size.
    static glm::vec2 ScreenToUI(const glm::vec2& screenPos);
    // The camera's screen point of `pos` in the interface frame, taken as a local point (z = 0) of
    // the system canvas and returned in world coordinates. The system canvas is the one set with
    // SetSystemCanvas; without one the interface point itself is returned (z = 0).
    static glm::vec3 WorldPosToUI(const glm::vec3& pos, const eng::Camera& camera);
    static glm::vec3 WorldPosToUI(const glm::vec3& pos, const eng::Camera& camera,
                                  const eng::Transform* systemCanvas);
    // The interface root gives its system canvas here when it is made.
    static void SetSystemCanvas(eng::Transform* systemCanvas);

    // pos1 rotated about centerPos by `angle` degrees: about the vertical axis (yAxis) or the
    // depth axis; the coordinate along the axis is the centre's.
    static glm::vec3 GetRotPos(const glm::vec3& pos1, const glm::vec3& centerPos, float angle,
                               bool yAxis);
};
