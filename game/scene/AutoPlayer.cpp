// The headless player. A gesture is: press (one frame), drag steps toward the point where the
// drawer's hit test has the held item over the target slot (one pointer move per frame), release.
#include "game/scene/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/EventSystem.h"
#include "engine/input/EventTrigger.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/core/App.h"
#include "game/core/EventRecords.h"
#include "game/level/BoxInfo.h"
#include "game/level/LevelInfoData.h"
#include "game/progress/LevelDesignData.h"
#include "game/scene/BoxCtrlView.h"
#include "game/scene/ItemCtrlView.h"
#include "game/scene/ItemViewProxy.h"
#include "game/scene/LevelCtrlView.h"
#include "game/scene/LoadMgr.h"
#include "game/ui/AccountWindow.h"
#include "game/ui/AdvertisementWindow.h"
#include "game/ui/BeginWindow.h"
#include "game/ui/BuyPropWindow.h"
#include "game/ui/MainWindow.h"
#include "game/ui/RateWindow.h"
#include "game/ui/RewardWindow.h"
#include "game/ui/SettingsWindow.h"
#include "game/ui/SkinWindow.h"
#include "game/ui/TreasureWindow.h"
#include "game/ui/UIRootTwoD.h"
#include "game/ui/WindowMgr.h"

namespace {

// Heights above an item's origin tried for a press point: its middle first.
constexpr float kPressHeights[] = {0.3f, 0.1f, 0.5f, 0.0f};
// The first drag step covers this much of the way, as a finger starts slower than it ends.
constexpr float kFirstStep = 0.6f;

// Callers fetch the view afresh and test it for null; the pointer kept in lastLevel_ serves for
// comparison, not for access.
LevelCtrlView* Level() {
    return LoadMgr::Instance().levelComponent();
}

// The first object a press at `point` reaches as the touch panel's relay passes it on: the panel
// must take the press; then it is the first object hit behind it.
const eng::GameObject* PressedObject(const glm::vec2& point) {
    const eng::EventSystem* events = eng::EventSystem::Current();
    const MainWindow* hud = MainWindow::Instance();
    const eng::EventTrigger* trigger = hud ? hud->etr.Get() : nullptr;
    if (!events || !trigger) return nullptr;
    const eng::GameObject* panel = &trigger->gameObject();
    eng::PointerEventData data;
    data.position = point;
    std::vector<eng::RaycastResult> hits;
    events->RaycastAll(data, hits);
    // A window lying over the panel comes first in the hits, and then the press never gets to the
    // panel's relay. So anything but the panel in front means that nothing is pressed.
    if (hits.empty() || hits.front().gameObject.Get() != panel) return nullptr;
    for (const eng::RaycastResult& hit : hits) {
        const eng::GameObject* object = hit.gameObject.Get();
        // The panel itself is passed over, as are hits whose object is gone; the nearest remaining
        // object is the one the relay would pass the press to.
        if (object && object != panel) return object;
    }
    return nullptr;
}

// Whether a tap on `control`'s centre lands on it rather than on a window opened over it.
bool TapReaches(const eng::Component* control) {
    const eng::EventSystem* events = eng::EventSystem::Current();
    if (!control || !events) return false;
    const auto point = AutoPlayer::ControlScreenPoint(*control);
    if (!point) return false;
    eng::PointerEventData data;
    data.position = *point;
    std::vector<eng::RaycastResult> hits;
    events->RaycastAll(data, hits);
    const eng::GameObject* first = hits.empty() ? nullptr : hits.front().gameObject.Get();
    const eng::GameObject& target = control->gameObject();
    // A hit on a child counts too, since a button's label or icon often lies in front of the
    // button itself.
    return first && (first == &target || first->IsChildOf(target));
}

// Whether a press at `point` reaches `view`.
bool PressReaches(const glm::vec2& point, const std::shared_ptr<ItemCtrlView>& view) {
    const eng::GameObject* object = PressedObject(point);
    const auto* proxy = object ? object->GetComponent<ItemViewProxy>() : nullptr;
    // The proxy holds its view weakly, and an expired one locks to null. `view` must therefore not
    // be null, or the two would compare equal; ItemScreenPoint passes a view only after finding
    // its object.
    return proxy && proxy->view.lock() == view;
}

}  // namespace

std::string AutoPlayStall::Describe() const {
    char duration[32];
    // One decimal is enough here, and std::to_string would print six: 12.34 becomes "12.3".
    std::snprintf(duration, sizeof duration, "%.1f", seconds);
    return "stalled on level " + std::to_string(level) + " (State " + ToString(state) +
           ", MagicState " + ToString(magicState) + "): nothing happened for " + duration +
           " s while waiting for " + waitingFor;
}

void AutoPlayFrameTimes::Add(AutoPlayFrame kind, double ms) {
    // The enum value is the index itself, so buckets_ needs a place for whatever AutoPlayFrame
    // value is passed in.
    Bucket& b = buckets_[static_cast<std::size_t>(kind)];
    ++b.frames;
    b.totalMs += ms;
    if (ms > b.maxMs) b.maxMs = ms;
}

