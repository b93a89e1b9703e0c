// Template reading (JSON to nodes with prepared components, nested files expanded and overridden)
// and instantiation (nodes to GameObjects, no JSON involved).
#include "engine/scene/Template.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/Layers.h"

namespace eng {

using nlohmann::json;

// Reads one file into a Template; nested templates come ready from the asset database.
class TemplateBuilder {
public:
    // Everything but the file name is held by reference, so the template, the error list, the
    // asset database and the registry must outlive the builder. Build appends to the template's
    // nodes, so a builder serves one call on an empty template.
    TemplateBuilder(Template& out, std::string file, std::vector<std::string>& errors,
                    AssetDatabase& assets, const ComponentRegistry& registry)
        : out_(out),
          file_(std::move(file)),
          errors_(errors),
          assets_(assets),
          registry_(registry) {}

    // Runs in phases: parse the tree, check references, fill in the derived node data, then fix
    // the creation order. Success is judged by whether the error list has grown, because the
    // caller's list may already hold messages: with 2 on entry, any count other than 2 means
    // failure.
    bool Build(const json& root, std::string_view defaultName) {
        const std::size_t before = errors_.size();
        if (!root.is_object()) {
            Fail("", "a template is a JSON object");
            return false;
        }
        // When this adds no error, at least one node exists and node 0 is the root. The later
        // phases, Root() and instantiation index it without checking.
        ParseObject(root, "", std::nullopt, 0, std::string(defaultName));
        // References are looked up by name in the finished tree, so this waits until names and
        // overrides are settled. It is skipped after a parse error, where an object that was not
        // read would bring follow-on errors.
        if (errors_.size() == before) CheckRefs();
        if (errors_.size() != before) return false;
        for (std::size_t i = 0; i < out_.nodes_.size(); ++i) {
            Node& node = out_.nodes_[i];
            node.rotation = Transform::EulerToQuat(node.transform.rotation);
            node.childCount = 0;
            // A parent's index is lower than its child's, so its count was already reset to 0
            // earlier in this same loop and no increment is lost.
            if (i > 0) ++out_.nodes_[node.parent].childCount;
        }
        Order();
        return errors_.size() == before;
    }

private:
    using Node = Template::Node;
    using Entry = Template::Entry;

    // Passes the result of the context's Fail on, so that a bool method can report and return in
    // one statement.
    bool Fail(const std::string& pointer, std::string_view message) {
        return Context(pointer).Fail(message);
    }

    FieldContext Context(const std::string& pointer) const {
        return FieldContext{file_, pointer, &assets_, &errors_};
    }

    // Object keys go through JsonPointerKey because an override key is itself a child path, such
    // as "Main/Top", whose slash would otherwise read as two pointer steps. Array indices are
    // plain digits, and callers append them directly.
    static std::string At(const std::string& pointer, std::string_view key) {
        return pointer + "/" + JsonPointerKey(key);
    }

    // -- objects ----------------------------------------------------------------------------

    void ParseObject(const json& j, const std::string& pointer, std::optional<std::size_t> parent,
                     std::size_t scope, std::string defaultName) {
        if (!j.is_object()) {
            Fail(pointer, "expected an object");
            return;
        }
        // A reference to another file is handled whole by ParseNested. The default name is not
        // passed on, because the copied root already has a name from its own file.
        if (j.contains("template")) {
            ParseNested(j, pointer, parent, scope);
            return;
        }
        // The node is addressed by index from here on, not by a held reference: parsing children
        // appends to the same vector and may move its elements.
        const std::size_t index = out_.nodes_.size();
        out_.nodes_.emplace_back();
        out_.nodes_[index].name = std::move(defaultName);
        out_.nodes_[index].parent = parent.value_or(0);
        for (const auto& [key, value] : j.items()) {
            const std::string at = At(pointer, key);
            if (ApplyProperty(index, key, value, at)) continue;
            if (key == "transform" || registry_.FindTransformKind(key)) {
                SetTransform(index, key, value, at, scope, false);
            } else if (key == "components") {
                AddComponents(index, value, at, scope);
            } else if (key == "children") {
                if (!value.is_array()) {
                    Fail(at, "expected an array of objects");
                    continue;
                }
                for (std::size_t i = 0; i < value.size(); ++i) {
                    ParseObject(value[i], at + "/" + std::to_string(i), index, scope, "GameObject");
                }
            } else {
                Fail(at, "unknown key \"" + key + "\"");
            }
        }
    }

