// The scene's busy flag, the level model's MagicState: the clear, change and sort-all props wait
// while it is ShowMagic. Several shows hold it at once (a move's catch-up, a change, a sort-all, a
// reward drawer's show), so it drops back to Play only when the last hold ends, however its routine
// ends; holds taken on a level since cleared no longer touch the model.
#pragma once

#include <memory>

class LevelInfoData;

class SceneBusy {
    struct State {
        LevelInfoData* data = nullptr;
        int holds = 0;
    };

public:
    class Hold {
    public:
        Hold() = default;
        Hold(Hold&& other) noexcept = default;
        Hold& operator=(Hold&& other) noexcept;
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
        ~Hold() { Release(); }

        void Release();

    private:
        friend class SceneBusy;
        explicit Hold(std::shared_ptr<State> state) : state_(std::move(state)) {}
        std::shared_ptr<State> state_;
    };

    // A level is shown on `data`: the holds of the one before let go of nothing.
    void Attach(LevelInfoData& data);
    void Detach();

    // Sets the flag to ShowMagic until the returned hold, and every other, is released.
    [[nodiscard]] Hold Take();
    [[nodiscard]] bool Held() const { return state_ && state_->holds > 0; }

private:
    std::shared_ptr<State> state_;
};
