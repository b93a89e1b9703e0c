// The console: request parsing, the ops, and the JSON forms of slots, changes, events and models.
// Sections: [json forms] [field access] [ops] [session].
#include "game/level/sim/ConsoleSession.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <variant>

#include "engine/core/Paths.h"
#include "engine/core/Random.h"
#include "engine/store/Store.h"
#include "game/core/App.h"
#include "game/core/EventRecords.h"
#include "game/level/LevelBoard.h"
#include "game/level/LevelCommands.h"
#include "game/level/LevelInfoData.h"
#include "game/level/LevelSystem.h"
#include "game/level/TambleroxArchitecture.h"
#include "game/level/sim/LevelBot.h"
#include "game/level/sim/SimWorld.h"
#include "game/progress/LevelDesignData.h"

using nlohmann::json;

namespace {

// A mistake in a request; caught in Handle and answered as {"ok": false}.
struct RequestError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// [json forms] -----------------------------------------------------------------------------------

json PosJson(const ItemPosInfo& p) {
    // SlotField reads these same keys and takes "oneBox": -1 as a drawer slot, so a slot copied
    // from an answer can be sent back as "from" or "to".
    return {{"box", p.boxIndex}, {"lie", p.lieIndex}, {"layer", p.layerIndex}, {"oneBox", p.oneBoxIndex}};
}

json ChangeJson(const MoveItemArg& m) {
    return {{"itemID", m.itemID}, {"from", PosJson(m.fromItemPosInfo)}, {"to", PosJson(m.toItemPosInfo)},
            {"kind", m.IsRemoval() ? "removal" : "move"}};
}

json ChangesJson(const std::vector<MoveItemArg>& list) {
    // Created as an array explicitly, since a default json is null: an empty change list is then
    // written as [] and a client can loop over it without a check.
    json out = json::array();
    for (const auto& m : list) out.push_back(ChangeJson(m));
    return out;
}

json BoxJson(const BoxInfo& box) {
    // The three coordinates become a JSON array, while the outer pairs, each starting with a
    // string, become an object. propState is asked from the drawer at this moment, so the answer
    // holds its value as of now.
    return {{"BoxIndex", box.BoxIndex},
            {"BoxType", box.boxType == BoxType::Normal ? "Normal" : "OneBox"},
            {"LeftUnlockCount", box.LeftUnlockCount.Value()},
            {"isShowSpecial", box.isShowSpecial},
            {"isShowProp", box.isShowProp},
            {"UnlockStartPos", {box.UnlockStartPos.x, box.UnlockStartPos.y, box.UnlockStartPos.z}},
            {"propState", RefEnum<PropState>::Name(box.propState())}};
}

json LevelJson(const LevelInfoData& d) {
    json boxes = json::array();
    for (const auto& box : d.BoxInfoList) boxes.push_back(BoxJson(*box));
    json oneBoxes = json::array();
    for (const auto& o : d.OneBoxInfoList) oneBoxes.push_back({{"BoxIndex", o.BoxIndex}, {"maxCount", o.maxCount}});
    // Stays null when the level has no configuration row, so "Config" is present in the answer
    // either way.
    json config = nullptr;
    if (d.Config) {
        const auto& c = *d.Config;
        config = {{"Level", c.Level},
                  {"BoxID", c.BoxID},
                  {"BoxCount", c.BoxCount},
                  {"UnlockBoxCount", c.UnlockBoxCount},
                  {"OneBoxCounnt", c.OneBoxCounnt},
                  {"OneBoxHirerarchy", c.OneBoxHirerarchy},
                  {"ItemCount", c.ItemCount},
                  {"LevelType", RefEnum<LevelType>::Name(c.LevelType)},
                  {"LevelTime", c.LevelTime}};
    }
    // The snapshot copies the values out, so later changes to the model do not alter an answer
    // already built. For the prop and the game start id, the str_ field is written beside the
    // result of the method of the same name, which lets a client compare the two.
    return {{"State", ToString(d.State.Value())},
            {"MagicState", ToString(d.MagicState)},
            {"LeftSecTime", d.LeftSecTime.Value()},
            {"RemoveCount", d.RemoveCount.Value()},
            {"GoldCount", d.GoldCount.Value()},
            {"FreeTime", d.FreeTime.Value()},
            {"ComboCount", d.ComboCount.Value()},
            {"ComboLeftTime", d.ComboLeftTime},
            {"StarRatio", d.StarRatio},
            {"Config", config},
            {"BoxHierarchy", d.BoxHierarchy},
            {"ItemIDList", d.ItemIDList},
            {"OneBoxIDList", d.OneBoxIDList},
            {"UnlockBoxList", d.UnlockBoxList},
            {"BoxInfoList", boxes},
            {"OneBoxInfoList", oneBoxes},
            {"str_CanShowProp", d.str_CanShowProp},
            {"CanShowProp", d.CanShowProp()},
            {"ShowPropTimes", d.ShowPropTimes},
            {"propItem", d.propItem},
            {"str_GameStartID", d.str_GameStartID},
            {"GameStartID", d.GameStartID()}};
}

json DesignJson(const LevelDesignData& d, const LevelSystem& s) {
    // The two theme lists hold observable values, not plain ones, so they are unwrapped one by
    // one. List order is kept, and a client can match entries by position.
    json themeAd = json::array();
    for (const auto& v : d.ThemeIDADTimes) themeAd.push_back(v.Value());
    json themeLock = json::array();
    for (const auto& v : d.ThemeIDLock) themeLock.push_back(v.Value());
    json magics = json::array();
    for (const MagicType m : s.UseMagicTypeList) magics.push_back(std::string(ToString(m)));
    // Gathers three sources in one flat object: the progress model, the constants of
    // LevelDesignData, and the running counters of the rules system. A specialBoxIndex of -1 means
    // that no special drawer is set.
    return {{"GameCount", d.GameCount.Value()},
            {"CurrentLevel", d.CurrentLevel.Value()},
            {"ClearCount", d.ClearCount.Value()},
            {"ChangeCount", d.ChangeCount.Value()},
            {"FreezingCount", d.FreezingCount.Value()},
            {"SortAllCount", d.SortAllCount.Value()},
            {"StarCount", d.StarCount.Value()},
            {"GoldCount", d.GoldCount.Value()},
            {"TreasuerProgress", d.TreasuerProgress.Value()},
            {"ThemeID", d.ThemeID.Value()},
            {"ThemeIDADTimes", themeAd},
            {"ThemeIDLock", themeLock},
            {"specialCurrency", d.specialCurrency == CurrencyType::Gold ? "Gold" : "Star"},
            {"specialItem", d.specialItem},
            {"specialBoxIndex", d.specialBoxInfo ? d.specialBoxInfo->BoxIndex : -1},
            {"LevelMax", LevelDesignData::LevelMax},
            {"ignoreLevel", LevelDesignData::ignoreLevel},
            {"ItemMax", LevelDesignData::ItemMax},
            {"UseMagicTypeList", magics},
            {"unlockCount", s.unlockCount},
            {"currentTime", s.currentTime},
            {"showTime", s.showTime}};
}

// [field access] ---------------------------------------------------------------------------------

const json& Field(const json& request, const char* name) {
    // Returns a reference into the request, which must therefore outlive its use. A field that is
    // present with the value null counts as found; the typed readers then refuse it for its type.
    const auto it = request.find(name);
    if (it == request.end()) throw RequestError(std::string("missing field \"") + name + "\"");
    return *it;
}

int IntField(const json& request, const char* name) {
    const json& v = Field(request, name);
    // A number written with a fraction part is refused even when it is whole: 5 passes, 5.0 does
    // not.
    if (!v.is_number_integer()) throw RequestError(std::string("field \"") + name + "\" must be an integer");
    // Read as 64 bits before the range check, so 3000000000 is answered with an error instead of
    // being narrowed to a different int.
    const auto n = v.get<long long>();
    if (n < -2147483648LL || n > 2147483647LL) throw RequestError(std::string("field \"") + name + "\" is out of range");
    return static_cast<int>(n);
}

int IntField(const json& request, const char* name, int fallback) {
    // The fallback stands in for an absent field only. One that is present with a wrong type still
    // throws, so a typing mistake is not hidden by a default.
    return request.contains(name) ? IntField(request, name) : fallback;
}

double NumberField(const json& request, const char* name, double fallback) {
    if (!request.contains(name)) return fallback;
    const json& v = request.at(name);
    // The type test must come first: the conversion to double on its right throws a json exception
    // for a non-number, and the client would get a less precise message.
    if (!v.is_number() || !std::isfinite(v.get<double>()))
        throw RequestError(std::string("field \"") + name + "\" must be a number");
    return v.get<double>();
}

std::string StringField(const json& request, const char* name) {
    const json& v = Field(request, name);
    if (!v.is_string()) throw RequestError(std::string("field \"") + name + "\" must be a string");
    return v.get<std::string>();
}

std::vector<int> IntList(const json& request, const char* name) {
    // An absent list is the same as an empty one, which lets set_board leave out the parts a board
    // does not use.
    if (!request.contains(name)) return {};
    const json& v = request.at(name);
    if (!v.is_array()) throw RequestError(std::string("field \"") + name + "\" must be a list of integers");
    std::vector<int> out;
    for (const auto& e : v) {
        // One bad element refuses the whole list. Skipping it would shift the later entries, and
        // in lists such as the board's items the position carries meaning.
        if (!e.is_number_integer() || e.get<long long>() < -2147483648LL || e.get<long long>() > 2147483647LL)
            throw RequestError(std::string("field \"") + name + "\" must be a list of integers");
        out.push_back(e.get<int>());
    }
    return out;
}

// A slot: {"box", "lie", "layer"} for a drawer, {"oneBox", "layer"} for a collector.
ItemPosInfo SlotField(const json& request, const char* name, const LevelInfoData& data) {
    const json& v = Field(request, name);
    if (!v.is_object()) throw RequestError(std::string("field \"") + name + "\" must be a slot object");
    ItemPosInfo pos;
    // A "oneBox" other than the integer -1 selects the collector form. That includes a value of
    // the wrong type, such as "2" in quotes: it goes to the first branch so that IntField can name
    // the faulty field.
    if (v.contains("oneBox") && !(v.at("oneBox").is_number_integer() && v.at("oneBox").get<int>() == -1)) {
        pos = ItemPosInfo(IntField(v, "oneBox"), IntField(v, "layer"));
    } else {
        pos = ItemPosInfo(IntField(v, "box"), IntField(v, "lie"), IntField(v, "layer"));
    }
    // Checked against the level as it stands now, so the same slot may be accepted before a
    // load_level or set_board and refused after it.
    if (!data.IsValidPos(pos))
        throw RequestError(std::string("slot \"") + name + "\" is out of range: " + pos.ToString());
    return pos;
}

std::shared_ptr<BoxInfo> BoxField(const json& request, const LevelInfoData& data) {
    // The index is checked before the cast to size_t, where a negative one would turn into a huge
    // number. The caller receives a shared pointer to the level's own drawer, not a copy, so what
    // a command does to it shows in the level.
    const int index = IntField(request, "box");
    if (index < 0 || index >= static_cast<int>(data.BoxInfoList.size()))
        throw RequestError("drawer " + std::to_string(index) + " does not exist (the level has " +
                           std::to_string(data.BoxInfoList.size()) + ")");
    return data.BoxInfoList[static_cast<std::size_t>(index)];
}

std::string CommandName(std::string name) {
    const std::string prefix = "Command_";
    // The prefix is removed only at the very start: "Command_MoveItem" and "MoveItem" name the
    // same command, and a name without the prefix passes unchanged.
    if (name.rfind(prefix, 0) == 0) name = name.substr(prefix.size());
    return name;
}

}  // namespace

