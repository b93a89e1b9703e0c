// Storage utility for 64-bit floats, kept as text: the shortest form that reads back exactly, with
// a point as decimal separator whatever the locale. Stateless; one instance in the container.
#pragma once

#include <string>
#include <string_view>

#include "game/core/App.h"

class StorageDoubleData : public IUtility {
public:
    // The number stored under saveKey, or defaultValue when the key is absent. A text that is not
    // a whole number gives defaultValue and an error naming the key.
    double GetLocalValue(std::string_view saveKey, double defaultValue) const;
    void SetLocalValue(std::string_view saveKey, double value) const;

    // The stored text of a value ("0.1", "-2.5e-07", "inf"), and back; nothing for other text.
    static std::string Format(double value);
    static bool Parse(std::string_view text, double& value);
};
