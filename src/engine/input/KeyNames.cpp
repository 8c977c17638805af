/*
 * Decides whether a word is one of the engine's key names and finds the right spelling of one with
 * the wrong letter case. Names come from simple patterns (single letters and digits, function
 * keys), a fixed table and the pad's own table. KeyNameIgnoringCase builds on IsKeyName, so the
 * two agree on what a known name is.
 */
#include "engine/input/KeyNames.h"

#include "engine/input/PadInput.h"

#include <cctype>

namespace brv {
namespace {
// Besides A..Z, 0..9 and F1..F12.
constexpr std::string_view kNamedKeys[] = {
    "Space",     "Escape",     "Return",   "Left",      "Right",   "Up",       "Down",
    "Tab",       "Backspace",  "Delete",   "Home",      "End",     "PageUp",   "PageDown",
    "LeftShift", "RightShift", "LeftCtrl", "RightCtrl", "LeftAlt", "RightAlt",
};

bool IsFunctionKey(std::string_view name) {
    // A leading zero is refused, so "F1" is a key and "F01" is not. At most two digits get
    // through, so n cannot overflow.
    if (name.size() < 2 || name.size() > 3 || name[0] != 'F' || name[1] == '0') return false;
    int n = 0;
    for (const char c : name.substr(1)) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    return n >= 1 && n <= 12;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}
}  // namespace

bool IsKeyName(std::string_view name) {
    if (name.empty()) return false;
    if (name.size() == 1) return (name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= '0' && name[0] <= '9');
    if (IsFunctionKey(name)) return true;
    if (IsPadKeyName(name)) return true;
    for (const std::string_view known : kNamedKeys)
        if (name == known) return true;
    return false;
}

std::string KeyNameIgnoringCase(std::string_view name) {
    if (name.empty() || IsKeyName(name)) return std::string(name);
    std::string upper(name);
    for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
    // Capitals settle letters and function keys, which have no table entry; mixed-case names such
    // as "PageUp" need the searches below.
    if (IsKeyName(upper)) return upper;  // "a", "f1"
    for (const std::string_view known : kNamedKeys)
        if (SameIgnoringCase(name, known)) return std::string(known);
    for (const std::string_view known : PadKeyNames())
        if (SameIgnoringCase(name, known)) return std::string(known);
    return {};
}

}  // namespace brv