// [ops] ------------------------------------------------------------------------------------------

json ConsoleSession::Dispatch(const json& request) {
    // Runs one request and returns only the fields particular to its op. Refusals are thrown as
    // RequestError; Handle turns them into an answer and adds "ok", the events and the log. The
    // answer is built locally, so a throw halfway drops its fields, but changes already made to
    // the game remain.
    if (!request.is_object()) throw RequestError("a request is a JSON object with an \"op\"");
    const std::string op = StringField(request, "op");
    App& app = App::Instance();
    // Fetched for each request and not kept in the session, because a relaunch in between may have
    // set up the container anew.
    auto& system = app.GetSystem<LevelSystem>();
    auto& data = *system.levelData;
    auto& design = *system.levelDesignData;
    json answer;

    if (op == "seed") {
        // Read without IntField, whose limit is 2147483647: a seed may use the full unsigned
        // 64-bit range.
        const json& v = Field(request, "seed");
        if (!v.is_number_unsigned() && !(v.is_number_integer() && v.get<long long>() >= 0))
            throw RequestError("field \"seed\" must be a non-negative integer");
        eng::Random::Seed(v.get<std::uint64_t>());
    } else if (op == "get") {
        const std::string key = StringField(request, "key");
        // A null pointer means the key is not stored. The answer then has a null "value" and no
        // "type", which tells a missing key from a stored 0 or empty text.
        const eng::StoreValue* value = eng::Store::Main().Find(key);
        answer["key"] = key;
        if (!value) {
            answer["value"] = nullptr;
        } else if (const auto* i = std::get_if<std::int32_t>(value)) {
            answer["value"] = *i;
            answer["type"] = "int";
        } else if (const auto* f = std::get_if<float>(value)) {
            answer["value"] = *f;
            answer["type"] = "float";
        } else {
            answer["value"] = std::get<std::string>(*value);
            answer["type"] = "string";
        }
    } else if (op == "set") {
        const std::string key = StringField(request, "key");
        const json& v = Field(request, "value");
        // An explicit "type" wins; otherwise the JSON value decides: 3 is stored as int, 3.0 as
        // float, "3" as string. Anything else, such as true or a list, also lands on "string" and
        // is refused there by StringField. Sending "type": "float" with 3 stores a float.
        const std::string type = request.contains("type") ? StringField(request, "type")
                                 : v.is_number_integer() ? "int"
                                 : v.is_number()         ? "float"
                                                         : "string";
        if (type == "int") {
            eng::Store::Main().SetInt(key, IntField(request, "value"));
        } else if (type == "float") {
            eng::Store::Main().SetFloat(key, static_cast<float>(NumberField(request, "value", 0.0)));
        } else if (type == "string") {
            eng::Store::Main().SetString(key, StringField(request, "value"));
        } else {
            throw RequestError("field \"type\" must be int, float or string");
        }
    } else if (op == "flush") {
        answer["saved"] = eng::Store::Main().Save();
        answer["persistent"] = eng::Store::Main().IsPersistent();
    } else if (op == "relaunch") {
        // The model is looked up again after Launch; the references taken at the top belong to the
        // time before it and must not be used from here on.
        Launch();
        return {{"level", LevelJson(App::Instance().GetModel<LevelInfoData>())}};
    } else if (op == "load_level") {
        const int level = IntField(request, "level");
        if (level < 1) throw RequestError("field \"level\" must be 1 or more");
        // LoadLevelInfo takes no level number, so the progress model is given it first. The state
        // is set last, when the level's data is in place, and listeners to State then see the
        // loaded level.
        design.CurrentLevel.SetValue(level);
        system.LoadLevelInfo();
        data.State.SetValue(LevelState::ChooseMagic);
        answer["level"] = LevelJson(data);
    } else if (op == "set_board") {
        // Only boxCount is required. The whole board is read into this local and checked before
        // ApplyBoard is called, so a bad field or a refused row leaves the current level as it
        // was.
        LevelBoard board;
        board.level = IntField(request, "level", 2);
        board.boxID = IntField(request, "boxID", 1);
        board.boxCount = IntField(request, "boxCount");
        board.oneBoxCount = IntField(request, "oneBoxCount", 0);
        board.oneBoxDepth = IntField(request, "oneBoxDepth", 0);
        board.levelTime = IntField(request, "levelTime", 100);
        board.layers = IntField(request, "layers", 1);
        if (request.contains("levelType")) {
            // Looks the name up among the listed members with an exact, case-sensitive comparison.
            // Left out, the field keeps LevelBoard's own default.
            const auto type = RefEnumTraits<LevelType>::members;
            const std::string name = StringField(request, "levelType");
            const auto it = std::find_if(type.begin(), type.end(), [&](const auto& m) { return m.name == name; });
            if (it == type.end()) throw RequestError("field \"levelType\" must be Normal or Down");
            board.levelType = it->value;
        }
        board.items = IntList(request, "items");
        board.oneBoxItems = IntList(request, "oneBoxItems");
        board.unlockCounts = IntList(request, "unlockCounts");
        board.unlockOrder = IntList(request, "unlockOrder");
        board.specialBoxes = IntList(request, "specialBoxes");
        board.propBoxes = IntList(request, "propBoxes");
        // Defaults to Play so that moves can follow at once; a client testing another phase names
        // it.
        LevelState state = LevelState::Play;
        if (request.contains("state")) {
            const auto parsed = LevelStateFromString(StringField(request, "state"));
            if (!parsed) throw RequestError("field \"state\" must name a LevelState (Init, ChooseMagic, ShowMagic, Play, Pause, End, Fail)");
            state = *parsed;
        }
        // A board the rules would refuse as a level row (fewer than 2 drawers: sort-all would never
        // find a layout) is refused here too.
        if (const std::string problem = LevelInfoData::RowProblem(*MakeBoardRow(board)); !problem.empty())
            throw RequestError("board refused: " + problem);
        if (board.boxCount < 2) throw RequestError("board refused: a board needs at least 2 drawers");
        if (const std::string problem = ApplyBoard(data, board); !problem.empty()) throw RequestError("board refused: " + problem);
        // Set after ApplyBoard, so a handler of the State change finds the new board already in
        // the model.
        data.State.SetValue(state);
        answer["level"] = LevelJson(data);
    } else if (op == "state") {
        answer["level"] = LevelJson(data);
        answer["design"] = DesignJson(design, system);
    } else if (op == "update") {
        // The default step is one thirtieth of a second. The limits keep time moving forward and
        // bound how much a single Update has to cover.
        const double dt = NumberField(request, "dt", 1.0 / 30.0);
        if (dt <= 0.0 || dt > 10.0) throw RequestError("field \"dt\" must be above 0 and at most 10 seconds");
        long long frames = 0;
        if (request.contains("frames")) {
            // "frames" takes precedence when both fields are sent; "seconds" is then not looked
            // at.
            frames = IntField(request, "frames");
        } else if (request.contains("seconds")) {
            const double seconds = NumberField(request, "seconds", 0.0);
            // Rounded to the nearest whole frame, so the time played can differ a little from the
            // time asked: 10 seconds at dt 0.3 is 33.3, hence 33 frames or 9.9 seconds.
            frames = std::llround(seconds / dt);
        } else {
            throw RequestError("update needs \"frames\" or \"seconds\"");
        }
        // Bounded before the loop because the call does not return until the last frame is done.
        // Zero frames are allowed and simply read the clock and the state.
        if (frames < 0 || frames > 10'000'000) throw RequestError("update covers 0 to 10000000 frames");
        // Runs as many small steps instead of a single long one, so the rules see the time pass as
        // they would frame by frame. Events raised on the way collect in events_ and go out
        // together with this answer.
        for (long long i = 0; i < frames; ++i) system.Update(static_cast<float>(dt));
        answer["frames"] = frames;
        answer["LeftSecTime"] = data.LeftSecTime.Value();
        answer["State"] = ToString(data.State.Value());
    } else if (op == "command") {
        const std::string name = CommandName(StringField(request, "name"));
        if (name == "MoveItem") {
            // Both slots are resolved against the current level before the command is built, so an
            // index outside it is reported by field name and never reaches the rules.
            const ItemPosInfo from = SlotField(request, "from", data);
            const ItemPosInfo to = SlotField(request, "to", data);
            // The rules answer a refused move with an error in the log and no move record; a
            // client checking "ok" must see the refusal.
            bool moved = false;
            auto handle = app.RegisterEvent<ItemPosChangeArg>([&](const ItemPosChangeArg&) { moved = true; });
            // Marks where this command's own log entries begin. The log is cleared only at the end
            // of Handle, so anything before this index was written earlier and must not be taken
            // as the reason for a refusal.
            const std::size_t logBefore = log_.Records().size();
            app.SendCommand<Command_MoveItem>(MoveItemArg(IntField(request, "itemID"), from, to));
            handle.Unregister();
            if (!moved) {
                // Used when no error was logged. Otherwise the first error wins: with logBefore at
                // 3 and the command writing an info entry at 3 and an error at 4, the message of
                // entry 4 is given.
                std::string why = "the rules refused the move";
                for (std::size_t i = logBefore; i < log_.Records().size(); ++i)
                    if (log_.Records()[i].level == eng::LogLevel::Error) {
                        why = log_.Records()[i].message;
                        break;
                    }
                throw RequestError("move refused: " + why);
            }
        } else if (name == "ShowLevel") {
            // From here on "ok" says only that the command was sent. Unlike MoveItem, these
            // branches do not look for a sign that the rules acted, so a client has to read that
            // from the events, the log or a "state" request.
            app.SendCommand<Command_ShowLevel>();
        } else if (name == "NextLevel") {
            app.SendCommand<Command_NextLevel>();
        } else if (name == "ReStartGame") {
            app.SendCommand<Command_ReStartGame>();
        } else if (name == "ReviveGame") {
            app.SendCommand<Command_ReviveGame>();
        } else if (name == "RemoveItem") {
            app.SendCommand<Command_RemoveItem>();
        } else if (name == "ChangeItem") {
            app.SendCommand<Command_ChangeItem>();
        } else if (name == "FreezingTime") {
            app.SendCommand<Command_FreezingTime>();
        } else if (name == "SortAllItem") {
            app.SendCommand<Command_SortAllItem>();
        } else if (name == "RefreshItem") {
            app.SendCommand<Command_RefreshItem>();
        } else if (name == "SpecialItem") {
            // The drawer comes from the level's list, so the command works on the live object. An
            // index outside the list is refused before anything is sent.
            app.SendCommand<Command_SpecialItem>(BoxField(request, data));
        } else if (name == "UnlockBoxInfo") {
            app.SendCommand<Command_UnlockBoxInfo>(UnlockBoxInfo{BoxField(request, data)});
        } else if (name == "MagicItem") {
            // The name is parsed before sending, so an unknown one stops here and no number
            // outside the enumeration is cast into a command.
            const auto magic = MagicTypeFromString(StringField(request, "magicType"));
            if (!magic) throw RequestError("field \"magicType\" must name a MagicType (RemoveGroupItem, DouleStar, AddTime, ...)");
            app.SendCommand<Command_MagicItem>(ChooseMagicInfo{*magic});
        } else if (name == "GetStar") {
            app.SendCommand<Command_GetStar>(StarGetInfo{IntField(request, "star")});
        } else if (name == "GetGold") {
            app.SendCommand<Command_GetGold>(GoldGetInfo{IntField(request, "gold")});
        } else if (name == "GetTreasure") {
            app.SendCommand<Command_GetTreasure>(TreasureGetInfo{IntField(request, "treasure")});
        } else if (name == "GM_PassLevel") {
            app.SendCommand<Command_GM_PassLevel>();
        } else if (name == "GM_FailNow") {
            app.SendCommand<Command_GM_FailNow>();
        } else {
            throw RequestError("unknown command \"" + name + "\"");
        }
    } else if (op == "call") {
        // Calls the rules system directly instead of sending a command, which makes the return
        // values available to the answer. The name is matched as written; the "Command_" prefix is
        // not removed here. FreezingTime exists under both ops and takes a different way in each.
        const std::string name = StringField(request, "name");
        if (name == "CheckBoxInfo") {
            // With "box" the check covers that one drawer; without it the overload that takes no
            // drawer runs. Both give their changes in the same form.
            answer["changes"] = request.contains("box") ? ChangesJson(system.CheckBoxInfo(*BoxField(request, data)))
                                                        : ChangesJson(system.CheckBoxInfo());
        } else if (name == "Remove3Item") {
            answer["changes"] = ChangesJson(system.Remove3Item());
        } else if (name == "ChangeItemID") {
            system.ChangeItemID();
        } else if (name == "ItemSort") {
            system.ItemSort();
        } else if (name == "FreezingTime") {
            system.FreezingTime();
        } else if (name == "Unlock") {
            glm::vec3 pos(0.0f);
            if (request.contains("pos")) {
                const json& p = request.at("pos");
                // The tests run in this order on purpose: size and elements mean something only
                // for an array, and the three conversions below rely on exactly three numbers.
                // Without "pos" the origin is used.
                if (!p.is_array() || p.size() != 3 || !std::all_of(p.begin(), p.end(), [](const json& e) { return e.is_number(); }))
                    throw RequestError("field \"pos\" must be a list of 3 numbers");
                pos = glm::vec3(p[0].get<float>(), p[1].get<float>(), p[2].get<float>());
            }
            system.Unlock(pos);
            // Read after the call, so the answer carries the count as Unlock left it.
            answer["unlockCount"] = system.unlockCount;
        } else if (name == "ShowMagicInfo") {
            const ShowMagicResult r = system.ShowMagicInfo();
            answer["result"] = {{"IsRemoveGroup", r.IsRemoveGroup}, {"IsAddTime", r.IsAddTime}, {"IsDouleStar", r.IsDouleStar}};
        } else if (name == "MagicFinish") {
            system.MagicFinish();
        } else if (name == "LoadTreasureInfo") {
            system.LoadTreasureInfo();
        } else if (name == "CheckLevelOver") {
            answer["result"] = system.CheckLevelOver();
        } else if (name == "LoadLevelInfo") {
            // Unlike the op load_level, this neither changes CurrentLevel nor sets the state to
            // ChooseMagic afterwards, and the level is not put in the answer.
            system.LoadLevelInfo();
        } else {
            throw RequestError("unknown operation \"" + name + "\"");
        }
    } else if (op == "bot_move") {
        // Starts from an empty memory on each request, so earlier bot moves have no influence on
        // the choice. Having no move to offer is not an error: "move" is null and "ok" stays true.
        const auto move = LevelBot::ChooseMove(data, LevelBot::Memory{});
        if (!move) {
            answer["move"] = nullptr;
        } else {
            answer["move"] = ChangeJson(*move);
            std::vector<MoveItemArg> changes;
            // The event only points to its list, so the changes are copied out for use after the
            // command has returned.
            auto handle = app.RegisterEvent<ItemPosChangeArg>([&](const ItemPosChangeArg& e) { changes = *e.moveItemList; });
            app.SendCommand<Command_MoveItem>(*move);
            // Unregistered before ActLikeTheScene, which is handed the list: an ItemPosChangeArg
            // raised in there would otherwise overwrite it while it is being read.
            handle.Unregister();
            LevelBot::ActLikeTheScene(system, changes);
        }
    } else {
        throw RequestError("unknown op \"" + op + "\"");
    }
    return answer;
}