    // name, tag, layer and active: the same in objects, nested references and overrides.
    bool ApplyProperty(std::size_t index, const std::string& key, const json& value,
                       const std::string& at) {
        Node& node = out_.nodes_[index];
        const FieldContext ctx = Context(at);
        if (key == "name") {
            FieldTraits<std::string>::Read(value, node.name, ctx);
        } else if (key == "tag") {
            FieldTraits<std::string>::Read(value, node.tag, ctx);
        } else if (key == "active") {
            FieldTraits<bool>::Read(value, node.active, ctx);
        } else if (key == "layer") {
            if (value.is_string()) {
                const int layer = Layers::NameToLayer(value.get<std::string>());
                if (layer < 0) {
                    ctx.Fail("no layer is named \"" + value.get<std::string>() + "\"");
                } else {
                    node.layer = layer;
                }
            } else {
                // Read into a local first, so that a number out of range is reported without
                // reaching the node. Both ways of writing a layer store the same index.
                int layer = 0;
                if (FieldTraits<int>::Read(value, layer, ctx)) {
                    if (layer < 0 || layer >= Layers::kCount) {
                        ctx.Fail("a layer is 0..31 or a layer name");
                    } else {
                        node.layer = layer;
                    }
                }
            }
        } else {
            return false;
        }
        return true;
    }

    // "transform" (plain) or a registered transform kind's key. With merge the fields are laid
    // over the ones the node already has (overrides of a nested template).
    void SetTransform(std::size_t index, const std::string& key, const json& value,
                      const std::string& at, std::size_t scope, bool merge) {
        if (!value.is_object()) {
            Fail(at, "expected an object");
            return;
        }
        Node& node = out_.nodes_[index];
        if (key == "transform") {
            if (node.transformKind) {
                Fail(at, "this object's transform is a \"" +
                             node.transformKind->type->TransformKey() + "\"");
                return;
            }
            if (!merge && !node.transformSource.empty()) {
                Fail(at, "an object has one transform");
                return;
            }
            // The merge works on JSON, key by key, and the whole description is then read again
            // from defaults. With position [1,2,3] and scale 2 in the nested file, a patch of
            // position [0,0,0] gives both keys, so the scale of 2 survives. Each value is replaced
            // whole: one axis cannot be patched alone.
            json fields = merge ? node.transformSource : json::object();
            for (const auto& [k, v] : value.items()) fields[k] = v;
            TransformDesc desc;
            bool ok = true;
            for (const auto& [k, v] : fields.items()) {
                // Only keys the patch wrote can be wrong: the rest was read before.
                const FieldContext ctx = Context(At(at, k));
                if (k == "position") {
                    // The read stands before `&& ok` so that it still runs after an earlier field
                    // has failed; the other way round, only the first bad field would be reported.
                    ok = FieldTraits<glm::vec3>::Read(v, desc.position, ctx) && ok;
                } else if (k == "rotation") {
                    ok = FieldTraits<glm::vec3>::Read(v, desc.rotation, ctx) && ok;
                } else if (k == "scale") {
                    // A single number is a uniform scale: 2 becomes (2, 2, 2).
                    if (v.is_number()) {
                        float s = 1;
                        ok = FieldTraits<float>::Read(v, s, ctx) && ok;
                        desc.scale = glm::vec3(s);
                    } else {
                        ok = FieldTraits<glm::vec3>::Read(v, desc.scale, ctx) && ok;
                    }
                } else {
                    ok = ctx.Fail("a transform has position, rotation and scale");
                }
            }
            // The node is written only after every field was read, so its description and its
            // source JSON keep matching each other. A later merge starts from that source.
            if (!ok) return;
            node.transform = desc;
            node.transformSource = std::move(fields);
            return;
        }
        auto type = registry_.FindTransformKind(key);
        if (merge) {
            // By key: a nested template read before its types were registered again (a second
            // boot in one process) holds the earlier type objects of the same kinds.
            if (!node.transformKind || node.transformKind->type->TransformKey() != key) {
                Fail(at, "this object has no \"" + key + "\" to override");
                return;
            }
            auto entry = std::make_shared<Entry>(*node.transformKind);
            if (Reprepare(*entry, value, at)) node.transformKind = std::move(entry);
            return;
        }
        if (node.transformKind || !node.transformSource.empty()) {
            Fail(at, "an object has one transform");
            return;
        }
        // The source JSON is kept beside the prepared form because an override needs it to merge
        // into. Instantiation uses only the prepared form.
        auto entry = std::make_shared<Entry>();
        entry->type = type;
        entry->scope = scope;
        entry->file = file_;
        entry->source = value;
        entry->prepared = type->Prepare(value, Context(at));
        if (entry->prepared) node.transformKind = std::move(entry);
    }

