// Single-precision arithmetic throughout, as the frame values are compared and shown as floats.
#include "game/util/EMath.h"

#include <cmath>
#include <optional>

#include "engine/scene/WeakRef.h"

namespace {

// Converts between screen pixels, world points and the interface frame, using one cached frame for
// the current screen size. Frame compares the stored size with the live one and recomputes on a
// difference, so ScreenToUI, and WorldPosToUI through it, follow a resize without being told. The
// cached values live in function-local statics, created on first use.
std::optional<InterfaceFrame>& StoredFrame() {
    static std::optional<InterfaceFrame> frame;
    return frame;
}

// The screen size the stored frame was taken for.
glm::vec2& StoredScreen() {
    static glm::vec2 screen{0.0f};
    return screen;
}

eng::WeakRef<eng::Transform>& SystemCanvas() {
    // Held weakly, so once the canvas is destroyed the two-argument WorldPosToUI falls back to
    // returning the plain interface point.
    static eng::WeakRef<eng::Transform> canvas;
    return canvas;
}

glm::vec2 ScreenSize() {
    const glm::ivec2 size = eng::Camera::ScreenSize();
    // A minimised window reports nothing; one pixel keeps the divisions finite.
    return {static_cast<float>(size.x > 0 ? size.x : 1),
            static_cast<float>(size.y > 0 ? size.y : 1)};
}

}  // namespace

InterfaceFrame InterfaceFrame::For(float screenWidth, float screenHeight) {
    InterfaceFrame frame;
    frame.windowScaleRatio = screenWidth / screenHeight;
    // True when the screen is narrower in proportion than the reference; the width is then the
    // fixed side. A 1000 x 2000 screen has ratio 0.5, below about 0.562, giving 750 x 1500. A 2000
    // x 1000 screen has ratio 2 and gives 2668 x 1334.
    frame.isWidth = frame.windowScaleRatio < frame.windowScale.x / frame.windowScale.y;
    frame.curWindowScaleX =
        frame.isWidth ? frame.windowScale.x : frame.windowScale.y / screenHeight * screenWidth;
    frame.curWindowScaleY =
        frame.isWidth ? frame.windowScale.x / screenWidth * screenHeight : frame.windowScale.y;
    return frame;
}

const InterfaceFrame& EMath::Frame() {
    // This refers to the stored optional itself, so it sees the value that Recompute writes below.
    auto& frame = StoredFrame();
    // A resized window gets the frame of its new size; the interface's scaler follows it too.
    if (!frame || StoredScreen() != ScreenSize()) Recompute();
    return *frame;
}

void EMath::Recompute() {
    const glm::vec2 screen = ScreenSize();
    StoredFrame() = InterfaceFrame::For(screen.x, screen.y);
    StoredScreen() = screen;
}

glm::vec2 EMath::ScreenToUI(const glm::vec2& screenPos) {
    const InterfaceFrame& frame = Frame();
    const glm::vec2 screen = ScreenSize();
    // Scales pixels to frame units, then moves the origin from the corner to the centre. On a 1000
    // x 2000 screen with a 750 x 1500 frame, pixel (250, 500) becomes (187.5, 375) and then
    // (-187.5, -375).
    return {screenPos.x * frame.curWindowScaleX / screen.x - frame.curWindowScaleX / 2.0f,
            screenPos.y * frame.curWindowScaleY / screen.y - frame.curWindowScaleY / 2.0f};
}

glm::vec3 EMath::WorldPosToUI(const glm::vec3& pos, const eng::Camera& camera) {
    return WorldPosToUI(pos, camera, SystemCanvas().Get());
}

glm::vec3 EMath::WorldPosToUI(const glm::vec3& pos, const eng::Camera& camera,
                              const eng::Transform* systemCanvas) {
    const glm::vec3 screen = camera.WorldToScreenPoint(pos);
    const glm::vec2 ui = ScreenToUI({screen.x, screen.y});
    const glm::vec3 local(ui.x, ui.y, 0.0f);
    return systemCanvas ? systemCanvas->TransformPoint(local) : local;
}

void EMath::SetSystemCanvas(eng::Transform* systemCanvas) {
    SystemCanvas() = systemCanvas;
}

glm::vec3 EMath::GetRotPos(const glm::vec3& pos1, const glm::vec3& centerPos, float angle,
                           bool yAxis) {
    // The factor is pi / 180, as std::cos and std::sin take radians.
    const float radians = angle * 0.017453292f;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    const glm::vec3 d = pos1 - centerPos;
    if (yAxis) {
        // At 90 degrees an offset of (1, 0, 0) becomes (0, 0, 1), so positive angles turn +X
        // towards +Z. In the depth-axis case below, the same offset becomes (0, 1, 0).
        return {centerPos.x + d.x * c - d.z * s, centerPos.y, centerPos.z + d.z * c + d.x * s};
    }
    return {centerPos.x + d.x * c - d.y * s, centerPos.y + d.y * c + d.x * s, centerPos.z};
}
