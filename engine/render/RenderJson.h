// Readers for the small JSON values that render assets share (colours, vectors); each reports a
// bad value with its place so the caller can name the file.
#pragma once

#include <string>
#include <string_view>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

namespace eng {

class RenderJson {
public:
    // "#rrggbb", "#rrggbbaa", [r, g, b] or [r, g, b, a] with components 0..1.
    static bool ReadColor(const nlohmann::json& value, glm::vec4& out, std::string* error);
    // An array of exactly N numbers.
    static bool ReadVec2(const nlohmann::json& value, glm::vec2& out, std::string* error);
    static bool ReadVec3(const nlohmann::json& value, glm::vec3& out, std::string* error);
    static bool ReadVec4(const nlohmann::json& value, glm::vec4& out, std::string* error);
    // "#rrggbbaa" of a colour, for messages and for writing assets back.
    static std::string ColorToHex(const glm::vec4& color);
};

}  // namespace eng
