#pragma once
// Random (version 4) UUIDs, e.g. to tell installations apart.
#include <string>

namespace brv {

// Lowercase 8-4-4-4-12 hex, 122 random bits from the system's random source.
std::string NewUuidV4();

}  // namespace brv
