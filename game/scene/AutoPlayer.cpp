// The headless player. A gesture is: press (one frame), drag steps that close the gap between the
// lifted item and the target slot on screen (one pointer move per frame), release.
#include "game/scene/AutoPlayer.h"

#include <cmath>

#include <limits>
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/core/App.h"
#include "game/core/EventRecords.h"
#include "game/level/LevelInfoData.h"
#include "game/progress/LevelDesignData.h"
#include "game/scene/BoxCtrlView.h"
#include "game/scene/ItemCtrlView.h"
#include "game/scene/ItemViewProxy.h"
#include "game/scene/LevelCtrlView.h"
#include "game/scene/LoadMgr.h"
#include "game/ui/MainWindow.h"
#include "game/ui/UIRootTwoD.h"

namespace {

constexpr int kMaxDragSteps = 10;
// Heights above an item's origin tried for a press point: its middle first.
constexpr float kPressHeights[] = {0.3f, 0.1f, 0.5f, 0.0f};

// What a press can hit: the main camera's event mask leaves out "Ignore Raycast".
std::uint32_t PressMask() {
    const int ignore = eng::Layers::NameToLayer("Ignore Raycast");
    return ignore >= 0 ? ~(1u << ignore) : ~0u;
}

LevelCtrlView* Level() {
    return LoadMgr::Instance().levelComponent();
}

void Tap(const glm::vec2& point) {
    eng::Input::InjectPointerDown(point);
    eng::Input::InjectPointerUp(point);
}

}  // namespace

AutoPlayer::AutoPlayer() {
    App& app = App::Instance();
    handles_.Add(
        app.RegisterEvent<ItemPosChangeArg>([this](const ItemPosChangeArg&) { ++stats_.moves; }));
    handles_.Add(
        app.GetModel<LevelInfoData>().State.Register([this](LevelState state) { OnState(state); }));
}

AutoPlayer::~AutoPlayer() = default;

void AutoPlayer::OnState(LevelState state) {
    if (state == LevelState::End) {
        ++stats_.wins;
        ++stats_.levels;
        memory_ = {};
    } else if (state == LevelState::Fail) {
        ++stats_.timeouts;
        ++stats_.levels;
        memory_ = {};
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
        if (screen.z <= 0.0f) continue;
        const auto hit = eng::Physics::Raycast(camera->ScreenPointToRay(glm::vec2(screen)),
                                               std::numeric_limits<float>::infinity(), PressMask());
        if (!hit) continue;
        eng::GameObject* hitObject = hit->gameObject();
        const auto* proxy = hitObject ? hitObject->GetComponent<ItemViewProxy>() : nullptr;
        if (proxy && proxy->view.lock() == view) return glm::vec2(screen);
    }
    return std::nullopt;
}

std::optional<glm::vec2> AutoPlayer::ControlScreenPoint(const eng::Component& control) {
    const UIRootTwoD* root = UIRootTwoD::Instance();
    const eng::Camera* uiCamera = root ? root->UICamera.Get() : nullptr;
    const eng::RectTransform* rect = eng::RectTransform::Of(&control.transform());
    if (!rect) return std::nullopt;
    const auto corners = rect->GetWorldCorners();
    const glm::vec3 centre = (corners[0] + corners[2]) * 0.5f;
    return eng::RectTransform::WorldToScreenPoint(uiCamera, centre);
}

std::optional<glm::vec2> AutoPlayer::SlotScreenPoint(int boxIndex, int lieIndex) {
    LevelCtrlView* level = Level();
    eng::Camera* camera = eng::Camera::Main();
    if (!level || !camera || boxIndex < 0 ||
        static_cast<std::size_t>(boxIndex) >= level->boxComponents.size())
        return std::nullopt;
    const auto& anchors = level->boxComponents[static_cast<std::size_t>(boxIndex)]->ItemSetList;
    if (lieIndex < 0 || static_cast<std::size_t>(lieIndex) >= anchors.size()) return std::nullopt;
    const eng::Transform* anchor = anchors[static_cast<std::size_t>(lieIndex)].Get();
    if (!anchor) return std::nullopt;
    return glm::vec2(camera->WorldToScreenPoint(anchor->Position()));
}

