#pragma once
// UTF-8 text to code points, as labels and fonts read it.
#include <cstdint>
#include <string_view>
#include <vector>

namespace brv {

// Code points of a UTF-8 string; malformed bytes become U+FFFD.
std::vector<uint32_t> DecodeUtf8(std::string_view text);

}  // namespace brv
