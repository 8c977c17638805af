#pragma once
// What the renderer draws in one frame: a flat list built from the scene each frame.
// The renderer knows nothing of scene objects; game code never talks to GL.
#include "engine/render/LookPalette.h"
#include "engine/render/MeshData.h"
#include "engine/render/UiDrawList.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace brv {

// Procedural meshes, all unit sized and centred on the origin (see each note).
enum class MeshShape : int32_t {
    Box = 0,       // 1 x 1 x 1
    Cylinder = 1,  // radius 0.5, height 1 along y
    Sphere = 2,    // radius 0.5
    Capsule = 3,   // radius 0.5, height 2 along y (hemispheres included)
    Plane = 4,     // 1 x 1 in x/z, facing +y
    Ramp = 5,      // 1 x 1 x 1 box cut diagonally: floor at y=-0.5, rising towards +z
    Wedge = 6,     // triangular prism: base 1 x 1 in x/z, apex ridge along z at the top
    BevelBox = 7,  // 1 x 1 x 1 with rounded edges and corners (armour plates)
};

// Procedural textures by name; an unknown name draws plain colour.
// "" (none), "checker", "stone", "brick", "wood", "noise", "metal", "lava", "stripes", "flagstone",
// "rough".
struct Material {
    std::string name;  // what the scene data calls it; the renderer ignores it
    glm::vec4 color{1.0f};
    std::string texture;
    glm::vec2 textureOffset{0.0f};
    glm::vec2 textureScale{1.0f};
    glm::vec3 emissive{0.0f};
    bool unlit = false;
    LookRole look = LookRole::Scenery;  // which rim colour of the frame's palette it wears
};

struct DrawItem {
    MeshShape shape = MeshShape::Box;
    glm::mat4 model{1.0f};
    Material material;
    bool castsShadow = true;
    std::shared_ptr<const BuiltMesh> mesh;  // when set, drawn instead of `shape` (merged parts)
};

struct DirectionalLight {
    glm::vec3 direction{0.3f, -1.0f, 0.5f};  // the direction the light travels
    glm::vec3 color{1.0f};
    float intensity = 1.0f;
    glm::vec3 ambient{0.25f};
};

struct PointLight {
    glm::vec3 position{0.0f};
    glm::vec3 color{1.0f, 0.8f, 0.5f};
    float intensity = 1.0f;
    float range = 10.0f;
};

struct Fog {
    bool enabled = false;
    glm::vec3 color{0.05f, 0.05f, 0.08f};
    float start = 20.0f;
    float end = 120.0f;
};

// World convention: y up, +z North, +x East. The view is left-handed, so a camera
// looking North sees East on its right. `rotation` turns the camera's local +z
// (its forward) into the world.
struct CameraView {
    glm::vec3 position{0.0f, 5.0f, -10.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.1f;
    float farClip = 500.0f;
    glm::vec4 clearColor{0.02f, 0.02f, 0.04f, 1.0f};
};

struct Particle {
    glm::vec3 position{0.0f};
    float size = 0.2f;
    glm::vec4 color{1.0f};
};

// Screen-space drawing in pixels, origin at the bottom left, drawn after the scene.
struct OverlayRect {
    glm::vec2 position{0.0f};
    glm::vec2 size{0.0f};
    glm::vec4 color{0.0f, 0.0f, 0.0f, 0.5f};
    float cornerRadius = 0.0f;
};

struct OverlayText {
    glm::vec2 position{0.0f};  // baseline start
    float size = 24.0f;        // pixel height
    glm::vec4 color{1.0f};
    std::string text;
};

// An off-screen image a camera can draw into instead of the screen. Making one hands out a
// new id; the renderer keeps its pixels only while some frame still names it.
struct RenderImage {
    uint32_t id = 0;
    glm::ivec2 size{0};
    bool Valid() const { return id != 0 && size.x > 0 && size.y > 0; }
    static RenderImage Make(glm::ivec2 size);
};

struct OffscreenView {
    CameraView camera;
    RenderImage target;
};

// An off-screen image drawn over the whole screen, above the scene and below the interface.
struct ImageOverlay {
    RenderImage image;
    glm::vec4 tint{1.0f};
};

struct RenderFrame {
    CameraView camera;
    std::vector<OffscreenView> offscreenViews;  // drawn first, each into its own image
    std::vector<ImageOverlay> imageOverlays;
    DirectionalLight sun;
    std::vector<PointLight> pointLights;
    Fog fog;
    ToneSettings tone;
    LookPalette palette;
    std::vector<DrawItem> items;
    std::vector<Particle> particles;
    glm::vec4 fullScreenTint{0.0f};  // drawn over everything with its alpha
    std::vector<OverlayRect> overlayRects;
    std::vector<OverlayText> overlayTexts;
    UiDrawList ui;  // the interface, over everything else
};

}  // namespace brv