    void AddComponents(std::size_t index, const json& list, const std::string& at,
                       std::size_t scope) {
        if (!list.is_array()) {
            Fail(at, "expected an array of components");
            return;
        }
        for (std::size_t i = 0; i < list.size(); ++i) {
            const json& entryJson = list[i];
            const std::string entryAt = at + "/" + std::to_string(i);
            // The test for the key must come before the access: operator[] on a const JSON object
            // requires the key to exist.
            if (!entryJson.is_object() || !entryJson.contains("type") ||
                !entryJson["type"].is_string()) {
                Fail(entryAt, "a component is an object with a \"type\" name");
                continue;
            }
            const std::string typeName = entryJson["type"].get<std::string>();
            auto type = registry_.Find(typeName);
            // An object has one transform, given by its own key, so transform kinds are refused in
            // this list. "Transform" is also compared by name, which gives the more helpful
            // message even when the registry finds no such type.
            if (!type || type->IsTransformKind()) {
                if ((type && type->IsTransformKind()) || typeName == "Transform") {
                    Fail(At(entryAt, "type"),
                         "\"" + typeName + "\" is written as the object's transform key");
                } else {
                    Fail(At(entryAt, "type"), "unknown component type \"" + typeName + "\"");
                }
                continue;
            }
            Entry entry;
            entry.type = type;
            entry.scope = scope;
            entry.file = file_;
            entry.source = entryJson;
            entry.prepared = type->Prepare(entryJson, Context(entryAt));
            // An entry whose preparation gave null is dropped, so `prepared` is non-null in every
            // stored entry. CheckRefs, Order and instantiation dereference it on that ground.
            if (entry.prepared) out_.nodes_[index].components.push_back(std::move(entry));
        }
    }

    // Lays the patch over the fields as written and prepares the result anew. With
    // {"speed":1,"size":2} and the patch {"speed":5}, the type sees speed 5 and size 2. Only
    // top-level fields merge; an array or object value is replaced whole. The entry changes only
    // on success.
    bool Reprepare(Entry& entry, const json& patch, const std::string& at) {
        if (!patch.is_object()) return Fail(at, "expected an object of fields");
        json merged = entry.source;
        for (const auto& [k, v] : patch.items()) {
            if (k == "type") return Fail(At(at, k), "an override cannot change a component's type");
            merged[k] = v;
        }
        // Errors can only come from the patch, so they name the patch's place.
        auto prepared = entry.type->Prepare(merged, Context(at));
        if (!prepared) return false;
        // The entry gets a new prepared object and the old one is left alone, since the nested
        // template still shares it. `scope` is kept as well, so reference paths in a patch start
        // at the nested copy's root, not at the root of the file that wrote the patch.
        entry.prepared = std::move(prepared);
        entry.source = std::move(merged);
        entry.file = file_;
        return true;
    }