// Frames and totals add up while the maximum is the largest of the maxima, so totalMs / frames is
// still a true mean. Buckets of 2 frames, 10 ms, maximum 6 and of 1 frame, 9 ms, maximum 9 give 3
// frames, 19 ms, maximum 9.
AutoPlayFrameTimes::Bucket AutoPlayFrameTimes::All() const {
    Bucket all;
    for (const Bucket& b : buckets_) {
        all.frames += b.frames;
        all.totalMs += b.totalMs;
        if (b.maxMs > all.maxMs) all.maxMs = b.maxMs;
    }
    return all;
}

AutoPlayer::AutoPlayer() {
    App& app = App::Instance();
    // Both registered lambdas capture `this`, so the player has to stay at one address for as long
    // as handles_ keeps them registered.
    handles_.Add(app.RegisterEvent<ItemPosChangeArg>([this](const ItemPosChangeArg& e) {
        ++stats_.moves;
        Progressed();
        // A move reported outside Idle is taken to be the player's own gesture and is compared
        // with the planned target. The moves count raised above is also what the Released phase
        // reads to tell an accepted drop from a refused one.
        if (phase_ != Phase::Idle && !(e.firstMoveArg.toItemPosInfo == move_.toItemPosInfo))
            ++stats_.offTarget;
    }));
    handles_.Add(
        app.GetModel<LevelInfoData>().State.Register([this](LevelState state) { OnState(state); }));
    // Taking the present view here keeps the first WatchForStall from treating a level that is
    // already loaded as a level change.
    lastLevel_ = Level();
}

AutoPlayer::~AutoPlayer() = default;

void AutoPlayer::OnState(LevelState state) {
    Progressed();
    if (state == LevelState::End) {
        ++stats_.wins;
        ++stats_.levels;
        // The bot's memory describes positions and moves of the finished level and would mislead
        // it on the next. After a Fail it is kept, because a revived level goes on from the same
        // position; CountRescueAnswer clears it on a restart.
        memory_ = {};
    } else if (state == LevelState::Fail) {
        // The level is not over yet: the time-out window revives or restarts it.
        ++stats_.timeouts;
    }
}

std::optional<glm::vec2> AutoPlayer::ItemScreenPoint(const ItemPosInfo& pos) {
    LevelCtrlView* level = Level();
    eng::Camera* camera = eng::Camera::Main();
    if (!level || !camera) return std::nullopt;
    auto view = level->GetItemComponent(pos);
    eng::GameObject* object = view ? view->gameObject() : nullptr;
    if (!object || !object->IsActiveInHierarchy()) return std::nullopt;
    for (float height : kPressHeights) {
        const glm::vec3 world = object->transform().Position() + glm::vec3(0.0f, height, 0.0f);
        const glm::vec3 screen = camera->WorldToScreenPoint(world);
        // A depth of zero or less lies at or behind the camera, where the projected x and y mean
        // nothing.
        if (screen.z <= 0.0f) continue;
        // The point is tried against the real hit test, so an item whose middle is covered can
        // still be picked up by a part that shows. When no height reaches it the result is empty,
        // and StartNextMove tries again later.
        if (PressReaches(glm::vec2(screen), view)) return glm::vec2(screen);
    }
    return std::nullopt;
}

std::optional<glm::vec2> AutoPlayer::RewardScreenPoint() {
    LevelCtrlView* level = Level();
    eng::Camera* camera = eng::Camera::Main();
    const auto& box = App::Instance().GetModel<LevelDesignData>().specialBoxInfo;
    if (!level || !camera || !box || level->isSpecialShow) return std::nullopt;
    if (!box->isShowSpecial && !box->isShowProp) return std::nullopt;
    // The index is tested for a negative value before the cast, because -1 would turn into a huge
    // unsigned number.
    if (box->BoxIndex < 0 || static_cast<std::size_t>(box->BoxIndex) >= level->boxComponents.size())
        return std::nullopt;
    const eng::GameObject* drawer =
        level->boxComponents[static_cast<std::size_t>(box->BoxIndex)]->gameObject();
    if (!drawer) return std::nullopt;
    for (const char* path : {"Drawer/drawer/Coins", "Drawer/drawer/Stars", "Drawer/drawer/PropUI"}) {
        const eng::GameObject* target = drawer->Find(path);
        if (target && target->IsActiveInHierarchy())
            if (const auto point = SceneObjectScreenPoint(*target)) return point;
    }
    return std::nullopt;
}

std::optional<glm::vec2> AutoPlayer::SceneObjectScreenPoint(const eng::GameObject& target) {
    eng::Camera* camera = eng::Camera::Main();
    if (!camera) return std::nullopt;
    for (float height : kPressHeights) {
        const glm::vec3 world = target.transform().Position() + glm::vec3(0.0f, height, 0.0f);
        const glm::vec3 screen = camera->WorldToScreenPoint(world);
        if (screen.z <= 0.0f) continue;
        const eng::GameObject* pressed = PressedObject(glm::vec2(screen));
        // Walking up the parents accepts a hit on a child's collider as a hit on the target. A
        // null `pressed` skips the loop, and the next height is tried.
        for (const eng::GameObject* o = pressed; o; o = o->Parent())
            if (o == &target) return glm::vec2(screen);
    }
    return std::nullopt;
}

