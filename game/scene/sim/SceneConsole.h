// The console's scene mode: the real game booted headless (GameBoot over the console's container)
// and driven by JSON requests: press, drag and release at screen points, frames, the screen points
// of slot anchors and items, the open windows, and screenshots through the offscreen renderer.
// Requests it does not own go to the rules console (ConsoleSession); see docs/console.md.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "game/level/sim/ConsoleSession.h"

namespace eng {
class AppLoop;
class Platform;
}  // namespace eng
class GameBoot;

class SceneConsole {
public:
    struct Options {
        ConsoleSession::Options session;
        glm::ivec2 screenSize{540, 960};  // pixels; screen points have their origin bottom-left
        float frameStep = 1.0f / 60.0f;   // seconds per frame unless a request gives "dt"
    };

    // Builds the container as the rules console does (store, seed, launch); the scene boots on
    // the first "start" request (or Start()).
    explicit SceneConsole(Options options);
    ~SceneConsole();
    SceneConsole(const SceneConsole&) = delete;
    SceneConsole& operator=(const SceneConsole&) = delete;

    // Answers one request line (without its newline); the answer has no newline either.
    std::string Handle(const std::string& line);
    // Boots the scene as "start" does; "" or why it could not.
    std::string Start(std::optional<int> level = std::nullopt);
    bool IsSceneRunning() const { return loop_ != nullptr; }

private:
    nlohmann::json Dispatch(const std::string& op, const nlohmann::json& request);
    nlohmann::json Frames(long long count, float dt);
    nlohmann::json Screenshot(const nlohmann::json& request);
    // Runs `request` through the rules console; its answer parsed back.
    nlohmann::json Forward(const nlohmann::json& request);
    void StopScene();

    Options options_;
    // First in, last out: the scene runs over the container the session owns.
    ConsoleSession session_;
    std::unique_ptr<eng::AppLoop> loop_;
    std::unique_ptr<GameBoot> boot_;
    std::unique_ptr<eng::Platform> platform_;
    bool pressed_ = false;
    glm::vec2 pointer_{0.0f};
    long long frame_ = 0;
};
