// The list shuffle shared by level generation and the level model. Draws from eng::Random.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/core/Random.h"

class ComTool {
public:
    // A new list with the same elements in random order (Fisher-Yates from the end, on a copy);
    // the argument is unchanged. Draws exactly size - 1 numbers (none for 0 or 1 elements).
    template <class T>
    static std::vector<T> ShuffleList(const std::vector<T>& list) {
        std::vector<T> copy = list;
        std::size_t n = copy.size();
        while (n > 1) {
            const auto k = static_cast<std::size_t>(eng::Random::Range(0, static_cast<int>(n)));
            --n;
            std::iter_swap(copy.begin() + static_cast<std::ptrdiff_t>(n),
                           copy.begin() + static_cast<std::ptrdiff_t>(k));
        }
        return copy;
    }
};
