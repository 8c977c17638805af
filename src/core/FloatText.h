#pragma once
// Floating-point numbers as text, the same on every build: the shortest text that reads back
// as the same value (as std::to_chars prints it: plain or with an exponent, whichever is
// shorter, plain on a tie), and a strict reader (as std::from_chars reads: no spaces, no '+',
// no hexadecimal). The web build's library has no floating-point to_chars or from_chars.
#include <string>
#include <string_view>

namespace brv {

std::string ShortestText(float value);
std::string ShortestText(double value);

// False, leaving `out` alone, unless the whole of `text` is one number in range.
bool ReadFloat(std::string_view text, float& out);
bool ReadFloat(std::string_view text, double& out);

}  // namespace brv
