/*
 * Builds curves from keys held in ascending time and evaluates them by cubic Hermite blending.
 * Evaluate finds its segment by binary search, so whatever changes the keys must keep that order.
 */
#include "core/AuthoredCurve.h"

#include <algorithm>

namespace brv {

AuthoredCurve::AuthoredCurve(std::vector<CurveKey> k) : keys(std::move(k)) {
    std::stable_sort(keys.begin(), keys.end(), [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
}

AuthoredCurve AuthoredCurve::Constant(float value) { return AuthoredCurve({CurveKey(0.0f, value)}); }

AuthoredCurve AuthoredCurve::Linear(float t0, float v0, float t1, float v1) {
    // One slope on both sides of both keys makes the cubic a straight line: from (0, 0) to (2, 4)
    // it is 2, and time 1 gives 0.5 + 2 - 0.5 = 2. Equal times get slope 0 instead of a division
    // by zero.
    const float slope = (t1 != t0) ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AuthoredCurve({CurveKey(t0, v0, slope, slope), CurveKey(t1, v1, slope, slope)});
}

void AuthoredCurve::AddKey(CurveKey key) {
    // A key whose time is already used goes after its equals, the same order the stable sort
    // leaves.
    auto at = std::upper_bound(keys.begin(), keys.end(), key.time,
                               [](float t, const CurveKey& k) { return t < k.time; });
    keys.insert(at, key);
}

float AuthoredCurve::Evaluate(float time) const {
    if (keys.empty()) return 0.0f;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // First key strictly after `time`; its predecessor starts the segment.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const CurveKey& k) { return t < k.time; });
    const CurveKey& a = *(next - 1);
    const CurveKey& b = *next;
    const float span = b.time - a.time;
    if (span <= 0.0f) return b.value;
    const float t = (time - a.time) / span;
    const float t2 = t * t;
    const float t3 = t2 * t;
    const float h00 = 2 * t3 - 3 * t2 + 1;
    const float h10 = t3 - 2 * t2 + t;
    const float h01 = -2 * t3 + 3 * t2;
    const float h11 = t3 - t2;
    // Slopes are per unit of time while t runs from 0 to 1, hence the factor span.
    return h00 * a.value + h10 * span * a.outSlope + h01 * b.value + h11 * span * b.inSlope;
}

}  // namespace brv
