// The monkey: gestures as lists of input steps, each run one step per frame; the bot between
// bursts; the invariants after each gesture and while the bot plays.
#include "game/scene/Monkey.h"

#include <algorithm>
#include <map>

#include "engine/core/AppLoop.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/core/App.h"
#include "game/level/LevelInfoData.h"
#include "game/progress/LevelDesignData.h"
#include "game/scene/AutoPlayer.h"
#include "game/scene/LevelCtrlView.h"
#include "game/scene/LoadMgr.h"
#include "game/ui/BaseWindow.h"
#include "game/ui/MainWindow.h"
#include "game/ui/WindowMgr.h"

namespace {

// Sources of a gesture's pointer: the mouse, a finger, the scripted pointer.
constexpr int kMouse = 0, kTouch = 1, kScripted = 2;
// Props a tester's save holds, so presses at odd moments spend something when they wrongly act.
constexpr int kPropStock = 5;

bool BoardEmpty(const LevelInfoData& data) {
    return std::all_of(data.ItemIDList.begin(), data.ItemIDList.end(), [](int id) { return id == 0; }) &&
           std::all_of(data.OneBoxIDList.begin(), data.OneBoxIDList.end(), [](int id) { return id == 0; });
}

}  // namespace

Monkey::Monkey(eng::AppLoop& loop, MonkeyOptions options)
    : loop_(loop), options_(options), rng_(options.seed) {
    LevelDesignData& progress = App::Instance().GetModel<LevelDesignData>();
    for (auto& [prop, stock] : progress.propCountDic) stock->SetValue(std::max(stock->Value(), kPropStock));
}

Monkey::~Monkey() = default;

int Monkey::Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

std::string Monkey::CheckInvariants() {
    const LevelInfoData& data = App::Instance().GetModel<LevelInfoData>();
    std::map<int, int> kinds;
    for (const int id : data.ItemIDList)
        if (id != 0) ++kinds[id];
    for (const int id : data.OneBoxIDList)
        if (id != 0) ++kinds[id];
    for (const auto& [id, count] : kinds) {
        if (id < 0) return "a slot holds the item kind " + std::to_string(id);
        if (count % 3 != 0)
            return "item kind " + std::to_string(id) + " is on the board " + std::to_string(count) +
                   " times, not in threes";
    }
    // A sort-all lays the model out afresh at once and rebuilds the item views 0.2 s later, when
    // the drawers are shut, and a reward drawer's show holds back the moves behind a triple for
    // its 2 s; until then the views stand where the items were.
    if (const LevelCtrlView* level = LoadMgr::Instance().levelComponent();
        level && !level->IsSorting() && !level->isSpecialShow) {
        for (std::size_t i = 0; i < level->itemComponentList.size(); ++i)
            for (std::size_t j = i + 1; j < level->itemComponentList.size(); ++j)
                if (level->itemComponentList[i]->itemPosInfo == level->itemComponentList[j]->itemPosInfo)
                    return "two item views stand in the slot " + level->itemComponentList[i]->itemPosInfo.ToString();
        // Every item of the model has its view, or a press could never reach it.
        for (int b = 0; b < data.BoxCount() && b < static_cast<int>(level->boxComponents.size()); ++b)
            for (int l = 0; l < data.BoxHierarchy; ++l)
                for (int c = 0; c < 3; ++c) {
                    const ItemPosInfo pos(b, c, l);
                    if (data.GetItemID(pos) > 0 && !level->GetItemComponent(pos))
                        return "the item at " + pos.ToString() + " has no view";
                }
        for (const auto& view : level->itemComponentList)
            if (!data.IsValidPos(view->itemPosInfo))
                return "an item view stands outside the board at " + view->itemPosInfo.ToString() + " (row " +
                       std::to_string(data.Config ? data.Config->Level : 0) + ", " + std::to_string(data.BoxCount()) +
                       " drawers of " + std::to_string(data.BoxHierarchy) + " layers, state " +
                       std::string(ToString(data.State.Value())) + ")";
    }
    const LevelState state = data.State.Value();
    if (data.MagicState != LevelState::Play && data.MagicState != LevelState::ShowMagic)
        return "the busy flag is " + std::string(ToString(data.MagicState));
    if (!data.Config) return "no level is loaded";
    if ((state == LevelState::Play || state == LevelState::Pause) && BoardEmpty(data))
        return "the level is " + std::string(ToString(state)) + " on an empty board";
    if (state == LevelState::End && !BoardEmpty(data)) return "the level ended with items on the board";
    if (data.LeftSecTime.Value() < 0) return "the countdown is negative";
    return {};
}

void Monkey::Check(const std::string& when) {
    if (!breakage_.empty()) return;
    const std::string problem = CheckInvariants();
    if (problem.empty()) return;
    breakage_ = "monkey (seed " + std::to_string(options_.seed) + ", touch " + std::to_string(touches_) + ", " +
                when + "): " + problem;
}