std::optional<glm::vec2> AutoPlayer::ControlScreenPoint(const eng::Component& control) {
    const UIRootTwoD* root = UIRootTwoD::Instance();
    const eng::Camera* uiCamera = root ? root->UICamera.Get() : nullptr;
    const eng::RectTransform* rect = eng::RectTransform::Of(&control.transform());
    if (!rect) return std::nullopt;
    const auto corners = rect->GetWorldCorners();
    // Corners 0 and 2 are diagonally opposite, so their mean is the centre wherever the pivot
    // sits: (0, 0) and (100, 40) give (50, 20).
    const glm::vec3 centre = (corners[0] + corners[2]) * 0.5f;
    return eng::RectTransform::WorldToScreenPoint(uiCamera, centre);
}

namespace {

// Gives null for an index out of range, and also when the anchor's own reference is empty, so one
// null test by the caller covers both.
const eng::Transform* SlotAnchor(const LevelCtrlView& level, int boxIndex, int lieIndex) {
    if (boxIndex < 0 || static_cast<std::size_t>(boxIndex) >= level.boxComponents.size())
        return nullptr;
    const auto& anchors = level.boxComponents[static_cast<std::size_t>(boxIndex)]->ItemSetList;
    if (lieIndex < 0 || static_cast<std::size_t>(lieIndex) >= anchors.size()) return nullptr;
    return anchors[static_cast<std::size_t>(lieIndex)].Get();
}

}  // namespace

std::optional<glm::vec2> AutoPlayer::DropPointerPoint(int boxIndex, int lieIndex) {
    LevelCtrlView* level = Level();
    eng::Camera* camera = eng::Camera::Main();
    if (!level || !camera || !level->touchItem) return std::nullopt;
    const eng::Transform* anchor = SlotAnchor(*level, boxIndex, lieIndex);
    const auto* area = anchor ? anchor->gameObject().GetComponent<eng::BoxCollider>() : nullptr;
    if (!area) return std::nullopt;
    // The drawer's hit test moves the held item p along the camera-to-anchor direction d by its
    // height over the anchor, q = p + d * (p.y - a.y), and asks whether the drop area holds q. At
    // the item's height, p = q - d * (p.y - a.y) across the floor. The player looks for a point
    // where this drawer, not one asked before it, lights its outline: the middle of the area
    // first, then points further out. While dragged the item is the pointer's point on the drag
    // plane plus where it was grabbed (right after the press it still floats nearer the camera).
    const glm::vec3 onPlane = level->touchPlane.ClosestPointOnPlane(glm::vec3(0.0f));
    const glm::vec3 grab = level->distancePos;
    const glm::vec3 held = onPlane + grab;
    const glm::vec3 a = anchor->Position();
    const glm::vec3 d = glm::normalize(a - camera->Position());
    const eng::Aabb bounds = area->Bounds();
    const glm::vec3 middle = (bounds.min + bounds.max) * 0.5f;
    const glm::vec3 half = (bounds.max - bounds.min) * 0.5f;
    // How far the held item floats above the slot's anchor. The larger it is, the further the hit
    // test shifts the item along the view direction, and the more the aim has to be shifted back.
    const float rise = held.y - a.y;
    const float depthLimit = level->DragLimitZ(held.y);
    std::optional<glm::vec3> aim;
    constexpr int kRings = 4;
    for (int ring = 0; ring <= kRings && !aim; ++ring) {
        // The rings grow by fifths of the area's half size, 0, 0.2, 0.4, 0.6 and 0.8, so even the
        // outermost stays clear of the edge.
        const float r = static_cast<float>(ring) / static_cast<float>(kRings + 1);
        for (int i = -ring; i <= ring && !aim; ++i)
            for (int j = -ring; j <= ring && !aim; ++j) {
                // Keeps just the border of the square, because its inside was tried by the smaller
                // rings. Ring 1 has 8 points and ring 2 has 16; with the middle and all four rings
                // that makes 81 at most.
                if (std::max(std::abs(i), std::abs(j)) != ring) continue;
                // Ring 0 is handled apart to avoid dividing by zero. Otherwise the fraction works
                // out as i / 5: ring 2 with i = -1 gives 0.4 * -1 / 2 = -0.2.
                const float fx =
                    ring == 0 ? 0.0f : r * static_cast<float>(i) / static_cast<float>(ring);
                const float fz =
                    ring == 0 ? 0.0f : r * static_cast<float>(j) / static_cast<float>(ring);
                // Undoes the hit test's shift. With middle.x = 1, fx = 0, d.x = 0.2 and rise = 3,
                // p.x is 1 - 0.6 = 0.4, and the test moves it back to 1.
                const glm::vec3 p(middle.x + half.x * fx - d.x * rise, held.y,
                                  middle.z + half.z * fz - d.z * rise);
                // Points beyond the drag's depth limit at this height are not tried, even if the
                // hit test would accept them.
                if (p.z > depthLimit) continue;
                const ItemPosInfo under = level->GetLevelPosInfoByPos(p);
                if (under.boxIndex == boxIndex && under.lieIndex == lieIndex) aim = p;
            }
    }
    if (!aim) return std::nullopt;
    // `aim` is where the item should be, but the pointer is what gets moved, so the grab offset is
    // taken off again and the height is that of the drag plane.
    const glm::vec3 aimOnPlane(aim->x - grab.x, onPlane.y, aim->z - grab.z);
    const glm::vec3 screen = camera->WorldToScreenPoint(aimOnPlane);
    if (screen.z <= 0.0f) return std::nullopt;
    return glm::vec2(screen);
}

