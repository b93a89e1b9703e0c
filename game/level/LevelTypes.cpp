// Names of the level enumerations.
#include "game/level/LevelTypes.h"

#include <array>
#include <string>
#include <utility>

namespace {

// Both directions scan this table, so one row serves writing and parsing. A new LevelState needs a
// row and a larger 7; without the row it is written as its number and cannot be parsed.
constexpr std::array<std::pair<LevelState, std::string_view>, 7> kStates{{
    {LevelState::Init, "Init"},
    {LevelState::ChooseMagic, "ChooseMagic"},
    {LevelState::ShowMagic, "ShowMagic"},
    {LevelState::Play, "Play"},
    {LevelState::Pause, "Pause"},
    {LevelState::End, "End"},
    {LevelState::Fail, "Fail"},
}};

template <class E, std::size_t N>
std::string Name(const std::array<std::pair<E, std::string_view>, N>& table, E value) {
    for (const auto& [member, name] : table)
        if (member == value) return std::string(name);
    // A value without a row falls through to its number: 9 becomes "9", which Parse does not take
    // back.
    return std::to_string(static_cast<int>(value));
}

template <class E, std::size_t N>
std::optional<E> Parse(const std::array<std::pair<E, std::string_view>, N>& table, std::string_view text) {
    for (const auto& [member, name] : table)
        if (name == text) return member;
    return std::nullopt;
}

}  // namespace

std::string ToString(LevelState state) { return Name(kStates, state); }
std::optional<LevelState> LevelStateFromString(std::string_view name) { return Parse(kStates, name); }
std::optional<MagicType> MagicTypeFromString(std::string_view name) {
    // Steps through the integers from None to AddTime inclusive, so the members must stay
    // contiguous with AddTime last; one placed after it would not be found.
    for (int v = static_cast<int>(MagicType::None); v <= static_cast<int>(MagicType::AddTime); ++v)
        if (ToString(static_cast<MagicType>(v)) == name) return static_cast<MagicType>(v);
    return std::nullopt;
}