namespace {

std::string OpenWindows() {
    std::string names;
    for (const std::string& name : WindowMgr::Instance().OpenList())
        names += (names.empty() ? "" : ", ") + name;
    return names.empty() ? "none" : names;
}

}  // namespace

void Monkey::WatchStuck() {
    const LevelInfoData& data = App::Instance().GetModel<LevelInfoData>();
    const bool playable = data.State.Value() == LevelState::Play && data.MagicState == LevelState::Play;
    stuck_ = playable ? 0.0 : stuck_ + eng::Time::DeltaTime();
    if (stuck_ > options_.stuckSeconds && breakage_.empty())
        breakage_ = "monkey (seed " + std::to_string(options_.seed) + ", touch " + std::to_string(touches_) +
                    "): the level has not been playable for " + std::to_string(static_cast<int>(stuck_)) +
                    " s (state " + std::string(ToString(data.State.Value())) + ", busy flag " +
                    std::string(ToString(data.MagicState)) + "; open windows: " + OpenWindows() + ")";
    const int level = App::Instance().GetModel<LevelDesignData>().CurrentLevel.Value();
    if (level != lastLevel_) {
        lastLevel_ = level;
        ++levelsSeen_;
    }
}

glm::vec2 Monkey::RandomPoint() {
    const glm::vec2 screen = eng::Camera::ScreenSize();
    // A window over the level (an advertisement, a tip): half the touches go to its buttons, as a
    // player's would; the rest land anywhere, on it and around it.
    const auto& open = WindowMgr::Instance().OpenList();
    if (!open.empty() && open.back() != "MainWindow" && open.back() != "TopWindow" && Uniform(0, 1) == 0)
        if (BaseWindow* window = WindowMgr::Instance().GetWindow(open.back())) {
            const auto buttons = window->gameObject().GetComponentsInChildren<eng::Button>();
            if (!buttons.empty())
                if (auto at = AutoPlayer::ControlScreenPoint(*buttons[static_cast<std::size_t>(
                        Uniform(0, static_cast<int>(buttons.size()) - 1))]))
                    return *at;
        }
    // Half the touches aim at what a player aims at: an item, a reward, a HUD button.
    switch (Uniform(0, 5)) {
        case 0: {
            const LevelInfoData& data = App::Instance().GetModel<LevelInfoData>();
            const int boxes = data.BoxCount();
            if (boxes > 0)
                if (auto at = AutoPlayer::ItemScreenPoint(ItemPosInfo(Uniform(0, boxes - 1), Uniform(0, 2), 0)))
                    return *at;
            break;
        }
        case 1:
            if (auto at = AutoPlayer::RewardScreenPoint()) return *at;
            break;
        case 2:
            if (MainWindow* hud = MainWindow::Instance()) {
                eng::Button* buttons[] = {hud->btnClear.Get(),   hud->btnChange.Get(), hud->btnIce.Get(),
                                          hud->btnRefresh.Get(), hud->btnSkin.Get(),   hud->btnResetClose.Get()};
                if (eng::Button* b = buttons[Uniform(0, 5)])
                    if (auto at = AutoPlayer::ControlScreenPoint(*b)) return *at;
            }
            break;
        default:
            break;
    }
    return {static_cast<float>(Uniform(-10, static_cast<int>(screen.x) + 10)),
            static_cast<float>(Uniform(-10, static_cast<int>(screen.y) + 10))};
}

std::vector<Monkey::Step> Monkey::Tap(glm::vec2 at, int source) { return Press(at, at, 0, 0, source); }

std::vector<Monkey::Step> Monkey::Press(glm::vec2 from, glm::vec2 to, int moves, int holdFrames, int source) {
    using K = Step::Kind;
    const K down = source == kMouse ? K::MouseDown : source == kTouch ? K::TouchDown : K::Down;
    const K move = source == kMouse ? K::MouseMove : source == kTouch ? K::TouchMove : K::Move;
    const K up = source == kMouse ? K::MouseUp : source == kTouch ? K::TouchUp : K::Up;
    std::vector<Step> steps;
    steps.push_back({down, from, 1, moves == 0 ? holdFrames : 1});
    for (int i = 1; i <= moves; ++i)
        steps.push_back({move, from + (to - from) * (static_cast<float>(i) / static_cast<float>(moves)), 1,
                         i == moves ? holdFrames : 1});
    steps.push_back({up, to, 1, 1});
    return steps;
}

std::vector<Monkey::Step> Monkey::TwoFingers() {
    using K = Step::Kind;
    const glm::vec2 a = RandomPoint(), b = RandomPoint(), c = RandomPoint();
    return {{K::TouchDown, a, 1, 1}, {K::TouchDown, b, 2, 1}, {K::TouchMove, c, 1, 2}, {K::TouchMove, a, 2, 2},
            {Uniform(0, 1) ? K::TouchUp : K::TouchMove, b, 2, 1}, {K::TouchUp, c, 1, 1}, {K::TouchUp, c, 2, 1}};
}

