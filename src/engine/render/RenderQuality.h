#pragma once
// The picture's quality levels: what each one costs the renderer, in one table, and the
// choice of a level from the frame times of the first seconds. Software GL and small GPUs
// are bound by fill rate, so the levels trade pixels and per-pixel lights first.
#include <cstdint>
#include <optional>
#include <string_view>

namespace brv {

enum class RenderQuality : int32_t { Low = 0, Medium = 1, High = 2 };

struct QualitySettings {
    float renderScale;    // the 3D scene's size as a share of the window's on each axis
    int shadowSize;       // texels on a side of the sun's shadow map; 0: no shadow pass
    int lightsPerObject;  // point lights in one draw's light loop
    float particles;      // share of the particles drawn
};

const QualitySettings& SettingsFor(RenderQuality quality);
std::string_view QualityName(RenderQuality quality);  // "low", "medium", "high"
std::optional<RenderQuality> QualityFromName(std::string_view name);

// What the renderer did for the last frame.
struct RenderStats {
    int draws = 0;           // draw calls of the scene, its shadows and particles
    int64_t triangles = 0;   // triangles those draws made
    int sceneWidth = 0, sceneHeight = 0;  // pixels the 3D scene was drawn at
};

// The device setting that remembers the picked level, by name.
inline constexpr std::string_view kRenderQualitySetting = "RenderQuality";
// Where a session without a remembered level starts.
inline constexpr RenderQuality kStartingQuality = RenderQuality::Medium;

// Watches the cost of the first shown frames (without any wait for the frame rate) and
// moves the level until frames fit the budget: down while the typical frame is over it,
// once up while it is far under it. Loading stalls are skipped, and a level is measured
// over a stretch of frames, so one slow frame never decides.
class QualityPicker {
public:
    explicit QualityPicker(RenderQuality start, double budgetSeconds = 1.0 / 60.0);

    // After each shown frame. Returns the level to switch to when it changes.
    std::optional<RenderQuality> AddFrame(double seconds);
    RenderQuality Current() const { return current; }
    bool Settled() const { return settled; }

    static constexpr int kSkippedFrames = 30;    // first frames of a level: loading, warming caches
    static constexpr int kMeasuredFrames = 90;   // then this many decide
    static constexpr double kTooSlow = 1.05;     // typical frame over this share of the budget
    static constexpr double kRoomToGrow = 0.5;   // under this share the next level up is tried

private:
    double TypicalFrame() const;

    RenderQuality current;
    double budget;
    bool settled = false;
    bool wentUp = false, wentDown = false;
    int seen = 0;
    double measured[kMeasuredFrames] = {};
    int measuredCount = 0;
};

}  // namespace brv