// An empty result means "stop dragging": the item is already over its slot, nothing is held, or no
// aim can be found. Tick answers all of these by releasing.
std::optional<glm::vec2> AutoPlayer::NextDragPoint(const ItemPosInfo& to, glm::vec2 pointer,
                                                   int step) {
    const LevelCtrlView* level = Level();
    if (!level || !level->touchItem) return std::nullopt;
    // The item's own position is tested rather than the pointer's, since the two differ by the
    // grab offset and the item may not yet have followed the last move.
    const ItemPosInfo under =
        level->GetLevelPosInfoByPos(level->touchItem->gameObject()->transform().Position());
    if (under.boxIndex == to.boxIndex && under.lieIndex == to.lieIndex) return std::nullopt;
    const auto aim = DropPointerPoint(to.boxIndex, to.lieIndex);
    if (!aim) return std::nullopt;
    // With the pointer at x = 100 and the aim at 200, step 0 goes to 160 and step 1 to 200. The
    // aim is worked out anew at each step, so later steps correct the earlier ones as the item
    // settles on the drag plane.
    return pointer + (*aim - pointer) * (step == 0 ? kFirstStep : 1.0f);
}

// True when no unlocked drawer is still shut in the scene. The rules can unlock a drawer before
// its view has opened, and a move chosen in between could need a drawer that cannot be used yet.
// Drawers without info and locked ones do not hold it back.
bool AutoPlayer::SceneCaughtUp() {
    const LevelCtrlView* level = Level();
    if (!level) return false;
    for (const auto& box : level->boxComponents) {
        const auto& info = box->boxInfo();
        if (info && !info->IsLocked() && !box->isOpen) return false;
    }
    return true;
}

void AutoPlayer::Send(AutoPointer kind, glm::vec2 point) const {
    // A sink replaces the engine's input: when one is set it gets the event and nothing is
    // injected.
    if (sink_) {
        sink_(kind, point);
        return;
    }
    switch (kind) {
        case AutoPointer::Down: eng::Input::InjectPointerDown(point); break;
        case AutoPointer::Move: eng::Input::InjectPointerMove(point); break;
        case AutoPointer::Up: eng::Input::InjectPointerUp(point); break;
    }
}

// Press and release go out in the same call, unlike an item gesture, which needs frames in between
// for the scene to pick the item up.
void AutoPlayer::Tap(glm::vec2 point) const {
    Send(AutoPointer::Down, point);
    Send(AutoPointer::Up, point);
}

bool AutoPlayer::BeginMove(const MoveItemArg& move) {
    // Without a press point nothing has been changed or sent yet, so the caller can stay in Idle
    // and try again.
    const auto press = ItemScreenPoint(move.fromItemPosInfo);
    if (!press) return false;
    move_ = move;
    pointer_ = *press;
    dragSteps_ = 0;
    // Taken before the press goes out, so that a move reported during the gesture shows as a
    // difference from this count.
    movesBefore_ = stats_.moves;
    Send(AutoPointer::Down, pointer_);
    phase_ = Phase::Pressed;
    waitingFor_ = "the drag of the item at " + move.fromItemPosInfo.ToString() + " onto " +
                  move.toItemPosInfo.ToString();
    return true;
}

void AutoPlayer::Release() {
    // Lets go at the last point sent, so the release itself does not move the pointer. The outcome
    // is judged on a later Tick, in the Released phase.
    Send(AutoPointer::Up, pointer_);
    phase_ = Phase::Released;
}

