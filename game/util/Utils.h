// Random picks from lists and maps, list filtering and mapping, and the text form of a list for
// log lines. Draws from eng::Random; numbers are written with std::to_chars (never the C locale).
#pragma once

#include <charconv>
#include <concepts>
#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Random.h"

namespace utils_detail {

template <class T>
concept HasToStringMember = requires(const T& v) {
    { v.ToString() } -> std::convertible_to<std::string>;
};

template <class T>
concept HasToStringFunction = requires(const T& v) {
    { ToString(v) } -> std::convertible_to<std::string>;
};

template <class T>
void AppendText(std::string& out, const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        out += value ? "True" : "False";
    } else if constexpr (std::is_arithmetic_v<T>) {
        char buffer[64];
        const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
        if (ec == std::errc()) out.append(buffer, end);
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        out += std::string_view(value);
    } else if constexpr (HasToStringMember<T>) {
        out += value.ToString();
    } else if constexpr (HasToStringFunction<T>) {
        out += ToString(value);
    } else if constexpr (std::is_enum_v<T>) {
        AppendText(out, static_cast<std::underlying_type_t<T>>(value));
    } else {
        static_assert(HasToStringMember<T>, "give the element type a ToString() for ToListSting");
    }
}

}  // namespace utils_detail

class Utils {
public:
    // One element drawn uniformly; for an empty list the type's default (0, nullptr, ...) and no draw.
    template <class T>
    static T RandomValue(const std::vector<T>& list) {
        if (list.empty()) return T{};
        return list[static_cast<std::size_t>(eng::Random::Range(0, static_cast<int>(list.size())))];
    }

    // The value of one entry drawn uniformly, in the map's own enumeration order (insertion order
    // for RefCacheMap, key order for std::map); for an empty map the value type's default.
    template <class MapLike>
        requires requires(const MapLike& m) { std::begin(m)->second; }
    static auto RandomValue(const MapLike& map) {
        using Value = std::remove_cvref_t<decltype(std::begin(map)->second)>;
        const auto count = std::distance(std::begin(map), std::end(map));
        if (count <= 0) return Value{};
        auto it = std::begin(map);
        std::advance(it, eng::Random::Range(0, static_cast<int>(count)));
        return Value(it->second);
    }

    // The elements for which predicate holds, in order.
    template <class T, class Predicate>
    static std::vector<T> Filter(const std::vector<T>& list, Predicate&& predicate) {
        std::vector<T> out;
        for (const T& v : list)
            if (predicate(v)) out.push_back(v);
        return out;
    }

    // The converted elements, in order.
    template <class T, class Convert>
    static auto Map(const std::vector<T>& list, Convert&& convert) {
        using Result = std::remove_cvref_t<std::invoke_result_t<Convert&, const T&>>;
        std::vector<Result> out;
        out.reserve(list.size());
        for (const T& v : list) out.push_back(convert(v));
        return out;
    }

    // A text form for log lines: each element preceded by a line feed when its index is a
    // multiple of rowLength (always index 0), else by a comma. rowLength 0: only the first gets a
    // line feed; -1: every element does. {1,2,3,4} with 3 gives "\n1,2,3\n4".
    template <class T>
    static std::string ToListSting(const std::vector<T>& list, int rowLength) {
        std::string out;
        for (std::size_t i = 0; i < list.size(); ++i) {
            out += StartsRow(i, rowLength) ? '\n' : ',';
            utils_detail::AppendText(out, static_cast<const T&>(list[i]));
        }
        return out;
    }

private:
    static bool StartsRow(std::size_t index, int rowLength) {
        if (index == 0) return true;
        if (rowLength == 0) return false;
        // Negative lengths divide every index (as -1 does); the sign never matters for "multiple of".
        const auto n = static_cast<long long>(rowLength < 0 ? -static_cast<long long>(rowLength) : rowLength);
        return static_cast<long long>(index) % n == 0;
    }
};
