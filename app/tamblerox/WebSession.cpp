/*
 * Turns the game's state into JSON for the page and hands it pointer samples as numbered touches.
 * QueueTouch adds each sample to a pending list and publishes the whole list again, so a page that
 * reads late misses none. TouchesDelivered empties the list once the page's acknowledged number
 * reaches the last one sent.
 */
#include "WebSession.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/platform/Platform.h"
#include "engine/platform/WebPage.h"
#include "game/core/App.h"
#include "game/level/LevelInfoData.h"
#include "game/level/LevelTypes.h"
#include "game/progress/LevelDesignData.h"

std::string WebSession::StatusJson(long long frame) {
    nlohmann::json status = {{"frame", frame}};
    // Before the game exists, the status holds just the frame number.
    if (App::IsCreated()) {
        if (const auto* design = App::Instance().FindModel<LevelDesignData>()) {
            status["level"] = design->CurrentLevel.Value();
            status["gold"] = design->GoldCount.Value();
            status["stars"] = design->StarCount.Value();
        }
        if (const auto* info = App::Instance().FindModel<LevelInfoData>()) {
            status["state"] = ToString(info->State.Value());
            status["playing"] = info->Config ? info->Config->Level : 0;
        }
    }
    return status.dump();
}

void WebSession::PublishStatus(long long frame) const { eng::WebPage::Publish("status", StatusJson(frame)); }

void WebSession::QueueTouch(AutoPointer kind, glm::vec2 pixels) {
    // Screen pixels from the bottom-left to the page's CSS pixels from the canvas's top-left.
    const glm::vec2 drawable = platform_.DrawableSize();
    const eng::Window* window = platform_.GetWindow();
    const glm::vec2 points = window ? glm::vec2(window->Size()) : drawable;
    // The max avoids dividing by zero. A 1080 x 1920 drawable in a 540 x 960 window scales by 0.5,
    // so pixel (200, 1720) becomes (100, 100).
    const glm::vec2 scale = points / glm::max(drawable, glm::vec2(1));
    const float x = pixels.x * scale.x;
    const float y = (drawable.y - pixels.y) * scale.y;
    const char* name = kind == AutoPointer::Down ? "start" : kind == AutoPointer::Move ? "move" : "end";
    ++sent_;
    char sample[96];
    std::snprintf(sample, sizeof sample, R"({"seq":%d,"kind":"%s","x":%.2f,"y":%.2f})", sent_, name,
                  double(x), double(y));
    if (!pending_.empty()) pending_ += ',';
    pending_ += sample;
    eng::WebPage::Publish("touches", "[" + pending_ + "]");
}

bool WebSession::TouchesDelivered() {
    if (pending_.empty()) return true;
    const int ack = eng::WebPage::ReadInt("touchAck");
    // A partial acknowledgement removes nothing; numbering continues across batches, so an old one
    // cannot match new samples.
    if (ack < sent_) return false;
    pending_.clear();
    eng::WebPage::Publish("touches", "[]");
    return true;
}