void AutoPlayer::WatchForStall() {
    const LevelCtrlView* level = Level();
    if (level != lastLevel_) {
        lastLevel_ = level;
        // The serial tells one level view from the next. AnswerWindows compares it with
        // beginSeenFor_ and boosterAskedFor_ to give each new level one look at its begin window
        // and one booster request.
        ++levelSerial_;
        lastFrame_ = AutoPlayFrame::LevelChange;
        Progressed();
    } else {
        const LevelInfoData& data = App::Instance().GetModel<LevelInfoData>();
        // Steady frames are those with play running, no animation state, no sort-all and no drawer
        // waiting to open. Anything else is Busy, so loading and animation work does not blur the
        // figures for plain play.
        const bool steady = data.State.Value() == LevelState::Play &&
                            data.MagicState == LevelState::Play && level && !level->IsSorting() &&
                            SceneCaughtUp();
        lastFrame_ = steady ? AutoPlayFrame::Steady : AutoPlayFrame::Busy;
    }
    // Unscaled time, so that a game paused by a zero time scale can still be found to have
    // stalled.
    sinceProgress_ += eng::Time::UnscaledDeltaTime();
    if (sinceProgress_ < kStallSeconds) return;
    const LevelInfoData& data = App::Instance().GetModel<LevelInfoData>();
    AutoPlayStall stall;
    // The level number falls back to 0 when there is no configuration.
    stall.level = data.Config ? data.Config->Level : 0;
    stall.state = data.State.Value();
    stall.magicState = data.MagicState;
    stall.waitingFor = waitingFor_.empty() ? "nothing it could name" : waitingFor_;
    stall.seconds = sinceProgress_;
    eng::Log::Warning("[AutoPlayer]:" + stall.Describe());
    // Nothing in this code clears stall_, and Tick returns at once while it is set. The first
    // stall thus ends the run, which is why the count below is set to 1 rather than raised.
    stall_ = std::move(stall);
    stats_.stalls = 1;
    // Let go of a press under way so the scene is left as a player would leave it.
    if (phase_ == Phase::Pressed || phase_ == Phase::Dragging)
        Send(AutoPointer::Up, pointer_);
    phase_ = Phase::Idle;
}

// Advances the gesture by at most one pointer event per call, so the engine can handle each before
// the next is decided. Idle looks for something to do, Pressed checks that the item was picked up,
// Dragging steers it, and Released judges the drop and returns to Idle. The stall watch runs
// before the phases.
void AutoPlayer::Tick() {
    if (stall_) return;
    const LevelInfoData& data = App::Instance().GetModel<LevelInfoData>();
    if (data.State.Value() == LevelState::Play) stats_.playSeconds += eng::Time::DeltaTime();
    WatchForStall();
    // WatchForStall may have ended the run just now, and it has already released the pointer;
    // going on would start a new gesture.
    if (stall_) return;
    LevelCtrlView* level = Level();
    switch (phase_) {
        case Phase::Idle:
            StartNextMove();
            return;
        case Phase::Pressed:
            // The press went out on an earlier tick, so by now the scene has had its chance to set
            // touchItem.
            if (!level || !level->touchItem) {
                // The press picked nothing up (the level left Play or the item went): let go.
                Release();
                return;
            }
            phase_ = Phase::Dragging;
            [[fallthrough]];
        case Phase::Dragging: {
            // The step limit ends a drag that never gets over its target: the item is then let go
            // where it is, and the drop is judged like any other.
            const auto next = dragSteps_ < kMaxDragSteps
                                  ? NextDragPoint(move_.toItemPosInfo, pointer_, dragSteps_)
                                  : std::nullopt;
            if (!next) {
                Release();
                return;
            }
            pointer_ = *next;
            Send(AutoPointer::Move, pointer_);
            ++dragSteps_;
            return;
        }
        case Phase::Released:
            // No move reported since the press, with the level still in Play, means the drop was
            // refused. If the state has left Play, the missing move may come from the level's end,
            // so it is not counted.
            if (stats_.moves == movesBefore_ && data.State.Value() == LevelState::Play) {
                ++stats_.refused;
                eng::Log::Warning("[AutoPlayer]:drop refused on level " +
                                  std::to_string(data.Config ? data.Config->Level : 0) + ": " +
                                  move_.fromItemPosInfo.ToString() + " -> " +
                                  move_.toItemPosInfo.ToString());
            }
            // Refused moves are remembered too, so the bot can take them into account in its next
            // choice. The list keeps the last four; a fifth pushes out the oldest.
            memory_.recent.push_back(move_);
            if (memory_.recent.size() > 4) memory_.recent.erase(memory_.recent.begin());
            phase_ = Phase::Idle;
            waitFrames_ = 0;
            return;
    }
}

