// Readers of the built-in template field types.
#include "engine/scene/TemplateField.h"

#include <cmath>
#include <limits>

#include "engine/scene/Transform.h"

namespace eng {

// Turns JSON values from template files into C++ values. Each reader checks the JSON shape first,
// then converts; a mismatch goes to FieldContext::Fail, which records the message with its file
// and pointer and returns false, so a reader can return the call directly. Numbers pass through
// two shared helpers, ReadInteger and ReadFloats, which hold the range checks. The path in the
// context is extended with At for each step down into the document.
bool FieldContext::Fail(std::string_view message) const {
    // Without an error list the message is dropped, but the caller still gets false.
    if (errors)
        errors->push_back(file + ": " + (pointer.empty() ? "/" : pointer) + ": " +
                          std::string(message));
    return false;
}

// Works in a single pass, so the "~" of an inserted "~1" is not escaped again: "a/b~c" becomes
// "a~1b~0c".
std::string JsonPointerKey(std::string_view key) {
    std::string out;
    for (char c : key) {
        if (c == '~') {
            out += "~0";
        } else if (c == '/') {
            out += "~1";
        } else {
            out += c;
        }
    }
    return out;
}

std::string FieldContext::At(std::string_view key) const {
    return pointer + "/" + JsonPointerKey(key);
}
std::string FieldContext::At(std::size_t index) const {
    return pointer + "/" + std::to_string(index);
}

bool FieldTraits<bool>::Read(const nlohmann::json& value, bool& out, const FieldContext& ctx) {
    if (!value.is_boolean()) return ctx.Fail("expected true or false");
    out = value.get<bool>();
    return true;
}

bool FieldTraits<std::string>::Read(const nlohmann::json& value, std::string& out,
                                    const FieldContext& ctx) {
    if (!value.is_string()) return ctx.Fail("expected a string");
    out = value.get<std::string>();
    return true;
}

namespace detail {

// The result travels as a long long whatever the target type. For a 64-bit unsigned target, values
// above the long long range wrap to negative here, and the cast back in FieldTraits restores them.
bool ReadInteger(const nlohmann::json& value, long long min, unsigned long long max, long long& out,
                 const FieldContext& ctx) {
    // Must come before the signed test, because the library's is_number_integer() is also true for
    // unsigned numbers.
    if (value.is_number_unsigned()) {
        const auto u = value.get<unsigned long long>();
        if (u > max) return ctx.Fail("number out of range");
        out = static_cast<long long>(u);
        return true;
    }
    if (value.is_number_integer()) {
        const auto i = value.get<long long>();
        // The i > 0 test keeps negative numbers out of the unsigned comparison, where -1 would
        // turn into a huge value and be refused.
        if (i < min || (i > 0 && static_cast<unsigned long long>(i) > max))
            return ctx.Fail("number out of range");
        out = i;
        return true;
    }
    // The JSON type decides, not the value: 3.0 is refused too.
    if (value.is_number_float()) return ctx.Fail("expected a whole number");
    return ctx.Fail("expected a number");
}

// Writes count consecutive floats from out, which is why callers pass the address of a vector's x.
// If a later element is bad, the earlier ones have already been written.
bool ReadFloats(const nlohmann::json& value, float* out, int count, const FieldContext& ctx) {
    auto one = [&](const nlohmann::json& v, float& f) {
        if (!v.is_number()) return false;
        const double d = v.get<double>();
        // Checked as a double before narrowing: 1e39 is a finite double but does not fit a float.
        if (!std::isfinite(d) || std::abs(d) > std::numeric_limits<float>::max()) return false;
        f = static_cast<float>(d);
        return true;
    };
    if (count == 1) return one(value, *out) || ctx.Fail("expected a number");
    if (!value.is_array() || value.size() != static_cast<std::size_t>(count))
        return ctx.Fail("expected an array of " + std::to_string(count) + " numbers");
    for (int i = 0; i < count; ++i) {
        if (!one(value[static_cast<std::size_t>(i)], out[i]))
            return ctx.Fail("expected an array of " + std::to_string(count) + " numbers");
    }
    return true;
}

}  // namespace detail

bool FieldTraits<glm::vec2>::Read(const nlohmann::json& value, glm::vec2& out,
                                  const FieldContext& ctx) {
    return detail::ReadFloats(value, &out.x, 2, ctx);
}

bool FieldTraits<glm::vec3>::Read(const nlohmann::json& value, glm::vec3& out,
                                  const FieldContext& ctx) {
    return detail::ReadFloats(value, &out.x, 3, ctx);
}

bool FieldTraits<glm::vec4>::Read(const nlohmann::json& value, glm::vec4& out,
                                  const FieldContext& ctx) {
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        // The digits are checked here so that std::stoi below cannot throw.
        const bool shapeOk =
            (text.size() == 7 || text.size() == 9) && text[0] == '#' &&
            text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        if (!shapeOk) return ctx.Fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
        float channels[4] = {0, 0, 0, 1};
        // "#ff8000" has 7 characters, so i runs from 0 to 2, giving 1, 128/255 and 0, and alpha
        // keeps its preset 1. With 9 characters a fourth pass reads alpha.
        for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
            channels[i] =
                static_cast<float>(std::stoi(text.substr(1 + i * 2, 2), nullptr, 16)) / 255.0f;
        }
        out = {channels[0], channels[1], channels[2], channels[3]};
        return true;
    }
    if (value.is_array() && value.size() == 3) {
        glm::vec3 rgb{};
        if (!detail::ReadFloats(value, &rgb.x, 3, ctx)) return false;
        out = glm::vec4(rgb, 1.0f);
        return true;
    }
    if (value.is_array() && value.size() == 4) return detail::ReadFloats(value, &out.x, 4, ctx);
    return ctx.Fail("expected a colour \"#rrggbb\" or an array of 3 or 4 numbers");
}

bool FieldTraits<glm::quat>::Read(const nlohmann::json& value, glm::quat& out,
                                  const FieldContext& ctx) {
    if (value.is_array() && value.size() == 4) {
        glm::vec4 v{};
        if (!detail::ReadFloats(value, &v.x, 4, ctx)) return false;
        // The squared length is compared, so this refuses lengths below 1e-6, which give no
        // dependable rotation to normalise.
        if (glm::dot(v, v) < 1e-12f) return ctx.Fail("a rotation quaternion cannot be zero");
        // The JSON order is x, y, z, w, but the glm constructor takes w first.
        out = glm::normalize(glm::quat(v.w, v.x, v.y, v.z));
        return true;
    }
    glm::vec3 degrees{};
    if (!value.is_array() || value.size() != 3)
        return ctx.Fail("expected Euler angles [x, y, z] in degrees or a quaternion [x, y, z, w]");
    if (!detail::ReadFloats(value, &degrees.x, 3, ctx)) return false;
    out = Transform::EulerToQuat(degrees);
    return true;
}

}  // namespace eng
