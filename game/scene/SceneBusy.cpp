/*
 * Counts the shows that overlap on one level and drives the model's MagicState from that count.
 * Take() raises the flag, and the release that brings the count to zero lowers it. Holds share
 * ownership of their State, so after Detach() clears its data pointer they still count down, but
 * on a State that reaches no model.
 */
#include "game/scene/SceneBusy.h"

#include <utility>

#include "game/level/LevelInfoData.h"

SceneBusy::Hold& SceneBusy::Hold::operator=(Hold&& other) noexcept {
    if (this != &other) {
        Release();
        state_ = std::move(other.state_);
    }
    return *this;
}

void SceneBusy::Hold::Release() {
    // Emptying state_ first makes a second Release(), such as the destructor's after an explicit
    // call, do nothing.
    const std::shared_ptr<State> state = std::exchange(state_, nullptr);
    if (!state) return;
    if (--state->holds == 0 && state->data) state->data->MagicState = LevelState::Play;
}

void SceneBusy::Attach(LevelInfoData& data) {
    Detach();
    state_ = std::make_shared<State>();
    state_->data = &data;
}

void SceneBusy::Detach() {
    if (state_) state_->data = nullptr;
    state_.reset();
}

SceneBusy::Hold SceneBusy::Take() {
    if (!state_) state_ = std::make_shared<State>();
    ++state_->holds;
    if (state_->data) state_->data->MagicState = LevelState::ShowMagic;
    return Hold(state_);
}