// [session] --------------------------------------------------------------------------------------

ConsoleSession::ConsoleSession(Options options) : options_(std::move(options)) {
    // The folder must be set before Launch opens the world, and the analytics service installed
    // before it too, because the first events are written while the container is being built.
    // Without a folder the session plays on a memory store and installs no service.
    if (!options_.dataDir.empty()) {
        eng::Paths::SetDataDir(options_.dataDir);
        InstallLocalAnalytics();
    }
    Launch();
}

ConsoleSession::~ConsoleSession() {
    // The handlers write to this session through a captured pointer, so they are removed before
    // the world is torn down; nothing raised during that teardown then reaches them.
    handles_.UnregisterAll();
    world_.reset();
}

void ConsoleSession::Launch() {
    // Old registrations go before the world is relaunched. Listen adds a full set afterwards;
    // keeping the old ones as well could record an event twice.
    handles_.UnregisterAll();
    if (world_) {
        world_->Relaunch();
    } else {
        // Reached on the first launch only. The store is opened once and handed over to the world,
        // and options_.seed is used here alone, so a relaunch does not apply it again.
        auto store = options_.dataDir.empty() ? eng::Store::OpenMemory()
                                              : eng::Store::OpenFile(options_.dataDir / "prefs.sqlite3");
        world_ = std::make_unique<SimWorld>(std::move(store), options_.seed, 0);
    }
    // Comes after the world is up, so the event handlers do not record what is raised while it is
    // being built.
    Listen();
}

