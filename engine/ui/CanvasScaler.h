// How many screen pixels one interface unit takes on a root canvas. The game's interface frame
// is 750 x 1334: on screens narrower than that the width is kept, on wider ones the height, so
// the frame always has the screen's aspect ratio.
#pragma once

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace eng {

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

struct CanvasScalerDesc {
    ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
    glm::vec2 referenceResolution{750.0f, 1334.0f};
    float scaleFactor = 1.0f;  // ConstantPixelSize only
};

class CanvasScaler final : public Component {
public:
    explicit CanvasScaler(const CanvasScalerDesc& desc = {}) : desc_(desc) {}

    const CanvasScalerDesc& Desc() const { return desc_; }
    void SetReferenceResolution(glm::vec2 reference) { desc_.referenceResolution = reference; }
    void SetScaleMode(ScaleMode mode) { desc_.scaleMode = mode; }
    void SetScaleFactor(float factor) { desc_.scaleFactor = factor; }

    // Pixels per interface unit for a screen of `screen` pixels.
    float ScaleFactor(glm::vec2 screen) const;

    // Pixels per unit under the width-or-height rule; 1 for an empty screen or reference.
    static float ScaleFor(glm::vec2 screen, glm::vec2 reference);
    // The interface frame in units: the reference width on narrow screens, the reference height
    // on wide ones.
    static glm::vec2 FrameFor(glm::vec2 screen, glm::vec2 reference);

private:
    CanvasScalerDesc desc_;
};

}  // namespace eng