void Monkey::StartGesture() {
    const int source = Uniform(kMouse, kScripted);
    switch (Uniform(0, 9)) {
        case 0:
        case 1:
        case 2:
            gestureName_ = "tap";
            gesture_ = Tap(RandomPoint(), source);
            break;
        case 3:
            gestureName_ = "long press";
            gesture_ = Press(RandomPoint(), RandomPoint(), 0, Uniform(20, 90), source);
            break;
        case 4:
        case 5:
        case 6: {
            gestureName_ = "drag";
            gesture_ = Press(RandomPoint(), RandomPoint(), Uniform(1, 12), Uniform(0, 20), source);
            break;
        }
        case 7:
            gestureName_ = "two fingers";
            gesture_ = TwoFingers();
            break;
        case 8: {
            // A press held while the game loses focus and comes back.
            gestureName_ = "focus loss";
            const glm::vec2 at = RandomPoint();
            gesture_ = {{Step::Kind::TouchDown, at, 1, 2},
                        {Step::Kind::FocusLost, at, 0, Uniform(1, 30)},
                        {Step::Kind::FocusBack, at, 0, 2},
                        {Step::Kind::TouchUp, at, 1, 1}};
            break;
        }
        default: {
            // A quick double tap: two presses inside one frame.
            gestureName_ = "double tap";
            const glm::vec2 at = RandomPoint();
            gesture_ = Tap(at, source);
            for (auto& s : gesture_) s.waitFrames = 0;
            auto second = Tap(at, source);
            gesture_.insert(gesture_.end(), second.begin(), second.end());
            break;
        }
    }
    next_ = 0;
    wait_ = 0;
}

void Monkey::Apply(const Step& s) {
    using K = Step::Kind;
    switch (s.kind) {
        case K::MouseDown: eng::Input::FeedMouseButton(true, s.at); break;
        case K::MouseMove: eng::Input::FeedMouseMove(s.at); break;
        case K::MouseUp: eng::Input::FeedMouseButton(false, s.at); break;
        case K::TouchDown: eng::Input::FeedTouchDown(s.finger, s.at); break;
        case K::TouchMove: eng::Input::FeedTouchMove(s.finger, s.at); break;
        case K::TouchUp: eng::Input::FeedTouchUp(s.finger, s.at); break;
        case K::Down: eng::Input::InjectPointerDown(s.at); break;
        case K::Move: eng::Input::InjectPointerMove(s.at); break;
        case K::Up: eng::Input::InjectPointerUp(s.at); break;
        case K::FocusLost: loop_.NotifyFocus(false); break;
        case K::FocusBack: loop_.NotifyFocus(true); break;
    }
}

void Monkey::Tick() {
    if (Done()) return;
    WatchStuck();
    if (bot_) {
        bot_->Tick();
        ++botFrames_;
        if (botFrames_ % 30 == 0) Check("while the bot played");
        if (const auto& stall = bot_->Stall(); stall && breakage_.empty())
            breakage_ = "monkey (seed " + std::to_string(options_.seed) + ", touch " + std::to_string(touches_) +
                        "): the bot stalled: " + stall->Describe();
        // A bounded turn: its moves, or half a minute of game time, whichever comes first. A level
        // that is not being played for 3 s (a window over it, a level change) goes back to the
        // touches: the bot waits for nobody, and the stuck watch times the rest.
        const LevelInfoData& data = App::Instance().GetModel<LevelInfoData>();
        botIdle_ = data.State.Value() == LevelState::Play ? 0 : botIdle_ + 1;
        if ((bot_->Stats().moves >= botTarget_ || bot_->Stats().levels > 0 || botFrames_ > 3000 || botIdle_ > 180) &&
            !bot_->IsBusy()) {
            botMoves_ += bot_->Stats().moves;
            bot_.reset();
            Check("after the bot played");
        }
        return;
    }
    if (wait_ > 0) {
        --wait_;
        return;
    }
    if (next_ >= gesture_.size()) {
        if (!gesture_.empty()) {
            ++touches_;
            Check("after a " + gestureName_);
            gesture_.clear();
            if (++inBurst_ >= options_.burst) {
                inBurst_ = 0;
                bot_ = std::make_unique<AutoPlayer>();
                botTarget_ = options_.botMoves;
                botFrames_ = 0;
                botIdle_ = 0;
                return;
            }
        }
        if (Done()) return;
        StartGesture();
    }
    // Steps without a wait run in the same frame (a press and release inside one frame).
    while (next_ < gesture_.size()) {
        const Step& step = gesture_[next_++];
        Apply(step);
        if (step.waitFrames > 0) {
            wait_ = step.waitFrames - 1;
            break;
        }
    }
}
