// How template fields are read: the reading context (file, JSON pointer, asset database, errors)
// and FieldTraits<V>, the reader per C++ value type. Modules add readers for their own value types
// by specialising FieldTraits. Used at template load time only, never per frame.
#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/assets/AssetDatabase.h"
#include "engine/scene/WeakRef.h"

namespace eng {

// Where a value is being read. Fail() records "<file>: <JSON pointer>: <message>".
struct FieldContext {
    std::string file;
    std::string pointer;
    AssetDatabase* assets = nullptr;
    std::vector<std::string>* errors = nullptr;

    bool Fail(std::string_view message) const;
    // The pointer one step further down ("/components/0" + "speed").
    std::string At(std::string_view key) const;
    std::string At(std::size_t index) const;
};

// Escapes a key for a JSON pointer ("~" -> "~0", "/" -> "~1").
std::string JsonPointerKey(std::string_view key);

// static bool Read(const nlohmann::json& value, V& out, const FieldContext& ctx): false after
// ctx.Fail() when the value does not fit.
template <class V>
struct FieldTraits;

template <>
struct FieldTraits<bool> {
    static bool Read(const nlohmann::json& value, bool& out, const FieldContext& ctx);
};

template <>
struct FieldTraits<std::string> {
    static bool Read(const nlohmann::json& value, std::string& out, const FieldContext& ctx);
};

namespace detail {
bool ReadInteger(const nlohmann::json& value, long long min, unsigned long long max, long long& out,
                 const FieldContext& ctx);
bool ReadFloats(const nlohmann::json& value, float* out, int count, const FieldContext& ctx);
}  // namespace detail

template <class V>
requires(std::is_integral_v<V> && !std::is_same_v<V, bool>) struct FieldTraits<V> {
    static bool Read(const nlohmann::json& value, V& out, const FieldContext& ctx) {
        long long wide = 0;
        if (!detail::ReadInteger(value, static_cast<long long>(std::numeric_limits<V>::min()),
                                 static_cast<unsigned long long>(std::numeric_limits<V>::max()),
                                 wide, ctx))
            return false;
        out = static_cast<V>(wide);
        return true;
    }
};

template <class V>
requires std::is_floating_point_v<V>
struct FieldTraits<V> {
    static bool Read(const nlohmann::json& value, V& out, const FieldContext& ctx) {
        float f = 0;
        if (!detail::ReadFloats(value, &f, 1, ctx)) return false;
        out = static_cast<V>(f);
        return true;
    }
};

template <>
struct FieldTraits<glm::vec2> {
    static bool Read(const nlohmann::json& value, glm::vec2& out, const FieldContext& ctx);
};
template <>
struct FieldTraits<glm::vec3> {
    static bool Read(const nlohmann::json& value, glm::vec3& out, const FieldContext& ctx);
};
// Colours and other 4-vectors: [r, g, b, a], [r, g, b] (a = 1) or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldTraits<glm::vec4> {
    static bool Read(const nlohmann::json& value, glm::vec4& out, const FieldContext& ctx);
};
// Euler angles in degrees [x, y, z] (z, then x, then y) or a quaternion [x, y, z, w].
template <>
struct FieldTraits<glm::quat> {
    static bool Read(const nlohmann::json& value, glm::quat& out, const FieldContext& ctx);
};

template <class V>
struct FieldTraits<std::vector<V>> {
    static bool Read(const nlohmann::json& value, std::vector<V>& out, const FieldContext& ctx) {
        if (!value.is_array()) return ctx.Fail("expected an array");
        out.clear();
        bool ok = true;
        for (std::size_t i = 0; i < value.size(); ++i) {
            FieldContext element = ctx;
            element.pointer = ctx.At(i);
            V item{};
            if (FieldTraits<V>::Read(value[i], item, element)) {
                out.push_back(std::move(item));
            } else {
                ok = false;
            }
        }
        return ok;
    }
};

// An asset reference: the asset's path ("Material/Wood"), loaded when the template loads; a
// missing asset refuses the template. null or "" means none.
template <class A>
struct FieldTraits<std::shared_ptr<const A>> {
    static bool Read(const nlohmann::json& value, std::shared_ptr<const A>& out,
                     const FieldContext& ctx) {
        if (value.is_null() || (value.is_string() && value.get_ref<const std::string&>().empty())) {
            out = nullptr;
            return true;
        }
        if (!value.is_string()) return ctx.Fail("expected an asset path");
        const std::string& path = value.get_ref<const std::string&>();
        if (!ctx.assets || !ctx.assets->HasLoader<A>())
            return ctx.Fail("no loader for the asset " + path);
        out = ctx.assets->Load<A>(path);
        if (!out) return ctx.Fail("asset not found: " + path);
        return true;
    }
};

// Names of an enum's values for template fields; integers are accepted too.
template <class E>
requires std::is_enum_v<E>
class EnumReader {
public:
    EnumReader(std::initializer_list<std::pair<std::string_view, E>> names) : names_(names) {}
    bool operator()(const nlohmann::json& value, E& out, const FieldContext& ctx) const {
        if (value.is_string()) {
            for (const auto& [name, e] : names_) {
                if (name == value.get_ref<const std::string&>()) {
                    out = e;
                    return true;
                }
            }
            std::string known;
            for (const auto& [name, e] : names_)
                known += (known.empty() ? "" : ", ") + std::string(name);
            return ctx.Fail("unknown value \"" + value.get<std::string>() + "\" (one of " + known +
                            ")");
        }
        long long raw = 0;
        if (!value.is_number_integer()) return ctx.Fail("expected the name of a value");
        raw = value.get<long long>();
        for (const auto& [name, e] : names_) {
            if (static_cast<long long>(e) == raw) {
                out = e;
                return true;
            }
        }
        return ctx.Fail("no value " + std::to_string(raw));
    }

private:
    std::vector<std::pair<std::string_view, E>> names_;
};

template <class V>
struct IsWeakRef : std::false_type {};
template <class X>
struct IsWeakRef<WeakRef<X>> : std::true_type {
    using Target = X;
};

}  // namespace eng
