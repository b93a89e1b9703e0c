// What the UI draws in one frame: canvases in sorting order, each a list of textured, coloured,
// clipped quads in the order they are painted. The ui module fills it; renderers batch it.
// Positions are framebuffer pixels with the origin at the bottom-left and y up. Canvases placed in
// the world also carry each vertex's depth and clip w, so they are depth-tested against the scene
// and their textures stay right in perspective.
#pragma once

#include <array>
#include <limits>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Texture.h"

namespace eng {

struct UIVertex {
    glm::vec2 position{0.0f};
    glm::vec2 uv{0.0f};  // v = 0 at the top row of the texture
    glm::vec4 color{1.0f};
    float depth = 0.0f;  // normalised device depth, -1 (near) .. 1 (far); world canvases only
    float w = 1.0f;      // clip-space w of the projected point; 1 on screen canvases
};

// A clip rectangle: min x, min y, max x, max y in pixels. kNoClip lets everything through.
inline constexpr glm::vec4 kNoClip{-1e9f, -1e9f, 1e9f, 1e9f};

struct UIQuad {
    // Corners in order bottom-left, bottom-right, top-right, top-left (a triangle may repeat a
    // corner).
    std::array<UIVertex, 4> v;
    std::shared_ptr<const Texture> texture;  // none draws plain colour
    glm::vec4 clip = kNoClip;
};

class UIDrawList {
public:
    struct Canvas {
        int sortingOrder = 0;
        std::vector<UIQuad> quads;
        // Drawn after the opaque scene, depth-tested against it, instead of over everything.
        bool world = false;
        float distance = 0.0f;  // from the camera, for the far-to-near order of world canvases
    };

    // Starts a canvas; quads go into it until the next BeginCanvas. Canvases with equal sorting
    // order keep the order in which they began. The clip resets to none.
    void BeginCanvas(int sortingOrder);
    // Starts a canvas placed in the world, `distance` from the camera.
    void BeginWorldCanvas(float distance);
    // Quads added after this are clipped to `rect` (intersected with nothing; set kNoClip to end).
    void SetClip(const glm::vec4& rect) { clip_ = rect; }
    const glm::vec4& Clip() const { return clip_; }

    // Adds a quad, clipped by the current clip intersected with its own. Starts a canvas of order
    // 0 when none was begun.
    void AddQuad(UIQuad quad);
    // An axis-aligned rectangle; uvMin/uvMax are the top-left and bottom-right texture corners.
    void AddRect(glm::vec2 min, glm::vec2 max, const glm::vec4& color, std::shared_ptr<const Texture> texture = nullptr,
                 glm::vec2 uvMin = {0, 0}, glm::vec2 uvMax = {1, 1});

    void Clear();
    bool Empty() const;
    std::size_t QuadCount() const;
    const std::vector<Canvas>& Canvases() const { return canvases_; }
    // Canvases in paint order: world canvases far to near, then the screen canvases by sorting
    // order; both stable.
    std::vector<const Canvas*> SortedCanvases() const;

private:
    std::vector<Canvas> canvases_;
    glm::vec4 clip_ = kNoClip;
};

}  // namespace eng