// A chain of gates in which the first that applies ends the call: pause between tries, open
// windows, the dead-end tip, level state, animations, drawers, a reward, and last the bot's move.
// The gates set waitingFor_, which is what a stall report names.
void AutoPlayer::StartNextMove() {
    if (waitFrames_ > 0) {
        --waitFrames_;
        return;
    }
    const LevelInfoData& data = App::Instance().GetModel<LevelInfoData>();
    // Has to come before the window checks, which can return early: the rescue window may have
    // closed and another opened in the meantime.
    CountRescueAnswer();
    if (AnswerWindows()) return;
    if (AnswerRescueWindow()) return;
    MainWindow* hud = MainWindow::Instance();
    // Tested before the level state, because the tip has to be answered even if the level is not
    // in Play while it shows.
    if (hud && hud->IsTipShown()) {
        AnswerDeadEnd();
        return;
    }
    if (data.State.Value() != LevelState::Play) {
        // The open windows are named in the reason, since one that nobody answers is a likely
        // cause of a level that stays unplayable.
        std::string windows;
        for (const std::string& name : WindowMgr::Instance().OpenList())
            windows += (windows.empty() ? "" : ", ") + name;
        waitingFor_ = "the level to become playable (State " + ToString(data.State.Value()) +
                      "; open windows: " + (windows.empty() ? "none" : windows) + ")";
        return;
    }
    if (data.MagicState != LevelState::Play) {
        waitingFor_ =
            "the scene's animations to end (MagicState " + ToString(data.MagicState) + ")";
        return;
    }
    LevelCtrlView* level = Level();
    if (!level) {
        waitingFor_ = "a level view";
        return;
    }
    if (level->IsSorting()) {
        waitingFor_ = "the sort-all animation to end";
        return;
    }
    if (!SceneCaughtUp()) {
        waitingFor_ = "a drawer the rules unlocked to open";
        return;
    }
    if (const auto reward = RewardScreenPoint()) {
        // A player collects a shown reward first: until then the layers behind it stay back.
        Tap(*reward);
        waitingFor_ = "the reward to be collected";
        waitFrames_ = kIdleFramesBeforeRetry;
        return;
    }
    // The present position is counted before the choice, so ChooseMove sees this visit as well as
    // earlier ones. A retry after a failed press counts the position again.
    ++memory_.seen[LevelBot::FrontHash(data)];
    const auto move = LevelBot::ChooseMove(data, memory_);
    if (!move) {
        waitingFor_ = "a move: the bot sees none on the open drawers";
        waitFrames_ = kIdleFramesBeforeRetry;
        return;
    }
    // A failed BeginMove leaves phase_ at Idle, so after the wait the whole chain runs again and
    // the move is chosen afresh.
    if (!BeginMove(*move)) {
        waitingFor_ = "a press point on the item at " + move->fromItemPosInfo.ToString();
        waitFrames_ = kIdleFramesBeforeRetry;
    }
}

namespace {

// The open time-out or fail window, once its opening is over (a player waits for it).
BaseWindow* OpenRescueWindow() {
    WindowMgr& windows = WindowMgr::Instance();
    for (const char* name : {"TimeOutWindow", "FailWindow"})
        if (windows.IsOpen(name))
            if (BaseWindow* window = windows.GetWindow(name); window && window->hasOpen)
                return window;
    return nullptr;
}

}  // namespace

void AutoPlayer::CountRescueAnswer() {
    // The answer is counted once no rescue window is open any more, so a tap that missed leaves it
    // pending and is not counted twice.
    if (rescueAnswer_ == RescueAnswer::None || OpenRescueWindow()) return;
    if (rescueAnswer_ == RescueAnswer::Revive) {
        ++stats_.revives;
    } else {
        // A restart ends one attempt, so it counts as a level and clears the bot's memory. A
        // revive does neither, as the same position is played on.
        ++stats_.restarts;
        ++stats_.levels;
        memory_ = {};
    }
    rescueAnswer_ = RescueAnswer::None;
}

bool AutoPlayer::AnswerRescueWindow() {
    BaseWindow* window = OpenRescueWindow();
    if (!window) {
        // Starting again from zero makes the next rescue window wait its full time too.
        rescueSeenFrames_ = 0;
        return false;
    }
    waitingFor_ = "an answer to " + window->WindowKey();
    // Its opening animation first, as a player waits for the buttons to settle.
    if (++rescueSeenFrames_ < kIdleFramesBeforeRetry) return true;
    const int gold = App::Instance().GetModel<LevelDesignData>().GoldCount.Value();
    // Gold equal to the price is enough to revive; with one less the level is restarted.
    const bool pay = gold >= LevelDesignData::ReviveNeedGold;
    TapControl(window->GetControl<eng::Button>(pay ? "Root/BG/btnBuy" : "Root/BG/btnRestart").Get());
    // Counted once the window has closed; a tap that missed is tried again.
    rescueAnswer_ = pay ? RescueAnswer::Revive : RescueAnswer::Restart;
    rescueSeenFrames_ = 0;
    waitFrames_ = kIdleFramesBeforeRetry;
    Progressed();
    return true;
}

// The main window must exist: StartNextMove calls this only after finding it with its tip shown.
void AutoPlayer::AnswerDeadEnd() {
    MainWindow* hud = MainWindow::Instance();
    const LevelDesignData& progress = App::Instance().GetModel<LevelDesignData>();
    waitingFor_ = "the dead-end tip to go";
    // With a shuffle in stock the sort-all button stays clickable above the tip; without one but
    // with the gold for it, that button opens the shop first; otherwise the tip's close button
    // gives the level up.
    const bool canBuy = progress.GoldCount.Value() >= BuyPropWindow::kPrice;
    // With no shuffle in stock and gold of at least kPrice, the shop comes first and no dead end
    // is counted yet. Once a shuffle is in stock, the same button uses it; with neither, the tip
    // is closed.
    if (progress.SortAllCount.Value() <= 0 && canBuy) {
        waitingFor_ = "the shop to sell a shuffle";
        TapControl(hud->btnRefresh.Get());
        waitFrames_ = kIdleFramesBeforeRetry;
        return;
    }
    ++stats_.deadEnds;
    eng::Button* button =
        progress.SortAllCount.Value() > 0 ? hud->btnRefresh.Get() : hud->btnResetClose.Get();
    if (!button) {
        // With no button to press, the tip is hidden directly; otherwise it would block every
        // further move.
        hud->ShowRefreshTip(false);
        return;
    }
    if (const auto point = ControlScreenPoint(*button)) Tap(*point);
    waitFrames_ = kIdleFramesBeforeRetry;
}

