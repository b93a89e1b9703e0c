// The real game headless (GameSession) drawn by the GL renderer into an offscreen window of a
// given size, and the pixel comparison the screenshot tests use.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "e2e/GameSession.h"
#include "engine/platform/Platform.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"

namespace tbxtest {

// Mean absolute colour difference of two pictures over a square of half-size r around a screen
// point (pixels, origin bottom-left).
inline double Difference(const eng::Texture& a, const eng::Texture& b, glm::vec2 at, int r = 4) {
    double sum = 0;
    int n = 0;
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
            const int x = static_cast<int>(at.x) + dx;
            const int y = a.Height() - 1 - (static_cast<int>(at.y) + dy);
            if (x < 0 || y < 0 || x >= a.Width() || y >= a.Height()) continue;
            const glm::ivec4 p = glm::ivec4(a.Pixel(x, y)), q = glm::ivec4(b.Pixel(x, y));
            sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
            ++n;
        }
    return n ? sum / n : 0.0;
}

// Writes a picture to the temporary folder as tbx_<name>.png, to look at; its path.
inline std::filesystem::path Keep(const eng::Texture& picture, const std::string& name) {
    const auto file = std::filesystem::temp_directory_path() / ("tbx_" + name + ".png");
    std::string why;
    EXPECT_TRUE(picture.WritePng(file.string(), &why)) << why;
    return file;
}

class GameScreenshot : public GameSession {
protected:
    // Opens the offscreen window (skips the test without GL); call from SetUp.
    void OpenWindow(glm::ivec2 size) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        screenSize_ = size;  // the game lays itself out for the window's size
        eng::PlatformDesc desc;
        desc.window.size = size;
        desc.window.vsync = false;
        std::string error;
        platform_ = eng::Platform::Create(desc, &error);
        if (!platform_) GTEST_SKIP() << "no offscreen GL: " << error;
        platform_->SetAfterDraw(
            [this](const eng::RenderStats&) { shot_ = platform_->Screenshot(); });
    }
    void TearDown() override {
        GameSession::TearDown();
        platform_.reset();
    }

    // Draws the scene as it stands and reads the picture back.
    eng::Texture Picture() {
        shot_.reset();
        platform_->Draw(eng::Scene::Active());
        EXPECT_TRUE(shot_);
        return shot_ ? *shot_ : eng::Texture();
    }

    // Writes the picture to the temporary folder for a person to look at; returns its path.
    static std::string Keep(const eng::Texture& picture, const std::string& name) {
        const std::string file =
            (std::filesystem::temp_directory_path() / ("tbx_" + name + ".png")).string();
        std::string why;
        EXPECT_TRUE(picture.WritePng(file, &why)) << why;
        return file;
    }

private:
    std::unique_ptr<eng::Platform> platform_;
    std::optional<eng::Texture> shot_;
};

}  // namespace tbxtest