    // -- nested templates -------------------------------------------------------------------

    void ParseNested(const json& j, const std::string& pointer, std::optional<std::size_t> parent,
                     std::size_t scope) {
        const std::string templateAt = At(pointer, "template");
        if (!j["template"].is_string()) {
            Fail(templateAt, "expected a template path");
            return;
        }
        const std::string path = j["template"].get<std::string>();
        auto nested = assets_.Load<Template>(path);
        if (!nested) {
            Fail(templateAt, "template \"" + path + "\" is missing or was refused");
            return;
        }
        const std::size_t base = out_.nodes_.size();
        // Taken before the reference's own children are appended. They land at or past this index,
        // so overrides reach only objects that came from the nested file.
        const std::size_t nestedEnd = base + nested->nodes_.size();
        for (const Node& source : nested->nodes_) {
            Node node = source;
            // The size equals `base` only for the first copied node, which hangs under the given
            // parent. The others shift with the block: with base 5, a source parent of 2 becomes
            // 7.
            node.parent = out_.nodes_.size() == base ? parent.value_or(0) : source.parent + base;
            // Scopes are node indices too and shift by the same amount, which keeps a nested
            // file's reference paths starting at its own root.
            for (Entry& entry : node.components) entry.scope += base;
            if (node.transformKind) {
                // Copying a node copies only the pointer to its transform kind entry. The entry is
                // cloned before its scope moves, or the shift would change the nested template
                // held by others and add up with each use.
                node.transformKind = std::make_shared<Entry>(*node.transformKind);
                node.transformKind->scope += base;
            }
            out_.nodes_.push_back(std::move(node));
        }
        for (const auto& [key, value] : j.items()) {
            const std::string at = At(pointer, key);
            if (key == "template" || ApplyProperty(base, key, value, at)) continue;
            if (key == "transform" || registry_.FindTransformKind(key)) {
                SetTransform(base, key, value, at, scope, true);
            } else if (key == "components") {
                // Components added here are written in the outer file, so they keep the outer
                // scope, unlike the copied ones. They follow the copied root's own components.
                AddComponents(base, value, at, scope);
            } else if (key == "children") {
                if (!value.is_array()) {
                    Fail(at, "expected an array of objects");
                    continue;
                }
                for (std::size_t i = 0; i < value.size(); ++i) {
                    ParseObject(value[i], at + "/" + std::to_string(i), base, scope, "GameObject");
                }
            } else if (key == "overrides") {
                ApplyOverrides(base, nestedEnd, value, at);
            } else {
                Fail(at, "unknown key \"" + key + "\"");
            }
        }
    }

    // Overrides name objects of the nested copy by child path; "" is its root.
    void ApplyOverrides(std::size_t base, std::size_t end, const json& overrides,
                        const std::string& at) {
        if (!overrides.is_object()) {
            Fail(at, "expected an object of child paths");
            return;
        }
        for (const auto& [path, patch] : overrides.items()) {
            const std::string patchAt = At(at, path);
            // The search starts at the copied root, whose own name is not part of the path.
            // Renaming the root in the reference therefore does not disturb the override paths.
            const auto target = FindNode(base, path, end);
            if (!target) {
                Fail(patchAt, "the nested template has no object \"" + path + "\"");
                continue;
            }
            if (!patch.is_object()) {
                Fail(patchAt, "expected an object");
                continue;
            }
            for (const auto& [key, value] : patch.items()) {
                const std::string keyAt = At(patchAt, key);
                if (ApplyProperty(*target, key, value, keyAt)) continue;
                if (key == "transform" || registry_.FindTransformKind(key)) {
                    // The scope argument is not used when merging, because the existing entry
                    // keeps its own; hence the plain 0.
                    SetTransform(*target, key, value, keyAt, 0, true);
                } else if (key == "components") {
                    OverrideComponents(*target, value, keyAt);
                } else {
                    Fail(keyAt,
                         "an override sets name, tag, layer, active, the transform or components");
                }
            }
        }
    }