void ConsoleSession::Listen() {
    App& app = App::Instance();
    // Each handler holds its own copy of this lambda, and with it the pointer to the session.
    // Entries are appended as they are raised, so their order in the answer is the order of play.
    auto add = [this](json e) { events_.push_back(std::move(e)); };
    handles_.Add(app.RegisterEvent<ItemPosChangeArg>([add](const ItemPosChangeArg& e) {
        // Turned into JSON inside the handler, because the event refers to its list by pointer;
        // the recorded entry no longer depends on what happens to the list later.
        add({{"type", "ItemPosChangeArg"}, {"firstMoveArg", ChangeJson(e.firstMoveArg)}, {"moveItemList", ChangesJson(*e.moveItemList)}});
    }));
    handles_.Add(app.RegisterEvent<RemoveItemInfo>([add](const RemoveItemInfo& e) {
        add({{"type", "RemoveItemInfo"}, {"MoveItemInfoList", ChangesJson(*e.MoveItemInfoList)}});
    }));
    handles_.Add(app.RegisterEvent<RefreshItemArg>([add](const RefreshItemArg& e) {
        add({{"type", "RefreshItemArg"}, {"moveItemList", ChangesJson(*e.moveItemList)}});
    }));
    handles_.Add(app.RegisterEvent<RefreshSpecialArg>([add](const RefreshSpecialArg& e) {
        add({{"type", "RefreshSpecialArg"}, {"moveItemList", ChangesJson(*e.moveItemList)}});
    }));
    handles_.Add(app.RegisterEvent<ChangeItemInfo>([add](const ChangeItemInfo& e) {
        json slots = json::array();
        for (const auto& p : *e.changeItemPosInfoList) slots.push_back(PosJson(p));
        add({{"type", "ChangeItemInfo"}, {"changeItemPosInfoList", slots}, {"changeItemID", e.changeItemID}});
    }));
    handles_.Add(app.RegisterEvent<SortItem>([add](const SortItem&) { add({{"type", "SortItem"}}); }));
    handles_.Add(app.RegisterEvent<ShowLevelInfo>([add](const ShowLevelInfo&) { add({{"type", "ShowLevelInfo"}}); }));
    handles_.Add(app.RegisterEvent<OneBoxCountChange>(
        [add](const OneBoxCountChange& e) { add({{"type", "OneBoxCountChange"}, {"boxIndex", e.boxIndex}}); }));
    handles_.Add(app.RegisterEvent<GuideRefreshView>(
        [add](const GuideRefreshView& e) { add({{"type", "GuideRefreshView"}, {"key", e.key}}); }));
    // A plain assignment, not a registration: UnregisterAll does not touch it, and a new Listen
    // replaces the previous function instead of adding a second one.
    world_->presenter().onRequest = [add](const std::string& request) { add({{"type", "Presenter"}, {"request", request}}); };
    auto& data = app.GetModel<LevelInfoData>();
    // State is an observable value inside the model, so the handler is attached to it and not to
    // the app. It has to be attached anew after each launch, together with the others.
    handles_.Add(data.State.Register([add](const LevelState& s) { add({{"type", "State"}, {"value", ToString(s)}}); }));
}