MagicType AutoPlayer::BoosterFor(int rowLevel) {
    // Zero must be ruled out by itself: 0 % kBoosterEvery is 0, and the index below would become
    // -1. AnswerWindows passes 0 when the level has no configuration.
    if (rowLevel <= 0 || rowLevel % kBoosterEvery != 0) return MagicType::None;
    constexpr MagicType kTurn[] = {MagicType::RemoveGroupItem, MagicType::AddTime,
                                   MagicType::DouleStar};
    // Boosters take turns: at 1, 2 and 3 times kBoosterEvery the index is 0, 1 and 2, and at 4
    // times it is (4 - 1) % 3 = 0 again.
    return kTurn[(rowLevel / kBoosterEvery - 1) % 3];
}

// A missing control or one without a screen point is passed over in silence, so callers need no
// test of their own and try again after their wait.
void AutoPlayer::TapControl(const eng::Component* control) {
    if (!control) return;
    if (const auto point = ControlScreenPoint(*control)) Tap(*point);
}

// True means that a window has been dealt with or is being waited for, and no move may start this
// tick. The order of the checks follows which window lies on top, since a tap on a covered one
// would land on the window above it.
bool AutoPlayer::AnswerWindows() {
    CountAnsweredAfterWin();
    const WindowMgr& windows = WindowMgr::Instance();
    LevelDesignData& progress = App::Instance().GetModel<LevelDesignData>();
    const LevelInfoData& data = App::Instance().GetModel<LevelInfoData>();
    // Windows are answered once their opening has settled, as a player waits for them.
    auto settle = [this](const char* what) {
        waitingFor_ = what;
        waitFrames_ = kIdleFramesBeforeRetry;
    };
    // The local advertisement first: it lies over everything and closes only after its countdown.
    if (AdvertisementWindow* ad = AdvertisementWindow::Instance(); ad && ad->IsShowing()) {
        if (ad->LeftSeconds() <= 0.0f) TapControl(ad->btnClose.Get());
        settle("the advertisement to end");
        return true;
    }
    // The settings window (a stray tap on the gear, the focus lost) closes by its close button,
    // unless a window opened over it since (the next level's begin window): that one goes first.
    if (SettingsWindow* settings = SettingsWindow::Instance();
        settings && windows.IsOpen("SettingsWindow") && TapReaches(settings->btnClose.Get())) {
        TapControl(settings->btnClose.Get());
        settle("the settings window to close");
        return true;
    }
    if (AnswerAfterWin()) return true;
    // Windows opened over these (a reward pressed as a prop button opened the shop) go first.
    if (SkinWindow* skin = SkinWindow::Instance();
        skin && windows.IsOpen("SkinWindow") && TapReaches(skin->btnClose.Get())) {
        TapControl(skin->btnClose.Get());
        settle("the skin window to close");
        return true;
    }
    if (RateWindow* rate = RateWindow::Instance();
        rate && windows.IsOpen("RateWindow") && TapReaches(rate->btnNo.Get())) {
        TapControl(rate->btnNo.Get());
        settle("the rate window to close");
        return true;
    }
    if (BuyPropWindow* shop = BuyPropWindow::Instance();
        shop && windows.IsOpen("BuyPropWindow") && TapReaches(shop->btnClose.Get())) {
        // Buys only a prop that is known and out of stock, and only with enough gold. In any other
        // case the shop is closed, so a visit by a stray tap costs nothing.
        const auto it = progress.propCountDic.find(shop->propState);
        const bool want = it != progress.propCountDic.end() && it->second->Value() <= 0;
        if (want && progress.GoldCount.Value() >= BuyPropWindow::kPrice) {
            TapControl(shop->btnGold.Get());
            ++stats_.propsBought;
        } else {
            TapControl(shop->btnClose.Get());
        }
        settle("the shop to sell or close");
        return true;
    }
    if (windows.IsOpen("RewardWindow")) {
        if (RewardWindow* reward = RewardWindow::Instance()) {
            if (reward->isOpen) ++stats_.rewards;
            TapControl(reward->btnCollect.Get());
        }
        settle("the reward window to pay");
        return true;
    }
    if (windows.IsOpen("BeginWindow")) {
        BeginWindow* begin = BeginWindow::Instance();
        // Without its instance the window cannot be answered, so the level state check in
        // StartNextMove is left to name what is being waited for.
        if (!begin) return false;
        // The window pauses the level once its opening is over.
        if (data.State.Value() != LevelState::Pause) {
            waitingFor_ = "the begin window to open";
            return true;
        }
        // A player looks at the window before pressing (the loading window may still be fading
        // out above the first one).
        if (beginSeenFor_ != levelSerial_) {
            beginSeenFor_ = levelSerial_;
            settle("a look at the begin window");
            // Has to follow settle, which sets the single wait that this doubles.
            waitFrames_ = 2 * kIdleFramesBeforeRetry;
            return true;
        }
        const MagicType booster = BoosterFor(data.Config ? data.Config->Level : 0);
        if (booster != MagicType::None && boosterAskedFor_ != levelSerial_) {
            // Noted before the tap, so the booster is asked for once per level. The next pass goes
            // on to the start button whether or not the booster was granted.
            boosterAskedFor_ = levelSerial_;
            ++stats_.boosters;
            const WindowCtrl<eng::Button>& button = booster == MagicType::RemoveGroupItem
                                                        ? begin->btnRemove
                                                        : booster == MagicType::AddTime
                                                              ? begin->btnAddTime
                                                              : begin->btnDoubleStar;
            TapControl(button.Get());
            settle("the booster's advertisement");
            return true;
        }
        TapControl(begin->btnStart.Get());
        settle("the level to start");
        return true;
    }
    return false;
}