    void OverrideComponents(std::size_t index, const json& byType, const std::string& at) {
        if (!byType.is_object()) {
            Fail(at, "expected an object: component type name to fields");
            return;
        }
        for (const auto& [typeName, fields] : byType.items()) {
            auto& components = out_.nodes_[index].components;
            // A named copy: clang before 16 cannot capture a structured binding.
            const std::string& wanted = typeName;
            // Types are matched by name, and the first match takes the patch when an object has
            // several components of one type.
            auto it = std::find_if(components.begin(), components.end(),
                                   [&](const Entry& e) { return e.type->Name() == wanted; });
            if (it == components.end()) {
                Fail(At(at, typeName), "the object has no \"" + typeName + "\" component");
                continue;
            }
            Reprepare(*it, fields, At(at, typeName));
        }
    }

    // The first node named by each step below `from`, among nodes [from, end).
    std::optional<std::size_t> FindNode(std::size_t from, std::string_view path,
                                        std::size_t end) const {
        std::size_t node = from;
        while (!path.empty()) {
            const std::size_t slash = path.find('/');
            const std::string_view step = path.substr(0, slash);
            path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
            if (step.empty()) continue;
            std::optional<std::size_t> next;
            // Children are stored after their parent, so the scan can begin just past it. It tests
            // the parent index because deeper descendants lie in the same range.
            for (std::size_t i = node + 1; i < end; ++i) {
                if (out_.nodes_[i].parent == node && out_.nodes_[i].name == step) {
                    next = i;
                    break;
                }
            }
            if (!next) return std::nullopt;
            node = *next;
        }
        return node;
    }

    // Nested entries are checked again here although their own file was already read, since an
    // override may have renamed the object they point to. The check is for the object alone, not
    // for a component on it.
    void CheckRefs() {
        const std::size_t end = out_.nodes_.size();
        auto check = [&](const Entry& entry) {
            for (const TemplateRef& ref : entry.prepared->refs) {
                if (!FindNode(entry.scope, ref.path, end)) {
                    errors_.push_back(entry.file + ": " + ref.pointer + ": no object \"" +
                                      ref.path + "\" in this template");
                }
            }
        };
        for (const Node& node : out_.nodes_) {
            if (node.transformKind) {
                check(*node.transformKind);
                // Transform kinds are created together with their objects, before any component of
                // the copy exists, so there would be nothing for such a reference to bind to.
                for (const TemplateRef& ref : node.transformKind->prepared->refs) {
                    if (ref.toComponent)
                        errors_.push_back(node.transformKind->file + ": " + ref.pointer +
                                          ": a transform kind cannot refer to components");
                }
            }
            for (const Entry& entry : node.components) check(entry);
        }
    }

