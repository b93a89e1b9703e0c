// Scene mode of the console: boot and tear-down around GameBoot, the pointer requests, frames,
// screen points, windows and screenshots. Sections: [fields] [screen points] [session] [ops].
#include "game/scene/sim/SceneConsole.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "engine/core/AppLoop.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "game/core/App.h"
#include "game/level/LevelInfoData.h"
#include "game/progress/LevelDesignData.h"
#include "game/scene/AutoPlayer.h"
#include "game/scene/BoxCtrlView.h"
#include "game/scene/GameBoot.h"
#include "game/scene/ItemCtrlView.h"
#include "game/scene/LevelCtrlView.h"
#include "game/scene/LoadMgr.h"
#include "game/scene/OneBoxCtrlView.h"
#include "game/ui/BaseWindow.h"
#include "game/ui/WindowMgr.h"

using nlohmann::json;

namespace {

// A mistake in a scene request; answered as {"ok": false}.
struct SceneError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Limit for one update request: at the default step of 1/60 s, about 16,667 seconds of play.
constexpr long long kMaxFrames = 1'000'000;
// Each drag step runs one frame, so the longest drag lasts ten seconds at the default step.
constexpr int kMaxDragSteps = 600;

// [fields] ---------------------------------------------------------------------------------------

double NumberField(const json& request, const char* name) {
    const auto it = request.find(name);
    if (it == request.end()) throw SceneError(std::string("missing field \"") + name + "\"");
    // The type is tested before the value is read, so a string or boolean gets this message
    // instead of a JSON type exception.
    if (!it->is_number() || !std::isfinite(it->get<double>()))
        throw SceneError(std::string("field \"") + name + "\" must be a number");
    return it->get<double>();
}

// Both bounds are inclusive, and callers that cast the result to int pass bounds that fit one. A
// value written as 3.0 is refused, because JSON parsing stores it as a floating-point number.
long long IntField(const json& request, const char* name, long long low, long long high) {
    const auto it = request.find(name);
    if (it == request.end()) throw SceneError(std::string("missing field \"") + name + "\"");
    if (!it->is_number_integer()) throw SceneError(std::string("field \"") + name + "\" must be an integer");
    const auto n = it->get<long long>();
    if (n < low || n > high)
        throw SceneError(std::string("field \"") + name + "\" must be from " + std::to_string(low) + " to " + std::to_string(high));
    return n;
}

// A screen point from "x" and "y", which must lie on the screen.
glm::vec2 PointField(const json& request) {
    const glm::vec2 p(static_cast<float>(NumberField(request, "x")), static_cast<float>(NumberField(request, "y")));
    const glm::ivec2 screen = eng::Camera::ScreenSize();
    // The edges count as on the screen: at 540 x 960 the point (540, 960) is accepted.
    if (p.x < 0.0f || p.y < 0.0f || p.x > static_cast<float>(screen.x) || p.y > static_cast<float>(screen.y))
        throw SceneError("point (" + json(p.x).dump() + ", " + json(p.y).dump() + ") is off the " +
                         std::to_string(screen.x) + " x " + std::to_string(screen.y) + " screen");
    return p;
}

// A slot as the rules console writes it: {"box", "lie", "layer"} or {"oneBox", "layer"}.
ItemPosInfo SlotField(const json& request, const LevelInfoData& data) {
    const auto it = request.find("slot");
    if (it == request.end()) throw SceneError("missing field \"slot\"");
    if (!it->is_object()) throw SceneError("field \"slot\" must be a slot object");
    const json& v = *it;
    // A wide bound that only keeps the casts to int in range; IsValidPos makes the real check
    // against the loaded level.
    const long long big = 1'000'000;
    ItemPosInfo pos;
    // A "oneBox" of -1 counts as absent, so a drawer slot with all four fields, such as box 2, lie
    // 1, layer 0, oneBox -1, is still read as a drawer slot.
    if (v.contains("oneBox") && !(v.at("oneBox").is_number_integer() && v.at("oneBox").get<long long>() == -1)) {
        pos = ItemPosInfo(static_cast<int>(IntField(v, "oneBox", -big, big)), static_cast<int>(IntField(v, "layer", -big, big)));
    } else {
        pos = ItemPosInfo(static_cast<int>(IntField(v, "box", -big, big)), static_cast<int>(IntField(v, "lie", -big, big)),
                          static_cast<int>(IntField(v, "layer", -big, big)));
    }
    if (!data.IsValidPos(pos)) throw SceneError("slot is out of range: " + pos.ToString());
    return pos;
}

// Writes all four indices for either kind of slot; SlotField accepts this form back.
json PosJson(const ItemPosInfo& p) {
    return {{"box", p.boxIndex}, {"lie", p.lieIndex}, {"layer", p.layerIndex}, {"oneBox", p.oneBoxIndex}};
}

// [screen points] --------------------------------------------------------------------------------

LevelCtrlView* LevelView() { return LoadMgr::Instance().levelComponent(); }

// Screen point of a world point; null when it lies behind the camera.
json ScreenJson(const glm::vec3& world) {
    const eng::Camera* camera = eng::Camera::Main();
    if (!camera) return nullptr;
    // The z part is the depth in front of the camera. Only depth is tested, so a point beyond the
    // screen's edges is still returned, and a press there would be refused by PointField.
    const glm::vec3 s = camera->WorldToScreenPoint(world);
    if (s.z <= 0.0f) return nullptr;
    return json::array({s.x, s.y});
}

json ScreenJson(const std::optional<glm::vec2>& point) {
    if (!point) return nullptr;
    return json::array({point->x, point->y});
}

// Where an item standing in `pos` sits: the slot's anchor, moved back one layer spacing per layer
// along its holder's y axis, the way the item views place themselves.
std::optional<glm::vec3> SlotWorldPoint(const LevelCtrlView& level, const ItemPosInfo& pos) {
    const BaseBoxCtrlView* view = nullptr;
    // A collector has a single anchor, index 0; a drawer has one for each lie.
    int anchor = 0;
    if (pos.oneBoxIndex >= 0) {
        if (static_cast<std::size_t>(pos.oneBoxIndex) >= level.oneBoxComponents.size()) return std::nullopt;
        view = level.oneBoxComponents[static_cast<std::size_t>(pos.oneBoxIndex)].get();
    } else {
        if (pos.boxIndex < 0 || static_cast<std::size_t>(pos.boxIndex) >= level.boxComponents.size()) return std::nullopt;
        view = level.boxComponents[static_cast<std::size_t>(pos.boxIndex)].get();
        anchor = pos.lieIndex;
    }
    // The order matters: the view and the index range must be checked before the list is read, and
    // the last test catches an anchor whose object is gone.
    if (!view || anchor < 0 || static_cast<std::size_t>(anchor) >= view->ItemSetList.size() ||
        !view->ItemSetList[static_cast<std::size_t>(anchor)].Get())
        return std::nullopt;
    const eng::Transform* holder = view->transF();
    if (!holder) return std::nullopt;
    glm::vec3 local = view->AnchorLocalPosition(anchor);
    // Added in the holder's local space, before TransformPoint, so the offset follows the holder's
    // rotation and scale. Layer 2 moves the point by twice the spacing, layer 0 not at all.
    local.y += static_cast<float>(pos.layerIndex) * ItemCtrlView::layerSpacing;
    return holder->TransformPoint(local);
}

json AnchorJson(const LevelCtrlView& level, const ItemPosInfo& pos) {
    const auto world = SlotWorldPoint(level, pos);
    // The slot is reported even when it has no point, so a caller can tell a null point from a
    // slot that was left out.
    return {{"slot", PosJson(pos)}, {"point", world ? ScreenJson(*world) : json(nullptr)}};
}

json ItemJson(const ItemCtrlView& view) {
    const eng::GameObject* object = view.gameObject();
    return {{"itemID", view.ItemID},
            {"slot", PosJson(view.itemPosInfo)},
            // Where a press picks it up (a ray from there hits this item first); null when covered.
            {"point", ScreenJson(AutoPlayer::ItemScreenPoint(view.itemPosInfo))},
            {"origin", object ? ScreenJson(object->transform().Position()) : json(nullptr)}};
}

// Null stands for an empty hand as well as for no level view. Callers run their frames first, so
// the answer shows what the game made of the pointer event.
json HeldJson() {
    const LevelCtrlView* level = LevelView();
    if (!level || !level->touchItem) return nullptr;
    return {{"itemID", level->touchItem->ItemID}, {"slot", PosJson(level->touchItem->itemPosInfo)}};
}

bool EndsWithPng(const std::string& path) {
    // Needed before the subtraction below, which would wrap round for a shorter path.
    if (path.size() < 4) return false;
    std::string tail = path.substr(path.size() - 4);
    // Taking the character as unsigned matters: tolower is undefined for negative values, which
    // bytes of non-ASCII names can be. "Shot.PNG" passes.
    std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return tail == ".png";
}

}  // namespace

