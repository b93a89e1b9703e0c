// Offscreen GL fixture.
#include "OffscreenGl.h"

#include <cstdlib>

#include <SDL2/SDL.h>
#include <glm/gtc/matrix_transform.hpp>

namespace tbxtest {

// Shared by every suite built on this fixture, so the order in the set-up matters: the window
// brings the GL context, and both renderers are created while that context is current.
std::unique_ptr<eng::Window> OffscreenGl::window_;
std::unique_ptr<eng::gl::GlRenderer> OffscreenGl::renderer_;
std::unique_ptr<eng::gl::GlRenderer> OffscreenGl::gpuRenderer_;
std::string OffscreenGl::skipReason_;
void* OffscreenGl::context_ = nullptr;

// Runs once per suite, but does its work only the first time. A recorded failure also returns
// early, so creation is not retried and each later test skips with the same reason.
void OffscreenGl::SetUpTestSuite() {
    if (renderer_ || !skipReason_.empty()) return;
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    eng::WindowDesc desc;
    desc.size = {256, 256};
    desc.vsync = false;
    std::string error;
    window_ = eng::Window::Create(desc, &error);
    if (!window_) {
        skipReason_ = "no GL context: " + error;
        return;
    }
    context_ = SDL_GL_GetCurrentContext();
    renderer_ = eng::gl::GlRenderer::Create(&error);
    if (!renderer_) skipReason_ = "no GL renderer: " + error;
}

// Empty on purpose in effect: the window and renderers must outlive the suite, because the next
// one reuses them.
void OffscreenGl::TearDownTestSuite() {}

void OffscreenGl::SetUp() {
    if (!skipReason_.empty()) GTEST_SKIP() << skipReason_;
    // Suites that run the whole game make, and destroy, contexts of their own in between.
    if (SDL_GL_GetCurrentContext() != context_) SDL_GL_MakeCurrent(window_->Handle(), context_);
}

eng::gl::GlRenderer* OffscreenGl::GpuTier() {
    if (!gpuRenderer_ && renderer_) {
        std::string error;
        gpuRenderer_ = eng::gl::GlRenderer::Create(&error, eng::RenderTier::Gpu);
        EXPECT_TRUE(gpuRenderer_) << error;
    }
    return gpuRenderer_.get();
}

eng::Texture OffscreenGl::Draw(const eng::RenderFrame& frame) { return Draw(frame, *renderer_); }

// The frame has to fit the window, 256 x 256 as requested above. A failed read-back gives a 1 x 1
// texture, since a function that returns a value cannot use a fatal assertion.
eng::Texture OffscreenGl::Draw(const eng::RenderFrame& frame, eng::gl::GlRenderer& renderer) {
    EXPECT_LE(frame.size.x, window_->DrawableSize().x);
    EXPECT_LE(frame.size.y, window_->DrawableSize().y);
    EXPECT_TRUE(renderer.Render(frame));
    auto image = renderer.ReadPixels();
    EXPECT_TRUE(image);
    return image ? *image : eng::Texture(1, 1);
}

eng::CameraView OffscreenGl::LookAt(glm::vec3 eye, glm::vec3 target, float fovDegrees, glm::ivec2 size) {
    eng::CameraView v;
    v.position = eye;
    // glm::lookAt looks down -z; the engine's cameras look along +z and mirror x to keep it right.
    const glm::mat4 cameraToWorld = glm::inverse(glm::lookAt(eye, target, glm::vec3(0, 1, 0)));
    // For an eye at (0, 0, -4) looking at the origin, glm's right is world -x. Flipping x and z
    // makes it +x, with +z forward. The view then negates z again for glm::perspective, so world
    // (1, 0, 0) lands at (1, 0, -4): in front and to the right.
    const glm::mat4 plusZ = cameraToWorld * glm::scale(glm::mat4(1), {-1, 1, -1});
    v.view = glm::scale(glm::mat4(1), {1, 1, -1}) * glm::inverse(plusZ);
    v.projection = glm::perspective(glm::radians(fovDegrees), float(size.x) / float(size.y), 0.1f, 100.0f);
    v.clearColor = {0, 0, 0, 1};
    return v;
}

glm::ivec4 OffscreenGl::At(const eng::Texture& image, int x, int yFromBottom) {
    return glm::ivec4(image.Pixel(x, image.Height() - 1 - yFromBottom));
}

}  // namespace tbxtest
