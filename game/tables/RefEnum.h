// Member names of the enumerations that table cells hold, for the typed getters and enum keys.
// Each enumeration specialises RefEnumTraits beside its declaration; nothing here allocates.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "game/tables/RefText.h"

// Specialised per enumeration: `typeName` (the name used in messages) and `members`, an array of
// RefEnumMember<E> in declaration order. The member with value 0 is the enumeration's default.
template <class E>
struct RefEnumTraits;

template <class E>
struct RefEnumMember {
    std::string_view name;
    E value;
};

template <class E>
class RefEnum {
public:
    static_assert(std::is_enum_v<E>, "RefEnum works on enumerations only");

    static constexpr std::string_view TypeName() { return RefEnumTraits<E>::typeName; }

    // A member name compared without regard to case, or a decimal value (any value in range, as
    // the cell says, defined or not). Nothing for anything else.
    static std::optional<E> Parse(std::string_view text) {
        for (const auto& member : RefEnumTraits<E>::members) {
            if (RefText::EqualsIgnoreCase(member.name, text)) return member.value;
        }
        using Underlying = std::underlying_type_t<E>;
        if (const std::optional<std::int64_t> number = RefText::ParseInteger(text)) {
            if (*number >= static_cast<std::int64_t>(std::numeric_limits<Underlying>::min()) &&
                *number <= static_cast<std::int64_t>(std::numeric_limits<Underlying>::max())) {
                return static_cast<E>(static_cast<Underlying>(*number));
            }
        }
        return std::nullopt;
    }

    // The member's name, or its number's text for a value outside the enumeration.
    static std::string Name(E value) {
        for (const auto& member : RefEnumTraits<E>::members) {
            if (member.value == value) return std::string(member.name);
        }
        return std::to_string(static_cast<std::int64_t>(value));
    }
};
