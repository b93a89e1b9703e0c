// Storage utility for enumeration members, kept as the member's name; works for any enumeration
// with a RefEnumTraits specialisation (game/tables/RefEnum.h) declared beside it.
#pragma once

#include <string>
#include <string_view>
#include <type_traits>

#include "game/core/App.h"
#include "game/progress/LocalSave.h"
#include "game/tables/RefEnum.h"

class StorageEnumData : public IUtility {
public:
    // The member whose name is stored under saveKey, or defaultValue when the key is absent. Only
    // a member's exact name (with case) counts: anything else, numbers included, gives
    // defaultValue and the error "枚举转换发送错误 stringValue:<text>"; the stored text stays.
    template <class E>
    E GetLocalValue(std::string_view saveKey, E defaultValue) const {
        static_assert(std::is_enum_v<E>, "StorageEnumData stores enumerations");
        const std::string text = LocalSave::GetString(saveKey, RefEnum<E>::Name(defaultValue));
        for (const auto& member : RefEnumTraits<E>::members)
            if (member.name == text) return member.value;
        LogConversionError(text);
        return defaultValue;
    }

    // Stores the member's name; a value that names no member is stored as its number's text.
    template <class E>
    void SetLocalValue(std::string_view saveKey, E value) const {
        static_assert(std::is_enum_v<E>, "StorageEnumData stores enumerations");
        LocalSave::SetString(saveKey, RefEnum<E>::Name(value));
    }

private:
    void LogConversionError(const std::string& text) const;
};
