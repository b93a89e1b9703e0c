// The throttle of the "not loaded" funnel events: once armed it stays busy for DELAY_TIME seconds
// of game time, lowered by the ad layer every frame. A plain value; main thread only.
#pragma once

namespace VeskGames {

class WaitLogEvent {
public:
    static constexpr float DELAY_TIME = 5.0f;

    float waitTime = 0.0f;

    // Lowers a positive wait by the frame's game time.
    void Update(float deltaTime) {
        if (waitTime > 0.0f) waitTime -= deltaTime;
    }
    bool IsReady() const { return waitTime <= 0.0f; }
    void AddDelayTime() { waitTime += DELAY_TIME; }
};

}  // namespace VeskGames
