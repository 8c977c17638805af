/*
 * Writes counts in decimal with commas between groups of three digits, working on an unsigned
 * magnitude and putting the sign back last.
 */
#include "ui/NumberFormat.h"

namespace brv {

std::string FormatCount(int64_t value) {
    const bool negative = value < 0;
    // Subtracting as unsigned also negates the lowest int64_t, whose size no int64_t can hold.
    uint64_t magnitude = negative ? uint64_t(0) - uint64_t(value) : uint64_t(value);
    std::string digits = std::to_string(magnitude), out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return negative ? "-" + out : out;
}

std::string FormatCountOrEmpty(int64_t value) { return value == 0 ? std::string() : FormatCount(value); }

std::string FormatMetres(int64_t value) { return FormatCountOrEmpty(value) + "m"; }

}  // namespace brv