    // Components made from a Desc get their references at creation, so the components they
    // refer to are made first; everything else keeps depth-first order.
    void Order() {
        struct Item {
            std::size_t node, component;
            std::vector<std::size_t> needs;  // indices into items
            bool placed = false;
        };
        std::vector<Item> items;
        std::vector<std::vector<std::size_t>> itemsOfNode(out_.nodes_.size());
        for (std::size_t n = 0; n < out_.nodes_.size(); ++n) {
            for (std::size_t c = 0; c < out_.nodes_[n].components.size(); ++c) {
                itemsOfNode[n].push_back(items.size());
                items.push_back({n, c, {}});
            }
        }
        const std::size_t end = out_.nodes_.size();
        for (std::size_t i = 0; i < items.size(); ++i) {
            const Entry& entry = out_.nodes_[items[i].node].components[items[i].component];
            // Other types get their references in a second pass, once every component exists, and
            // so put no condition on the order.
            if (!entry.type->BindsAtCreation()) continue;
            for (const TemplateRef& ref : entry.prepared->refs) {
                if (!ref.toComponent) continue;
                if (auto target = FindNode(entry.scope, ref.path, end)) {
                    for (std::size_t other : itemsOfNode[*target]) {
                        // The wait is for every component on the target object, not only the one
                        // wanted. The component itself is left out, so one that refers to its own
                        // object waits for its siblings without blocking itself.
                        if (other != i) items[i].needs.push_back(other);
                    }
                }
            }
        }
        auto& order = out_.order_;
        // Each round places the first item whose needs are met. For A, B, C where A needs C, the
        // rounds place B, then C, then A. Without such needs the result is the original order.
        while (order.size() < items.size()) {
            bool progressed = false;
            for (Item& item : items) {
                if (item.placed) continue;
                const bool ready =
                    std::all_of(item.needs.begin(), item.needs.end(),
                                [&](std::size_t need) { return items[need].placed; });
                if (!ready) continue;
                item.placed = true;
                order.emplace_back(item.node, item.component);
                progressed = true;
                break;  // restart so earlier items keep their place
            }
            // A round that places nothing would repeat forever. The first unplaced item is named;
            // it is in the circle or waits on one. The added error makes Build return false, so
            // the partial order is not used.
            if (!progressed) {
                for (const Item& item : items) {
                    if (!item.placed) {
                        const Entry& entry = out_.nodes_[item.node].components[item.component];
                        errors_.push_back(
                            entry.prepared->where +
                            ": components made from descriptions refer to each other in a circle");
                        return;
                    }
                }
            }
        }
    }

