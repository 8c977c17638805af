/*
 * Maps a fraction of time to a fraction of progress with closed formulas, one for each named ease,
 * or with an authored curve. ApplyEase clamps the time and picks the formula; the bounce eases all
 * reuse OutBounce, flipped or halved. The functions keep no state, so the same input and curve
 * give the same result.
 */
#include "engine/tween/Easing.h"

#include <algorithm>
#include <cmath>

namespace brv {
namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;         // about a tenth of overshoot
constexpr float kBackInOut = kBack * 1.525f;

float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}
}  // namespace

float EaseByCurve(const AuthoredCurve& curve, float t) {
    // Clamped here too, because callers can reach this without ApplyEase.
    t = std::clamp(t, 0.0f, 1.0f);
    return curve.Empty() ? t : curve.Evaluate(t);
}

float ApplyEase(Ease ease, float t, const AuthoredCurve* curve) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::InOutQuad: {
            // Both halves meet at 0.5. At t = 0.75, u is 0.5 and the result is 1 - 0.25 / 2 =
            // 0.875.
            const float u = -2.0f * t + 2.0f;
            return t < 0.5f ? 2.0f * t * t : 1.0f - u * u / 2.0f;
        }
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: {
            const float u = 1.0f - t;
            return 1.0f - u * u * u;
        }
        case Ease::InOutCubic: {
            const float u = -2.0f * t + 2.0f;
            return t < 0.5f ? 4.0f * t * t * t : 1.0f - u * u * u / 2.0f;
        }
        case Ease::InSine: return 1.0f - std::cos(t * kPi / 2.0f);
        case Ease::OutSine: return std::sin(t * kPi / 2.0f);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1.0f) / 2.0f;
        // The square term wins early on, so the value dips below 0 first: about -0.088 at t = 0.5.
        case Ease::InBack: return (kBack + 1.0f) * t * t * t - kBack * t * t;
        case Ease::OutBack: {
            const float u = t - 1.0f;
            return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
        }
        case Ease::InOutBack: {
            const float c = kBackInOut;
            if (t < 0.5f) {
                const float u = 2.0f * t;
                return u * u * ((c + 1.0f) * u - c) / 2.0f;
            }
            const float u = 2.0f * t - 2.0f;
            return (u * u * ((c + 1.0f) * u + c) + 2.0f) / 2.0f;
        }
        case Ease::InElastic: {
            // The formula misses 0 slightly at the start, giving about -0.0005, so the ends are
            // returned exactly.
            if (t <= 0.0f || t >= 1.0f) return t;
            constexpr float c = 2.0f * kPi / 3.0f;
            return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * c);
        }
        case Ease::OutElastic: {
            if (t <= 0.0f || t >= 1.0f) return t;
            constexpr float c = 2.0f * kPi / 3.0f;
            return std::pow(2.0f, -10.0f * t) * std::sin((10.0f * t - 0.75f) * c) + 1.0f;
        }
        case Ease::InOutElastic: {
            if (t <= 0.0f || t >= 1.0f) return t;
            constexpr float c = 2.0f * kPi / 4.5f;
            const float s = std::sin((20.0f * t - 11.125f) * c);
            return t < 0.5f ? -std::pow(2.0f, 20.0f * t - 10.0f) * s / 2.0f
                            : std::pow(2.0f, -20.0f * t + 10.0f) * s / 2.0f + 1.0f;
        }
        case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce:
            // Each half squeezes a whole bounce into half the time and half the range: t = 0.25
            // gives (1 - 0.7656) / 2, about 0.117.
            return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
        case Ease::Curve: return curve ? EaseByCurve(*curve, t) : t;
    }
    // Reached only by a value outside the enum, which then eases linearly.
    return t;
}

}  // namespace brv
