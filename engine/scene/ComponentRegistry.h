// Component types by name, for templates: each type says how it is made and which fields a
// template may set. Engine modules and the game register their types at start-up; templates
// then create components by the name written in the file ("MeshRenderer", "WindowInfo").
#pragma once

#include <cassert>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TemplateField.h"

namespace eng {

// A reference from a template field to another object of the same template, by child path
// under the template's root ("" is the root itself).
struct TemplateRef {
    std::string path;
    std::string pointer;  // where it was written, for messages
    bool toComponent = false;
};

// One component entry of a template after loading: fields parsed, assets loaded.
class PreparedComponent {
public:
    virtual ~PreparedComponent() = default;
    bool enabled = true;
    std::string where;  // "<file>: <pointer>", for messages at instantiation
    std::vector<TemplateRef> refs;
};

class ComponentType {
public:
    ComponentType(std::string name, std::string transformKey)
        : name_(std::move(name)), transformKey_(std::move(transformKey)) {}
    virtual ~ComponentType() = default;

    const std::string& Name() const { return name_; }
    // The object key a transform kind is written under ("rect_transform"); empty otherwise.
    const std::string& TransformKey() const { return transformKey_; }
    bool IsTransformKind() const { return !transformKey_.empty(); }
    std::vector<std::string> FieldNames() const;

    // Reads one entry; every key but "type" and "enabled" must be a field of this type. nullptr
    // after recording each error in ctx.
    virtual std::unique_ptr<PreparedComponent> Prepare(const nlohmann::json& entry,
                                                       const FieldContext& ctx) const = 0;
    // Adds the component to `object` with the prepared fields. `object` should be inactive in
    // the hierarchy (as during instantiation) so that Awake sees the fields. References are
    // looked up under `scope`, the root of the template that declared the entry: at creation
    // when BindsAtCreation() (fields in a Desc the component is made from; the objects and
    // components referred to must exist by then), else by BindRefs once all components exist.
    virtual Component& Create(GameObject& object, const PreparedComponent& prepared,
                              const GameObject& scope) const = 0;
    virtual void BindRefs(Component& component, const PreparedComponent& prepared,
                          const GameObject& scope) const = 0;
    virtual bool BindsAtCreation() const = 0;

protected:
    std::vector<std::string> fieldNames_;

private:
    std::string name_;
    std::string transformKey_;
};

// Type T, its template fields living in Desc. With Desc == T the fields are members of the
// component, set after default construction; otherwise T is made from a Desc (the description
// struct code uses too) and the fields are members of Desc.
template <class T, class Desc = T>
class ComponentTypeOf final : public ComponentType {
    static constexpr bool kFromDesc = !std::is_same_v<T, Desc>;
    using Target = Desc;
    using Setter = std::function<void(Target&)>;

    struct FieldInfo {
        std::string name;
        // Parses a value at load time into a setter that applies it.
        std::function<bool(const nlohmann::json&, const FieldContext&, Setter&)> read;
        // For references: sets the field from the object found at the path (or nullptr).
        std::function<bool(Target&, GameObject*)> bind;
        bool componentRef = false;
    };

    struct Prepared final : PreparedComponent {
        std::conditional_t<kFromDesc, Desc, std::monostate> proto{};
        std::vector<Setter> setters;
        std::vector<std::size_t> refFields;  // parallel to refs
    };

public:
    using ComponentType::ComponentType;

    // A field read by FieldTraits<V> (numbers, strings, vectors, colours, asset references,
    // WeakRef<GameObject> / WeakRef<Component type> references by path, vectors of these).
    template <class V>
    ComponentTypeOf& Field(std::string name, V Target::*member) {
        if constexpr (IsWeakRef<V>::value) {
            using X = typename IsWeakRef<V>::Target;
            FieldInfo info{std::move(name), {}, {}, !std::is_same_v<X, GameObject>};
            info.bind = [member](Target& target, GameObject* object) {
                if constexpr (std::is_same_v<X, GameObject>) {
                    target.*member = object;
                    return object != nullptr;
                } else {
                    X* found = object ? object->template GetComponent<X>() : nullptr;
                    target.*member = found;
                    return found != nullptr;
                }
            };
            return Add(std::move(info));
        } else {
            return Field(std::move(name), member,
                         [](const nlohmann::json& value, V& out, const FieldContext& ctx) {
                             return FieldTraits<V>::Read(value, out, ctx);
                         });
        }
    }

    // A field with its own reader: bool(const nlohmann::json&, V&, const FieldContext&), e.g. an
    // EnumReader<E>{{"Normal", E::Normal}, ...}.
    template <class V, class Reader>
    ComponentTypeOf& Field(std::string name, V Target::*member, Reader reader) {
        FieldInfo info{std::move(name), {}, {}, false};
        info.read = [member, reader = std::move(reader)](const nlohmann::json& value,
                                                         const FieldContext& ctx, Setter& out) {
            V parsed{};
            if (!reader(value, parsed, ctx)) return false;
            out = [member, parsed = std::move(parsed)](Target& target) { target.*member = parsed; };
            return true;
        };
        return Add(std::move(info));
    }

