#pragma once
// Numbers as the player reads them: thousands separated by commas.
#include <cstdint>
#include <string>

namespace brv {

std::string FormatCount(int64_t value);          // at least one digit: 0, 1,234
std::string FormatCountOrEmpty(int64_t value);   // zero shows nothing
std::string FormatMetres(int64_t value);         // 1,234m; zero shows "m"

}  // namespace brv