// The numbers in this text are fixed and do not follow kSettlementAdEvery, kTreasureAdEvery or
// kAdPatienceSeconds; a change to one of those has to be made here as well.
const char* AutoPlayer::WindowRule() {
    return "collect; the advertisement first on every third settlement and every second treasure, "
           "collecting plainly when none pays within 10 s";
}

void AutoPlayer::CountAnsweredAfterWin() {
    // A window answered earlier that has closed since: count how it was paid.
    if (!answering_.empty() && !WindowMgr::Instance().IsOpen(answering_)) {
        if (answering_ == "TreasureWindow") {
            const TreasureWindow* chest = TreasureWindow::Instance();
            if (chest && chest->paidTimes > 0) ++stats_.treasures;
        } else if (const AccountWindow* settlement = AccountWindow::Instance()) {
            if (settlement->collectedTimes > 0) ++stats_.settlements;
            // The first collection is the plain one, so more than one shows that the advertisement
            // paid too.
            if (settlement->collectedTimes > 1) ++stats_.settlementAds;
        }
        answering_.clear();
        adAsked_ = false;
        Progressed();
    }
}

// Returns true while either window is open, even when there is nothing to press yet, so that
// windows lower in the order are left alone.
bool AutoPlayer::AnswerAfterWin() {
    const WindowMgr& windows = WindowMgr::Instance();
    // The chest opens over the settlement window and is answered first.
    if (windows.IsOpen("TreasureWindow")) {
        TreasureWindow* chest = TreasureWindow::Instance();
        // Buttons are null when the window has no instance; AnswerWindow and TapControl accept
        // that and send nothing.
        AnswerWindow("TreasureWindow", chest ? chest->btnCollect.Get() : nullptr,
                     chest ? chest->btnDouble.Get() : nullptr, stats_.treasures, kTreasureAdEvery);
        return true;
    }
    if (windows.IsOpen("AccountWindow")) {
        AccountWindow* settlement = AccountWindow::Instance();
        eng::Button* plain = settlement ? settlement->btn_OK.Get() : nullptr;
        // The collect button shows after a moment; a player waits for it before choosing.
        if (plain && !plain->gameObject().IsActiveInHierarchy()) {
            waitingFor_ = "the settlement window's collect button";
            return true;
        }
        AnswerWindow("AccountWindow", plain, settlement ? settlement->btn_AD.Get() : nullptr,
                     stats_.settlements, kSettlementAdEvery);
        return true;
    }
    return false;
}

void AutoPlayer::AnswerWindow(const char* name, eng::Component* plain, eng::Component* ad,
                              int answered, int adEvery) {
    // A different window starts its own round, without the advertisement request of the one before
    // it.
    if (answering_ != name) {
        answering_ = name;
        adAsked_ = false;
    }
    // With adEvery = 3, `answered` at 0 or 1 gives a plain collect, and at 2 gives 3 % 3 = 0, the
    // advertisement. The count rises only after the window has closed, so the choice holds for as
    // long as it is open.
    const bool wantsAd = (answered + 1) % adEvery == 0;
    eng::Component* button = plain;
    // Without an advertisement button the plain one is used. adAsked_ keeps the request from being
    // repeated while the reward is awaited.
    if (wantsAd && ad && !adAsked_) {
        button = ad;
        adAsked_ = true;
        adAskedFor_ = 0.0;
    } else if (adAsked_) {
        // Waiting for the advertisement's reward; after a while the plain collect.
        adAskedFor_ += eng::Time::UnscaledDeltaTime();
        if (adAskedFor_ < kAdPatienceSeconds) {
            waitingFor_ = std::string("the advertisement of the ") + name;
            return;
        }
    }
    waitingFor_ = std::string("the ") + name + " to close";
    TapControl(button);
    waitFrames_ = kIdleFramesBeforeRetry;
}