// [session] --------------------------------------------------------------------------------------

SceneConsole::SceneConsole(Options options) : options_(std::move(options)), session_(options_.session) {}

// Runs before any member is destroyed, so the session and its container still exist while the
// scene shuts down.
SceneConsole::~SceneConsole() { StopScene(); }

void SceneConsole::StopScene() {
    // Without a loop there is no boot_ either, so this test also guards the call through boot_
    // below and lets StopScene be called repeatedly.
    if (!loop_) {
        platform_.reset();
        return;
    }
    // The rules session owns the container and tears it down after this.
    boot_->Shutdown(ContainerAtShutdown::Keep);
    // GameBoot was built over a reference to the loop, so it has to go first.
    boot_.reset();
    loop_.reset();
    platform_.reset();
}

// Loads the level if one is given, builds the loop and the boot object, then runs the start-up
// frames. An empty string means success; after a failure no scene is left running, so the call can
// be repeated.
std::string SceneConsole::Start(std::optional<int> level) {
    if (loop_) return "the scene is already running";
    if (level) {
        // The rules console's own load keeps the store and the model in step.
        const json loaded = Forward({{"op", "load_level"}, {"level", *level}});
        // An answer without "ok" counts as a failure. Nothing of the scene exists yet, so there is
        // nothing to undo.
        if (!loaded.value("ok", false)) return loaded.value("error", std::string("the level could not be loaded"));
    }
    // Set before the boot, so the start-up frames already run at the configured size.
    eng::Camera::SetScreenSize(options_.screenSize);
    eng::AppLoopDesc desc;
    // The same limit that the update request puts on "dt", so an accepted step does not exceed the
    // loop's maximum.
    desc.maxDeltaTime = 0.1f;
    loop_ = std::make_unique<eng::AppLoop>(desc);
    // The rules console installed the analytics file already when it has a data folder.
    boot_ = std::make_unique<GameBoot>(*loop_, GameBootDesc::Embedded());
    // The level view is expected to exist only after these frames, so the check below must follow
    // them. They count towards the reported frame number.
    Frames(GameBoot::kStartUpFrames, options_.frameStep);
    if (!LevelView()) {
        StopScene();
        return "the level scene was not built (see the log)";
    }
    return {};
}

