#pragma once
// Easing curves for tweens: each maps the fraction of a tween's time in [0, 1] to the fraction
// of the way along its path. All start at 0 and end at 1; back and elastic overshoot between.
// `Curve` eases by an authored curve (keys over 0..1), for shapes the named ones lack.
#include "core/AuthoredCurve.h"
#include "core/EnumNames.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace brv {

enum class Ease : uint8_t {
    Linear,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InSine, OutSine, InOutSine,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
    Curve,
};

BRV_ENUM_NAMES(Ease, "linear", "inQuad", "outQuad", "inOutQuad", "inCubic", "outCubic", "inOutCubic", "inSine",
               "outSine", "inOutSine", "inBack", "outBack", "inOutBack", "inElastic", "outElastic", "inOutElastic",
               "inBounce", "outBounce", "inOutBounce", "curve");

// `t` is clamped to [0, 1]. `Curve` without a curve eases linearly.
float ApplyEase(Ease ease, float t, const AuthoredCurve* curve = nullptr);
// The authored curve read at `t` (clamped to [0, 1]); an empty curve is linear.
float EaseByCurve(const AuthoredCurve& curve, float t);

inline std::optional<Ease> EaseFromName(std::string_view name) { return EnumFromName<Ease>(name); }
inline std::string_view EaseName(Ease ease) { return EnumName(ease); }

}  // namespace brv
