#pragma once
// What a scene object shows: a procedural mesh with a material, a light, a camera, particles,
// and the scene-wide look (sun, ambient, fog). The scene renderer gathers them into a
// RenderFrame each frame.
#include "engine/render/RenderFrame.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <vector>

namespace brv {

class MeshRenderer : public Component {
public:
    MeshShape shape = MeshShape::Box;
    Material material;
    glm::vec3 size{1.0f};    // the mesh's own scale, under the object's transform
    glm::vec3 offset{0.0f};  // the mesh's own offset, in the object's frame
    glm::vec3 rotation{0.0f};  // the mesh's own turn, Euler degrees
    bool castsShadow = true;
    bool visible = true;  // the renderer switch: hidden meshes keep their object running
    bool merged = false;  // drawn as part of a merged batch of its tile (MeshMerge.h)

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    glm::mat4 ModelMatrix() const;
};

class LightComponent : public Component {
public:
    enum class Kind { Point, Directional };
    Kind kind = Kind::Point;
    glm::vec3 color{1.0f, 0.8f, 0.55f};
    float intensity = 1.0f;
    float range = 10.0f;
    glm::vec3 ambient{0.2f};  // directional lights only

    bool Configure(const nlohmann::json& fields, std::string* error) override;
};

class CameraComponent : public Component {
public:
    float fieldOfView = 60.0f;
    float nearClip = 0.1f;
    float farClip = 500.0f;
    glm::vec4 clearColor{0.02f, 0.02f, 0.04f, 1.0f};
    int depth = 0;  // the live camera with the highest depth draws the frame
    RenderImage targetImage;  // when valid, the camera draws into it and not on the screen
    float fieldOfViewKick = 0.0f;  // looks only: added to the drawn view, never to fieldOfView

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Update() override;
    CameraView View() const;

    // Shakes the view (not the camera's object) by up to `amount` on each axis for `seconds`.
    void Shake(glm::vec3 amount, float seconds);
    glm::vec3 ShakeOffset() const { return shakeOffset; }

private:
    glm::vec3 shakeAmount{0.0f};
    float shakeLeft = 0.0f;
    glm::vec3 shakeOffset{0.0f};
    uint32_t shakeState = 0x2545F491u;
};

// A flat sprite drawn over the scene in screen pixels (origin bottom left): touch glitter,
// markers, simple interface pieces.
class ScreenSprite : public Component {
public:
    glm::vec2 position{0.0f};  // centre
    glm::vec2 size{24.0f};
    glm::vec4 color{1.0f, 0.9f, 0.5f, 0.8f};
    float cornerRadius = 12.0f;
    bool visible = true;

    bool Configure(const nlohmann::json& fields, std::string* error) override;
};

// An off-screen image stretched over the screen with a tint (a cross-fade's frozen picture).
class FullScreenImage : public Component {
public:
    RenderImage image;
    glm::vec4 tint{1.0f};
    bool visible = false;
};

// Scene-wide fog and tint; the first live one counts.
class RenderSettings : public Component {
public:
    Fog fog;
    ToneSettings tone;
    LookPalette palette;
    glm::vec4 fullScreenTint{0.0f};

    bool Configure(const nlohmann::json& fields, std::string* error) override;
};

// A simple emitter of glowing specks (sparks, dust, magic). Its randomness is its own, so
// effects never change the game's draws.
class ParticleEmitter : public Component {
public:
    float rate = 30.0f;      // per second while emitting
    float lifetime = 0.6f;
    float speed = 3.0f;
    float spread = 0.5f;     // 0 straight along the object's up, 1 in every direction
    float gravity = 4.0f;
    float startSize = 0.15f;
    glm::vec4 color{1.0f, 0.8f, 0.3f, 1.0f};
    bool playOnAwake = false;
    bool looping = true;
    float duration = 0.3f;   // emitting time of a non-looping burst

    void Play();
    void Stop();  // stops emitting; live specks fade out
    bool IsPlaying() const { return emitting; }
    void Clear() { specks.clear(); }

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Awake() override;
    void Update() override;
    void AppendParticles(std::vector<Particle>& out) const;

private:
    struct Speck {
        glm::vec3 position, velocity;
        float age, life;
    };
    float NextUnit();
    std::vector<Speck> specks;
    bool emitting = false;
    float emitClock = 0.0f;
    float emitted = 0.0f;
};

// Text standing in the world (a sign's writing): drawn over the scene where its object
// appears on screen, scaled with distance.
class WorldText : public Component {
public:
    std::string text;
    float size = 0.6f;  // world units tall
    glm::vec4 color{1.0f, 0.92f, 0.75f, 1.0f};
    float maxDistance = 70.0f;

    bool Configure(const nlohmann::json& fields, std::string* error) override;
};

// Builds the frame from the scene: the highest live camera, lights, meshes, particles, and
// world texts placed for a screen of the given size.
class Scene;
void GatherRenderFrame(const Scene& scene, RenderFrame& frame, glm::ivec2 screenSize = {1280, 720});

}  // namespace brv