// Goes through text both ways, so the session sees the same kind of line as one sent by a user.
json SceneConsole::Forward(const json& request) { return json::parse(session_.Handle(request.dump())); }

// Runs the frames, then reports the model's state. A count of 0 advances nothing and serves as a
// plain state read. The running total in frame_ is not reset by a stop, so it continues into the
// next scene.
json SceneConsole::Frames(long long count, float dt) {
    for (long long i = 0; i < count; ++i) {
        loop_->RunFrame(dt);
        ++frame_;
    }
    const auto& data = App::Instance().GetModel<LevelInfoData>();
    return {{"frames", count},
            {"frame", frame_},
            {"State", ToString(data.State.Value())},
            {"MagicState", ToString(data.MagicState)},
            {"LeftSecTime", data.LeftSecTime.Value()}};
}

// Routes one line: requests the scene owns go to Dispatch, ops that would bypass a running scene
// are refused, and the rest goes unchanged to the rules console.
std::string SceneConsole::Handle(const std::string& line) {
    json request;
    try {
        request = json::parse(line);
    } catch (const json::parse_error&) {
        return session_.Handle(line);  // the rules console names the malformed line
    }
    // A request that is valid JSON but no object, such as a number or an array, is treated like
    // one without "op" and left to the rules console.
    const auto opIt = request.is_object() ? request.find("op") : request.end();
    if (opIt == request.end() || !opIt->is_string()) return session_.Handle(line);
    const std::string op = opIt->get<std::string>();

    // What the rules console does alone would leave the views behind: in scene mode the scene
    // plays the level, so those ops are refused while it runs.
    static const char* const kBehindTheScene[] = {"relaunch", "load_level", "set_board", "call", "bot_move"};
    // "update" belongs to the scene only while it runs; before that the rules console handles it.
    // The other names are owned at any time, so Dispatch can answer that the scene is not running.
    const bool own = op == "start" || op == "press" || op == "drag" || op == "release" || op == "anchors" ||
                     op == "items" || op == "windows" || op == "click" || op == "screenshot" || op == "stop" || (op == "update" && loop_);
    if (!own) {
        if (loop_ && std::find(std::begin(kBehindTheScene), std::end(kBehindTheScene), op) != std::end(kBehindTheScene)) {
            // The refusal is built on the answer to a read, which gives it the fields the rules
            // console normally adds. The key and value belong to that read and are removed.
            json answer = Forward({{"op", "get"}, {"key", ""}});
            answer.erase("key");
            answer.erase("value");
            answer["ok"] = false;
            answer["error"] = "op \"" + op + "\" is not available while the scene runs (it would change the model behind the views); \"stop\" the scene first";
            return answer.dump(-1, ' ', false, json::error_handler_t::replace);
        }
        return session_.Handle(line);
    }
    json answer;
    try {
        answer = Dispatch(op, request);
        // Set after Dispatch returns, so "stop", which answers with an empty object, still reports
        // success. If Dispatch throws, a handler below replaces the whole answer.
        answer["ok"] = true;
    } catch (const SceneError& e) {
        answer = {{"ok", false}, {"error", e.what()}};
    } catch (const json::exception& e) {
        // Covers type and lookup errors raised by the JSON library. Other exceptions are not
        // caught here and leave Handle.
        answer = {{"ok", false}, {"error", std::string("bad request: ") + e.what()}};
    }
    // The events and log lines come from the rules console's listeners, through a read that
    // changes nothing.
    const json tail = Forward({{"op", "get"}, {"key", ""}});
    // Added to failed answers as well, so log lines that explain an error arrive with it.
    answer["events"] = tail.value("events", json::array());
    answer["log"] = tail.value("log", json::array());
    // The replace handler substitutes invalid UTF-8, for instance in a log line, where the default
    // would throw.
    return answer.dump(-1, ' ', false, json::error_handler_t::replace);
}

