/*
 * Turns look role names into roles and back through one table indexed by LookRole's value, so its
 * order must follow the enum's.
 */
#include "engine/render/LookPalette.h"

namespace brv {
namespace {
constexpr std::array<std::string_view, kLookRoles> kRoleNames{"scenery", "hazard", "critter", "pickup"};
}

std::optional<LookRole> LookRoleFromName(std::string_view name) {
    for (size_t i = 0; i < kRoleNames.size(); ++i)
        if (kRoleNames[i] == name) return LookRole(uint8_t(i));
    return std::nullopt;
}

std::string_view LookRoleName(LookRole role) {
    // A value past the table reads as scenery.
    return kRoleNames[size_t(role) < kRoleNames.size() ? size_t(role) : 0];
}

}  // namespace brv
