// Test fixture: one offscreen SDL window with the GL renderer for the whole test program
// (SDL_VIDEODRIVER=offscreen unless the environment says otherwise), and pixel helpers.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/platform/Window.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/gl/GlRenderer.h"

namespace tbxtest {

class OffscreenGl : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    // Renders the frame at its size and reads it back (top row first), with the renderer of the
    // tier the context calls for (software on llvmpipe), or with `renderer`.
    eng::Texture Draw(const eng::RenderFrame& frame);
    eng::Texture Draw(const eng::RenderFrame& frame, eng::gl::GlRenderer& renderer);
    // A second renderer on the same context at the GPU tier (multisampled target, large shadow
    // map, nine taps): the look of a real GPU, checked on whatever rasterizer runs the tests.
    static eng::gl::GlRenderer* GpuTier();
    // A camera at `eye` looking at `target`, the engine's way (+z forward, mirrored view).
    static eng::CameraView LookAt(glm::vec3 eye, glm::vec3 target, float fovDegrees, glm::ivec2 size);
    // Pixel at (x, y) with y counted from the bottom, like screen points.
    static glm::ivec4 At(const eng::Texture& image, int x, int yFromBottom);

    static std::unique_ptr<eng::Window> window_;
    static std::unique_ptr<eng::gl::GlRenderer> renderer_;
    static std::unique_ptr<eng::gl::GlRenderer> gpuRenderer_;
    static std::string skipReason_;
    static void* context_;  // the window's GL context, made current again before each test
};

}  // namespace tbxtest
