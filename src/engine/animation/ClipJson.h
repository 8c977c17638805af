#pragma once
// Clips from JSON data:
//   {
//     "name": "run",                 required, non-empty string
//     "length": 0.6,                 seconds, >= 0; optional, defaults to the last key time
//     "wrap": "loop",                "once" (default) | "loop" | "clampForever" | "pingPong"
//     "channels": [                  required array (may be empty)
//       { "bone": "LeftThigh",       bone name or path "Hips/LeftThigh"
//         "property": "rotation.x",  position.x|y|z, rotation.x|y|z (degrees), scale.x|y|z
//         "keys": [[0, 30], [0.3, -30, 0, 0], [0.6, 30]] }   [t, v] or [t, v, inSlope, outSlope]
//     ],
//     "events": [                    optional: moments that call out by name
//       { "time": 0.45, "function": "Chomp" } ]
//   }
// Key times must not decrease; a bone and property pair appears at most once. Any other
// shape is refused with a message naming the offending field; unknown fields are ignored.
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/animation/AnimationClip.h"

namespace brv {

std::optional<AnimationClip> ClipFromJson(const nlohmann::json& data, std::string* error);

}  // namespace brv