    std::unique_ptr<PreparedComponent> Prepare(const nlohmann::json& entry,
                                               const FieldContext& ctx) const override {
        auto prepared = std::make_unique<Prepared>();
        prepared->where = ctx.file + ": " + ctx.pointer;
        bool ok = true;
        for (const auto& [key, value] : entry.items()) {
            if (key == "type") continue;
            FieldContext at = ctx;
            at.pointer = ctx.At(key);
            if (key == "enabled") {
                ok = FieldTraits<bool>::Read(value, prepared->enabled, at) && ok;
                continue;
            }
            const std::size_t index = FindField(key);
            if (index == fields_.size()) {
                ok = at.Fail("\"" + Name() + "\" has no field \"" + key + "\"") && ok;
                continue;
            }
            const FieldInfo& field = fields_[index];
            if (field.bind) {
                if (!value.is_string()) {
                    ok = at.Fail("expected the path of an object of this template") && ok;
                    continue;
                }
                prepared->refs.push_back(
                    {value.template get<std::string>(), at.pointer, field.componentRef});
                prepared->refFields.push_back(index);
                continue;
            }
            Setter setter;
            if (field.read(value, at, setter)) {
                if constexpr (kFromDesc) {
                    setter(prepared->proto);
                } else {
                    prepared->setters.push_back(std::move(setter));
                }
            } else {
                ok = false;
            }
        }
        if (!ok) return nullptr;
        return prepared;
    }

    Component& Create(GameObject& object, const PreparedComponent& base,
                      const GameObject& scope) const override {
        const auto& prepared = static_cast<const Prepared&>(base);
        if constexpr (kFromDesc) {
            Desc desc = prepared.proto;
            BindRefs(desc, prepared, scope);
            T& component = object.AddComponent<T>(std::move(desc));
            component.SetEnabled(prepared.enabled);
            return component;
        } else {
            (void)scope;
            T& component = object.AddComponent<T>();
            for (const Setter& setter : prepared.setters) setter(component);
            component.SetEnabled(prepared.enabled);
            return component;
        }
    }

    void BindRefs(Component& component, const PreparedComponent& base,
                  const GameObject& scope) const override {
        if constexpr (!kFromDesc) {
            BindRefs(static_cast<T&>(component), static_cast<const Prepared&>(base), scope);
        } else {
            (void)component, (void)base, (void)scope;
        }
    }

    bool BindsAtCreation() const override { return kFromDesc; }

private:
    ComponentTypeOf& Add(FieldInfo info) {
        assert(FindField(info.name) == fields_.size() && "field registered twice");
        fieldNames_.push_back(info.name);
        fields_.push_back(std::move(info));
        return *this;
    }
    std::size_t FindField(std::string_view name) const {
        for (std::size_t i = 0; i < fields_.size(); ++i) {
            if (fields_[i].name == name) return i;
        }
        return fields_.size();
    }
    void BindRefs(Target& target, const Prepared& prepared, const GameObject& scope) const {
        for (std::size_t i = 0; i < prepared.refs.size(); ++i) {
            const TemplateRef& ref = prepared.refs[i];
            GameObject* object = scope.Find(ref.path);
            if (!fields_[prepared.refFields[i]].bind(target, object)) {
                Log::Warning(prepared.where + ": reference \"" + ref.path +
                             "\" found nothing of the field's type");
            }
        }
    }

    std::vector<FieldInfo> fields_;
};

class ComponentRegistry {
public:
    ComponentRegistry() = default;
    ComponentRegistry(const ComponentRegistry&) = delete;
    ComponentRegistry& operator=(const ComponentRegistry&) = delete;

    // The registry templates loaded through the asset database use.
    static ComponentRegistry& Default();

    // Registers (or replaces) the type written as `name` in templates. Templates already loaded
    // keep the type they were read with.
    template <class T, class Desc = T>
    requires std::derived_from<T, Component> ComponentTypeOf<T, Desc>
    &Register(std::string name) {
        static_assert(!std::derived_from<T, Transform>,
                      "use RegisterTransformKind for transform types");
        return Emplace<T, Desc>(std::move(name), {});
    }

    // A Transform-derived type (the UI's RectTransform) that an object key selects instead of
    // "transform": {"rect_transform": {...fields...}}. Instantiation makes the object with it.
    template <class T, class Desc = T>
    requires std::derived_from<T, Transform> ComponentTypeOf<T, Desc>
    &RegisterTransformKind(std::string name, std::string templateKey) {
        assert(templateKey != "transform" && "\"transform\" is the plain Transform");
        return Emplace<T, Desc>(std::move(name), std::move(templateKey));
    }

    std::shared_ptr<const ComponentType> Find(std::string_view name) const;
    std::shared_ptr<const ComponentType> FindTransformKind(std::string_view templateKey) const;
    std::vector<std::string> Names() const;

private:
    template <class T, class Desc>
    ComponentTypeOf<T, Desc>& Emplace(std::string name, std::string transformKey) {
        if constexpr (std::is_same_v<T, Desc>) {
            static_assert(std::is_default_constructible_v<T>,
                          "a type with member fields needs a default constructor");
        } else {
            static_assert(std::is_constructible_v<T, Desc&&>,
                          "T must be constructible from its Desc");
            static_assert(std::is_copy_constructible_v<Desc>,
                          "a Desc is copied for every instance");
        }
        auto type = std::make_shared<ComponentTypeOf<T, Desc>>(name, transformKey);
        ComponentTypeOf<T, Desc>& ref = *type;
        if (!transformKey.empty()) transformKeys_[transformKey] = type;
        types_[std::move(name)] = std::move(type);
        return ref;
    }

    std::map<std::string, std::shared_ptr<ComponentType>, std::less<>> types_;
    std::map<std::string, std::shared_ptr<ComponentType>, std::less<>> transformKeys_;
};

}  // namespace eng
