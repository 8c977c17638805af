/*
 * Turns UTF-8 into code points: the lead byte gives the sequence length, then each continuation
 * byte adds six bits.
 */
#include "engine/ui/Utf8.h"

namespace brv {

std::vector<uint32_t> DecodeUtf8(std::string_view text) {
    std::vector<uint32_t> out;
    size_t i = 0;
    while (i < text.size()) {
        uint8_t c = uint8_t(text[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // Refusing a sequence cut off by the end of the text keeps the loop below from reading
        // past it.
        if (extra < 0 || i + size_t(extra) >= text.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // E2 82 AC keeps 2 from its lead byte, then grows to 0x82 and 0x20AC.
        uint32_t code = extra == 0 ? c : uint32_t(c & (0x3F >> extra));
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            uint8_t next = uint8_t(text[i + size_t(k)]);
            if ((next >> 6) != 2) {
                ok = false;
                break;
            }
            code = (code << 6) | (next & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Stepping one byte, not the whole sequence, saves the next character: C3 41 gives
            // U+FFFD, then "A".
            ++i;
            continue;
        }
        out.push_back(code);
        i += size_t(extra) + 1;
    }
    return out;
}

}  // namespace brv
