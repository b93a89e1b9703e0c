// Adding to the player's counters (gold, stars, stocks, the level number) without wrapping: a
// counter that reaches the largest int stays there, and one that would fall below the smallest
// stays there, so a long session or a generous reward can never turn a total negative.
#pragma once

#include <limits>

#include "game/core/ObservableValue.h"

constexpr int SaturatingAdd(int value, int amount) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    if (amount > 0 && value > kMax - amount) return kMax;
    if (amount < 0 && value < kMin - amount) return kMin;
    return value + amount;
}

// value += amount, saturating; listeners are told as by SetValue.
inline void AddSaturating(ObservableValue<int>& value, int amount) {
    value.SetValue(SaturatingAdd(value.Value(), amount));
}