// [ops] ------------------------------------------------------------------------------------------

json SceneConsole::Dispatch(const std::string& op, const json& request) {
    // Must come before the loop check below, since it is the one op here that works without a
    // running scene.
    if (op == "start") {
        std::optional<int> level;
        if (request.contains("level")) level = static_cast<int>(IntField(request, "level", 1, 1'000'000));
        if (const std::string problem = Start(level); !problem.empty()) throw SceneError(problem);
        const glm::ivec2 screen = eng::Camera::ScreenSize();
        // Start has already run its frames, so this only reads the state and "frames" is 0 in the
        // answer.
        json answer = Frames(0, options_.frameStep);
        answer["level"] = App::Instance().GetModel<LevelDesignData>().CurrentLevel.Value();
        answer["screen"] = {screen.x, screen.y};
        answer["windows"] = WindowMgr::Instance().OpenList();
        return answer;
    }
    if (!loop_) throw SceneError("the scene is not running: send {\"op\":\"start\"} first");
    if (op == "stop") {
        StopScene();
        // A scene stopped in the middle of a press would otherwise leave the flag set, and the
        // next scene's first press would be refused.
        pressed_ = false;
        return json::object();
    }
    if (op == "update") {
        const double dt = request.contains("dt") ? NumberField(request, "dt") : options_.frameStep;
        if (dt <= 0.0 || dt > 0.1) throw SceneError("field \"dt\" must be above 0 and at most 0.1 seconds");
        long long frames = 0;
        // When both fields are given, "frames" wins and "seconds" is ignored.
        if (request.contains("frames")) {
            frames = IntField(request, "frames", 0, kMaxFrames);
        } else if (request.contains("seconds")) {
            const double seconds = NumberField(request, "seconds");
            // Compared as a double before rounding, so an enormous duration cannot overflow the
            // integer conversion.
            if (seconds < 0.0 || seconds / dt > static_cast<double>(kMaxFrames))
                throw SceneError("field \"seconds\" must cover 0 to " + std::to_string(kMaxFrames) + " frames");
            // Rounds because the step is stored as a float slightly above 1/60: one second divided
            // by it is just under 60, and truncation would run 59 frames.
            frames = std::llround(seconds / dt);
        } else {
            throw SceneError("update needs \"frames\" or \"seconds\"");
        }
        return Frames(frames, static_cast<float>(dt));
    }
    if (op == "press") {
        if (pressed_) throw SceneError("the pointer is already down: release it first");
        // PointField may throw, so it runs before the event is injected and the flag set; a bad
        // point leaves the pointer up.
        pointer_ = PointField(request);
        eng::Input::InjectPointerDown(pointer_);
        pressed_ = true;
        // The game needs a frame to act on the event before HeldJson can show the result.
        json answer = Frames(1, options_.frameStep);
        answer["held"] = HeldJson();
        return answer;
    }
    if (op == "drag") {
        if (!pressed_) throw SceneError("the pointer is not down: press first");
        const glm::vec2 to = PointField(request);
        const int steps = request.contains("steps") ? static_cast<int>(IntField(request, "steps", 1, kMaxDragSteps)) : 6;
        const glm::vec2 from = pointer_;
        for (int i = 1; i <= steps; ++i) {
            // Each point is computed from the fixed start, so rounding does not build up. From x
            // 100 to 160 in 6 steps it visits 110, 120 and so on, and ends at 160.
            pointer_ = from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps));
            eng::Input::InjectPointerMove(pointer_);
            Frames(1, options_.frameStep);
        }
        json answer = Frames(0, options_.frameStep);
        // Every step ran its own frame, so the 0 from the state read above is replaced with the
        // number of steps.
        answer["frames"] = steps;
        answer["pointer"] = {pointer_.x, pointer_.y};
        answer["held"] = HeldJson();
        return answer;
    }
    if (op == "release") {
        if (!pressed_) throw SceneError("the pointer is not down: press first");
        // Giving one coordinate makes both required. With neither, the pointer lifts where it last
        // was. A new point gets no move event first, only the release.
        if (request.contains("x") || request.contains("y")) pointer_ = PointField(request);
        eng::Input::InjectPointerUp(pointer_);
        pressed_ = false;
        json answer = Frames(1, options_.frameStep);
        answer["pointer"] = {pointer_.x, pointer_.y};
        answer["held"] = HeldJson();
        return answer;
    }
    // May be null; the ops that need the level view test it themselves, while the window ops work
    // without it.
    const LevelCtrlView* level = LevelView();
    const LevelInfoData& data = App::Instance().GetModel<LevelInfoData>();
    if (op == "anchors") {
        if (!level) throw SceneError("no level scene is loaded");
        if (request.contains("slot")) return AnchorJson(*level, SlotField(request, data));
        json drawers = json::array();
        // Walks the model's drawers, not the views, so empty slots are listed and a slot without a
        // view gets a null point. Four drawers with a BoxHierarchy of 3 give 36 entries.
        for (int b = 0; b < static_cast<int>(data.BoxInfoList.size()); ++b)
            for (int lie = 0; lie < 3; ++lie)
                for (int layer = 0; layer < data.BoxHierarchy; ++layer) drawers.push_back(AnchorJson(*level, ItemPosInfo(b, lie, layer)));
        json collectors = json::array();
        // Each collector has its own depth, and its slot uses the stored BoxIndex, not its
        // position in this list.
        for (const auto& o : data.OneBoxInfoList)
            for (int layer = 0; layer < o.maxCount; ++layer) collectors.push_back(AnchorJson(*level, ItemPosInfo(o.BoxIndex, layer)));
        return {{"drawers", drawers}, {"collectors", collectors}};
    }
    if (op == "items") {
        if (!level) throw SceneError("no level scene is loaded");
        if (request.contains("slot")) {
            const ItemPosInfo pos = SlotField(request, data);
            const auto view = level->GetItemComponent(pos);
            // A view that exists but is hidden does not stand for an item, so it is reported like
            // a missing one.
            if (!view || !view->IsShown()) throw SceneError("no item view stands at " + pos.ToString());
            return {{"item", ItemJson(*view)}};
        }
        json items = json::array();
        for (const auto& view : level->itemComponentList)
            if (view && view->IsShown()) items.push_back(ItemJson(*view));
        return {{"items", items}};
    }
    if (op == "windows") {
        json answer = {{"windows", WindowMgr::Instance().OpenList()}};
        if (request.contains("name")) {
            if (!request.at("name").is_string()) throw SceneError("field \"name\" must be a string");
            answer["open"] = WindowMgr::Instance().IsOpen(request.at("name").get<std::string>());
        }
        return answer;
    }
    if (op == "click") {
        // A click sends its own down and up, which would break into a press still being held.
        if (pressed_) throw SceneError("the pointer is already down: release it first");
        const auto name = request.find("window");
        const auto path = request.find("path");
        if (name == request.end() || !name->is_string()) throw SceneError("missing field \"window\"");
        if (path == request.end() || !path->is_string()) throw SceneError("missing field \"path\"");
        const std::string window = name->get<std::string>();
        if (!WindowMgr::Instance().IsOpen(window)) throw SceneError("window " + window + " is not open");
        const BaseWindow* open = WindowMgr::Instance().GetWindow(window);
        const eng::GameObject* control = open ? open->gameObject().Find(path->get<std::string>()) : nullptr;
        // An object under an inactive parent is not visible, so it is refused like a path that
        // finds nothing.
        if (!control || !control->IsActiveInHierarchy())
            throw SceneError("window " + window + " shows nothing at \"" + path->get<std::string>() + "\"");
        const auto point = AutoPlayer::ControlScreenPoint(control->transform());
        if (!point) throw SceneError("\"" + path->get<std::string>() + "\" is not an interface object");
        // Both events are injected before the single frame below, so the click is complete when it
        // runs. The press state kept for drags is left alone.
        eng::Input::InjectPointerDown(*point);
        eng::Input::InjectPointerUp(*point);
        json answer = Frames(1, options_.frameStep);
        answer["point"] = {point->x, point->y};
        // Read after the frame, so a window opened or closed during it is already reflected.
        answer["windows"] = WindowMgr::Instance().OpenList();
        return answer;
    }
    if (op == "screenshot") return Screenshot(request);
    throw SceneError("unknown op \"" + op + "\"");
}