    Template& out_;
    std::string file_;
    std::vector<std::string>& errors_;
    AssetDatabase& assets_;
    const ComponentRegistry& registry_;
};

namespace {
// Gives the root's default name: "Prefab/Fx/Coin.json" becomes "Coin". The cut is at the first
// dot, so "Coin.big.json" also gives "Coin", while a name that starts with a dot is kept whole.
std::string LastSegment(std::string_view path) {
    const std::size_t slash = path.find_last_of('/');
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (const std::size_t dot = name.find('.'); dot != std::string_view::npos && dot > 0)
        name = name.substr(0, dot);
    return std::string(name);
}
}  // namespace

std::shared_ptr<const Template> Template::FromJson(const json& root, std::string path,
                                                   std::vector<std::string>& errors,
                                                   AssetDatabase& assets,
                                                   const ComponentRegistry& registry) {
    auto tpl = std::make_shared<Template>();
    tpl->path_ = path;
    TemplateBuilder builder(*tpl, path, errors, assets, registry);
    // On failure the partly filled template is released here, and the caller is left with null and
    // the collected errors.
    if (!builder.Build(root, LastSegment(path))) return nullptr;
    return tpl;
}

std::shared_ptr<const Template> Template::FromText(std::string_view text, std::string path,
                                                   std::vector<std::string>& errors,
                                                   AssetDatabase& assets,
                                                   const ComponentRegistry& registry) {
    json root;
    try {
        root = json::parse(text);
    } catch (const json::parse_error& e) {
        // Only parse_error carries a byte position, and it derives from json::exception, so its
        // handler has to come first.
        errors.push_back(path + ": byte " + std::to_string(e.byte) + ": not valid JSON (" +
                         e.what() + ")");
        return nullptr;
    } catch (const json::exception& e) {
        // A number too large for a double (1e400) is out_of_range, not parse_error.
        errors.push_back(path + ": not valid JSON (" + e.what() + ")");
        return nullptr;
    }
    return FromJson(root, std::move(path), errors, assets, registry);
}

GameObject& Template::Instantiate(GameObject* parent) const {
    return Instantiate(parent ? parent->scene() : Scene::Active(), parent);
}

GameObject& Template::Instantiate(Scene& scene, GameObject* parent) const {
    return Build(scene, parent, true);
}

GameObject& Template::InstantiateInactive(Scene& scene, GameObject* parent) const {
    return Build(scene, parent, false);
}

// Works in three passes over data prepared at read time: objects with their transforms, then
// components in the stored order, then the remaining references. `made` runs parallel to the
// nodes, so parent and scope indices lead straight to the new objects.
GameObject& Template::Build(Scene& scene, GameObject* parent, bool activate) const {
    std::vector<GameObject*> made(nodes_.size());
    // The copy is built under an inactive root so that no hook runs before every field is set.
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        const Node& node = nodes_[i];
        GameObject& object = scene.CreateObject(node.name, i == 0 ? parent : made[node.parent]);
        made[i] = &object;
        // Child and component counts are known, so the lists get their room at once. The extra 1
        // is for the transform.
        object.children_.reserve(node.childCount);
        object.components_.reserve(1 + node.components.size());
        // This comes before any component is added. The root is held inactive whatever the
        // template says, while an inactive child simply keeps its own setting after the root is
        // activated.
        if (i == 0 || !node.active) object.SetActive(false);
        if (node.tag != "Untagged") object.SetTag(node.tag);
        object.SetLayer(node.layer);
        if (node.transformKind) {
            // The scope node is the entry's own node or an earlier one, so its object has already
            // been made.
            node.transformKind->type->Create(object, *node.transformKind->prepared,
                                             *made[node.transformKind->scope]);
        } else {
            object.transform().SetLocal(node.transform.position, node.rotation,
                                        node.transform.scale);
        }
    }
    std::vector<Component*> created(order_.size());
    for (std::size_t i = 0; i < order_.size(); ++i) {
        const auto [n, c] = order_[i];
        const Entry& entry = nodes_[n].components[c];
        // A type that binds at creation resolves its references inside this call, starting at the
        // scope object. The stored order ensures that the components it refers to are there.
        created[i] = &entry.type->Create(*made[n], *entry.prepared, *made[entry.scope]);
    }
    // With all components in place, these references may point forward in the tree or at each
    // other. `created` follows the stored order, so the same index finds the component.
    for (std::size_t i = 0; i < order_.size(); ++i) {
        const auto [n, c] = order_[i];
        const Entry& entry = nodes_[n].components[c];
        if (!entry.prepared->refs.empty() && !entry.type->BindsAtCreation())
            entry.type->BindRefs(*created[i], *entry.prepared, *made[entry.scope]);
    }
    // Activation comes last, when fields and references are set, so hooks that run here see a
    // complete copy. An inactive template root, or a call without `activate`, leaves them waiting.
    if (activate) made[0]->SetActive(nodes_[0].active);
    return *made[0];
}

std::vector<std::string> AssetTraits<Template>::Extensions() {
    return {".json"};
}

std::shared_ptr<const Template> AssetTraits<Template>::Load(const AssetSource& source) {
    auto text = source.ReadText();
    if (!text) return nullptr;
    std::vector<std::string> errors;
    // The asset path has no extension, so it is added back for the messages. LastSegment removes
    // it again for the root's name.
    const std::string file = source.path + source.file.extension().string();
    auto tpl =
        Template::FromText(*text, file, errors, source.database, ComponentRegistry::Default());
    // The loader's result has no place for messages, so they are logged here, one line per
    // problem, before the refusal itself.
    for (const std::string& error : errors) Log::Error(error);
    if (!tpl) {
        Log::Error("template " + file + " refused");
        return nullptr;
    }
    return tpl;
}

}  // namespace eng
