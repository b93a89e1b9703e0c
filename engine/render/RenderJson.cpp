// JSON value readers for render assets.
#include "engine/render/RenderJson.h"

#include <cmath>
#include <cstdio>

namespace eng {
namespace {

// Shared by the vector readers, which pass the address of x and rely on the components lying next
// to each other. The length must match exactly. Elements are written as they are read, so after a
// failure the earlier ones may already have changed. `error` may be null.
template <int N>
bool ReadFloats(const nlohmann::json& value, float* out, std::string* error) {
    if (!value.is_array() || value.size() != N) {
        if (error) *error = "expected an array of " + std::to_string(N) + " numbers, got " + value.dump();
        return false;
    }
    for (int i = 0; i < N; ++i) {
        if (!value[i].is_number()) {
            if (error) *error = "element " + std::to_string(i) + " is not a number in " + value.dump();
            return false;
        }
        out[i] = value[i].get<float>();
        // A JSON number is held as a double, and one such as 1e39 becomes infinite as a float.
        if (!std::isfinite(out[i])) {
            if (error) *error = "element " + std::to_string(i) + " is not finite";
            return false;
        }
    }
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// A string colour is assembled aside, so a bad one leaves `out` as it was. "#ff8000" gives 1,
// 128/255 (about 0.502), 0 and the default alpha 1.
bool RenderJson::ReadColor(const nlohmann::json& value, glm::vec4& out, std::string* error) {
    if (value.is_string()) {
        const std::string s = value.get<std::string>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            float c[4] = {1, 1, 1, 1};
            bool ok = true;
            // Lengths 7 and 9 leave three or four whole pairs after the '#', so s[i + 1] exists
            // and k stays below 4.
            for (std::size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
                const int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
                if (hi < 0 || lo < 0) ok = false;
                else c[k] = float(hi * 16 + lo) / 255.0f;
            }
            if (ok) {
                out = {c[0], c[1], c[2], c[3]};
                return true;
            }
        }
        if (error) *error = "colour \"" + s + "\" is not #rrggbb or #rrggbbaa";
        return false;
    }
    if (value.is_array() && value.size() == 3) {
        glm::vec3 rgb;
        if (!ReadFloats<3>(value, &rgb.x, error)) return false;
        out = glm::vec4(rgb, 1.0f);
        return true;
    }
    if (value.is_array() && value.size() == 4) return ReadFloats<4>(value, &out.x, error);
    if (error) *error = "colour must be \"#rrggbb\" or an array of 3 or 4 numbers, got " + value.dump();
    return false;
}

bool RenderJson::ReadVec2(const nlohmann::json& value, glm::vec2& out, std::string* error) {
    return ReadFloats<2>(value, &out.x, error);
}
bool RenderJson::ReadVec3(const nlohmann::json& value, glm::vec3& out, std::string* error) {
    return ReadFloats<3>(value, &out.x, error);
}
bool RenderJson::ReadVec4(const nlohmann::json& value, glm::vec4& out, std::string* error) {
    return ReadFloats<4>(value, &out.x, error);
}

// Clamping keeps each component to two digits, as array colours may lie outside 0..1: 1.5 is
// written as ff. Rounding makes 128/255 return to 80, the digits it was read from.
std::string RenderJson::ColorToHex(const glm::vec4& color) {
    char buf[16];
    auto byte = [](float v) { return static_cast<unsigned>(std::lround(glm::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x%02x", byte(color.r), byte(color.g), byte(color.b), byte(color.a));
    return buf;
}

}  // namespace eng