// Checks the path before creating the platform, so a bad request costs no GL context. The platform
// is then kept for later screenshots until the scene stops.
json SceneConsole::Screenshot(const json& request) {
    const auto it = request.find("path");
    if (it == request.end()) throw SceneError("missing field \"path\"");
    if (!it->is_string() || it->get<std::string>().empty()) throw SceneError("field \"path\" must be a file name");
    const std::string path = it->get<std::string>();
    if (!EndsWithPng(path)) throw SceneError("field \"path\" must name a .png file");
    if (!platform_) {
        // Without a display the offscreen driver still gives a GL context (Mesa llvmpipe).
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        eng::PlatformDesc desc;
        // Matches the screen size, so image dimensions agree with the coordinates used in
        // requests.
        desc.window.size = eng::Camera::ScreenSize();
        desc.window.vsync = false;
        desc.window.resizable = false;
        std::string error;
        platform_ = eng::Platform::Create(desc, &error);
        if (!platform_) throw SceneError("no GL context could be made for the screenshot: " + error);
    }
    std::optional<eng::Texture> shot;
    // The picture is read back from inside the draw call's hook. The lambda refers to the local
    // variable, so the hook must be cleared before this function returns.
    platform_->SetAfterDraw([&](const eng::RenderStats&) { shot = platform_->Screenshot(); });
    platform_->Draw(eng::Scene::Active());
    platform_->SetAfterDraw({});
    // Still empty if the draw never called the hook or the read-back gave nothing.
    if (!shot) throw SceneError("the renderer drew nothing to read back");
    std::string why;
    if (!shot->WritePng(path, &why)) throw SceneError("screenshot not written to " + path + ": " + why);
    return {{"path", path}, {"width", shot->Width()}, {"height", shot->Height()}};
}
