#pragma once
// Member names of the game's enumerations, for the status line, the progress file and the run
// snapshot, which write names rather than numbers.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>

namespace brv {

// Specialise with a `names` array listing the members in value order (values 0, 1, 2, ...).
template <class E>
struct EnumNames;

template <class E>
std::string_view EnumName(E value) {
    const auto& names = EnumNames<E>::names;
    const auto i = static_cast<std::underlying_type_t<E>>(value);
    return (i >= 0 && size_t(i) < names.size()) ? names[size_t(i)] : std::string_view("Unknown");
}

template <class E>
std::optional<E> EnumFromName(std::string_view name) {
    const auto& names = EnumNames<E>::names;
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<E>(i);
    return std::nullopt;
}

template <class E>
constexpr int32_t EnumCount() {
    return int32_t(EnumNames<E>::names.size());
}

#define BRV_ENUM_NAMES(E, ...)                                                   \
    template <>                                                                  \
    struct EnumNames<E> {                                                        \
        static constexpr std::array names = {__VA_ARGS__};                       \
    }

}  // namespace brv
