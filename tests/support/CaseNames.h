#pragma once
// Readable names for the cases of value-parameterized tests: gtest would otherwise name them by
// index, and ctest by the printed value (raw bytes and pointers for plain structs).
#include <cctype>
#include <string>
#include <string_view>

namespace brv::testing {

// Letters and digits kept, every other run of characters one '_' ("a chance above one" ->
// "a_chance_above_one").
inline std::string CaseName(std::string_view text) {
    std::string name;
    for (const char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c))) name += c;
        else if (!name.empty() && name.back() != '_') name += '_';
    }
    while (!name.empty() && name.back() == '_') name.pop_back();
    return name.empty() ? "unnamed" : name;
}

}  // namespace brv::testing
