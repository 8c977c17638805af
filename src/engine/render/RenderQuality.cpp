#include "engine/render/RenderQuality.h"

#include <algorithm>
#include <array>

namespace brv {
namespace {

// One row a level, low to high.
constexpr std::array<QualitySettings, 3> kLevels{{
    {0.5f, 0, 1, 0.5f},
    {0.75f, 512, 2, 0.75f},
    {1.0f, 1024, 4, 1.0f},
}};
constexpr std::array<std::string_view, 3> kNames{"low", "medium", "high"};

size_t Index(RenderQuality quality) { return std::min<size_t>(size_t(std::max(0, int(quality))), kLevels.size() - 1); }

}  // namespace

const QualitySettings& SettingsFor(RenderQuality quality) { return kLevels[Index(quality)]; }

std::string_view QualityName(RenderQuality quality) { return kNames[Index(quality)]; }

std::optional<RenderQuality> QualityFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return RenderQuality(int32_t(i));
    return std::nullopt;
}

QualityPicker::QualityPicker(RenderQuality start, double budgetSeconds)
    : current(RenderQuality(int32_t(Index(start)))), budget(budgetSeconds) {}

double QualityPicker::TypicalFrame() const {
    // The median: a few slow frames (a tile being laid) do not make the picture worse.
    double sorted[kMeasuredFrames];
    std::copy_n(measured, measuredCount, sorted);
    std::nth_element(sorted, sorted + measuredCount / 2, sorted + measuredCount);
    return sorted[measuredCount / 2];
}

std::optional<RenderQuality> QualityPicker::AddFrame(double seconds) {
    if (settled) return std::nullopt;
    if (++seen <= kSkippedFrames) return std::nullopt;
    measured[measuredCount++] = seconds;
    if (measuredCount < kMeasuredFrames) return std::nullopt;

    const double typical = TypicalFrame();
    seen = 0;
    measuredCount = 0;
    RenderQuality next = current;
    if (typical > budget * kTooSlow && current != RenderQuality::Low) {
        next = RenderQuality(int32_t(current) - 1);
        wentDown = true;
        // Coming back down from a level tried upwards ends the search there.
        if (wentUp) settled = true;
    } else if (typical < budget * kRoomToGrow && current != RenderQuality::High && !wentDown) {
        next = RenderQuality(int32_t(current) + 1);
        wentUp = true;
    } else {
        settled = true;
    }
    // Nothing is left to try below the lowest level.
    if (next == RenderQuality::Low) settled = true;
    if (next == current) return std::nullopt;
    current = next;
    return next;
}

}  // namespace brv