bool AutoPlayer::BeginMove(const MoveItemArg& move) {
    const auto press = ItemScreenPoint(move.fromItemPosInfo);
    if (!press) return false;
    move_ = move;
    pointer_ = *press;
    dragSteps_ = 0;
    movesBefore_ = stats_.moves;
    eng::Input::InjectPointerDown(pointer_);
    phase_ = Phase::Pressed;
    return true;
}

void AutoPlayer::Tick() {
    LevelCtrlView* level = Level();
    const LevelInfoData& data = App::Instance().GetModel<LevelInfoData>();
    switch (phase_) {
        case Phase::Idle:
            StartNextMove();
            return;
        case Phase::Pressed:
            if (!level || !level->touchItem) {
                // The press picked nothing up (the level left Play or the item went): let go.
                eng::Input::InjectPointerUp(pointer_);
                phase_ = Phase::Released;
                return;
            }
            phase_ = Phase::Dragging;
            [[fallthrough]];
        case Phase::Dragging: {
            eng::Camera* camera = eng::Camera::Main();
            if (!level || !level->touchItem || !camera) {
                eng::Input::InjectPointerUp(pointer_);
                phase_ = Phase::Released;
                return;
            }
            const ItemPosInfo& to = move_.toItemPosInfo;
            const ItemPosInfo under =
                level->GetLevelPosInfoByPos(level->touchItem->gameObject()->transform().Position());
            const bool overTarget = under.boxIndex == to.boxIndex && under.lieIndex == to.lieIndex;
            const auto target = SlotScreenPoint(to.boxIndex, to.lieIndex);
            if (overTarget || !target || dragSteps_ >= kMaxDragSteps) {
                eng::Input::InjectPointerUp(pointer_);
                phase_ = Phase::Released;
                return;
            }
            // Close most of the gap between the held item and the slot, as seen on screen.
            const glm::vec2 held(
                camera->WorldToScreenPoint(level->touchItem->gameObject()->transform().Position()));
            pointer_ += (*target - held) * (dragSteps_ == 0 ? 0.6f : 1.0f);
            eng::Input::InjectPointerMove(pointer_);
            ++dragSteps_;
            return;
        }
        case Phase::Released:
            if (stats_.moves == movesBefore_ && data.State.Value() == LevelState::Play)
                ++stats_.refused;
            memory_.recent.push_back(move_);
            if (memory_.recent.size() > 4) memory_.recent.erase(memory_.recent.begin());
            phase_ = Phase::Idle;
            waitFrames_ = 0;
            return;
    }
}

void AutoPlayer::StartNextMove() {
    if (waitFrames_ > 0) {
        --waitFrames_;
        return;
    }
    const LevelInfoData& data = App::Instance().GetModel<LevelInfoData>();
    MainWindow* hud = MainWindow::Instance();
    if (hud && hud->IsTipShown()) {
        AnswerDeadEnd();
        return;
    }
    if (data.State.Value() != LevelState::Play || data.MagicState != LevelState::Play) return;
    LevelCtrlView* level = Level();
    if (!level || level->IsSorting()) return;
    ++memory_.seen[LevelBot::FrontHash(data)];
    const auto move = LevelBot::ChooseMove(data, memory_);
    if (!move || !BeginMove(*move)) waitFrames_ = kIdleFramesBeforeRetry;
}

void AutoPlayer::AnswerDeadEnd() {
    MainWindow* hud = MainWindow::Instance();
    const LevelDesignData& progress = App::Instance().GetModel<LevelDesignData>();
    ++stats_.deadEnds;
    // With a shuffle in stock the sort-all button stays clickable above the tip; otherwise the
    // tip's close button gives the level up.
    eng::Button* button =
        progress.SortAllCount.Value() > 0 ? hud->btnRefresh.Get() : hud->btnResetClose.Get();
    if (!button) {
        hud->ShowRefreshTip(false);
        return;
    }
    if (const auto point = ControlScreenPoint(*button)) Tap(*point);
    waitFrames_ = kIdleFramesBeforeRetry;
}