std::string ConsoleSession::Handle(const std::string& line) {
    json answer;
    try {
        // Every line gets one answer, a blank one too, so a client pairing lines with answers
        // never goes out of step.
        if (line.find_first_not_of(" \t\r") == std::string::npos)
            throw RequestError("empty request line: a request is a JSON object with an \"op\"");
        const json request = json::parse(line);
        answer = Dispatch(request);
        // Ops such as "seed" fill in nothing and leave the answer null; here it becomes an empty
        // object, ready for the common fields.
        if (!answer.is_object()) answer = json::object();
        answer["ok"] = true;
    } catch (const json::parse_error& e) {
        // This handler must stand before the one for json::exception, its base class, which would
        // otherwise catch malformed text as well.
        answer = {{"ok", false}, {"error", std::string("malformed JSON: ") + e.what()}};
    } catch (const RequestError& e) {
        answer = {{"ok", false}, {"error", e.what()}};
    } catch (const json::exception& e) {
        // Covers JSON errors that the field readers did not turn into a RequestError, such as a
        // conversion refused by the library, so the client still gets its answer line.
        answer = {{"ok", false}, {"error", std::string("bad request: ") + e.what()}};
    }
    // Added to refused requests too, since a request may have raised events before it failed.
    // Clearing the list afterwards makes sure an event is reported once.
    answer["events"] = events_;
    events_.clear();
    json log = json::array();
    for (const auto& r : log_.Records()) log.push_back({{"level", std::string(eng::ToString(r.level))}, {"message", r.message}});
    // Emptied after copying, so the next answer starts with its own entries.
    log_.Clear();
    answer["log"] = log;
    // An indent of -1 writes the answer on one line, as line-by-line reading needs. Bytes that are
    // not valid UTF-8, say from a log message, are replaced; by default dump would throw on them,
    // and here it is outside the try block.
    return answer.dump(-1, ' ', false, json::error_handler_t::replace);
}
