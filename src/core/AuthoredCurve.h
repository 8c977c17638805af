#pragma once
// A curve authored as keys (time, value, in-slope, out-slope), evaluated by cubic Hermite
// interpolation between neighbouring keys and held at the end keys outside their range.
// Weighting curves of the dungeon rules and every animation channel use it.
#include <vector>

namespace brv {

struct CurveKey {
    float time = 0.0f;
    float value = 0.0f;
    float inSlope = 0.0f;
    float outSlope = 0.0f;

    CurveKey() = default;
    CurveKey(float t, float v) : time(t), value(v) {}
    CurveKey(float t, float v, float in, float out) : time(t), value(v), inSlope(in), outSlope(out) {}
};

class AuthoredCurve {
public:
    AuthoredCurve() = default;
    explicit AuthoredCurve(std::vector<CurveKey> keys);  // sorted by time on construction

    static AuthoredCurve Constant(float value);
    static AuthoredCurve Linear(float t0, float v0, float t1, float v1);

    float Evaluate(float time) const;  // 0 for a curve without keys
    void AddKey(CurveKey key);          // keeps the keys sorted
    const std::vector<CurveKey>& Keys() const { return keys; }
    bool Empty() const { return keys.empty(); }
    float StartTime() const { return keys.empty() ? 0.0f : keys.front().time; }
    float EndTime() const { return keys.empty() ? 0.0f : keys.back().time; }

private:
    std::vector<CurveKey> keys;
};

}  // namespace brv
