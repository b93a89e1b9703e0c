// The game's side of its web page: after every frame it publishes what the page and the browser
// test read (Module.tbx.status: the level reached, the level on screen and its state, gold and
// stars), and with --touch-coach it hands the autoplayer's pointer samples to the page as touches
// to make (Module.tbx.touches), holding the player until the page confirms that the last one was
// sent (Module.tbx.touchAck), so the game is played by real touch events from the browser.
// The publishing goes through eng::WebPage and does nothing on the desktop.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "game/scene/AutoPlayer.h"

namespace eng {
class Platform;
}

class WebSession {
public:
    explicit WebSession(eng::Platform& platform) : platform_(platform) {}

    // Module.tbx.status, once per frame.
    void PublishStatus(long long frame) const;

    // A sample to send as a touch; published at once with all samples not yet confirmed.
    void QueueTouch(AutoPointer kind, glm::vec2 pixels);
    // Whether the page confirmed every queued touch (the player may take its next turn).
    bool TouchesDelivered();

    // The status text (JSON) for the current game state; public for tests.
    static std::string StatusJson(long long frame);

private:
    eng::Platform& platform_;
    int sent_ = 0;         // samples published
    std::string pending_;  // JSON objects of the samples not yet confirmed, comma-separated
};
